#include "SeedSetting.hpp"

#include "IniFile.hpp"
#include "Number.hpp"

#include <iostream>
#include <string_view>

namespace SeedSetting
{
std::uint32_t parse(const std::string& text)
{
    // The blanks of an ini line: spaces and tabs.
    const std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
        return 0;
    const auto reading =
        Util::Number::readInteger<std::uint32_t>(std::string_view(text).substr(at), Util::Number::LeadingDigits);
    if (reading.outcome == Util::Number::Outcome::OutOfRange)
        std::cerr << FileName << ": " << Key << " \"" << text << "\" is beyond 32 bits; no fixed seed" << std::endl;
    else if (reading.outcome == Util::Number::Outcome::NoNumber)
        std::cerr << FileName << ": " << Key << " \"" << text << "\" is not a number; no fixed seed" << std::endl;
    return reading.value;
}

std::uint32_t read(const std::string& dataFolder)
{
    return parse(IniFile::readValue(dataFolder + FileName, Section, Key).substr(0, 127));
}
} // namespace SeedSetting
