#include "IniFile.hpp"

#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
class IniFileOnDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = tempPathForTest("qw_ini_");
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};
} // namespace

TEST(IniFileTest, ReadsSectionsAndKeysWithoutRegardToCase)
{
    const IniFile file = IniFile::parse("; a comment\r\n"
                                        "stray=before any section\n"
                                        "[Options]\r\n"
                                        "  Random_seed = 1234  \r\n"
                                        "no equals sign here\n"
                                        "random_SEED=second copy loses\n"
                                        "[Room_3_4]\n"
                                        "Type_cell=10\n"
                                        "Empty=\n"
                                        "[options]\n"
                                        "Later=joins the first Options\n"
                                        "[broken\n"
                                        "Orphan=1\n");
    struct Case
    {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Options", "Random_seed", "1234"},
        {"OPTIONS", "random_seed", "1234"},
        {"room_3_4", "TYPE_CELL", "10"},
        {"Room_3_4", "Empty", ""},
        {"Options", "Later", "joins the first Options"},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(file.has(c.section, c.key)) << c.section << "/" << c.key;
        EXPECT_EQ(file.get(c.section, c.key, "fallback"), c.value) << c.section << "/" << c.key;
    }
    EXPECT_FALSE(file.has("Options", "stray"));
    EXPECT_FALSE(file.has("broken", "Orphan"));
    EXPECT_FALSE(file.has("Options", "Orphan"));
    EXPECT_EQ(file.get("Missing", "Type_cell", "fallback"), "fallback");
    EXPECT_EQ(file.get("Room_3_4", "Missing", "fallback"), "fallback");
}

TEST(IniFileTest, SetReplacesInPlaceAndKeepsTheFirstSpelling)
{
    IniFile file;
    EXPECT_TRUE(file.set("Room_0_1", "Version_map", "v1.1a"));
    EXPECT_TRUE(file.set("Room_2_2", "Type_cell", "100"));
    EXPECT_TRUE(file.set("ROOM_0_1", "version_MAP", "v2"));
    EXPECT_TRUE(file.set("Room_0_1", "Random_seed", "7"));
    // Room_0_1 takes Random_seed although Room_2_2 was added in between, so entries are grouped by
    // section and sections keep the order of their first set. The third set changed the value but
    // neither the position nor the spelling.
    EXPECT_EQ(file.toText(), "[Room_0_1]\nVersion_map=v2\nRandom_seed=7\n[Room_2_2]\nType_cell=100\n");

    // Whatever is set reads back the same.
    const IniFile again = IniFile::parse(file.toText());
    EXPECT_EQ(again.toText(), file.toText());
}

TEST(IniFileTest, RefusesNamesAndValuesThatWouldChangeTheFile)
{
    IniFile file;
    struct Case
    {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case refused[] = {
        {"", "Key", "v"},
        {"A]B", "Key", "v"},
        {"Sec\nX", "Key", "v"},
        {"Sec", "", "v"},
        {"Sec", "a=b", "v"},
        {"Sec", "[Other]", "v"},
        {"Sec", ";comment", "v"},
        {"Sec", " Key", "v"},
        {"Sec", "Key", "two\nlines"},
        {"Sec", "Key", "ends in blank "},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(file.set(c.section, c.key, c.value)) << c.section << "/" << c.key << "/" << c.value;
    EXPECT_TRUE(file.empty());
    EXPECT_TRUE(file.set("Sec", "Key", "a = b; [c]"));
    EXPECT_EQ(IniFile::parse(file.toText()).get("Sec", "Key"), "a = b; [c]");
}

TEST_F(IniFileOnDisk, SaveWritesOnceAndLoadReadsItBack)
{
    IniFile file;
    // 26 rows of 30 rooms make 780 sections.
    for (int y = 2; y < 28; ++y)
        for (int x = 2; x < 32; ++x)
            ASSERT_TRUE(file.set("Room_" + std::to_string(x) + "_" + std::to_string(y), "Type_cell", "100"));
    const std::string path = (folder / "GameMap.ini").string();
    ASSERT_TRUE(file.save(path));
    // The text is first written beside the target under this name, and a finished save must not
    // leave that copy.
    EXPECT_FALSE(fs::exists(path + ".new"));

    IniFile loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded.get("room_31_27", "type_cell"), "100");
    EXPECT_EQ(readFile(path), file.toText());
    EXPECT_EQ(IniFile::readValue(path, "ROOM_2_2", "Type_Cell", "x"), "100");
}

TEST_F(IniFileOnDisk, MissingFileAndFailedWriteAreReported)
{
    IniFile file;
    EXPECT_FALSE(file.load((folder / "none.ini").string()));
    EXPECT_TRUE(file.empty());
    EXPECT_EQ(IniFile::readValue((folder / "none.ini").string(), "Options", "Random_seed", "d"), "d");

    file.set("Options", "Random_seed", "5");
    // Save does not create the missing parent folder, it returns false.
    EXPECT_FALSE(file.save((folder / "no_such_folder" / "a.ini").string()));

    // A folder in the way of the rename: the write fails and leaves nothing behind.
    const fs::path blocked = folder / "blocked.ini";
    // The folder has content, so a rename cannot simply replace it.
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(file.save(blocked.string()));
    EXPECT_FALSE(fs::exists(blocked.string() + ".new"));
    EXPECT_TRUE(fs::is_directory(blocked));
}

TEST_F(IniFileOnDisk, AFailedSaveLeavesTheOldFileWhole)
{
    const fs::path path = folder / "SettingsApp.ini";
    {
        // The inner block closes the stream, which puts the text on disk before save and readFile
        // touch the path.
        std::ofstream old(path);
        old << "[Options]\nRandom_seed=42\n";
    }
    IniFile file;
    file.set("Options", "Random_seed", "43");
    // The new file cannot be made where a folder stands in its way.
    fs::create_directories(folder / "SettingsApp.ini.new" / "inside");
    EXPECT_FALSE(file.save(path.string()));
    // Still 42 and not 43: the target is not opened for writing before the new copy is complete.
    EXPECT_EQ(readFile(path), "[Options]\nRandom_seed=42\n");
}
