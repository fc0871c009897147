#ifndef QUARROWIND_SETTINGSPARSING_HPP
#define QUARROWIND_SETTINGSPARSING_HPP

#include <string>

// Number parsing for settings commands: the leading number of a word counts
// ("40abc" is 40); nothing here throws.
namespace SettingsParsing
{
// A volume from the word's start, clamped to 0..100. False when the word
// holds no finite number.
bool parseVolume(const std::string& word, float& volume);

// A decimal integer from the word's start. False when there is none or it
// does not fit an int.
bool parseInteger(const std::string& word, int& value);

// "%f" of the value, as the replies show volumes (50.000000).
std::string sixDecimals(float value);
} // namespace SettingsParsing

#endif
