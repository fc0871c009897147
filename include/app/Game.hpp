#ifndef QUARROWIND_GAME_HPP
#define QUARROWIND_GAME_HPP

#include "Console.hpp"
#include "FontResource.hpp"
#include "HeldKeys.hpp"
#include "Music.hpp"
#include "ShaderResource.hpp"
#include "StateStack.hpp"
#include "SteadyClock.hpp"
#include "StepAccumulator.hpp"
#include "TextureResource.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

extern const char* const windowTitle;

// Owns everything that lives as long as the program and runs the fixed-step
// main loop until the window closes.
class Game : private sf::NonCopyable
{
public:
    // Puts the states of the game on the stack; the console is the Game's own.
    using StateRegistration = std::function<void(StateStack&)>;

    // Frames per second at most, without vertical sync.
    static constexpr unsigned FrameRateLimit = 60;

    // Opens the window, makes the caches, the console and the stack, and pushes
    // the title screen.
    explicit Game(const StateRegistration& registerStates);
    ~Game();

    // Runs the start-up lines and the settings script, loops until the window
    // closes, then writes the changed settings back to the script.
    void run();
    // While long work holds the main thread (a loading screen): events are still
    // handled, the states get no updates.
    void pauseUpdates();
    // Updates again; the time that passed while paused is dropped, not caught up
    // in steps.
    void resumeUpdates();

    sf::RenderWindow& getWindow() { return m_window; }
    FontResource& getFonts() { return m_fonts; }
    TextureResource& getTextures() { return m_textures; }
    ShaderResource& getShaders() { return m_shaders; }
    Music& getMusic() { return m_music; }
    Console& getConsole() { return m_console; }
    StateStack& getStateStack() { return m_stateStack; }
    // The language "set_english" chose; screens pick their texts when they
    // are built.
    bool isEnglish() const { return m_english; }
    bool isVsync() const { return m_vsync; }
    bool isShowingFps() const { return m_showFps; }
    // sf::Style::Fullscreen or sf::Style::Close, as the settings commands left it.
    std::uint32_t getWindowStyle() const { return m_windowStyle; }
    const sf::VideoMode& getVideoMode() const { return m_videoMode; }
    // The 32-bit full-screen modes the display offers; empty without RandR.
    const std::vector<sf::VideoMode>& getFullscreenModes() const { return m_fullscreenModes; }
    // False between pauseUpdates and resumeUpdates.
    bool updatesRunning() const { return m_update == &Game::update; }
    // The key press being handed to the states repeats a key still held:
    // what acts once per press (toggles, pause, the end-of-life key) skips it.
    bool isRepeatedPress() const { return m_repeatedPress; }
    // Kept for the windows made again later, which start with the cursor
    // shown and the system's icon.
    void setMouseCursorVisible(bool visible);
    void setWindowIcon(const sf::Image& icon);

    // One step of the loop's inner part: the window's events, then the update.
    void step(float dt);
    // One frame: clear, every state bottom to top, the frame rate, display.
    void drawFrame();
    // What the window shows now, written as a PNG; false when it could not be.
    static bool saveWindowPicture(const sf::RenderWindow& window, const std::string& path);

private:
    void handleEvents();
    // The window's next event, after the pointer's move that a message box
    // left to hand over.
    bool nextEvent(sf::Event& event);
    void update(float dt);
    void skipUpdate(float dt);
    void registerConsoleCommands();
    void recreateWindow();
    // What a new window needs again; creating one resets it.
    void applyWindowSettings();
    void centreWindow();
    std::string takeScreenshot();

    std::uint32_t m_windowStyle;
    sf::VideoMode m_videoMode;
    bool m_vsync;
    bool m_english;
    std::vector<sf::VideoMode> m_fullscreenModes;
    sf::RenderWindow m_window;
    sf::Color m_clearColour;
    FontResource m_fonts;
    TextureResource m_textures;
    ShaderResource m_shaders;
    Music m_music;
    Console m_console;
    StateStack m_stateStack;
    sf::Text m_fpsText;
    bool m_showFps;
    void (Game::*m_update)(float);
    SteadyClock m_frameClock;
    StepAccumulator m_accumulator;
    HeldKeys m_heldKeys;
    bool m_repeatedPress = false;
    bool m_cursorVisible = true;
    std::optional<sf::Event> m_pointerAfterBox;
    sf::Image m_icon; // empty: the system's own
};

#endif
