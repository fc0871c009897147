#ifndef QUARROWIND_PLAYERINPUT_HPP
#define QUARROWIND_PLAYERINPUT_HPP

#include <SFML/Window/Joystick.hpp>

#include <cstdint>

// Where a player reads its controls once per step. The game reads the
// machine's keyboard and joysticks; tests and scripted runs supply their own.
class PlayerInput
{
public:
    virtual ~PlayerInput() = default;

    // Key codes are sf::Keyboard numbers; one outside the keyboard (-1 marks
    // a control without a key) is never pressed.
    virtual bool isKeyPressed(std::int32_t key) const = 0;
    virtual bool isJoystickConnected(unsigned joystick) const = 0;
    virtual float getAxisPosition(unsigned joystick, sf::Joystick::Axis axis) const = 0; // -100 to 100
    virtual bool isButtonPressed(unsigned joystick, unsigned button) const = 0;

    // The real devices.
    static const PlayerInput& devices();
};

#endif
