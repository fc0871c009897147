// The pause screen in the real program, with real key presses and clicks:
// its pages on the castle the build made, and a teleport trip through the
// hand-made castle to a chosen room, then back to the main menu.

#include "FixtureCastle.hpp"
#include "GameProcess.hpp"
#include "PixelCount.hpp"
#include "ProgramFixture.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// The 1024 x 576 window shows the 1920 x 1080 view at 8 / 15.
constexpr double ViewToWindow = 8.0 / 15.0;

sf::Vector2i toWindow(double viewX, double viewY)
{
    return {static_cast<int>(std::lround(viewX * ViewToWindow)), static_cast<int>(std::lround(viewY * ViewToWindow))};
}

// Toolbar buttons: 360 x 100 faces at half size, by their top-left corners.
sf::Vector2i toolbarButton(double left)
{
    return toWindow(left + 90.0, 75.0);
}
const sf::Vector2i StartGame(512, 184);
const sf::Vector2i MainMenuButton = toolbarButton(250.0);
const sf::Vector2i JumpersButton = toolbarButton(1152.0);
const sf::Vector2i InventoryButton = toolbarButton(1350.0);

// Centre of a room's box on the castle map, where its teleport button lies.
sf::Vector2i roomBox(int x, int y)
{
    return toWindow(61.0 * x - 50.0 + 26.0, 39.0 * y + 25.0 + 15.0);
}

std::string contents(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

int brightness(sf::Color c)
{
    return (c.r + c.g + c.b) / 3;
}

double meanBrightness(const sf::Image& image, const sf::IntRect& area)
{
    double total = 0.0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            total += brightness(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    return total / (area.width * area.height);
}

// Share of sampled pixels that differ between two pictures of one size.
double changedShare(const sf::Image& a, const sf::Image& b, const sf::IntRect& area)
{
    int changed = 0;
    int sampled = 0;
    for (int y = area.top; y < area.top + area.height; y += 2)
        for (int x = area.left; x < area.left + area.width; x += 2)
        {
            const sf::Color p = a.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            const sf::Color q = b.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
            ++sampled;
        }
    return static_cast<double>(changed) / sampled;
}

const sf::IntRect WholeWindow(0, 0, 1024, 576);
// The left margin of the map, where only the dimmed room shows.
const sf::IntRect LeftMargin(2, 80, 46, 450);
// The message line at the bottom left.
const sf::IntRect MessageLine(53, 550, 600, 20);
// The inventory panel, view (637, 180) to (1283, 820).
const sf::IntRect InventoryPanel(toWindow(640, 185).x, toWindow(640, 185).y, 340, 330);

// Pixels of the room boxes' outlines, visited or not: brown, and far
// brighter than the room dimmed under the page would be.
int boxOutlines(const sf::Image& paused, const sf::Image& room, const sf::IntRect& area)
{
    int found = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
        {
            const sf::Color p = paused.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            const sf::Color q = room.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            found += p.r > q.r * 75 / 255 + 40 && p.r > p.g + 25 && p.g > p.b + 15 ? 1 : 0;
        }
    return found;
}

// The castle map's area, rooms 3:3 to 29:25.
const sf::IntRect MapArea(toWindow(133, 142).x, toWindow(133, 142).y, toWindow(1771, 1030).x - toWindow(133, 142).x,
                          toWindow(1771, 1030).y - toWindow(133, 142).y);

bool yellow(sf::Color c)
{
    return c.r > 200 && c.g > 200 && c.b < 80;
}

// Pixels of an area that a picture shows bluer than another: the teleport
// buttons' face seen through the map's boxes, whatever their tint.
int bluer(const sf::Image& picture, const sf::Image& before, const sf::IntRect& area)
{
    int found = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
        {
            const sf::Color p = picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            const sf::Color q = before.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            found += p.b > q.b + 25 && p.b > p.r + 20 ? 1 : 0;
        }
    return found;
}

// A room's box in the window, inside its outline.
sf::IntRect boxMiddle(sf::Vector2i room)
{
    const sf::Vector2i at = roomBox(room.x, room.y);
    return {at.x - 12, at.y - 6, 24, 12};
}

class PauseProgramTest : public ProgramFixture
{
protected:
    // A click takes a moment to change the page that the next look checks.
    static constexpr useconds_t ClickPause = 300000;

    PauseProgramTest() : ProgramFixture("textures/ui/button.png", "pause") {}

    fs::path castle() const { return root / "Data/maps/current"; }
    fs::path output() const { return root / "stdout.txt"; }

    // From the title into the castle's start room.
    void startGame()
    {
        ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle(ScreenPause, output()));
        menu = shot("menu.png");
        ASSERT_NO_FATAL_FAILURE(click(StartGame));
        ASSERT_TRUE(waitForOutput("Loading room ", 30.0)) << contents(output());
        // Past the loading screen and her first blinking.
        ::usleep(3000000);
    }

    void click(sf::Vector2i at)
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::click(at));
        ::usleep(ClickPause);
    }

    // Runs to the right for two seconds, jumping all the way: over the
    // crates to the hole in the floor.
    void runRightJumping()
    {
        std::string command = "xdotool windowfocus --sync " + std::to_string(window) + " keydown d";
        for (int jump = 0; jump < 5; ++jump)
            command += " keydown w sleep 0.25 keyup w sleep 0.15";
        command += " keyup d >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    void pressPause()
    {
        ASSERT_TRUE(GameProcess::pressKey(window, "p"));
        ::usleep(ScreenPause);
    }

    bool waitForOutput(const std::string& text, double seconds)
    {
        for (double waited = 0.0; waited < seconds; waited += 0.2)
        {
            if (contents(output()).find(text) != std::string::npos)
                return true;
            ::usleep(200000);
        }
        return false;
    }

    // Back on the menu: the picture is the menu's again, but for its ticker.
    void expectMenu(const sf::Image& picture)
    {
        ASSERT_EQ(picture.getSize(), menu.getSize());
        EXPECT_LT(changedShare(picture, menu, sf::IntRect(0, 0, 1024, 520)), 0.05) << "the main menu again";
    }

    sf::Image menu;
};

// The teleporter rooms of a castle's map file.
std::vector<sf::Vector2i> teleporterRooms(const fs::path& mapFile)
{
    std::vector<sf::Vector2i> rooms;
    std::istringstream text(contents(mapFile));
    const std::regex section(R"(\[Room_(\d+)_(\d+)\])");
    std::string line;
    sf::Vector2i room;
    std::smatch match;
    while (std::getline(text, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (std::regex_match(line, match, section))
            room = {std::stoi(match[1]), std::stoi(match[2])};
        else if (line == "Type_itemObject=39" && room.x >= 3 && room.y >= 3)
            rooms.push_back(room);
    }
    return rooms;
}

TEST_F(PauseProgramTest, PagesOnTheCastleTheBuildMade)
{
    const fs::path built = fs::path(QW_SOURCE_DIR) / "Data/maps/current";
    if (!fs::exists(built / "GameMap.ini"))
        GTEST_SKIP() << "the build has made no castle";
    makeRoot("pause_pages");
    fs::copy(built, castle(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::vector<sf::Vector2i> teleporters = teleporterRooms(castle() / "GameMap.ini");
    ASSERT_GE(teleporters.size(), 2u) << "a generated castle has teleporters";
    ASSERT_NO_FATAL_FAILURE(startGame());
    const sf::Image room = shot("room.png");

    ASSERT_NO_FATAL_FAILURE(pressPause());
    const sf::Image paused = shot("pause_screen.png");
    // The room stands dimmed to 75 / 255 of itself beside the map.
    const double roomLight = meanBrightness(room, LeftMargin);
    ASSERT_GT(roomLight, 15.0) << "a room to dim";
    EXPECT_NEAR(meanBrightness(paused, LeftMargin), roomLight * 75.0 / 255.0, 6.0);
    // The toolbar's buttons stand undimmed over it.
    const sf::IntRect toolbar(toWindow(60, 55).x, toWindow(60, 55).y, toWindow(800, 95).x - toWindow(60, 55).x,
                              toWindow(800, 95).y - toWindow(60, 55).y);
    EXPECT_GT(meanBrightness(paused, toolbar), meanBrightness(paused, LeftMargin) + 30.0) << "the toolbar";
    EXPECT_EQ(countPixels(paused, MessageLine, yellow), 0) << "no message yet";
    // The castle map over the page: hundreds of rooms, each box outlined.
    EXPECT_GT(boxOutlines(paused, room, MapArea), 5000) << "the castle map";

    ASSERT_NO_FATAL_FAILURE(click(InventoryButton));
    const sf::Image inventory = shot("pause_inventory.png");
    EXPECT_GT(changedShare(inventory, paused, InventoryPanel), 0.5) << "the panel over the map";
    EXPECT_LT(changedShare(inventory, paused, LeftMargin), 0.02) << "the page beside it stays";

    ASSERT_NO_FATAL_FAILURE(click(InventoryButton)); // now "Map"
    const sf::Image mapAgain = shot("pause_map_again.png");
    EXPECT_LT(changedShare(mapAgain, paused, InventoryPanel), 0.05) << "the panel is gone";

    ASSERT_NO_FATAL_FAILURE(click(JumpersButton));
    const sf::Image teleport = shot("pause_teleport.png");
    EXPECT_GT(countPixels(teleport, MessageLine, yellow), 40) << "the prompt for a destination";
    for (const sf::Vector2i& cell : teleporters)
    {
        // Its label covers part of the face.
        EXPECT_GT(bluer(teleport, paused, boxMiddle(cell)), 60)
            << "teleport button of room " << cell.x << ":" << cell.y;
    }

    ASSERT_NO_FATAL_FAILURE(click(MainMenuButton));
    ::usleep(1500000);
    ASSERT_NO_FATAL_FAILURE(expectMenu(shot("menu_again.png")));

    EXPECT_EQ(closeAndWait(), 0);
}

TEST_F(PauseProgramTest, ATeleportTripLeadsToTheChosenRoom)
{
    makeRoot("pause_travel");
    // Two of the hand-made castle's rooms hold teleporters on its map.
    FixtureCastle::writeCastle(castle().string() + "/", [] {
        castleGrid[11][9].typeItemObject = 39;
        castleGrid[11][9].numTeleport = 1;
        castleGrid[10][11].typeItemObject = 39;
        castleGrid[10][11].numTeleport = 1;
    });
    ASSERT_NO_FATAL_FAILURE(startGame());
    const sf::Image start = shot("travel_start_room.png");

    ASSERT_NO_FATAL_FAILURE(pressPause());
    ASSERT_NO_FATAL_FAILURE(click(JumpersButton));
    ASSERT_NO_FATAL_FAILURE(click(roomBox(11, 9)));
    const sf::Image chosen = shot("travel_destination_chosen.png");
    EXPECT_GT(countPixels(chosen, MessageLine, yellow), 100) << "the destination's message";
    ASSERT_NO_FATAL_FAILURE(pressPause());

    // Out through the right edge, which leads to 11:10 but for the trip.
    bool left = false;
    for (int attempt = 0; attempt < 6 && !left; ++attempt)
    {
        ASSERT_NO_FATAL_FAILURE(runRightJumping());
        left = waitForOutput("New room exist", 0.5);
        shot("travel_walk.png");
    }
    ASSERT_TRUE(left) << contents(output());
    EXPECT_TRUE(waitForOutput("Loading room 11:9", 10.0)) << contents(output());
    EXPECT_EQ(contents(output()).find("New room exist 11:10"), std::string::npos);
    ::usleep(2000000);
    const sf::Image arrived = shot("travel_arrived.png");
    EXPECT_GT(changedShare(arrived, start, WholeWindow), 0.5) << "another room on the screen";

    ASSERT_NO_FATAL_FAILURE(pressPause());
    shot("travel_pause_after.png");
    ASSERT_NO_FATAL_FAILURE(click(MainMenuButton));
    ::usleep(1500000);
    ASSERT_NO_FATAL_FAILURE(expectMenu(shot("travel_menu_again.png")));

    EXPECT_EQ(closeAndWait(), 0);
}
} // namespace
