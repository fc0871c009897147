// Whole generations, read back the way the game reads them: every room file
// through the game's room reader (integrity check included), GameMap.ini and
// SettingsMap.ini through the castle loaders, and a "can it be finished"
// check that looks at the files alone.
//
// QW_CASTLE_FILE_SEEDS=n runs n seeds in place of the quick default.

#include "CastleGenerator.hpp"
#include "CastleLoader.hpp"
#include "DiskFaults.hpp"
#include "Category.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "GridFixture.hpp"
#include "IniFile.hpp"
#include "ItemType.hpp"
#include "Map.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <picojson.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Seeds 1 to 4 run by default. The number applies when the environment variable is absent or does
// not give a count above zero.
constexpr int QuickSeeds = 4;
// The trailing slash matters: file names are appended to this string directly.
const std::string DataFolder = std::string(QW_TEST_FIXTURES) + "/../../Data/";

using Files = std::map<std::string, std::string>;
using Cell = GridFixture::Cell;

// atoi gives 0 for text that does not start with a number, so "abc", "0" and "-3" fall back to the
// quick default, while "25" runs 25 seeds.
int seedCount()
{
    const char* text = std::getenv("QW_CASTLE_FILE_SEEDS");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : QuickSeeds;
}

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparisons rely on. A
// file that cannot be opened gives an empty string, not an error.
std::string readText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Every entry of a folder with its bytes; sub-folders are marked.
Files snapshot(const fs::path& folder)
{
    // The map is sorted by name, so two snapshots compare equal whatever order the directory
    // iterator returns. The walk does not descend: a sub-folder counts by its name and the marker,
    // not by what lies in it.
    Files files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] =
            entry.is_directory() ? std::string("<folder>") : readText(entry.path());
    return files;
}

class CastleFilesTest : public GridFixture::SharedCastle
{
protected:
    void SetUp() override
    {
        SharedCastle::SetUp();
        GameProgress::resetToProgramStart();
        root = tempPathForTest("qw-castle-files-");
        fs::remove_all(root);
        fs::create_directories(root);
        castle = root / "current";
    }
    void TearDown() override
    {
        fs::remove_all(root);
        GameProgress::resetToProgramStart();
    }

    // Runs one generation with a fresh generator, so that nothing but the shared globals links two
    // calls. With no writer given, real files are written; a test passes its own to make chosen
    // writes fail.
    bool generate(std::uint32_t seed, const fs::path& folder, CastleFolder::Writer writer = nullptr)
    {
        CastleGenerator generator(engine, DataFolder, nullptr);
        generator.seed(seed);
        generator.setCastleFolder(folder.string());
        generator.setFileWriter(std::move(writer));
        const bool done = generator.generateCastle();
        // The generator ends with this call, so its working state is copied out for the tests to
        // read. That happens after a failed generation as well.
        state = generator.state();
        return done;
    }

    std::mt19937 engine;
    CastleGenerator::WorkingState state;
    fs::path root;
    fs::path castle;
};

// The fields GameMap.ini carries.
std::array<long long, 16> storedFields(const CastleCell& c)
{
    return {c.typeCell,        c.typeExitTop, c.typeExitDown,       c.typeExitLeft, c.typeExitRight, c.blockedExit,
            c.typeItemObject,  c.typeBlock,   c.hideTypeItemObject, c.totalEnemies, c.simultEnemies, c.mutantEnemies,
            c.inmortalEnemies, c.numTeleport, c.existPwExtraLife,   c.lightingLevel};
}

// What a room file holds, as the game reads it.
struct RoomRead
{
    std::set<std::int32_t> items;  // sub-types of Item nodes
    std::set<std::int32_t> blocks; // sub-types of lock blocks
};

// Rooms reached from the start room when every lock may be passed whose
// item lies in a room file already reached; teleporters left out.
std::set<std::int32_t> itemsWithinReach(const Cell& start, const std::map<Cell, RoomRead>& rooms)
{
    using GridFixture::lockToward;
    using GridFixture::opensLock;
    std::set<std::int32_t> items;
    for (std::size_t before = 0, reached = 1; reached != before;)
    {
        before = reached;
        std::set<Cell> seen = {start};
        std::queue<Cell> open;
        open.push(start);
        while (!open.empty())
        {
            const Cell cell = open.front();
            open.pop();
            const auto room = rooms.find(cell);
            if (room != rooms.end())
                items.insert(room->second.items.begin(), room->second.items.end());
            for (int side = Direction::Top; side <= Direction::Left; ++side)
            {
                const Cell next = GridFixture::neighbour(cell, side);
                const CastleCell* there = castleGrid.find(next.first, next.second);
                if (GridFixture::exitOn(GridFixture::at(cell), side) == 0 || there == nullptr
                    || there->typeCell != CellType::Room)
                    continue;
                if (!opensLock(lockToward(cell, side), items)
                    || !opensLock(lockToward(next, Direction::opposite(side)), items))
                    continue;
                if (seen.insert(next).second)
                    open.push(next);
            }
        }
        reached = seen.size() + items.size();
    }
    return items;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves this function alone, so
// the caller wraps the call in ASSERT_NO_FATAL_FAILURE to stop as well.
void checkTextures(const std::string& name, const std::string& text)
{
    picojson::value root;
    // picojson::parse returns an error text, which is empty on success.
    ASSERT_TRUE(picojson::parse(root, text).empty()) << name;
    const auto get = [&root](const char* key) { return root.get(key).get<std::string>(); };
    const char* families[4][3] = {
        {"PlatformTexture", "PlatformTexture2", "PlatformTexture3"},
        {"PlatformImageNameCeiling1", "PlatformImageNameCeiling2", "PlatformImageNameCeiling3"},
        {"PlatformImageNameFloor1", "PlatformImageNameFloor2", "PlatformImageNameFloor3"},
        {"PlatformImageNameColumn1", "PlatformImageNameColumn2", "PlatformImageNameColumn3"},
    };
    // All three pairs are compared, since two are not enough: the textures A, B, A would pass the
    // first two checks.
    for (const auto& family : families)
    {
        EXPECT_NE(get(family[0]), get(family[1])) << name;
        EXPECT_NE(get(family[1]), get(family[2])) << name;
        EXPECT_NE(get(family[0]), get(family[2])) << name;
    }
    // The four cave pieces must come from one set. If the top is "room_brick_cave_top_7", the rest
    // after the prefix is "7" and the lower piece must be "room_brick_cave_down_7".
    const std::string top = get("PlatformImageNameCaveTop");
    const std::string number = top.substr(std::string("room_brick_cave_top_").size());
    EXPECT_EQ(get("PlatformImageNameCaveDown"), "room_brick_cave_down_" + number) << name;
    EXPECT_EQ(get("PlatformImageNameCaveLeft"), "room_brick_cave_left_" + number) << name;
    EXPECT_EQ(get("PlatformImageNameCaveRight"), "room_brick_cave_right_" + number) << name;
}

TEST_F(CastleFilesTest, WrittenCastlesReadBackThroughTheGamesOwnReaders)
{
    const int seeds = seedCount();
    for (int seed = 1; seed <= seeds; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_TRUE(generate(static_cast<std::uint32_t>(seed), castle));
        const CastleGrid written = castleGrid;
        std::vector<HeaderDataRecord> shown;
        for (const HeaderDataRecord& record : headerData)
            if (record.shown == 1)
                shown.push_back(record);

        // Exactly one room file per Room cell, the two ini files and the
        // mark of a castle written to the end.
        std::set<std::string> expected = {"GameMap.ini", "SettingsMap.ini", CastleFolder::MarkerFile};
        for (int x = 2; x < CastleGrid::Width; ++x)
            for (int y = 2; y < CastleGrid::Height; ++y)
                if (written[x][y].typeCell == CellType::Room)
                    expected.insert("room_" + std::to_string(x) + "_" + std::to_string(y) + ".vqm");
        std::set<std::string> names;
        GameData data;
        for (const fs::directory_entry& entry : fs::directory_iterator(castle))
        {
            names.insert(entry.path().filename().string());
            if (entry.path().extension() == ".vqm")
                data.roomFiles.push_back(entry.path().filename().string());
        }
        ASSERT_EQ(names, expected);
        EXPECT_EQ(static_cast<int>(expected.size()) - 3, state.roomCount);
        EXPECT_EQ(readText(castle / CastleFolder::MarkerFile), CastleFolder::MarkerWhole);
        EXPECT_FALSE(fs::exists(root / "current.new"));

        // The loaders bring back the grid, the objectives and the start.
        const std::string folder = castle.string() + "/";
        GameProgress::totalRooms = 0;
        ASSERT_TRUE(CastleLoader::loadGameMap(folder));
        EXPECT_EQ(GameProgress::totalRooms, static_cast<std::uint32_t>(state.roomCount));
        for (int x = 2; x < CastleGrid::Width; ++x)
            for (int y = 2; y < CastleGrid::Height; ++y)
                ASSERT_EQ(storedFields(castleGrid[x][y]), storedFields(written[x][y])) << x << ":" << y;
        ASSERT_TRUE(CastleLoader::loadHeaderData(folder));
        ASSERT_EQ(headerData.size(), shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_EQ(headerData[i].item[k], shown[i].item[k]);
                EXPECT_EQ(headerData[i].pos[k], shown[i].pos[k]);
            }
        ASSERT_TRUE(CastleLoader::loadMapSettings(folder, data));
        const std::string startFile =
            "room_" + std::to_string(state.rooms.startRoom.x) + "_" + std::to_string(state.rooms.startRoom.y) + ".vqm";
        ASSERT_LT(data.currentRoom, data.roomFiles.size());
        EXPECT_EQ(data.roomFiles[data.currentRoom], startFile);
        std::string stored = state.chain.difficultyText;
        stored[1] = '_';
        EXPECT_EQ(GameProgress::difficulty, stored);

        // Every room file through the game's reader, which stops the
        // program on a wrong integrity value.
        std::map<Cell, RoomRead> rooms;
        ::testing::internal::CaptureStdout();
        for (const std::string& name : data.roomFiles)
        {
            const sf::Vector2i at = RoomFile::roomCoordinates(name);
            const CastleCell& cell = written[at.x][at.y];
            const std::string text = readText(castle / name);
            ASSERT_NO_FATAL_FAILURE(checkTextures(name, text));
            const Map map((castle / name).string());
            EXPECT_EQ(map.roomVariant, cell.roomVariant) << name;
            EXPECT_EQ(map.backgroundTexture, cell.backgroundImage) << name;
            EXPECT_EQ(map.npcTotal, cell.totalEnemies) << name;
            EXPECT_EQ(map.npcCount, cell.totalEnemies / 2) << name;
            RoomRead& read = rooms[{at.x, at.y}];
            for (const Map::Node& node : map.nodes)
            {
                if (node.type == Category::Item)
                    read.items.insert(node.subType);
                if (node.type == Category::Block && node.subType != 0)
                    read.blocks.insert(node.subType);
            }
            if (sf::Vector2u(static_cast<unsigned>(at.x), static_cast<unsigned>(at.y)) == state.rooms.startRoom)
            {
                EXPECT_EQ(map.playerOneSpawn, sf::Vector2f(cell.playerSpawn)) << name;
            }
        }
        ::testing::internal::GetCapturedStdout();

        // Finishing it, from the files alone: the loaded grid for the ways
        // and the room files for what lies in each room.
        ASSERT_TRUE(CastleLoader::loadGameMap(folder));
        const sf::Vector2u start = state.rooms.startRoom;
        const std::set<std::int32_t> found =
            itemsWithinReach({static_cast<int>(start.x), static_cast<int>(start.y)}, rooms);
        for (const std::int32_t needed : {13, 14, 15, 19, 20, 21, 22, 23, 10})
            EXPECT_EQ(found.count(needed), 1u) << "item " << needed << " cannot be reached";
        const sf::Vector2u exitRoom = state.rooms.exitRoom;
        const RoomRead& exit = rooms[{static_cast<int>(exitRoom.x), static_cast<int>(exitRoom.y)}];
        EXPECT_EQ(exit.items.count(ItemType::GameOver), 1u) << "the exit room has no way out";
        for (const auto& room : rooms)
        {
            const CastleCell& cell = written[room.first.first][room.first.second];
            if (cell.typeItemObject >= 1 && cell.typeItemObject <= 8)
            {
                EXPECT_EQ(room.second.items.count(cell.typeItemObject), 1u)
                    << "chain item " << cell.typeItemObject << " missing from its room";
            }
        }
    }
}

TEST_F(CastleFilesTest, OneSeedGivesByteIdenticalCastles)
{
    // The two castles go to differently named folders, so a path that found its way into a file
    // would show as a difference.
    ASSERT_TRUE(generate(77, root / "first"));
    ASSERT_TRUE(generate(77, root / "second"));
    const Files first = snapshot(root / "first");
    // Two empty folders would also compare equal; the size check rules that out.
    ASSERT_GT(first.size(), 100u);
    // Comparing inside EXPECT_TRUE keeps the contents of a hundred files out of the failure
    // message.
    EXPECT_TRUE(first == snapshot(root / "second"));
    // The counter-check: a generator that ignored its seed would pass everything above.
    ASSERT_TRUE(generate(78, root / "third"));
    EXPECT_FALSE(first == snapshot(root / "third"));
}

TEST_F(CastleFilesTest, AFailedWriteLeavesTheOldCastleAsItWas)
{
    ASSERT_TRUE(generate(3, castle));
    const Files old = snapshot(castle);
    struct Case
    {
        const char* name;
        std::function<bool(const std::string&)> fails;
    };
    int written = 0;
    const Case cases[] = {
        {"the first room file", [](const std::string&) { return true; }},
        {"a room file half-way", [&written](const std::string&) { return ++written == 50; }},
        {"GameMap.ini", [](const std::string& path) { return path.find("GameMap.ini") != std::string::npos; }},
        {"SettingsMap.ini", [](const std::string& path) { return path.find("SettingsMap.ini") != std::string::npos; }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        written = 0;
        std::string failed;
        const auto writer = [&test, &failed](const std::string& path, const std::string& text) {
            if (!test.fails(path))
                return CastleFolder::writeFile(path, text);
            // Half the bytes reach the disk, then the disk is full.
            CastleFolder::writeFile(path, text.substr(0, text.size() / 2));
            failed = path;
            return false;
        };
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(generate(4, castle, writer));
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string name = fs::path(failed).filename().string();
        ASSERT_EQ(fs::path(failed).parent_path(), root / "current.new");
        const std::string expected = name.rfind("room_", 0) == 0 ? "ERROR: Failed to create " + failed + " room file.\n"
                                                                 : "Failed to create " + name + " file.\n";
        EXPECT_EQ(said, expected);
        EXPECT_TRUE(snapshot(castle) == old);
        EXPECT_FALSE(fs::exists(root / "current.new"));
    }
    // The game's own writer, on a disk that is full by the time GameMap.ini
    // comes.
    {
        DiskFault fault(DiskFault::writeFails(
            [](const std::string& path) { return path.find("GameMap.ini") != std::string::npos; }));
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(generate(4, castle));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Failed to create GameMap.ini file."), std::string::npos) << said;
        EXPECT_TRUE(snapshot(castle) == old);
    }
    // And a generation that succeeds replaces it whole.
    ASSERT_TRUE(generate(4, castle));
    EXPECT_FALSE(snapshot(castle) == old);
    EXPECT_FALSE(fs::exists(root / "current.old"));
}

TEST_F(CastleFilesTest, ReplacingACastleNeverFollowsALink)
{
    // The castle folder is a link to a folder elsewhere, and a run that
    // stopped half-way left its new folder behind, a link inside.
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "room_3_3.vqm") << "kept";
    fs::create_directory_symlink(elsewhere, castle);
    fs::create_directories(root / "current.new");
    std::ofstream(root / "current.new" / CastleFolder::MarkerFile) << CastleFolder::MarkerUnfinished;
    fs::create_directory_symlink(elsewhere, root / "current.new" / "inside");

    ASSERT_TRUE(generate(5, castle));

    EXPECT_FALSE(fs::is_symlink(castle));
    EXPECT_TRUE(fs::exists(castle / "GameMap.ini"));
    EXPECT_EQ(readText(elsewhere / "room_3_3.vqm"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "current.new")));
}

TEST_F(CastleFilesTest, AChangedEnemyNumberStopsTheLoad)
{
    ASSERT_TRUE(generate(6, castle));
    IniFile file;
    ASSERT_TRUE(file.load((castle / "GameMap.ini").string()));
    const std::string section =
        "Room_" + std::to_string(state.rooms.startRoom.x) + "_" + std::to_string(state.rooms.startRoom.y);
    const int total = std::atoi(file.get(section, "Total_enemies").c_str());
    ASSERT_TRUE(file.set(section, "Total_enemies", std::to_string(total + 1)));
    ASSERT_TRUE(file.save((castle / "GameMap.ini").string()));
    EXPECT_DEATH(CastleLoader::loadGameMap(castle.string() + "/"), "Checksum_loaded == checksum_gameMap");
}

TEST_F(CastleFilesTest, ACastleWhoseRoomsCannotHoldItsObjectsIsNeverWritten)
{
    // Every generic room solid from wall to wall: no object finds a spot.
    const fs::path data = root / "data";
    // This data folder gets the two detail files and the solid templates made below, nothing more.
    const fs::path details = data / "textures/map/rear_detail";
    fs::create_directories(details);
    for (const char* name : {"rear_detail_ground.json", "rear_detail_roof.json"})
        fs::copy_file(DataFolder + "textures/map/rear_detail/" + name, details / name);
    std::string solid;
    // Writes 25 rows of 46 ones. A comma follows each value but the very last, and column 45 adds
    // the line break, so row 0 ends in "1,\n" and row 24 in "1\n".
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 46; ++column)
            solid += std::string("1") + (row < 24 || column < 45 ? "," : "") + (column == 45 ? "\n" : "");
    // Four bits, one per side, and at least one exit: 15 patterns. The bits are written from high
    // to low, so 5 becomes "0101".
    for (int exits = 1; exits < 16; ++exits)
    {
        std::string pattern;
        for (int bit = 3; bit >= 0; --bit)
            pattern += (exits >> bit & 1) != 0 ? '1' : '0';
        const fs::path folder = data / "maps/prefabRooms/Generic_rooms" / pattern;
        fs::create_directories(folder);
        std::ofstream(folder / ("generic_room_" + pattern + "_1.CSV")) << solid;
    }
    fs::create_directories(castle);
    std::ofstream(castle / "GameMap.ini") << "old";

    // Built by hand because generate() is tied to the real data folder.
    CastleGenerator generator(engine, data.string() + "/", nullptr);
    generator.seed(8);
    generator.setCastleFolder(castle.string());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(generator.generateCastle());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("laying the castle out again"), std::string::npos) << said;
    // The folder must hold exactly the old file with its old text.
    EXPECT_TRUE(snapshot(castle) == Files({{"GameMap.ini", "old"}}));
}

// Generations from a copy of the shipped templates and rear-detail lists,
// damaged in one way each.
class DamagedDataTest : public CastleFilesTest
{
protected:
    void SetUp() override
    {
        CastleFilesTest::SetUp();
        data = root / "data";
        for (const char* folder : {"maps/prefabRooms", "textures/map/rear_detail"})
        {
            fs::create_directories(data / folder);
            fs::copy(DataFolder + folder, data / folder, fs::copy_options::recursive);
        }
        fs::create_directories(castle);
        std::ofstream(castle / "GameMap.ini") << "old";
    }

    // The generation's result, with what it said on standard error.
    bool generateFromCopy(std::uint32_t seed, std::string& said)
    {
        CastleGenerator generator(engine, data.string() + "/", nullptr);
        generator.seed(seed);
        generator.setCastleFolder(castle.string());
        ::testing::internal::CaptureStderr();
        const bool done = generator.generateCastle();
        said = ::testing::internal::GetCapturedStderr();
        state = generator.state();
        return done;
    }

    // The sub-types of one kind of node in a written room file.
    std::set<std::int32_t> roomHolds(sf::Vector2u room, std::uint32_t type)
    {
        ::testing::internal::CaptureStdout();
        const Map map((castle / ("room_" + std::to_string(room.x) + "_" + std::to_string(room.y) + ".vqm")).string());
        ::testing::internal::GetCapturedStdout();
        std::set<std::int32_t> held;
        for (const Map::Node& node : map.nodes)
            if (node.type == type)
                held.insert(node.subType);
        return held;
    }

    fs::path data;
};

TEST_F(DamagedDataTest, AnExitRoomWithoutItsTemplateStillHoldsTheExitLock)
{
    const fs::path exitTemplate = data / "maps/prefabRooms/Exit_rooms/1010/exit_room_1010_1.CSV";
    const struct
    {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"missing", [&] { fs::remove(exitTemplate); }},
        {"unreadable", [&] { std::ofstream(exitTemplate) << "walls,only"; }},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        test.damage();
        std::string said;
        ASSERT_TRUE(generateFromCopy(11, said)) << said;
        EXPECT_NE(said.find("exit_room_1010_1.CSV"), std::string::npos) << said;
        EXPECT_EQ(roomHolds(state.rooms.exitRoom, Category::Block).count(LockCode::CastleExit), 1u);
        EXPECT_EQ(roomHolds(state.rooms.exitRoom, Category::Item).count(ItemType::GameOver), 1u);
    }
}

TEST_F(DamagedDataTest, ABrokenRearDetailListKeepsTheOldCastle)
{
    const fs::path lists = data / "textures/map/rear_detail";
    const struct
    {
        const char* name;
        const char* file;
        const char* text;
    } cases[] = {
        {"no JSON", "rear_detail_ground.json", "{\"frames\": ["},
        {"no frames", "rear_detail_roof.json", "{\"meta\": {}}"},
        {"a frame without a filename", "rear_detail_ground.json",
         R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 40, "h": 40}}]})"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        const fs::path list = lists / test.file;
        const std::string good = readText(list);
        std::ofstream(list, std::ios::trunc) << test.text;
        std::string said;
        EXPECT_FALSE(generateFromCopy(12, said));
        EXPECT_NE(said.find(list.string()), std::string::npos) << said;
        EXPECT_TRUE(snapshot(castle) == Files({{"GameMap.ini", "old"}}));
        EXPECT_FALSE(fs::exists(root / "current.new"));
        std::ofstream(list, std::ios::trunc) << good;
    }
    std::string said;
    EXPECT_TRUE(generateFromCopy(12, said)) << said;
}

TEST_F(DamagedDataTest, AGapInATemplateFolderIsReportedOnce)
{
    const fs::path folder = data / "maps/prefabRooms/Generic_rooms/1010";
    fs::remove(folder / "generic_room_1010_2.CSV");
    std::string said;
    ASSERT_TRUE(generateFromCopy(13, said)) << said;
    const std::string report = "there is no generic_room_1010_2.CSV, so generic_room_1010_3.CSV "
                               "generic_room_1010_4.CSV are never used.";
    const std::size_t first = said.find(report);
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(report, first + 1), std::string::npos) << said;
    EXPECT_NE(said.find(folder.string()), std::string::npos) << said;
}

// castlemaker runs the menu's generation: the same seed, the same castle.
class CastleMakerTest : public CastleFilesTest
{
protected:
    int run(const std::string& arguments, std::string& output, const fs::path& workingFolder = fs::path())
    {
        const fs::path log = root / "castlemaker.log";
        const std::string into = workingFolder.empty() ? std::string() : "cd " + workingFolder.string() + " && ";
        const int status =
            std::system((into + QW_CASTLEMAKER + " " + arguments + " >" + log.string() + " 2>&1").c_str());
        output = readText(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(CastleMakerTest, WritesTheCastleTheGeneratorMakes)
{
    std::string output;
    const fs::path out = root / "made" / "castle";
    ASSERT_EQ(run("--data " + DataFolder + " --seed 9 --out " + out.string(), output), 0) << output;
    ASSERT_TRUE(generate(9, root / "inside"));
    EXPECT_NE(output.find("Rooms: " + std::to_string(state.roomCount) + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Difficulty: " + state.chain.difficultyText), std::string::npos) << output;
    EXPECT_TRUE(snapshot(out) == snapshot(root / "inside"));

    // Leading zeros are no part of the seed, however many there are.
    const fs::path padded = root / "made" / "padded";
    ASSERT_EQ(run("--data " + DataFolder + " --seed 000000000009 --out " + padded.string(), output), 0) << output;
    EXPECT_TRUE(snapshot(padded) == snapshot(out));
}

TEST_F(CastleMakerTest, RefusesWhatItCannotDo)
{
    fs::create_directories(root / "home");
    std::ofstream(root / "home" / "notes.txt") << "mine";
    const auto seeded = [this](const std::string& seed) {
        return "--data " + DataFolder + " --seed " + seed + " --out " + (root / "a").string();
    };
    const struct
    {
        const char* name;
        std::string arguments;
    } cases[] = {
        {"no seed", "--data " + DataFolder + " --out " + (root / "a").string()},
        {"a seed that is no number", "--data " + DataFolder + " --seed 12x --out " + (root / "a").string()},
        {"a seed beyond 32 bits", "--data " + DataFolder + " --seed 4294967296 --out " + (root / "a").string()},
        // Wrapped, these would read as 5.
        {"a seed beyond 64 bits", seeded("18446744073709551621")},
        {"a seed that wraps to 5", seeded("4294967301")},
        {"a seed with a plus", seeded("+5")},
        {"a seed with a minus", seeded("-0")},
        {"a seed after a blank", seeded("' 5'")},
        {"a seed before a blank", seeded("'5 '")},
        {"a data folder without templates", "--data " + root.string() + " --seed 1 --out " + (root / "a").string()},
        {"a folder that holds other files", "--data " + DataFolder + " --seed 1 --out " + (root / "home").string()},
    };
    for (const auto& test : cases)
    {
        std::string output;
        EXPECT_NE(run(test.arguments, output), 0) << test.name;
        EXPECT_NE(output.find("castlemaker:"), std::string::npos) << test.name << ": " << output;
    }
    EXPECT_FALSE(fs::exists(root / "a"));
    EXPECT_EQ(readText(root / "home" / "notes.txt"), "mine");

    // The working folder cannot be moved aside: said before any work.
    fs::create_directories(root / "empty" / "here");
    for (const char* out : {".", "here/..", "./"})
    {
        std::string output;
        EXPECT_EQ(run("--data " + DataFolder + " --seed 1 --out " + out, output, root / "empty" / "here"), 1) << out;
        EXPECT_NE(output.find("castlemaker: the castle cannot go into"), std::string::npos) << output;
        EXPECT_EQ(output.find("Rooms:"), std::string::npos) << output;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "empty"), fs::directory_iterator()), 1);
}
} // namespace
