#ifndef QUARROWIND_CASTLEWRITER_HPP
#define QUARROWIND_CASTLEWRITER_HPP

#include "CastleGrid.hpp"
#include "RoomNode.hpp"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The texts of a generated castle's files: one room file per room,
// GameMap.ini and SettingsMap.ini. Pure text making; where the texts go is
// the caller's. Every text value goes through the JSON writer, so a name can
// never break a file.
class CastleWriter
{
public:
    // One family of brick textures drawn for a room.
    struct TextureChoice
    {
        std::int32_t count = 0; // images of the family
        std::string prefix;
        std::array<std::string, 3> names;
    };
    static constexpr std::size_t TextureFamilies = 8;
    using Textures = std::array<TextureChoice, TextureFamilies>;

    // Everything a room file holds besides the cell's own fields.
    struct Room
    {
        unsigned x = 0;
        unsigned y = 0;
        const CastleCell* cell = nullptr;
        const std::vector<RoomNode>* nodes = nullptr;
        std::int32_t npcCode = 1;
        std::int32_t audioTheme = 1;
        const Textures* textures = nullptr;
    };

    static constexpr const char* MapVersion = "v1.1a";

    // "room_12_7.vqm"
    static std::string roomFileName(unsigned x, unsigned y);

    // Where the heroine enters: (910, 42), the cell's spawn when it has one,
    // beside the room's teleporter when there is one.
    static sf::Vector2i playerSpawn(const CastleCell& cell, const std::vector<RoomNode>& nodes);
    // The sum behind "DataRoom": the nodes' positions and sub-type bytes, the
    // room's place and its four enemy numbers.
    static std::uint32_t roomSum(const std::vector<RoomNode>& nodes, unsigned x, unsigned y, const CastleCell& cell);
    // 0xAARRGGBB of the ambient and sun light for a lighting level.
    static std::uint32_t ambientColour(std::uint8_t lightingLevel);
    static std::uint32_t sunColour(std::uint8_t lightingLevel);

    static std::string roomFileText(const Room& room);

    // "3 Medium" as stored: "3_Medium".
    static std::string storedDifficulty(const std::string& difficultyText);
    static std::string settingsText(const std::string& difficultyText, sf::Vector2u startRoom);

    // The objectives that are shown, then every cell of the grid, then the
    // version, the grid's integrity value and the seed.
    static std::string gameMapText(const std::vector<HeaderDataRecord>& records, const CastleGrid& grid,
                                   std::uint32_t seed);
    static std::uint32_t gridSum(const CastleGrid& grid);
};

#endif
