#include "Util.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace
{
TEST(UtilString, SplitDropsEmptyWords)
{
    EXPECT_EQ(Util::String::split("bind  tab show "), (std::vector<std::string>{"bind", "tab", "show"}));
    EXPECT_TRUE(Util::String::split("   ").empty());
}

TEST(UtilStringDeathTest, SplitOfEmptyStringAsserts)
{
    EXPECT_DEATH(Util::String::split(""), "!str.empty\\(\\)");
}

TEST(UtilString, ToLowerKeepsHighBytes)
{
    // 0xD3 is a capital O with an accent in Windows-1252; it must survive.
    EXPECT_EQ(Util::String::toLower("HaBiTaCi\xD3N"), "habitaci\xD3n");
}

TEST(UtilString, ToFloatList)
{
    struct Case
    {
        const char* text;
        std::vector<float> expected;
    };
    // A text without a comma is not a list and gives nothing, even if it is a number. An empty
    // field between commas counts as 0, while one after the last comma is dropped, so "5," gives a
    // single value. Overflow, nan and inf become 0.
    const Case cases[] = {
        {"1.5,,abc,2", {1.5f, 0.f, 0.f, 2.f}},
        {"1920,1080", {1920.f, 1080.f}},
        {"42", {}},
        {"5,", {5.f}},
        {"40abc,7", {40.f, 7.f}},
        {"1e999,nan", {0.f, 0.f}},
        {"-3.25,inf", {-3.25f, 0.f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::String::toFloatList(c.text), c.expected) << c.text;
}

TEST(UtilString, ToVector)
{
    // Fractions are cut towards zero, so -2.7 becomes -2.
    EXPECT_EQ(Util::String::toVector2i("3,-2.7"), sf::Vector2i(3, -2));
    // Without a comma the list is empty, and with three values it is too long; both give the zero
    // vector. A trailing comma is enough for the first value to count, with 0 for the second.
    EXPECT_EQ(Util::String::toVector2i("7"), sf::Vector2i(0, 0));
    EXPECT_EQ(Util::String::toVector2i("7,"), sf::Vector2i(7, 0));
    EXPECT_EQ(Util::String::toVector2i("1,2,3"), sf::Vector2i(0, 0));
    EXPECT_EQ(Util::String::toVector2u("40,64"), sf::Vector2u(40, 64));
    // A negative number stops at 0 in the unsigned vector and does not wrap to a huge one.
    EXPECT_EQ(Util::String::toVector2u("-4,64"), sf::Vector2u(0, 64));
    // Beyond the integer's range the value stops at its end instead of
    // wrapping to a number of the other sign.
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    EXPECT_EQ(Util::String::toVector2i("3e9,-3e9"), sf::Vector2i(most, least));
    EXPECT_EQ(Util::String::toVector2i("1e30,"), sf::Vector2i(most, 0));
    EXPECT_EQ(Util::String::toVector2u("5e9,1e30"),
              sf::Vector2u(std::numeric_limits<unsigned>::max(), std::numeric_limits<unsigned>::max()));
}

TEST(UtilString, Windows1252ToUnicode)
{
    const sf::String text = Util::String::fromWindows1252("Habitaci\xF3n \x80 \xBF");
    const std::basic_string<sf::Uint32> expected = {'H', 'a',  'b', 'i', 't',    'a', 'c',
                                                    'i', 0xF3, 'n', ' ', 0x20AC, ' ', 0xBF};
    EXPECT_EQ(text.toUtf32(), expected);
}

TEST(UtilFile, GetExtension)
{
    EXPECT_EQ(Util::File::getExtension("../Data/default.con"), ".con");
    EXPECT_EQ(Util::File::getExtension("noextension"), "");
}

TEST(UtilFile, ValidLength)
{
    std::istringstream empty("");
    std::istringstream one("x");
    EXPECT_FALSE(Util::File::validLength(empty));
    EXPECT_TRUE(Util::File::validLength(one));
    char c = 0;
    one.get(c);
    // Measuring the length must rewind the stream, or the caller's first read would find its end.
    EXPECT_EQ(c, 'x'); // back at the start
}

// Pictures, sounds and scrambled backgrounds are read this way: every byte as
// it is, whatever the container; a stream whose length cannot be told (a
// pipe) or held (a folder) is refused.
TEST(UtilFile, ReadWholeKeepsEveryByte)
{
    const TempFolder scratch("qw_readwhole_test");
    std::string bytes;
    for (int round = 0; round < 300; ++round)
        for (int value = 0; value < 256; ++value)
            bytes.push_back(static_cast<char>(value));
    bytes += "\r\n\r\x1a";
    const std::string full = (scratch.path() / "full.bin").string();
    const std::string empty = (scratch.path() / "empty.bin").string();
    std::ofstream(full, std::ios::binary) << bytes;
    std::ofstream(empty, std::ios::binary).flush();

    std::ifstream fullFile(full, std::ios::binary);
    fullFile.get(); // read from the start however far it was read
    std::string asText;
    ASSERT_TRUE(Util::File::readWhole(fullFile, asText));
    EXPECT_EQ(asText, bytes);
    std::ifstream again(full, std::ios::binary);
    std::vector<std::uint8_t> asBytes;
    ASSERT_TRUE(Util::File::readWhole(again, asBytes));
    EXPECT_EQ(asBytes, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));

    std::ifstream emptyFile(empty, std::ios::binary);
    std::string none = "left over";
    ASSERT_TRUE(Util::File::readWhole(emptyFile, none));
    EXPECT_TRUE(none.empty());

    // A buffer that cannot seek, as a pipe's.
    struct Unseekable : std::streambuf
    {
        char data[3] = {'a', 'b', 'c'};
        Unseekable() { setg(data, data, data + 3); }
    } unseekable;
    std::istream pipe(&unseekable);
    std::string fromPipe;
    EXPECT_FALSE(Util::File::readWhole(pipe, fromPipe));

    // A folder where a file should be opens, and tells the largest length.
    std::ifstream folder(scratch.path().string(), std::ios::binary);
    std::vector<char> fromFolder;
    EXPECT_FALSE(Util::File::readWhole(folder, fromFolder));
}

TEST(UtilFile, JoinLinesDropsBreaks)
{
    std::istringstream crlf("{\r\n  \"a\": 1\r\n}\r\n");
    EXPECT_EQ(Util::File::joinLines(crlf), "{  \"a\": 1}");
    std::istringstream blank("\n\n");
    EXPECT_EQ(Util::File::joinLines(blank), "");
}

TEST(UtilFile, ListFilesGivesSortedPlainFiles)
{
    namespace fs = std::filesystem;
    const TempFolder scratch("qw_listfiles_test");
    const fs::path& dir = scratch.path();
    fs::create_directories(dir / "subfolder");
    for (const char* name : {"b.vqm", "a.vqm", "c.txt"})
        std::ofstream(dir / name) << "x";

    EXPECT_EQ(Util::File::listFiles(dir.string() + "/"), (std::vector<std::string>{"a.vqm", "b.vqm", "c.txt"}));
    EXPECT_EQ(Util::File::listFiles(dir.string()).size(), 3u);
}

TEST(UtilFile, ListFilesOfMissingFolderIsEmpty)
{
    // The missing folder is reported on standard output, which is captured to check that message
    // and keep it out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Util::File::listFiles("/nonexistent/qw_folder/").empty());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("invalid file handle"), std::string::npos);
}

TEST(UtilRandom, IntegerRangeReachesBothEnds)
{
    Util::Random::seed(1234);
    bool low = false, high = false;
    // With 27 possible values, 2000 draws make missing either end practically impossible.
    for (int i = 0; i < 2000; ++i)
    {
        const int v = Util::Random::value(3, 29);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 29);
        low |= v == 3;
        high |= v == 29;
    }
    EXPECT_TRUE(low && high);
}

TEST(UtilRandom, FloatRangeIsHalfOpen)
{
    Util::Random::seed(99);
    for (int i = 0; i < 2000; ++i)
    {
        // Only some 840 floats lie between these bounds, so a result rounded up to the excluded
        // end would be likely to show within 2000 draws.
        const float v = Util::Random::value(1.f, 1.0001f);
        ASSERT_GE(v, 1.f);
        ASSERT_LT(v, 1.0001f);
    }
}

TEST(UtilRandom, SameSeedSameSequence)
{
    Util::Random::seed(7);
    const int a = Util::Random::value(0, 1000000);
    Util::Random::seed(7);
    EXPECT_EQ(Util::Random::value(0, 1000000), a);
}

TEST(UtilRandomDeathTest, EmptyRangesAssert)
{
    // Integer ranges include both ends, yet equal ends are still refused: begin must be strictly
    // smaller.
    EXPECT_DEATH(Util::Random::value(5, 5), "begin < end");
    EXPECT_DEATH(Util::Random::value(2.f, 1.f), "begin < end");
}

TEST(UtilJson, ReadRect)
{
    picojson::value root;
    const std::string err = picojson::parse(root, R"({"x": 4, "y": "oops", "w": 12.5, "z": 9})");
    ASSERT_TRUE(err.empty());
    // Each field starts with a different value to show where the result came from: x and w are
    // read, y is present but no number and becomes 0, and the height has no key and keeps its 77.
    // The unknown z is ignored.
    sf::FloatRect rect(1.f, 2.f, 3.f, 77.f);
    Util::Json::readRect(root.get<picojson::object>(), rect);
    EXPECT_EQ(rect, sf::FloatRect(4.f, 0.f, 12.5f, 77.f));
}
} // namespace
