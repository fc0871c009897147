#ifndef QUARROWIND_BODYHOOKS_HPP
#define QUARROWIND_BODYHOOKS_HPP

#include "CollisionWorld.hpp"

#include <memory>

class BodyBehaviour;

// What a body needs from the game that runs it: the first behaviour of the
// kinds the game defines (players, enemies, items), and the run's records
// that a body's life reads and changes. The world itself defines blocks,
// solids, water and the hat. Without installed hooks a body of the game's
// kinds cannot be made, and the records read as empty.
class BodyHooks
{
public:
    virtual ~BodyHooks() = default;

    // Null for a type the game does not know.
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

    // The hooks every body uses from now on; null puts back the empty ones.
    static void install(BodyHooks* hooks);
    static BodyHooks& current();
};

#endif
