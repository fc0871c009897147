// From the title screen through the main menu in the real program, with
// real key presses and clicks: into the first room of a castle, and the
// generation of a new castle that ends the program.

#include "FixtureCastle.hpp"
#include "ProgramFixture.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Window pixels of the menu's buttons in the 1024 x 576 window (the view's
// 1920 x 1080 at 8 / 15).
constexpr int ButtonX = 512;
constexpr int StartGameY = 184;
constexpr int GenerateY = 392;

class MenuProgramTest : public ProgramFixture
{
protected:
    fs::path castle() const { return root / "Data/maps/current"; }
};

// Pixels that differ between two pictures, sampled every fourth pixel of
// every fourth row of the first.
int changedSamples(const sf::Image& now, const sf::Image& before)
{
    int changed = 0;
    for (unsigned y = 0; y < now.getSize().y; y += 4)
        for (unsigned x = 0; x < now.getSize().x; x += 4)
            if (now.getPixel(x, y) != before.getPixel(x, y))
                ++changed;
    return changed;
}

// Where the heroine stands after her start in room 10:10, in window pixels:
// she starts at view x 300 and drops to the floor.
const sf::IntRect HeroineArea(130, 480, 80, 80);

// The help page's first title, "How to play", at the top left.
const sf::IntRect HelpTitleArea(20, 0, 200, 30);

bool helpTitle(sf::Color c)
{
    return c.b > 150 && c.r < 100 && c.g > 90;
}

bool tunic(sf::Color c)
{
    return c.b > c.r + 30 && c.g > c.r + 20;
}

TEST_F(MenuProgramTest, StartGameFromTheMenuDrawsTheFirstRoomWithTheHeroine)
{
    makeRoot("menu_start");
    FixtureCastle::writeCastle(castle().string() + "/");
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle());
    const sf::Image menu = shot("menu_main_page.png");
    EXPECT_EQ(countPixels(menu, HelpTitleArea, helpTitle), 0);

    // "How to play" and back by the keys.
    for (const char* key : {"Down", "Down", "Return"})
        ASSERT_TRUE(GameProcess::pressKey(window, key));
    ::usleep(500000);
    EXPECT_GT(countPixels(shot("menu_help_page.png"), HelpTitleArea, helpTitle), 40) << "the first section's title";
    ASSERT_TRUE(GameProcess::pressKey(window, "Return"));
    ::usleep(500000);
    EXPECT_EQ(countPixels(shot("menu_back_from_help.png"), HelpTitleArea, helpTitle), 0);

    ASSERT_NO_FATAL_FAILURE(click(ButtonX, StartGameY));
    // The castle and the room load; she drops to the floor, blinking while
    // her start protects her, so a few pictures may pass before one shows her.
    ::usleep(3000000);
    sf::Image room;
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        room = shot("menu_first_room.png");
        if (countPixels(room, HeroineArea, tunic) >= 15)
            break;
        ::usleep(500000);
    }
    EXPECT_GE(countPixels(room, HeroineArea, tunic), 15) << "the heroine's teal tunic on the floor below her start";
    EXPECT_EQ(countPixels(menu, HeroineArea, tunic), 0);
    ASSERT_EQ(room.getSize(), menu.getSize());
    // Not the menu any more: most of the picture has changed.
    EXPECT_GT(changedSamples(room, menu), 1024 * 576 / 16 / 2);

    EXPECT_EQ(closeAndWait(), 0);
}

TEST_F(MenuProgramTest, StartGameOnTheCastleTheBuildMade)
{
    const fs::path built = fs::path(QW_SOURCE_DIR) / "Data/maps/current";
    if (!fs::exists(built / "GameMap.ini"))
        GTEST_SKIP() << "the build has made no castle";
    makeRoot("menu_built");
    // A copy: the repository's castle stays as the build left it.
    fs::copy(built, castle(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle());
    const sf::Image menu = shot("menu_built_main_page.png");
    ASSERT_NO_FATAL_FAILURE(click(ButtonX, StartGameY));
    ::usleep(5000000);
    const sf::Image room = shot("menu_built_first_room.png");
    EXPECT_GT(changedSamples(room, menu), 1024 * 576 / 16 / 2) << "a room in place of the menu";

    EXPECT_EQ(closeAndWait(), 0) << "the room ran until the window closed";
}

// A start room whose file lost its end is built empty, from the defaults,
// and the game plays on rather than ending at the room's check.
TEST_F(MenuProgramTest, StartRoomWithADamagedFilePlaysOn)
{
    makeRoot("menu_damaged_room");
    FixtureCastle::writeCastle(castle().string() + "/");
    const std::string text = readFile(castle() / "room_10_10.vqm");
    std::ofstream(castle() / "room_10_10.vqm") << text.substr(0, text.size() - 10);
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle());
    const sf::Image menu = shot("menu_damaged_main_page.png");
    ASSERT_NO_FATAL_FAILURE(click(ButtonX, StartGameY));
    ::usleep(4000000);
    const sf::Image room = shot("menu_damaged_first_room.png");
    EXPECT_GT(changedSamples(room, menu), 1024 * 576 / 16 / 2) << "a room in place of the menu";
    EXPECT_EQ(closeAndWait(), 0) << "the game ran until the window closed";
}

TEST_F(MenuProgramTest, GenerateNewMapWithAFixedSeedEndsTheProgram)
{
    makeRoot("menu_generate");
    FixtureCastle::writeCastle(castle().string() + "/");
    const std::string oldSettings = readFile(castle() / "SettingsMap.ini");
    std::ofstream(root / "Data/SettingsApp.ini") << "[Options]\nRandom_seed=20240611\n";
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle());

    ASSERT_NO_FATAL_FAILURE(click(ButtonX, GenerateY));
    ::usleep(700000);
    shot("menu_generate_question.png");
    ASSERT_TRUE(GameProcess::pressKey(window, "Return")); // Yes
    // While the castle is made, keys are drained; once the closing notice
    // stands, Return closes it and the program ends.
    int status = 0;
    bool ended = false;
    for (int second = 0; second < 120 && !ended; ++second)
    {
        ::usleep(1000000);
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended)
        {
            shot("menu_map_completed.png");
            GameProcess::pressKey(window, "Return");
        }
    }
    // A program still running after all that is killed and fails here.
    const int code =
        ended ? (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) : GameProcess::waitForExit(pid, 5.0);
    pid = 0;
    EXPECT_EQ(code, 0);

    // The old castle is gone; a written castle holds its files and rooms.
    EXPECT_NE(readFile(castle() / "SettingsMap.ini"), oldSettings);
    if (fs::exists(castle() / "GameMap.ini"))
    {
        int rooms = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(castle()))
            rooms += entry.path().extension() == ".vqm";
        EXPECT_GT(rooms, 100);
        EXPECT_TRUE(fs::exists(castle() / "SettingsMap.ini"));
    }
    EXPECT_TRUE(fs::exists(fs::path(QW_SOURCE_DIR) / "Data/maps/prefabRooms")) << "the repository's data stays";
}
} // namespace
