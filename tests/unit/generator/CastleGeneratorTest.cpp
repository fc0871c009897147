#include "CastleGenerator.hpp"
#include "GridFixture.hpp"
#include "ItemType.hpp"
#include "KeyChainPlanner.hpp"
#include "MazeCarver.hpp"
#include "Placements.hpp"
#include "RearDetails.hpp"
#include "RoomBuilder.hpp"
#include "RoomPicker.hpp"
#include "RoomTemplate.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using GridFixture::at;
using GridFixture::Cell;
using GridFixture::corridor;

class CastleGeneratorTest : public GridFixture::SharedCastle
{
protected:
    // Members are built in the order they are declared, so the engine has to stand before the
    // generator that receives it. The fixed seed makes runs repeatable.
    std::mt19937 engine{12345};
    // The steps tested with this folder name work on the grid and need no room templates.
    CastleGenerator generator{engine, "unused/", nullptr};
};

// A chain as the key-chain step lays it out: lock order[i] guards order[i + 1],
// the record before the second chain's first lock is cut, and the shards the
// chain records do not carry lie free.
std::vector<KeyChainRecord> chainOf(const std::vector<int>& order, int secondFree, const std::vector<int>& shardRecords)
{
    std::vector<KeyChainRecord> chain;
    for (std::size_t i = 0; i < order.size(); ++i)
        chain.push_back({order[i], i + 1 < order.size() ? order[i + 1] : 0, 0});
    for (KeyChainRecord& record : chain)
        if (record.item == secondFree)
            record.item = 0;
    chain.push_back({0, order[0], 0});
    chain.push_back({0, secondFree, 0});
    chain.push_back({LockCode::TempleDoor, ItemType::ExitKey, 0});
    int shard = ItemType::FirstShard;
    for (const int index : shardRecords)
        chain[static_cast<std::size_t>(index)].extra = shard++;
    for (; shard <= ItemType::LastShard; ++shard)
        chain.push_back({0, 0, shard});
    return chain;
}

TEST_F(CastleGeneratorTest, DifficultyIsHowDeepTheShardsLieInBothChains)
{
    struct Case
    {
        const char* name;
        std::vector<int> order;
        int secondFree;
        std::vector<int> shardRecords;
        int sum;
        const char* english;
        const char* spanish;
        std::vector<int> shownChainRecords;
        bool firstFreeShown;
        bool secondFreeShown;
    };
    const std::vector<int> straight = {1, 2, 3, 4, 5, 6, 7, 8};
    const Case cases[] = {
        {"all shards in the second chain",
         straight,
         4,
         {3, 4, 5},
         3,
         "1 Easy",
         "1 F\xe1"
         "cil",
         {3, 4, 5},
         false,
         true},
        {"no shard in the second chain",
         straight,
         7,
         {0, 2, 5},
         6,
         "4 Hard",
         "4 Dif\xed"
         "cil",
         {0, 1, 2, 3, 4, 5},
         true,
         false},
        {"weapons first, shards at both ends",
         {7, 1, 2, 3, 8, 4, 5, 6},
         8,
         {1, 3, 7},
         8,
         "6 Insane",
         "6 Locura",
         {0, 1, 2, 3, 4, 5, 6, 7},
         true,
         true},
        {"shards in both chains", straight, 3, {0, 1, 3}, 4, "2 Normal", "2 Normal", {0, 1, 2, 3}, true, true},
    };
    for (const Case& c : cases)
        for (const bool english : {true, false})
        {
            SCOPED_TRACE(std::string(c.name) + (english ? " (English)" : " (Spanish)"));
            KeyChainPlan plan;
            KeyChainPlanner scorer(plan, headerData, engine, english);
            plan.chainOrder = c.order;
            plan.secondFreeItem = c.secondFree;
            plan.keyChain = chainOf(c.order, c.secondFree, c.shardRecords);
            headerData.assign(3, HeaderDataRecord()); // left over from an earlier castle

            EXPECT_EQ(scorer.computeDifficulty(), c.sum);
            EXPECT_EQ(plan.difficultyText, english ? c.english : c.spanish);

            ASSERT_EQ(headerData.size(), plan.keyChain.size());
            for (std::size_t i = 0; i < plan.keyChain.size(); ++i)
            {
                const KeyChainRecord& record = plan.keyChain[i];
                EXPECT_EQ(headerData[i].item[0], record.lock);
                EXPECT_EQ(headerData[i].item[1], record.item);
                EXPECT_EQ(headerData[i].item[2], record.extra);
                bool shown = true;
                if (i < 8)
                    shown = std::count(c.shownChainRecords.begin(), c.shownChainRecords.end(), int(i)) != 0;
                else if (record.lock == 0 && record.item == c.order[0])
                    shown = c.firstFreeShown;
                else if (record.lock == 0 && record.item == c.secondFree)
                    shown = c.secondFreeShown;
                EXPECT_EQ(headerData[i].shown, shown ? 1 : 0) << "record " << i;
            }
        }
}

// A dead end R with the straight corridor M, F, G behind it and a side room H
// off G, so that only R starts a shape.
TEST_F(CastleGeneratorTest, LocksGoIntoTheEntranceOfADeadEndCorridor)
{
    struct Case
    {
        const char* name;
        int toward; // from R to M
        int code;   // F's side that faces M
        KeyChainRecord record;
        bool fits;
    };
    const Case cases[] = {
        {"down", Direction::Down, Direction::Top, {5, 3, ItemType::FirstShard}, true},
        {"up, the temple", Direction::Top, Direction::Down, {LockCode::TempleDoor, ItemType::ExitKey, 0}, true},
        {"left, item cut", Direction::Left, Direction::Right, {4, 0, 21}, true},
        {"right", Direction::Right, Direction::Left, {6, 2, 0}, true},
        {"middle holds an object", Direction::Down, Direction::Top, {5, 3, 0}, false},
        {"far room is the start", Direction::Right, Direction::Left, {5, 3, 0}, false},
    };
    const int dx[5] = {0, 0, 1, 0, -1};
    const int dy[5] = {0, -1, 0, 1, 0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        Landmarks rooms;
        Placements placer(castleGrid, engine, rooms, pathKeys);
        const auto step = [&](const Cell& from, int side) {
            return Cell{from.first + dx[side], from.second + dy[side]};
        };
        const Cell r = {15, 13};
        const Cell m = step(r, c.toward);
        const Cell f = step(m, c.toward);
        const Cell g = step(f, c.toward);
        const Cell h =
            step(g, c.toward == Direction::Down || c.toward == Direction::Top ? Direction::Right : Direction::Down);
        corridor({r, m, f, g, h});
        if (!c.fits && c.toward == Direction::Down)
            at(m).typeItemObject = ItemType::Torch;
        if (!c.fits && c.toward == Direction::Right)
            rooms.startRoom = sf::Vector2u(static_cast<unsigned>(f.first), static_cast<unsigned>(f.second));

        ASSERT_EQ(placer.placeLock(c.record.lock, c.record.item, c.record.extra), c.fits);
        if (!c.fits)
        {
            EXPECT_EQ(at(f).typeBlock, 0);
            EXPECT_EQ(at(r).reserved, 0);
            continue;
        }
        EXPECT_EQ(at(f).typeBlock, c.record.lock);
        EXPECT_EQ(at(f).blockedExit, c.code);
        EXPECT_EQ(at(m).typeItemObject, c.record.item);
        EXPECT_EQ(at(r).typeItemObject, c.record.extra);
        for (const Cell& cell : {r, m, f})
            EXPECT_EQ(at(cell).reserved, 1);
        EXPECT_EQ(at(g).reserved, 0);
        EXPECT_EQ(at(g).typeBlock, 0);
        const sf::Vector2u middle(static_cast<unsigned>(m.first), static_cast<unsigned>(m.second));
        EXPECT_EQ(rooms.templeRoom, c.record.item == ItemType::ExitKey ? middle : sf::Vector2u());
    }
}

// Column 29 holds one vertical corridor room, (29,6): the exit goes there
// only while the room is free, and never takes the place of what it holds.
TEST_F(CastleGeneratorTest, TheExitRoomIsAFreeVerticalCorridorRoomOfTheLastColumn)
{
    struct Case
    {
        const char* name;
        std::function<void(Landmarks&, CastleCell&)> occupy;
        bool placed;
    };
    const Case cases[] = {
        {"free", [](Landmarks&, CastleCell&) {}, true},
        {"the start room",
         [](Landmarks& rooms, CastleCell&) {
             rooms.startRoom = {29, 6};
         },
         false},
        {"a ring", [](Landmarks&, CastleCell& cell) { cell.typeItemObject = ItemType::RedRing; }, false},
        {"a ring lock",
         [](Landmarks&, CastleCell& cell) {
             cell.typeBlock = LockCode::BlueRing;
             cell.blockedExit = Direction::Top;
         },
         false},
        {"a free shard", [](Landmarks&, CastleCell& cell) { cell.typeItemObject = 22; }, false},
        {"a lock corridor", [](Landmarks&, CastleCell& cell) { cell.reserved = 1; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        corridor({{29, 5}, {29, 6}, {29, 7}, {28, 7}, {27, 7}});
        Landmarks rooms;
        Placements placer(castleGrid, engine, rooms, pathKeys);
        CastleCell& room = at({29, 6});
        c.occupy(rooms, room);
        const CastleCell before = room;

        ASSERT_EQ(placer.placeExitRoom(), c.placed);
        if (c.placed)
        {
            EXPECT_EQ(rooms.exitRoom, sf::Vector2u(29, 6));
            EXPECT_EQ(room.typeItemObject, ItemType::GameOver);
            EXPECT_EQ(room.typeBlock, LockCode::CastleExit);
            EXPECT_EQ(room.blockedExit, Direction::Right);
            continue;
        }
        EXPECT_EQ(room.typeItemObject, before.typeItemObject);
        EXPECT_EQ(room.typeBlock, before.typeBlock);
        EXPECT_EQ(room.blockedExit, before.blockedExit);
        EXPECT_EQ(at({29, 5}).typeBlock, 0);
    }
}

// One row of rooms from the start (3,5) to (11,5), with ring locks on some of
// its passages and the rings somewhere along it.
TEST_F(CastleGeneratorTest, RingsMustBeReachableInSomeOrderOrTheAttemptIsUndone)
{
    struct Lock
    {
        Cell a, b;
        int ring;
    };
    struct Ring
    {
        int x;
        int ring;
    };
    struct Case
    {
        const char* name;
        std::vector<Lock> locks;
        std::vector<Ring> rings;
        bool reached;
    };
    const Case cases[] = {
        {"a ring behind its own lock", {{{6, 5}, {7, 5}, 13}}, {{9, 13}}, false},
        {"a ring behind a lock whose ring lies behind the first",
         {{{5, 5}, {6, 5}, 13}, {{8, 5}, {9, 5}, 14}},
         {{7, 14}, {10, 13}},
         false},
        {"each ring opens the way to the next",
         {{{6, 5}, {7, 5}, 14}, {{8, 5}, {9, 5}, 15}},
         {{10, 13}, {8, 15}, {4, 14}},
         true},
        {"no lock in the way", {{{10, 5}, {11, 5}, 13}}, {{4, 13}, {9, 14}, {5, 15}}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        corridor({{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}, {11, 5}});
        Landmarks rooms;
        Placements placer(castleGrid, engine, rooms, pathKeys);
        std::vector<sf::Vector2u>& lockedRooms = placer.lockedRooms();
        rooms.startRoom = {3, 5};
        std::vector<sf::Vector2u> rings;
        for (const Lock& lock : c.locks)
        {
            GridFixture::lockPassage(lock.a, lock.b, lock.ring);
            lockedRooms.push_back(sf::Vector2u(lock.a.first, lock.a.second));
            lockedRooms.push_back(sf::Vector2u(lock.b.first, lock.b.second));
        }
        for (const Ring& ring : c.rings)
        {
            at({ring.x, 5}).typeItemObject = ring.ring;
            lockedRooms.push_back(sf::Vector2u(ring.x, 5));
            rings.push_back(sf::Vector2u(ring.x, 5));
        }

        ASSERT_EQ(placer.reachRings(rings), c.reached);
        if (c.reached)
        {
            std::vector<std::int32_t> keys = pathKeys;
            std::sort(keys.begin(), keys.end());
            std::vector<std::int32_t> expected;
            for (const Ring& ring : c.rings)
                expected.push_back(ring.ring);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(keys, expected);
            EXPECT_EQ(lockedRooms.size(), 2 * c.locks.size() + c.rings.size());
            continue;
        }
        EXPECT_TRUE(lockedRooms.empty());
        for (int x = 3; x <= 11; ++x)
        {
            EXPECT_EQ(at({x, 5}).typeItemObject, 0) << x;
            EXPECT_EQ(at({x, 5}).typeBlock, 0) << x;
            EXPECT_EQ(at({x, 5}).blockedExit, 0) << x;
            EXPECT_NE(at({x, 5}).typeCell, CellType::Visited) << x;
        }
    }
}

// No rule redraws forever: in a castle without rooms each one gives up.
TEST_F(CastleGeneratorTest, EveryRuleGivesUpWhenNoRoomQualifies)
{
    struct Case
    {
        const char* name;
        std::function<bool(Placements&)> rule;
    };
    Landmarks rooms;
    KeyChainPlan plan;
    const Case cases[] = {
        {"blockable room",
         [&](Placements&) { return RoomPicker(castleGrid, engine, rooms.startRoom).findBlockableRoom().has_value(); }},
        {"start and rings", [](Placements& p) { return p.placeStartAndRings(); }},
        {"chain lock", [](Placements& p) { return p.placeLock(3, 4, 0); }},
        {"chain",
         [&](Placements& p) {
             return KeyChainPlanner(plan, headerData, engine).buildKeyChain() && p.placeChain(plan.keyChain);
         }},
        {"exit room", [](Placements& p) { return p.placeExitRoom(); }},
        {"passages", [](Placements& p) { return p.lockPassages(1, LockCode::KillAll, 0); }},
        {"teleporters", [](Placements& p) { return p.placeTeleporters(); }},
        {"items", [](Placements& p) { return p.scatterItems(); }},
    };
    Placements placer(castleGrid, engine, rooms, pathKeys);
    for (const Case& c : cases)
        EXPECT_FALSE(c.rule(placer)) << c.name;

    // One free room is not enough for a teleporter pair.
    GridFixture::open({9, 9});
    EXPECT_FALSE(placer.placeTeleporters());
    EXPECT_EQ(at({9, 9}).typeItemObject, 0);
}

TEST_F(CastleGeneratorTest, EachGenerationStartsWithEmptyObjectivesAndKeys)
{
    headerData.assign(40, HeaderDataRecord());
    pathKeys = {ItemType::Treasure, ItemType::RedRing};

    ASSERT_TRUE(generator.layOutCastle());

    EXPECT_EQ(headerData.size(), generator.state().chain.keyChain.size());
    // The ring searches ran before anything but the rings lay in the castle.
    std::vector<std::int32_t> keys = pathKeys;
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::int32_t>{LockCode::RedRing, LockCode::BlueRing, LockCode::GreenRing}));
}

bool sameCell(const CastleCell& a, const CastleCell& b)
{
    return a.typeCell == b.typeCell && a.typeExitTop == b.typeExitTop && a.typeExitDown == b.typeExitDown
           && a.typeExitLeft == b.typeExitLeft && a.typeExitRight == b.typeExitRight && a.reserved == b.reserved
           && a.lightingLevel == b.lightingLevel && a.typeItemObject == b.typeItemObject && a.typeBlock == b.typeBlock
           && a.hideTypeItemObject == b.hideTypeItemObject && a.blockedExit == b.blockedExit
           && a.teleportTarget == b.teleportTarget && a.numTeleport == b.numTeleport && a.routeMark == b.routeMark;
}

TEST_F(CastleGeneratorTest, OneSeedGivesOneCastleCellForCell)
{
    const auto layOut = [this](std::uint32_t seed) {
        generator.seed(seed);
        EXPECT_TRUE(generator.layOutCastle());
        KeyChainPlanner::collectHeaderPositions(castleGrid, generator.state().rooms.exitRoom, headerData);
        return castleGrid;
    };
    const CastleGrid first = layOut(99);
    const CastleGenerator::WorkingState firstState = generator.state();
    const std::vector<HeaderDataRecord> firstObjectives = headerData;
    layOut(7);
    const CastleGrid second = layOut(99);

    int differences = 0;
    for (std::size_t x = 0; x < CastleGrid::Width; ++x)
        for (std::size_t y = 0; y < CastleGrid::Height; ++y)
            if (!sameCell(first[x][y], second[x][y]))
                ++differences;
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(generator.state().rooms.startRoom, firstState.rooms.startRoom);
    EXPECT_EQ(generator.state().rooms.exitRoom, firstState.rooms.exitRoom);
    EXPECT_EQ(generator.state().rooms.templeRoom, firstState.rooms.templeRoom);
    EXPECT_EQ(generator.state().chain.chainOrder, firstState.chain.chainOrder);
    EXPECT_EQ(generator.state().chain.difficultyText, firstState.chain.difficultyText);
    ASSERT_EQ(headerData.size(), firstObjectives.size());
    for (std::size_t i = 0; i < headerData.size(); ++i)
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(headerData[i].item[k], firstObjectives[i].item[k]);
            EXPECT_EQ(headerData[i].pos[k], firstObjectives[i].pos[k]);
        }

    // And another seed another castle.
    const CastleGrid other = layOut(7);
    differences = 0;
    for (std::size_t x = 0; x < CastleGrid::Width; ++x)
        for (std::size_t y = 0; y < CastleGrid::Height; ++y)
            if (!sameCell(first[x][y], other[x][y]))
                ++differences;
    EXPECT_GT(differences, 0);
}

int differingCells(const CastleGrid& a, const CastleGrid& b)
{
    int differences = 0;
    for (std::size_t x = 0; x < CastleGrid::Width; ++x)
        for (std::size_t y = 0; y < CastleGrid::Height; ++y)
            if (!sameCell(a[x][y], b[x][y]) || a[x][y].roomVariant != b[x][y].roomVariant
                || a[x][y].totalEnemies != b[x][y].totalEnemies)
                ++differences;
    return differences;
}

// Each part works on the grid, keys and objectives it is handed: a castle
// laid out and built on records of its own is the castle the generator lays
// out on the shared ones, and the shared ones are left alone.
TEST_F(CastleGeneratorTest, EveryPartWorksOnTheRecordsItIsGiven)
{
    constexpr std::uint32_t Seed = 31;
    generator.seed(Seed);
    ASSERT_TRUE(generator.layOutCastle());
    const CastleGenerator::WorkingState shared = generator.state();
    const CastleGrid sharedGrid = castleGrid;
    const std::vector<std::int32_t> sharedKeys = pathKeys;

    SetUp(); // the shared records back as the program starts with them
    const CastleGrid untouched = castleGrid;
    CastleGrid grid;
    std::vector<HeaderDataRecord> objectives;
    std::vector<std::int32_t> keys;
    KeyChainPlan plan;
    Landmarks rooms;
    std::mt19937 own;
    // The one maze the generator needed for this seed, laid out as it does.
    ASSERT_EQ(shared.mazeCount, 1);
    own.seed(Seed);
    KeyChainPlanner planner(plan, objectives, own);
    Placements placements(grid, own, rooms, keys);
    ASSERT_TRUE(MazeCarver(grid, own).carveMaze());
    ASSERT_TRUE(planner.buildKeyChain());
    ASSERT_TRUE(placements.placeStartAndRings());
    planner.computeDifficulty();
    ASSERT_TRUE(placements.placeChain(plan.keyChain) && placements.placeExitRoom()
                && placements.lockPassages(GenerationRules::KillPassages, LockCode::KillAll, 0)
                && placements.lockPassages(GenerationRules::LeverPassages, LockCode::Lever, ItemType::Lever)
                && placements.placeTeleporters() && placements.scatterItems());

    EXPECT_EQ(differingCells(grid, sharedGrid), 0);
    EXPECT_EQ(keys, sharedKeys);
    EXPECT_EQ(plan.difficultyText, shared.chain.difficultyText);
    EXPECT_EQ(rooms.startRoom, shared.rooms.startRoom);
    EXPECT_EQ(rooms.exitRoom, shared.rooms.exitRoom);
    EXPECT_EQ(objectives.size(), plan.keyChain.size());

    // A room built on it, from the shipped templates, changes only its own cell.
    RearDetails details;
    const std::string data = std::string(QW_TEST_FIXTURES) + "/../../Data/";
    ASSERT_EQ(details.load(data + "textures/map/rear_detail/"), "");
    RoomTemplate::Library templates(data + "maps/prefabRooms/", details);
    RoomBuilder builder(grid, own, rooms, templates);
    ASSERT_TRUE(builder.buildRoom(rooms.startRoom.x, rooms.startRoom.y));
    EXPECT_FALSE(builder.roomState().roomNodes.empty());
    EXPECT_FALSE(grid[rooms.startRoom.x][rooms.startRoom.y].roomVariant.empty());
    KeyChainPlanner::collectHeaderPositions(grid, rooms.exitRoom, objectives);
    EXPECT_EQ(objectives.back().pos[0],
              sf::Vector2i(static_cast<int>(rooms.exitRoom.x), static_cast<int>(rooms.exitRoom.y)));

    EXPECT_EQ(differingCells(castleGrid, untouched), 0);
    EXPECT_TRUE(headerData.empty());
    EXPECT_TRUE(pathKeys.empty());
}

class CastleFolderTest : public CastleGeneratorTest
{
protected:
    void SetUp() override
    {
        CastleGeneratorTest::SetUp();
        root = tempPath("qw_generator");
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        fs::remove_all(root);
        CastleGeneratorTest::TearDown();
    }
    static void touch(const fs::path& path) { std::ofstream(path) << "old"; }

    fs::path root;
};

TEST_F(CastleFolderTest, AGenerationReplacesTheCastleFolderAndBuildsEveryRoom)
{
    const fs::path castle = root / "maps" / "current";
    // The old castle holds a sub-folder with a file and a link, so clearing it takes more than
    // deleting plain files.
    fs::create_directories(castle / "old");
    touch(castle / "room_3_3.vqm");
    touch(castle / "old" / "room_5_5.vqm");
    touch(root / "kept.txt");
    fs::create_symlink(root / "kept.txt", castle / "link");
    // Counts the calls of the callback handed to the generator; at least one is expected during a
    // generation.
    int drained = 0;
    CastleGenerator whole(engine, std::string(QW_TEST_FIXTURES) + "/../../Data/", [&drained] { ++drained; });
    // Passed with a trailing slash here and without one in CastleFilesTest; the generator has to
    // accept both.
    whole.setCastleFolder(castle.string() + "/");

    ASSERT_TRUE(whole.generateCastle());

    EXPECT_TRUE(fs::is_directory(castle));
    EXPECT_FALSE(fs::exists(castle / "old"));
    // exists on the plain path would follow the link to kept.txt and report that file.
    EXPECT_FALSE(fs::exists(fs::symlink_status(castle / "link")));
    EXPECT_TRUE(fs::exists(root / "kept.txt")); // a link is removed, not followed
    EXPECT_TRUE(fs::exists(castle / "GameMap.ini"));
    EXPECT_TRUE(fs::exists(castle / "SettingsMap.ini"));
    EXPECT_GT(drained, 0);

    int rooms = 0;
    for (int x = 0; x < CastleGrid::Width; ++x)
        for (int y = 0; y < CastleGrid::Height; ++y)
            if (PathSearch::covers(x, y) && castleGrid[x][y].typeCell == CellType::Room)
            {
                ++rooms;
                EXPECT_TRUE(fs::exists(castle / ("room_" + std::to_string(x) + "_" + std::to_string(y) + ".vqm")));
            }
    EXPECT_EQ(whole.state().roomCount, rooms);
    // back() must not be called on an empty list, so this check has to stop the test.
    ASSERT_FALSE(headerData.empty());
    // The castle exit comes after the records of the key chain, as the last objective.
    EXPECT_EQ(headerData.back().item[0], LockCode::CastleExit);
}

TEST_F(CastleFolderTest, AMissingCastleFolderIsMade)
{
    // Neither "maps" nor "current" exists yet, so the missing parent has to be made as well.
    EXPECT_TRUE(clearCastleFolder((root / "maps" / "current").string() + "/"));
    EXPECT_TRUE(fs::is_directory(root / "maps" / "current"));

    // A plain file stands where the folder should be, which has to be reported as a failure.
    touch(root / "file");
    EXPECT_FALSE(clearCastleFolder((root / "file").string()));
}
} // namespace
