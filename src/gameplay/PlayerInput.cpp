#include "PlayerInput.hpp"

#include <SFML/Window/Keyboard.hpp>

namespace
{
class Devices : public PlayerInput
{
public:
    bool isKeyPressed(std::int32_t key) const override
    {
        // Codes outside SFML's key range, such as -1 for an unknown key, count as not pressed and
        // are not handed on to SFML.
        if (key < 0 || key >= sf::Keyboard::KeyCount)
            return false;
        return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key));
    }

    bool isJoystickConnected(unsigned joystick) const override { return sf::Joystick::isConnected(joystick); }

    float getAxisPosition(unsigned joystick, sf::Joystick::Axis axis) const override
    {
        return sf::Joystick::getAxisPosition(joystick, axis);
    }

    bool isButtonPressed(unsigned joystick, unsigned button) const override
    {
        return sf::Joystick::isButtonPressed(joystick, button);
    }
};
} // namespace

const PlayerInput& PlayerInput::devices()
{
    static const Devices machine;
    return machine;
}
