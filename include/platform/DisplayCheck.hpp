#ifndef QUARROWIND_DISPLAYCHECK_HPP
#define QUARROWIND_DISPLAYCHECK_HPP

#include <SFML/System/Vector2.hpp>

// The X display, asked before SFML is: SFML aborts when there is none.
class DisplayCheck
{
public:
    // Once, before any window or thread: the loading screen draws from a
    // second thread, which X allows only when told first.
    static void allowThreads();

    // True when a display can be opened.
    static bool available();

    // Width and height of the display's default screen; (0, 0) without one.
    static sf::Vector2u screenSize();
};

#endif
