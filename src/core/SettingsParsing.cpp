/*
 * Converts settings words to numbers and numbers back to text. The parsers return false and leave
 * the output untouched on bad input.
 */
#include "SettingsParsing.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace SettingsParsing
{
bool parseVolume(const std::string& word, float& volume)
{
    const char* begin = word.c_str();
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(begin, &end);
    // NaN and infinities are refused: the music player asserts its range.
    if (end == begin || errno == ERANGE || !std::isfinite(value))
        return false;
    // "150" becomes 100 and "-5" becomes 0 instead of being refused.
    volume = std::min(100.f, std::max(0.f, value));
    return true;
}

bool parseInteger(const std::string& word, int& value)
{
    const char* begin = word.c_str();
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

std::string sixDecimals(float value)
{
    // The longest float has a sign, 39 digits, a point and 6 decimals: 47 characters and the final
    // zero fit.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return buffer;
}
} // namespace SettingsParsing
