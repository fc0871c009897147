#include "CastleGrid.hpp"
#include "Console.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "Settings.hpp"
#include "SettingsCommands.hpp"

#include "ConsoleReply.hpp"
#include "KeptState.hpp"
#include "SettingsValues.hpp"
#include "TestFiles.hpp"
#include "TestFont.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/WindowStyle.hpp>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

// The game's settings as plain values, with a log of what would have
// touched the window.
struct FakeGame : SettingsValues
{
    std::vector<std::string> windowLog;

    SettingsHost host()
    {
        SettingsHost h = valueHost();
        h.setMusicVolume = [this](float v) {
            EXPECT_TRUE(v >= 0.f && v <= 100.f);
            music = v;
        };
        h.recreateWindow = [this]() {
            windowLog.push_back("recreate " + std::to_string(mode.width) + "x" + std::to_string(mode.height)
                                + (style == sf::Style::Fullscreen ? " full" : " windowed"));
        };
        h.applyVsync = [this](bool on) { windowLog.push_back(on ? "vsync on" : "vsync off"); };
        h.closeWindow = [this]() { windowLog.push_back("close"); };
        h.saveScreenshot = []() { return std::string("saved shot"); };
        return h;
    }
};

class SettingsCommandsTest : public testing::Test
{
protected:
    SettingsCommandsTest() : console(testFont())
    {
        gameData() = GameData();
        resetSettings();
        registerSettingsCommands(console, fake.host());
    }
    ~SettingsCommandsTest() override
    {
        gameData() = GameData();
        resetSettings();
        GameProgress::pendingRoom = sf::Vector2u(0, 0);
    }

    std::string run(const std::string& line) { return consoleReply(console, line); }

    KeptCastle keptCastle;
    FakeGame fake;
    Console console;
};

TEST_F(SettingsCommandsTest, Replies)
{
    struct Case
    {
        const char* line;
        const char* reply;
    };
    // The cases run in order on one console and lean on each other. Volumes are clamped, 150 to
    // 100 and -5 to 0, and 40abc is read as 40. Words without a number, nan, infinity and overflow
    // leave the volume alone, so the reply shows the value set before. An unknown key name is
    // still accepted and bound to unknown. The hex escape in the Spanish name ends at the o, which
    // is no hex digit.
    const Case cases[] = {
        {"set_music_volume", "not enough parameters - acceptable range 0.0 - 100.0"},
        {"set_music_volume 150", "set music volume to 100.000000"},
        {"set_music_volume -5", "set music volume to 0.000000"},
        {"set_music_volume 40abc", "set music volume to 40.000000"},
        {"set_music_volume abc", "set music volume to 40.000000"},
        {"set_music_volume nan", "set music volume to 40.000000"},
        {"set_music_volume 1e999", "set music volume to 40.000000"},
        {"set_sfx_volume", "not enough parameters - acceptable range 0.0 - 100.0"},
        {"set_sfx_volume 25", "set sfx volume to 25.000000"},
        {"set_sfx_volume -inf", "set sfx volume to 25.000000"},
        {"set_fullscreen", "not enough parameters. options: true or false"},
        {"set_fullscreen maybe", "maybe invalid parameter. options: true or false"},
        {"set_fullscreen false", ""},
        {"enable_vsync", "not enough parameters. options: true or false"},
        {"enable_vsync yes", "yes invalid parameter. options: true or false"},
        {"enable_vsync false", "vertical sync set to false"},
        {"set_resolution 1024", "not enough parameters. options: <width> <height>"},
        {"set_resolution abc 576", "Unable to establish dimensions. Are width and height values valid?"},
        {"set_resolution 1024 577", "1024 x 577 not a valid video mode."},
        {"set_resolution -1024 576", "-1024 x 576 not a valid video mode."},
        {"set_resolution 1024 576", "resolution set to 1024 x 576"},
        {"set_key a", "not enough parameters"},
        {"set_key a jump", "unrecognised key bind"},
        {"set_key A player_one_left", "bound player_one_left to unknown"},
        {"set_key q player_one_jump", "bound player_one_jump to q"},
        {"set_english", "not enough parameters. options: true or false"},
        {"set_english maybe", "maybe invalid parameter. options: true or false"},
        {"set_english false", "laguage set to espa\xF1ol"},
        {"save_screenshot", "saved shot"},
        {"quit", "Quitting..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.line), c.reply) << c.line;

    EXPECT_EQ(fake.music, 40.f);
    EXPECT_EQ(sfxVolume, 25.f);
    EXPECT_FALSE(fake.vsync);
    EXPECT_FALSE(fake.english);
    // The language is held twice, in the host's value and in this global, and the command must
    // change both.
    EXPECT_FALSE(englishLanguage);
    // -1 is the code of an unknown key: names are in lower case, so the capital A is none.
    EXPECT_EQ(gameData().players[0].keys[PlayerSettings::Left], -1);
    EXPECT_EQ(gameData().players[0].keys[PlayerSettings::Jump], sf::Keyboard::Q);
    // Nothing re-created the window: no style or mode actually changed.
    EXPECT_EQ(fake.windowLog, (std::vector<std::string>{"vsync off", "close"}));
}

TEST_F(SettingsCommandsTest, HelpTextsAndKeyRepeat)
{
    struct Case
    {
        const char* name;
        const char* help;
        bool oncePerPress; // a held key runs it once
    };
    const Case cases[] = {
        {"quit", "quits the game", false},
        {"show_fps", "toggle fps display", true},
        {"set_key", "params <key> <control>", false},
        {"set_music_volume", "param <float> volume in range 0.0 - 100.0", false},
        {"set_sfx_volume", "param <float> volume in range 0.0 - 100.0", false},
        {"set_fullscreen", "param <bool>", false},
        {"enable_vsync", "param <bool>", false},
        {"set_resolution", "param <width> <height>", false},
        {"set_room", "param <x_room> <y_room>", false},
        {"set_english", "param <bool>", false},
        {"save_screenshot", "saves a time stamped screenshot", true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(run(std::string("help ") + c.name), std::string(c.name) + ": " + c.help) << c.name;
        EXPECT_EQ(console.actsOncePerPress(c.name), c.oncePerPress) << c.name;
    }
}

TEST_F(SettingsCommandsTest, WindowIsRecreatedOnlyForRealChanges)
{
    run("set_resolution 1280 720");
    // The second call of each pair asks for what is already set and must leave no entry in the
    // log.
    run("set_resolution 1280 720");
    run("set_fullscreen true");
    run("set_fullscreen true");
    run("show_fps");
    EXPECT_TRUE(fake.showFps);
    EXPECT_EQ(fake.windowLog, (std::vector<std::string>{"recreate 1280x720 windowed", "recreate 1280x720 full"}));
    // Video modes compare bits per pixel as well as size, so the 32 has to match too.
    EXPECT_EQ(fake.mode, sf::VideoMode(1280, 720, 32));
    EXPECT_EQ(fake.style, static_cast<std::uint32_t>(sf::Style::Fullscreen));
}

TEST_F(SettingsCommandsTest, FullScreenNeedsAListedMode)
{
    // Some displays (an X server without RandR) list no mode at all.
    fake.modes.clear();
    EXPECT_EQ(run("set_fullscreen true"), "full screen unavailable: the display lists no full-screen mode");
    EXPECT_EQ(run("set_fullscreen false"), "");
    EXPECT_EQ(fake.style, static_cast<std::uint32_t>(sf::Style::Close));
    EXPECT_TRUE(fake.windowLog.empty());
    EXPECT_TRUE(console.getConfigLines().empty());
}

TEST_F(SettingsCommandsTest, OnlyAcceptedSettingsAreRecorded)
{
    run("set_music_volume 60");
    run("set_music_volume abc");     // rejected after a success: the 60 stays
    run("set_resolution 9999 9999"); // no such mode here
    run("set_fullscreen false");     // already windowed: nothing changed
    run("set_fullscreen maybe");
    run("set_key zz player_one_jump");
    run("set_key z nothing");
    run("set_key w player_one_left");
    run("set_key d player_one_left"); // one line per control
    run("enable_vsync true");
    run("set_english true");
    run("set_english false");
    // zz is recorded although it names no key, because the command binds it to unknown and does
    // not refuse it. The later d and false lines replace those for w and true.
    EXPECT_EQ(console.getConfigLines(),
              (std::vector<std::string>{"set_music_volume 60", "set_key zz player_one_jump",
                                        "set_key d player_one_left", "enable_vsync true", "set_english false"}));
}

TEST_F(SettingsCommandsTest, SetRoomTargetsOnlyRooms)
{
    resetGrid(); // inner cells become Outside
    castleGrid[12][7].typeCell = CellType::Room;
    struct Case
    {
        const char* line;
        const char* reply;
    };
    // There are two kinds of refusal: missing, out-of-range or non-numeric coordinates, and a cell
    // such as 10:10 that lies inside the grid but holds no room.
    const Case cases[] = {
        {"set_room 5", "ERROR: Not enough parameters. options: <x_room> <y_room>"},
        {"set_room 2 10", "ERROR: Unable to set room. Are x_room and y_room values valid ?"},
        {"set_room 10 26", "ERROR: Unable to set room. Are x_room and y_room values valid ?"},
        {"set_room x 10", "ERROR: Unable to set room. Are x_room and y_room values valid ?"},
        {"set_room 10 10", "ERROR: No room in 10:10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.line), c.reply) << c.line;
    // A refused line must leave the target untouched, even when one of its coordinates was good.
    EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u(0, 0));
    EXPECT_EQ(run("set_room 12 7"), "Room set to 12:7");
    EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u(12, 7));
    // Even the accepted line leaves no record, as a jump to a room is not a setting.
    EXPECT_TRUE(console.getConfigLines().empty());
}

TEST_F(SettingsCommandsTest, SetRoomIsNeverKeptFromTheSettingsScript)
{
    // Kept, it would send the first room exit of every later start there.
    resetGrid();
    castleGrid[12][7].typeCell = CellType::Room;
    const fs::path script = tempPath("qw_set_room", ".con");
    std::ofstream(script) << "set_room 12 7\nset_room 10 10\nset_room 2\nset_music_volume 40\n";
    run("exec " + script.string());
    fs::remove(script);
    EXPECT_EQ(console.getConfigLines(), (std::vector<std::string>{"set_music_volume 40"}));
}

// Settings survive an exit and a new start: export from one console, exec
// into a fresh one, in a scratch folder laid out like the game's.
TEST(SettingsRoundTrip, ExportThenExecRestoresSettings)
{
    // Removed after the working folder is back.
    const TempFolder scratch("qw_roundtrip");
    const fs::path& root = scratch.path();
    fs::create_directories(root / "bin");
    fs::create_directories(root / "Data");
    const KeptWorkingFolder keptFolder;
    fs::current_path(root / "bin");

    gameData() = GameData();
    resetSettings();
    {
        FakeGame first;
        Console console(testFont());
        registerSettingsCommands(console, first.host());
        console.execute("bind escape quit");
        console.execute("set_music_volume 35");
        console.execute("set_sfx_volume 70");
        console.execute("set_key up player_one_jump");
        console.execute("set_resolution 1280 720");
        console.execute("set_english false");
        console.execute("export_config");
        EXPECT_EQ(console.getOutput().back(), "Wrote 6 lines to ../Data/default.con");
    }
    gameData() = GameData();
    resetSettings();
    FakeGame second;
    Console console(testFont());
    registerSettingsCommands(console, second.host());
    console.execute("exec ../Data/default.con");
    EXPECT_EQ(second.music, 35.f);
    EXPECT_EQ(sfxVolume, 70.f);
    EXPECT_EQ(gameData().players[0].keys[PlayerSettings::Jump], sf::Keyboard::Up);
    EXPECT_EQ(second.mode, sf::VideoMode(1280, 720, 32));
    EXPECT_FALSE(second.english);
    EXPECT_NE(console.findBinding(99), nullptr);

    // Exporting again writes the same script.
    const std::string first = readFile(root / "Data/default.con");
    console.execute("export_config");
    EXPECT_EQ(readFile(root / "Data/default.con"), first);

    gameData() = GameData();
    resetSettings();
}
} // namespace
