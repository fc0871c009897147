/*
 * Supplies player defaults, the single shared GameData, built on first call, and the lookup of
 * room files by coordinates.
 */
#include "GameData.hpp"

#include "Util.hpp"

#include <SFML/Window/Keyboard.hpp>

PlayerSettings::PlayerSettings()
    : score(0)
    , lives(5)
    , name("Player")
    , keys{sf::Keyboard::A, sf::Keyboard::D, sf::Keyboard::W, sf::Keyboard::Space,
           sf::Keyboard::S, sf::Keyboard::P, sf::Keyboard::L, sf::Keyboard::F}
    , joystickButtons{0, 1, 2}
    , active(true)
{
}

GameData& gameData()
{
    static GameData data;
    return data;
}

// The first match wins. The built name is already lower case, so only the entry is folded.
std::uint16_t findRoomFile(const GameData& data, std::uint32_t x, std::uint32_t y, bool ignoreCase)
{
    const std::string name = "room_" + std::to_string(x) + "_" + std::to_string(y) + ".vqm";
    // The cap keeps each index below NoRoomFile, which marks a failed search.
    const std::size_t count = std::min<std::size_t>(data.roomFiles.size(), NoRoomFile);
    for (std::size_t index = 0; index < count; ++index)
    {
        const std::string& entry = data.roomFiles[index];
        if (ignoreCase ? Util::String::toLower(entry) == name : entry == name)
            return static_cast<std::uint16_t>(index);
    }
    return NoRoomFile;
}
