#ifndef QUARROWIND_PICKUPFILTER_HPP
#define QUARROWIND_PICKUPFILTER_HPP

#include <cstdint>

// Items lie in rooms as two identical nodes on top of each other, so one
// touch reaches a player twice in the same step. The filter lets the first
// contact of a pair through and drops a second one that follows within
// 40 ms. A contact 40 ms or more after the last accepted one starts a new
// pair, so a lone pick-up (a power-up has no twin) cannot put the filter out
// of step and let the next pair count twice.
class PickUpFilter
{
public:
    static constexpr std::int64_t WindowMicroseconds = 40000;

    // True when the contact at the given steady-clock time counts.
    bool accept(std::int64_t nowNanoseconds);
    void reset();

private:
    bool m_expectingFirst = true;
    std::int64_t m_acceptedAt = 0; // nanoseconds
};

#endif
