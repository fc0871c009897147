// What every laid-out castle must hold, over many seeds. The checks read the
// grid on their own terms (flood fills, counts, a fixpoint of opened locks)
// rather than replaying the generator's rules.
//
// QW_GENERATOR_SEEDS=n runs n seeds in place of the quick default.

#include "CastleGenerator.hpp"
#include "GridFixture.hpp"
#include "ItemType.hpp"
#include "KeyChainPlanner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int QuickSeeds = 200;
constexpr int SpanishSeeds = 20;
constexpr int Shards = 5;

using Cell = GridFixture::Cell;

using GridFixture::exitOn;
using GridFixture::lockToward;
using GridFixture::neighbour;
using GridFixture::opensLock;

bool isRoom(int x, int y)
{
    // A null from find counts as no room, so callers pass neighbour coordinates without a range
    // check of their own.
    const CastleCell* cell = castleGrid.find(x, y);
    return cell != nullptr && cell->typeCell == CellType::Room;
}

int seedCount()
{
    const char* text = std::getenv("QW_GENERATOR_SEEDS");
    // atoi gives 0 for text that is no number, so "abc", "0" and "-5" all fall back to the quick
    // default, while "1000" runs a thousand seeds.
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : QuickSeeds;
}

std::vector<Cell> rooms()
{
    // Ordered by x, then y. Row and column 0 are skipped.
    std::vector<Cell> cells;
    for (int x = 1; x < CastleGrid::Width; ++x)
        for (int y = 1; y < CastleGrid::Height; ++y)
            if (isRoom(x, y))
                cells.push_back({x, y});
    return cells;
}

// Rooms reached from the start when every lock may be passed that the items
// found so far open; grows until nothing new opens. Teleporters are left out,
// so a castle that passes needs none of them.
struct Fixpoint
{
    std::set<Cell> reached;
    std::set<std::int32_t> items;

    void run(const Cell& start)
    {
        for (bool grew = true; grew;)
        {
            grew = false;
            std::queue<Cell> open;
            open.push(start);
            std::set<Cell> seen = {start};
            while (!open.empty())
            {
                const Cell cell = open.front();
                open.pop();
                const int object = castleGrid[cell.first][cell.second].typeItemObject;
                if (object != 0 && items.insert(object).second)
                    grew = true;
                for (int side = Direction::Top; side <= Direction::Left; ++side)
                {
                    const Cell next = neighbour(cell, side);
                    if (exitOn(castleGrid[cell.first][cell.second], side) == 0 || !isRoom(next.first, next.second))
                        continue;
                    if (!opensLock(lockToward(cell, side), items)
                        || !opensLock(lockToward(next, Direction::opposite(side)), items))
                        continue;
                    if (seen.insert(next).second)
                        open.push(next);
                }
            }
            if (seen.size() != reached.size())
                grew = true;
            reached = seen;
        }
    }
};

class CastleInvariantsTest : public GridFixture::SharedCastle
{
protected:
    std::mt19937 engine;
};

void checkMaze(const std::vector<Cell>& all)
{
    for (const Cell& cell : all)
    {
        const int x = cell.first;
        const int y = cell.second;
        ASSERT_TRUE(x >= 3 && x <= 29 && y >= 3 && y <= 25) << "room at " << x << "," << y;
        ASSERT_FALSE(x % 2 == 0 && y % 2 == 0) << "room on a pillar " << x << "," << y;
        for (int side = Direction::Top; side <= Direction::Left; ++side)
        {
            const Cell next = neighbour(cell, side);
            const int nx = next.first;
            const int ny = next.second;
            const int gap = exitOn(castleGrid[x][y], side);
            if (!isRoom(nx, ny))
            {
                ASSERT_EQ(gap, 0) << x << "," << y << " side " << side;
                continue;
            }
            ASSERT_TRUE(gap >= 1 && gap <= 3) << x << "," << y << " side " << side;
            ASSERT_EQ(gap, exitOn(castleGrid[nx][ny], Direction::opposite(side))) << x << "," << y;
        }
    }
    for (int x = 2; x <= 30; ++x)
        for (int y = 2; y <= 26; ++y)
            if (!isRoom(x, y))
            {
                const CastleCell& cell = castleGrid[x][y];
                ASSERT_TRUE(cell.typeExitTop == ExitCode::Unassigned && cell.typeExitDown == ExitCode::Unassigned
                            && cell.typeExitLeft == ExitCode::Unassigned && cell.typeExitRight == ExitCode::Unassigned)
                    << x << "," << y;
            }
    for (int i = 1; i <= 27; ++i)
        ASSERT_TRUE(castleGrid[1][i].typeCell == CellType::Border && castleGrid[31][i].typeCell == CellType::Border);
    for (int i = 1; i <= 31; ++i)
        ASSERT_TRUE(castleGrid[i][1].typeCell == CellType::Border && castleGrid[i][27].typeCell == CellType::Border);

    // One castle: a flood fill over neighbouring rooms meets every room.
    std::set<Cell> seen = {all.front()};
    std::queue<Cell> open;
    open.push(all.front());
    while (!open.empty())
    {
        const Cell cell = open.front();
        open.pop();
        for (int side = Direction::Top; side <= Direction::Left; ++side)
        {
            const Cell next = neighbour(cell, side);
            if (isRoom(next.first, next.second) && seen.insert(next).second)
                open.push(next);
        }
    }
    ASSERT_EQ(seen.size(), all.size());
}

void checkChain(const CastleGenerator::WorkingState& state)
{
    const std::vector<KeyChainRecord>& chain = state.chain.keyChain;
    std::vector<int> locks;
    std::vector<int> freeItems;
    int lockedShards = 0;
    int freeShards = 0;
    for (std::size_t i = 0; i < chain.size(); ++i)
    {
        const KeyChainRecord& record = chain[i];
        if (i < 8)
            locks.push_back(record.lock);
        if (record.lock == 0 && record.item >= 1 && record.item <= 8)
            freeItems.push_back(record.item);
        if (ItemType::isShard(record.extra))
        {
            if (record.lock == 0)
                ++freeShards;
            else
            {
                ASSERT_TRUE(record.lock >= 1 && record.lock <= 6) << "lock " << record.lock << " guards a shard";
                ++lockedShards;
            }
        }
    }
    std::vector<int> sorted = locks;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(locks, state.chain.chainOrder);
    ASSERT_EQ(freeItems, (std::vector<int>{state.chain.chainOrder[0], state.chain.secondFreeItem}));
    ASSERT_EQ(lockedShards, 3);
    ASSERT_EQ(freeShards, 2);
}

// Each placement went into a room of its own: every code is found exactly as
// often as it was placed, so nothing was written over.
void checkPlacements(const CastleGenerator::WorkingState& state)
{
    std::map<int, int> objects;
    std::map<int, int> locks;
    std::map<int, std::vector<Cell>> lockRooms;
    std::map<int, std::vector<Cell>> teleporters;
    for (const Cell& cell : rooms())
    {
        const CastleCell& room = castleGrid[cell.first][cell.second];
        if (room.typeItemObject != 0)
            ++objects[room.typeItemObject];
        if (room.typeBlock != 0)
        {
            ++locks[room.typeBlock];
            lockRooms[room.typeBlock].push_back(cell);
            ASSERT_NE(room.blockedExit, 0) << cell.first << "," << cell.second;
        }
        if (room.hideTypeItemObject != 0)
        {
            const int code = room.typeItemObject;
            ASSERT_TRUE(code == ItemType::Torch || code == ItemType::Jumper || code == ItemType::MagnetBattery
                        || code == ItemType::MegaImmunity)
                << "hidden " << code;
        }
        if (room.numTeleport != 0)
            teleporters[room.numTeleport].push_back(cell);
    }
    std::map<int, int> expectedObjects = {
        {ItemType::ExitKey, 1},     {ItemType::GameOver, 1},       {ItemType::Lever, 40},
        {ItemType::Teleporter, 24}, {ItemType::Treasure, 1},       {ItemType::Torch, 35},
        {ItemType::Jumper, 10},     {ItemType::MagnetBattery, 30}, {ItemType::MegaImmunity, 15}};
    std::map<int, int> expectedLocks = {
        {LockCode::KillAll, 60}, {LockCode::Lever, 40}, {LockCode::CastleExit, 1}, {LockCode::TempleDoor, 1}};
    for (int code = 1; code <= 8; ++code)
        expectedObjects[code] = expectedLocks[code] = 1;
    for (int ring = LockCode::RedRing; ring <= LockCode::GreenRing; ++ring)
    {
        expectedObjects[ring] = 1;
        expectedLocks[ring] = 2;
    }
    for (int shard = ItemType::FirstShard; shard <= ItemType::LastShard; ++shard)
        expectedObjects[shard] = 1;
    ASSERT_EQ(objects, expectedObjects);
    ASSERT_EQ(locks, expectedLocks);

    // Passage locks come in facing pairs; kill passages are lit, levers on both sides.
    for (const int lock : {int(LockCode::RedRing), int(LockCode::BlueRing), int(LockCode::GreenRing),
                           int(LockCode::KillAll), int(LockCode::Lever)})
        for (const Cell& cell : lockRooms[lock])
        {
            const CastleCell& room = castleGrid[cell.first][cell.second];
            const int side = room.blockedExit;
            ASSERT_NE(exitOn(room, side), 0);
            const CastleCell& other = GridFixture::at(neighbour(cell, side));
            ASSERT_EQ(other.typeBlock, lock);
            ASSERT_EQ(other.blockedExit, Direction::opposite(side));
            if (lock == LockCode::KillAll)
            {
                ASSERT_EQ(room.lightingLevel, 3);
            }
            if (lock == LockCode::Lever)
            {
                ASSERT_EQ(room.typeItemObject, ItemType::Lever);
            }
        }

    ASSERT_EQ(teleporters.size(), 12u);
    for (const auto& pair : teleporters)
    {
        ASSERT_TRUE(pair.first >= 1 && pair.first <= 12);
        ASSERT_EQ(pair.second.size(), 2u);
        const Cell a = pair.second[0];
        const Cell b = pair.second[1];
        ASSERT_EQ(castleGrid[a.first][a.second].teleportTarget, sf::Vector2i(b.first, b.second));
        ASSERT_EQ(castleGrid[b.first][b.second].teleportTarget, sf::Vector2i(a.first, a.second));
        ASSERT_EQ(castleGrid[a.first][a.second].typeItemObject, ItemType::Teleporter);
    }

    const CastleCell& exit = castleGrid[state.rooms.exitRoom.x][state.rooms.exitRoom.y];
    ASSERT_EQ(state.rooms.exitRoom.x, 29u);
    ASSERT_TRUE(exit.typeExitTop != 0 && exit.typeExitDown != 0 && exit.typeExitLeft == 0 && exit.typeExitRight == 0);
    ASSERT_EQ(exit.typeBlock, LockCode::CastleExit);
    ASSERT_EQ(exit.typeItemObject, ItemType::GameOver);
    ASSERT_EQ(exit.blockedExit, Direction::Right);

    const CastleCell& start = castleGrid[state.rooms.startRoom.x][state.rooms.startRoom.y];
    ASSERT_EQ(start.typeCell, CellType::Room);
    ASSERT_EQ(start.typeItemObject, 0);
    ASSERT_EQ(start.typeBlock, 0);

    const CastleCell& temple = castleGrid[state.rooms.templeRoom.x][state.rooms.templeRoom.y];
    ASSERT_EQ(temple.typeItemObject, ItemType::ExitKey);
    ASSERT_EQ(temple.reserved, 1);
}

// The objectives shown are the chain links on the way to some shard.
void checkObjectives(const CastleGenerator::WorkingState& state)
{
    const std::vector<KeyChainRecord>& chain = state.chain.keyChain;
    ASSERT_EQ(headerData.size(), chain.size() + 1);
    int second = 0;
    while (chain[second].lock != state.chain.secondFreeItem)
        ++second;
    int needed = 0;
    bool chainHasShard[2] = {false, false};
    for (int i = 7; i >= 0; --i)
    {
        const int which = i >= second ? 1 : 0;
        chainHasShard[which] = chainHasShard[which] || ItemType::isShard(chain[i].extra);
        ASSERT_EQ(headerData[i].shown, chainHasShard[which] ? 1 : 0) << "chain record " << i;
        if (chainHasShard[which])
            ++needed;
    }
    for (std::size_t i = 8; i < chain.size(); ++i)
    {
        const KeyChainRecord& record = chain[i];
        int expected = 1;
        if (record.lock == 0 && record.item == state.chain.chainOrder[0])
            expected = chainHasShard[0];
        if (record.lock == 0 && record.item == state.chain.secondFreeItem)
            expected = chainHasShard[1];
        ASSERT_EQ(headerData[i].shown, expected) << "record " << i;
    }
    ASSERT_TRUE(needed >= 3 && needed <= 8);
    static const char* const English[] = {" Easy", " Normal", " Medium", " Hard", " Legend", " Insane"};
    ASSERT_EQ(state.chain.difficultyText, std::to_string(needed - 2) + English[needed - 3]);

    // Every placed code of a record lies where its position says.
    for (const HeaderDataRecord& record : headerData)
        for (int k = 0; k < 3; ++k)
        {
            if (record.item[k] == 0)
            {
                ASSERT_EQ(record.pos[k], sf::Vector2i());
                continue;
            }
            const CastleCell& cell = castleGrid[record.pos[k].x][record.pos[k].y];
            ASSERT_EQ(k == 0 ? cell.typeBlock : cell.typeItemObject, record.item[k])
                << "slot " << k << " of code " << record.item[k];
        }
    const HeaderDataRecord& exit = headerData.back();
    ASSERT_EQ(exit.shown, 1);
    ASSERT_EQ(exit.item[0], LockCode::CastleExit);
    ASSERT_EQ(exit.item[1], ItemType::GameOver);
    ASSERT_EQ(exit.item[2], 0);
    const sf::Vector2u exitRoom = state.rooms.exitRoom;
    ASSERT_EQ(exit.pos[0], sf::Vector2i(static_cast<int>(exitRoom.x), static_cast<int>(exitRoom.y)));
    ASSERT_EQ(exit.pos[1], exit.pos[0]);
}

void checkFinishable(const CastleGenerator::WorkingState& state)
{
    Fixpoint fixpoint;
    const sf::Vector2u start = state.rooms.startRoom;
    const sf::Vector2u exit = state.rooms.exitRoom;
    fixpoint.run({static_cast<int>(start.x), static_cast<int>(start.y)});
    for (int ring = LockCode::RedRing; ring <= LockCode::GreenRing; ++ring)
        ASSERT_EQ(fixpoint.items.count(ring), 1u) << "ring " << ring;
    for (int shard = ItemType::FirstShard; shard <= ItemType::LastShard; ++shard)
        ASSERT_EQ(fixpoint.items.count(shard), 1u) << "shard " << shard;
    ASSERT_EQ(fixpoint.reached.count({static_cast<int>(exit.x), static_cast<int>(exit.y)}), 1u);
    ASSERT_TRUE(opensLock(LockCode::CastleExit, fixpoint.items)) << "the exit key is out of reach";
}

TEST_F(CastleInvariantsTest, EveryCastleHoldsItsRulesAndCanBeFinished)
{
    CastleGenerator generator(engine, "unused/", nullptr);
    const int seeds = seedCount();
    int restarted = 0;
    for (int seed = 1; seed <= seeds; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        generator.seed(static_cast<std::uint32_t>(seed));
        ASSERT_TRUE(generator.layOutCastle());
        const CastleGenerator::WorkingState& state = generator.state();
        KeyChainPlanner::collectHeaderPositions(castleGrid, state.rooms.exitRoom, headerData);
        if (state.mazeCount > 1)
            ++restarted;

        const std::vector<Cell> all = rooms();
        ASSERT_FALSE(all.empty());
        ASSERT_NO_FATAL_FAILURE(checkMaze(all));
        ASSERT_NO_FATAL_FAILURE(checkChain(state));
        ASSERT_NO_FATAL_FAILURE(checkPlacements(state));
        ASSERT_NO_FATAL_FAILURE(checkObjectives(state));
        ASSERT_NO_FATAL_FAILURE(checkFinishable(state));
        for (int x = 0; x < CastleGrid::Width; ++x)
            for (int y = 0; y < CastleGrid::Height; ++y)
                ASSERT_NE(castleGrid[x][y].typeCell, CellType::Visited);
    }
    RecordProperty("castles_laid_out_again", restarted);
}

TEST_F(CastleInvariantsTest, TheSpanishTextNamesTheSameDifficulty)
{
    static const char* const Spanish[] = {" F\xe1"
                                          "cil",
                                          " Normal",
                                          " Medio",
                                          " Dif\xed"
                                          "cil",
                                          " Leyenda",
                                          " Locura"};
    std::mt19937 spanishEngine;
    CastleGenerator english(engine, "unused/", nullptr, true);
    CastleGenerator spanish(spanishEngine, "unused/", nullptr, false);
    for (int seed = 1; seed <= SpanishSeeds; ++seed)
    {
        english.seed(static_cast<std::uint32_t>(seed));
        spanish.seed(static_cast<std::uint32_t>(seed));
        ASSERT_TRUE(english.layOutCastle());
        ASSERT_TRUE(spanish.layOutCastle());
        const std::string& text = english.state().chain.difficultyText;
        const int number = text[0] - '0';
        ASSERT_TRUE(number >= 1 && number <= 6) << text;
        EXPECT_EQ(spanish.state().chain.difficultyText, std::to_string(number) + Spanish[number - 1])
            << "seed " << seed;
    }
}
} // namespace
