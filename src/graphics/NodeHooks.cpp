#include "NodeHooks.hpp"

std::int32_t NodeHooks::livesLeft() const
{
    return 1;
}

std::int32_t NodeHooks::pickUpCode(std::int32_t, std::mt19937&) const
{
    return NoPickUp;
}

const NodeHooks& NodeHooks::neutral()
{
    static const NodeHooks hooks;
    return hooks;
}
