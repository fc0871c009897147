#include "Game.hpp"

#include "ConsoleState.hpp"
#include "GameData.hpp"
#include "MessageBox.hpp"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <iostream>
#include <list>
#include <stdexcept>
#include <string>

const char* const windowTitle = "Quarrowind";

namespace
{
State::Context makeContext(sf::RenderWindow& window, Game& game)
{
    State::Context context;
    context.window = &window;
    context.game = &game;
    context.data = &gameData();
    return context;
}

std::vector<sf::VideoMode> usableFullscreenModes()
{
    std::vector<sf::VideoMode> modes;
    // set_resolution accepts only modes from this list and asks with 32 bits, so modes of another
    // depth could not match.
    for (const sf::VideoMode& mode : sf::VideoMode::getFullscreenModes())
        if (mode.isValid() && mode.bitsPerPixel == 32)
            modes.push_back(mode);
    return modes;
}
} // namespace

Game::Game(const StateRegistration& registerStates)
    : m_windowStyle(sf::Style::Close)
    , m_videoMode(1024, 576, 32)
    , m_vsync(true)
    , m_english(true)
    , m_window(m_videoMode, windowTitle, m_windowStyle, sf::ContextSettings())
    , m_clearColour(0, 0, 0, 255)
    , m_console(m_fonts.get(FontResource::MonoFontFile))
    , m_stateStack(makeContext(m_window, *this))
    , m_fpsText("", m_fonts.get(FontResource::MonoFontFile), 22)
    , m_showFps(false)
    , m_update(nullptr)
{
    if (!m_window.isOpen())
        throw std::runtime_error("the game window could not be created");

    registerStates(m_stateStack);
    m_stateStack.registerState<ConsoleState>(StateId::Console);
    m_stateStack.pushState(StateId::Title);

    applyWindowSettings();
    m_fullscreenModes = usableFullscreenModes();
    registerConsoleCommands();
    m_update = &Game::update;

    m_fpsText.setFillColor(sf::Color::Yellow);
    m_fpsText.setOutlineColor(sf::Color(0, 0, 0, 200));
    m_fpsText.setOutlineThickness(4.f);
    m_fpsText.setPosition(1790.f, 1040.f);

    MessageBox::Host boxHost;
    boxHost.window = &m_window;
    boxHost.font = &m_fonts.get(FontResource::MonoFontFile);
    boxHost.drawScreens = [this] {
        m_window.clear(m_clearColour);
        m_stateStack.draw();
    };
    // The steps of the time a box stood open are not made up afterwards.
    boxHost.closed = [this] {
        m_frameClock.restart();
        m_accumulator.reset();
    };
    // The screens below learn where the pointer went while the box stood,
    // before anything else that happens after it.
    boxHost.pointerMoved = [this](sf::Vector2i pointer) {
        sf::Event moved;
        moved.type = sf::Event::MouseMoved;
        moved.mouseMove = {pointer.x, pointer.y};
        m_pointerAfterBox = moved;
    };
    MessageBox::setHost(std::move(boxHost));
}

Game::~Game()
{
    // The host holds callbacks and pointers into this Game, so it is emptied before the members
    // go.
    MessageBox::setHost({});
}

void Game::run()
{
    m_console.execute("bind tab show");
    m_console.execute("bind escape quit");
    m_console.execute("exec ../Data/default.con");

    m_frameClock.restart();
    // The title's push waits for the first step: the first pass owes one,
    // so the first frame shown is the title's rather than an empty one.
    m_accumulator.add(StepAccumulator::Step);
    while (m_window.isOpen())
    {
        const float dt = static_cast<float>(static_cast<double>(m_frameClock.restart()) / 1e9);
        m_accumulator.add(dt);

        // A step may restart the clock and zero the accumulator (resuming
        // after a loading screen), so it is asked again after every step.
        while (m_accumulator.takeStep())
            step(StepAccumulator::Step);

        if (!m_window.isOpen())
            break;
        // Formatted only while shown; a step may just have switched it on.
        if (m_showFps && dt > 0.f)
            m_fpsText.setString("FPS: " + std::to_string(static_cast<long long>(1.f / dt)));
        drawFrame();
    }

    m_console.execute("export_config");
    // No one sees the console at exit: settings that could not be kept are
    // said where they can be read.
    const std::list<std::string>& replies = m_console.getOutput();
    if (!replies.empty() && replies.back().rfind("Could not write", 0) == 0)
        std::cerr << replies.back() << std::endl;
    m_music.stop();
}

void Game::step(float dt)
{
    // Events are polled in each step, also while updates are paused; otherwise the GainedFocus
    // that resumes them would not be read.
    handleEvents();
    (this->*m_update)(dt);
}

void Game::drawFrame()
{
    m_window.clear(m_clearColour);
    m_stateStack.draw();
    if (m_showFps)
        m_window.draw(m_fpsText);
    m_window.display();
}

void Game::pauseUpdates()
{
    m_update = &Game::skipUpdate;
}

// Dropping the time spent paused keeps the loop from making it up in a burst of steps.
void Game::resumeUpdates()
{
    m_update = &Game::update;
    m_frameClock.restart();
    m_accumulator.reset();
}

void Game::handleEvents()
{
    sf::Event event;
    while (nextEvent(event))
    {
        const bool stillDown = event.type == sf::Event::KeyReleased && event.key.code != sf::Keyboard::Unknown
                               && sf::Keyboard::isKeyPressed(event.key.code);
        m_repeatedPress = m_heldKeys.follow(event, stillDown);
        if (event.type == sf::Event::LostFocus)
            pauseUpdates();
        else if (event.type == sf::Event::GainedFocus)
            resumeUpdates();
        else if (event.type == sf::Event::KeyPressed)
        {
            // A held bound key repeats its command, unless that acts once per press.
            const std::string* command = m_console.findBinding(event.key.code);
            if (command && !(m_repeatedPress && m_console.actsOncePerPress(*command)))
                m_console.execute(*command);
        }

        m_stateStack.handleEvent(event);
        m_repeatedPress = false;

        if (event.type == sf::Event::Closed)
            m_window.close();
    }
}

bool Game::nextEvent(sf::Event& event)
{
    if (m_pointerAfterBox)
    {
        event = *m_pointerAfterBox;
        m_pointerAfterBox.reset();
        return true;
    }
    return m_window.pollEvent(event);
}

// The choice is also remembered, because a recreated window starts afresh and applyWindowSettings
// has to set it again.
void Game::setMouseCursorVisible(bool visible)
{
    m_cursorVisible = visible;
    m_window.setMouseCursorVisible(visible);
}

void Game::setWindowIcon(const sf::Image& icon)
{
    m_icon = icon;
    m_window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
}

void Game::update(float dt)
{
    m_stateStack.update(dt);
}

void Game::skipUpdate(float)
{
}
