// The reader of decimal integers that every file, name and setting goes
// through. The first byte chooses the options (its low three bits) and the
// type (the next three); the rest is the text. What it reads must be what
// the standard conversions read from the same digits, and what they cannot
// hold must be refused.

#include "FuzzSupport.hpp"

#include "Number.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
using namespace Util::Number;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

[[noreturn]] void fault(const char* what, std::string_view text, unsigned options)
{
    std::fprintf(stderr, "fuzz: %s for \"%.*s\" with options %u\n", what, static_cast<int>(text.size()), text.data(),
                 options);
    std::abort();
}

// The same text read by std::from_chars, the sign and blanks taken off by hand.
template <typename Integer>
Reading<Integer> expected(std::string_view text, unsigned options)
{
    std::size_t at = 0;
    if (options & LeadingBlanks)
        while (at < text.size() && isBlank(text[at]))
            ++at;
    bool negative = false;
    if ((options & Signed) && at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    Reading<Integer> reading;
    if (end == at || ((options & WholeText) && end != text.size()))
        return reading;
    const std::string digits = (negative ? "-" : "") + std::string(text.substr(at, end - at));
    Integer value = 0;
    std::from_chars_result result{};
    if (negative && !std::is_signed<Integer>::value)
    {
        // No unsigned type takes a minus: only a zero is in its range.
        result = std::from_chars(digits.data() + 1, digits.data() + digits.size(), value);
        if (result.ec == std::errc() && value != 0)
            result.ec = std::errc::result_out_of_range;
    }
    else
    {
        result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    }
    if (result.ec == std::errc::result_out_of_range)
    {
        reading.outcome = Outcome::OutOfRange;
        return reading;
    }
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        std::abort(); // the digits were picked by hand: from_chars must take them all
    reading.outcome = Outcome::Read;
    reading.value = value;
    return reading;
}

template <typename Integer>
void check(std::string_view text, unsigned options)
{
    const Reading<Integer> reading = readInteger<Integer>(text, options);
    const Reading<Integer> reference = expected<Integer>(text, options);
    if (reading.outcome != reference.outcome)
        fault("another outcome than from_chars", text, options);
    if (reading.value != reference.value)
        fault("another value than from_chars", text, options);
}

// The files' leading numbers are what strtoll reads in the C locale.
void checkAgainstStrtoll(const std::string& text)
{
    const Reading<long long> reading = readInteger<long long>(text, Signed | LeadingBlanks);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll stops at a NUL byte, and so do the digits.
    const Outcome outcome = end == text.c_str() ? Outcome::NoNumber
                            : errno == ERANGE   ? Outcome::OutOfRange
                                                : Outcome::Read;
    if (reading.outcome != outcome || (outcome == Outcome::Read && reading.value != value))
        fault("another reading than strtoll", text, Signed | LeadingBlanks);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    if (size == 0)
        return 0;
    const unsigned options = data[0] & 7u;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::expectStops({}, [&] {
        switch ((data[0] >> 3) & 7u)
        {
        case 0: check<std::int32_t>(text, options); break;
        case 1: check<std::uint32_t>(text, options); break;
        case 2: check<std::int8_t>(text, options); break;
        case 3: check<std::uint8_t>(text, options); break;
        case 4: check<std::int64_t>(text, options); break;
        case 5: check<std::uint64_t>(text, options); break;
        case 6: check<std::int16_t>(text, options); break;
        default: check<std::uint16_t>(text, options); break;
        }
        checkAgainstStrtoll(text);
    });
    return 0;
}
