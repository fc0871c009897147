#include "CastleLoader.hpp"

#include "Assert.hpp"
#include "GameProgress.hpp"
#include "Integrity.hpp"
#include "Number.hpp"
#include "Util.hpp"

#include <picojson.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

namespace
{
// Weight of the start room's x * y in its integrity sum.
constexpr std::uint32_t StartRoomWeight = 7919;
// Longest values the loaders look at, as the profile buffers did.
constexpr std::size_t HeaderValueLength = 31;
// Text past this length is cut off before the number is read, not rejected.
constexpr std::size_t CellValueLength = 127;

// Grid cells start at 2 on both axes, so the section names with 0 and 1 can't collide with a
// cell's section.
const char* const ObjectiveSection = "Room_0_0";
const char* const InfoSection = "Room_0_1";

bool fileExists(const std::string& path)
{
    // The overload with an error code makes a path that can't be examined count as missing instead
    // of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string section(int x, int y)
{
    return "Room_" + std::to_string(x) + "_" + std::to_string(y);
}

// The value of a key as a number: missing or empty leaves it unread (false
// in `present`), anything else must be a number.
bool readKey(const IniFile& file, const std::string& sectionName, const std::string& key, std::size_t length,
             bool& present, std::int32_t& value, std::string& message)
{
    const std::string text = file.get(sectionName, key).substr(0, length);
    present = !text.empty();
    if (!present)
        return true;
    if (CastleLoader::readInteger(text, value))
        return true;
    message =
        std::string(CastleLoader::MapFile) + ": [" + sectionName + "] " + key + " is not a number: \"" + text + "\"";
    return false;
}

// Pairs an INI key with the function that stores its number. The lambdas in the table capture
// nothing, so they convert to plain function pointers, and each one can narrow the number to suit
// its field.
struct CellKey
{
    const char* name;
    void (*store)(CastleCell&, std::int32_t);
};

// Keeps the lowest eight bits, so large values wrap instead of being clamped: 300 becomes 44 and
// -1 becomes 255.
std::uint8_t lowByte(std::int32_t value)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xffu);
}

// The keys read for each cell. CastleWriter::gameMapText lists the same names, so a key added or
// renamed here has to change there as well. Type codes are kept in full, counts and levels are cut
// to a byte, and the two flags become 0 or 1 whatever non-zero number the file holds.
const CellKey cellKeys[] = {
    {"Type_cell", [](CastleCell& c, std::int32_t v) { c.typeCell = v; }},
    {"Type_exit_top", [](CastleCell& c, std::int32_t v) { c.typeExitTop = v; }},
    {"Type_exit_down", [](CastleCell& c, std::int32_t v) { c.typeExitDown = v; }},
    {"Type_exit_left", [](CastleCell& c, std::int32_t v) { c.typeExitLeft = v; }},
    {"Type_exit_right", [](CastleCell& c, std::int32_t v) { c.typeExitRight = v; }},
    {"Blocked_exit", [](CastleCell& c, std::int32_t v) { c.blockedExit = v; }},
    {"Type_itemObject", [](CastleCell& c, std::int32_t v) { c.typeItemObject = v; }},
    {"Type_block", [](CastleCell& c, std::int32_t v) { c.typeBlock = v; }},
    {"Hide_Type_itemObject", [](CastleCell& c, std::int32_t v) { c.hideTypeItemObject = v != 0 ? 1 : 0; }},
    {"Total_enemies", [](CastleCell& c, std::int32_t v) { c.totalEnemies = lowByte(v); }},
    {"Simult_enemies", [](CastleCell& c, std::int32_t v) { c.simultEnemies = lowByte(v); }},
    {"Mutant_enemies", [](CastleCell& c, std::int32_t v) { c.mutantEnemies = lowByte(v); }},
    {"Inmortal_enemies", [](CastleCell& c, std::int32_t v) { c.inmortalEnemies = lowByte(v); }},
    {"Num_teleport", [](CastleCell& c, std::int32_t v) { c.numTeleport = lowByte(v); }},
    {"Exist_pw_extra_life", [](CastleCell& c, std::int32_t v) { c.existPwExtraLife = v != 0 ? 1 : 0; }},
    {"Lighting_level", [](CastleCell& c, std::int32_t v) { c.lightingLevel = lowByte(v); }},
};
} // namespace

bool CastleLoader::readInteger(const std::string& text, std::int32_t& value)
{
    const auto reading =
        Util::Number::readInteger<std::int32_t>(text, Util::Number::Signed | Util::Number::LeadingBlanks);
    if (reading)
        value = reading.value;
    return static_cast<bool>(reading);
}

// The difficulty must be spelled as it stands in the settings file, with its second character
// already replaced by CastleWriter::storedDifficulty. For a start of 5, 7 the product is 35, so
// 7919 * 35 = 277165 is added to the text's sum before checkValue turns it into the stored number.
std::int32_t CastleLoader::startChecksum(const std::string& storedDifficulty, sf::Vector2i start)
{
    const std::uint32_t product = static_cast<std::uint32_t>(start.x) * static_cast<std::uint32_t>(start.y);
    return Integrity::checkValue(Integrity::textSum(storedDifficulty) + StartRoomWeight * product);
}

// The position counts only together with an item or a lock, so a cell with neither adds just its
// enemy counts. An item 3 at x 2, y 5 with 4 total and 2 simultaneous enemies gives 3 + 7 + 4 + 2
// = 16.
std::uint32_t CastleLoader::cellSum(const CastleCell& cell, int x, int y)
{
    std::uint32_t sum = 0;
    const auto at = static_cast<std::uint32_t>(x + y);
    if (cell.typeItemObject != 0)
        sum += static_cast<std::uint32_t>(cell.typeItemObject) + at;
    if (cell.typeBlock != 0)
        sum += static_cast<std::uint32_t>(cell.typeBlock) + at;
    sum += cell.totalEnemies + cell.simultEnemies + cell.mutantEnemies + cell.inmortalEnemies;
    return sum;
}

std::uint16_t CastleLoader::findRoomIndex(const GameData& data, std::uint32_t x, std::uint32_t y)
{
    return findRoomFile(data, x, y, true);
}

// ------------------------------------------------------------ SettingsMap.ini

bool CastleLoader::parseMapSettings(const std::string& json, MapSettings& settings, std::string& message)
{
    settings = MapSettings();
    picojson::value root;
    const std::string error = Util::Json::parse(root, json);
    if (!error.empty())
    {
        message = std::string("Settings: ") + SettingsFile + " is not valid JSON: " + error;
        return false;
    }
    if (!root.is<picojson::object>())
    {
        message = std::string("Settings: ") + SettingsFile + " holds no object";
        return false;
    }
    const picojson::object& object = root.get<picojson::object>();
    const auto member = [&object](const char* key) -> const picojson::value* {
        const auto found = object.find(key);
        return found == object.end() ? nullptr : &found->second;
    };
    if (const picojson::value* value = member("DataRoomStart"); value && value->is<double>())
    {
        // Eight-digit values: a float would round them.
        const double number = std::trunc(value->get<double>());
        settings.fileChecksum =
            number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()
                ? static_cast<std::int32_t>(number)
                : 0;
    }
    if (const picojson::value* value = member("DifficultyLevel"); value && value->is<std::string>())
    {
        settings.hasDifficulty = true;
        settings.difficulty = value->get<std::string>();
    }
    if (const picojson::value* value = member("RoomStart"); value && value->is<std::string>())
    {
        settings.hasStart = true;
        settings.start = Util::String::toVector2i(value->get<std::string>());
    }
    return true;
}

// Returns false when the file is missing or its JSON is unusable. A missing, zero or unknown start
// room still returns true and leaves data.currentRoom as it was.
bool CastleLoader::loadMapSettings(const std::string& folder, GameData& data)
{
    const std::string path = folder + SettingsFile;
    if (!fileExists(path))
        return false;
    std::ifstream file(path);
    GAME_ASSERT(file.good());
    GAME_ASSERT(Util::File::validLength(file));
    const std::string jsonString = Util::File::joinLines(file);
    GAME_ASSERT(!jsonString.empty());

    MapSettings settings;
    std::string message;
    if (!parseMapSettings(jsonString, settings, message))
    {
        std::cerr << message << std::endl;
        return false;
    }
    // Has to happen before the checksum is computed, because that sum reads
    // GameProgress::difficulty. If the file names no difficulty, the value already held there goes
    // into the sum.
    if (settings.hasDifficulty)
        GameProgress::difficulty = settings.difficulty;
    if (!settings.hasStart)
    {
        std::cerr << "Settings: missing 'RoomStart'" << std::endl;
        return true;
    }
    const sf::Vector2i start = settings.start;
    // A start with a zero coordinate counts as unset: neither the checksum nor the room lookup is
    // attempted.
    if (start.x == 0 || start.y == 0)
        return true;
    const std::int32_t checksum_RoomStart = startChecksum(GameProgress::difficulty, start);
    const std::int32_t file_checksum_RoomStart = settings.fileChecksum;
    GAME_ASSERT(checksum_RoomStart == file_checksum_RoomStart);
    const std::uint16_t index =
        findRoomIndex(data, static_cast<std::uint32_t>(start.x), static_cast<std::uint32_t>(start.y));
    if (index == NoRoom)
        std::cerr << "Settings: Room " << start.x << ":" << start.y << " not found." << std::endl;
    else
        data.currentRoom = index;
    return true;
}

// ------------------------------------------------------------ GameMap.ini

bool CastleLoader::readHeaderData(const IniFile& file, std::vector<HeaderDataRecord>& records, std::string& message)
{
    records.clear();
    for (int i = 0;; ++i)
    {
        HeaderDataRecord record;
        record.shown = 1;
        for (int k = 0; k < 3; ++k)
        {
            const std::string suffix = std::to_string(i) + "_" + std::to_string(k);
            bool present = false;
            std::int32_t item = 0;
            if (!readKey(file, ObjectiveSection, "HeaderDataItem_" + suffix, HeaderValueLength, present, item, message))
                return false;
            if (!present)
                return true; // the unfinished record is dropped
            record.item[k] = item;
            std::int32_t x = 0, y = 0;
            if (!readKey(file, ObjectiveSection, "HeaderDataPosX_" + suffix, HeaderValueLength, present, x, message)
                || !readKey(file, ObjectiveSection, "HeaderDataPosY_" + suffix, HeaderValueLength, present, y, message))
                return false;
            record.pos[k] = {x, y};
        }
        records.push_back(record);
    }
}

bool CastleLoader::loadHeaderData(const std::string& folder)
{
    const std::string path = folder + MapFile;
    if (!fileExists(path))
        return false;
    IniFile file;
    std::string message;
    if (!file.load(path) || !readHeaderData(file, headerData, message))
    {
        // The parser fills in a message when it fails, so an empty one means the file itself could
        // not be loaded.
        std::cerr << (message.empty() ? path + " cannot be read" : message) << std::endl;
        return false;
    }
    return true;
}

// Fills the member grid directly, so after a false return it holds a partly read map. Keys missing
// from the file keep what resetGrid put in the cell.
bool CastleLoader::readGameMap(const IniFile& file, GridRead& read, std::string& message)
{
    read = GridRead();
    resetGrid();
    for (int y = 2; y < CastleGrid::Height; ++y)
    {
        for (int x = 2; x < CastleGrid::Width; ++x)
        {
            CastleCell& cell = castleGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            const std::string name = section(x, y);
            for (const CellKey& key : cellKeys)
            {
                bool present = false;
                std::int32_t value = 0;
                if (!readKey(file, name, key.name, CellValueLength, present, value, message))
                    return false;
                if (present)
                    key.store(cell, value);
            }
            if (cell.typeCell == CellType::Room)
                ++read.rooms;
            // Summed from the stored fields and not from the file's text, so the byte cuts and the
            // 0 or 1 flags are already applied, as they are in the cells the writer sums.
            read.sum += cellSum(cell, x, y);
        }
    }
    bool present = false;
    // A missing checksum leaves fileChecksum at its default and still counts as a successful read;
    // the comparison is left to loadGameMap.
    return readKey(file, InfoSection, "Game_map_data", CellValueLength, present, read.fileChecksum, message);
}

bool CastleLoader::loadGameMap(const std::string& folder)
{
    const std::string path = folder + MapFile;
    if (!fileExists(path))
        return false;
    IniFile file;
    GridRead read;
    std::string message;
    if (!file.load(path) || !readGameMap(file, read, message))
    {
        std::cerr << (message.empty() ? path + " cannot be read" : message) << std::endl;
        return false;
    }
    // Adds to the total instead of setting it, so loading again without a reset in between counts
    // the rooms again.
    GameProgress::totalRooms += read.rooms;
    const std::int32_t Checksum_loaded = read.fileChecksum;
    const std::int32_t checksum_gameMap = Integrity::checkValue(read.sum);
    GAME_ASSERT(Checksum_loaded == checksum_gameMap);
    return true;
}
