#include "PauseState.hpp"

#include "CastleGrid.hpp"
#include "Game.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemType.hpp"
#include "MessageBox.hpp"
#include "StateStack.hpp"
#include "UIButton.hpp"
#include "UILabel.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <cmath>

namespace
{
const sf::Color PageShade(0, 0, 0, 180);
constexpr unsigned TitleSize = 40;
// Relative to the view's centre: in a view 1080 high, 540 - 500 puts the title at y = 40.
const sf::Vector2f TitleOffset(0.f, -500.f);

constexpr unsigned MessageSize = 22;
const sf::Color MessageColour(255, 255, 0, 255);
const sf::Color MessageOutline(0, 0, 0, 200);
constexpr float MessageOutlineThickness = 2.f;
const sf::Vector2f MessagePosition(100.f, 1036.f);

constexpr unsigned ToolbarTextSize = 40;
constexpr float ToolbarScale = 0.5f;
constexpr float ToolbarY = 50.f;
const sf::Vector2f ObjectivesLabelPosition(1780.f, 35.f);
constexpr unsigned ObjectivesLabelSize = 20;

const sf::Vector2f JumperPosition(1095.f, 44.f);
const sf::Color JumperTint(255, 255, 255, 180);

const sf::Vector2f TeleportButtonScale(0.7f, 0.4f);
// Rooms the map shows: rows 3 to 27, columns 3 to 31.
constexpr unsigned FirstMapCell = 3;
constexpr unsigned LastMapColumn = 31;
constexpr unsigned LastMapRow = 27;

// Leaves teleport mode, as the cancel button of every widget that holds
// the input does.
constexpr unsigned JoystickBackButton = 1;

bool isPointerEvent(const sf::Event& event)
{
    switch (event.type)
    {
    case sf::Event::MouseMoved:
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
    case sf::Event::MouseWheelMoved:
    case sf::Event::MouseWheelScrolled:
    case sf::Event::MouseEntered:
    case sf::Event::MouseLeft: return true;
    default: return false;
    }
}

// Returns one of the two pointers unchanged, without a copy. The Spanish literals hold
// Windows-1252 bytes, so the result has to pass through Util::String::fromWindows1252 before SFML
// gets it.
const char* pick(bool english, const char* englishText, const char* spanishText)
{
    return english ? englishText : spanishText;
}
} // namespace

// One account for the whole run of the program: each pause builds a new PauseState, and a trip
// paid at one pause must still be known at the next.
TeleportAccount& PauseState::teleportAccount()
{
    static TeleportAccount account;
    return account;
}

PauseState::PauseState(StateStack& stack, Context context)
    : State(stack, context)
    , m_font(context.game->getFonts().get(FontResource::MonoFontFile))
    , m_textures(context.game->getTextures())
    , m_english(context.game->isEnglish())
    , m_teleportMode(false)
    , m_noJumperNotice(false)
    , m_jumperCount(0)
    , m_teleportButtons(0)
    , m_message("", m_font, MessageSize)
    , m_map(m_font)
    , m_showInventory(false)
    , m_inventory(m_font, context.game->getFonts().get(InventoryPage::NumberFontFile), m_textures, m_english)
{
    context.window->setView(context.view);

    // A trip paid at an earlier pause and not yet taken stands; any other
    // destination is dropped.
    const bool paidTrip = teleportAccount().open(GameProgress::pendingRoom);

    m_title =
        sf::Text(Util::String::fromWindows1252(pick(m_english, "Pause menu", "Men\xfa pausa")), m_font, TitleSize);
    const sf::FloatRect bounds = m_title.getLocalBounds();
    m_title.setOrigin(std::floor(bounds.width / 2.f), std::floor(bounds.height / 2.f));
    m_title.setPosition(context.view.getCenter() + TitleOffset);

    context.game->getMusic().pause();

    m_objectives.buildObjectives();
    m_objectives.restoreRoute();

    m_page.getBackground().setFillColor(PageShade);

    m_message.setFillColor(MessageColour);
    m_message.setOutlineColor(MessageOutline);
    m_message.setOutlineThickness(MessageOutlineThickness);
    m_message.setPosition(MessagePosition);
    if (paidTrip)
        setMessage(destinationText(GameProgress::pendingRoom.x, GameProgress::pendingRoom.y));

    // The order the controls enter the page: "Resume game" comes first.
    buildToolbar();
    m_objectives.buildObjectiveButtons(m_page, m_font, m_textures.get(ObjectiveBoard::ButtonTextureFile));
    buildTeleportButtons();
    m_map.buildMapLabels(m_page);

    context.game->setMouseCursorVisible(true);
}

PauseState::~PauseState()
{
    Game& game = *getContext().game;
    game.setMouseCursorVisible(false);
    game.getMusic().resume();
    teleportAccount().close(GameProgress::pendingRoom, [] { return Inventory::takeOne(ItemType::Jumper); });
}

void PauseState::buildToolbar()
{
    const sf::Texture& texture = m_textures.get(ButtonFile);
    auto addButton = [&](const char* englishText, const char* spanishText, float x, std::function<void()> action) {
        auto button = std::make_shared<ui::Button>(m_font, texture);
        button->getText().setCharacterSize(ToolbarTextSize);
        button->getText().setFillColor(sf::Color::Black);
        button->setText(pick(m_english, englishText, spanishText));
        button->setScale(ToolbarScale, ToolbarScale);
        button->setPosition(x, ToolbarY);
        button->setCallback(std::move(action));
        // The first selectable control packed becomes the page's selection, which is what Return
        // acts on before the pointer or arrows move it.
        m_page.pack(button);
        return button;
    };

    addButton("Resume game", "Reanudar juego", 50.f, [this] { getStack().popState(); });
    addButton("Main menu", "Men\xfa principal", 250.f, [this] {
        // Clear first, then push: the other way round the menu would be cleared along with the
        // rest.
        getStack().clearStates();
        getStack().pushState(StateId::Menu);
    });
    addButton("Options", "Opciones", 450.f, [this] { getStack().pushState(StateId::Options); });
    addButton("Quit Game", "Salir", 650.f, [this] { confirmQuit(); });

    // A negative count is raised to 0 before the cast; -1 would otherwise turn into 4294967295 and
    // pass for a full stock. The number is read once and holds for the life of the screen.
    m_jumperCount = static_cast<std::uint32_t>(std::max(0, Inventory::count(ItemType::Jumper)));
    const std::string jumpers = "Jumpers x" + std::to_string(m_jumperCount);
    addButton(jumpers.c_str(), jumpers.c_str(), 1152.f, [this] { toggleTeleportMode(); });
    // Kept in a member because toggleInventory changes its label later.
    m_inventoryButton = addButton("Inventory", "Inventario", 1350.f, [this] { toggleInventory(); });

    auto objectives = std::make_shared<ui::Label>(pick(m_english, "Objectives", "Objetivos"), m_font);
    objectives->getText().setCharacterSize(ObjectivesLabelSize);
    objectives->getText().setFillColor(sf::Color::White);
    objectives->setPosition(ObjectivesLabelPosition);
    m_page.pack(objectives);

    m_jumper = AnimatedSprite(JumperFile, m_textures);
    m_jumper.setPosition(JumperPosition);
    m_jumper.getSprite().setColor(JumperTint);
    if (m_jumper.getFrameCount() > 0)
    {
        m_jumper.setLoop(true);
        m_jumper.play();
    }
}

void PauseState::buildTeleportButtons()
{
    const sf::Texture& texture = m_textures.get(TeleportButtonFile);
    // The grid is indexed column first, castleGrid[x][y], and the same x and y serve as the
    // destination room.
    for (unsigned y = FirstMapCell; y <= LastMapRow; ++y)
        for (unsigned x = FirstMapCell; x <= LastMapColumn; ++x)
        {
            if (castleGrid[x][y].typeItemObject != ItemType::Teleporter)
                continue;
            auto button = std::make_shared<ui::Button>(m_font, texture);
            button->setPosition(CastleMap::boxCorner(static_cast<int>(x), static_cast<int>(y)));
            button->setScale(TeleportButtonScale);
            // x and y are captured by value; references would refer to loop variables that are
            // gone when the button is pressed.
            button->setCallback([this, x, y] { selectDestination(x, y); });
            m_teleport.pack(button);
            ++m_teleportButtons;
        }
}

bool PauseState::handleEvent(const sf::Event& event)
{
    // The pause key still held from opening the screen repeats: not a new
    // press. A control without a key is not the key that has no name.
    const std::int32_t pauseKey = getContext().data->players[0].keys[PlayerSettings::Pause];
    if (event.type == sf::Event::KeyPressed && !getContext().game->isRepeatedPress()
        && event.key.code != sf::Keyboard::Unknown && event.key.code == pauseKey)
        getStack().popState();

    // One key acts on one button: while the map's teleport buttons take
    // input they have the keys and the joystick to themselves, so the map
    // works without a mouse; the mouse points into both. The inventory page
    // covers the map, and its teleport buttons with it. Decided before the
    // event goes anywhere: the key that turns teleport mode on is not also
    // a choice of room.
    const bool teleportInput = m_teleportMode && !m_showInventory;
    const bool pointer = isPointerEvent(event);
    const bool teleportKeys = teleportInput && m_teleportButtons != 0;

    sf::RenderWindow& window = *getContext().window;
    const sf::Vector2f mouse = ui::Container::pointerInView(window, event);
    if (teleportKeys && event.type == sf::Event::JoystickButtonReleased
        && event.joystickButton.button == JoystickBackButton)
    {
        // Without a mouse there is no other way back to the toolbar.
        toggleTeleportMode();
        return false;
    }
    if (pointer || !teleportKeys)
        m_page.handleEvent(event, mouse);
    if (teleportInput && (pointer || teleportKeys))
        m_teleport.handleEvent(event, mouse);
    if (m_showInventory)
        m_inventory.updateTooltip(mouse);
    return false;
}

bool PauseState::update(float dt)
{
    m_page.update(dt);
    if (m_teleportMode)
        m_teleport.update(dt);
    // With no Jumper in stock the sprite is still drawn but its animation stands still.
    if (m_jumperCount != 0)
        m_jumper.update(dt);
    m_map.update(dt);
    m_inventory.refreshExperience(GameProgress::level);
    return false;
}

void PauseState::draw()
{
    sf::RenderWindow& window = *getContext().window;
    window.setView(getContext().view);
    // The page goes first because its background is the translucent shade; whatever was drawn
    // before it would be darkened. The teleport layer has a transparent background and leaves the
    // page visible, and the inventory comes last to lie over the map.
    window.draw(m_page);
    if (m_teleportMode)
        window.draw(m_teleport);
    window.draw(m_jumper);
    window.draw(m_title);
    window.draw(m_message);
    m_map.draw(window);
    if (m_showInventory)
        window.draw(m_inventory);
}

void PauseState::setMessage(const std::string& bytes)
{
    m_message.setString(Util::String::fromWindows1252(bytes));
}

std::string PauseState::destinationText(unsigned x, unsigned y) const
{
    const std::string room = std::to_string(x) + ":" + std::to_string(y);
    return m_english ? "Destination room selected " + room
                           + " 'Resume game' and exit the current room to jump into the selected destination room."
                     : "Habitaci\xf3n de destino seleccionada " + room
                           + " 'Reanudar juego' y sal de la habitaci\xf3n actual para saltar a la habitaci\xf3n de "
                             "destino seleccionada.";
}

// With Jumpers in stock, switches the teleport layer on or off. Without any, the mode stays off
// and the same button shows and hides a notice instead.
void PauseState::toggleTeleportMode()
{
    if (m_jumperCount != 0)
    {
        m_teleportMode = !m_teleportMode;
        // A destination already chosen stays chosen either way.
        setMessage(m_teleportMode ? pick(m_english, "Select the destination room 'T'.",
                                         "Selecciona la habitaci\xf3n 'T' de destino.")
                                  : "");
        return;
    }
    m_noJumperNotice = !m_noJumperNotice;
    setMessage(m_noJumperNotice
                   ? pick(m_english, "You don't have any 'Jumper' item.", "No dispones de ning\xfan objeto 'Jumper'.")
                   : "");
}

void PauseState::selectDestination(unsigned x, unsigned y)
{
    setMessage(destinationText(x, y));
    // A zero vector stands for no destination. The buttons start at cell 3, so a real choice
    // cannot be mistaken for it. A second choice simply replaces the first.
    GameProgress::pendingRoom = sf::Vector2u(x, y);
}

void PauseState::toggleInventory()
{
    m_showInventory = !m_showInventory;
    m_inventoryButton->setText(m_showInventory ? pick(m_english, "Map", "Mapa")
                                               : pick(m_english, "Inventory", "Inventario"));
}

// Uses m_ask when one is set and the real message box otherwise, so the dialog can be replaced by
// a function that returns an answer directly.
MessageBoxAnswer PauseState::ask(const std::string& title, const std::string& text, MessageBoxButtons buttons) const
{
    // The question follows the language of the moment, not the screen's.
    const bool english = getContext().game->isEnglish();
    return m_ask ? m_ask(title, text, buttons, english) : MessageBox::show(title, text, buttons, english);
}

void PauseState::confirmQuit()
{
    // Asked from the game again because m_english dates from the constructor, and the Options
    // screen can be opened on top of this one.
    const bool english = getContext().game->isEnglish();
    const MessageBoxAnswer answer =
        english ? ask("Close the application", "Do you want to end the game and close the application ?",
                      MessageBoxButtons::YesNo)
                : ask("Cerrar la aplicaci\xf3n", "\xbf Quieres finalizar la partida y cerrar la aplicaci\xf3n ?",
                      MessageBoxButtons::YesNo);
    // Any answer other than Yes leaves the pause screen as it was.
    if (answer == MessageBoxAnswer::Yes)
        getContext().game->getConsole().execute("quit");
}
