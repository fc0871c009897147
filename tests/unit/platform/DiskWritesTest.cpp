// Replacing a file: whatever call fails, the old file is what is left.

#include "DiskWrites.hpp"

#include "DiskFaults.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class DiskWritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = tempPathForTest("qw_disk_");
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "default.con").string();
    }
    void TearDown() override
    {
        DiskWrites::restoreCalls();
        fs::remove_all(folder);
    }

    void writeOld(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    fs::path folder;
    std::string path;
};

// What a descriptor names, to tell the file's flush from the folder's.
std::string nameOf(int fd)
{
    return DiskFault::pathOf(fd);
}

TEST_F(DiskWritesTest, ReplacesTheFileWholeOverWhateverAnEarlierSaveLeftBeside)
{
    writeOld("old\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path outside = folder / "outside.txt";
    std::ofstream(outside) << "not mine";
    struct
    {
        const char* name;
        std::function<void()> leave;
    } leftovers[] = {
        {"nothing", [] {}},
        {"half a file", [this] { std::ofstream(path + ".new") << "set_k"; }},
        {"a read-only file",
         [this] {
             std::ofstream(path + ".new") << "junk";
             fs::permissions(path + ".new", fs::perms::owner_read);
         }},
        {"a link", [&] { fs::create_symlink(outside, path + ".new"); }},
    };
    for (const auto& leftover : leftovers)
    {
        SCOPED_TRACE(leftover.name);
        leftover.leave();
        std::string problem;
        const std::string text = std::string("bind escape quit\nset_key j ") + leftover.name + "\n";
        ASSERT_TRUE(DiskWrites::replaceFile(path, text, problem)) << problem;
        EXPECT_EQ(readFile(path), text);
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".new")));
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << "the new file keeps the old one's permissions";
    }
    EXPECT_EQ(readFile(outside), "not mine") << "a link left beside is not followed";
}

TEST_F(DiskWritesTest, EveryFailingCallLeavesTheOldFileAndNothingBeside)
{
    struct
    {
        const char* name;
        DiskWrites::Calls calls;
        const char* said;
    } cases[] = {
        {"a full disk at once", DiskFault::fullAfter(0), "cannot write"},
        {"a disk that fills part-way", DiskFault::fullAfter(10), "cannot write"},
        {"a flush that fails", DiskFault::flushFails(), "cannot flush"},
        {"a rename that fails", DiskFault::renameFails([](const std::string&, const std::string&) { return true; }),
         "cannot rename"},
    };
    const std::string old(26 * 20, 'x');
    writeOld(old);
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        DiskFault fault(test.calls);
        std::string problem;
        bool created = false;
        EXPECT_FALSE(DiskWrites::replaceFile(path, std::string(300, 'n'), problem, created));
        EXPECT_TRUE(created);
        EXPECT_NE(problem.find(test.said), std::string::npos) << problem;
        EXPECT_EQ(readFile(path), old);
        EXPECT_FALSE(fs::exists(path + ".new"));
        EXPECT_FALSE(DiskWrites::systemCallsInstalled());
    }
    EXPECT_TRUE(DiskWrites::systemCallsInstalled()) << "each fault's end puts the system's calls back";

    std::string problem;
    bool created = true;
    EXPECT_FALSE(DiskWrites::replaceFile((folder / "gone" / "scores.vqs").string(), "a,1\n", problem, created));
    EXPECT_FALSE(created) << "a folder that is not there: the new file could not even be made";
    EXPECT_NE(problem.find("cannot create"), std::string::npos) << problem;
}

TEST_F(DiskWritesTest, TheFileReachesTheDiskBeforeTheRenameAndTheFolderAfter)
{
    writeOld("old\n");
    std::vector<std::string> calls;
    DiskWrites::Calls recording;
    recording.fsync = [&calls](int fd) {
        calls.push_back("flush " + nameOf(fd));
        return ::fsync(fd);
    };
    recording.rename = [&calls](const char* from, const char* to) {
        calls.push_back("rename");
        return ::rename(from, to);
    };
    DiskFault fault(recording);
    std::string problem;
    ASSERT_TRUE(DiskWrites::replaceFile(path, "new\n", problem)) << problem;
    const std::string real = fs::canonical(folder).string();
    EXPECT_EQ(calls, (std::vector<std::string>{"flush " + real + "/default.con.new", "rename", "flush " + real}));
}

TEST_F(DiskWritesTest, ManyFilesAreFlushedAndOneThatFailsIsNamed)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i)
    {
        paths.push_back((folder / ("room_" + std::to_string(i) + ".vqm")).string());
        std::string problem;
        ASSERT_TRUE(DiskWrites::writeFile(paths.back(), "{}\n", problem)) << problem;
    }
    std::mutex lock;
    std::vector<std::string> flushed;
    DiskWrites::Calls calls;
    calls.fsync = [&](int fd) {
        const std::string name = nameOf(fd);
        const std::lock_guard<std::mutex> guard(lock);
        flushed.push_back(fs::path(name).filename().string());
        if (name.find("room_17.vqm") != std::string::npos)
        {
            errno = EIO;
            return -1;
        }
        return 0;
    };
    DiskFault fault(calls);
    std::string problem;
    EXPECT_FALSE(DiskWrites::syncFiles(paths, problem));
    EXPECT_NE(problem.find("room_17.vqm"), std::string::npos) << problem;
    std::sort(flushed.begin(), flushed.end());
    std::vector<std::string> expected;
    for (const std::string& each : paths)
        expected.push_back(fs::path(each).filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(flushed, expected) << "every file is flushed, also after one failed";
}
} // namespace
