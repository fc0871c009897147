#include "GameHooks.hpp"

#include "GameProgress.hpp"
#include "ItemBehaviour.hpp"
#include "ItemType.hpp"
#include "NpcBehaviour.hpp"
#include "PlayerBehaviour.hpp"

using Body = CollisionWorld::Body;

static_assert(PickUpCode::None == NodeHooks::NoPickUp, "the node and the game agree on no pick-up");

std::unique_ptr<BodyBehaviour> GameHooks::makeFirstBehaviour(Body& body)
{
    switch (body.getType())
    {
    case Body::Player: return std::make_unique<PlayerBehaviourAir>(&body);
    case Body::Npc: return std::make_unique<NpcBehaviourAir>(&body);
    case Body::Item: return std::make_unique<ItemBehaviourAir>(&body);
    // Other body types, such as blocks and water, start without a behaviour, so callers must
    // accept null.
    default: return nullptr;
    }
}

bool GameHooks::playerStartsInvincible() const
{
    return GameProgress::invincible;
}

bool GameHooks::takeImmortal()
{
    // Testing for zero first keeps the budget from being counted down past empty.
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

std::int32_t GameHooks::livesLeft() const
{
    return GameProgress::lives;
}

std::int32_t GameHooks::pickUpCode(std::int32_t itemType, std::mt19937& generator) const
{
    return PickUpCode::fromItemType(itemType, generator);
}
