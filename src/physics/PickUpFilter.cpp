#include "PickUpFilter.hpp"

bool PickUpFilter::accept(std::int64_t nowNanoseconds)
{
    if (m_expectingFirst)
    {
        m_expectingFirst = false;
        m_acceptedAt = nowNanoseconds;
        return true;
    }
    const std::int64_t elapsedMicroseconds = (nowNanoseconds - m_acceptedAt) / 1000;
    if (elapsedMicroseconds >= WindowMicroseconds)
    {
        // The twin never came; this contact opens a pair of its own.
        m_acceptedAt = nowNanoseconds;
        return true;
    }
    m_expectingFirst = true;
    return false;
}

void PickUpFilter::reset()
{
    m_expectingFirst = true;
    m_acceptedAt = 0;
}
