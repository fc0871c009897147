// The castle's file texts against their readers: the game's room reader,
// the settings reader and the objective reader.

#include "CastleLoader.hpp"
#include "CastleWriter.hpp"
#include "GameProgress.hpp"
#include "GridFixture.hpp"
#include "IniFile.hpp"
#include "Map.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <picojson.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Makes a node with a fixed size of 64 by 64. gotoRoom, spriteSheet and frameName keep their
// defaults, so a test sets them where a node needs them.
RoomNode node(std::int32_t kind, const char* type, const char* layer, const char* subType, sf::Vector2i at)
{
    RoomNode made;
    made.kind = kind;
    made.type = type;
    made.layer = layer;
    made.subType = subType;
    made.position = at;
    made.size = {64, 64};
    return made;
}

// Builds each name from its set and its place in the set: names[1] of set 2 is brick_2_1.png. A
// name read back therefore tells which entry it came from.
CastleWriter::Textures someTextures()
{
    CastleWriter::Textures textures;
    for (std::size_t f = 0; f < textures.size(); ++f)
        for (std::size_t i = 0; i < 3; ++i)
            textures[f].names[i] = "brick_" + std::to_string(f) + "_" + std::to_string(i) + ".png";
    return textures;
}

class CastleWriterTest : public GridFixture::SharedCastle
{
protected:
    void SetUp() override
    {
        SharedCastle::SetUp();
        GameProgress::resetToProgramStart();
        folder = tempPath("qw-castle-writer");
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        GameProgress::resetToProgramStart();
    }

    // The room file of cell (12, 7) as the game reads it.
    std::string write(const std::vector<RoomNode>& nodes)
    {
        CastleWriter::Room room;
        room.x = 12;
        room.y = 7;
        // The room points at the live grid cell, so a test must set spawn, enemies, lighting or
        // variant in castleGrid before it calls write.
        room.cell = &castleGrid[12][7];
        // Nodes and textures are handed over as pointers. Both outlive the call to roomFileText,
        // which also holds when a test passes a temporary list.
        room.nodes = &nodes;
        room.npcCode = 4;
        room.audioTheme = 11;
        room.textures = &textures;
        const std::string text = CastleWriter::roomFileText(room);
        std::ofstream(folder / "room_12_7.vqm", std::ios::binary) << text;
        return text;
    }
    Map read()
    {
        ::testing::internal::CaptureStdout();
        // Reads the file that write left behind, so write has to come first. What the reader
        // prints to stdout meanwhile is caught and dropped.
        Map map((folder / "room_12_7.vqm").string());
        ::testing::internal::GetCapturedStdout();
        return map;
    }

    fs::path folder;
    CastleWriter::Textures textures = someTextures();
};

TEST_F(CastleWriterTest, ThePlayerEntersAtTheTopBesideATeleporterOrAtTheStart)
{
    const RoomNode block = node(RoomNode::Block, "Block", "Dynamic", "", {300, 900});
    RoomNode teleporter = node(RoomNode::Object, "Item", "Dynamic", "Teleporter", {500, 700});
    teleporter.gotoRoom = {9, 3};
    const struct
    {
        const char* name;
        // A spawn of (0, 0) stands for none: the player then enters at the fixed place (910, 42)
        // at the top.
        sf::Vector2i cellSpawn;
        std::vector<RoomNode> nodes;
        sf::Vector2f spawn;
    } cases[] = {
        {"an ordinary room", {}, {block}, {910, 42}},
        {"the start room", {640, 830}, {block}, {640, 830}},
        {"a room with a teleporter", {640, 830}, {block, teleporter}, {572, 700}},
    };
    // A teleporter goes before the cell's own spawn: the last case stores (640, 830), yet the
    // player appears at (572, 700), which is 72 to the right of the teleporter at (500, 700).
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        castleGrid[12][7].playerSpawn = test.cellSpawn;
        write(test.nodes);
        EXPECT_EQ(read().playerOneSpawn, test.spawn);
    }
}

TEST_F(CastleWriterTest, NodesCarryOnlyTheKeysTheyNeed)
{
    RoomNode detail = node(RoomNode::Detail, "Detail", "RearDetail", "", {80, 990});
    detail.spriteSheet = "rear_detail_ground.png";
    detail.frameName = "skull";
    RoomNode teleporter = node(RoomNode::Object, "Item", "Dynamic", "Teleporter", {500, 700});
    teleporter.gotoRoom = {9, 3};
    const std::vector<RoomNode> nodes = {
        node(RoomNode::Solid, "Solid", "Solid", "Block001", {0, 1040}),
        node(RoomNode::Block, "Block", "Dynamic", "", {300, 900}), // a movable block
        teleporter,
        detail,
    };
    // The number of enemies comes from the cell and not from the nodes; it returns as npcTotal
    // below.
    castleGrid[12][7].totalEnemies = 5;
    const std::string text = write(nodes);
    picojson::value root;
    // picojson returns its error text, so an empty one means success. The array below is a
    // reference into root, which must stay alive while it is used.
    ASSERT_EQ(picojson::parse(root, text), "");
    const picojson::array& written = root.get("Nodes").get<picojson::array>();
    ASSERT_EQ(written.size(), nodes.size());
    // One entry for each node, in the same order. An empty sub-type writes no key at all, the
    // target room belongs to the teleporter, and sheet and frame go with the detail.
    const struct
    {
        bool subType, gotoRoom, sheet;
    } keys[] = {{true, false, false}, {false, false, false}, {true, true, false}, {false, false, true}};
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        SCOPED_TRACE(nodes[i].type + " " + std::to_string(i));
        const picojson::value& entry = written[i];
        EXPECT_EQ(entry.contains("SubType"), keys[i].subType);
        EXPECT_EQ(entry.contains("GotoRoomX"), keys[i].gotoRoom);
        EXPECT_EQ(entry.contains("GotoRoomY"), keys[i].gotoRoom);
        EXPECT_EQ(entry.contains("SpriteSheet"), keys[i].sheet);
        EXPECT_EQ(entry.contains("FrameName"), keys[i].sheet);
        // These two keys stand in all four nodes, with the value 0.
        EXPECT_EQ(entry.get("Colour").get<double>(), 0.0);
        EXPECT_EQ(entry.get("AnchorOffset").get<double>(), 0.0);
    }

    // The game takes it whole, integrity value included.
    const Map map = read();
    ASSERT_EQ(map.nodes.size(), nodes.size());
    EXPECT_EQ(map.nodes[3].frameName, "skull");
    EXPECT_EQ(map.teleportTarget, sf::Vector2u(9, 3));
    EXPECT_EQ(map.npcTotal, 5);
    EXPECT_EQ(map.npcCode, 4);
    EXPECT_EQ(map.audioTheme, "theme_11");
    // This name is put together by the writer, as no entry in the textures reads like that. The
    // two below it are plain copies: set 2, name 1 and set 7, name 0.
    EXPECT_EQ(map.platformTexture4, "room_brick_0.png");
    EXPECT_EQ(map.platformImageNameFloor2, "brick_2_1.png");
    EXPECT_EQ(map.platformImageNameCaveRight, "brick_7_0.png");
}

TEST_F(CastleWriterTest, TextsThatWouldBreakTheFileAreEscaped)
{
    // Quote, backslash, line break and tab must be escaped inside a JSON text. The closing brace
    // needs no escape, but the reader must not take it for the end of an object.
    castleGrid[12][7].roomVariant = "10\"10\\_1\n\t}";
    write({node(RoomNode::Solid, "Solid", "Solid", "Block001", {0, 1040})});
    EXPECT_EQ(read().roomVariant, "10\"10\\_1\n\t}");
}

TEST_F(CastleWriterTest, LightingLevelsGiveTheirColours)
{
    const struct
    {
        std::uint8_t level;
        sf::Color ambient, sun;
    } cases[] = {
        {0, {11, 11, 11, 120}, {11, 11, 11, 120}},     {1, {20, 20, 20, 120}, {20, 20, 20, 120}},
        {2, {40, 40, 40, 120}, {40, 40, 40, 120}},     {3, {150, 150, 150, 120}, {50, 50, 50, 120}},
        {99, {150, 150, 150, 120}, {50, 50, 50, 120}},
    };
    for (const auto& test : cases)
    {
        castleGrid[12][7].lightingLevel = test.level;
        write({});
        const Map map = read();
        EXPECT_EQ(map.ambientColour, test.ambient) << int(test.level);
        EXPECT_EQ(map.sunColour, test.sun) << int(test.level);
    }
}

TEST_F(CastleWriterTest, SettingsKeepTheStartAndTheStoredDifficulty)
{
    const struct
    {
        const char* text;
        const char* stored;
    } cases[] = {{"1 Easy", "1_Easy"},
                 {"4 Dif\xed"
                  "cil",
                  "4_Dif\xed"
                  "cil"}};
    for (const auto& test : cases)
    {
        const std::string text = CastleWriter::settingsText(test.text, {21, 13});
        CastleLoader::MapSettings settings;
        std::string message;
        ASSERT_TRUE(CastleLoader::parseMapSettings(text, settings, message)) << message;
        EXPECT_EQ(settings.difficulty, test.stored);
        EXPECT_EQ(settings.start, sf::Vector2i(21, 13));
        EXPECT_EQ(settings.fileChecksum, CastleLoader::startChecksum(test.stored, {21, 13}));
    }
}

TEST_F(CastleWriterTest, OnlyShownObjectivesAreNumbered)
{
    std::vector<HeaderDataRecord> records;
    for (int i = 0; i < 27; ++i)
    {
        HeaderDataRecord record;
        record.shown = i == 4 || i == 13 ? 0 : 1; // 25 shown
        record.item[0] = i + 1;
        record.item[1] = 100 + i;
        record.pos[2] = {i, 2 * i};
        records.push_back(record);
    }
    // The text is parsed straight from memory, so this test writes no file.
    const IniFile file = IniFile::parse(CastleWriter::gameMapText(records, castleGrid, 1234));
    // The 25 shown records get the numbers 0 to 24 without gaps. Slot 2 is written although no
    // item was set in it, because the reader drops a record with a missing item.
    EXPECT_TRUE(file.has("Room_0_0", "HeaderDataItem_24_2"));
    EXPECT_FALSE(file.has("Room_0_0", "HeaderDataItem_25_0"));
    EXPECT_EQ(file.get("Room_0_1", "Random_seed"), "1234");
    EXPECT_EQ(file.get("Room_0_1", "Version_map"), "v1.1a");
    std::vector<HeaderDataRecord> read;
    std::string message;
    ASSERT_TRUE(CastleLoader::readHeaderData(file, read, message)) << message;
    // The expected list is the shown records in their old order. Record 5 comes back as number 4
    // and record 14 as number 12; with a gap at 4 the reader would have stopped after four
    // records.
    std::vector<HeaderDataRecord> shown;
    for (const HeaderDataRecord& record : records)
        if (record.shown == 1)
            shown.push_back(record);
    ASSERT_EQ(read.size(), 25u);
    for (std::size_t i = 0; i < read.size(); ++i)
    {
        EXPECT_EQ(read[i].item[0], shown[i].item[0]);
        EXPECT_EQ(read[i].item[1], shown[i].item[1]);
        EXPECT_EQ(read[i].pos[2], shown[i].pos[2]);
    }
}
} // namespace
