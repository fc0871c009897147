// The Game object itself: its window, loop pieces and settings commands.

#include "ConsoleReply.hpp"
#include "DiskFaults.hpp"
#include "Game.hpp"
#include "GameProcess.hpp"
#include "GameData.hpp"
#include "GameStates.hpp"
#include "NeedsDisplay.hpp"
#include "Settings.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Global because the state stack builds CountingState itself and the test holds no pointer to it.
// The fixture does not reset it, so a test zeroes it before counting.
int updates = 0;

class CountingState : public State
{
public:
    CountingState(StateStack& stack, Context context) : State(stack, context) {}
    bool handleEvent(const sf::Event&) override { return true; }
    bool update(float) override
    {
        ++updates;
        return true;
    }
    void draw() override {}
};

class GameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        setenv("ALSOFT_DRIVERS", "null", 0);
        gameData() = GameData();
        resetSettings();
        game.reset(new Game(GameStates::registerAll));
    }
    void TearDown() override
    {
        game.reset();
        gameData() = GameData();
        resetSettings();
    }

    std::string run(const std::string& line) { return consoleReply(game->getConsole(), line); }

    std::unique_ptr<Game> game;
};

TEST_F(GameTest, WindowStartsAsTheGameNeedsIt)
{
    EXPECT_EQ(game->getWindow().getSize(), sf::Vector2u(1024, 576));
    EXPECT_EQ(game->getWindowStyle(), static_cast<std::uint32_t>(sf::Style::Close));
    EXPECT_TRUE(game->isVsync());
    // With an empty mode list this loop checks nothing and the test still passes.
    for (const sf::VideoMode& mode : game->getFullscreenModes())
        EXPECT_EQ(mode.bitsPerPixel, 32u);
}

TEST_F(GameTest, PausedUpdatesSkipStatesUntilResumed)
{
    // Registered after registerAll has run, so pushing the Menu id builds a CountingState.
    game->getStateStack().registerState<CountingState>(StateId::Menu);
    game->getStateStack().pushState(StateId::Menu);
    game->getStateStack().applyPendingChanges();
    updates = 0;
    game->step(StepAccumulator::Step);
    EXPECT_EQ(updates, 1);
    game->pauseUpdates();
    game->step(StepAccumulator::Step);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(game->updatesRunning());
    game->resumeUpdates();
    game->step(StepAccumulator::Step);
    // Two and not three: the step taken while paused is not made up after the resume.
    EXPECT_EQ(updates, 2);
}

TEST_F(GameTest, ScriptSettingsAreAppliedAtStart)
{
    const fs::path script = tempPath("qw_settings", ".con");
    std::ofstream(script) << "set_music_volume 40\nset_sfx_volume 12.5\nset_key up player_one_jump\n"
                             "set_english false\n";
    run("exec " + script.string());
    EXPECT_EQ(game->getMusic().getVolume(), 40.f);
    EXPECT_EQ(sfxVolume, 12.5f);
    EXPECT_EQ(gameData().players[0].keys[PlayerSettings::Jump], sf::Keyboard::Up);
    EXPECT_FALSE(englishLanguage);
    EXPECT_EQ(game->getConsole().getConfigLines().size(), 4u);
    fs::remove(script);
}

TEST_F(GameTest, ResolutionChangeRecreatesTheWindow)
{
    const std::vector<sf::VideoMode>& modes = game->getFullscreenModes();
    // A width other than 1024 makes sure that the size really changes from the starting window.
    auto other = std::find_if(modes.begin(), modes.end(),
                              [](const sf::VideoMode& m) { return m.width != 1024 && m.width <= 1920; });
    if (other == modes.end())
        GTEST_SKIP() << "the X server lists no other mode";
    const std::string w = std::to_string(other->width), h = std::to_string(other->height);
    EXPECT_EQ(run("set_resolution " + w + " " + h), "resolution set to " + w + " x " + h);
    EXPECT_TRUE(game->getWindow().isOpen());
    EXPECT_EQ(game->getWindow().getSize(), sf::Vector2u(other->width, other->height));
    const sf::FloatRect expected = letterboxViewport(other->width, other->height);
    EXPECT_EQ(game->getWindow().getView().getViewport(), expected);
    // The view keeps its 1920 x 1080 units whatever the window size; the viewport alone takes up
    // the difference in shape.
    EXPECT_EQ(game->getWindow().getView().getSize(), sf::Vector2f(1920.f, 1080.f));
}

TEST_F(GameTest, WindowIsCentredWheneverItIsMadeInAWindowMode)
{
    const std::unique_ptr<Display, void (*)(Display*)> connection(GameProcess::openDisplay(),
                                                                  GameProcess::closeDisplay);
    Display* display = connection.get();
    ASSERT_NE(display, nullptr);
    const auto expectCentred = [&](const char* when) {
        const sf::Vector2u size = game->getWindow().getSize();
        EXPECT_TRUE(GameProcess::becomesCentred(display, game->getWindow().getSystemHandle(),
                                                {static_cast<int>(size.x), static_cast<int>(size.y)}, 5.0))
            << when;
    };
    expectCentred("start");

    const std::vector<sf::VideoMode>& modes = game->getFullscreenModes();
    if (modes.empty())
        GTEST_SKIP() << "the X server lists no mode";
    // Full screen takes the first listed mode; leaving it makes the
    // start-up window again.
    run("set_fullscreen true");
    ASSERT_EQ(game->getWindowStyle(), static_cast<std::uint32_t>(sf::Style::Fullscreen));
    run("set_fullscreen false");
    ASSERT_EQ(game->getWindow().getSize(), sf::Vector2u(1024, 576));
    expectCentred("after full screen");

    const sf::VideoMode& mode = modes.back();
    run("set_resolution " + std::to_string(mode.width) + " " + std::to_string(mode.height));
    ASSERT_EQ(game->getWindow().getSize(), sf::Vector2u(mode.width, mode.height));
    expectCentred("after a resolution change");
}

TEST_F(GameTest, WindowMadeAgainKeepsTheFrameCap)
{
    // Any listed mode makes the window again; with vertical sync off only
    // the frame-rate limit paces the drawing.
    const std::vector<sf::VideoMode>& modes = game->getFullscreenModes();
    auto mode = std::find_if(modes.begin(), modes.end(), [](const sf::VideoMode& m) { return m.width <= 1920; });
    if (mode == modes.end())
        GTEST_SKIP() << "the X server lists no mode";
    run("enable_vsync false");
    run("set_resolution " + std::to_string(mode->width) + " " + std::to_string(mode->height));
    ASSERT_TRUE(game->getWindow().isOpen());
    // 30 frames at 60 a second take half a second; uncapped, a few
    // milliseconds each. A slow machine can only make them take longer.
    game->drawFrame();
    // Timing starts after one frame has been drawn, so the first frame in the new window is not
    // part of the measurement.
    sf::Clock clock;
    for (int i = 0; i < 30; ++i)
        game->drawFrame();
    // 30 frames at 60 a second are 0.5 s; the bound of 0.4 s leaves room for timer error.
    EXPECT_GE(clock.getElapsedTime().asSeconds(), 0.4f);
}

// A real key held down: the console deletes as the system repeats BackSpace.
TEST_F(GameTest, HeldBackSpaceKeepsDeletingInTheConsole)
{
    Display* display = GameProcess::openDisplay();
    ASSERT_NE(display, nullptr);
    // The id is all that is kept from this connection: X window ids belong to the server, so it
    // stays usable after the display is closed. Closing before the assertion means that a failed
    // search leaves no connection open.
    const Window window = GameProcess::findWindow(display, "Quarrowind", 5.0);
    GameProcess::closeDisplay(display);
    ASSERT_NE(window, 0u);
    StateStack& stack = game->getStateStack();
    stack.pushState(StateId::Console);
    stack.applyPendingChanges();
    const std::string typed = "abcdefghijklmnopqrstuvwxyz";
    game->getConsole().setInput(typed);

    // The game takes no step until holdKey returns; the steps below then work through the key
    // events that have gathered.
    ASSERT_TRUE(GameProcess::holdKey(window, "BackSpace", 1.5));
    for (int i = 0; i < 5; ++i)
        game->step(StepAccumulator::Step);
    // The text has 26 letters, so at most 22 may be left, which takes four deletions. A single
    // press without repeats would leave 25 and fail.
    EXPECT_LT(game->getConsole().getInput().size(), typed.size() - 3) << game->getConsole().getInput();
}

// A held bound key runs its command at every repeat, but a toggle once.
TEST_F(GameTest, HeldBoundKeyRepeatsItsCommandUnlessItIsAToggle)
{
    Display* display = GameProcess::openDisplay();
    ASSERT_NE(display, nullptr);
    const Window window = GameProcess::findWindow(display, "Quarrowind", 5.0);
    GameProcess::closeDisplay(display);
    ASSERT_NE(window, 0u);
    run("bind f1 echo");
    run("bind f2 show_fps");

    // Steps while xdotool holds a key, as the main loop would (the system
    // repeats only the key pressed last).
    int fpsSwitches = 0;
    // The last seen state of the display; it carries over from one held key to the next.
    bool showing = game->isShowingFps();
    auto holdWhileRunning = [&](const char* key) {
        bool held = false;
        // The key is held from a second thread so that this one can keep stepping the game
        // meanwhile.
        std::thread holder([&]() { held = GameProcess::holdKey(window, key, 1.5); });
        // The loop outlasts the 1.5 s hold by half a second, which leaves time to handle the last
        // repeats and the release.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
        while (std::chrono::steady_clock::now() < end)
        {
            game->step(StepAccumulator::Step);
            game->drawFrame();
            // Comparing after each step counts changes of the display, not key events.
            if (game->isShowingFps() != showing)
                ++fpsSwitches;
            showing = game->isShowingFps();
        }
        // The other thread writes held, so it may be read only after the join.
        holder.join();
        EXPECT_TRUE(held) << key;
    };
    holdWhileRunning("F1");
    holdWhileRunning("F2");

    const std::list<std::string>& out = game->getConsole().getOutput();
    // Bound without an argument, echo prints its usage line, so counting those lines counts the
    // runs. Three or more cannot come from a single press.
    EXPECT_GE(std::count(out.begin(), out.end(), " echo Usage: <string> prints a string to the console"), 3);
    // Zero would mean that the binding never ran, more than one that repeats reached the toggle.
    EXPECT_EQ(fpsSwitches, 1);
}

TEST_F(GameTest, QuitClosesTheWindow)
{
    EXPECT_EQ(run("quit"), "Quitting...");
    // No step is taken in between, so the command itself has to close the window.
    EXPECT_FALSE(game->getWindow().isOpen());
}

TEST_F(GameTest, SettingsThatCannotBeWrittenAtTheEndAreSaid)
{
    run("quit");
    DiskFault fault(DiskFault::renameFails([](const std::string&, const std::string&) { return true; }));
    testing::internal::CaptureStderr();
    game->run();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Could not write ../Data/default.con: "), std::string::npos) << said;
}

TEST_F(GameTest, ScreenshotIsSavedUnderDataFolder)
{
    const fs::path folder = fs::current_path().parent_path() / "Data" / "screenshots";
    const bool made = !fs::exists(folder);
    fs::create_directories(folder);
    const std::string reply = run("save_screenshot");
    ASSERT_EQ(reply.rfind("saved ../Data/screenshots/", 0), 0u) << reply;
    // Drops the six characters of "saved " and keeps the path, which is relative to the working
    // directory.
    const fs::path file = reply.substr(6);
    EXPECT_TRUE(fs::exists(file));
    fs::remove(file);
    if (made)
        fs::remove_all(fs::current_path().parent_path() / "Data");
}

TEST_F(GameTest, MusicVolumeReachesPlayingAndPausedStreamsOnly)
{
    const fs::path wav = tempPath("qw_tone", ".wav");
    {
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile(wav.string(), 22050, 1));
        std::vector<sf::Int16> samples(22050);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<sf::Int16>(8000 * std::sin(i * 0.05));
        file.write(samples.data(), samples.size());
    }
    Music& music = game->getMusic();
    EXPECT_EQ(music.stream(), nullptr); // made with the first tune
    music.setVolume(30.f);
    music.play(wav.string());
    ASSERT_NE(music.stream(), nullptr);
    EXPECT_NEAR(music.stream()->getVolume(), 30.f, 0.01f);
    EXPECT_TRUE(music.stream()->getLoop());
    music.setVolume(70.f);
    EXPECT_NEAR(music.stream()->getVolume(), 70.f, 0.01f); // playing: at once
    music.pause();
    music.setVolume(20.f);
    EXPECT_NEAR(music.stream()->getVolume(), 20.f, 0.01f); // paused: at once too
    music.stop();
    music.setVolume(25.f);
    EXPECT_NEAR(music.stream()->getVolume(), 20.f, 0.01f); // stopped: nothing changes yet

    // A new file replaces a playing one; one that fails to open silences it.
    music.play(wav.string());
    music.play(wav.string());
    EXPECT_EQ(music.stream()->getStatus(), sf::SoundSource::Playing);
    EXPECT_NEAR(music.stream()->getVolume(), 25.f, 0.01f);
    testing::internal::CaptureStderr();
    music.play("/nonexistent/theme.ogg");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("failed to open /nonexistent/theme.ogg"), std::string::npos);
    EXPECT_EQ(music.stream()->getStatus(), sf::SoundSource::Stopped);
    music.play(wav.string());
    EXPECT_EQ(music.stream()->getStatus(), sf::SoundSource::Playing);
    music.stop();
    fs::remove(wav);
}

// The title screen gives the window its icon; a window made again later
// (a new resolution) keeps it.
TEST(GameWindow, WindowMadeAgainKeepsTheIcon)
{
    QW_SKIP_WITHOUT_DISPLAY();
    setenv("ALSOFT_DRIVERS", "null", 0);
    const fs::path root = GameProcess::makeGameRoot("icon");
    // Put back however the test ends, as the tests after it run from here.
    const KeptWorkingFolder kept;
    fs::current_path(root / "bin");
    const std::unique_ptr<Display, void (*)(Display*)> connection(GameProcess::openDisplay(),
                                                                  GameProcess::closeDisplay);
    Display* display = connection.get();
    ASSERT_NE(display, nullptr);
    {
        Game game(GameStates::registerAll);
        game.step(StepAccumulator::Step); // the title screen comes in
        const Window first = GameProcess::findWindow(display, "Quarrowind", 5.0);
        ASSERT_EQ(GameProcess::iconSize(display, first), std::make_pair(32, 32));
        const std::vector<sf::VideoMode>& modes = game.getFullscreenModes();
        auto mode = std::find_if(modes.begin(), modes.end(), [](const sf::VideoMode& m) { return m.width <= 1920; });
        if (mode != modes.end())
        {
            consoleReply(game.getConsole(),
                         "set_resolution " + std::to_string(mode->width) + " " + std::to_string(mode->height));
            const Window again = GameProcess::findWindow(display, "Quarrowind", 5.0);
            EXPECT_EQ(GameProcess::iconSize(display, again), std::make_pair(32, 32));
        }
    }
    fs::current_path(root.parent_path());
    fs::remove_all(root);
}

TEST(MusicDeathTest, VolumeOutOfRangeAsserts)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The statement runs in a child process, and the pattern is matched against the assertion text
    // on its error output. The two values lie just above and just below the allowed range of 0 to
    // 100.
    EXPECT_DEATH(Music().setVolume(100.5f), "volume >= 0.f && volume <= 100.f");
    EXPECT_DEATH(Music().setVolume(-1.f), "volume >= 0.f && volume <= 100.f");
}
} // namespace
