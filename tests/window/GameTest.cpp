// The Game object itself: its window, loop pieces and settings commands.

#include "CastleGrid.hpp"
#include "Game.hpp"
#include "GameProgress.hpp"
#include "GameData.hpp"
#include "Settings.hpp"

#include <gtest/gtest.h>

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Kept outside the class because the state is registered by type only, so the test holds no object
// it could ask.
int updates = 0;

// Counts its updates, which shows whether a call of Game::step got through to the state stack.
class CountingState : public State
{
public:
    CountingState(StateStack& stack, Context context)
        : State(stack, context)
    {
    }
    bool handleEvent(const sf::Event&) override { return true; }
    bool update(float) override
    {
        ++updates;
        return true;
    }
    void draw() override {}
};

// Gives each test a new Game on top of freshly reset global data and settings, so key bindings or
// volumes set by one test do not reach the next.
class GameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here leaves game null and the test body does not run. TearDown still does, and
        // resetting a null pointer is harmless.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server";
        // Set before the Game exists, so its audio finds the choice made. The 0 keeps a driver
        // already chosen in the environment.
        setenv("ALSOFT_DRIVERS", "null", 0);
        gameData() = GameData();
        resetSettings();
        game.reset(new Game());
    }
    void TearDown() override
    {
        game.reset();
        gameData() = GameData();
        resetSettings();
    }

    // Executes one console line and returns the last line of output as its reply, or an empty
    // string when nothing was printed.
    std::string run(const std::string& line)
    {
        Console& console = game->getConsole();
        const std::size_t before = console.getOutput().size();
        console.execute(line);
        // Below 24 lines an unchanged size means no reply. From 24 on it is read as a full buffer
        // that dropped an old line for the new one, so the last line is returned. A test that
        // expects an empty reply must therefore run its command while the output is shorter.
        return console.getOutput().size() == before && before < 24 ? std::string() : console.getOutput().back();
    }

    std::unique_ptr<Game> game;
};

TEST_F(GameTest, WindowStartsAsTheGameNeedsIt)
{
    EXPECT_EQ(game->getWindow().getSize(), sf::Vector2u(1024, 576));
    EXPECT_EQ(game->getWindowStyle(), static_cast<std::uint32_t>(sf::Style::Close));
    EXPECT_TRUE(game->isVsync());
    // An empty list passes as well, so the test does not depend on the modes the X server offers.
    for (const sf::VideoMode& mode : game->getFullscreenModes())
        EXPECT_EQ(mode.bitsPerPixel, 32u);
}

TEST_F(GameTest, PausedUpdatesSkipStatesUntilResumed)
{
    game->getStateStack().registerState<CountingState>(StateId::Menu);
    game->getStateStack().pushState(StateId::Menu);
    // A push is only queued until this call, so without it the first step would not find the state
    // in place.
    game->getStateStack().applyPendingChanges();
    updates = 0;
    // One whole Step of time is worth exactly one update, which makes the counts below exact.
    game->step(StepAccumulator::Step);
    EXPECT_EQ(updates, 1);
    game->pauseUpdates();
    game->step(StepAccumulator::Step);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(game->updatesRunning());
    game->resumeUpdates();
    game->step(StepAccumulator::Step);
    // 2 and not 3: the step that passed while paused is not made up for.
    EXPECT_EQ(updates, 2);
}

TEST_F(GameTest, SettingsCommandReplies)
{
    struct Case
    {
        const char* line;
        const char* reply;
    };
    // The rows run in order on one Game and build on each other. 150 is cut to 100 and -5 to 0;
    // "40abc" is read as 40, and the three rejected values after it answer with the 40 still in
    // force. Inserting or moving a row can change the replies of those that follow.
    const Case cases[] = {
        {"set_music_volume", "not enough parameters - acceptable range 0.0 - 100.0"},
        {"set_music_volume 150", "set music volume to 100.000000"},
        {"set_music_volume -5", "set music volume to 0.000000"},
        {"set_music_volume 40abc", "set music volume to 40.000000"},
        {"set_music_volume abc", "set music volume to 40.000000"},
        {"set_music_volume nan", "set music volume to 40.000000"},
        {"set_music_volume 1e999", "set music volume to 40.000000"},
        {"set_sfx_volume 25", "set sfx volume to 25.000000"},
        {"set_sfx_volume inf", "set sfx volume to 25.000000"},
        {"set_fullscreen", "not enough parameters. options: true or false"},
        {"set_fullscreen maybe", "maybe invalid parameter. options: true or false"},
        {"set_fullscreen false", ""},
        {"enable_vsync yes", "yes invalid parameter. options: true or false"},
        {"enable_vsync false", "vertical sync set to false"},
        {"set_resolution 1024", "not enough parameters. options: <width> <height>"},
        {"set_resolution abc 576", "Unable to establish dimensions. Are width and height values valid?"},
        {"set_resolution 1024 577", "1024 x 577 not a valid video mode."},
        {"set_key a", "not enough parameters"},
        {"set_key a jump", "unrecognised key bind"},
        {"set_key A player_one_left", "bound player_one_left to unknown"},
        {"set_key q player_one_jump", "bound player_one_jump to q"},
        {"set_english maybe", "maybe invalid parameter. options: true or false"},
        {"set_english false", "laguage set to espa\xF1ol"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.line), c.reply) << c.line;

    EXPECT_EQ(game->getMusic().getVolume(), 40.f);
    EXPECT_EQ(sfxVolume, 25.f);
    EXPECT_FALSE(game->isVsync());
    EXPECT_FALSE(game->isEnglish());
    // The language is held both in the Game and in a global, and the command has to change both.
    EXPECT_FALSE(englishLanguage);
    // The capital A is no known key name, yet the command is accepted for a valid action and
    // stores -1, the value of sf::Keyboard::Unknown.
    EXPECT_EQ(gameData().players[0].keys[PlayerSettings::Left], -1);
    EXPECT_EQ(gameData().players[0].keys[PlayerSettings::Jump], sf::Keyboard::Q);
}

TEST_F(GameTest, OnlyAcceptedSettingsAreRecorded)
{
    run("set_music_volume 60");
    run("set_music_volume abc");    // rejected after a success: the 60 stays
    run("set_resolution 9999 9999"); // this machine has no such mode
    run("set_fullscreen false");    // already windowed: nothing changed
    // Recorded although zz is no key, because the action is valid. The next line names an unknown
    // action and is dropped.
    run("set_key zz player_one_jump");
    run("set_key z nothing");
    run("enable_vsync true");
    // Takes effect, as checked below, but is not among the recorded lines.
    run("show_fps");
    EXPECT_TRUE(game->isShowingFps());
    EXPECT_EQ(game->getConsole().getConfigLines(),
              (std::vector<std::string>{"set_music_volume 60", "set_key zz player_one_jump", "enable_vsync true"}));
}

TEST_F(GameTest, SetRoomTargetsOnlyRooms)
{
    resetGrid(); // inner cells become Outside
    castleGrid[12][7].typeCell = CellType::Room;
    // A known start value, so the check after the table can show that no rejected command touched
    // it.
    GameProgress::pendingRoom = sf::Vector2u(0, 0);
    struct Case
    {
        const char* line;
        const char* reply;
    };
    // The rows fail for different reasons: a missing number, a column or row out of range, text
    // that is no number, and finally a valid position whose cell is not a room.
    const Case cases[] = {
        {"set_room 5", "ERROR: Not enough parameters. options: <x_room> <y_room>"},
        {"set_room 2 10", "ERROR: Unable to set room. Are x_room and y_room values valid ?"},
        {"set_room 10 26", "ERROR: Unable to set room. Are x_room and y_room values valid ?"},
        {"set_room x 10", "ERROR: Unable to set room. Are x_room and y_room values valid ?"},
        {"set_room 10 10", "ERROR: No room in 10:10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.line), c.reply) << c.line;
    EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u(0, 0));
    EXPECT_EQ(run("set_room 12 7"), "Room set to 12:7");
    EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u(12, 7));
    // Even the accepted set_room is not recorded, unlike the settings commands.
    EXPECT_TRUE(game->getConsole().getConfigLines().empty());
    // The pending room and the grid outlive the Game object, so they are put back for the tests
    // that follow.
    GameProgress::pendingRoom = sf::Vector2u(0, 0);
    resetGrid();
}

TEST_F(GameTest, ScriptSettingsAreAppliedAtStart)
{
    const fs::path script = fs::temp_directory_path() / ("qw_settings_" + std::to_string(::getpid()) + ".con");
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before exec reads it.
    std::ofstream(script) << "set_music_volume 40\nset_sfx_volume 12.5\nset_key up player_one_jump\n"
                             "set_english false\n";
    run("exec " + script.string());
    EXPECT_EQ(game->getMusic().getVolume(), 40.f);
    EXPECT_EQ(sfxVolume, 12.5f);
    EXPECT_EQ(gameData().players[0].keys[PlayerSettings::Jump], sf::Keyboard::Up);
    EXPECT_FALSE(englishLanguage);
    // The four commands in the script are recorded as if typed; the exec line itself is not, or
    // there would be five.
    EXPECT_EQ(game->getConsole().getConfigLines().size(), 4u);
    fs::remove(script);
}

TEST_F(GameTest, QuitClosesTheWindow)
{
    EXPECT_EQ(run("quit"), "Quitting...");
    // The window is closed by the command itself, with no step in between.
    EXPECT_FALSE(game->getWindow().isOpen());
}

TEST_F(GameTest, ScreenshotIsSavedUnderDataFolder)
{
    // The game saves to ../Data/screenshots, so the folder must lie beside the working directory.
    const fs::path folder = fs::current_path().parent_path() / "Data" / "screenshots";
    const bool made = !fs::exists(folder);
    fs::create_directories(folder);
    const std::string reply = run("save_screenshot");
    // Must stop the test on failure, because the path is cut out of this reply below.
    ASSERT_EQ(reply.rfind("saved ../Data/screenshots/", 0), 0u) << reply;
    // Drops the six characters of "saved " and leaves the path, relative to the working directory.
    const fs::path file = reply.substr(6);
    EXPECT_TRUE(fs::exists(file));
    fs::remove(file);
    if (made)
        fs::remove_all(fs::current_path().parent_path() / "Data");
}

TEST_F(GameTest, MusicVolumeWaitsForNextPlay)
{
    const fs::path wav = fs::temp_directory_path() / ("qw_tone_" + std::to_string(::getpid()) + ".wav");
    {
        // The inner block closes the file before the music opens it.
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile(wav.string(), 22050, 1));
        // One second of mono sound at 22050 samples per second, a sine of about 175 Hz at a
        // quarter of full loudness.
        std::vector<sf::Int16> samples(22050);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<sf::Int16>(8000 * std::sin(i * 0.05));
        file.write(samples.data(), samples.size());
    }
    Music& music = game->getMusic();
    music.setVolume(30.f);
    EXPECT_NEAR(music.stream().getVolume(), 100.f, 0.01f); // stopped: nothing changes yet
    music.play(wav.string());
    EXPECT_NEAR(music.stream().getVolume(), 30.f, 0.01f);
    EXPECT_TRUE(music.stream().getLoop());
    music.setVolume(70.f);
    EXPECT_NEAR(music.stream().getVolume(), 70.f, 0.01f); // playing: at once
    music.stream().stop();
    fs::remove(wav);

    // A file that cannot be opened is reported on the error stream, so that is captured around the
    // call.
    testing::internal::CaptureStderr();
    music.play("/nonexistent/theme.ogg");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("failed to open /nonexistent/theme.ogg"), std::string::npos);
}

// Needs no Game and therefore no fixture. GoogleTest runs suites whose names end in DeathTest
// before the others.
TEST(MusicDeathTest, VolumeOutOfRangeAsserts)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The statement runs in a child process, and the text is matched as a regular expression
    // against its error output.
    EXPECT_DEATH(Music().setVolume(100.5f), "volume >= 0.f && volume <= 100.f");
    EXPECT_DEATH(Music().setVolume(-1.f), "volume >= 0.f && volume <= 100.f");
}
} // namespace
