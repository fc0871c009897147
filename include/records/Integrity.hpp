#ifndef QUARROWIND_INTEGRITY_HPP
#define QUARROWIND_INTEGRITY_HPP

#include <cstdint>
#include <string>

// The check values stored in the castle files. Writer and reader sum the
// same inputs into 32 bits (wrapping) and turn the sum into the value here,
// so a hand-edited file no longer matches.
namespace Integrity
{
// Mersenne Twister seeded with the sum, one 53-bit real in [0, 1), scaled
// into the eight-digit range; never 0.
std::int32_t checkValue(std::uint32_t sum);

// The bytes of a text as signed 8-bit values, summed into 32 bits.
std::uint32_t textSum(const std::string& text);
} // namespace Integrity

#endif
