// The one reader of decimal integers: the forms its options allow, and its
// one rule at the edges of every type (refused, never wrapped).

#include "Number.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using namespace Util::Number;

struct Case
{
    std::string text;
    unsigned options;
    Outcome outcome;
    long long value;
};

template <typename Integer>
void expectReadings(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        const Reading<Integer> reading = readInteger<Integer>(c.text, c.options);
        EXPECT_EQ(reading.outcome, c.outcome) << "\"" << c.text << "\" with options " << c.options;
        EXPECT_EQ(static_cast<long long>(reading.value), c.value) << "\"" << c.text << "\" with options " << c.options;
        EXPECT_EQ(static_cast<bool>(reading), c.outcome == Outcome::Read) << c.text;
    }
}

constexpr Outcome Read = Outcome::Read;
constexpr Outcome None = Outcome::NoNumber;
constexpr Outcome Beyond = Outcome::OutOfRange;
constexpr unsigned Loose = Signed | LeadingBlanks; // what the files' leading numbers allow

TEST(NumberText, OptionsChooseTheForm)
{
    expectReadings<std::int32_t>({
        {"42", LeadingDigits, Read, 42},
        {"0042", LeadingDigits, Read, 42},
        {"12x", LeadingDigits, Read, 12},
        {"12 34", LeadingDigits, Read, 12},
        {"12.9", LeadingDigits, Read, 12},
        {"0x10", LeadingDigits, Read, 0},
        {"", LeadingDigits, None, 0},
        {"x12", LeadingDigits, None, 0},
        {" 12", LeadingDigits, None, 0},
        {"+12", LeadingDigits, None, 0},
        {"-12", LeadingDigits, None, 0},

        {"12", WholeText, Read, 12},
        {"007", WholeText, Read, 7},
        {"12x", WholeText, None, 0},
        {"12 ", WholeText, None, 0},
        {" 12", WholeText, None, 0},
        {std::string("12\0", 3), WholeText, None, 0},
        {"", WholeText, None, 0},

        {"+7", Signed, Read, 7},
        {"-7", Signed, Read, -7},
        {"-0", Signed, Read, 0},
        {"+", Signed, None, 0},
        {"-", Signed, None, 0},
        {"+-3", Signed, None, 0},
        {"--3", Signed, None, 0},
        {"- 3", Loose, None, 0},
        {" -3", Signed, None, 0},

        {" \t\n\v\f\r-12z", Loose, Read, -12},
        {"\xa0"
         "12",
         Loose, None, 0}, // a no-break space is no blank
        {"   ", Loose, None, 0},
        {std::string("\0"
                     "12",
                     3),
         Loose, None, 0},
        {" +5", LeadingBlanks | WholeText, None, 0},
        {" 5", LeadingBlanks | WholeText, Read, 5},
        {" -5", Loose | WholeText, Read, -5},
        {" -5 ", Loose | WholeText, None, 0},
    });
}

TEST(NumberText, AValueTheTypeCannotHoldIsRefusedNeverWrapped)
{
    expectReadings<std::int32_t>({
        {"2147483647", Loose, Read, 2147483647},
        {"-2147483648", Loose, Read, -2147483647LL - 1},
        {"00000000002147483647", Loose, Read, 2147483647},
        {"2147483648", Loose, Beyond, 0},
        {"-2147483649", Loose, Beyond, 0},
        // Wrapped, these would read as 5, -5 and 5.
        {"4294967301", Loose, Beyond, 0},
        {"18446744073709551621", Loose, Beyond, 0},
        {"-18446744073709551621", Loose, Beyond, 0},
        {"99999999999999999999999999999999x", Loose, Beyond, 0},
        // The form is judged before the size.
        {"99999999999999999999x", WholeText, None, 0},
    });
    expectReadings<std::uint32_t>({
        {"4294967295", LeadingDigits, Read, 4294967295LL},
        {"4294967296", LeadingDigits, Beyond, 0},
        {"-0", Signed, Read, 0},
        {"-1", Signed, Beyond, 0},
        {"+4294967295", Signed, Read, 4294967295LL},
    });
    expectReadings<std::int8_t>({
        {"127", Signed, Read, 127},
        {"-128", Signed, Read, -128},
        {"128", Signed, Beyond, 0},
        {"-129", Signed, Beyond, 0},
        {"384", Signed, Beyond, 0}, // 384 would wrap to -128
    });
    expectReadings<std::uint8_t>({
        {"255", LeadingDigits, Read, 255},
        {"256", LeadingDigits, Beyond, 0},
        {"260", LeadingDigits, Beyond, 0},
    });
    expectReadings<std::int64_t>({
        {"9223372036854775807", Signed, Read, 9223372036854775807LL},
        {"-9223372036854775808", Signed, Read, -9223372036854775807LL - 1},
        {"9223372036854775808", Signed, Beyond, 0},
        {"-9223372036854775809", Signed, Beyond, 0},
    });
    expectReadings<std::uint64_t>({
        {"18446744073709551615", LeadingDigits, Read, -1}, // all bits set: -1 as long long
        {"18446744073709551616", LeadingDigits, Beyond, 0},
        {"18446744073709551621", LeadingDigits, Beyond, 0},
        {"184467440737095516150", LeadingDigits, Beyond, 0},
    });
}
} // namespace
