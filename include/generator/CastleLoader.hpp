#ifndef QUARROWIND_CASTLELOADER_HPP
#define QUARROWIND_CASTLELOADER_HPP

#include "CastleGrid.hpp"
#include "GameData.hpp"
#include "IniFile.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Brings a generated castle back into memory at the start of a game: the
// start room and difficulty from SettingsMap.ini, the objectives and the
// castle grid from GameMap.ini. Each load takes the castle's folder
// ("../Data/maps/current/" in the game) and reads its file once.
//
// A missing file gives false alone (the menu has its own message); a file
// that is there but cannot be read gives false with a message on standard
// error; a file whose integrity value does not match stops the program.
class CastleLoader
{
public:
    static constexpr const char* SettingsFile = "SettingsMap.ini";
    static constexpr const char* MapFile = "GameMap.ini";
    static constexpr std::uint16_t NoRoom = NoRoomFile;

    // What SettingsMap.ini holds.
    struct MapSettings
    {
        bool hasDifficulty = false;
        std::string difficulty; // as stored: "3_Medium"
        bool hasStart = false;  // "RoomStart" was a text
        sf::Vector2i start;
        std::int32_t fileChecksum = 0; // "DataRoomStart", 0 when not a number
    };

    // The start room becomes the GameData's current room, the difficulty
    // the run's difficulty text.
    static bool loadMapSettings(const std::string& folder, GameData& data);
    // headerData from the objectives of "Room_0_0", all shown.
    static bool loadHeaderData(const std::string& folder);
    // castleGrid from the room sections, after a reset; counts the rooms into
    // GameProgress::totalRooms and checks Game_map_data.
    static bool loadGameMap(const std::string& folder);

    // The index of the room's file in the room list, NoRoom when it is not
    // there; the list's names compare in lower case.
    static std::uint16_t findRoomIndex(const GameData& data, std::uint32_t x, std::uint32_t y);

    // The readers behind the loads, on text and ini contents, touching only
    // what they are given (the grid reader fills castleGrid). False with a
    // message on anything they cannot read; integrity is the caller's.
    static bool parseMapSettings(const std::string& json, MapSettings& settings, std::string& message);
    static bool readHeaderData(const IniFile& file, std::vector<HeaderDataRecord>& records, std::string& message);
    struct GridRead
    {
        std::uint32_t rooms = 0;       // cells of type Room
        std::uint32_t sum = 0;         // of the integrity inputs, as read
        std::int32_t fileChecksum = 0; // "Game_map_data", 0 when missing
    };
    static bool readGameMap(const IniFile& file, GridRead& read, std::string& message);

    // The integrity values, shared with the writers.
    static std::int32_t startChecksum(const std::string& storedDifficulty, sf::Vector2i start);
    // One cell's share of the Game_map_data sum.
    static std::uint32_t cellSum(const CastleCell& cell, int x, int y);

    // A leading decimal integer (blanks and a sign allowed before it, text
    // after it ignored); false when there is none or it passes 32 bits.
    static bool readInteger(const std::string& text, std::int32_t& value);
};

#endif
