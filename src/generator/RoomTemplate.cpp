#include "RoomTemplate.hpp"

#include "Number.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace
{
// The file names beyond a gap that are said: numbers of up to nine digits.
constexpr std::int32_t HighestTemplateNumber = 999999999;

struct Reader
{
    const std::string& text;
    const std::string& fileName;
    std::string error;

    bool fail(int row, int column, const std::string& what)
    {
        error = "Room template " + fileName + ": row " + std::to_string(row) + ", column " + std::to_string(column)
                + ": " + what;
        return false;
    }
};

// What a number's conversion skips before its first digit.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string threeDigits(int number)
{
    // Pads to at least three digits: 7 gives 007, 1234 stays 1234. The buffer holds any 32-bit int
    // with its sign and terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return digits;
}

std::string liquidSubType(int code)
{
    switch (code)
    {
    case 29: return "Block001";
    case 30: return "Block002";
    case 31: return "Block003";
    case 34: return "Block006";
    case 32:
    case 33:
    case 35:
    case 36: return "Block001";
    default: return "Block" + threeDigits(code - 28);
    }
}

// The values of the grid, row after row: the text is cut at its commas and
// each piece read as a number (blanks and line breaks before it skipped,
// anything after its digits ignored); the 47th value of a row starts the
// next one, wherever the lines break.
bool readGrid(Reader& reader, std::vector<std::vector<int>>& grid)
{
    const std::string& text = reader.text;
    constexpr std::size_t columns = static_cast<std::size_t>(RoomTemplate::Columns);
    std::vector<int> values;
    std::vector<int> valuesOnLine(1, 0); // for a hint when the count is wrong
    const auto place = [&values]() {
        return std::make_pair(static_cast<int>(values.size() / columns) + 1,
                              static_cast<int>(values.size() % columns) + 1);
    };
    std::size_t at = 0;
    // Each comma ends a piece; the last piece ends with the text.
    for (bool last = false; !last;)
    {
        const std::size_t comma = text.find(',', at);
        last = comma == std::string::npos;
        const std::size_t end = last ? text.size() : comma;
        while (at < end && isSpace(text[at]))
        {
            if (text[at] == '\n')
                valuesOnLine.push_back(0);
            ++at;
        }
        const auto [row, column] = place();
        const auto shown = [&text, at, end]() { // the piece's first characters, for a message
            return "\"" + text.substr(at, std::min<std::size_t>(end - at, 16)) + (end - at > 16 ? "...\"" : "\"");
        };
        const auto number = Util::Number::readInteger<std::int32_t>(std::string_view(text).substr(at, end - at),
                                                                    Util::Number::LeadingDigits);
        if (number.outcome == Util::Number::Outcome::NoNumber)
        {
            if (last && at == end && !values.empty())
                return reader.fail(row, column, "a comma after the last value");
            return reader.fail(row, column, at == end ? "a value is missing" : shown() + " is not a number");
        }
        if (number.outcome == Util::Number::Outcome::OutOfRange)
            return reader.fail(row, column, shown() + " is out of range");
        values.push_back(number.value);
        ++valuesOnLine.back();
        for (; at < end; ++at)
            if (text[at] == '\n')
                valuesOnLine.push_back(0);
        at = end + 1;
    }

    const std::size_t cells = columns * static_cast<std::size_t>(RoomTemplate::Rows);
    if (values.size() != cells)
    {
        // A file that ends with a line break has an empty last line.
        if (valuesOnLine.size() > 1 && valuesOnLine.back() == 0)
            valuesOnLine.pop_back();
        std::string hint;
        for (std::size_t line = 0; line < valuesOnLine.size() && hint.empty() && valuesOnLine.size() > 1; ++line)
            if (valuesOnLine[line] != RoomTemplate::Columns)
                hint = " (line " + std::to_string(line + 1) + " holds " + std::to_string(valuesOnLine[line]) + ")";
        reader.error = "Room template " + reader.fileName + ": " + std::to_string(values.size()) + " values, not "
                       + std::to_string(cells) + hint;
        return false;
    }
    for (std::size_t first = 0; first < values.size(); first += columns)
        grid.emplace_back(values.begin() + static_cast<std::ptrdiff_t>(first),
                          values.begin() + static_cast<std::ptrdiff_t>(first + columns));
    return true;
}

struct NodeMaker
{
    const RearDetails& details;
    RoomTemplate::Result& result;

    void add(int column, int row, int code, int run)
    {
        const int tile = RoomTemplate::TileSize;
        if (code == RoomTemplate::Empty)
            return;
        if (code == RoomTemplate::ObjectMarker || code == RoomTemplate::LockMarker)
        {
            const sf::Vector2i marker(tile * column, tile * row - 28);
            (code == RoomTemplate::ObjectMarker ? result.itemMarker : result.lockMarker) = marker;
            return;
        }
        RoomNode node;
        node.position = {tile * column, tile * row};
        node.size = {tile * run, tile};
        if (code <= RoomTemplate::LastSolid)
        {
            node.kind = RoomNode::Solid;
            node.type = "Solid";
            node.layer = "Solid";
            node.subType = "Block" + threeDigits(code);
        }
        else if (code <= RoomTemplate::LastLiquid)
        {
            node.kind = RoomNode::Liquid;
            node.type = "Water";
            node.layer = "Water";
            node.subType = liquidSubType(code);
        }
        else
        {
            const bool ground = code <= RoomTemplate::LastGroundDetail;
            const RearDetails::Entry& entry =
                ground ? details.ground()[static_cast<std::size_t>(code - RoomTemplate::FirstGroundDetail)]
                       : details.roof()[static_cast<std::size_t>(code - RoomTemplate::FirstRoofDetail)];
            node.kind = RoomNode::Detail;
            node.type = "Detail";
            node.layer = "RearDetail";
            node.spriteSheet = entry.spriteSheet;
            node.frameName = entry.frameName;
            // A frame of absurd height gives an offset near the end of the
            // range: the sum stays in it.
            if (ground)
                node.position.y = static_cast<int>(
                    std::clamp<long long>(static_cast<long long>(node.position.y) + entry.yOffset,
                                          std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        }
        result.nodes.push_back(node);
    }
};

bool checkCodes(Reader& reader, const std::vector<std::vector<int>>& grid, const RearDetails& details)
{
    for (std::size_t r = 0; r < grid.size(); ++r)
    {
        const int row = static_cast<int>(r) + 1;
        for (std::size_t c = 0; c < grid[r].size(); ++c)
        {
            const int code = grid[r][c];
            const int column = static_cast<int>(c) + 1;
            if (code >= RoomTemplate::FirstGroundDetail && code <= RoomTemplate::LastGroundDetail
                && static_cast<std::size_t>(code - RoomTemplate::FirstGroundDetail) >= details.ground().size())
                return reader.fail(row, column,
                                   "ground detail " + std::to_string(code) + " is beyond the list of "
                                       + std::to_string(details.ground().size()));
            if (code >= RoomTemplate::FirstRoofDetail
                && static_cast<std::size_t>(code - RoomTemplate::FirstRoofDetail) >= details.roof().size())
                return reader.fail(row, column,
                                   "roof detail " + std::to_string(code) + " is beyond the list of "
                                       + std::to_string(details.roof().size()));
        }
    }
    return true;
}
} // namespace

RoomTemplate::Result RoomTemplate::parse(const std::string& text, const std::string& fileName,
                                         const RearDetails& details)
{
    Result result;
    Reader reader{text, fileName, {}};
    std::vector<std::vector<int>> grid;
    if (text.empty())
    {
        result.error = "Room template " + fileName + ": empty or missing";
        return result;
    }
    if (!readGrid(reader, grid) || !checkCodes(reader, grid, details))
    {
        result.error = reader.error;
        return result;
    }

    NodeMaker maker{details, result};
    for (int row = 1; row <= Rows; ++row)
    {
        const std::vector<int>& codes = grid[static_cast<std::size_t>(row - 1)];
        int runStart = 1;
        for (int column = 2; column <= Columns + 1; ++column)
        {
            const int code = codes[static_cast<std::size_t>(runStart - 1)];
            // Details never merge; everything else runs while the code repeats.
            const bool continues =
                column <= Columns && code < FirstGroundDetail && codes[static_cast<std::size_t>(column - 1)] == code;
            if (continues)
                continue;
            maker.add(runStart, row, code, column - runStart);
            runStart = column;
        }
    }
    result.ok = true;
    return result;
}

RoomTemplate::Result RoomTemplate::read(const std::string& path, const RearDetails& details)
{
    // Binary mode leaves carriage returns in, and isBlank skips them. A file that can't be opened
    // gives an empty text, which parse reports.
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return parse(text, path, details);
}

std::string RoomTemplate::pattern(bool top, bool right, bool down, bool left)
{
    // The digits run top, right, down, left, so top and down alone give 1010. The empty string in
    // front makes each + append a character instead of adding character codes.
    return std::string() + (top ? '1' : '0') + (right ? '1' : '0') + (down ? '1' : '0') + (left ? '1' : '0');
}

std::string RoomTemplate::folderName(Family family)
{
    switch (family)
    {
    case Family::Exit: return "Exit_rooms/";
    case Family::Temple: return "Temple_rooms/";
    case Family::Generic: break;
    }
    return "Generic_rooms/";
}

std::string RoomTemplate::filePrefix(Family family)
{
    switch (family)
    {
    case Family::Exit: return "exit_room_";
    case Family::Temple: return "temple_room_";
    case Family::Generic: break;
    }
    return "generic_room_";
}

std::string RoomTemplate::relativePath(Family family, const std::string& pattern, int number)
{
    return folderName(family) + pattern + "/" + filePrefix(family) + pattern + "_" + std::to_string(number) + ".CSV";
}

int RoomTemplate::countTemplates(const std::string& templatesFolder, Family family, const std::string& pattern)
{
    int count = 0;
    std::error_code error;
    // Numbers start at 1 and the count stops at the first gap: with 1, 2 and 4 on disk it returns
    // 2. Passing an error code makes a missing path return false instead of throwing.
    // templatesFolder is joined as it stands, so it needs its closing slash.
    while (std::filesystem::is_regular_file(templatesFolder + relativePath(family, pattern, count + 1), error))
        ++count;
    return count;
}

std::vector<std::string> RoomTemplate::templatesBeyondGap(const std::string& templatesFolder, Family family,
                                                          const std::string& pattern, int count)
{
    const std::string stem = filePrefix(family) + pattern + "_";
    const std::string extension = ".CSV";
    std::vector<std::pair<long long, std::string>> beyond;
    std::error_code error;
    const std::filesystem::path folder = templatesFolder + folderName(family) + pattern;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.size() <= stem.size() + extension.size() || name.compare(0, stem.size(), stem) != 0
            || name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        // Numbers are written as plain decimals: "_03" is never drawn, nor counted.
        const std::string digits = name.substr(stem.size(), name.size() - stem.size() - extension.size());
        if (digits[0] == '0')
            continue;
        const auto number = Util::Number::readInteger<std::int32_t>(digits, Util::Number::WholeText);
        std::error_code kind;
        if (number && number.value <= HighestTemplateNumber && number.value > count && it->is_regular_file(kind))
            beyond.emplace_back(number.value, name);
    }
    std::sort(beyond.begin(), beyond.end());
    std::vector<std::string> names;
    for (const auto& entry : beyond)
        names.push_back(entry.second);
    return names;
}

RoomTemplate::Library::Library(std::string templatesFolder, const RearDetails& details)
    : m_folder(std::move(templatesFolder))
    , m_details(details)
{
}

int RoomTemplate::Library::count(Family family, const std::string& pattern)
{
    const std::string folder = folderName(family) + pattern + "/";
    const auto known = m_counts.find(folder);
    if (known != m_counts.end())
        return known->second;
    const int count = countTemplates(m_folder, family, pattern);
    const std::vector<std::string> hidden = templatesBeyondGap(m_folder, family, pattern, count);
    if (!hidden.empty())
    {
        std::cerr << "Room templates " << m_folder << folder << ": there is no " << filePrefix(family) << pattern << "_"
                  << count + 1 << ".CSV, so";
        for (const std::string& name : hidden)
            std::cerr << " " << name;
        std::cerr << (hidden.size() == 1 ? " is" : " are") << " never used." << std::endl;
    }
    m_counts.emplace(folder, count);
    return count;
}

const RoomTemplate::Result& RoomTemplate::Library::get(Family family, const std::string& pattern, int number)
{
    const std::string path = relativePath(family, pattern, number);
    auto known = m_templates.find(path);
    if (known == m_templates.end())
        known = m_templates.emplace(path, read(m_folder + path, m_details)).first;
    return known->second;
}
