#ifndef QUARROWIND_SEEDSETTING_HPP
#define QUARROWIND_SEEDSETTING_HPP

#include <cstdint>
#include <string>

// The fixed castle seed of SettingsApp.ini ([Options] Random_seed): when it
// is set to a number other than 0, every generation makes the same castle.
namespace SeedSetting
{
constexpr const char* FileName = "SettingsApp.ini";
constexpr const char* Section = "Options";
constexpr const char* Key = "Random_seed";

// The value's number: blanks skipped, digits up to the first other
// character. 0 (no fixed seed) for an empty text, a text that does not start
// with a digit or a number beyond 32 bits; the last two are reported on
// standard error.
std::uint32_t parse(const std::string& text);

// The setting of the data folder's SettingsApp.ini; 0 without the file or key.
std::uint32_t read(const std::string& dataFolder);
} // namespace SeedSetting

#endif
