#include "SettingsParsing.hpp"

#include "Number.hpp"

#include <algorithm>
#include <cerrno>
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
    const auto reading = Util::Number::readInteger<int>(word, Util::Number::Signed | Util::Number::LeadingBlanks);
    if (reading)
        value = reading.value;
    return static_cast<bool>(reading);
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
