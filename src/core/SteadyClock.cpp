/*
 * Measures elapsed time in nanoseconds from the system's steady clock, or from a source installed
 * through setSource(), which replaces it for all SteadyClock objects.
 */
#include "SteadyClock.hpp"

#include <chrono>

namespace
{
SteadyClock::Source& installedSource()
{
    static SteadyClock::Source source;
    return source;
}
} // namespace

std::int64_t SteadyClock::now()
{
    const Source& source = installedSource();
    if (source)
        return source();
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::setSource(Source source)
{
    // An empty source brings back the system clock. Running clocks keep the m_start of the old
    // source, so switch before starting them.
    installedSource() = std::move(source);
}

SteadyClock::SteadyClock() : m_start(now())
{
}

std::int64_t SteadyClock::restart()
{
    // One reading serves as both the end and the new start, so no time is lost between laps.
    const std::int64_t time = now();
    const std::int64_t elapsed = time - m_start;
    m_start = time;
    return elapsed;
}

std::int64_t SteadyClock::getElapsedNanoseconds() const
{
    return now() - m_start;
}

std::int64_t SteadyClock::getElapsedMicroseconds() const
{
    return getElapsedNanoseconds() / 1000;
}

std::int64_t SteadyClock::getElapsedMilliseconds() const
{
    return getElapsedNanoseconds() / 1000000;
}

float SteadyClock::getElapsedSeconds() const
{
    return static_cast<float>(static_cast<double>(getElapsedNanoseconds()) / 1e9);
}
