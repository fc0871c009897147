#ifndef QUARROWIND_UTIL_HPP
#define QUARROWIND_UTIL_HPP

// Small shared helpers. They live in the header on purpose: every source file
// that includes it gets its own random generator (see Util::Random).

#include "Assert.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>
#include <SFML/System/Vector2.hpp>

#include <picojson.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <istream>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace Util
{
namespace File
{
// True when the stream holds at least one byte; leaves it at the start.
inline bool validLength(std::istream& stream)
{
    stream.seekg(0, std::ios::end);
    const std::streamoff length = stream.tellg();
    stream.seekg(0, std::ios::beg);
    return length >= 1;
}

// The whole of a stream opened in binary mode, read in one piece (through
// stream iterators a picture of a few megabytes took milliseconds); false
// when its length cannot be told or held, or it does not read whole.
template <typename Bytes>
bool readWhole(std::istream& stream, Bytes& bytes)
{
    stream.seekg(0, std::ios::end);
    const std::streamoff length = stream.tellg();
    stream.seekg(0, std::ios::beg);
    if (!stream || length < 0)
        return false;
    // A folder opened as a file tells the largest length there is, and has
    // no byte to give.
    if (length > 0 && stream.peek() == std::char_traits<char>::eof())
        return false;
    try
    {
        bytes.resize(static_cast<std::size_t>(length));
    }
    catch (const std::exception&)
    {
        return false;
    }
    if (length > 0)
        stream.read(reinterpret_cast<char*>(&bytes[0]), static_cast<std::streamsize>(length));
    return stream.gcount() == static_cast<std::streamsize>(length);
}

// The stream's lines joined without their line breaks (a CR before a break
// goes too): the JSON data files are read this way.
inline std::string joinLines(std::istream& stream)
{
    std::string joined;
    for (std::string line; std::getline(stream, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        joined += line;
    }
    return joined;
}

// From the last dot to the end, dot included; empty without a dot.
inline std::string getExtension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

// Names of the plain files in a folder (no sub-folders), sorted by name so
// every machine sees the same order.
inline std::vector<std::string> listFiles(std::string folder)
{
    GAME_ASSERT(!folder.empty());
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
    {
        std::cout << "Failed to find file data, invalid file handle returned" << std::endl;
        return names;
    }
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            break;
        std::error_code typeError;
        if (!it->is_directory(typeError))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace File

namespace String
{
// Words separated by spaces; empty words are dropped.
inline std::vector<std::string> split(const std::string& str)
{
    GAME_ASSERT(!str.empty());
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= str.size())
    {
        std::size_t end = str.find(' ', start);
        if (end == std::string::npos)
            end = str.size();
        if (end > start)
            words.push_back(str.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Bytes are lowered as unsigned values: Spanish letters are above 0x7f and
// must not reach tolower as negative numbers.
inline std::string toLower(std::string str)
{
    for (char& c : str)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return str;
}

// Leading number of a token; anything that is not a finite number gives 0.
inline float parseLeadingFloat(const std::string& token)
{
    const char* begin = token.c_str();
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(value))
        return 0.f;
    return value;
}

// Comma-separated numbers. Without any comma the list is empty, and a final
// empty token after the last comma is not a value ("5," is one value).
inline std::vector<float> toFloatList(const std::string& str)
{
    std::vector<float> values;
    if (str.find(',') == std::string::npos)
        return values;
    std::istringstream stream(str);
    std::string token;
    while (std::getline(stream, token, ','))
        values.push_back(parseLeadingFloat(token));
    return values;
}

// Truncated toward zero and held inside the integer's range: a float beyond
// it has no defined conversion.
template <typename Integer>
Integer truncateInto(float value)
{
    const double whole = std::trunc(static_cast<double>(value));
    if (whole <= static_cast<double>(std::numeric_limits<Integer>::min()))
        return std::numeric_limits<Integer>::min();
    if (whole >= static_cast<double>(std::numeric_limits<Integer>::max()))
        return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(whole);
}

// "x,y" as whole numbers, truncated and held in range; one value gives (x, 0),
// any other count (0, 0).
inline sf::Vector2i toVector2i(const std::string& str)
{
    const std::vector<float> values = toFloatList(str);
    if (values.size() == 1)
        return {truncateInto<int>(values[0]), 0};
    if (values.size() == 2)
        return {truncateInto<int>(values[0]), truncateInto<int>(values[1])};
    return {0, 0};
}

// As toVector2i, for sizes: negative values give 0.
inline sf::Vector2u toVector2u(const std::string& str)
{
    const std::vector<float> values = toFloatList(str);
    if (values.size() == 1)
        return {truncateInto<unsigned>(values[0]), 0u};
    if (values.size() == 2)
        return {truncateInto<unsigned>(values[0]), truncateInto<unsigned>(values[1])};
    return {0u, 0u};
}

// The game's texts are Windows-1252 bytes; SFML's locale conversion does not
// know that code page on Linux, so the mapping to Unicode is done here.
inline sf::String fromWindows1252(const std::string& text)
{
    static const std::uint32_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::basic_string<sf::Uint32> out;
    out.reserve(text.size());
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : byte);
    }
    return sf::String(out);
}
} // namespace String

namespace Random
{
namespace
{
// One generator per source file, seeded with the wall-clock second.
inline std::uint32_t startSeed()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

std::mt19937 fileGenerator{startSeed()};

// Re-seeds the calling file's generator (tests and the castle seed use it).
inline void seed(std::uint32_t value)
{
    fileGenerator.seed(value);
}

// Uniform in [begin, end], both included; begin must be below end.
inline int value(int begin, int end)
{
    GAME_ASSERT(begin < end);
    std::uniform_int_distribution<int> distribution(begin, end);
    return distribution(fileGenerator);
}

// Uniform in [begin, end), end never drawn; begin must be below end.
inline float value(float begin, float end)
{
    GAME_ASSERT(begin < end);
    const double u = static_cast<double>(fileGenerator()) / 4294967296.0;
    const float result = static_cast<float>(begin + u * (static_cast<double>(end) - begin));
    // Rounding to float may land on end itself; the range is half-open.
    return result < end ? result : std::nextafter(end, begin);
}
} // namespace
} // namespace Random

namespace Position
{
// The text's origin at the middle of its bounds, in whole pixels, so it stays
// sharp.
inline void centreOrigin(sf::Text& text)
{
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setOrigin(std::floor(bounds.width / 2.f), std::floor(bounds.height / 2.f));
}
} // namespace Position

namespace Json
{
// The text as JSON, with picojson's error text on failure ("" on success).
// picojson throws std::overflow_error for a number no double holds (1e999);
// for a data file that is a parse error like any other, never the end of the
// program.
inline std::string parse(picojson::value& out, const std::string& text)
{
    try
    {
        return picojson::parse(out, text);
    }
    catch (const std::overflow_error&)
    {
        out = picojson::value();
        return "number out of range: a value is too large for a double";
    }
}

// Sets x, y, w, h of the rectangle from the object's numbers; a member that
// is there but not a number gives 0, a missing one leaves the field alone.
inline void readRect(const picojson::object& object, sf::FloatRect& rect)
{
    for (const auto& member : object)
    {
        const float number = member.second.is<double>() ? static_cast<float>(member.second.get<double>()) : 0.f;
        if (member.first == "x")
            rect.left = number;
        else if (member.first == "y")
            rect.top = number;
        else if (member.first == "w")
            rect.width = number;
        else if (member.first == "h")
            rect.height = number;
    }
}
} // namespace Json
} // namespace Util

#endif
