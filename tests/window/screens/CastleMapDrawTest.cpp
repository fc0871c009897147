// The pause screen's castle map and objective buttons as they come out on a
// render texture: colours at known pixels and the buttons where a click
// finds them. They need a graphics context, so they run with the window tests.

#include "CastleMap.hpp"
#include "NeedsDisplay.hpp"
#include "ObjectiveBoard.hpp"
#include "UIContainer.hpp"

#include "unit/TestEvents.hpp"
#include "unit/generator/GridFixture.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemType.hpp"
#include "PauseColours.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;
using GridFixture::at;
using GridFixture::corridor;

constexpr unsigned ViewWidth = 1920;
constexpr unsigned ViewHeight = 1080;

class CastleMapDrawTest : public GridFixture::SharedCastle
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        GridFixture::SharedCastle::SetUp();
        // The ring round the castle, as a generated castle has it.
        for (int x = 0; x < CastleGrid::Width; ++x)
            for (int y = 0; y < CastleGrid::Height; ++y)
                if (x < 2 || x > 30 || y < 2 || y > 26)
                    castleGrid[x][y].typeCell = CellType::Border;
        Inventory::clear();
        GameProgress::resetToProgramStart();
        objectiveTarget = {};
        ASSERT_TRUE(font.loadFromFile("/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf"));
    }
    void TearDown() override
    {
        Inventory::clear();
        objectiveTarget = {};
    }

    // Colour at a view pixel of what the map drew over white.
    sf::Color drawnAt(const sf::Image& image, sf::Vector2f corner, float dx, float dy) const
    {
        return image.getPixel(static_cast<unsigned>(corner.x + dx), static_cast<unsigned>(corner.y + dy));
    }

    sf::Image drawMap(const CastleMap& map) const
    {
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(ViewWidth, ViewHeight));
        target.clear(sf::Color::White);
        map.draw(target);
        target.display();
        return target.getTexture().copyToImage();
    }

    static void click(ui::Container& page, float x, float y)
    {
        page.handleEvent(testevents::mouseMoved(static_cast<int>(x), static_cast<int>(y)), {x, y});
        page.handleEvent(testevents::mouse(sf::Event::MouseButtonPressed, static_cast<int>(x), static_cast<int>(y)),
                         {x, y});
    }

    static bool anyRouteMark()
    {
        for (int x = 0; x < CastleGrid::Width; ++x)
            for (int y = 0; y < CastleGrid::Height; ++y)
                if (castleGrid[x][y].routeMark != 0)
                    return true;
        return false;
    }

    // Three stacked looks of 76 x 76, as the blue square button's picture.
    static sf::Texture squareButton()
    {
        sf::Texture texture;
        EXPECT_TRUE(texture.create(76, 3 * 76));
        return texture;
    }

    sf::Font font;
};

// A colour blended over an opaque one, as the default blend mode does.
sf::Color over(sf::Color top, sf::Color below = sf::Color::White)
{
    auto mix = [&](sf::Uint8 t, sf::Uint8 b) { return static_cast<sf::Uint8>((t * top.a + b * (255 - top.a)) / 255); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b)};
}

void expectNear(sf::Color actual, sf::Color expected, const std::string& what)
{
    const int tolerance = 3;
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

// Over white: the box fill half black, the blue of the blocked bar, the
// yellow of the current room's outline in the first second, and the green of
// a route dot over a box.
TEST_F(CastleMapDrawTest, RoomsExitsCurrentOutlineAndRouteDots)
{
    corridor({{5, 8}, {6, 8}, {7, 8}});
    at({5, 8}).current = 1;
    at({5, 8}).visited = 1;
    at({7, 8}).blockedExit = Direction::Right;
    at({7, 8}).typeExitRight = 2;
    at({7, 8}).typeBlock = LockCode::KillAll;
    at({6, 8}).routeMark = PathSearch::MarkShown;

    // More kinds of room, for the picture kept as an artefact.
    corridor({{10, 12}, {11, 12}, {12, 12}, {13, 12}, {14, 12}});
    at({10, 12}).typeItemObject = 3;
    at({10, 12}).typeBlock = 5;
    at({11, 12}).typeItemObject = ItemType::Teleporter;
    at({11, 12}).numTeleport = 2;
    at({12, 12}).typeItemObject = 6;
    at({12, 12}).hideTypeItemObject = 1;
    at({13, 12}).existPwExtraLife = 1;
    at({13, 12}).lightingLevel = 1;
    at({14, 12}).typeItemObject = ItemType::ExitKey;
    at({14, 12}).visited = 1;

    CastleMap map(font);
    const sf::Image image = drawMap(map);
    fs::create_directories(QW_ARTEFACT_DIR);
    EXPECT_TRUE(image.saveToFile((fs::path(QW_ARTEFACT_DIR) / "castle_map.png").string()));

    const sf::Vector2f room5 = CastleMap::boxCorner(5, 8);
    const sf::Vector2f room6 = CastleMap::boxCorner(6, 8);
    const sf::Vector2f room7 = CastleMap::boxCorner(7, 8);
    expectNear(drawnAt(image, room6, 40.f, 20.f), over(PauseColours::BoxFill), "box fill");
    expectNear(drawnAt(image, room5, 5.f, -2.f), over(PauseColours::Current), "current outline");
    expectNear(drawnAt(image, room6, 5.f, -2.f), over(PauseColours::NotVisited), "not visited");
    const sf::Color blocked = drawnAt(image, room7, 54.f, 15.f);
    EXPECT_GT(blocked.b, 215) << "blocked bar";
    EXPECT_LT(blocked.r, 60) << "blocked bar";
    EXPECT_LT(blocked.g, 60) << "blocked bar";
    expectNear(drawnAt(image, room6, 7.f, 7.f), over(PauseColours::RouteDotFill, over(PauseColours::BoxFill)),
               "route dot");
    // An open exit's bar is box fill, over the outline it crosses.
    expectNear(drawnAt(image, room5, 54.f, 15.f), over(PauseColours::BoxFill, over(PauseColours::Current)),
               "open exit bar");
    // No room, nothing drawn.
    expectNear(drawnAt(image, CastleMap::boxCorner(9, 8), 26.f, 15.f), sf::Color::White, "no room");

    // Past the first second the current room shows its visited outline.
    for (int step = 0; step < 75; ++step)
        map.update(1.f / 60.f);
    expectNear(drawnAt(drawMap(map), room5, 5.f, -2.f), over(PauseColours::Visited), "visited outline");
}

TEST_F(CastleMapDrawTest, WithNoObjectiveTheClearButtonStandsAlone)
{
    at({6, 8}).routeMark = PathSearch::MarkShown;
    objectiveTarget = {6, 8};
    ObjectiveBoard board;
    board.buildObjectives();
    const sf::Texture texture = squareButton();
    ui::Container page;
    board.buildObjectiveButtons(page, font, texture);

    click(page, 1819.f, 149.f); // where a second row would be: nothing
    EXPECT_EQ(objectiveTarget, sf::Vector2u(6, 8));
    click(page, 1819.f, 89.f);
    EXPECT_EQ(objectiveTarget, sf::Vector2u(0, 0));
    EXPECT_FALSE(anyRouteMark());
}

TEST_F(CastleMapDrawTest, TwelveObjectivesPutTheClearButtonAt790)
{
    corridor(
        {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}, {11, 5}, {12, 5}, {13, 5}, {14, 5}, {15, 5}});
    at({3, 5}).current = 1;
    for (int i = 0; i < 12; ++i)
    {
        HeaderDataRecord record;
        record.item[1] = 1 + i;
        record.pos[1] = {4 + i, 5};
        at({4 + i, 5}).typeItemObject = 1 + i;
        headerData.push_back(record);
    }
    ObjectiveBoard board;
    ASSERT_EQ(board.buildObjectives(), 12u);
    const sf::Texture texture = squareButton();
    ui::Container page;
    board.buildObjectiveButtons(page, font, texture);

    click(page, 1819.f, 89.f + 60.f * 11); // the twelfth: the farthest room
    EXPECT_EQ(objectiveTarget, sf::Vector2u(15, 5));
    EXPECT_EQ(castleGrid[15][5].routeMark, PathSearch::MarkShown);
    click(page, 1819.f, 89.f); // the first: the nearest
    EXPECT_EQ(objectiveTarget, sf::Vector2u(4, 5));
    EXPECT_EQ(castleGrid[15][5].routeMark, 0);
    click(page, 1819.f, 809.f); // "X"
    EXPECT_EQ(objectiveTarget, sf::Vector2u(0, 0));
    EXPECT_FALSE(anyRouteMark());
}

// A room the search cannot reach keeps its button but shows no distance.
TEST_F(CastleMapDrawTest, AnUnreachableObjectiveShowsNoDistance)
{
    corridor({{5, 8}, {6, 8}, {7, 8}});
    GridFixture::open({20, 20});
    at({5, 8}).current = 1;
    at({7, 8}).typeItemObject = 4;
    at({20, 20}).typeItemObject = 6;
    HeaderDataRecord record;
    record.item[1] = 6;
    record.pos[1] = {20, 20};
    record.item[2] = 4;
    record.pos[2] = {7, 8};
    headerData.push_back(record);
    ObjectiveBoard board;
    ASSERT_EQ(board.buildObjectives(), 2u);
    const sf::Texture texture = squareButton();
    ui::Container page;
    board.buildObjectiveButtons(page, font, texture);

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(ViewWidth, ViewHeight));
    target.clear(sf::Color::Black); // the distances are white
    target.draw(page);
    target.display();
    const sf::Image image = target.getTexture().copyToImage();
    auto inkIn = [&](unsigned top) {
        int ink = 0;
        for (unsigned y = top; y < top + 24; ++y)
            for (unsigned x = 1848; x < 1900; ++x)
                if (image.getPixel(x, y) != sf::Color::Black)
                    ++ink;
        return ink;
    };
    EXPECT_GT(inkIn(75), 0) << "the reachable room's distance";
    EXPECT_EQ(inkIn(135), 0) << "no distance for the cut-off room";
}

// Column numbers 3 to 29 above the boxes, row numbers 3 to 25 left of them;
// none for the columns and rows where no rooms are made.
TEST_F(CastleMapDrawTest, AxisLabelsNumberTheRoomColumnsAndRows)
{
    CastleMap map(font);
    ui::Container page;
    map.buildMapLabels(page);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(ViewWidth, ViewHeight));
    target.clear(sf::Color::Black);
    target.draw(page);
    target.display();
    const sf::Image image = target.getTexture().copyToImage();
    auto yellowIn = [&](unsigned left, unsigned top) {
        int yellow = 0;
        for (unsigned y = top; y < top + 20; ++y)
            for (unsigned x = left; x < left + 20; ++x)
            {
                const sf::Color c = image.getPixel(x, y);
                if (c.r > 128 && c.g > 128 && c.b < 64)
                    ++yellow;
            }
        return yellow;
    };
    EXPECT_GT(yellowIn(61 * 3 - 35, 110), 0) << "column 3";
    EXPECT_GT(yellowIn(61 * 29 - 35, 110), 0) << "column 29";
    EXPECT_EQ(yellowIn(61 * 30 - 35, 110), 0) << "column 30";
    EXPECT_GT(yellowIn(100, 39 * 3 + 27), 0) << "row 3";
    EXPECT_GT(yellowIn(100, 39 * 25 + 27), 0) << "row 25";
    EXPECT_EQ(yellowIn(100, 39 * 26 + 27), 0) << "row 26";
}
} // namespace
