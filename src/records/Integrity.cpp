#include "Integrity.hpp"

#include <random>

namespace Integrity
{
namespace
{
const double rangeLow = 10000000.0;
const double rangeSpan = 90000000.0; // values 10000000 to 99999999
} // namespace

std::int32_t checkValue(std::uint32_t sum)
{
    std::mt19937 generator(sum);
    // 27 + 26 bits of two outputs: the usual 53-bit real, written out so the
    // value does not depend on the library's generate_canonical.
    const std::uint32_t high = generator() >> 5;
    const std::uint32_t low = generator() >> 6;
    const double unit = (high * 67108864.0 + low) / 9007199254740992.0;
    return static_cast<std::int32_t>(rangeLow + unit * rangeSpan);
}

std::uint32_t textSum(const std::string& text)
{
    std::uint32_t sum = 0;
    for (char c : text)
        sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(c)));
    return sum;
}
} // namespace Integrity
