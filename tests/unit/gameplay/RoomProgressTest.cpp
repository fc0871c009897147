// A freshly read room takes in what the run remembers of it.

#include "CastleGrid.hpp"
#include "GameProgress.hpp"
#include "Map.hpp"
#include "RoomProgress.hpp"
#include "SampleRoomSupport.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace
{
using RoomText = test::SampleRoom;
using RoomProgressTest = test::SampleRoomTest;

TEST_F(RoomProgressTest, SavedProgressLowersEnemiesAndDropsTakenThings)
{
    struct Case
    {
        std::uint8_t killed;
        std::uint8_t killedMutants;
        bool killAllLock;
        int npcCount, npcTotal, mutantBudget;
        bool lockDropped;
    };
    // The sample room has five enemies: two killed leave 3, one leaves 4, and seven stop at 0
    // instead of going below. The mutant budget stops at 0 in the same way with three killed.
    const Case cases[] = {
        {2, 0, false, 2, 3, 1, false},
        {5, 0, false, 0, 0, 1, false},
        {7, 3, true, 0, 0, 0, true}, // all dead in a kill-all room: opened for good
        {1, 0, true, 2, 4, 1, false},
    };
    for (const Case& c : cases)
    {
        // Applying a room writes to its cell as well, so each case starts from a fresh grid.
        resetGrid();
        // The sample room's own cell, from which its saved progress is read.
        CastleCell& cell = castleGrid[12][5];
        cell.typeCell = CellType::Room;
        cell.killedEnemies = c.killed;
        cell.killedMutants = c.killedMutants;
        if (c.killAllLock)
        {
            cell.blockedExit = 2;
            cell.typeBlock = LockCode::KillAll;
        }
        RoomText room;
        // One lock and one plain block, so a single node left means that only the lock went.
        room.addNode(100, 200, "Block", "Block009");
        room.addNode(500, 200, "Block");
        Map map(write(room));
        RoomProgress::apply(map);
        EXPECT_EQ(map.npcCount, c.npcCount) << int(c.killed);
        EXPECT_EQ(map.npcTotal, c.npcTotal) << int(c.killed);
        EXPECT_EQ(GameProgress::mutantBudget, c.mutantBudget) << int(c.killed);
        EXPECT_EQ(map.nodes.size(), c.lockDropped ? 1u : 2u) << int(c.killed);
        // The cell's lock entries are cleared too, so the run remembers the exit as open.
        if (c.lockDropped)
        {
            EXPECT_EQ(cell.blockedExit, 0);
            EXPECT_EQ(cell.typeBlock, 0);
        }
        // The flag follows the kind of room: it is set even where the lock has just been dropped.
        EXPECT_EQ(GameProgress::killAllUnlocksExit, c.killAllLock) << int(c.killed);
    }
}

TEST_F(RoomProgressTest, DropRulesForItems)
{
    CastleCell& cell = castleGrid[12][5];
    // Three separate marks act together here: two in the cell, one for the whole run.
    cell.itemTaken = 1;
    cell.extraLifeTaken = 1;
    GameProgress::jumpersHidden = true;
    RoomText room;
    for (const char* sub : {"Block005", "", "MegaImmunity", "Teleporter", "PowerUp_extraLife", "PowerUp_surprise"})
        room.addNode(10, 10, "Item", sub);
    Map map(write(room));
    RoomProgress::apply(map);
    // Compared as a list, so the two items left of six must also keep their order.
    std::vector<std::int32_t> kept;
    for (const Map::Node& node : map.nodes)
        kept.push_back(node.subType);
    EXPECT_EQ(kept, (std::vector<std::int32_t>{39, 50}));

    // Only the Jumper goes when nothing else was taken.
    resetGrid();
    castleGrid[12][5].typeCell = CellType::Room;
    RoomText second;
    second.addNode(10, 10, "Item", "Block017");
    second.addNode(10, 10, "Item", "Block018");
    Map secondMap(write(second));
    RoomProgress::apply(secondMap);
    EXPECT_EQ(secondMap.nodes.size(), 1u);
}

TEST_F(RoomProgressTest, RemovedLockDropsLockedBlocksOnly)
{
    struct Case
    {
        const char* subType;
        bool dropped;
    };
    // Lock codes run from 1 to 30; 0 is a plain movable block.
    const Case cases[] = {
        {"", false}, {"Block000", false}, {"Block001", true}, {"Block030", true}, {"Block031", false},
    };
    for (const Case& c : cases)
    {
        resetGrid();
        castleGrid[12][5].typeCell = CellType::Room;
        castleGrid[12][5].blockRemoved = 1;
        RoomText room;
        room.addNode(100, 200, "Block", c.subType);
        Map map(write(room));
        RoomProgress::apply(map);
        // The block is the room's only node, so an empty list means it was dropped.
        EXPECT_EQ(map.nodes.empty(), c.dropped) << "sub-type \"" << c.subType << "\"";
    }
}

TEST_F(RoomProgressTest, TeleportTargetAndVisits)
{
    RoomText room;
    room.addNode(10, 10, "Item", "Teleporter", ", \"GotoRoomX\": 7");
    // This item is no teleporter, so its 9 must not be taken over. The teleporter names only X,
    // and Y stays 1, giving (7, 1) and not (7, 9).
    room.addNode(20, 20, "Item", "Block001", ", \"GotoRoomY\": 9");
    Map first(write(room));
    RoomProgress::apply(first);
    EXPECT_EQ(GameProgress::teleportTarget, sf::Vector2u(7, 1));
    EXPECT_EQ(GameProgress::roomsVisited, 1u);
    EXPECT_TRUE(castleGrid[12][5].visited);
    EXPECT_TRUE(castleGrid[12][5].current);
    // The same room read again: its cell is already marked as visited, so the count stays at 1.
    Map again(write(room));
    RoomProgress::apply(again);
    EXPECT_EQ(GameProgress::roomsVisited, 1u);
}

TEST_F(RoomProgressTest, RoomOutsideTheGridTouchesNoCell)
{
    RoomText room;
    room.x = 40;
    room.y = 3;
    // Covers both reading and applying, so the warning may come from either step.
    testing::internal::CaptureStderr();
    Map map(write(room));
    RoomProgress::apply(map);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("outside the castle"), std::string::npos);
    // With no cell there are no saved kills to subtract, so all five enemies remain, and the visit
    // is not counted.
    EXPECT_EQ(map.npcTotal, 5);
    EXPECT_EQ(GameProgress::roomsVisited, 0u);
}

// A file that did not parse names no room: nothing of the castle or the
// run changes, not even the cell at the place the file's name gives.
TEST_F(RoomProgressTest, BrokenFileChangesNothing)
{
    CastleCell& cell = castleGrid[12][5];
    cell.killedEnemies = 2;
    cell.blockedExit = 1;
    cell.typeBlock = LockCode::KillAll;
    GameProgress::immortalBudget = 3;
    GameProgress::teleportTarget = {4, 4};
    RoomText room;
    room.addNode(10, 10, "Item", "Teleporter", ", \"GotoRoomX\": 7");
    const std::string path = write(room);
    const std::string text = room.text();
    std::ofstream(path) << text.substr(0, text.size() - 4);
    testing::internal::CaptureStderr();
    Map map(path);
    testing::internal::GetCapturedStderr();
    RoomProgress::apply(map);
    EXPECT_FALSE(cell.visited);
    EXPECT_FALSE(cell.current);
    EXPECT_EQ(cell.roomVariant, "");
    EXPECT_EQ(cell.blockedExit, 1);
    EXPECT_EQ(cell.typeBlock, LockCode::KillAll);
    EXPECT_EQ(castleGrid[0][0].current, 0);
    EXPECT_EQ(GameProgress::roomsVisited, 0u);
    EXPECT_EQ(GameProgress::immortalBudget, 3);
    EXPECT_EQ(GameProgress::teleportTarget, sf::Vector2u(4, 4));
    EXPECT_FALSE(GameProgress::killAllUnlocksExit);
}

TEST_F(RoomProgressTest, TheCellTakesTheRoomsVariant)
{
    RoomText room;
    room.keys = {"\"RoomVariant\": \"generic_room_0101_1\""};
    // Keeps what reading prints out of the test output; the text is dropped unchecked, and
    // capturing ends before the room is applied.
    testing::internal::CaptureStderr();
    Map map(write(room));
    testing::internal::GetCapturedStderr();
    RoomProgress::apply(map);
    EXPECT_EQ(castleGrid[12][5].roomVariant, "generic_room_0101_1");
}
} // namespace
