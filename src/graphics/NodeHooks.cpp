/*
 * Lets the game answer Node's questions through installed hooks; until then, or after installing
 * null, one life and no pick-ups are reported.
 */
#include "NodeHooks.hpp"

namespace
{
NodeHooks emptyHooks;
NodeHooks* installed = &emptyHooks;
} // namespace

std::int32_t NodeHooks::livesLeft() const
{
    return 1;
}

std::int32_t NodeHooks::pickUpCode(std::int32_t, std::mt19937&) const
{
    return NoPickUp;
}

void NodeHooks::install(NodeHooks* hooks)
{
    installed = hooks ? hooks : &emptyHooks;
}

NodeHooks& NodeHooks::current()
{
    return *installed;
}
