#ifndef QUARROWIND_NUMBER_HPP
#define QUARROWIND_NUMBER_HPP

#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

// Decimal integers in text from outside the program (files, settings lines,
// file names), all read one way: a value the target type cannot hold is
// refused, never wrapped.
namespace Util
{
namespace Number
{
// Where the number may stand in the text; combine them with |.
enum Option : unsigned
{
    LeadingDigits = 0,       // digits at the start, whatever follows them ignored ("12x" is 12)
    WholeText = 1u << 0,     // nothing may follow the digits
    Signed = 1u << 1,        // one + or - may stand before the digits
    LeadingBlanks = 1u << 2, // space, tab, line breaks, \v and \f before the number are skipped
};

enum class Outcome
{
    Read,
    NoNumber,   // no digit where the number starts, or more than the number in a whole text
    OutOfRange, // digits whose value the type cannot hold
};

template <typename Integer>
struct Reading
{
    Outcome outcome = Outcome::NoNumber;
    Integer value = 0; // 0 unless read

    explicit operator bool() const { return outcome == Outcome::Read; }
};

namespace Detail
{
struct Magnitude
{
    Outcome outcome;
    bool negative;
    std::uint64_t value;
};

// The number's sign and size; beyond the limit of its side it is out of range.
Magnitude read(std::string_view text, unsigned options, std::uint64_t positiveLimit, std::uint64_t negativeLimit);
} // namespace Detail

template <typename Integer>
Reading<Integer> readInteger(std::string_view text, unsigned options)
{
    static_assert(std::is_integral<Integer>::value && !std::is_same<Integer, bool>::value, "a whole-number type");
    using Limits = std::numeric_limits<Integer>;
    constexpr auto positiveLimit = static_cast<std::uint64_t>(Limits::max());
    // The size of the lowest value, taken without overflow: -(min + 1) + 1.
    constexpr std::uint64_t negativeLimit =
        std::is_signed<Integer>::value
            ? static_cast<std::uint64_t>(-(static_cast<std::int64_t>(Limits::min()) + 1)) + 1u
            : 0u;
    const Detail::Magnitude magnitude = Detail::read(text, options, positiveLimit, negativeLimit);
    Reading<Integer> reading;
    reading.outcome = magnitude.outcome;
    if (magnitude.outcome != Outcome::Read || magnitude.value == 0)
        return reading;
    if constexpr (std::is_signed<Integer>::value)
    {
        // -(m - 1) - 1 stays inside the type even for its lowest value.
        reading.value = magnitude.negative ? static_cast<Integer>(-static_cast<Integer>(magnitude.value - 1u) - 1)
                                           : static_cast<Integer>(magnitude.value);
    }
    else
    {
        reading.value = static_cast<Integer>(magnitude.value); // a negative one is 0, returned above
    }
    return reading;
}
} // namespace Number
} // namespace Util

#endif
