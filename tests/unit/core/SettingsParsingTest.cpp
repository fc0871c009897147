#include "FontResource.hpp"
#include "SettingsParsing.hpp"

#include <gtest/gtest.h>

namespace
{
TEST(SettingsParsing, Volumes)
{
    struct Case
    {
        const char* word;
        bool parses;
        float volume;
    };
    const Case cases[] = {
        {"50", true, 50.f},  {"150", true, 100.f},  {"-5", true, 0.f},   {"40abc", true, 40.f}, {"abc", false, 7.f},
        {"nan", false, 7.f}, {"1e999", false, 7.f}, {"inf", false, 7.f}, {"", false, 7.f},
    };
    for (const Case& c : cases)
    {
        float volume = 7.f;
        EXPECT_EQ(SettingsParsing::parseVolume(c.word, volume), c.parses) << c.word;
        EXPECT_EQ(volume, c.volume) << c.word;
    }
}

TEST(SettingsParsing, Integers)
{
    struct Case
    {
        const char* word;
        bool parses;
        int value;
    };
    const Case cases[] = {
        {"1920", true, 1920},
        {"1080px", true, 1080},
        {"-3", true, -3},
        {"x10", false, 0},
        {"99999999999999999999", false, 0},
        {"4294967296", false, 0},
        // Blanks before the number, a sign, leading zeros, a tail that is no digit.
        {" \t\n\v\f\r12", true, 12},
        {"+7", true, 7},
        {"-0", true, 0},
        {"0077", true, 77},
        {"12.9", true, 12},
        {"0x10", true, 0},
        {"1e3", true, 1},
        {"5 6", true, 5},
        {"", false, 0},
        {" ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-3", false, 0},
        {"- 3", false, 0},
        {"\xa0"
         "12",
         false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        // Wrapped, these would read as 5, -5 and 5.
        {"18446744073709551621", false, 0},
        {"-18446744073709551621", false, 0},
        {"4294967301", false, 0},
    };
    for (const Case& c : cases)
    {
        int value = -99; // a refused word leaves it alone
        EXPECT_EQ(SettingsParsing::parseInteger(c.word, value), c.parses) << c.word;
        EXPECT_EQ(value, c.parses ? c.value : -99) << c.word;
    }
}

TEST(SettingsParsing, SixDecimals)
{
    EXPECT_EQ(SettingsParsing::sixDecimals(50.f), "50.000000");
    EXPECT_EQ(SettingsParsing::sixDecimals(100.f), "100.000000");
}

TEST(Base64, DecodesWithAndWithoutPadding)
{
    struct Case
    {
        const char* text;
        std::string bytes;
    };
    // The last case holds zero bytes, so its string needs an explicit length; built from the
    // literal alone it would end up empty.
    const Case cases[] = {
        {"TWFu", "Man"}, {"TWE=", "Ma"}, {"TQ==", "M"}, {"", ""}, {"AP8A", std::string("\0\xff\0", 3)},
    };
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> out = decodeBase64(c.text, std::char_traits<char>::length(c.text));
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
    }
}

TEST(Base64, BuiltInFontIsTrueType)
{
    const std::vector<unsigned char>& data = FontResource::defaultFontData();
    ASSERT_GT(data.size(), 1000u);
    // TrueType files start with the version 1.0 tag.
    EXPECT_EQ(std::vector<unsigned char>(data.begin(), data.begin() + 4), (std::vector<unsigned char>{0, 1, 0, 0}));
    EXPECT_EQ(&data, &FontResource::defaultFontData()); // decoded once
}
} // namespace
