#include "CastleLoader.hpp"

#include "GameProgress.hpp"
#include "IniFile.hpp"
#include "Integrity.hpp"
#include "KeptState.hpp"
#include "SeedSetting.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace
{
class CastleLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = tempPathForTest("qw_castle_").string() + "/";
        fs::remove_all(folder);
        fs::create_directories(folder);
        GameProgress::difficulty.clear();
        GameProgress::totalRooms = 0;
        headerData.clear();
        resetGrid();
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        GameProgress::difficulty.clear();
        GameProgress::totalRooms = 0;
    }

    void writeText(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the line ends as given, and the temporary stream closes at the end of
        // the statement, so the file is complete before a loader opens it.
        std::ofstream(folder + name, std::ios::binary) << text;
    }

    // SettingsMap.ini as the generator lays it out.
    void writeSettings(const std::string& start, std::int32_t check, const std::string& difficulty)
    {
        writeText(CastleLoader::SettingsFile, "{\n  \"RoomStart\": \"" + start
                                                  + "\",\n  \"DataRoomStart\": " + std::to_string(check)
                                                  + ",\n  \"DifficultyLevel\": \"" + difficulty + "\"\n}\n");
    }

    // A castle of Outside cells with the given cells in it, every key of
    // every section written, and its integrity value.
    void writeMap(const std::map<std::pair<int, int>, CastleCell>& rooms, IniFile& file)
    {
        // Sums up the castle in step with the cells written below. The loader compares its own sum
        // with the stored one, so a change to the terms here must match the loader's.
        std::uint32_t sum = 0;
        for (int y = 2; y <= 27; ++y)
        {
            for (int x = 2; x <= 31; ++x)
            {
                CastleCell cell;
                cell.typeCell = CellType::Outside;
                const auto found = rooms.find({x, y});
                // The given cell replaces the Outside cell as a whole, its typeCell included. A
                // plain CastleCell() in the map therefore stands for a room, not for an outside
                // cell.
                if (found != rooms.end())
                    cell = found->second;
                const std::string s = "Room_" + std::to_string(x) + "_" + std::to_string(y);
                const std::pair<const char*, int> keys[] = {
                    {"Type_cell", cell.typeCell},
                    {"Type_exit_top", cell.typeExitTop},
                    {"Type_exit_down", cell.typeExitDown},
                    {"Type_exit_left", cell.typeExitLeft},
                    {"Type_exit_right", cell.typeExitRight},
                    {"Blocked_exit", cell.blockedExit},
                    {"Type_itemObject", cell.typeItemObject},
                    {"Type_block", cell.typeBlock},
                    {"Hide_Type_itemObject", cell.hideTypeItemObject},
                    {"Total_enemies", cell.totalEnemies},
                    {"Simult_enemies", cell.simultEnemies},
                    {"Mutant_enemies", cell.mutantEnemies},
                    {"Inmortal_enemies", cell.inmortalEnemies},
                    {"Num_teleport", cell.numTeleport},
                    {"Exist_pw_extra_life", cell.existPwExtraLife},
                    {"Lighting_level", cell.lightingLevel},
                };
                for (const auto& key : keys)
                    file.set(s, key.first, std::to_string(key.second));
                // An item counts with its coordinates, so its place matters as well as its code:
                // item 19 at (29, 25) adds 19 + 29 + 25 = 73. A cell without an item adds nothing
                // here, not even its coordinates.
                if (cell.typeItemObject != 0)
                    sum += static_cast<std::uint32_t>(cell.typeItemObject + x + y);
                if (cell.typeBlock != 0)
                    sum += static_cast<std::uint32_t>(cell.typeBlock + x + y);
                // The four enemy numbers count without the coordinates. Exits, flags, teleport
                // number and lighting stay out of the sum, which lets a test change them without
                // storing a new value.
                sum += cell.totalEnemies + cell.simultEnemies + cell.mutantEnemies + cell.inmortalEnemies;
            }
        }
        file.set("Room_0_1", "Version_map", "v1.1a");
        // Room_0_1 holds data about the whole map. It cannot clash with a cell's section, as the
        // cells start at 2 in both directions.
        file.set("Room_0_1", "Game_map_data", std::to_string(Integrity::checkValue(sum)));
        file.set("Room_0_1", "Random_seed", "12345");
        // ASSERT_TRUE may stand only in a function returning void, so the filled file reaches the
        // caller through the reference. Several tests then change a key and save again, which
        // leaves Game_map_data at the value of the unchanged castle.
        ASSERT_TRUE(file.save(folder + CastleLoader::MapFile));
    }

    // Makes a room whose top and left exits have different non-zero codes, so that a mix-up of the
    // two keys would show. The cell type stays at the default of CastleCell.
    static CastleCell room(std::int32_t object, std::int32_t lock, std::uint8_t total, std::uint8_t simult)
    {
        CastleCell cell;
        cell.typeExitTop = 2;
        cell.typeExitDown = 0;
        cell.typeExitLeft = 1;
        cell.typeExitRight = 0;
        cell.typeItemObject = object;
        cell.typeBlock = lock;
        // A lock needs a side to stand on; here it is the left one, which has an exit. Without a
        // lock the blocked side is 0.
        cell.blockedExit = lock != 0 ? Direction::Left : 0;
        cell.totalEnemies = total;
        cell.simultEnemies = simult;
        cell.lightingLevel = 2;
        return cell;
    }

    std::string folder;

private:
    KeptCastle m_castle;
};
} // namespace

TEST_F(CastleLoaderTest, SettingsGiveTheStartRoomAndDifficulty)
{
    const sf::Vector2i start(12, 7);
    writeSettings("12, 7", CastleLoader::startChecksum("3_Medium", start), "3_Medium");
    GameData data;
    // Entries 2 and 3 both fit room 12, 7 once case is ignored, and the first of them is expected.
    // The two entries before them make sure the index is found by name.
    data.roomFiles = {"GameMap.ini", "room_3_3.vqm", "Room_12_7.VQM", "room_12_7.vqm"};
    data.currentRoom = 0;
    ASSERT_TRUE(CastleLoader::loadMapSettings(folder, data));
    EXPECT_EQ(data.currentRoom, 2); // the list compares in lower case
    EXPECT_EQ(GameProgress::difficulty, "3_Medium");

    // Another difficulty with the same numbers is another castle.
    EXPECT_NE(CastleLoader::startChecksum("4_Hard", start), CastleLoader::startChecksum("3_Medium", start));
    // The start's coordinates enter the value too: one row further down gives another one.
    EXPECT_NE(CastleLoader::startChecksum("3_Medium", {7, 12}), CastleLoader::startChecksum("3_Medium", {7, 13}));
}

TEST_F(CastleLoaderTest, SettingsThatCannotBeUsedAreReported)
{
    // One settings file and what loading it must give. An empty says means that nothing may be
    // printed, and room is the expected currentRoom afterwards.
    struct Case
    {
        const char* what;
        const char* text; // null: no file at all
        bool result;
        const char* says;
        std::uint16_t room;
    };
    // A file that cannot be read as a JSON object fails the load. A readable one without a usable
    // start room still succeeds and merely leaves currentRoom alone, with a message when RoomStart
    // is missing or not a text.
    const Case cases[] = {
        {"no file", nullptr, false, "", 5},
        {"not JSON", "{\"RoomStart\": \"12, 7\",", false, "not valid JSON", 5},
        // picojson throws for a number no double holds.
        {"number too large", "{\"RoomStart\": \"12, 7\", \"DataRoomStart\": 1e999}", false,
         "not valid JSON: number out of range", 5},
        {"not an object", "[\"12, 7\"]", false, "holds no object", 5},
        {"no start room", "{\"DifficultyLevel\": \"1_Easy\"}", true, "missing 'RoomStart'", 5},
        {"start room not a text", "{\"RoomStart\": 12}", true, "missing 'RoomStart'", 5},
        {"start at 0, 0: no check", "{\"RoomStart\": \"0, 0\", \"DataRoomStart\": 1}", true, "", 5},
    };
    for (const Case& c : cases)
    {
        // Each case starts without a file, so a null text really means a missing one.
        fs::remove(folder + CastleLoader::SettingsFile);
        if (c.text)
            writeText(CastleLoader::SettingsFile, c.text);
        GameData data;
        data.roomFiles = {"room_12_7.vqm"};
        // 5 is no index of the one-entry list, so finding it again proves that the loader did not
        // set the room.
        data.currentRoom = 5;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(CastleLoader::loadMapSettings(folder, data), c.result) << c.what;
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Searching for an empty text would succeed in any output, so the silent cases compare the
        // whole output instead.
        if (*c.says)
        {
            EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        }
        else
        {
            EXPECT_EQ(said, "") << c.what;
        }
        EXPECT_EQ(data.currentRoom, c.room) << c.what;
    }
    // The value comes from the case that has a difficulty but no start room: the difficulty is
    // taken even then. The later cases name none, and that does not clear it.
    EXPECT_EQ(GameProgress::difficulty, "1_Easy");

    // A start room that has no file.
    writeSettings("9, 9", CastleLoader::startChecksum("1_Easy", {9, 9}), "1_Easy");
    GameData data;
    data.roomFiles = {"room_12_7.vqm"};
    ::testing::internal::CaptureStderr();
    // The check value fits 9, 9, so the load gets as far as the search for the room file. Not
    // finding one is reported but is no failure.
    EXPECT_TRUE(CastleLoader::loadMapSettings(folder, data));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Settings: Room 9:9 not found."), std::string::npos);
}

TEST_F(CastleLoaderTest, AChangedStartRoomStopsTheProgram)
{
    // The room says 12, 8 while the check value was made for 12, 7, as if the room had been edited
    // by hand.
    writeSettings("12, 8", CastleLoader::startChecksum("3_Medium", {12, 7}), "3_Medium");
    GameData data;
    // The changed room does have a file, so the check value is the only thing left to object to.
    data.roomFiles = {"room_12_8.vqm"};
    // The call runs in a child process, so the test program survives it. The second argument is
    // matched against what the child prints on stderr.
    EXPECT_DEATH(CastleLoader::loadMapSettings(folder, data), "checksum_RoomStart == file_checksum_RoomStart");
}

TEST_F(CastleLoaderTest, ObjectivesAreReadUntilTheFirstMissingItem)
{
    IniFile file;
    for (int i = 0; i < 25; ++i)
        for (int k = 0; k < 3; ++k)
        {
            const std::string suffix = std::to_string(i) + "_" + std::to_string(k);
            // i * 3 + k gives the 75 slots the values 0 to 74 without repeats, so a swapped record
            // or slot cannot go unnoticed.
            file.set("Room_0_0", "HeaderDataItem_" + suffix, std::to_string(i * 3 + k));
            file.set("Room_0_0", "HeaderDataPosX_" + suffix, std::to_string(3 + k));
            // Record 4 gets no PosY keys. A missing position does not end the list; it is read as
            // 0, as the check further down expects.
            if (i != 4)
                file.set("Room_0_0", "HeaderDataPosY_" + suffix, std::to_string(i + 3));
        }
    // An unfinished record after the last is dropped.
    file.set("Room_0_0", "HeaderDataItem_26_0", "1");
    // Slot 2 of record 25 is missing, so reading ends inside that record. Records 0 to 24 remain,
    // and the item stored for record 26 is never reached.
    file.set("Room_0_0", "HeaderDataItem_25_0", "9");
    file.set("Room_0_0", "HeaderDataItem_25_1", "9");
    ASSERT_TRUE(file.save(folder + CastleLoader::MapFile));

    // The three old records must be replaced and not added to, or the size below would be 28.
    headerData.assign(3, HeaderDataRecord());
    ASSERT_TRUE(CastleLoader::loadHeaderData(folder));
    ASSERT_EQ(headerData.size(), 25u);
    for (int i = 0; i < 25; ++i)
    {
        const HeaderDataRecord& record = headerData[static_cast<std::size_t>(i)];
        // The file has no key for shown; the loader sets it for the records it reads.
        EXPECT_EQ(record.shown, 1);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(record.item[k], i * 3 + k);
            EXPECT_EQ(record.pos[k], sf::Vector2i(3 + k, i == 4 ? 0 : i + 3)) << i << "," << k;
        }
    }
    fs::remove(folder + CastleLoader::MapFile);
    EXPECT_FALSE(CastleLoader::loadHeaderData(folder));
}

TEST_F(CastleLoaderTest, TheGridComesBackWithItsRunTimeFieldsCleared)
{
    CastleCell kill = room(0, LockCode::KillAll, 6, 3);
    kill.mutantEnemies = 1;
    CastleCell hidden = room(19, 0, 4, 2);
    hidden.hideTypeItemObject = 1;
    hidden.existPwExtraLife = 1;
    hidden.numTeleport = 4;
    // The last entry is a default cell without exits or enemies, and it still counts as a room.
    const std::map<std::pair<int, int>, CastleCell> rooms = {
        {{3, 3}, room(0, 0, 2, 1)}, {{5, 3}, kill}, {{29, 25}, hidden}, {{30, 26}, CastleCell()}};
    IniFile file;
    writeMap(rooms, file);

    // Left over from a game before.
    castleGrid[5][3].visited = 1;
    castleGrid[5][3].killedEnemies = 4;
    castleGrid[29][25].itemTaken = 1;
    GameProgress::totalRooms = 0;
    // The second pass loads over a grid that is already filled. The cells must come out the same,
    // while the room count goes on growing.
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_TRUE(CastleLoader::loadGameMap(folder));
        EXPECT_EQ(castleGrid[5][3].typeBlock, LockCode::KillAll);
        EXPECT_EQ(castleGrid[5][3].blockedExit, Direction::Left);
        EXPECT_EQ(castleGrid[5][3].totalEnemies, 6);
        EXPECT_EQ(castleGrid[5][3].mutantEnemies, 1);
        EXPECT_EQ(castleGrid[5][3].typeExitTop, 2);
        EXPECT_EQ(castleGrid[5][3].typeExitLeft, 1);
        EXPECT_EQ(castleGrid[5][3].lightingLevel, 2);
        // visited, killedEnemies and itemTaken have no key in the map file, so the zeros here and
        // below come from the load clearing them. Otherwise a new game would start with rooms
        // already played.
        EXPECT_EQ(castleGrid[5][3].visited, 0);
        EXPECT_EQ(castleGrid[5][3].killedEnemies, 0);
        EXPECT_EQ(castleGrid[29][25].typeItemObject, 19);
        EXPECT_EQ(castleGrid[29][25].hideTypeItemObject, 1);
        EXPECT_EQ(castleGrid[29][25].existPwExtraLife, 1);
        EXPECT_EQ(castleGrid[29][25].numTeleport, 4);
        EXPECT_EQ(castleGrid[29][25].itemTaken, 0);
        EXPECT_EQ(castleGrid[4][4].typeCell, CellType::Outside);
        // Cells outside the stored block keep the reset values.
        EXPECT_EQ(castleGrid[1][1].typeCell, CellType::Room);
    }
    // Four rooms, counted on each load (the menu resets the count first).
    EXPECT_EQ(GameProgress::totalRooms, 8u);

    fs::remove(folder + CastleLoader::MapFile);
    EXPECT_FALSE(CastleLoader::loadGameMap(folder));
}

TEST_F(CastleLoaderTest, OddButReadableValuesAreTakenAsTheGameTakesThem)
{
    IniFile file;
    writeMap({{{7, 7}, room(0, 0, 2, 1)}}, file);
    // Text after the number is ignored, flags take any value but 0, an
    // empty value keeps the reset value; none of them enter the sum.
    file.set("Room_7_7", "Type_exit_top", "3 (middle)");
    file.set("Room_7_7", "Hide_Type_itemObject", "5");
    file.set("Room_7_7", "Type_exit_down", "");
    file.set("room_7_7", "type_exit_left", "+1");
    ASSERT_TRUE(file.save(folder + CastleLoader::MapFile));
    ASSERT_TRUE(CastleLoader::loadGameMap(folder));
    EXPECT_EQ(castleGrid[7][7].typeExitTop, 3);
    // The stored 5 becomes 1, so a flag holds 0 or 1 after loading whatever the file says.
    EXPECT_EQ(castleGrid[7][7].hideTypeItemObject, 1);
    // writeMap had stored 0 for this exit. The empty text replaced it, and the field keeps what
    // the grid reset left there instead of failing the load.
    EXPECT_EQ(castleGrid[7][7].typeExitDown, ExitCode::Unassigned);
    EXPECT_EQ(castleGrid[7][7].typeExitLeft, 1);
}

TEST_F(CastleLoaderTest, AValueThatIsNotANumberFailsTheLoadNamingTheKey)
{
    struct Case
    {
        const char* section;
        const char* key;
        const char* value;
        const char* says;
    };
    const Case cases[] = {
        {"Room_7_7", "Total_enemies", "many", "[Room_7_7] Total_enemies is not a number"},
        {"Room_2_27", "Type_cell", "-", "[Room_2_27] Type_cell"},
        {"Room_31_2", "Lighting_level", "99999999999", "[Room_31_2] Lighting_level"},
        // Wrapped at 64 bits this would be a plain 5.
        {"Room_31_3", "Lighting_level", "18446744073709551621", "[Room_31_3] Lighting_level"},
        {"Room_0_1", "Game_map_data", "x1", "[Room_0_1] Game_map_data"},
        {"Room_0_0", "HeaderDataItem_0_0", "key", "[Room_0_0] HeaderDataItem_0_0"},
        {"Room_0_0", "HeaderDataPosY_0_0", "up", "[Room_0_0] HeaderDataPosY_0_0"},
    };
    for (const Case& c : cases)
    {
        IniFile file;
        writeMap({{{7, 7}, room(0, 0, 2, 1)}}, file);
        file.set("Room_0_0", "HeaderDataItem_0_0", "3");
        file.set(c.section, c.key, c.value);
        ASSERT_TRUE(file.save(folder + CastleLoader::MapFile));
        const bool header = std::string(c.section) == "Room_0_0";
        ::testing::internal::CaptureStderr();
        const bool loaded = header ? CastleLoader::loadHeaderData(folder) : CastleLoader::loadGameMap(folder);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded) << c.key;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

TEST_F(CastleLoaderTest, AChangedEnemyNumberStopsTheProgram)
{
    IniFile file;
    writeMap({{{7, 7}, room(0, 0, 2, 1)}}, file);
    // The room adds 2 + 1 = 3 to the stored sum; with three enemies in total it adds 3 + 1 = 4,
    // and the stored value no longer fits. Unlike a text that is no number, this ends the program.
    file.set("Room_7_7", "Total_enemies", "3");
    ASSERT_TRUE(file.save(folder + CastleLoader::MapFile));
    EXPECT_DEATH(CastleLoader::loadGameMap(folder), "Checksum_loaded == checksum_gameMap");
}

TEST(CastleRoomIndexTest, RoomFilesAreFoundInLowerCase)
{
    GameData data;
    EXPECT_EQ(CastleLoader::findRoomIndex(data, 12, 7), CastleLoader::NoRoom);
    // room_12_70 comes first because it begins like room_12_7: comparing beginnings would wrongly
    // give 0. room_1_27 has the same digits with the separator elsewhere.
    data.roomFiles = {"room_12_70.vqm", "Room_12_7.VQM", "room_12_7.vqm", "room_1_27.vqm"};
    struct Case
    {
        std::uint32_t x, y;
        std::uint16_t index;
    };
    const Case cases[] = {{12, 7, 1}, {12, 70, 0}, {1, 27, 3}, {12, 27, CastleLoader::NoRoom}};
    for (const Case& c : cases)
        EXPECT_EQ(CastleLoader::findRoomIndex(data, c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST(CastleNumbersTest, IntegersAreReadLikeTheProfileValues)
{
    struct Case
    {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    const Case cases[] = {
        {"42", true, 42},
        {"  -7", true, -7},
        {"10abc", true, 10},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
        {"99999999999999999999", false, 0},
        {"+5", true, 5},
        {"-0", true, 0},
        {"007", true, 7},
        {"\t\r\n\v\f 3", true, 3},
        {"12 34", true, 12},
        {"+", false, 0},
        {" ", false, 0},
        {"- 3", false, 0},
        {"+-3", false, 0},
        {"-2147483649", false, 0},
        // Beyond 64 bits: wrapped, these would read as 5, -5 and 5.
        {"18446744073709551621", false, 0},
        {"-18446744073709551621", false, 0},
        {"4294967301", false, 0},
    };
    for (const Case& c : cases)
    {
        std::int32_t value = 0;
        EXPECT_EQ(CastleLoader::readInteger(c.text, value), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(SeedSettingTest, TheFixedSeedIsALeadingNumberOrNothing)
{
    struct Case
    {
        const char* text;
        std::uint32_t seed;
        bool reported; // a value that is no unsigned 32-bit number is said so
    };
    const Case cases[] = {
        {"", 0, false},
        {"0", 0, false},
        {"12345", 12345, false},
        {"  77 # fixed", 77, false},
        {"4294967295", 4294967295u, false},
        {"4294967296", 0, true},
        {"99999999999999999999999", 0, true},
        {"seed", 0, true},
        {"-5", 0, true},
        {"+5", 0, true},
        {" \t 5", 5, false},
        {"007", 7, false},
        {"5 6", 5, false},
        {"   ", 0, false},
        {"-0", 0, true},
        {"\v5", 0, true},
        {"\n5", 0, true},
        // Wrapped, these would read as 5.
        {"18446744073709551621", 0, true},
        {"4294967301", 0, true},
    };
    for (const Case& c : cases)
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(SeedSetting::parse(c.text), c.seed) << c.text;
        EXPECT_EQ(!::testing::internal::GetCapturedStderr().empty(), c.reported) << c.text;
    }

    const TempFolder scratch("qw_seed_setting");
    const fs::path folder = scratch.path() / "";
    EXPECT_EQ(SeedSetting::read(folder.string()), 0u);
    std::ofstream(folder / "SettingsApp.ini") << "[options]\nrandom_seed = 2024\n";
    EXPECT_EQ(SeedSetting::read(folder.string()), 2024u);
}

TEST_F(CastleLoaderTest, ANumberNoDoubleHoldsIsBadJsonNotTheEnd)
{
    writeText(CastleLoader::SettingsFile, "{\"RoomStart\": \"5, 3\", \"DataRoomStart\": 1e999}");
    GameData data;
    ::testing::internal::CaptureStderr();
    // An exception that left the loader would fail this test, so the parser's exception has to end
    // as a plain false.
    EXPECT_FALSE(CastleLoader::loadMapSettings(folder, data));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not valid JSON"), std::string::npos);
}
