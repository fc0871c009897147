#ifndef QUARROWIND_GAMEHOOKS_HPP
#define QUARROWIND_GAMEHOOKS_HPP

#include "BodyHooks.hpp"
#include "NodeHooks.hpp"

// Connects the collision bodies and the scene nodes to the game: the
// behaviours of players, enemies and items, and the run's records that a
// body's life and a node's relay read and change. Each room's game state
// hands its own to the room's world and scene.
class GameHooks : public BodyHooks, public NodeHooks
{
public:
    std::int32_t livesLeft() const override;
    std::int32_t pickUpCode(std::int32_t itemType, std::mt19937& generator) const override;

    std::unique_ptr<BodyBehaviour> makeFirstBehaviour(CollisionWorld::Body& body) override;
    bool playerStartsInvincible() const override;
    bool takeImmortal() override;
    bool takeMutant() override;
    void mutantKilled() override;
    bool takeInvincibleEnded() override;
    bool spawnProtectionCancelled() const override;
    void clearSpawnProtectionCancel() override;
};

#endif
