#include "GridFixture.hpp"
#include "PathSearch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{
using GridFixture::at;
using GridFixture::Cell;
using GridFixture::corridor;

class PathSearchTest : public GridFixture::SharedCastle
{
protected:
    std::set<Cell> marked(std::uint8_t mark) const
    {
        std::set<Cell> cells;
        for (int x = 0; x < CastleGrid::Width; ++x)
            for (int y = 0; y < CastleGrid::Height; ++y)
                if (castleGrid[x][y].routeMark == mark)
                    cells.insert({x, y});
        return cells;
    }

    static void expectNoVisitedCell()
    {
        for (int x = 0; x < CastleGrid::Width; ++x)
            for (int y = 0; y < CastleGrid::Height; ++y)
                ASSERT_NE(castleGrid[x][y].typeCell, CellType::Visited) << x << "," << y;
    }

    PathSearch search;
};

// A junction at (5,5) with a dead arm to the right and the goal round two
// corners below: the walk tries up first, backs out of the dead arm and
// reaches the goal; only the route to it stays marked.
TEST_F(PathSearchTest, MarksTheRouteFromStartToGoalThroughEveryCorridorCell)
{
    corridor({{5, 3}, {5, 4}, {5, 5}, {6, 5}, {7, 5}, {8, 5}});
    corridor({{5, 5}, {5, 6}, {5, 7}, {6, 7}, {7, 7}, {7, 8}, {7, 9}});
    at({9, 9}).routeMark = 66; // left over from an earlier search

    ASSERT_EQ(search.find(5, 5, 7, 9, PathSearch::MarkShown, false), PathSearch::Found);

    const std::set<Cell> expected = {{5, 5}, {5, 6}, {5, 7}, {6, 7}, {7, 7}, {7, 8}, {7, 9}};
    EXPECT_EQ(marked(PathSearch::MarkShown), expected);
    EXPECT_TRUE(marked(PathSearch::MarkDistance).empty());
    expectNoVisitedCell();
    EXPECT_TRUE(pathKeys.empty());
}

TEST_F(PathSearchTest, AnUnreachableGoalEndsWithNoBranchLeftAndLeavesNoVisitedCell)
{
    corridor({{3, 3}, {4, 3}, {5, 3}, {5, 4}, {5, 5}});
    corridor({{9, 9}, {9, 10}});

    EXPECT_EQ(search.find(3, 3, 9, 10, PathSearch::MarkShown, false), PathSearch::Unreachable);
    expectNoVisitedCell();
    // The walk's last partial route is marked.
    EXPECT_EQ(marked(PathSearch::MarkShown), (std::set<Cell>{{3, 3}, {4, 3}, {5, 3}, {5, 4}, {5, 5}}));
}

TEST_F(PathSearchTest, AStartWithNoOpenSideMarksNothing)
{
    GridFixture::open({10, 10});
    struct Case
    {
        int x, y;
    };
    // A lone room, a cell outside the covered block and one off the grid.
    for (const Case& start : {Case{10, 10}, Case{1, 1}, Case{-4, 40}})
    {
        EXPECT_EQ(search.find(start.x, start.y, 12, 12, PathSearch::MarkShown, false), PathSearch::NothingMarked)
            << start.x << "," << start.y;
        EXPECT_TRUE(marked(PathSearch::MarkShown).empty());
    }
}

TEST_F(PathSearchTest, AGoalEqualToTheStartIsFoundOnlyThroughALoop)
{
    corridor({{5, 5}, {6, 5}, {7, 5}, {7, 6}, {7, 7}});
    EXPECT_EQ(search.find(5, 5, 5, 5, PathSearch::MarkShown, false), PathSearch::Unreachable);

    corridor({{7, 7}, {6, 7}, {5, 7}, {5, 6}, {5, 5}});
    EXPECT_EQ(search.find(5, 5, 5, 5, PathSearch::MarkShown, false), PathSearch::Found);
    EXPECT_EQ(marked(PathSearch::MarkShown).size(), 8u);
    expectNoVisitedCell();
}

// Start (3,5) ... goal (11,5) along one row, a lock on the passage (7,5)-(8,5).
TEST_F(PathSearchTest, LocksOpenOnlyWithTheirKeyCollectedOnTheWay)
{
    struct Case
    {
        const char* name;
        std::int32_t lock;
        int keyX; // where the key lies; 0: nowhere
        bool useLocks;
        std::uint8_t result;
    };
    const Case cases[] = {
        {"key before the lock", LockCode::RedRing, 5, true, PathSearch::Found},
        {"key behind the lock", LockCode::RedRing, 10, true, PathSearch::Unreachable},
        {"no key", 3, 0, true, PathSearch::Unreachable},
        {"kill lock", LockCode::KillAll, 0, true, PathSearch::Found},
        {"locks ignored", LockCode::Lever, 0, false, PathSearch::Found},
        {"locks ignored, key unused", LockCode::BlueRing, 10, false, PathSearch::Found},
    };
    for (const Case& c : cases)
    {
        SetUp();
        corridor({{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}, {11, 5}});
        GridFixture::lockPassage({7, 5}, {8, 5}, c.lock);
        if (c.keyX != 0)
            at({c.keyX, 5}).typeItemObject = c.lock;

        EXPECT_EQ(search.find(3, 5, 11, 5, PathSearch::MarkShown, c.useLocks), c.result) << c.name;
        const bool collected = std::find(pathKeys.begin(), pathKeys.end(), c.lock) != pathKeys.end();
        EXPECT_EQ(collected, c.useLocks && c.keyX != 0 && c.keyX < 7) << c.name;
        expectNoVisitedCell();
    }
}

TEST_F(PathSearchTest, KeysCollectedByOneSearchOpenLocksForTheNext)
{
    // The key lies up a side arm that the first search passes on its way.
    corridor({{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}});
    corridor({{4, 5}, {4, 4}, {4, 3}});
    GridFixture::lockPassage({6, 5}, {7, 5}, LockCode::GreenRing);
    at({4, 3}).typeItemObject = LockCode::GreenRing;
    pathKeys = {LockCode::RedRing};

    EXPECT_EQ(search.find(3, 5, 4, 3, PathSearch::MarkShown, true), PathSearch::Found);
    EXPECT_EQ(pathKeys, (std::vector<std::int32_t>{LockCode::RedRing, LockCode::GreenRing}));
    EXPECT_EQ(search.find(3, 5, 9, 5, PathSearch::MarkShown, true), PathSearch::Found);
    // A key is listed once, however often it is passed.
    EXPECT_EQ(pathKeys.size(), 2u);
}

TEST_F(PathSearchTest, RouteLengthCountsTheCellsOfTheMeasuredRoute)
{
    corridor({{3, 3}, {3, 4}, {3, 5}, {3, 6}, {4, 6}, {5, 6}});
    corridor({{3, 4}, {4, 4}}); // a dead arm the walk tries first
    ASSERT_EQ(search.find(3, 3, 5, 6, PathSearch::MarkDistance, false), PathSearch::Found);
    EXPECT_EQ(search.routeLength(), 6);

    // A route shown on the map is not a measured one.
    ASSERT_EQ(search.find(3, 3, 5, 6, PathSearch::MarkShown, false), PathSearch::Found);
    EXPECT_EQ(search.routeLength(), 0);
}

// Every covered cell a room, and rooms in the ring around the block too: the
// walk has far more choices than its log holds and must stop at the full log
// without stepping off the covered cells.
TEST_F(PathSearchTest, AWalkWithMoreChoicesThanItsLogStopsAtTheFullLog)
{
    for (int x = 0; x < CastleGrid::Width; ++x)
        for (int y = 0; y < CastleGrid::Height; ++y)
            GridFixture::open({x, y});

    EXPECT_EQ(search.find(3, 3, 3, 25, PathSearch::MarkShown, false), PathSearch::LogFull);
    expectNoVisitedCell();
    for (const Cell& cell : marked(PathSearch::MarkShown))
        EXPECT_TRUE(PathSearch::covers(cell.first, cell.second)) << cell.first << "," << cell.second;

    // A goal on its first way is still found at once.
    EXPECT_EQ(search.find(3, 3, 4, 3, PathSearch::MarkShown, false), PathSearch::Found);
}
} // namespace
