#ifndef QUARROWIND_NEEDSDISPLAY_HPP
#define QUARROWIND_NEEDSDISPLAY_HPP

// Window tests need an X server; without one they are skipped, not failed.
// A fixture's members are built before SetUp runs, so anything that opens a
// GL context (a texture, shader, render texture or window) is made in SetUp
// after the skip, held in a std::optional or a unique_ptr until then.

#include <gtest/gtest.h>

#include <cstdlib>

inline bool hasDisplay()
{
    return std::getenv("DISPLAY") != nullptr;
}

// A macro: a skip ends only the function that GTEST_SKIP stands in, so it
// must stand in the test body or SetUp itself.
#define QW_SKIP_WITHOUT_DISPLAY()                \
    do                                           \
    {                                            \
        if (!hasDisplay())                       \
            GTEST_SKIP() << "needs an X server"; \
    } while (false)

#endif
