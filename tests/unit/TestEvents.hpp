#ifndef QUARROWIND_TESTEVENTS_HPP
#define QUARROWIND_TESTEVENTS_HPP

// Window events built by hand, for driving widgets and boxes without a window.

#include <SFML/Window/Event.hpp>

namespace testevents
{
inline sf::Event key(sf::Event::EventType type, sf::Keyboard::Key code)
{
    sf::Event event;
    event.type = type;
    // The four flags are alt, control, shift and system: keys come without modifiers.
    event.key = {code, false, false, false, false};
    return event;
}

inline sf::Event keyPressed(sf::Keyboard::Key code)
{
    return key(sf::Event::KeyPressed, code);
}

inline sf::Event keyReleased(sf::Keyboard::Key code)
{
    return key(sf::Event::KeyReleased, code);
}

// A move, or a left-button press or release, at a point.
inline sf::Event mouse(sf::Event::EventType type, int x = 0, int y = 0)
{
    sf::Event event;
    event.type = type;
    // Any type but MouseMoved fills the button member, so pass just a press or a release besides
    // it.
    if (type == sf::Event::MouseMoved)
        event.mouseMove = {x, y};
    else
        event.mouseButton = {sf::Mouse::Left, x, y};
    return event;
}

inline sf::Event mouseMoved(int x, int y)
{
    return mouse(sf::Event::MouseMoved, x, y);
}

inline sf::Event mousePressed(sf::Mouse::Button button)
{
    sf::Event event;
    event.type = sf::Event::MouseButtonPressed;
    event.mouseButton = {button, 0, 0};
    return event;
}

// A button's release, unless told otherwise.
inline sf::Event joystickButton(unsigned button, sf::Event::EventType type = sf::Event::JoystickButtonReleased)
{
    sf::Event event;
    event.type = type;
    event.joystickButton = {0, button};
    return event;
}

inline sf::Event joystickMoved(sf::Joystick::Axis axis, float position)
{
    sf::Event event;
    event.type = sf::Event::JoystickMoved;
    event.joystickMove = {0, axis, position};
    return event;
}
} // namespace testevents

#endif
