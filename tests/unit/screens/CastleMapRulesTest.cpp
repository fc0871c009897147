// What the pause screen's castle map draws for one room: fill, outline,
// exit bars, labels and dots, worked out without a window.

#include "CastleMap.hpp"
#include "ItemType.hpp"
#include "PauseColours.hpp"

#include "TestFont.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace sf
{
// Readable failures for colours.
inline void PrintTo(const Color& c, std::ostream* os)
{
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
} // namespace sf

namespace
{
using Side = CastleMap::CellPicture::Side;

// A room with no exits, never entered, lit normally.
CastleCell plainRoom()
{
    // The exits are set by hand so that a test switches on just the ones it names; what is not set
    // here keeps the cell's own defaults.
    CastleCell cell;
    cell.typeExitTop = cell.typeExitDown = cell.typeExitLeft = cell.typeExitRight = ExitCode::None;
    cell.lightingLevel = 0;
    return cell;
}

CastleMap::CellPicture pictureOf(const CastleCell& cell, const CastleMap::Conditions& conditions = {})
{
    return CastleMap::describe(cell, 5, 8, conditions);
}

TEST(CastleMapGeometry, BoxesAndBarsSitOnTheGrid)
{
    // The two corners fix the grid's steps: (1719 - 133) / 26 = 61 pixels a column and (1000 -
    // 142) / 22 = 39 pixels a row.
    EXPECT_EQ(CastleMap::boxCorner(3, 3), sf::Vector2f(133.f, 142.f));
    EXPECT_EQ(CastleMap::boxCorner(29, 25), sf::Vector2f(1719.f, 1000.f));

    const sf::Vector2f k = CastleMap::boxCorner(3, 3);
    // The bars lie just outside a box of 52 by 30 pixels: the top one ends at 138 + 4 = 142, where
    // the box begins, and the bottom one starts at 142 + 30 = 172. They are centred, with 19 + 14
    // + 19 = 52 across and 9 + 12 + 9 = 30 down. A right bar ends at 189 and the next column's
    // left bar starts at 133 + 61 - 4 = 190, so facing bars do not overlap.
    EXPECT_EQ(CastleMap::barRect(Side::Top, k), sf::FloatRect(152.f, 138.f, 14.f, 4.f));
    EXPECT_EQ(CastleMap::barRect(Side::Bottom, k), sf::FloatRect(152.f, 172.f, 14.f, 4.f));
    EXPECT_EQ(CastleMap::barRect(Side::Left, k), sf::FloatRect(129.f, 151.f, 4.f, 12.f));
    EXPECT_EQ(CastleMap::barRect(Side::Right, k), sf::FloatRect(185.f, 151.f, 4.f, 12.f));
}

TEST(CastleMapRules, OnlyRoomsAreDrawn)
{
    CastleCell outside = plainRoom();
    outside.typeCell = CellType::Outside;
    EXPECT_FALSE(pictureOf(outside).drawn);
    EXPECT_TRUE(pictureOf(plainRoom()).drawn);
    EXPECT_EQ(pictureOf(plainRoom()).corner, CastleMap::boxCorner(5, 8));
}

// One change to a plain room and the fill it must lead to. The change is a function, so a case can
// set several fields and leave the rest alone.
struct FillCase
{
    const char* name;
    std::function<void(CastleCell&)> setUp;
    sf::Color fill;
};

TEST(CastleMapRules, BoxFill)
{
    // The castle exit is a room blocked to the right that has no right exit. It wins over both the
    // dim fill and the exit key, which is why those cases set two things at once. A right exit, or
    // a block on the left, brings back the ordinary fill.
    const FillCase cases[] = {
        {"plain", [](CastleCell&) {}, PauseColours::BoxFill},
        {"dim", [](CastleCell& c) { c.lightingLevel = 1; }, PauseColours::DimRoomFill},
        {"castle exit",
         [](CastleCell& c) {
             c.lightingLevel = 1;
             c.blockedExit = Direction::Right;
         },
         PauseColours::CastleExitFill},
        {"blocked right with a right exit",
         [](CastleCell& c) {
             c.blockedExit = Direction::Right;
             c.typeExitRight = 2;
         },
         PauseColours::BoxFill},
        {"blocked left", [](CastleCell& c) { c.blockedExit = Direction::Left; }, PauseColours::BoxFill},
        {"exit key", [](CastleCell& c) { c.typeItemObject = ItemType::ExitKey; }, PauseColours::ExitKeyFill},
        {"castle exit over exit key",
         [](CastleCell& c) {
             c.typeItemObject = ItemType::ExitKey;
             c.blockedExit = Direction::Right;
         },
         PauseColours::CastleExitFill},
    };
    for (const FillCase& test : cases)
    {
        // A fresh room for each case keeps one case's change out of the next.
        CastleCell cell = plainRoom();
        test.setUp(cell);
        EXPECT_EQ(pictureOf(cell).fill, test.fill) << test.name;
    }
}

TEST(CastleMapRules, OutlineFollowsVisitsAndTheBlinkOfTheCurrentRoom)
{
    struct Case
    {
        bool visited;
        bool current;
        float blink;
        sf::Color outline;
    };
    const Case cases[] = {
        {false, false, 0.f, PauseColours::NotVisited}, {true, false, 0.f, PauseColours::Visited},
        {true, true, 0.f, PauseColours::Current},      {true, true, 1.f, PauseColours::Current},
        {true, true, 1.25f, PauseColours::Visited},    {false, true, 1.5f, PauseColours::NotVisited},
    };
    for (const Case& test : cases)
    {
        CastleCell cell = plainRoom();
        cell.visited = test.visited;
        cell.current = test.current;
        CastleMap::Conditions conditions;
        conditions.blinkTime = test.blink;
        EXPECT_EQ(pictureOf(cell, conditions).outline, test.outline)
            << test.visited << " " << test.current << " " << test.blink;
    }
}

TEST(CastleMapRules, ExitBarsShowEachExitAndTheBlockedSideInBlue)
{
    CastleCell cell = plainRoom();
    cell.typeExitTop = 1;
    cell.typeExitDown = 3;
    cell.typeExitRight = 2;
    cell.blockedExit = Direction::Down;
    const CastleMap::CellPicture picture = pictureOf(cell);
    EXPECT_TRUE(picture.bars[Side::Top].shown);
    EXPECT_EQ(picture.bars[Side::Top].colour, PauseColours::BoxFill);
    EXPECT_TRUE(picture.bars[Side::Bottom].shown);
    EXPECT_EQ(picture.bars[Side::Bottom].colour, PauseColours::BlockedExit);
    EXPECT_FALSE(picture.bars[Side::Left].shown);
    EXPECT_TRUE(picture.bars[Side::Right].shown);
    EXPECT_EQ(picture.bars[Side::Right].colour, PauseColours::BoxFill);
}

TEST(CastleMapRules, ItemLabels)
{
    struct Case
    {
        std::int32_t code;
        const char* label;
    };
    const Case cases[] = {
        {1, "i1"},   {3, "i3"},   {10, "i10"}, {11, "Tor"}, {12, "i12"}, {15, "i15"}, {16, " "},
        {17, "Jmp"}, {18, "MgB"}, {19, "Amu"}, {23, "Amu"}, {24, "i24"}, {30, "i30"}, {31, " "},
        {33, "*"},   {37, " "},   {38, "MeI"}, {40, "*"},   {-4, "*"},   {1000, "*"},
    };
    for (const Case& test : cases)
    {
        CastleCell cell = plainRoom();
        cell.typeItemObject = test.code;
        const CastleMap::CellPicture picture = pictureOf(cell);
        EXPECT_EQ(picture.itemLabel, test.label) << test.code;
        EXPECT_EQ(picture.itemColour, PauseColours::ItemLabel) << test.code;
        EXPECT_FALSE(picture.itemOutlined) << test.code;
    }
    EXPECT_TRUE(pictureOf(plainRoom()).itemLabel.empty());
}

TEST(CastleMapRules, TeleportersAndHiddenItems)
{
    CastleCell teleporter = plainRoom();
    teleporter.typeItemObject = ItemType::Teleporter;
    teleporter.numTeleport = 4;
    CastleMap::CellPicture picture = pictureOf(teleporter);
    EXPECT_EQ(picture.itemLabel, "T4");
    EXPECT_EQ(picture.itemColour, PauseColours::TeleporterLabel);
    EXPECT_TRUE(picture.itemOutlined);

    teleporter.hideTypeItemObject = 1;
    picture = pictureOf(teleporter);
    EXPECT_EQ(picture.itemLabel, " ?");
    EXPECT_EQ(picture.itemColour, PauseColours::TeleporterLabel);
    EXPECT_TRUE(picture.itemOutlined);

    CastleCell hidden = plainRoom();
    hidden.typeItemObject = 3;
    hidden.hideTypeItemObject = 1;
    picture = pictureOf(hidden);
    EXPECT_EQ(picture.itemLabel, " ?");
    EXPECT_EQ(picture.itemColour, PauseColours::ItemLabel);
}

TEST(CastleMapRules, HiddenJumpersLeaveTheRestOfTheRoom)
{
    CastleCell cell = plainRoom();
    cell.typeItemObject = ItemType::Jumper;
    cell.visited = 1;
    cell.typeExitLeft = 1;
    CastleMap::Conditions conditions;
    conditions.jumpersHidden = true;
    const CastleMap::CellPicture picture = pictureOf(cell, conditions);
    EXPECT_EQ(picture.itemLabel, " ");
    EXPECT_TRUE(picture.drawn);
    EXPECT_EQ(picture.outline, PauseColours::Visited);
    EXPECT_TRUE(picture.bars[Side::Left].shown);
}

TEST(CastleMapRules, LockLabelsAndTheirColourByWhatIsHeld)
{
    struct Case
    {
        std::int32_t lock;
        std::vector<InventoryEntry> held;
        const char* label;
        sf::Color colour;
    };
    const Case cases[] = {
        {5, {}, "b5", PauseColours::LockNotOpened},
        {7, {{7, 1}}, "b7", PauseColours::LockOpenable},
        {7, {{11, 10}, {7, 2}}, "b7", PauseColours::LockOpenable},
        {7, {{7, 0}}, "b7", PauseColours::LockNotOpened},
        {7, {{8, 1}}, "b7", PauseColours::LockNotOpened},
        {10, {{10, 1}}, "b10", PauseColours::LockOpenable},
        {30, {}, "b30", PauseColours::LockNotOpened},
        {9, {{9, 1}}, " ", PauseColours::LockNotOpened},
        {24, {{24, 1}}, " ", PauseColours::LockNotOpened},
        {31, {}, " ", PauseColours::LockNotOpened},
        {-2, {}, " ", PauseColours::LockNotOpened},
    };
    for (const Case& test : cases)
    {
        CastleCell cell = plainRoom();
        cell.typeBlock = test.lock;
        CastleMap::Conditions conditions;
        conditions.inventory = &test.held;
        const CastleMap::CellPicture picture = pictureOf(cell, conditions);
        EXPECT_EQ(picture.lockLabel, test.label) << test.lock;
        EXPECT_EQ(picture.lockColour, test.colour) << test.lock;
    }
    EXPECT_TRUE(pictureOf(plainRoom()).lockLabel.empty());
}

TEST(CastleMapRules, ALockOverAnItemKeepsBothLabels)
{
    CastleCell cell = plainRoom();
    cell.typeItemObject = 3;
    cell.typeBlock = 5;
    const CastleMap::CellPicture picture = pictureOf(cell);
    EXPECT_EQ(picture.itemLabel, "i3");
    EXPECT_EQ(picture.lockLabel, "b5");
}

TEST(CastleMapRules, KillAndLeverLocksStillShowTheirBlockedExit)
{
    for (const std::int32_t lock : {LockCode::KillAll, LockCode::Lever})
    {
        CastleCell cell = plainRoom();
        cell.typeBlock = lock;
        cell.typeExitLeft = 2;
        cell.blockedExit = Direction::Left;
        const CastleMap::CellPicture picture = pictureOf(cell);
        EXPECT_EQ(picture.lockLabel, " ") << lock;
        EXPECT_EQ(picture.bars[Side::Left].colour, PauseColours::BlockedExit) << lock;
    }
}

TEST(CastleMapRules, RouteAndExtraLifeDots)
{
    struct Case
    {
        std::uint8_t routeMark;
        bool lifeThere;
        bool lifeTaken;
        bool marksHidden;
        bool routeDot;
        bool lifeDot;
    };
    const Case cases[] = {
        {70, false, false, false, true, false}, {66, false, false, false, false, false},
        {0, true, false, false, false, true},   {0, true, true, false, false, false},
        {0, true, false, true, false, false},   {70, true, false, false, true, true},
    };
    for (const Case& test : cases)
    {
        CastleCell cell = plainRoom();
        cell.routeMark = test.routeMark;
        cell.existPwExtraLife = test.lifeThere;
        cell.extraLifeTaken = test.lifeTaken;
        CastleMap::Conditions conditions;
        conditions.extraLifeMarksHidden = test.marksHidden;
        const CastleMap::CellPicture picture = pictureOf(cell, conditions);
        EXPECT_EQ(picture.routeDot, test.routeDot) << int(test.routeMark) << test.lifeThere << test.lifeTaken;
        EXPECT_EQ(picture.extraLifeDot, test.lifeDot) << int(test.routeMark) << test.lifeThere << test.lifeTaken;
    }
}

// The current room's outline over one cycle of quarter-second steps: yellow
// up to and including 1 s, the visited colour after, and again yellow once
// the time passes 2 s and starts over.
TEST(CastleMapBlink, TheCurrentRoomBlinksEveryTwoSeconds)
{
    CastleGrid grid;
    CastleMap map(testFont(), grid);
    CastleCell cell = plainRoom();
    cell.visited = 1;
    cell.current = 1;

    struct Step
    {
        int steps;
        float blink;
        bool yellow;
    };
    const Step expected[] = {
        {0, 0.f, true}, {4, 1.f, true},  {5, 1.25f, false},  {8, 2.f, false},
        {9, 0.f, true}, {13, 1.f, true}, {14, 1.25f, false},
    };
    int done = 0;
    for (const Step& step : expected)
    {
        for (; done < step.steps; ++done)
            map.update(0.25f);
        EXPECT_FLOAT_EQ(map.blinkTime(), step.blink) << step.steps;
        CastleMap::Conditions conditions;
        conditions.blinkTime = map.blinkTime();
        EXPECT_EQ(pictureOf(cell, conditions).outline == PauseColours::Current, step.yellow) << step.steps;
    }
}
} // namespace
