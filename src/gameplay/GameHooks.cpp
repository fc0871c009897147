#include "GameHooks.hpp"

#include "GameProgress.hpp"
#include "ItemBehaviour.hpp"
#include "NpcBehaviour.hpp"
#include "PlayerBehaviour.hpp"

using Body = CollisionWorld::Body;

std::unique_ptr<BodyBehaviour> GameHooks::makeFirstBehaviour(Body& body)
{
    switch (body.getType())
    {
    case Body::Player: return std::make_unique<PlayerBehaviourAir>(&body);
    case Body::Npc: return std::make_unique<NpcBehaviourAir>(&body);
    case Body::Item: return std::make_unique<ItemBehaviourAir>(&body);
    default: return nullptr;
    }
}

bool GameHooks::playerStartsInvincible() const
{
    return GameProgress::invincible;
}

bool GameHooks::takeImmortal()
{
    if (GameProgress::immortalBudget == 0)
        return false;
    --GameProgress::immortalBudget;
    return true;
}

bool GameHooks::takeMutant()
{
    if (GameProgress::mutantBudget == 0)
        return false;
    --GameProgress::mutantBudget;
    return true;
}

void GameHooks::mutantKilled()
{
    ++GameProgress::mutantKillsInRoom;
}

bool GameHooks::takeInvincibleEnded()
{
    if (!GameProgress::invincibleEnded)
        return false;
    GameProgress::invincibleEnded = false;
    return true;
}

bool GameHooks::spawnProtectionCancelled() const
{
    return GameProgress::spawnProtectionCancel;
}

void GameHooks::clearSpawnProtectionCancel()
{
    GameProgress::spawnProtectionCancel = false;
}

void GameHooks::install()
{
    static GameHooks hooks;
    BodyHooks::install(&hooks);
}
