#ifndef QUARROWIND_STEADYCLOCK_HPP
#define QUARROWIND_STEADYCLOCK_HPP

#include <cstdint>
#include <functional>

// A stopwatch on the monotonic clock. Every reader of wall time in the world
// goes through SteadyClock::now(), so tests can replace the time source and
// drive the timed filters step by step.
class SteadyClock
{
public:
    using Source = std::function<std::int64_t()>; // nanoseconds

    // Current time in nanoseconds from the installed source.
    static std::int64_t now();
    // Installs a time source; an empty one restores the real clock.
    static void setSource(Source source);

    SteadyClock();

    // Starts again from now; answers the nanoseconds that had passed.
    std::int64_t restart();
    std::int64_t getElapsedNanoseconds() const;
    std::int64_t getElapsedMicroseconds() const;
    std::int64_t getElapsedMilliseconds() const;
    float getElapsedSeconds() const;

private:
    std::int64_t m_start;
};

#endif
