/*
 * Holds one replaceable set of hooks that bodies consult when they are made and updated; the
 * defaults supply no behaviour and answer no.
 */
#include "BodyHooks.hpp"

#include "BodyBehaviour.hpp"

namespace
{
BodyHooks emptyHooks;
BodyHooks* installed = &emptyHooks;
} // namespace

std::unique_ptr<BodyBehaviour> BodyHooks::makeFirstBehaviour(CollisionWorld::Body&)
{
    // Body's constructor asserts that it has a behaviour, so real hooks must be installed before a
    // Player, Npc or Item is made.
    return nullptr;
}

bool BodyHooks::playerStartsInvincible() const
{
    return false;
}

bool BodyHooks::takeImmortal()
{
    return false;
}

bool BodyHooks::takeMutant()
{
    return false;
}

void BodyHooks::mutantKilled()
{
}

bool BodyHooks::takeInvincibleEnded()
{
    return false;
}

bool BodyHooks::spawnProtectionCancelled() const
{
    return false;
}

void BodyHooks::clearSpawnProtectionCancel()
{
}

void BodyHooks::install(BodyHooks* hooks)
{
    // Null brings back the defaults, so current has an object to return. Ownership stays with the
    // caller, who must keep the hooks alive while they are installed.
    installed = hooks ? hooks : &emptyHooks;
}

BodyHooks& BodyHooks::current()
{
    return *installed;
}
