#ifndef QUARROWIND_DISPLAYCHECK_HPP
#define QUARROWIND_DISPLAYCHECK_HPP

// The X display, asked before SFML is: SFML aborts when there is none.
class DisplayCheck
{
public:
    // Once, before any window or thread: the loading screen draws from a
    // second thread, which X allows only when told first.
    static void allowThreads();

    // True when a display can be opened.
    static bool available();
};

#endif
