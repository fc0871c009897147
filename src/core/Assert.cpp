#include "Assert.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Assert
{
namespace
{
std::atomic<Handler> handler{nullptr};
}

void setHandler(Handler newHandler)
{
    handler = newHandler;
}

Handler currentHandler()
{
    return handler.load();
}

void fail(const char* expression, const char* file, int line)
{
    if (const Handler h = handler.load())
        h(expression, file, line);
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}
}
