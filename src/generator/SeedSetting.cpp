/*
 * Reads a fixed seed from the ini file as an unsigned 32-bit number, with 0 for no fixed seed:
 * read cuts the value to 127 characters and parse takes its leading digits.
 */
#include "SeedSetting.hpp"

#include "IniFile.hpp"

#include <iostream>
#include <limits>

namespace SeedSetting
{
std::uint32_t parse(const std::string& text)
{
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
        return 0;
    const std::size_t first = at;
    std::uint64_t value = 0;
    // Stops at the first other character, so "12ab" gives 12. 4294967295 passes, while 4294967296
    // is refused long before the 64-bit value could overflow.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    {
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (value > std::numeric_limits<std::uint32_t>::max())
        {
            std::cerr << FileName << ": " << Key << " \"" << text << "\" is beyond 32 bits; no fixed seed"
                      << std::endl;
            return 0;
        }
    }
    if (at == first)
    {
        std::cerr << FileName << ": " << Key << " \"" << text << "\" is not a number; no fixed seed" << std::endl;
        return 0;
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t read(const std::string& dataFolder)
{
    return parse(IniFile::readValue(dataFolder + FileName, Section, Key).substr(0, 127));
}
} // namespace SeedSetting
