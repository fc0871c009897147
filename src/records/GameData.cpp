#include "GameData.hpp"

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
