// The pause screen's objectives: which rooms are listed, in what order, how
// the key-chain records are pruned, and the route remembered between
// screens, on a small hand-made castle.

#include "ObjectiveBoard.hpp"

#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemType.hpp"
#include "generator/GridFixture.hpp"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using GridFixture::at;
using GridFixture::Cell;
using GridFixture::corridor;

// Room, code and distance of one listed objective.
using Listed = std::tuple<std::uint32_t, std::uint32_t, std::int32_t, std::uint32_t>;

// A corridor along row 8 from (5, 8) to (14, 8), with a spur down from
// (12, 8) to (12, 10); the player stands in (5, 8).
class ObjectiveBoardTest : public GridFixture::SharedCastle
{
protected:
    void SetUp() override
    {
        GridFixture::SharedCastle::SetUp();
        Inventory::clear();
        objectiveTarget = {};
        corridor({{5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {11, 8}, {12, 8}, {13, 8}, {14, 8}});
        corridor({{12, 8}, {12, 9}, {12, 10}});
        standIn({5, 8});
    }
    void TearDown() override
    {
        Inventory::clear();
        objectiveTarget = {};
    }

    static void standIn(const Cell& room)
    {
        for (int x = 0; x < CastleGrid::Width; ++x)
            for (int y = 0; y < CastleGrid::Height; ++y)
                castleGrid[x][y].current = 0;
        at(room).current = 1;
    }

    static void place(std::int32_t code, const Cell& room) { at(room).typeItemObject = code; }

    static HeaderDataRecord record(std::int32_t lock, Cell lockRoom, std::int32_t item, Cell itemRoom,
                                   std::int32_t extra = 0, Cell extraRoom = {0, 0})
    {
        HeaderDataRecord r;
        r.item[0] = lock;
        r.item[1] = item;
        r.item[2] = extra;
        r.pos[0] = {lockRoom.first, lockRoom.second};
        r.pos[1] = {itemRoom.first, itemRoom.second};
        r.pos[2] = {extraRoom.first, extraRoom.second};
        return r;
    }

    static std::vector<Listed> listed(const ObjectiveBoard& board)
    {
        std::vector<Listed> rows;
        for (const ObjectiveBoard::Objective& o : board.objectives())
            rows.emplace_back(o.x, o.y, o.item, o.routeFound ? o.distance : 0);
        return rows;
    }

    static std::set<Cell> shownRoute()
    {
        std::set<Cell> cells;
        for (int x = 0; x < CastleGrid::Width; ++x)
            for (int y = 0; y < CastleGrid::Height; ++y)
                if (castleGrid[x][y].routeMark == PathSearch::MarkShown)
                    cells.insert({x, y});
        return cells;
    }

    static std::set<Cell> anyMark()
    {
        std::set<Cell> cells;
        for (int x = 0; x < CastleGrid::Width; ++x)
            for (int y = 0; y < CastleGrid::Height; ++y)
                if (castleGrid[x][y].routeMark != 0)
                    cells.insert({x, y});
        return cells;
    }

    // A fresh pause screen's board: built and its route restored.
    static std::vector<Listed> openScreen(ObjectiveBoard& board)
    {
        board.buildObjectives();
        board.restoreRoute();
        return listed(board);
    }
};

// Lock 5 in (10, 8) with item 7 in (12, 8) and shard 19 in (12, 9) behind it:
// nothing to do without item 5, the lock once 5 is held, then the two rooms
// behind it once the lock is gone, until each of them is emptied.
TEST_F(ObjectiveBoardTest, ALockRecordThroughItsStages)
{
    at({10, 8}).typeBlock = 5;
    place(7, {12, 8});
    place(ItemType::FirstShard, {12, 9});
    headerData.push_back(record(5, {10, 8}, 7, {12, 8}, ItemType::FirstShard, {12, 9}));

    ObjectiveBoard board;
    EXPECT_EQ(board.buildObjectives(), 0u);
    EXPECT_EQ(board.currentRoom(), sf::Vector2u(5, 8));

    Inventory::items().push_back({5, 1});
    EXPECT_EQ(openScreen(board), (std::vector<Listed>{{10, 8, 5, 6}}));

    at({10, 8}).typeBlock = 0; // the lock block removed
    Inventory::clear();
    EXPECT_EQ(openScreen(board), (std::vector<Listed>{{12, 8, 7, 8}, {12, 9, 19, 9}}));
    EXPECT_EQ(headerData[0].item[0], 0);
    EXPECT_EQ(headerData[0].pos[0], sf::Vector2i());

    // Pruning lasts: a lock code back in that room does not bring the slot back.
    at({10, 8}).typeBlock = 5;
    place(0, {12, 8}); // item 7 taken
    EXPECT_EQ(openScreen(board), (std::vector<Listed>{{12, 9, 19, 9}}));
    place(0, {12, 9});
    EXPECT_EQ(openScreen(board), (std::vector<Listed>{}));
}

// These locks open without an item of their code, so the rooms behind them
// wait until the lock is gone.
TEST_F(ObjectiveBoardTest, KillAndLeverLocksHideTheirRecordWhileTheyStand)
{
    Inventory::items().push_back({3, 1});
    for (const std::int32_t lock : {LockCode::KillAll, LockCode::Lever})
    {
        headerData.clear();
        at({10, 8}).typeBlock = lock;
        place(3, {12, 8});
        headerData.push_back(record(lock, {10, 8}, 3, {12, 8}));
        ObjectiveBoard board;
        EXPECT_EQ(openScreen(board), (std::vector<Listed>{})) << lock;
        at({10, 8}).typeBlock = 0;
        EXPECT_EQ(openScreen(board), (std::vector<Listed>{{12, 8, 3, 8}})) << lock;
    }
}

TEST_F(ObjectiveBoardTest, NearestFirstAndEqualDistancesKeepTheirListOrder)
{
    place(3, {14, 8}); // 10 rooms
    place(4, {7, 8});  // 3
    place(6, {13, 8}); // 9
    place(8, {12, 9}); // 9, listed after (13, 8)
    place(2, {5, 8});  // where the player stands: never listed
    headerData.push_back(record(0, {0, 0}, 3, {14, 8}, 4, {7, 8}));
    headerData.push_back(record(0, {0, 0}, 6, {13, 8}, 8, {12, 9}));
    headerData.push_back(record(0, {0, 0}, 2, {5, 8}));

    ObjectiveBoard board;
    EXPECT_EQ(openScreen(board), (std::vector<Listed>{{7, 8, 4, 3}, {13, 8, 6, 9}, {12, 9, 8, 9}, {14, 8, 3, 10}}));

    // Standing elsewhere measures from there.
    standIn({14, 8});
    EXPECT_EQ(openScreen(board), (std::vector<Listed>{{13, 8, 6, 2}, {12, 9, 8, 4}, {7, 8, 4, 8}, {5, 8, 2, 10}}));
}

TEST_F(ObjectiveBoardTest, TheCurrentRoomIsTheLastRowsFirstFind)
{
    CastleGrid grid;
    grid[9][4].current = 1;
    grid[4][6].current = 1;
    grid[7][6].current = 1;
    EXPECT_EQ(ObjectiveBoard::findCurrentRoom(grid), sf::Vector2u(4, 6));
    grid[31][27].current = 1;
    EXPECT_EQ(ObjectiveBoard::findCurrentRoom(grid), sf::Vector2u(31, 27));
    EXPECT_EQ(ObjectiveBoard::findCurrentRoom(CastleGrid()), sf::Vector2u(0, 0));
}

// Choosing an objective marks its route and remembers the room; the next
// screen, in another room, marks the route to it again from there; "X"
// clears the route and the memory, and the screen after shows none.
TEST_F(ObjectiveBoardTest, TheChosenRouteIsRememberedUntilCleared)
{
    place(4, {7, 8});
    place(8, {12, 10});
    headerData.push_back(record(0, {0, 0}, 4, {7, 8}, 8, {12, 10}));

    {
        ObjectiveBoard board;
        openScreen(board);
        EXPECT_TRUE(shownRoute().empty());
        board.showRoute(1);
        EXPECT_EQ(objectiveTarget, sf::Vector2u(12, 10));
        EXPECT_EQ(
            shownRoute(),
            (std::set<Cell>{{5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {11, 8}, {12, 8}, {12, 9}, {12, 10}}));
    }

    standIn({14, 8});
    {
        ObjectiveBoard board;
        openScreen(board);
        EXPECT_EQ(shownRoute(), (std::set<Cell>{{14, 8}, {13, 8}, {12, 8}, {12, 9}, {12, 10}}));
        board.clearRoute();
        EXPECT_EQ(objectiveTarget, sf::Vector2u(0, 0));
        EXPECT_TRUE(anyMark().empty());
    }
    {
        ObjectiveBoard board;
        openScreen(board);
        EXPECT_TRUE(shownRoute().empty());
    }
}

// The remembered room stays remembered, but shows nothing while it is no
// objective; not even when no objective is left at all and so no search ran.
TEST_F(ObjectiveBoardTest, ARememberedRoomThatIsNoObjectiveShowsNoRoute)
{
    place(8, {12, 10});
    headerData.push_back(record(0, {0, 0}, 8, {12, 10}));
    {
        ObjectiveBoard board;
        openScreen(board);
        board.showRoute(0);
        ASSERT_FALSE(shownRoute().empty());
    }
    place(0, {12, 10}); // taken
    ObjectiveBoard board;
    EXPECT_EQ(openScreen(board), (std::vector<Listed>{}));
    EXPECT_TRUE(anyMark().empty());
    EXPECT_EQ(objectiveTarget, sf::Vector2u(12, 10));
}

// A room the search cannot reach (cut off, or at the end of a walk longer
// than its step log) is still listed, last and without a distance, and
// choosing it marks nothing rather than the walk's partial way.
TEST_F(ObjectiveBoardTest, ARouteThatCannotBeFoundShowsNoDistanceAndNoLine)
{
    GridFixture::open({20, 20}); // no neighbour is a room
    place(6, {20, 20});
    place(4, {7, 8});
    headerData.push_back(record(0, {0, 0}, 6, {20, 20}, 4, {7, 8}));

    ObjectiveBoard board;
    board.buildObjectives();
    ASSERT_EQ(board.objectives().size(), 2u);
    EXPECT_TRUE(board.objectives()[0].routeFound);
    EXPECT_EQ(board.objectives()[0].distance, 3u);
    const ObjectiveBoard::Objective& cutOff = board.objectives()[1];
    EXPECT_EQ(sf::Vector2u(cutOff.x, cutOff.y), sf::Vector2u(20, 20));
    EXPECT_FALSE(cutOff.routeFound);
    EXPECT_EQ(cutOff.distance, 0u);

    board.showRoute(0);
    ASSERT_FALSE(shownRoute().empty());
    board.showRoute(1);
    EXPECT_TRUE(anyMark().empty());
    EXPECT_EQ(objectiveTarget, sf::Vector2u(20, 20));

    // The next screen tries again and again draws nothing.
    ObjectiveBoard next;
    openScreen(next);
    EXPECT_TRUE(anyMark().empty());
}

TEST_F(ObjectiveBoardTest, AWalkThatFillsTheStepLogIsNoRoute)
{
    for (int x = 0; x < CastleGrid::Width; ++x)
        for (int y = 0; y < CastleGrid::Height; ++y)
            GridFixture::open({x, y});
    standIn({3, 3});
    place(6, {3, 25});
    headerData.push_back(record(0, {0, 0}, 6, {3, 25}));

    ObjectiveBoard board;
    ASSERT_EQ(board.buildObjectives(), 1u);
    EXPECT_FALSE(board.objectives()[0].routeFound);
    board.showRoute(0);
    EXPECT_TRUE(anyMark().empty());
}

// Rooms come from the castle's map file: one outside the grid is left out
// with a message and never read.
TEST_F(ObjectiveBoardTest, ARoomOutsideTheGridIsLeftOut)
{
    place(4, {7, 8});
    headerData.push_back(record(3, {40, 8}, 6, {-1, 2}, 4, {7, 8}));
    headerData.push_back(record(0, {0, 0}, 2, {5, 300}));

    testing::internal::CaptureStderr();
    ObjectiveBoard board;
    const std::vector<Listed> rows = openScreen(board);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(rows, (std::vector<Listed>{{7, 8, 4, 3}}));
    EXPECT_NE(errors.find("40:8"), std::string::npos) << errors;
    EXPECT_NE(errors.find("-1:2"), std::string::npos) << errors;
    EXPECT_NE(errors.find("5:300"), std::string::npos) << errors;
    EXPECT_EQ(headerData[0].pos[0], sf::Vector2i());
    EXPECT_EQ(headerData[1].item[1], 0);
}
} // namespace
