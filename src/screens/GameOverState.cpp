#include "GameOverState.hpp"

#include "DataFolder.hpp"
#include "Game.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "HighScores.hpp"
#include "MessageBox.hpp"
#include "UIButton.hpp"
#include "Util.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include <ctime>
#include <iostream>

namespace
{
const std::string diedTune = DataFolder::path("sound/music/game_over_died.ogg");
const std::string escapedTune = DataFolder::path("sound/music/game_over_end.ogg");
const std::string diedBackground = DataFolder::path("textures/ui/background_game_over_died.jpg");
const std::string escapedBackground = DataFolder::path("textures/ui/background_game_over_end.jpg");
const std::string diedFigure = DataFolder::path("textures/characters/playerOne_dead.png");
const std::string escapedFigure = DataFolder::path("textures/characters/playerOne_end.png");

constexpr unsigned RowTextSize = 28;
constexpr unsigned SmallTextSize = 20;
constexpr unsigned TitleTextSize = 50;
// The escape title runs over more lines than the death title, so its rows start 100 lower. With
// twelve rows 50 apart the last one stands at 200 + 11 * 50 = 750 after a death and at 850 after
// an escape, both above the footer at 1020.
constexpr float RowsTopDied = 200.f;
constexpr float RowsTopEscaped = 300.f;
constexpr float RowLeft = 200.f;
constexpr float RowSpacing = 50.f;
constexpr float FooterY = 1020.f;
constexpr float DateLeft = 270.f;
constexpr float IdLeft = 1380.f;

constexpr std::uint8_t FigureStartAlpha = 220;
// One alpha step per 0.08 s: the 220 steps from FigureStartAlpha down to 0 take at least 17.6 s.
// At 60 frames a second a step falls on the fifth frame (0.083 s), so the fade lasts about 18.3 s.
constexpr float FadeStepSeconds = 0.08f;

const sf::Color labelColour(227, 217, 102, 240);
const sf::Color outlineColour(0, 0, 0, 200);
const sf::Color backdropColour(0, 0, 0, 198);

struct ButtonLayout
{
    const char* english;
    const char* spanish;
    unsigned textSize;
    sf::Vector2f centre;
};
const ButtonLayout continueButton = {"Continue", "Continuar", 20, {1000.f, 1000.f}};
const ButtonLayout screenshotButton = {"ScreenShot", "Salvar pantalla", 18, {1800.f, 50.f}};
const sf::Vector2f screenshotTextOffset(-100.f, 28.f);

void outline(sf::Text& text, float thickness)
{
    text.setOutlineColor(outlineColour);
    text.setOutlineThickness(thickness);
}
} // namespace

GameOverState::GameOverState(StateStack& stack, Context context)
    : State(stack, context)
    , m_font(&context.game->getFonts().get(FontFile))
    , m_textures(&context.game->getTextures())
    , m_container(std::make_shared<ui::Container>())
    , m_figureAlpha(FigureStartAlpha)
    , m_fadeTime(0.f)
    , m_showStats(false)
    , m_canContinue(false)
    , m_screenshotSaved(false)
    , m_escaped(GameProgress::escaped)
    , m_screenshotRequested(false)
{
    Game& game = *context.game;
    const bool english = game.isEnglish();
    // One snapshot feeds title, rows and footer. Reading GameProgress again for the footer could
    // catch a later play time, and the verification number would not match the rows on screen.
    const GameOverStatistics run = GameOverStatistics::fromCurrentRun();

    sf::RenderWindow& window = *context.window;
    game.setMouseCursorVisible(true);
    window.setView(context.view);

    m_backdrop.setFillColor(backdropColour);
    m_backdrop.setSize(context.view.getSize());

    // Opening the tune stops the room's theme.
    game.getMusic().play(m_escaped ? escapedTune : diedTune);

    buildTitle(run.title(english), m_escaped);

    const sf::Texture& background = m_textures->get(m_escaped ? escapedBackground : diedBackground);
    m_background = AnimatedSprite(background);
    m_background.setFrameSize(background.getSize());
    m_background.setPosition(0.f, 0.f);

    buildFigure(m_escaped);
    buildTexts(run, english, m_escaped ? RowsTopEscaped : RowsTopDied);
    buildFooter(run.rows(english), english);
    buildButtons(english);

    m_events.push_back({StatisticsSeconds, [this] { showStatistics(); }, false});
    m_events.push_back({ContinueSeconds, [this] { enableContinue(); }, false});
}

sf::Text GameOverState::makeText(const std::string& text, unsigned size) const
{
    return sf::Text(Util::String::fromWindows1252(text), *m_font, size);
}

// The origin is moved to the middle of the text before it is placed, so the offset from the view's
// centre holds whatever the title's width. enableContinue recolours m_titles.front(), so the title
// must be in the list before the timed events can run.
void GameOverState::buildTitle(const std::string& title, bool escaped)
{
    sf::Text text = makeText(title, TitleTextSize);
    Util::Position::centreOrigin(text);
    const sf::View& view = getContext().view;
    text.setPosition(view.getCenter() + (escaped ? sf::Vector2f(0.f, -420.f) : sf::Vector2f(0.f, -450.f)));
    outline(text, 4.f);
    text.setFillColor(escaped ? sf::Color(225, 206, 122, 200) : sf::Color(195, 159, 115, 200));
    m_titles.push_back(text);
}

void GameOverState::buildFigure(bool escaped)
{
    const sf::Texture& texture = m_textures->get(escaped ? escapedFigure : diedFigure);
    m_figure = AnimatedSprite(texture);
    m_figure.setFrameSize(texture.getSize());
    if (escaped)
    {
        m_figure.setPosition(1700.f, 730.f);
        m_figure.setScale(0.2f, 0.2f);
        m_figure.getSprite().setColor(sf::Color(255, 255, 255, 120));
    }
    else
    {
        m_figure.setPosition(getContext().view.getCenter() + sf::Vector2f(-143.f, -100.f));
        // Replaced before it can be seen: the update that turns the statistics on also sets the
        // tint with m_figureAlpha, which starts at 220.
        m_figure.getSprite().setColor(sf::Color::White);
    }
}

void GameOverState::buildTexts(const GameOverStatistics& run, bool english, float rowsTop)
{
    const GameOverStatistics::Rows rows = run.rows(english);
    for (std::size_t k = 0; k < GameOverStatistics::RowCount; ++k)
    {
        const float y = rowsTop + RowSpacing * static_cast<float>(k);
        sf::Text& label = m_rowLabels[k];
        label = makeText(rows[k].label, RowTextSize);
        label.setPosition(RowLeft, y);
        label.setFillColor(labelColour);
        outline(label, 2.f);

        sf::Text& value = m_rowValues[k];
        value = makeText(rows[k].value, RowTextSize);
        // The value starts where the measured label ends, so the label needs its text and size
        // first. Labels of either language fit this way without a fixed column for the values.
        value.setPosition(RowLeft + label.getLocalBounds().width, y);
        value.setFillColor(sf::Color::White);
        outline(value, 2.f);
    }
}

void GameOverState::buildFooter(const GameOverStatistics::Rows& rows, bool english)
{
    // Read once and used for both the shown text and the verification number; a second reading
    // could fall into the next second and give a number that does not belong to the date on
    // screen.
    const std::string date = GameOverStatistics::formatDate(std::time(nullptr));
    m_dateText = makeText(date, SmallTextSize);
    m_dateText.setPosition(DateLeft, FooterY);
    m_dateText.setFillColor(sf::Color::White);
    outline(m_dateText, 2.f);

    m_idLabel = makeText(GameOverStatistics::verificationLabel(english), SmallTextSize);
    m_idLabel.setPosition(IdLeft, FooterY);
    m_idLabel.setFillColor(labelColour);
    outline(m_idLabel, 2.f);

    m_verificationId = GameOverStatistics::verificationNumber(rows, date);
    m_idText = makeText(m_verificationId, SmallTextSize);
    m_idText.setPosition(IdLeft + m_idLabel.getLocalBounds().width, FooterY);
    m_idText.setFillColor(sf::Color::White);
    outline(m_idText, 2.f);
}

void GameOverState::buildButtons(bool english)
{
    const sf::Texture& texture = m_textures->get(ButtonTexture);
    // Captures english and texture by reference, so the lambda must not outlive this function. The
    // actions passed to it capture this instead, and the buttons that keep them sit in
    // m_container, a member of the same state.
    const auto makeButton = [&](const ButtonLayout& layout, std::function<void()> action) {
        auto button = std::make_shared<ui::Button>(*m_font, texture);
        button->setText(english ? layout.english : layout.spanish);
        button->getText().setCharacterSize(layout.textSize);
        button->getText().setFillColor(sf::Color::White);
        // Re-centred for its own size.
        Util::Position::centreOrigin(button->getText());
        button->setAlignment(ui::Centre);
        button->setPosition(layout.centre);
        button->setCallback(std::move(action));
        return button;
    };
    // Continue first: keys and the joystick start on it.
    m_container->pack(makeButton(continueButton, [this] { continueToMenu(); }));
    m_container->pack(makeButton(screenshotButton, [this] { saveStatsScreenshot(); }));
    m_container->getBackground().setFillColor(sf::Color(0, 0, 0, 0));

    m_screenshotText = makeText(english ? "ScreenShot saved" : "Pantalla salvada", SmallTextSize);
    m_screenshotText.setFillColor(sf::Color::White);
    outline(m_screenshotText, 2.f);
    m_screenshotText.setPosition(screenshotButton.centre + screenshotTextOffset);
}

// The buttons get events even before the statistics are drawn. An early Continue is turned away by
// m_canContinue, and an early screenshot request waits for the first drawn frame.
bool GameOverState::handleEvent(const sf::Event& event)
{
    sf::RenderWindow& window = *getContext().window;
    m_container->handleEvent(event, ui::Container::pointerInView(window, event));
    return false;
}

bool GameOverState::update(float dt)
{
    // Finished events are marked here and removed after the loop, since erasing an entry while the
    // loop stands on it would break the iteration.
    for (TimedEvent& event : m_events)
    {
        event.delay -= dt;
        if (event.delay <= 0.f && !event.done)
        {
            event.action();
            event.done = true;
        }
    }
    m_events.remove_if([](const TimedEvent& event) { return event.done; });

    if (m_showStats)
    {
        if (!m_escaped)
        {
            m_fadeTime += dt;
            if (m_fadeTime > FadeStepSeconds)
            {
                m_fadeTime = 0.f;
                // Alpha rests at 0; an 8-bit value taken below it would wrap to 255 and bring the
                // figure back.
                if (m_figureAlpha > 0)
                    --m_figureAlpha;
            }
            m_figure.getSprite().setColor(sf::Color(255, 255, 255, m_figureAlpha));
        }
        m_container->update(dt);
    }
    return true;
}

void GameOverState::draw()
{
    if (!m_showStats)
        return;
    sf::RenderWindow& window = *getContext().window;
    window.setView(getContext().view);
    window.draw(m_backdrop);
    window.draw(m_background);
    window.draw(m_figure);
    for (std::size_t k = 0; k < GameOverStatistics::RowCount; ++k)
    {
        window.draw(m_rowLabels[k]);
        window.draw(m_rowValues[k]);
    }
    window.draw(m_dateText);
    window.draw(m_idText);
    window.draw(m_idLabel);
    if (m_screenshotSaved)
        window.draw(m_screenshotText);
    window.draw(*m_container);
    for (const sf::Text& title : m_titles)
        window.draw(title);

    // Last, so the picture holds everything drawn above. The capture itself turns the saved
    // message on, which therefore appears from the next frame: the first picture is without it.
    if (m_screenshotRequested)
        captureStatistics();
}

// The verification number names the file and is fixed when the screen is built, so a second
// screenshot from the same screen goes to the same path.
std::string GameOverState::getScreenshotPath() const
{
    return std::string(ScreenshotFolder) + "Quarrowind" + "_" + m_verificationId + "_stats" + ".jpg";
}

void GameOverState::showStatistics()
{
    m_showStats = true;
}

void GameOverState::enableContinue()
{
    m_canContinue = true;
    m_titles.front().setFillColor(sf::Color(255, 255, 255, 200));
}

void GameOverState::continueToMenu()
{
    if (!m_canContinue)
        return;
    GameProgress::escaped = false;
    PlayerSettings& one = getContext().data->players[0];
    one.score = static_cast<std::uint32_t>(GameProgress::finalScore);

    HighScoreList scores = loadHighScores();
    scores.push_back({one.name, static_cast<std::int32_t>(one.score)});
    // A score that could not be kept (a read-only data folder, a full disk)
    // is said once, and the statistics stay up so that the result can still
    // be noted; the next Continue leaves whatever happens.
    if (!saveHighScores(scores) && !m_toldScoreNotSaved)
    {
        m_toldScoreNotSaved = true;
        tellScoreNotSaved();
        return;
    }
    getStack().clearStates();
    getStack().pushState(StateId::Menu);
}

void GameOverState::tellScoreNotSaved() const
{
    const bool english = getContext().game->isEnglish();
    const std::string title = english ? "High score not saved"
                                      : "R\xe9"
                                        "cord no guardado";
    const std::string text =
        english ? "Your score could not be saved in the high-score file (" + highScoreFilePath
                      + ").\nThe statistics stay on the screen so that you can note them. Press 'Continue' to go back "
                        "to the menu."
                : "No se ha podido guardar tu puntuaci\xf3n en el archivo de r\xe9"
                  "cords ("
                      + highScoreFilePath
                      + ").\nLas estad\xed"
                        "sticas siguen en pantalla para que puedas anotarlas. Pulsa 'Continuar' "
                        "para volver al men\xfa.";
    if (m_ask)
        m_ask(title, text, MessageBoxButtons::Ok, english);
    else
        MessageBox::show(title, text, MessageBoxButtons::Ok, english);
}

void GameOverState::saveStatsScreenshot()
{
    // Taken by the next draw of the statistics (before 10 seconds there is
    // nothing of them to take yet).
    m_screenshotRequested = true;
}

void GameOverState::captureStatistics()
{
    // Cleared before trying, so a failed save is reported once instead of being tried again in
    // each frame.
    m_screenshotRequested = false;
    sf::RenderWindow& window = *getContext().window;
    const std::string path = getScreenshotPath();
    sf::Texture texture;
    // The texture must be as large as the window, because update copies the whole window into it.
    // If it cannot be created, nothing is copied and the failure is printed with the path.
    bool saved = texture.create(window.getSize().x, window.getSize().y);
    if (saved)
    {
        // The frame being composed, before it is shown.
        texture.update(window);
        saved = texture.copyToImage().saveToFile(path);
    }
    if (saved)
        m_screenshotSaved = true;
    else
        std::cout << "Error: Failed to save screenshot " << path << std::endl;
}
