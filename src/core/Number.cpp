#include "Number.hpp"

namespace Util
{
namespace Number
{
namespace
{
// The C library's white space, as every reader has always skipped it.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

Detail::Magnitude Detail::read(std::string_view text, unsigned options, std::uint64_t positiveLimit,
                               std::uint64_t negativeLimit)
{
    std::size_t at = 0;
    if (options & LeadingBlanks)
        while (at < text.size() && isBlank(text[at]))
            ++at;
    bool negative = false;
    if ((options & Signed) && at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const std::uint64_t limit = negative ? negativeLimit : positiveLimit;
    const std::size_t first = at;
    std::uint64_t value = 0;
    bool beyond = false;
    // Past the limit the digits are still walked: a whole text must end with them.
    for (; at < text.size() && isDigit(text[at]); ++at)
    {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        if (beyond || digit > limit || value > (limit - digit) / 10)
            beyond = true;
        else
            value = value * 10 + digit;
    }
    if (at == first || ((options & WholeText) && at != text.size()))
        return {Outcome::NoNumber, false, 0};
    if (beyond)
        return {Outcome::OutOfRange, negative, 0};
    return {Outcome::Read, negative, value};
}
} // namespace Number
} // namespace Util
