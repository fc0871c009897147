// The room builder on hand-made templates: one room (5, 5) of an otherwise
// empty castle, built from a data folder that holds only the template the
// test writes and the shipped rear-detail lists.

#include "GridFixture.hpp"
#include "ItemType.hpp"
#include "RearDetails.hpp"
#include "RoomBuilder.hpp"
#include "RoomTemplate.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The data folder the game ships with, reached from the fixtures folder; the tests copy two
// rear-detail lists out of it and nothing else.
const std::string ShippedData = std::string(QW_TEST_FIXTURES) + "/../../Data/";
constexpr unsigned RoomX = 5;
constexpr unsigned RoomY = 5;

// A template as the reader takes it: 25 rows of 46 codes.
struct Codes
{
    // Zero is a free tile, so a default Codes gives a room with nothing in it but what the builder
    // adds.
    int cell[25][46] = {};
    // A run of one code in row r from column c (both from 1).
    Codes& run(int row, int column, int length, int code)
    {
        // There is no bounds check: the row must be 1 to 25 and column + length - 1 at most 46.
        // run(20, 2, 30, 1) fills cell[19][1] to cell[19][30].
        for (int i = 0; i < length; ++i)
            cell[row - 1][column - 1 + i] = code;
        // Returning the object lets calls chain, and a later run overwrites an earlier one where
        // they cross.
        return *this;
    }
    // Writes a comma after each value but the last of the whole text, so rows 1 to 24 end in a
    // comma before their line break and row 25 does not.
    std::string text() const
    {
        std::string out;
        for (int r = 0; r < 25; ++r)
        {
            for (int c = 0; c < 46; ++c)
            {
                out += std::to_string(cell[r][c]);
                if (r < 24 || c < 45)
                    out += ',';
            }
            out += '\n';
        }
        return out;
    }
};

class RoomBuilderTest : public GridFixture::SharedCastle
{
protected:
    void SetUp() override
    {
        SharedCastle::SetUp();
        data = tempPath("qw-room-builder");
        fs::remove_all(data);
        const fs::path details = data / "textures/map/rear_detail";
        fs::create_directories(details);
        for (const char* name : {"rear_detail_ground.json", "rear_detail_roof.json"})
            fs::copy_file(ShippedData + "textures/map/rear_detail/" + name, details / name);
        ASSERT_EQ(rearDetails.load(details.string() + "/"), "");
        // A dead end with its door on the left, low down: no ledges.
        CastleCell& cell = room();
        cell.typeCell = CellType::Room;
        cell.typeExitTop = cell.typeExitRight = cell.typeExitDown = ExitCode::None;
        cell.typeExitLeft = 3;
    }
    void TearDown() override { fs::remove_all(data); }

    // The grid is indexed by x first, then y. The reference leads to the live cell, so assignments
    // through it are what the next build sees.
    static CastleCell& room() { return castleGrid[RoomX][RoomY]; }

    // The pattern has one digit for each side, in the order top, right, down, left. The file is
    // number 1 and is truncated on each call, so a test can replace its template between builds.
    // The stream is a temporary: it is closed at the end of the statement, before a build can read
    // the file.
    void writeTemplate(const std::string& text, const std::string& pattern = "0001")
    {
        const fs::path folder = data / "maps/prefabRooms/Generic_rooms" / pattern;
        fs::create_directories(folder);
        std::ofstream(folder / ("generic_room_" + pattern + "_1.CSV")) << text;
    }
    // A platform of `length` tiles in row 20, from column 2.
    void platform(int length)
    {
        // Template row r has its top at y = 40 * r and column c its left edge at x = 40 * c, so
        // the platform's surface is at y 800 and it starts at x 80. A length of 0 leaves the
        // template empty.
        Codes codes;
        if (length > 0)
            codes.run(20, 2, length, 1);
        writeTemplate(codes.text());
    }

    bool build(std::uint32_t seed)
    {
        engine.seed(seed);
        // Read afresh: the tests write templates between builds.
        builder.reset();
        templates.emplace(data.string() + "/maps/prefabRooms/", rearDetails);
        builder = std::make_unique<RoomBuilder>(castleGrid, engine, rooms, *templates);
        return builder->buildRoom(RoomX, RoomY);
    }
    const std::vector<RoomNode>& nodes() const { return builder->roomState().roomNodes; }
    int freeSpots() const { return builder->roomState().freeSpotCount; }
    int count(const std::string& type, const std::string& prefix) const
    {
        return static_cast<int>(std::count_if(nodes().begin(), nodes().end(), [&](const RoomNode& node) {
            return node.type == type && node.subType.compare(0, prefix.size(), prefix) == 0
                   && (!prefix.empty() || node.subType.empty());
        }));
    }
    const RoomNode* find(const std::string& subType, const std::string& type = std::string()) const
    {
        for (const RoomNode& node : nodes())
            if (node.subType == subType && (type.empty() || node.type == type))
                return &node;
        return nullptr;
    }

    fs::path data;
    std::mt19937 engine;
    RearDetails rearDetails;
    Landmarks rooms;
    std::optional<RoomTemplate::Library> templates;
    std::unique_ptr<RoomBuilder> builder;
};

bool overlaps(const RoomNode& node, sf::Vector2i position, sf::Vector2i size)
{
    return node.position.x <= position.x + size.x && position.x <= node.position.x + node.size.x
           && node.position.y <= position.y + size.y && position.y <= node.position.y + node.size.y;
}

TEST_F(RoomBuilderTest, WallsLeaveTheirDoorGaps)
{
    CastleCell& cell = room();
    cell.typeExitTop = 2;
    cell.typeExitRight = 1;
    cell.typeExitDown = 3;
    cell.typeExitLeft = 0;
    writeTemplate(Codes().text(), "1110");
    ASSERT_TRUE(build(1));
    using Box = std::tuple<int, int, int, int>;
    std::set<Box> solids;
    for (const RoomNode& node : nodes())
        if (node.kind == RoomNode::Solid)
            solids.insert({node.position.x, node.position.y, node.size.x, node.size.y});
    const std::set<Box> expected = {
        {0, 1040, 1620, 40}, {1695, 1040, 225, 40},                      // a floor gap 75 wide
        {0, 0, 910, 40},     {1010, 0, 910, 40},    {890, 120, 140, 40}, // 100 wide, a ledge below
        {0, 0, 40, 1060},                                                // no door on the left
        {1880, 0, 40, 140},  {1880, 240, 40, 820},  {1800, 240, 80, 40}, // a ledge under the door
    };
    EXPECT_EQ(solids, expected);
}

TEST_F(RoomBuilderTest, PowerUpsAndBlocksFollowTheFreeSpots)
{
    // Spots lie 70 apart from the platform's left edge while x < left + width - 70. Four tiles are
    // 160 wide from x 80, so x must stay below 170: 80 and 150 give 2 spots. With 29 tiles the
    // limit is 1170 and 16 spots fit; with 30 it is 1210 and the 17th, at x 1200, fits too.
    const struct
    {
        int platform; // tiles
        int spots;
        int blocks;
    } cases[] = {{0, 0, 0}, {2, 1, 0}, {4, 2, 2}, {10, 5, 2}, {18, 10, 4}, {29, 16, 6}, {30, 17, 6}};
    const char* const everyRoom[] = {"PowerUp_increaseJump"};
    const char* const roomyRooms[] = {"PowerUp_surprise", "PowerUp_reductionJump", "PowerUp_reductionSpeed",
                                      "PowerUp_loseLife", "PowerUp_strength"};
    for (const auto& test : cases)
    {
        platform(test.platform);
        for (std::uint32_t seed = 1; seed <= 3; ++seed)
        {
            SCOPED_TRACE("platform " + std::to_string(test.platform) + ", seed " + std::to_string(seed));
            ASSERT_TRUE(build(seed));
            // The expectations below are chosen by the number of spots, so a wrong count has to
            // end the test here.
            ASSERT_EQ(freeSpots(), test.spots);
            EXPECT_EQ(count("Block", ""), test.blocks);
            // The jump power-up is expected even on an empty template with no free spots.
            EXPECT_NE(find(everyRoom[0]), nullptr);
            // 16 is the last count of a small room. The cases with 29 and 30 tiles sit on either
            // side of that limit.
            if (test.spots <= 16)
            {
                // The jump power-up was found just above, so a total of one leaves room for no
                // other power-up.
                EXPECT_EQ(count("Item", "PowerUp_"), 1);
            }
            else
            {
                for (const char* name : roomyRooms)
                    EXPECT_NE(find(name), nullptr) << name;
            }
        }
    }
}

TEST_F(RoomBuilderTest, EnemyNumbersNeverWrapBelowZero)
{
    // The many seeds are there to bring up negative draws, which must end as 0 enemies and not as
    // a huge or negative number.
    platform(0); // no free spots: the draw reaches down to -6
    for (std::uint32_t seed = 1; seed <= 30; ++seed)
    {
        // The cell outlives the build, so both counts are cleared to keep an earlier seed's result
        // from passing for this one.
        room().totalEnemies = room().simultEnemies = 0;
        ASSERT_TRUE(build(seed));
        EXPECT_EQ(room().totalEnemies, 0) << "seed " << seed;
        EXPECT_EQ(room().simultEnemies, 0) << "seed " << seed;
    }

    platform(30); // 17 spots: 2 to 8 enemies
    for (std::uint32_t seed = 1; seed <= 30; ++seed)
    {
        ASSERT_TRUE(build(seed));
        EXPECT_GE(room().totalEnemies, 2);
        EXPECT_LE(room().totalEnemies, 8);
        // Integer division rounds down: 7 enemies give 3 at a time, 8 give 4.
        EXPECT_EQ(room().simultEnemies, room().totalEnemies / 2);
    }
}

TEST_F(RoomBuilderTest, AKillLockRoomHasFourOrSixMortalEnemiesAndNoKillPowerUp)
{
    platform(30);
    // The lock sits on the left side because that is the one door SetUp() opens.
    room().typeBlock = LockCode::KillAll;
    room().blockedExit = Direction::Left;
    for (std::uint32_t seed = 1; seed <= 30; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Cleared before each build, so a value other than 0 afterwards can only have been set by
        // that build.
        room().inmortalEnemies = 0;
        ASSERT_TRUE(build(seed));
        // An odd total or a 2 or 8, which the ordinary draw allows, would fail here. The cast
        // prints the count as a number even if its type is a character type.
        EXPECT_TRUE(room().totalEnemies == 4 || room().totalEnemies == 6) << int(room().totalEnemies);
        EXPECT_EQ(room().simultEnemies, room().totalEnemies / 2);
        EXPECT_EQ(room().inmortalEnemies, 0);
        EXPECT_EQ(find("PowerUp_killEnemies"), nullptr);
        const RoomNode* lock = find("Block009");
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->position, sf::Vector2i(20, 955)); // beside the low left door
    }
}

TEST_F(RoomBuilderTest, TheLockBlockStandsInItsDoorOrOnItsMarker)
{
    const struct
    {
        std::int32_t side;
        std::int32_t exit;
        sf::Vector2i position;
    } cases[] = {
        {Direction::Top, 1, {218, 20}},
        {Direction::Right, 2, {1836, 475}},
        {Direction::Down, 3, {1618, 970}},
        {Direction::Left, 1, {20, 155}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE("side " + std::to_string(test.side));
        CastleCell& cell = room();
        cell.typeExitTop = cell.typeExitRight = cell.typeExitDown = cell.typeExitLeft = 0;
        GridFixture::exitField(cell, test.side) = test.exit;
        cell.blockedExit = test.side;
        cell.typeBlock = 5;
        const std::string pattern =
            std::string(test.side == Direction::Top ? "1" : "0") + (test.side == Direction::Right ? "1" : "0")
            + (test.side == Direction::Down ? "1" : "0") + (test.side == Direction::Left ? "1" : "0");
        writeTemplate(Codes().text(), pattern);
        ASSERT_TRUE(build(1));
        const RoomNode* lock = find("Block005");
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->type, "Block");
        EXPECT_EQ(lock->position, test.position);

        // A lock marker moves it.
        writeTemplate(Codes().run(10, 20, 1, 6).text(), pattern);
        ASSERT_TRUE(build(1));
        ASSERT_NE(find("Block005"), nullptr);
        EXPECT_EQ(find("Block005")->position, sf::Vector2i(800, 372));
    }
}

TEST_F(RoomBuilderTest, ALockWhosePlaceIsTakenMovesOnlyWhenTheChainNeedsIt)
{
    // The marker in row 10, a tile right of it covering its box; a platform
    // in row 20 leaves free spots elsewhere.
    const std::string covered = Codes().run(10, 20, 1, 6).run(10, 21, 2, 1).run(20, 2, 30, 1).text();
    const sf::Vector2i marker(800, 372);
    const struct
    {
        std::int32_t lock;
        bool moves;
    } cases[] = {
        {LockCode::FirstChain, true}, {LockCode::LastChain, true}, {LockCode::CastleExit, true},
        {LockCode::TempleDoor, true}, {LockCode::KillAll, false},  {LockCode::Lever, false},
        {LockCode::RedRing, false},
    };
    writeTemplate(covered);
    for (const auto& test : cases)
    {
        SCOPED_TRACE("lock " + std::to_string(test.lock));
        room().blockedExit = Direction::Left;
        room().typeBlock = test.lock;
        ASSERT_TRUE(build(3));
        const RoomNode* lock = find(ItemType::roomFileName(test.lock), "Block");
        ASSERT_EQ(lock != nullptr, test.moves);
        if (lock == nullptr)
            continue;
        EXPECT_NE(lock->position, marker);
        for (const RoomNode& node : nodes())
            if (&node != lock && node.kind != RoomNode::Detail)
            {
                EXPECT_FALSE(overlaps(node, lock->position, {64, 64})) << node.subType;
            }
    }

    // An exit room without its template: its door side is a wall, so its
    // own place is in the wall, and the exit lock stands on the floor.
    room() = CastleCell();
    room().typeCell = CellType::Room;
    room().typeExitTop = room().typeExitDown = 2;
    room().typeExitLeft = room().typeExitRight = ExitCode::None;
    room().blockedExit = Direction::Right;
    room().typeBlock = LockCode::CastleExit;
    room().typeItemObject = ItemType::GameOver;
    rooms.exitRoom = {RoomX, RoomY};
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(build(1));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("exit_room_1010_1.CSV"), std::string::npos);
    ASSERT_NE(find("Block010"), nullptr);
    EXPECT_EQ(find("Block010")->position.y, 1040 - 66);
    EXPECT_NE(find("GameOver"), nullptr);
}

TEST_F(RoomBuilderTest, ACoveredMarkerLosesOnlyObjectsTheCastleCanDoWithout)
{
    // The marker in row 20, column 10; a tile right of it covers its box.
    const std::string free = Codes().run(21, 2, 30, 1).run(20, 10, 1, 5).text();
    // The tile in column 11 covers x 440 to 480 and y 800 to 840, which cuts into the object's box
    // from (400, 772).
    const std::string covered = Codes().run(21, 2, 30, 1).run(20, 10, 1, 5).run(20, 11, 1, 1).text();
    const sf::Vector2i marker(400, 772);
    const struct
    {
        const char* name;
        // A reference is enough because both texts are locals that outlive the table.
        const std::string& text;
        std::int32_t object;
        // Compared only when the object is present: false together with present means that it was
        // moved to another place.
        bool onMarker;
        bool present;
    } cases[] = {
        {"a torch on a free marker", free, ItemType::Torch, true, true},
        {"a torch on a covered marker", covered, ItemType::Torch, false, false},
        {"a shard on a covered marker", covered, ItemType::FirstShard, false, true},
        {"the castle exit on a covered marker", covered, ItemType::GameOver, false, true},
        {"a chain item on a covered marker", covered, 3, false, true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        writeTemplate(test.text);
        room().typeItemObject = test.object;
        ASSERT_TRUE(build(2));
        const RoomNode* object = find(ItemType::roomFileName(test.object));
        // Stops on a mismatch in either direction, a missing object as well as one that should
        // have been dropped.
        ASSERT_EQ(object != nullptr, test.present);
        if (object != nullptr)
        {
            EXPECT_EQ(object->type, "Item");
            // Tests both ways: an object on a free marker must stand exactly there, and one from a
            // covered marker must stand elsewhere.
            EXPECT_EQ(object->position == marker, test.onMarker);
        }
    }
}

TEST_F(RoomBuilderTest, ARoomWithNoSpotAtAllCannotHoldANeededObject)
{
    Codes full;
    for (int row = 1; row <= 25; ++row)
        full.run(row, 1, 46, 1);
    writeTemplate(full.text());
    room().typeItemObject = ItemType::Torch;
    EXPECT_TRUE(build(1));
    for (const std::int32_t needed :
         {1, 8, int(ItemType::ExitKey), int(ItemType::RedRing), int(ItemType::LastShard), int(ItemType::GameOver)})
    {
        room().typeItemObject = needed;
        EXPECT_FALSE(build(1)) << "object " << needed;
    }

    // The same for the locks of the chain; other locks may stay out.
    room().typeItemObject = 0;
    room().blockedExit = Direction::Left;
    for (const std::int32_t lock : {int(LockCode::KillAll), int(LockCode::Lever), int(LockCode::GreenRing)})
    {
        room().typeBlock = lock;
        EXPECT_TRUE(build(1)) << "lock " << lock;
    }
    for (const std::int32_t lock : {1, 8, int(LockCode::CastleExit), int(LockCode::TempleDoor)})
    {
        room().typeBlock = lock;
        EXPECT_FALSE(build(1)) << "lock " << lock;
    }
}

TEST_F(RoomBuilderTest, KeepClearTilesHoldPlacementsOffAndVanish)
{
    // Code 7 lies over the whole floor: everything must land on the platform.
    writeTemplate(Codes().run(20, 2, 30, 1).run(24, 1, 46, 7).text());
    for (std::uint32_t seed = 1; seed <= 10; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_TRUE(build(seed));
        // Without a block the loop below could pass while checking nothing.
        ASSERT_GT(count("Block", ""), 0);
        for (const RoomNode& node : nodes())
        {
            // Code 7 reads as "Block007", so a node with that sub-type would mean that a
            // keep-clear tile stayed in the finished room.
            EXPECT_NE(node.subType, "Block007");
            if (node.type == "Item" || node.type == "Block")
            {
                // Row 24 starts at y 960 and its 46 tiles span x 40 to 1880: the same rectangle as
                // the run of code 7 above.
                EXPECT_FALSE(overlaps(node, {40, 960}, {1840, 40}));
                // Placements start 66 above the surface: a box 64 high ends at y 798 and stays 2
                // clear of the tile, because touching would count as an overlap.
                EXPECT_EQ(node.position.y, 800 - 66);
            }
        }
    }
}

TEST_F(RoomBuilderTest, AnUnreadableTemplateGivesWallsAndCountsTheirSpots)
{
    // A good room comes first, so that the 0 spots expected below cannot be mistaken for a count
    // that was never touched: 17 would be left over if the build did not count again.
    platform(30);
    ASSERT_TRUE(build(1));
    ASSERT_EQ(freeSpots(), 17);
    const struct
    {
        // replace(0, 1, ...) swaps the first value and leaves the other 1149 valid, so one bad
        // cell has to reject the whole template.
        const char* name;
        std::string text;
    } cases[] = {
        {"not a number", "1,2,x,4"},
        {"out of range", Codes().text().replace(0, 1, "99999999999")},
        {"a detail beyond its list", Codes().text().replace(0, 1, "200")},
        {"another size", "1,2,3\n"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        writeTemplate(test.text);
        ::testing::internal::CaptureStderr();
        // A bad template is not a failed build: the room still gets its walls and the problem goes
        // to the error stream.
        ASSERT_TRUE(build(1));
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("generic_room_0001_1.CSV"), std::string::npos) << message;
        EXPECT_EQ(freeSpots(), 0);
        // The walls are the solid nodes with sub-type "Block001"; another solid sub-type would be
        // a tile that slipped in from the rejected template.
        for (const RoomNode& node : nodes())
            EXPECT_TRUE(node.kind != RoomNode::Solid || node.subType == "Block001");
    }
}

TEST_F(RoomBuilderTest, TheStartRoomIsLitEvenWithATorch)
{
    platform(30);
    room().typeItemObject = ItemType::Torch;
    ASSERT_TRUE(build(1));
    EXPECT_EQ(room().lightingLevel, 2);
    EXPECT_EQ(room().playerSpawn, sf::Vector2i());

    rooms.startRoom = {RoomX, RoomY};
    ASSERT_TRUE(build(1));
    EXPECT_EQ(room().lightingLevel, 3);
    ASSERT_NE(room().playerSpawn, sf::Vector2i());
    const auto start = std::find_if(nodes().begin(), nodes().end(),
                                    [](const RoomNode& node) { return node.kind == RoomNode::PlayerStart; });
    ASSERT_NE(start, nodes().end());
    EXPECT_EQ(start->type, "PlayerOne");
    EXPECT_EQ(start->position, room().playerSpawn);
    EXPECT_EQ(start->size, sf::Vector2i(40, 64));
}

TEST_F(RoomBuilderTest, ATeleporterLeadsToItsTargetAndKeepsItsBoxClear)
{
    platform(30);
    room().teleportTarget = {9, 11};
    ASSERT_TRUE(build(4));
    const RoomNode* teleporter = find("Teleporter");
    ASSERT_NE(teleporter, nullptr);
    EXPECT_EQ(teleporter->gotoRoom, sf::Vector2i(9, 11));
    EXPECT_EQ(builder->roomState().teleporterSpot, teleporter->position);
    for (const RoomNode& node : nodes())
        if (&node != teleporter && (node.type == "Item" || node.type == "Block"))
        {
            EXPECT_FALSE(overlaps(node, teleporter->position, {142, 64})) << node.subType;
        }
}
} // namespace
