// Putting a new castle folder in place of the old one, with small castles
// of three files: every failing step keeps the old castle, a run cut short is
// mended, and only what the game made is ever removed.

#include "CastleFolder.hpp"

#include "DiskFaults.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace
{
using Files = std::map<std::string, std::string>;

Files castleFiles(const std::string& tag)
{
    return {{"GameMap.ini", "[Room_0_1]\nRandom_seed=" + tag + "\n"},
            {"SettingsMap.ini", "{\"DifficultyLevel\": \"" + tag + "\"}\n"},
            {"room_3_3.vqm", "{" + tag + "}\n"}};
}

// Every entry with its bytes, sub-folders marked; the game's marker left out.
Files snapshot(const fs::path& folder)
{
    Files files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name != CastleFolder::MarkerFile)
            files[name] = it->is_directory() ? std::string("<folder>") : readFile(it->path());
    }
    return files;
}

void writeFiles(const fs::path& folder, const Files& files)
{
    fs::create_directories(folder);
    for (const auto& file : files)
        std::ofstream(folder / file.first, std::ios::binary) << file.second;
}

void mark(const fs::path& folder, const char* text)
{
    std::ofstream(folder / CastleFolder::MarkerFile) << text;
}

class CastleSwapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = tempPathForTest("qw_swap_");
        fs::remove_all(root);
        fs::create_directories(root);
        castle = root / "current";
    }
    void TearDown() override
    {
        DiskWrites::restoreCalls();
        fs::remove_all(root);
    }

    fs::path beside(const char* suffix) const { return root / (std::string("current") + suffix); }

    // A whole castle through the game's own steps.
    bool makeCastle(const std::string& tag)
    {
        CastleFolder folder(castle.string() + "/");
        if (!folder.begin())
            return false;
        for (const auto& file : castleFiles(tag))
            if (!folder.write(file.first, file.second))
                return false;
        return folder.commit();
    }

    fs::path root;
    fs::path castle;
};

TEST_F(CastleSwapTest, EveryFailingStepKeepsTheOldCastle)
{
    ASSERT_TRUE(makeCastle("old"));
    const Files old = snapshot(castle);
    const auto endsWith = &DiskFault::endsWith;
    const struct
    {
        const char* name;
        DiskWrites::Calls calls;
    } cases[] = {
        {"a room file the disk cannot take",
         DiskFault::writeFails([endsWith](const std::string& path) { return endsWith(path, "room_3_3.vqm"); })},
        {"the flush of the new castle", DiskFault::flushFails()},
        {"moving the old castle aside", DiskFault::renameFails([endsWith](const std::string&, const std::string& to) {
             return endsWith(to, "current.old");
         })},
        {"moving the new castle in", DiskFault::renameFails([endsWith](const std::string& from, const std::string&) {
             return endsWith(from, "current.new");
         })},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        testing::internal::CaptureStderr();
        {
            CastleFolder folder(castle.string());
            ASSERT_TRUE(folder.begin());
            DiskFault fault(test.calls);
            bool written = true;
            for (const auto& file : castleFiles("new"))
                written = folder.write(file.first, file.second) && written;
            if (std::string(test.name) == "a room file the disk cannot take")
            {
                EXPECT_FALSE(written) << "the writer says when the disk did not take a file";
            }
            EXPECT_FALSE(written && folder.commit());
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("ERROR"), std::string::npos) << said;
        EXPECT_EQ(snapshot(castle), old);
        EXPECT_FALSE(fs::exists(beside(".new")));
        EXPECT_FALSE(fs::exists(beside(".old")));
    }
    ASSERT_TRUE(makeCastle("new"));
    EXPECT_EQ(snapshot(castle), castleFiles("new"));
    EXPECT_FALSE(fs::exists(beside(".old")));
}

TEST_F(CastleSwapTest, ACastleCaughtBetweenItsMovesIsPutBack)
{
    const struct
    {
        const char* name;
        std::function<void(const fs::path& old, const fs::path& fresh)> leave;
        const char* expected; // the tag of the castle put back, or nothing
    } cases[] = {
        {"between the two moves: the new castle is whole",
         [](const fs::path& old, const fs::path& fresh) {
             writeFiles(old, castleFiles("old"));
             mark(old, CastleFolder::MarkerWhole);
             writeFiles(fresh, castleFiles("new"));
             mark(fresh, CastleFolder::MarkerWhole);
         },
         "new"},
        {"the new castle was never finished",
         [](const fs::path& old, const fs::path& fresh) {
             writeFiles(old, castleFiles("old"));
             mark(old, CastleFolder::MarkerWhole);
             writeFiles(fresh, castleFiles("new"));
             mark(fresh, CastleFolder::MarkerUnfinished);
         },
         "old"},
        {"an old castle of a version without the marker",
         [](const fs::path& old, const fs::path&) { writeFiles(old, castleFiles("old")); }, "old"},
        {"nothing whole",
         [](const fs::path& old, const fs::path& fresh) {
             writeFiles(old, {{"GameMap.ini", "x"}});
             writeFiles(fresh, {{"room_3_3.vqm", "x"}});
             mark(fresh, CastleFolder::MarkerUnfinished);
         },
         nullptr},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        fs::remove_all(root);
        fs::create_directories(root);
        test.leave(beside(".old"), beside(".new"));
        testing::internal::CaptureStdout();
        const bool recovered = CastleFolder(castle.string() + "/").recover();
        const std::string said = testing::internal::GetCapturedStdout();
        if (test.expected == nullptr)
        {
            EXPECT_FALSE(recovered);
            EXPECT_FALSE(fs::exists(castle));
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_TRUE(recovered);
        EXPECT_EQ(snapshot(castle), castleFiles(test.expected));
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        const bool fresh = test.expected == std::string("new");
        EXPECT_NE(said.find(fresh ? "current.new" : "current.old"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(beside(".old"))) << "moved in, or taken away as the swap would have done";
    }

    // A castle that stands is left alone, and a generation mends first.
    fs::remove_all(root);
    writeFiles(castle, castleFiles("here"));
    writeFiles(beside(".old"), castleFiles("old"));
    EXPECT_FALSE(CastleFolder(castle.string()).recover());
    EXPECT_EQ(snapshot(castle), castleFiles("here"));
    fs::rename(castle, beside(".new"));
    mark(beside(".new"), CastleFolder::MarkerWhole);
    {
        testing::internal::CaptureStdout();
        CastleFolder folder(castle.string());
        EXPECT_TRUE(folder.begin());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(snapshot(castle), castleFiles("here"));
    }
}

TEST_F(CastleSwapTest, OnlyFoldersTheGameMadeAreRemoved)
{
    const fs::path outside = root / "outside";
    const struct
    {
        const char* name;
        std::function<void()> leave;
        fs::path kept; // what must stay untouched
    } refused[] = {
        {"a folder of the player's own in place of the new castle",
         [this] {
             writeFiles(beside(".new"), {{"notes.txt", "mine"}});
         },
         beside(".new")},
        {"a folder of the player's own in place of the old castle",
         [this] {
             writeFiles(beside(".old"), {{"notes.txt", "mine"}, {"GameMap.ini", "mine"}});
         },
         beside(".old")},
        {"a link to a folder elsewhere in place of the old castle",
         [this, &outside] { fs::create_directory_symlink(outside, beside(".old")); }, outside},
    };
    for (const auto& test : refused)
    {
        SCOPED_TRACE(test.name);
        fs::remove_all(root);
        writeFiles(outside, {{"mine.txt", "mine"}});
        ASSERT_TRUE(makeCastle("old"));
        test.leave();
        const Files kept = snapshot(test.kept);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(makeCastle("new"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("was not made by the game"), std::string::npos) << said;
        EXPECT_EQ(snapshot(castle), castleFiles("old"));
        EXPECT_EQ(snapshot(test.kept), kept);
    }
    EXPECT_EQ(snapshot(outside), (Files{{"mine.txt", "mine"}}));

    // What the game left, and a castle of a version without the marker,
    // go without a word.
    fs::remove_all(root);
    writeFiles(castle, castleFiles("unmarked"));
    writeFiles(beside(".new"), {{"room_3_3.vqm", "half"}});
    mark(beside(".new"), CastleFolder::MarkerUnfinished);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(makeCastle("new"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(snapshot(castle), castleFiles("new"));
    EXPECT_FALSE(fs::exists(beside(".old")));
}

TEST_F(CastleSwapTest, AnOldCastleThatWillNotGoIsLeftAndTheNextOneStillComes)
{
    ASSERT_TRUE(makeCastle("first"));
    {
        // As in a castle folder without write permission: what it holds
        // will not go.
        DiskFault fault(DiskFault::removeFails(
            [](const std::string& path) { return path.find("/current.old/") != std::string::npos; }));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(makeCastle("second"));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("left behind"), std::string::npos);
        EXPECT_EQ(snapshot(beside(".old")), castleFiles("first"));
        EXPECT_TRUE(CastleFolder::madeByGame(beside(".old").string())) << "still known as the game's";

        testing::internal::CaptureStderr();
        ASSERT_TRUE(makeCastle("third"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("left behind"), std::string::npos) << said;
        EXPECT_EQ(snapshot(castle), castleFiles("third"));
        EXPECT_EQ(snapshot(beside(".old")), castleFiles("first"));
        EXPECT_FALSE(fs::exists(beside(".old-2"))) << "the second castle went under a fresh name";
    }
    ASSERT_TRUE(makeCastle("fourth"));
    EXPECT_FALSE(fs::exists(beside(".old"))) << "once it can go, it goes";
}

TEST(CastleFolderNames, AFolderThatCannotBeMovedAsideIsRefused)
{
    const struct
    {
        std::string folder;
        bool usable;
    } cases[] = {
        {".", false},
        {"./", false},
        {"..", false},
        {"maps/..", false},
        {"/", false},
        {"", false},
        {fs::current_path().string(), false},
        {"maps/current/", true},
        {"../Data/maps/current", true},
        {"castle", true},
    };
    for (const auto& test : cases)
    {
        std::string problem;
        EXPECT_EQ(CastleFolder::usable(test.folder, problem), test.usable) << test.folder;
        EXPECT_EQ(problem.empty(), test.usable) << test.folder;
    }
}
} // namespace
