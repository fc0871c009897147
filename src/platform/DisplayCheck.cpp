#include "DisplayCheck.hpp"

#include <X11/Xlib.h>

void DisplayCheck::allowThreads()
{
    // Xlib wants this before any other of its calls, so it must run ahead of available.
    XInitThreads();
}

bool DisplayCheck::available()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

sf::Vector2u DisplayCheck::screenSize()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return sf::Vector2u(0, 0);
    const int screen = DefaultScreen(display);
    const sf::Vector2u size(static_cast<unsigned>(DisplayWidth(display, screen)),
                            static_cast<unsigned>(DisplayHeight(display, screen)));
    XCloseDisplay(display);
    return size;
}
