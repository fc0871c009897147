#include "OptionsPages.hpp"

#include "InputMapping.hpp"
#include "GameData.hpp"
#include "Settings.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>

namespace
{
// Has to stand above the file names built from it: within one file such strings are initialised in
// order of definition.
const std::string UiFolder = "../Data/textures/ui/";
const std::string ButtonFile = UiFolder + "button_ok.png";
const std::string CheckBoxFile = UiFolder + "checkbox.png";
const std::string ComboBoxFile = UiFolder + "combobox.png";
const std::string KnobFile = UiFolder + "slider_handle.png";

constexpr unsigned TextSize = 30;
constexpr unsigned SliderLabelSize = 26;
constexpr float SliderLength = 250.f;
constexpr float SliderMaximum = 100.f;
constexpr float BackX = 400.f;
constexpr float NextX = 1520.f;
constexpr float ButtonY = 1000.f;
// A resolution travels through the combo box as one number, width in the upper 16 bits and height
// in the lower: 1920 x 1080 becomes 1920 * 65536 + 1080 = 125830200. The height must stay below
// 65536, and the width below 32768 to keep the signed value positive.
constexpr int ModeShift = 16;
constexpr std::int32_t HeightMask = 0xFFFF;
// Index into m_texts. The entries below it belong to the controls page, which draw relies on.
constexpr std::size_t ResolutionText = 10;

struct SelectorRow
{
    // Sent unchanged as the last word of the set_key command, so it is not translated and must not
    // contain spaces.
    const char* name;
    std::size_t key; // index into the player's keys, also the label's text
    const char* english;
    const char* spanish;
};

// Packing order; the pause key comes last on the page.
const std::array<SelectorRow, OptionsPages::SelectorCount> selectorRows = {{
    {"player_one_left", PlayerSettings::Left, "Move to left", "Ir hacia la izquierda"},
    {"player_one_right", PlayerSettings::Right, "Move to right", "Ir hacia la derecha"},
    {"player_one_jump", PlayerSettings::Jump, "Jump", "Saltar"},
    {"player_one_drag", PlayerSettings::Drag, "Drag block", "Arrastrar bloque"},
    {"player_one_pickup", PlayerSettings::PickUp, "PickUp, drop or throw block", "Recoger, soltar o lanzar bloque"},
    {"torch_switch", PlayerSettings::Torch, "Switch torch on/off", "Encender/apagar antorcha"},
    {"force_field_activate", PlayerSettings::ForceField, "Activate force field", "Activar campo de fuerza"},
    {"pause_menu", PlayerSettings::Pause, "Pause menu, game map, inventory",
     "Men\xFA de pausa, mapa del juego, inventario"},
}};

// Asks getKeyName only for codes present in the map. For others the result is empty, which keyLine
// treats as nothing to send.
std::string keyNameOrEmpty(std::int32_t code)
{
    for (const auto& entry : InputMapping::keyMap)
        if (entry.second == code)
            return InputMapping::getKeyName(code);
    return std::string();
}
} // namespace

// The widgets' callbacks capture this, so the object must stay at the same address for as long as
// they can fire. m_english must be set before the build calls, which pick their texts by it.
OptionsPages::OptionsPages(const sf::Font& font, const TextureLookup& textures, const Start& start, Actions actions)
    : m_font(font)
    , m_textureLookup(textures)
    , m_actions(std::move(actions))
    , m_english(start.english)
    , m_currentPage(ControlsPage)
{
    // The build functions set only string and position, so the common look is applied here first.
    // sf::Text keeps just a pointer to the font, which must therefore outlive the texts.
    for (sf::Text& text : m_texts)
    {
        text.setFont(m_font);
        text.setCharacterSize(TextSize);
        text.setFillColor(sf::Color::White);
    }
    buildControls(start);
    buildAudio(start);
    buildVideo(start);
}

// The label is chosen here once; all buttons share the height ButtonY and differ in x.
std::shared_ptr<ui::Button> OptionsPages::addButton(ui::Container& page, const char* english, const char* spanish,
                                                    float x, std::function<void()> callback)
{
    auto button = std::make_shared<ui::Button>(m_font, m_textureLookup(ButtonFile));
    button->getText().setFillColor(sf::Color::White);
    button->setText(text(english, spanish));
    button->setAlignment(ui::Centre);
    button->setPosition(x, ButtonY);
    button->setCallback(std::move(callback));
    page.pack(button);
    return button;
}

void OptionsPages::buildControls(const Start& start)
{
    ui::Container& page = m_pages[ControlsPage];
    for (std::size_t i = 0; i < selectorRows.size(); ++i)
    {
        const SelectorRow& row = selectorRows[i];
        auto selector = std::make_shared<ui::InputSelect>(m_font, row.name, sf::Color::White);
        // Rows are 50 apart: i = 0 gives y = 200 and i = 7 gives 550, so the fixed texts at 600
        // and 650 continue the column.
        const sf::Vector2f position(700.f, 200.f + 50.f * static_cast<float>(i));
        selector->setPosition(position);
        // A control left without a key shows nothing rather than stopping.
        selector->setText(keyNameOrEmpty(start.keys[row.key]));
        // A plain pointer, because a shared_ptr held by the selector's own callback would form a
        // cycle and never be freed. m_selectors and the page keep the selector alive.
        ui::InputSelect* raw = selector.get();
        selector->setCallback([this, raw] {
            const std::string line = keyLine(*raw);
            if (!line.empty())
                m_actions.send(line);
        });
        // Labels are stored by key index, selectors by row. A key index must stay below 8, or the
        // fixed texts would overwrite its label.
        sf::Text& label = m_texts[row.key];
        // The Spanish literals hold single Windows-1252 bytes, so they are converted before SFML
        // gets them. When editing them, note that a hex escape swallows any hex digits that follow
        // it.
        label.setString(Util::String::fromWindows1252(text(row.english, row.spanish)));
        label.setPosition(position + sf::Vector2f(180.f, -2.f));
        m_selectors[i] = selector;
        page.pack(selector);
    }
    m_texts[8].setString(text("F10:      Take screenshot", "F10:      Captura de pantalla"));
    m_texts[8].setPosition(700.f, 600.f);
    m_texts[9].setString(text("F12:      Suicide", "F12:      Suicidio"));
    m_texts[9].setPosition(700.f, 650.f);

    m_language = std::make_shared<ui::CheckBox>(m_font, m_textureLookup(CheckBoxFile));
    m_language->getText().setString(Util::String::fromWindows1252(
        text("English language (clic para cambiar a espa\xF1ol)", "Idioma espa\xF1ol (click to switch to English)")));
    m_language->setAlignment(ui::TopLeft);
    m_language->setPosition(700.f, 700.f);
    m_language->setChecked(start.english);
    page.pack(m_language);

    addButton(page, "Back", "Anterior", BackX, [this] {
        // Sent whether or not the box was changed, and before leave, after which this object is
        // not touched again.
        m_actions.send(languageLine(m_language->isChecked()));
        m_actions.leave();
    });
    addButton(page, "Next", "Siguiente", NextX, [this] { m_currentPage = AudioPage; });
}

void OptionsPages::buildAudio(const Start& start)
{
    ui::Container& page = m_pages[AudioPage];
    const auto addSlider = [&](float y, const char* english, const char* spanish, float value) {
        auto slider = std::make_shared<ui::Slider>(m_font, m_textureLookup(KnobFile), SliderLength, SliderMaximum);
        slider->getText().setCharacterSize(SliderLabelSize);
        slider->setText(text(english, spanish));
        // Half the length as origin centres the track: 125 to each side of x = 960.
        slider->setOrigin(SliderLength * 0.5f, 2.5f);
        slider->setPosition(960.f, y);
        // Stored volumes outside the range are pulled in, so 150 becomes 100 and -5 becomes 0.
        // This happens before the callbacks are attached, so the starting value sends no command.
        slider->setValue(std::clamp(value, 0.f, SliderMaximum));
        page.pack(slider);
        return slider;
    };
    m_music = addSlider(400.f, "Music volume", "Volumen de la m\xFAsica", start.musicVolume);
    // Dragging only previews; the command waits for the release, so one drag doesn't send a line
    // for each step. previewMusic may be left unset, and calling an empty function would throw.
    m_music->setOnChange([this](const ui::Slider* s) {
        if (m_actions.previewMusic)
            m_actions.previewMusic(s->getValue());
    });
    m_music->setOnRelease([this](const ui::Slider* s) { m_actions.send(volumeLine("set_music_volume", *s)); });

    m_sfx = addSlider(500.f, "Sound effects volume", "Volumen de los efectos de sonido", start.sfxVolume);
    // No preview action here: the new value goes straight into the global sfxVolume while
    // dragging.
    m_sfx->setOnChange([](const ui::Slider* s) { sfxVolume = s->getValue(); });
    m_sfx->setOnRelease([this](const ui::Slider* s) { m_actions.send(volumeLine("set_sfx_volume", *s)); });

    addButton(page, "Back", "Anterior", BackX, [this] { m_currentPage = ControlsPage; });
    addButton(page, "Next", "Siguiente", NextX, [this] { m_currentPage = VideoPage; });
}

void OptionsPages::buildVideo(const Start& start)
{
    ui::Container& page = m_pages[VideoPage];
    const auto addBox = [&](float y, const char* english, const char* spanish, bool checked) {
        auto box = std::make_shared<ui::CheckBox>(m_font, m_textureLookup(CheckBoxFile));
        box->getText().setString(Util::String::fromWindows1252(text(english, spanish)));
        box->setAlignment(ui::Centre);
        box->setPosition(960.f, y);
        box->setChecked(checked);
        page.pack(box);
        return box;
    };
    // These boxes have no callbacks; their state is read only when Apply is pressed.
    m_fullscreen = addBox(400.f, "Full Screen", "Pantalla completa", start.fullscreen);
    m_vsync = addBox(500.f, "Enable V-Sync", "Habilitar V-Sync", start.vsync);

    m_resolution = std::make_shared<ui::ComboBox>(m_font, m_textureLookup(ComboBoxFile));
    m_resolution->setAlignment(ui::Centre);
    m_resolution->setPosition(900.f, 600.f);
    listModes(*m_resolution, start.fullscreenModes, start.videoMode);
    page.pack(m_resolution);

    m_texts[ResolutionText].setString(
        Util::String::fromWindows1252(text("Screen resolution", "Resoluci\xF3n de pantalla")));
    // Placed relative to the combo box, so its position must be set first: (900, 600) gives (1010,
    // 584).
    m_texts[ResolutionText].setPosition(m_resolution->getPosition() + sf::Vector2f(110.f, -16.f));

    addButton(page, "Back", "Anterior", BackX, [this] { m_currentPage = AudioPage; });
    addButton(page, "Apply", "Aplicar", NextX, [this] { apply(); });
}

void OptionsPages::apply()
{
    for (const std::string& line : videoLines(m_vsync->isChecked(), m_fullscreen->isChecked(), *m_resolution))
        m_actions.send(line);
}

// Builds "set_key", the key's name and the control's name, in that order. Without a key the result
// is an empty line, which the caller must not send.
std::string OptionsPages::keyLine(const ui::InputSelect& selector)
{
    if (selector.getKeyName().empty())
        return std::string();
    return "set_key " + selector.getKeyName() + " " + selector.getName();
}

std::string OptionsPages::volumeLine(const std::string& command, const ui::Slider& slider)
{
    return command + " " + std::to_string(slider.getValue());
}

std::string OptionsPages::languageLine(bool english)
{
    return std::string("set_english ") + (english ? "true" : "false");
}

std::vector<std::string> OptionsPages::videoLines(bool vsync, bool fullscreen, const ui::ComboBox& resolution)
{
    std::vector<std::string> lines = {std::string("enable_vsync ") + (vsync ? "true" : "false")};
    // The window can only be full screen in one of the listed modes.
    if (resolution.getItemCount() > 0)
    {
        lines.push_back(std::string("set_fullscreen ") + (fullscreen ? "true" : "false"));
        const std::int32_t value = resolution.getSelectedValue();
        lines.push_back("set_resolution " + std::to_string(value >> ModeShift) + " "
                        + std::to_string(value & HeightMask));
    }
    return lines;
}

// Items are added in the order of modes, so a position in modes is also the index in the box. SFML
// compares the colour depth too, so a current mode of equal size but other depth is not found, and
// the box keeps the selection it had.
void OptionsPages::listModes(ui::ComboBox& box, const std::vector<sf::VideoMode>& modes, const sf::VideoMode& current)
{
    for (const sf::VideoMode& mode : modes)
        box.addItem(std::to_string(mode.width) + " x " + std::to_string(mode.height),
                    static_cast<std::int32_t>(mode.width << ModeShift | mode.height));
    const auto found = std::find(modes.begin(), modes.end(), current);
    if (found != modes.end())
        box.setSelectedIndex(static_cast<std::size_t>(found - modes.begin()));
}

void OptionsPages::handleEvent(const sf::Event& event, sf::Vector2f mouse)
{
    // The page is picked before the call, so a button that changes m_currentPage doesn't pass the
    // same event on to the new page.
    m_pages[static_cast<std::size_t>(m_currentPage)].handleEvent(event, mouse);
}

void OptionsPages::update(float dt)
{
    m_pages[static_cast<std::size_t>(m_currentPage)].update(dt);
}

// The loose texts are not packed in any page, so they are drawn here, beneath the widgets. The
// audio page has none.
void OptionsPages::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (m_currentPage == ControlsPage)
        for (std::size_t i = 0; i < ResolutionText; ++i)
            target.draw(m_texts[i], states);
    else if (m_currentPage == VideoPage)
        target.draw(m_texts[ResolutionText], states);
    target.draw(m_pages[static_cast<std::size_t>(m_currentPage)], states);
}
