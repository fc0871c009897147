#ifndef QUARROWIND_ASSERT_HPP
#define QUARROWIND_ASSERT_HPP

// The shipped game keeps its assertions: a broken data file must stop the
// program with a readable line, not run on with garbage. The standard assert
// disappears under NDEBUG (CMake's Release), so the game uses its own.

namespace Assert
{
// Called in place of the stop when set. It must not return (the fuzz targets
// throw from it, to tell an intended stop from a crash); if it does, the
// program stops as usual.
using Handler = void (*)(const char* expression, const char* file, int line);
// nullptr restores the plain stop.
void setHandler(Handler handler);
// The handler set now; nullptr: the plain stop.
Handler currentHandler();

// What GAME_ASSERT calls on a false expression: the handler, if one is set,
// then the line with the expression, file and line on standard error, and the
// stop.
[[noreturn]] void fail(const char* expression, const char* file, int line);
}

#define GAME_ASSERT(expression) ((expression) ? static_cast<void>(0) : ::Assert::fail(#expression, __FILE__, __LINE__))

#endif
