#ifndef QUARROWIND_GAMEHOOKS_HPP
#define QUARROWIND_GAMEHOOKS_HPP

#include "BodyHooks.hpp"

// Connects the collision bodies to the game: the behaviours of players,
// enemies and items, and the run's records that a body's life reads and
// changes. Installed once at start, before any room is built.
class GameHooks : public BodyHooks
{
public:

    std::unique_ptr<BodyBehaviour> makeFirstBehaviour(CollisionWorld::Body& body) override;
    bool playerStartsInvincible() const override;
    bool takeImmortal() override;
    bool takeMutant() override;
    void mutantKilled() override;
    bool takeInvincibleEnded() override;
    bool spawnProtectionCancelled() const override;
    void clearSpawnProtectionCancel() override;

    static void install();
};

#endif
