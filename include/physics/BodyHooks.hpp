#ifndef QUARROWIND_BODYHOOKS_HPP
#define QUARROWIND_BODYHOOKS_HPP

#include "CollisionWorld.hpp"

#include <memory>

class BodyBehaviour;

// What a body needs from the game that runs it: the first behaviour of the
// kinds the game defines (players, enemies, items), and the run's records
// that a body's life reads and changes. The world itself defines blocks,
// solids, water and the hat. A world is given its hooks when it is made; the
// neutral ones, used where none are given, make the game's kinds inert
// (InertBehaviour) and read the records as empty.
class BodyHooks
{
public:
    virtual ~BodyHooks() = default;

    // The behaviour a player, enemy or item body starts in; the neutral hooks make
    // InertBehaviour.
    virtual std::unique_ptr<BodyBehaviour> makeFirstBehaviour(CollisionWorld::Body& body);
    // A new player body starts invincible.
    virtual bool playerStartsInvincible() const;
    // True when this new enemy is to be immortal (or a mutant), counting it
    // against the room's budget.
    virtual bool takeImmortal();
    virtual bool takeMutant();
    virtual void mutantKilled();
    // True once after the invincibility ran out; the first body to ask
    // takes the news.
    virtual bool takeInvincibleEnded();
    virtual bool spawnProtectionCancelled() const;
    virtual void clearSpawnProtectionCancel();

    // The neutral hooks; they keep no state.
    static BodyHooks& neutral();
};

#endif
