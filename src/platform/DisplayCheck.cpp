/*
 * Readies Xlib for use from several threads and finds out whether the default display opens.
 */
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
