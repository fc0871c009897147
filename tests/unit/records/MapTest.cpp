#include "CastleGrid.hpp"
#include "Category.hpp"
#include "GameProgress.hpp"
#include "Integrity.hpp"
#include "ItemType.hpp"
#include "KeptState.hpp"
#include "Map.hpp"
#include "SampleRoomSupport.hpp"
#include "Util.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

using RoomText = test::SampleRoom;
using MapTest = test::SampleRoomTest;

TEST_F(MapTest, ReadsTopLevelValues)
{
    RoomText room;
    room.keys = {"\"BackgroundTexture\": \"room_background_4.jpg\"",
                 "\"PlatformTexture\": \"room_brick_std_1.png\"",
                 "\"PlatformTexture2\": \"room_brick_std_2.png\"",
                 "\"PlatformImageNameFloor2\": \"room_brick_floor_9.png\"",
                 "\"PlatformImageNameCaveLeft\": \"room_brick_cave_left_3.png\"",
                 "\"RoomVariant\": \"generic_room_0101_1\"",
                 "\"PlayerOneSpawn\": \"850, 970\"",
                 "\"AmbientColour\": -2130706433",
                 "\"SunColour\": 2016555570",
                 "\"AudioTheme\": \"theme_7\""};
    testing::internal::CaptureStdout();
    const Map map(write(room));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading room 12:5\n");

    EXPECT_EQ(map.npcCount, 2);
    EXPECT_EQ(map.npcTotal, 5);
    EXPECT_EQ(map.npcCode, 3);
    EXPECT_EQ(map.playerOneSpawn, sf::Vector2f(850.f, 970.f));
    EXPECT_EQ(map.playerTwoSpawn, sf::Vector2f(100.f, 100.f));
    EXPECT_EQ(map.ambientColour, sf::Color(255, 255, 255, 128));
    EXPECT_EQ(map.sunColour, sf::Color(50, 50, 50, 120));
    EXPECT_EQ(map.audioTheme, "theme_7");
    EXPECT_EQ(map.roomVariant, "generic_room_0101_1");

    struct Kind
    {
        unsigned kind;
        const char* texture;
    };
    for (const Kind& k :
         {Kind{1, "room_brick_std_1.png"}, Kind{2, "room_brick_std_2.png"}, Kind{7, "room_brick_std_1.png"},
          Kind{14, "room_brick_floor_9.png"}, Kind{23, "room_brick_cave_left_3.png"}, Kind{3, ""}})
        EXPECT_EQ(map.getPlatformTexture(k.kind), k.texture) << k.kind;
}

TEST_F(MapTest, MissingAndMistypedKeysKeepDefaults)
{
    RoomText room;
    room.keys = {"\"PlayerOneSpawn\": 850", "\"AmbientColour\": \"red\"", "\"RoomVariant\": 4"};
    testing::internal::CaptureStderr();
    const Map map(write(room));
    const std::string errors = testing::internal::GetCapturedStderr();
    for (const char* message :
         {"Map Parse: missing Player One spawn position.\n", "Map Parse: missing ambient lighting colour.\n",
          "Map Parse: missing RoomVariant value\n", "Map Parse: missing audio theme\n",
          "Map Parse: missing platform texture Ceiling1 value\n",
          "Map Parse: missing platform texture PlatformImageNameCaveTop value\n"})
        EXPECT_NE(errors.find(message), std::string::npos) << message;
    EXPECT_EQ(map.playerOneSpawn, sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(map.ambientColour, sf::Color::Black);
    EXPECT_EQ(map.roomVariant, "?");
}

TEST(RoomFile, PointsSubTypesColoursAndNumbers)
{
    EXPECT_EQ(RoomFile::readPoint("850, 970"), sf::Vector2f(850.f, 970.f));
    EXPECT_EQ(RoomFile::readPoint("850,"), sf::Vector2f(850.f, 0.f));
    EXPECT_EQ(RoomFile::readPoint("850"), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(RoomFile::readPoint("1,2,3"), sf::Vector2f(0.f, 0.f));

    struct Sub
    {
        const char* text;
        std::int32_t value;
    };
    for (const Sub& s : {Sub{"Block012", 12}, Sub{"Block12", 0}, Sub{"block012", 0}, Sub{"BlockA12", 0},
                         Sub{"PowerUp_surprise", 50}, Sub{"Teleporter", 39}, Sub{"Lever", 37}, Sub{"nothing", 0},
                         Sub{"Block999", 999}, Sub{"Block007", 7}, Sub{"Block+12", 0}, Sub{"Block-12", 0},
                         Sub{"Block 12", 0}, Sub{"Block12 ", 0}, Sub{"Block1x2", 0}, Sub{"Block0012", 0}})
        EXPECT_EQ(RoomFile::readSubType(s.text), s.value) << s.text;

    EXPECT_EQ(RoomFile::readColour(-2130706433.0), sf::Color(255, 255, 255, 128));
    EXPECT_EQ(RoomFile::readColour(4278190080.0), sf::Color(0, 0, 0, 255)); // unsigned form of the same bits
    EXPECT_EQ(RoomFile::toUInt8(300.7), 44);
    EXPECT_EQ(RoomFile::toUInt8(-1.0), 255);
    EXPECT_EQ(RoomFile::toInt32(1e300), 0);
    EXPECT_EQ(RoomFile::toInt32(std::nan("")), 0);

    EXPECT_EQ(RoomFile::roomCoordinates("../Data/maps/current/room_12_5.vqm"), sf::Vector2i(12, 5));
    EXPECT_EQ(RoomFile::roomCoordinates("../Data/maps/current/room.vqm"), sf::Vector2i(0, 0));
    EXPECT_EQ(RoomFile::roomCoordinates("room_x_y.vqm"), sf::Vector2i(0, 0));
    EXPECT_EQ(RoomFile::roomCoordinates("/tmp/my_games/room_3_25.vqm"), sf::Vector2i(3, 25));
    // Each coordinate is the leading number of its piece; one far beyond any castle is 0.
    struct Name
    {
        const char* path;
        sf::Vector2i room;
    };
    for (const Name& n :
         {Name{"room_+12_-5.vqm", {12, -5}}, Name{"room_ 12_\t5.vqm", {12, 5}}, Name{"room_012_05.vqm", {12, 5}},
          Name{"room_12x_5y.vqm", {12, 5}}, Name{"room_-0_3.vqm", {0, 3}}, Name{"room_-_+.vqm", {0, 0}},
          Name{"room_- 4_3.vqm", {0, 3}}, Name{"room_100000_-100000.vqm", {100000, -100000}},
          Name{"room_100001_-100001.vqm", {0, 0}}, Name{"room_2147483648_7.vqm", {0, 7}},
          // Wrapped, these would read as 5.
          Name{"room_18446744073709551621_4294967301.vqm", {0, 0}}})
        EXPECT_EQ(RoomFile::roomCoordinates(n.path), n.room) << n.path;
}

TEST(Integrity, ValuesAreStableAndNeverZero)
{
    for (std::uint32_t sum : {0u, 1u, 12345u, 0xFFFFFFFFu})
    {
        const std::int32_t value = Integrity::checkValue(sum);
        // The value always has eight digits, which also rules out zero.
        EXPECT_GE(value, 10000000) << sum;
        EXPECT_LE(value, 99999999) << sum;
        EXPECT_EQ(value, Integrity::checkValue(sum));
    }
    EXPECT_NE(Integrity::checkValue(100), Integrity::checkValue(101));
    EXPECT_EQ(Integrity::textSum("Ab"), 65u + 98u);
    // 0xED is 237, or -19 as a signed byte, and wraps to 4294967277 in the unsigned sum. Summing
    // bytes as unsigned would give 237 and a different checksum.
    EXPECT_EQ(Integrity::textSum("\xED"), static_cast<std::uint32_t>(-19)); // bytes count as signed
}

TEST_F(MapTest, NodesSubTypesAndIgnoredNodes)
{
    RoomText room;
    room.addNode(100, 200, "Block", "Block009");
    room.addNode(300, 400, "Item", "PowerUp_surprise");
    room.addNode(40, 80, "Solid", "Block003");
    room.addNode(0, 0, "Detail", "", ", \"SpriteSheet\": \"rear_detail_ground.png\", \"FrameName\": \"torch\"");
    room.addNode(10, 10, "Mystery");
    // A node whose colour is a string is skipped and adds nothing to the sum.
    test::RoomFileText::Node& broken = room.add("Item", {5, 5});
    broken.size = {1, 1};
    broken.colour = "\"red\"";
    // Keeps the node out of the sum written to the file. The reader skips it too, and if only one
    // side counted it the checksums would differ and the program would stop.
    broken.counted = false;
    testing::internal::CaptureStderr();
    const Map map(write(room));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Map Parse: ignoring data node ..."), std::string::npos);
    // Six nodes went in and only the broken one is dropped. "Mystery" stays as a node of type 0,
    // so an unknown category is not an error.
    ASSERT_EQ(map.nodes.size(), 5u);
    EXPECT_EQ(map.nodes[0].type, Category::Block);
    EXPECT_EQ(map.nodes[0].subType, 9);
    EXPECT_EQ(map.nodes[0].position, sf::Vector2f(100.f, 200.f));
    EXPECT_EQ(map.nodes[0].size, sf::Vector2f(64.f, 64.f));
    EXPECT_EQ(map.nodes[0].layer, Map::Dynamic);
    EXPECT_EQ(map.nodes[1].subType, 50);
    EXPECT_EQ(map.nodes[2].type, Category::Solid);
    EXPECT_EQ(map.nodes[3].spriteSheet, "rear_detail_ground.png");
    EXPECT_EQ(map.nodes[3].frameName, "torch");
    EXPECT_EQ(map.nodes[4].type, 0u);
}

// The reader leaves the castle and the run alone: a room whose cell remembers
// kills, taken items and a removed lock reads as the file stands.
TEST_F(MapTest, ReadingChangesNothingOutsideTheMap)
{
    // The cell at 12, 5 belongs to the very room that write produces, so a reader that consulted
    // the grid would find these values.
    CastleCell& cell = castleGrid[12][5];
    cell.killedEnemies = 7;
    cell.itemTaken = 1;
    cell.blockRemoved = 1;
    cell.blockedExit = 2;
    cell.typeBlock = LockCode::KillAll;
    RoomText room;
    room.keys = {"\"RoomVariant\": \"generic_room_0101_1\""};
    room.addNode(100, 200, "Block", "Block009");
    room.addNode(10, 10, "Item", "Teleporter", ", \"GotoRoomX\": 7");
    // The room sets few keys, so the reader complains about the others; the text is caught only to
    // keep it out of the test output.
    testing::internal::CaptureStderr();
    const Map map(write(room));
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(map.room, sf::Vector2i(12, 5));
    EXPECT_EQ(map.npcCount, 2);
    EXPECT_EQ(map.npcTotal, 5);
    EXPECT_EQ(map.nodes.size(), 2u);
    EXPECT_TRUE(map.hasTeleportTarget);
    // The node gives only GotoRoomX, and the missing row reads as 1.
    EXPECT_EQ(map.teleportTarget, sf::Vector2u(7, 1));
    EXPECT_EQ(cell.blockedExit, 2);
    EXPECT_FALSE(cell.visited);
    EXPECT_FALSE(cell.current);
    EXPECT_EQ(cell.roomVariant, "");
    EXPECT_EQ(GameProgress::immortalBudget, 0);
    EXPECT_EQ(GameProgress::roomsVisited, 0u);
    EXPECT_EQ(GameProgress::teleportTarget, sf::Vector2u());
}

TEST_F(MapTest, FileNamesCannotLeaveTheirFolder)
{
    RoomText room;
    room.keys = {"\"BackgroundTexture\": \"../../../etc/passwd\"", "\"PlatformTexture\": \"a/b.png\"",
                 "\"AudioTheme\": \"..\""};
    room.addNode(0, 0, "Detail", "", ", \"SpriteSheet\": \"..\\\\x.png\", \"FrameName\": \"f\"");
    testing::internal::CaptureStderr();
    const Map map(write(room));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Map Parse: refusing file name"), std::string::npos);
    EXPECT_EQ(map.backgroundTexture, "");
    EXPECT_EQ(map.platformTexture, "");
    EXPECT_EQ(map.audioTheme, "");
    EXPECT_EQ(map.nodes.at(0).spriteSheet, "");
}

// A file whose JSON is broken (one byte changed, cut short) or holds no
// object is reported, read as the defaults and not checked: the room is
// built empty rather than the game ending.
TEST_F(MapTest, BrokenJsonKeepsEveryDefaultWithoutCheck)
{
    RoomText room;
    room.keys = {"\"AmbientColour\": -2130706433", "\"AudioTheme\": \"theme_7\""};
    room.addNode(100, 200, "Block", "Block009");
    const std::string whole = room.text();
    std::string changed = whole;
    changed[whole.find(':')] = ';';
    struct Case
    {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"one syntax byte changed", changed, "Map Parse: syntax error at line 1"},
        {"cut short", whole.substr(0, whole.size() / 2), "Map Parse: syntax error at line 1"},
        {"no object", "[1, 2]", "Map Parse: the file holds no JSON object"},
        {"a number no double holds", "{ \"AmbientColour\": 1e999 }",
         "Map Parse: number out of range: a value is too large for a double"},
    };
    for (const Case& c : cases)
    {
        std::ofstream(dir / "room_12_5.vqm") << c.text;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const Map map((dir / "room_12_5.vqm").string());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what << ": no room is loaded";
        EXPECT_EQ(errors.rfind(c.message, 0), 0u) << c.what << ": " << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.what << ": " << errors;
        EXPECT_FALSE(map.parsed) << c.what;
        EXPECT_EQ(map.room, sf::Vector2i(0, 0)) << c.what;
        EXPECT_EQ(map.npcCount, 0) << c.what;
        EXPECT_EQ(map.npcCode, 1) << c.what;
        EXPECT_EQ(map.ambientColour, sf::Color::Black) << c.what;
        EXPECT_EQ(map.playerOneSpawn, sf::Vector2f(0.f, 0.f)) << c.what;
        EXPECT_EQ(map.roomVariant, "?") << c.what;
        EXPECT_EQ(map.audioTheme, "") << c.what;
        EXPECT_TRUE(map.nodes.empty()) << c.what;
    }
    // The same text whole is a room.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Map map(write(room));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading room 12:5\n");
    EXPECT_TRUE(map.parsed);
    EXPECT_EQ(map.nodes.size(), 1u);
}

// A file that names nothing but its value: every key is reported once, in
// the order the reader takes them, and keeps its default.
TEST_F(MapTest, EveryMissingKeyIsReportedInReadingOrder)
{
    std::ofstream(dir / "room_12_5.vqm") << "{ \"DataRoom\": " << Integrity::checkValue(12 + 5) << " }\n";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Map map((dir / "room_12_5.vqm").string());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading room 12:5\n");
    const char* const expected[] = {
        "Map Parse: missing NpcCount value.",
        "Map Parse: missing NpcTotal value.",
        "Map Parse: missing NpcMutant value.",
        "Map Parse: missing NpcInmortal value.",
        "Map Parse: missing NpcCode value.",
        "Map Parse: missing BackgroundTexture value",
        "Map Parse: missing platform texture 1 value",
        "Map Parse: missing platform texture 2 value",
        "Map Parse: missing platform texture 3 value",
        "Map Parse: missing platform texture 4 value",
        "Map Parse: missing platform texture Ceiling1 value",
        "Map Parse: missing platform texture Ceiling2 value",
        "Map Parse: missing platform texture Ceiling3 value",
        "Map Parse: missing platform texture Floor1 value",
        "Map Parse: missing platform texture Floor2 value",
        "Map Parse: missing platform texture Floor3 value",
        "Map Parse: missing platform texture Column1 value",
        "Map Parse: missing platform texture Column2 value",
        "Map Parse: missing platform texture Column3 value",
        "Map Parse: missing platform texture PlatformImageNameCaveTop value",
        "Map Parse: missing platform texture PlatformImageNameCaveDown value",
        "Map Parse: missing platform texture PlatformImageNameCaveLeft value",
        "Map Parse: missing platform texture PlatformImageNameCaveRight value",
        "Map Parse: missing RoomVariant value",
        "Map Parse: missing Player One spawn position.",
        "Map Parse: missing ambient lighting colour.",
        "Map Parse: missing sun light colour.",
        "Map Parse: missing audio theme",
        "Map Parse: missing or corrupt node data array.",
    };
    std::string lines;
    for (const char* line : expected)
        lines += std::string(line) + "\n";
    EXPECT_EQ(errors, lines);
    EXPECT_TRUE(map.parsed);
    EXPECT_EQ(map.npcCode, 1);
    EXPECT_EQ(map.playerTwoSpawn, sf::Vector2f(100.f, 100.f));
    EXPECT_EQ(map.sunColour, sf::Color::Black);
    EXPECT_EQ(map.roomVariant, "?");
    EXPECT_TRUE(map.nodes.empty());
    EXPECT_FALSE(map.hasTeleportTarget);
}

// Nodes written by hand: which keys make a node, which are optional, what
// each adds to the integrity sum. A case whose sum is wrong ends the program.
TEST_F(MapTest, NodeKeysTable)
{
    const std::string plain = "\"Position\": \"30, 40\", \"Size\": \"64, 64\", \"Type\": \"Item\", "
                              "\"Colour\": 0, \"Layer\": \"Dynamic\"";
    struct Case
    {
        const char* what;
        std::vector<std::string> nodes; // the objects' inner text
        std::uint32_t nodeSum;          // what they add to the integrity sum
        std::size_t kept;
        std::size_t ignoredLines;
        std::int32_t subType; // of the first node kept
        const char* frameName;
        float anchorOffset;
        bool teleport;
        sf::Vector2u target;
    };
    const std::string block12 = "\"SubType\": \"Block012\"";
    const Case cases[] = {
        {"the five required keys", {plain}, 70, 1, 0, 0, "", 0.f, false, {}},
        {"no Position",
         {"\"Size\": \"64, 64\", \"Type\": \"Item\", \"Colour\": 0, \"Layer\": \"Dynamic\""},
         0,
         0,
         1,
         0,
         "",
         0.f,
         false,
         {}},
        {"no Size",
         {"\"Position\": \"30, 40\", \"Type\": \"Item\", \"Colour\": 0, \"Layer\": \"Dynamic\""},
         0,
         0,
         1,
         0,
         "",
         0.f,
         false,
         {}},
        {"Type a number",
         {"\"Position\": \"30, 40\", \"Size\": \"64, 64\", \"Type\": 2048, \"Colour\": 0, "
          "\"Layer\": \"Dynamic\""},
         0,
         0,
         1,
         0,
         "",
         0.f,
         false,
         {}},
        {"no Colour",
         {"\"Position\": \"30, 40\", \"Size\": \"64, 64\", \"Type\": \"Item\", \"Layer\": \"Dynamic\""},
         0,
         0,
         1,
         0,
         "",
         0.f,
         false,
         {}},
        {"Layer a number",
         {"\"Position\": \"30, 40\", \"Size\": \"64, 64\", \"Type\": \"Item\", \"Colour\": 0, "
          "\"Layer\": 2"},
         0,
         0,
         1,
         0,
         "",
         0.f,
         false,
         {}},
        {"an element that is no object", {}, 0, 0, 1, 0, "", 0.f, false, {}},
        {"sub-type counted by its bytes",
         {plain + ", " + block12},
         70 + Integrity::textSum("Block012"),
         1,
         0,
         12,
         "",
         0.f,
         false,
         {}},
        {"sub-type as a number is absent", {plain + ", \"SubType\": 12"}, 70, 1, 0, 0, "", 0.f, false, {}},
        {"frame and anchor",
         {plain + ", \"FrameName\": \"torch\", \"AnchorOffset\": 2.5"},
         70,
         1,
         0,
         0,
         "torch",
         2.5f,
         false,
         {}},
        {"frame and anchor mistyped",
         {plain + ", \"FrameName\": 3, \"AnchorOffset\": \"2.5\""},
         70,
         1,
         0,
         0,
         "",
         0.f,
         false,
         {}},
        {"GotoRoomX alone goes to row 1", {plain + ", \"GotoRoomX\": 7"}, 70, 1, 0, 0, "", 0.f, true, {7, 1}},
        {"GotoRoomY mistyped counts as 1",
         {plain + ", \"GotoRoomX\": 7, \"GotoRoomY\": \"9\""},
         70,
         1,
         0,
         0,
         "",
         0.f,
         true,
         {7, 1}},
        {"GotoRoomY alone is nothing", {plain + ", \"GotoRoomY\": 9"}, 70, 1, 0, 0, "", 0.f, false, {}},
        {"GotoRoomX mistyped is nothing",
         {plain + ", \"GotoRoomX\": \"7\", \"GotoRoomY\": 9"},
         70,
         1,
         0,
         0,
         "",
         0.f,
         false,
         {}},
        {"the last target wins",
         {plain + ", \"GotoRoomX\": 7, \"GotoRoomY\": 9", plain + ", \"GotoRoomX\": 4.9, \"GotoRoomY\": 6.2"},
         140,
         2,
         0,
         0,
         "",
         0.f,
         true,
         {4, 6}},
        {"an ignored node still names its target",
         {"\"Position\": \"30, 40\", \"GotoRoomX\": 7, \"GotoRoomY\": 9"},
         0,
         0,
         1,
         0,
         "",
         0.f,
         false,
         {}},
    };
    for (const Case& c : cases)
    {
        std::string list;
        for (const std::string& node : c.nodes)
            list += (list.empty() ? "{" : ", {") + node + "}";
        if (c.nodes.empty())
            list = "\"not a node\"";
        std::ofstream(dir / "room_12_5.vqm")
            << "{ \"DataRoom\": " << Integrity::checkValue(12 + 5 + c.nodeSum) << ", \"Nodes\": [" << list << "] }\n";
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const Map map((dir / "room_12_5.vqm").string());
        const std::string errors = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        std::size_t ignored = 0;
        for (std::size_t at = errors.find("Map Parse: ignoring data node ...\n"); at != std::string::npos;
             at = errors.find("Map Parse: ignoring data node ...\n", at + 1))
            ++ignored;
        EXPECT_EQ(ignored, c.ignoredLines) << c.what;
        EXPECT_EQ(errors.find("missing or corrupt node data array"), std::string::npos) << c.what;
        ASSERT_EQ(map.nodes.size(), c.kept) << c.what;
        if (c.kept > 0)
        {
            const Map::Node& node = map.nodes[0];
            EXPECT_EQ(node.position, sf::Vector2f(30.f, 40.f)) << c.what;
            EXPECT_EQ(node.size, sf::Vector2f(64.f, 64.f)) << c.what;
            EXPECT_EQ(node.type, Category::Item) << c.what;
            EXPECT_EQ(node.layer, Map::Dynamic) << c.what;
            EXPECT_EQ(node.colour, sf::Color(0, 0, 0, 0)) << c.what;
            EXPECT_EQ(node.subType, c.subType) << c.what;
            EXPECT_EQ(node.frameName, c.frameName) << c.what;
            EXPECT_EQ(node.anchorOffset, c.anchorOffset) << c.what;
            EXPECT_EQ(node.spriteSheet, "") << c.what;
        }
        EXPECT_EQ(map.hasTeleportTarget, c.teleport) << c.what;
        EXPECT_EQ(map.teleportTarget, c.target) << c.what;
    }
}

using MapDeathTest = MapTest;

// A file that parses but whose values were changed, or that lacks its
// value, fails the check; a file that is not there, or holds nothing, stops
// before it is parsed.
TEST_F(MapDeathTest, BadFilesStopTheProgram)
{
    RoomText wrong;
    wrong.dataRoomOffset = 1;
    EXPECT_DEATH(Map(write(wrong)), "checksum_Room == checksum_Room_file");
    RoomText absent;
    absent.writeDataRoom = false;
    EXPECT_DEATH(Map(write(absent)), "checksum_Room == checksum_Room_file");
    RoomText edited;
    edited.npcTotal = 4;
    std::string text = edited.text();
    const std::size_t total = text.find("\"NpcTotal\": 4");
    ASSERT_NE(total, std::string::npos);
    text.replace(total, 13, "\"NpcTotal\": 9");
    std::ofstream(dir / "room_12_5.vqm") << text;
    EXPECT_DEATH(Map((dir / "room_12_5.vqm").string()), "checksum_Room == checksum_Room_file");

    EXPECT_DEATH(Map((dir / "missing.vqm").string()), "file.good\\(\\)");
    EXPECT_DEATH(Map(QW_TEST_FIXTURES "/empty.txt"), "Util::File::validLength\\(file\\)");
    EXPECT_DEATH(Map(QW_TEST_FIXTURES "/newlines.txt"), "!jsonString.empty\\(\\)");
}
} // namespace

namespace
{
// The hand-made castle that the room tests play: every file must pass the
// reader's integrity check.
TEST(FixtureCastle, EveryRoomLoads)
{
    const KeptCastle keptCastle;
    const std::string folder = std::string(QW_TEST_FIXTURES) + "/castle/";
    for (const std::string& name : Util::File::listFiles(folder))
    {
        resetGrid();
        GameProgress::resetToProgramStart();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const Map map(folder + name);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
        EXPECT_GT(map.nodes.size(), 4u) << name;
    }
    GameProgress::resetToProgramStart();
}
} // namespace
