// The high-score file: reading what the game and players may have left in it,
// ranking, and saving without ever losing the old list.

#include "HighScores.hpp"

#include "DiskFaults.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/resource.h>

namespace
{
namespace fs = std::filesystem;

using Pairs = std::vector<std::pair<std::string, std::int32_t>>;

// Turns the list into plain pairs, which compare and print without any operators on
// HighScoreEntry. The order is kept, so a comparison also checks the ranking.
Pairs pairsOf(const HighScoreList& list)
{
    Pairs pairs;
    for (const HighScoreEntry& entry : list)
        pairs.emplace_back(entry.name, entry.score);
    return pairs;
}

// Files may grow only to `bytes` while this lives: writes beyond fail with
// EFBIG instead of raising SIGXFSZ. The limit and the signal's handler are
// put back however the test leaves. The limit holds for the test log as
// well when standard output goes to a file: what waits in its buffers is
// written out first, or the next flush (std::cerr flushes std::cout) would
// fail and leave std::cout bad for every later test.
class SmallFileLimit
{
public:
    explicit SmallFileLimit(rlim_t bytes)
    {
        std::cout.flush();
        std::fflush(nullptr);
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_saved), 0);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~SmallFileLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    SmallFileLimit(const SmallFileLimit&) = delete;
    SmallFileLimit& operator=(const SmallFileLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
};

// What the game says on std::cerr, kept in memory. Under a small file limit
// gtest's capture file would fill, and std::cerr would stay failed for every
// later test of the process.
class ErrorsInMemory
{
public:
    ErrorsInMemory() : m_previous(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~ErrorsInMemory() { std::cerr.rdbuf(m_previous); }
    ErrorsInMemory(const ErrorsInMemory&) = delete;
    ErrorsInMemory& operator=(const ErrorsInMemory&) = delete;

    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_previous;
};

class HighScoreFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = tempPath("qw_scores");
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "scores.vqs").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Binary mode writes line ends exactly as given. The temporary stream closes at the end of the
    // statement, so the text is in the file before a test reads it.
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    fs::path folder;
    std::string path;
};

TEST(HighScoreText, MalformedLinesAreSkippedOneByOne)
{
    struct Case
    {
        const char* text;
        Pairs expected;
    };
    const Case cases[] = {
        {"a,b,300\nx,100\nnoscore\n,50\ny,abc\nz,7q\n", {{"a,b", 300}, {"x", 100}, {"", 50}, {"z", 7}}},
        {"x,100\r\ny,20\r\n", {{"x", 100}, {"y", 20}}},
        {"low,-40\nzero,0\n", {{"zero", 0}, {"low", -40}}},
        {"blank, 12\nplus,+3\n", {{"blank", 12}, {"plus", 3}}},
        {"tab,\t\v\f9\nzeros,007\nminuszero,-0\ntwo,12 34\n",
         {{"two", 12}, {"tab", 9}, {"zeros", 7}, {"minuszero", 0}}},
        {"plus,+\nboth,+-2\ngap,- 4\nnbsp,\xa0"
         "8\nempty,\n",
         {}},
        {"\n\nlast,5", {{"last", 5}}},
        {"max,2147483647\nmin,-2147483648\n", {{"max", 2147483647}, {"min", -2147483647 - 1}}},
        {"over,2147483648\nunder,-2147483649\nhuge,99999999999999999999\nsign,-\n", {}},
        // Beyond 64 bits: wrapped, these would read as 5, -5 and 5.
        {"wrap,18446744073709551621\nwrapneg,-18446744073709551621\nwrap32,4294967301\n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pairsOf(parseHighScores(c.text)), c.expected) << c.text;
}

TEST(HighScoreText, BestTenKeepEqualScoresInTheirOrder)
{
    std::string text;
    // Twelve scores from 10 to 120: the best ten end at 30, so 10 and 20 fall off.
    for (int i = 1; i <= 12; ++i)
        text += "p" + std::to_string(i) + "," + std::to_string(i * 10) + "\n";
    const HighScoreList list = parseHighScores(text);
    ASSERT_EQ(list.size(), MaxHighScores);
    EXPECT_EQ(list.front().score, 120);
    EXPECT_EQ(list.back().score, 30);

    EXPECT_EQ(pairsOf(parseHighScores("old,50\ntop,90\nnew,50\n")), (Pairs{{"top", 90}, {"old", 50}, {"new", 50}}));
}

TEST_F(HighScoreFileTest, MissingFileGivesAnEmptyList)
{
    EXPECT_TRUE(loadHighScores(path).empty());
    EXPECT_TRUE(loadHighScores(folder.string()).empty()) << "a folder is not a score file";
}

TEST_F(HighScoreFileTest, SavingRanksTrimsAndReadsBack)
{
    // Eleven results, the last two equal and lowest: the later one goes.
    HighScoreList list;
    for (int i = 0; i < 9; ++i)
        list.push_back({"p" + std::to_string(i), 100 * (i + 1)});
    list.push_back({"older", -5});
    list.push_back({"newer", -5});
    EXPECT_TRUE(saveHighScores(list, path));

    ASSERT_EQ(list.size(), MaxHighScores);
    EXPECT_EQ(list.back().name, "older");
    const std::string text = readFile(path);
    EXPECT_EQ(text.substr(0, 13), "p8,900\np7,800");
    EXPECT_NE(text.find("\nolder,-5\n"), std::string::npos) << "the minus sign is written";
    EXPECT_EQ(text.find("newer"), std::string::npos);
    EXPECT_EQ(pairsOf(loadHighScores(path)), pairsOf(list));
    EXPECT_FALSE(fs::exists(path + ".new"));
}

TEST_F(HighScoreFileTest, FolderThatCannotBeWrittenKeepsListAndFile)
{
    write("keep,1\n");
    HighScoreList list{{"b", 1}, {"a", 2}};
    const std::string missing = (folder / "gone" / "scores.vqs").string();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveHighScores(list, missing));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "failed to open high score file for writing\n");
    EXPECT_EQ(list.front().name, "b") << "the list stays as it was";
    EXPECT_EQ(readFile(path), "keep,1\n");
}

TEST_F(HighScoreFileTest, EveryFailingCallKeepsTheOldFileAndSaysSo)
{
    const std::string old = "old,1000\nolder,900\n";
    write(old);
    const struct
    {
        const char* name;
        DiskWrites::Calls calls;
    } cases[] = {
        {"a full disk", DiskFault::fullAfter(8)},
        {"a flush that fails", DiskFault::flushFails()},
        {"a rename that fails", DiskFault::renameFails([](const std::string&, const std::string&) { return true; })},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        HighScoreList list{{"new", 5000}};
        DiskFault fault(test.calls);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(saveHighScores(list, path));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("failed to write high score file: ", 0), 0u) << said;
        EXPECT_EQ(readFile(path), old);
        EXPECT_FALSE(fs::exists(path + ".new"));
    }
    HighScoreList list{{"new", 5000}};
    EXPECT_TRUE(saveHighScores(list, path));
    EXPECT_EQ(readFile(path), "new,5000\n");
}

TEST_F(HighScoreFileTest, SaveThatFailsPartWayLosesNothing)
{
    std::string old;
    for (int i = 0; i < 10; ++i)
        old += "old" + std::to_string(i) + "," + std::to_string(1000 - i) + "\n";
    write(old);

    // A disk that fills after a few bytes: writes beyond the limit fail.
    HighScoreList list;
    for (int i = 0; i < 10; ++i)
        list.push_back({std::string(40, 'n'), i});
    std::string errors;
    {
        const SmallFileLimit limit(64);
        const ErrorsInMemory captured;
        EXPECT_FALSE(saveHighScores(list, path));
        errors = captured.text();
    }

    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(readFile(path), old);
    EXPECT_FALSE(fs::exists(path + ".new"));
}
} // namespace
