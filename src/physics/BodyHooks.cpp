#include "BodyHooks.hpp"

#include "BodyBehaviour.hpp"

std::unique_ptr<BodyBehaviour> BodyHooks::makeFirstBehaviour(CollisionWorld::Body& body)
{
    return std::make_unique<InertBehaviour>(&body);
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

BodyHooks& BodyHooks::neutral()
{
    static BodyHooks hooks;
    return hooks;
}
