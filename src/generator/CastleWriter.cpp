#include "CastleWriter.hpp"

#include "Assert.hpp"
#include "CastleLoader.hpp"
#include "IniFile.hpp"
#include "Integrity.hpp"

#include <picojson.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>

namespace
{
// Used when neither the cell nor a teleporter gives a position.
const sf::Vector2i DefaultSpawn(910, 42);
// The heroine leaves a teleporter on its right.
constexpr int TeleporterSpawnShift = 72;
constexpr std::uint32_t LightAlpha = 120;
constexpr const char* BrickFourTexture = "room_brick_0.png";

// Serializing through picojson adds the quotes and escapes special characters, so a name holding a
// quote or backslash can't break the file.
std::string quoted(const std::string& text)
{
    return picojson::value(text).serialize();
}

// Gives the "x, y" form, such as "910, 42", used for positions, sizes and the start room.
std::string pointText(sf::Vector2i point)
{
    return std::to_string(point.x) + ", " + std::to_string(point.y);
}

// Packs the fixed alpha into the top byte and the level into the three below: grey(11) is
// 0x780B0B0B. The level must stay within 0 to 255, or it would spill into the next byte.
std::uint32_t grey(std::uint32_t level)
{
    return LightAlpha << 24 | level << 16 | level << 8 | level;
}

// What the JSON writer would leave as it is.
bool needsNoEscape(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const unsigned char byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7f && c != '"' && c != '\\' && c != '/';
    });
}

// A room file's text, built in one buffer: several hundred of them make a
// castle, and most of each is fixed text, copied in whole.
class RoomText
{
public:
    RoomText() : m_out(new char[InitialSize]), m_size(InitialSize) {}

    RoomText& raw(std::string_view text)
    {
        std::memcpy(room(text.size()), text.data(), text.size());
        m_used += text.size();
        return *this;
    }
    RoomText& number(long long value)
    {
        constexpr std::size_t MostDigits = 20;
        char* const at = room(MostDigits);
        m_used += static_cast<std::size_t>(std::to_chars(at, at + MostDigits, value).ptr - at);
        return *this;
    }
    RoomText& text(const std::string& value)
    {
        if (!needsNoEscape(value))
            return raw(quoted(value));
        char* const at = room(value.size() + 2);
        at[0] = '"';
        std::memcpy(at + 1, value.data(), value.size());
        at[value.size() + 1] = '"';
        m_used += value.size() + 2;
        return *this;
    }
    // A point text: "x, y".
    RoomText& point(sf::Vector2i value) { return raw("\"").number(value.x).raw(", ").number(value.y).raw("\""); }

    // A top-level line: two spaces, the key, the value, a comma.
    RoomText& numberLine(std::string_view key, long long value) { return name(key).number(value).raw(",\n"); }
    RoomText& textLine(std::string_view key, const std::string& value) { return name(key).text(value).raw(",\n"); }
    RoomText& name(std::string_view key) { return raw("  \"").raw(key).raw("\": "); }

    std::string take() const { return std::string(m_out.get(), m_used); }

private:
    static constexpr std::size_t InitialSize = 32 * 1024;

    // Where the next n bytes go.
    char* room(std::size_t n)
    {
        if (m_used + n > m_size)
        {
            const std::size_t size = std::max(2 * m_size, m_used + n);
            std::unique_ptr<char[]> larger(new char[size]);
            std::memcpy(larger.get(), m_out.get(), m_used);
            m_out = std::move(larger);
            m_size = size;
        }
        return m_out.get() + m_used;
    }

    // Not a string: a string's room would be filled with zeros first.
    std::unique_ptr<char[]> m_out;
    std::size_t m_size;
    std::size_t m_used = 0;
};

void writeNode(RoomText& out, const RoomNode& node, bool last)
{
    out.raw("    {\n    \"Position\": ").point(node.position);
    out.raw(",\n    \"Size\": ").point(node.size);
    out.raw(",\n    \"Type\": ").text(node.type).raw(",\n");
    if (!node.subType.empty())
        out.raw("    \"SubType\": ").text(node.subType).raw(",\n");
    if (node.gotoRoom != sf::Vector2i())
    {
        out.raw("    \"GotoRoomX\": ").number(node.gotoRoom.x).raw(", \n");
        out.raw("    \"GotoRoomY\": ").number(node.gotoRoom.y).raw(", \n");
    }
    out.raw("    \"Layer\": ").text(node.layer).raw(",\n    \"Colour\": 0,\n");
    if (!node.spriteSheet.empty() && !node.frameName.empty())
    {
        out.raw("    \"SpriteSheet\": ").text(node.spriteSheet).raw(", \n");
        out.raw("    \"FrameName\": ").text(node.frameName).raw(", \n");
    }
    out.raw(last ? "    \"AnchorOffset\": 0\n    }\n" : "    \"AnchorOffset\": 0\n    },\n");
}

// Must give the same names as the loader's own section function, or the loader would find the keys
// missing.
std::string section(int x, int y)
{
    return "Room_" + std::to_string(x) + "_" + std::to_string(y);
}

void setNumber(IniFile& file, const std::string& name, const std::string& key, long long value)
{
    // The call stands outside the assertion so that the value is stored even if the macro doesn't
    // evaluate its argument.
    const bool stored = file.set(name, key, std::to_string(value));
    GAME_ASSERT(stored);
}
} // namespace

std::string CastleWriter::roomFileName(unsigned x, unsigned y)
{
    return "room_" + std::to_string(x) + "_" + std::to_string(y) + ".vqm";
}

// Later choices override earlier ones: the default, then the cell's own spawn unless it is 0, 0,
// then a teleporter. With several teleporters the last in the list wins. One at 300, 200 puts the
// player at 372, 200.
sf::Vector2i CastleWriter::playerSpawn(const CastleCell& cell, const std::vector<RoomNode>& nodes)
{
    sf::Vector2i spawn = DefaultSpawn;
    if (cell.playerSpawn != sf::Vector2i())
        spawn = cell.playerSpawn;
    for (const RoomNode& node : nodes)
        if (node.type == "Item" && node.subType == "Teleporter")
            spawn = {node.position.x + TeleporterSpawnShift, node.position.y};
    return spawn;
}

std::uint32_t CastleWriter::roomSum(const std::vector<RoomNode>& nodes, unsigned x, unsigned y, const CastleCell& cell)
{
    std::uint32_t sum = 0;
    for (const RoomNode& node : nodes)
    {
        sum += static_cast<std::uint32_t>(node.position.x) + static_cast<std::uint32_t>(node.position.y);
        sum += Integrity::textSum(node.subType);
    }
    sum += x + y;
    sum += cell.inmortalEnemies + cell.mutantEnemies + cell.simultEnemies + cell.totalEnemies;
    return sum;
}

// Levels 0 to 2 get brighter step by step, and any higher level shares the brightest grey.
std::uint32_t CastleWriter::ambientColour(std::uint8_t lightingLevel)
{
    switch (lightingLevel)
    {
    case 0: return grey(11);
    case 1: return grey(20);
    case 2: return grey(40);
    default: return grey(150);
    }
}

// Equals the ambient colour up to level 2. Above that the two part: the sun drops to grey 50 while
// the ambient light rises to 150.
std::uint32_t CastleWriter::sunColour(std::uint8_t lightingLevel)
{
    return lightingLevel <= 2 ? ambientColour(lightingLevel) : grey(50);
}

std::string CastleWriter::roomFileText(const Room& room)
{
    GAME_ASSERT(room.cell != nullptr && room.nodes != nullptr && room.textures != nullptr);
    const CastleCell& cell = *room.cell;
    const Textures& textures = *room.textures;
    RoomText out;
    out.raw("{\n");
    out.numberLine("NpcCount", cell.simultEnemies);
    out.numberLine("NpcTotal", cell.totalEnemies);
    out.numberLine("NpcMutant", cell.mutantEnemies);
    out.numberLine("NpcInmortal", cell.inmortalEnemies);
    out.numberLine("NpcCode", room.npcCode);
    out.textLine("BackgroundTexture", cell.backgroundImage);
    out.textLine("PlatformTexture", textures[0].names[0]);
    out.textLine("PlatformTexture2", textures[0].names[1]);
    out.textLine("PlatformTexture3", textures[0].names[2]);
    out.textLine("PlatformTexture4", BrickFourTexture);
    const char* families[3][3] = {
        {"PlatformImageNameCeiling1", "PlatformImageNameCeiling2", "PlatformImageNameCeiling3"},
        {"PlatformImageNameFloor1", "PlatformImageNameFloor2", "PlatformImageNameFloor3"},
        {"PlatformImageNameColumn1", "PlatformImageNameColumn2", "PlatformImageNameColumn3"},
    };
    for (std::size_t family = 0; family < 3; ++family)
        for (std::size_t name = 0; name < 3; ++name)
            out.textLine(families[family][name], textures[family + 1].names[name]);
    out.textLine("PlatformImageNameCaveTop", textures[4].names[0]);
    out.textLine("PlatformImageNameCaveDown", textures[5].names[0]);
    out.textLine("PlatformImageNameCaveLeft", textures[6].names[0]);
    out.textLine("PlatformImageNameCaveRight", textures[7].names[0]);
    out.textLine("RoomVariant", cell.roomVariant);
    out.numberLine("DataRoom", Integrity::checkValue(roomSum(*room.nodes, room.x, room.y, cell)));
    out.name("PlayerOneSpawn").point(playerSpawn(cell, *room.nodes)).raw(",\n");
    out.numberLine("AmbientColour", ambientColour(cell.lightingLevel));
    out.numberLine("SunColour", sunColour(cell.lightingLevel));
    out.name("AudioTheme").raw("\"theme_").number(room.audioTheme).raw("\",\n");

    out.raw("  \"Nodes\": [\n");
    for (std::size_t i = 0; i < room.nodes->size(); ++i)
        writeNode(out, (*room.nodes)[i], i + 1 == room.nodes->size());
    out.raw("  ]\n}\n");
    return out.take();
}

// Replaces the second character with an underscore, so "HARD" is stored as "H_RD". Texts shorter
// than two characters stay as they are.
std::string CastleWriter::storedDifficulty(const std::string& difficultyText)
{
    std::string stored = difficultyText;
    if (stored.size() > 1)
        stored[1] = '_';
    return stored;
}

std::string CastleWriter::settingsText(const std::string& difficultyText, sf::Vector2u startRoom)
{
    const std::string stored = storedDifficulty(difficultyText);
    const sf::Vector2i start(static_cast<int>(startRoom.x), static_cast<int>(startRoom.y));
    std::ostringstream out;
    out << "{\n";
    out << "  \"RoomStart\": " << quoted(pointText(start)) << ",\n";
    // Computed over the masked difficulty, not the plain one, because the loader sums the text
    // exactly as it reads it from the file.
    out << "  \"DataRoomStart\": " << CastleLoader::startChecksum(stored, start) << ",\n";
    out << "  \"DifficultyLevel\": " << quoted(stored) << "\n";
    out << "}\n";
    return out.str();
}

// Covers the same cells, from 2 upward on both axes, as CastleLoader::readGameMap; different
// bounds would make the two sums disagree.
std::uint32_t CastleWriter::gridSum(const CastleGrid& grid)
{
    std::uint32_t sum = 0;
    for (int y = 2; y < CastleGrid::Height; ++y)
        for (int x = 2; x < CastleGrid::Width; ++x)
            sum += CastleLoader::cellSum(grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)], x, y);
    return sum;
}

std::string CastleWriter::gameMapText(const std::vector<HeaderDataRecord>& records, const CastleGrid& grid,
                                      std::uint32_t seed)
{
    IniFile file;
    const std::string objectives = section(0, 0);
    // Counts written records, not list positions, so skipped ones leave no gap in the numbering.
    // Of three records where the second isn't shown, the first and third become 0 and 1; a gap
    // would make the loader stop early.
    int shown = 0;
    for (const HeaderDataRecord& record : records)
    {
        if (record.shown != 1)
            continue;
        for (int k = 0; k < 3; ++k)
        {
            const std::string suffix = std::to_string(shown) + "_" + std::to_string(k);
            setNumber(file, objectives, "HeaderDataItem_" + suffix, record.item[k]);
            setNumber(file, objectives, "HeaderDataPosX_" + suffix, record.pos[k].x);
            setNumber(file, objectives, "HeaderDataPosY_" + suffix, record.pos[k].y);
        }
        ++shown;
    }
    for (int y = 2; y < CastleGrid::Height; ++y)
    {
        for (int x = 2; x < CastleGrid::Width; ++x)
        {
            const CastleCell& cell = grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            const std::string name = section(x, y);
            // All keys are written even when zero, so the file describes each cell in full. The
            // names must match the loader's cellKeys, since a name unknown there is simply never
            // read.
            const std::pair<const char*, long long> keys[] = {
                {"Type_cell", cell.typeCell},
                {"Type_exit_top", cell.typeExitTop},
                {"Type_exit_down", cell.typeExitDown},
                {"Type_exit_left", cell.typeExitLeft},
                {"Type_exit_right", cell.typeExitRight},
                {"Blocked_exit", cell.blockedExit},
                {"Type_itemObject", cell.typeItemObject},
                {"Type_block", cell.typeBlock},
                {"Hide_Type_itemObject", cell.hideTypeItemObject},
                {"Total_enemies", cell.totalEnemies},
                {"Simult_enemies", cell.simultEnemies},
                {"Mutant_enemies", cell.mutantEnemies},
                {"Inmortal_enemies", cell.inmortalEnemies},
                {"Num_teleport", cell.numTeleport},
                {"Exist_pw_extra_life", cell.existPwExtraLife},
                {"Lighting_level", cell.lightingLevel},
            };
            for (const auto& key : keys)
                setNumber(file, name, key.first, key.second);
        }
    }
    const std::string info = section(0, 1);
    // The version is text and goes straight to set, since setNumber takes only numbers.
    const bool version = file.set(info, "Version_map", MapVersion);
    GAME_ASSERT(version);
    setNumber(file, info, "Game_map_data", Integrity::checkValue(gridSum(grid)));
    // Stored beside the checksum but not part of it, as gridSum looks only at the cells.
    setNumber(file, info, "Random_seed", seed);
    return file.toText();
}
