#ifndef QUARROWIND_GAMEDATA_HPP
#define QUARROWIND_GAMEDATA_HPP

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Per-player run record: controls, score and lives.
struct PlayerSettings
{
    // Control order of the keys array.
    enum Control
    {
        Left,
        Right,
        Jump,
        Drag,
        PickUp,
        Pause,
        Torch,
        ForceField,
        ControlCount
    };

    PlayerSettings();

    std::uint32_t score;
    std::int16_t lives;
    std::string name;
    std::array<std::int32_t, ControlCount> keys; // sf::Keyboard codes, -1 = no key
    std::array<std::uint8_t, 3> joystickButtons;
    bool active;
};

// The run record that every state reaches through its context.
struct GameData
{
    std::vector<std::string> roomFiles; // room file names of the current castle
    std::uint16_t currentRoom = 0;
    std::array<PlayerSettings, 2> players;
};

// The one instance, alive for the whole program.
GameData& gameData();

// findRoomFile's answer for a room without a file.
constexpr std::uint16_t NoRoomFile = 20000;

// Index of "room_<x>_<y>.vqm" in the room list, the first match counting;
// NoRoomFile when it is not there. With ignoreCase the list's names are
// compared in lower case (names as the file system spells them).
std::uint16_t findRoomFile(const GameData& data, std::uint32_t x, std::uint32_t y, bool ignoreCase = false);

#endif
