#include "RearDetails.hpp"
#include "RoomSpace.hpp"
#include "RoomTemplate.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Grid = std::vector<std::vector<int>>;

// Rows are separate vectors, so a test can lengthen one or drop one to make a template of the
// wrong size.
Grid emptyGrid()
{
    return Grid(RoomTemplate::Rows, std::vector<int>(RoomTemplate::Columns, 0));
}

// The text as the templates are written: a comma after every value but the
// last one of the file, a line break after each row.
std::string textOf(const Grid& grid)
{
    // Uses the grid's own sizes and not the template's, so malformed grids are written out just as
    // they are.
    std::string text;
    for (std::size_t r = 0; r < grid.size(); ++r)
    {
        for (std::size_t c = 0; c < grid[r].size(); ++c)
        {
            text += std::to_string(grid[r][c]);
            if (r + 1 < grid.size() || c + 1 < grid[r].size())
                text += ',';
        }
        text += '\n';
    }
    return text;
}

// Two ground frames (heights 30 and 40) and one roof frame.
RearDetails smallDetails()
{
    // The helper returns a value, so it must use EXPECT: the ASSERT macros return without one.
    // Code 125 is the first ground frame, 126 the second and 201 the first roof frame.
    RearDetails details;
    EXPECT_TRUE(details.parse(RearDetails::GroundFile,
                              R"({"frames": [{"filename": "barrel", "frame": {"x": 0, "y": 0, "w": 30, "h": 30}},
                                             {"filename": "urn", "frame": {"x": 30, "y": 0, "w": 20, "h": 40}}]})"));
    EXPECT_TRUE(details.parse(RearDetails::RoofFile,
                              R"({"frames": [{"filename": "chain", "frame": {"x": 0, "y": 0, "w": 10, "h": 80}}]})"));
    return details;
}

// The result is returned unchecked, so a test must look at ok before it relies on the nodes.
RoomTemplate::Result parse(const Grid& grid)
{
    return RoomTemplate::parse(textOf(grid), "test.CSV", smallDetails());
}
} // namespace

TEST(RoomTemplateTest, RunsOfACodeBecomeOneNodeAndDetailsNeverMerge)
{
    Grid grid = emptyGrid();
    grid[0].assign(RoomTemplate::Columns, 2);     // a whole row of solid 2
    grid[1][0] = 2;                               // continues on the next row: a new node
    grid[3][4] = grid[3][5] = 126;                // two ground details side by side
    grid[4][0] = 201;                             // a roof detail in the first column
    grid[5][10] = grid[5][11] = grid[5][12] = 29; // a water run
    grid[6][3] = 40;                              // a harmful liquid
    grid[24][45] = 9;                             // the last cell, unlike its neighbour
    const RoomTemplate::Result room = parse(grid);
    ASSERT_TRUE(room.ok) << room.error;

    struct Expected
    {
        int kind;
        sf::Vector2i position, size;
        const char* subType;
        const char* frame;
    };
    const Expected expected[] = {
        {RoomNode::Solid, {40, 40}, {1840, 40}, "Block002", ""},
        {RoomNode::Solid, {40, 80}, {40, 40}, "Block002", ""},
        {RoomNode::Detail, {200, 160}, {40, 40}, "", "urn"},
        {RoomNode::Detail, {240, 160}, {40, 40}, "", "urn"},
        {RoomNode::Detail, {40, 200}, {40, 40}, "", "chain"},
        {RoomNode::Liquid, {440, 240}, {120, 40}, "Block001", ""},
        {RoomNode::Liquid, {160, 280}, {40, 40}, "Block012", ""},
        {RoomNode::Solid, {1840, 1000}, {40, 40}, "Block009", ""},
    };
    ASSERT_EQ(room.nodes.size(), std::size(expected));
    for (std::size_t i = 0; i < room.nodes.size(); ++i)
    {
        const RoomNode& node = room.nodes[i];
        EXPECT_EQ(node.kind, expected[i].kind) << i;
        EXPECT_EQ(node.position, expected[i].position) << i;
        EXPECT_EQ(node.size, expected[i].size) << i;
        EXPECT_EQ(node.subType, expected[i].subType) << i;
        EXPECT_EQ(node.frameName, expected[i].frame) << i;
    }
    EXPECT_EQ(room.nodes[0].layer, "Solid");
    EXPECT_EQ(room.nodes[2].layer, "RearDetail");
    EXPECT_EQ(room.nodes[2].spriteSheet, "rear_detail_ground.png");
    EXPECT_EQ(room.nodes[4].spriteSheet, "rear_detail_roof.png");
    EXPECT_EQ(room.nodes[5].type, "Water");
    EXPECT_EQ(room.itemMarker, sf::Vector2i());
    EXPECT_EQ(room.lockMarker, sf::Vector2i());
}

TEST(RoomTemplateTest, CodesTakeTheirSubTypesFramesAndMarkers)
{
    struct Case
    {
        int code;
        const char* subType;
        int yOffset; // of a ground detail
    };
    const Case cases[] = {
        {1, "Block001", 0},   {7, "Block007", 0},  {28, "Block028", 0}, {29, "Block001", 0}, {30, "Block002", 0},
        {31, "Block003", 0},  {32, "Block001", 0}, {34, "Block006", 0}, {36, "Block001", 0}, {37, "Block009", 0},
        {124, "Block096", 0}, {125, "", 10},       {126, "", 0},
    };
    for (const Case& c : cases)
    {
        Grid grid = emptyGrid();
        grid[2][2] = c.code;
        const RoomTemplate::Result room = parse(grid);
        ASSERT_TRUE(room.ok) << room.error;
        ASSERT_EQ(room.nodes.size(), 1u) << c.code;
        EXPECT_EQ(room.nodes[0].subType, c.subType) << c.code;
        EXPECT_EQ(room.nodes[0].position, sf::Vector2i(120, 120 + c.yOffset)) << c.code;
    }

    // A run of markers sets the marker at its first cell, 28 pixels up.
    Grid grid = emptyGrid();
    grid[10][5] = grid[10][6] = 5;
    grid[20][30] = 6;
    const RoomTemplate::Result room = parse(grid);
    ASSERT_TRUE(room.ok) << room.error;
    EXPECT_TRUE(room.nodes.empty());
    EXPECT_EQ(room.itemMarker, sf::Vector2i(240, 440 - 28));
    EXPECT_EQ(room.lockMarker, sf::Vector2i(1240, 840 - 28));
}

TEST(RoomTemplateTest, AFrameOfAbsurdHeightKeepsItsDetailInRange)
{
    RearDetails details;
    ASSERT_TRUE(details.parse(RearDetails::GroundFile, R"({"frames": [{"filename": "low", "frame": {"h": -1e30}},
                                                                      {"filename": "high", "frame": {"h": 1e30}}]})"));
    Grid grid = emptyGrid();
    grid[24][0] = 125;
    grid[0][0] = 126;
    const RoomTemplate::Result room = RoomTemplate::parse(textOf(grid), "t.CSV", details);
    ASSERT_TRUE(room.ok) << room.error;
    ASSERT_EQ(room.nodes.size(), 2u);
    // Row 1 first: the offset of the "high" frame is the lowest int.
    EXPECT_EQ(room.nodes[0].position.y, 40 + std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(room.nodes[1].position.y, std::numeric_limits<std::int32_t>::max());
}

TEST(RoomTemplateTest, BadTemplatesAreReportedWithTheFileNameAndGiveNothing)
{
    const std::string good = textOf(emptyGrid());
    Grid wide = emptyGrid();
    wide[3].push_back(0);
    Grid short_ = emptyGrid();
    short_.pop_back();
    Grid ground = emptyGrid();
    ground[4][7] = 127; // the third ground frame: the list holds two
    Grid roof = emptyGrid();
    roof[4][7] = 202;
    std::string letters = good;
    letters.replace(letters.find('0'), 1, "x");
    std::string negative = good;
    negative.replace(negative.find('0'), 1, "-3");
    std::string huge = good;
    huge.replace(huge.find('0'), 1, "99999999999");
    const auto firstValue = [&good](const char* value) {
        std::string text = good;
        return text.replace(text.find('0'), 1, value);
    };
    std::string trailingComma = good;
    trailingComma.insert(trailingComma.size() - 1, ",");
    std::string doubled = good;
    doubled.replace(doubled.find(','), 1, ",,");
    std::string glued = good;
    glued.replace(glued.find(','), 1, "7");
    glued.replace(glued.find(','), 1, " ");

    struct Case
    {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"a row too long", textOf(wide), "1151 values, not 1150 (line 4 holds 47)"},
        {"a row short", textOf(short_), "1104 values, not 1150"},
        {"letters", letters, "\"x"},
        {"a sign", negative, "row 1, column 1"},
        {"beyond 32 bits", huge, "out of range"},
        {"a plus sign", firstValue("+3"), "row 1, column 1"},
        {"minus zero", firstValue("-0"), "row 1, column 1"},
        {"just beyond 32 bits", firstValue("2147483648"), "out of range"},
        // Wrapped, this would read as 5, a solid tile.
        {"beyond 64 bits", firstValue("18446744073709551621"), "out of range"},
        {"the highest value is read", firstValue("2147483647"), "roof detail 2147483647"},
        {"a comma after the last value", trailingComma, "comma after the last"},
        {"a missing value", doubled, "missing"},
        {"two numbers without a comma", glued, "1148 values"},
        {"a ground detail beyond the list", textOf(ground), "ground detail 127"},
        {"a roof detail beyond the list", textOf(roof), "roof detail 202"},
    };
    for (const Case& c : cases)
    {
        const RoomTemplate::Result room = RoomTemplate::parse(c.text, "Generic_rooms/0101/x.CSV", smallDetails());
        EXPECT_FALSE(room.ok) << c.what;
        EXPECT_TRUE(room.nodes.empty()) << c.what;
        EXPECT_NE(room.error.find("Generic_rooms/0101/x.CSV"), std::string::npos) << c.what << ": " << room.error;
        EXPECT_NE(room.error.find(c.says), std::string::npos) << c.what << ": " << room.error;
    }
}

TEST(RoomTemplateTest, ValuesAreReadUpToTheirFirstNonDigitAndRowsByCount)
{
    Grid grid = emptyGrid();
    grid[0][0] = 12;
    grid[3].assign(RoomTemplate::Columns, 2);
    grid[24][45] = 9;
    const std::string lined = textOf(grid);
    const RoomTemplate::Result expected = parse(grid);
    ASSERT_TRUE(expected.ok) << expected.error;

    std::string oneLine;
    for (char ch : lined)
        if (ch != '\n')
            oneLine += ch;
    std::string spaced; // blanks before the values, blanks and carriage returns after them
    for (char ch : lined)
        spaced += ch == '\n' ? std::string(" \r\n ") : ch == ',' ? std::string(" ,\t") : std::string(1, ch);
    std::string brokenRows = lined; // the lines break anywhere after a comma
    brokenRows.replace(brokenRows.find(','), 1, ",\n\n");
    brokenRows.replace(brokenRows.find("\n2,"), 1, "");
    std::string trailing = lined; // anything after a value's digits is ignored
    trailing.replace(0, 2, "12abc");
    trailing.replace(trailing.rfind('9'), 1, "9;");
    std::string zeros = lined;
    zeros.replace(0, 2, "0012");

    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"one line", oneLine},
        {"blanks", spaced},
        {"rows over other lines", brokenRows},
        {"letters after the digits", trailing},
        {"leading zeros", zeros},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        const RoomTemplate::Result room = RoomTemplate::parse(test.text, "t.CSV", smallDetails());
        ASSERT_TRUE(room.ok) << room.error;
        ASSERT_EQ(room.nodes.size(), expected.nodes.size());
        for (std::size_t i = 0; i < room.nodes.size(); ++i)
        {
            EXPECT_EQ(room.nodes[i].subType, expected.nodes[i].subType) << i;
            EXPECT_EQ(room.nodes[i].position, expected.nodes[i].position) << i;
            EXPECT_EQ(room.nodes[i].size, expected.nodes[i].size) << i;
        }
    }
    EXPECT_EQ(expected.nodes[0].subType, "Block012");
}

TEST(RoomTemplateTest, NamesAndCountsOnlyTheTemplatesOfAPattern)
{
    EXPECT_EQ(RoomTemplate::pattern(true, false, true, false), "1010");
    EXPECT_EQ(RoomTemplate::pattern(false, true, false, true), "0101");
    EXPECT_EQ(RoomTemplate::relativePath(RoomTemplate::Family::Generic, "1010", 3),
              "Generic_rooms/1010/generic_room_1010_3.CSV");
    EXPECT_EQ(RoomTemplate::relativePath(RoomTemplate::Family::Exit, "1010", 1),
              "Exit_rooms/1010/exit_room_1010_1.CSV");
    EXPECT_EQ(RoomTemplate::relativePath(RoomTemplate::Family::Temple, "0101", 1),
              "Temple_rooms/0101/temple_room_0101_1.CSV");

    const TempFolder scratch("qw_template_count");
    const fs::path root = scratch.path() / "";
    const fs::path folder = root / "Generic_rooms" / "0110";
    fs::create_directories(folder / "generic_room_0110_3.CSV"); // a folder, not a template
    for (const char* name : {"generic_room_0110_1.CSV", "generic_room_0110_2.CSV", "generic_room_0110_4.CSV",
                             "notes.txt", "generic_room_0110_1.CSV.bak"})
        std::ofstream(folder / name) << "0";
    // 1 and 2; the gap at 3 ends the count, so 4 is never drawn.
    EXPECT_EQ(RoomTemplate::countTemplates(root.string(), RoomTemplate::Family::Generic, "0110"), 2);
    EXPECT_EQ(RoomTemplate::countTemplates(root.string(), RoomTemplate::Family::Generic, "1111"), 0);
    EXPECT_EQ(RoomTemplate::templatesBeyondGap(root.string(), RoomTemplate::Family::Generic, "0110", 2),
              std::vector<std::string>{"generic_room_0110_4.CSV"});
    EXPECT_TRUE(RoomTemplate::templatesBeyondGap(root.string(), RoomTemplate::Family::Generic, "0110", 4).empty());
    EXPECT_TRUE(RoomTemplate::templatesBeyondGap(root.string(), RoomTemplate::Family::Generic, "1111", 0).empty());

    // A library counts once and says once what the gap hides.
    RoomTemplate::Library library(root.string(), smallDetails());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(library.count(RoomTemplate::Family::Generic, "0110"), 2);
    EXPECT_EQ(library.count(RoomTemplate::Family::Generic, "0110"), 2);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no generic_room_0110_3.CSV"), std::string::npos) << said;
    EXPECT_NE(said.find("generic_room_0110_4.CSV is never used"), std::string::npos) << said;
    EXPECT_EQ(said.find("generic_room_0110_4.CSV"), said.rfind("generic_room_0110_4.CSV")) << said;
}

TEST(RoomTemplateTest, OnlyPlainDecimalsBeyondTheGapAreNamed)
{
    const TempFolder scratch("qw_template_numbers");
    const fs::path root = scratch.path() / "";
    const fs::path folder = root / "Generic_rooms" / "1001";
    fs::create_directories(folder);
    for (const char* number :
         {"1", "3", "03", "+5", "-6", " 7", "8x", "999999999", "1000000000", "18446744073709551621", "4294967301"})
        std::ofstream(folder / ("generic_room_1001_" + std::string(number) + ".CSV")) << "0";
    EXPECT_EQ(RoomTemplate::countTemplates(root.string(), RoomTemplate::Family::Generic, "1001"), 1);
    EXPECT_EQ(RoomTemplate::templatesBeyondGap(root.string(), RoomTemplate::Family::Generic, "1001", 1),
              (std::vector<std::string>{"generic_room_1001_3.CSV", "generic_room_1001_999999999.CSV"}));
}

TEST(RoomTemplateTest, ReadingAFileThatIsNotThereIsAnError)
{
    // A file that cannot be opened comes back as a failed result, the same way as a bad text, so a
    // caller has one check to make.
    const RoomTemplate::Result room = RoomTemplate::read("/nonexistent/generic_room_0001_9.CSV", smallDetails());
    EXPECT_FALSE(room.ok);
    EXPECT_NE(room.error.find("generic_room_0001_9.CSV"), std::string::npos);
}

TEST(RearDetailsTest, FramesGiveNamesAndGroundOffsets)
{
    RearDetails details;
    EXPECT_TRUE(details.parse(RearDetails::GroundFile,
                              R"({"frames": [{"filename": "a", "frame": {"x": 1, "y": 2, "w": 30, "h": 36}},
                                             {"filename": "b", "frame": "none"}]})"));
    ASSERT_EQ(details.ground().size(), 2u);
    EXPECT_EQ(details.ground()[0].frameName, "a");
    EXPECT_EQ(details.ground()[0].yOffset, 4);
    EXPECT_EQ(details.ground()[1].frameName, "b");
    EXPECT_EQ(details.ground()[1].yOffset, 40);
    EXPECT_TRUE(details.roof().empty());
    EXPECT_TRUE(details.parse("other.json", R"({"frames": [{"filename": "c", "frame": {"h": 80}}]})"));
    ASSERT_EQ(details.roof().size(), 1u);
    EXPECT_EQ(details.roof()[0].yOffset, 0);
    EXPECT_EQ(details.roof()[0].spriteSheet, "rear_detail_roof.png");
}

TEST(RearDetailsTest, ABrokenListIsReportedByNameAndLeavesTheListsAsTheyWere)
{
    const struct
    {
        const char* what;
        const char* json;
        const char* says;
    } cases[] = {
        {"no JSON", "{\"frames\": [", "Error"},
        {"no frames", "{\"frame\": []}", "missing frames array"},
        {"not an object", "[1, 2]", "missing frames array"},
        // picojson throws for a number no double holds: a JSON error like the others.
        {"a number beyond a double", R"({"frames": [{"filename": "a", "frame": {"h": 1e999}}]})", "Error"},
        {"a frame without a filename", R"({"frames": [{"filename": "a"}, {"frame": {"h": 20}}]})",
         "frame 2 has no filename"},
        {"a filename that is no text", R"({"frames": [{"filename": 5}]})", "frame 1 has no filename"},
        {"an empty filename", R"({"frames": [{"filename": ""}]})", "frame 1 has no filename"},
        {"a frame that is no object", R"({"frames": [7]})", "frame 1 has no filename"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        RearDetails details;
        ASSERT_TRUE(details.parse(RearDetails::GroundFile, R"({"frames": [{"filename": "kept"}]})"));
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(details.parse(RearDetails::GroundFile, test.json));
        EXPECT_FALSE(details.parse(RearDetails::RoofFile, test.json));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string("Sprite Sheet: ") + RearDetails::GroundFile), std::string::npos) << said;
        EXPECT_NE(said.find(std::string("Sprite Sheet: ") + RearDetails::RoofFile), std::string::npos) << said;
        EXPECT_NE(said.find(test.says), std::string::npos) << said;
        ASSERT_EQ(details.ground().size(), 1u);
        EXPECT_EQ(details.ground()[0].frameName, "kept");
        EXPECT_TRUE(details.roof().empty());
    }
}

TEST(RoomSpaceTest, BoxesFitOnlyClearOfBlockingNodesAndTouchingCounts)
{
    std::vector<RoomNode> nodes(1);
    nodes[0].kind = RoomNode::Solid;
    nodes[0].position = {100, 500};
    nodes[0].size = {400, 40};
    const sf::Vector2i box(78, 64);
    // An empty node list yields no fit at all, although nothing would be in the way.
    EXPECT_EQ(RoomSpace::fitBox({}, {10, 10}, box), sf::Vector2i());
    // The box ends at 434 + 64 = 498, above the tile's top at 500. A fit returns the position it
    // was given; no fit returns a zero vector.
    EXPECT_EQ(RoomSpace::fitBox(nodes, {200, 434}, box), sf::Vector2i(200, 434));
    EXPECT_EQ(RoomSpace::fitBox(nodes, {200, 436}, box), sf::Vector2i()); // its bottom edge touches the tile
    // The last argument is the teleporter's position. Its box from (250, 400) reaches into the
    // tested one, which the tile alone would allow.
    EXPECT_EQ(RoomSpace::fitBox(nodes, {200, 434}, box, {250, 400}), sf::Vector2i()); // the teleporter
    // Rear details never stand in the way.
    nodes.push_back(nodes[0]);
    // The detail sits at the very position that is tested, so it would block the box if its kind
    // were not ignored.
    nodes[1].kind = RoomNode::Detail;
    nodes[1].position = {200, 434};
    EXPECT_EQ(RoomSpace::fitBox(nodes, {200, 434}, box), sf::Vector2i(200, 434));

    // A 400-wide tile: spots at 100, 170, ..., 380 (x' < 100 + 400 - 70).
    EXPECT_EQ(RoomSpace::countFreeSpots(nodes), 5);
    // A box on one of them is taken into account.
    RoomNode block;
    block.kind = RoomNode::Block;
    // The block spans x 180 to 244. The spot at 100 ends at 178 and stays free; those at 170 and
    // 240 run into the block; 310 and 380 are clear, which leaves 3.
    block.position = {180, 440};
    block.size = {64, 64};
    nodes.push_back(block);
    EXPECT_EQ(RoomSpace::countFreeSpots(nodes), 3);
    // Narrow tiles and the plain floor at x 0 do not count.
    std::vector<RoomNode> floor(2);
    floor[0].kind = floor[1].kind = RoomNode::Solid;
    floor[0].position = {0, 1040};
    floor[0].size = {1920, 40};
    floor[1].position = {500, 600};
    floor[1].size = {64, 40};
    // The 64-wide tile would need a spot below 500 + 64 - 70 = 494, but its first one is at 500.
    EXPECT_EQ(RoomSpace::countFreeSpots(floor), 0);
}

TEST(RoomSpaceTest, BlockersKeptByBandsAgreeWithAPlainScanAsTheRoomGrows)
{
    // Boxes anywhere, some reaching beyond the room or above it, taken in a
    // few at a time; every fit is checked against every box.
    std::mt19937 engine(7);
    std::uniform_int_distribution<int> coordinate(-200, 1300);
    std::uniform_int_distribution<int> extent(0, 400);
    std::uniform_int_distribution<int> kind(1, 7);
    std::vector<RoomNode> nodes;
    RoomSpace::Blockers blockers;
    const sf::Vector2i box(78, 64);
    for (int round = 0; round < 40; ++round)
    {
        for (int i = 0; i < 5; ++i)
        {
            RoomNode node;
            node.kind = kind(engine);
            node.position = {coordinate(engine), coordinate(engine)};
            node.size = {extent(engine), i == 0 ? 1080 : extent(engine) / 4};
            nodes.push_back(node);
        }
        blockers.update(nodes);
        for (int probe = 0; probe < 50; ++probe)
        {
            const sf::Vector2i at(coordinate(engine), coordinate(engine));
            bool clear = true;
            for (const RoomNode& node : nodes)
            {
                const bool blocks = node.kind != RoomNode::Detail && node.kind != 5;
                const bool overlaps = at.x <= node.position.x + node.size.x && node.position.x <= at.x + box.x
                                      && at.y <= node.position.y + node.size.y && node.position.y <= at.y + box.y;
                clear = clear && !(blocks && overlaps);
            }
            ASSERT_EQ(blockers.fitBox(at, box), clear ? at : sf::Vector2i())
                << "round " << round << " at " << at.x << ", " << at.y;
        }
    }
    // A shorter list was changed behind the blockers' back: taken in anew.
    nodes.resize(1);
    nodes[0].kind = RoomNode::Solid;
    nodes[0].position = {0, 1040};
    nodes[0].size = {1920, 40};
    blockers.update(nodes);
    EXPECT_EQ(blockers.fitBox({100, 500}, box), sf::Vector2i(100, 500));
    EXPECT_EQ(blockers.fitBox({100, 990}, box), sf::Vector2i());
    blockers.clear();
    EXPECT_EQ(blockers.fitBox({100, 500}, box), sf::Vector2i()); // an empty room
}
