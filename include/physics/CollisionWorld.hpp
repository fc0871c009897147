#ifndef QUARROWIND_COLLISIONWORLD_HPP
#define QUARROWIND_COLLISIONWORLD_HPP

#include "Deletable.hpp"
#include "Subject.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class BodyBehaviour;
class BodyHooks;
class BodyOwner;

// Axis and depth of one overlap; the normal points from the pair's first
// body to its second.
struct Manifold
{
    sf::Vector2f normal;
    float depth = 0.f;
};

// The room's boxes. Each step finds the overlapping pairs, tells both
// behaviours of every pair, adds gravity and lets every body move. All game
// physics lives in the behaviours; the world only orders the work. Its
// bodies reach the game that runs them through the world's hooks.
class CollisionWorld : private sf::NonCopyable
{
public:
    class Body;

    // With the neutral hooks: a world of no game.
    CollisionWorld();
    // The hooks must outlive the world.
    explicit CollisionWorld(BodyHooks& hooks);
    ~CollisionWorld();

    // Added to every body's velocity once per step, times its gravity scale; not
    // scaled by the step time.
    void setGravity(sf::Vector2f gravity) { m_gravity = gravity; }
    sf::Vector2f getGravity() const { return m_gravity; }

    // The world owns the new body, made with the world's hooks; bodies keep
    // their creation order.
    Body* addBody(std::uint32_t type, sf::Vector2f size, std::int32_t value);
    // Drops the deleted bodies, finds the overlapping pairs and the foot
    // contacts, tells both behaviours of each pair, then adds gravity and updates
    // every body. Bodies added meanwhile join the next step.
    void step(float dt);

    // In creation order; deleted ones stay until the next step.
    const std::vector<std::unique_ptr<Body>>& getBodies() const { return m_bodies; }

    // The overlap of first and second as it stands now; depth 0 when they no
    // longer overlap (an earlier pair of the same step moved them apart).
    static Manifold computeManifold(const Body& first, const Body& second);

private:
    // Pairs and carried bodies are ordered by creation, never by address, so
    // every run of the same room does the same thing. The bodies stand in
    // creation order, and the pairs are found in it; the list is kept from
    // step to step to spare its allocation.
    std::vector<std::unique_ptr<Body>> m_bodies;
    std::vector<std::pair<Body*, Body*>> m_pairs;
    sf::Vector2f m_gravity;
    BodyHooks* m_hooks;
};

class CollisionWorld::Body : public Subject, public Deletable, private sf::NonCopyable
{
public:
    enum Type : std::uint32_t
    {
        Block = 1,
        Solid = 2,
        Player = 4,
        Npc = 8,
        Item = 16,
        Water = 32,
        FreeForm = 64,
    };

    struct CreationOrder
    {
        // Earlier made first.
        bool operator()(const Body* a, const Body* b) const { return a->m_creationIndex < b->m_creationIndex; }
    };
    using AttachedBodies = std::map<Body*, sf::Vector2f, CreationOrder>;

    // The type picks the first behaviour and the constants; an unknown type
    // stops the program. The hooks (the neutral ones when none are given)
    // must outlive the body.
    Body(std::uint32_t type, sf::Vector2f size, std::int32_t value);
    Body(std::uint32_t type, sf::Vector2f size, std::int32_t value, BodyHooks& hooks);
    ~Body() override;

    // Places the box (rect, foot sensor) and the owner that shows it.
    void setPosition(sf::Vector2f topLeft);
    // Moves the box only; the owner catches up at the next update.
    void translate(sf::Vector2f offset);

    // Carrying: the child's centre rides at the offset from this centre.
    void attachBody(Body& child, sf::Vector2f offset);
    // The child leaves with this body's velocity, where its owner shows it.
    void detachBody(Body& child);
    // Mirrors the carried bodies to the other side, as the carrier turns.
    void flipAttachedOffsets();
    // The velocity of the body at the bottom of the carrying chain: what a carried
    // body really moves at.
    sf::Vector2f getRootVelocity() const;
    float getRootSpeedSquared() const;
    // True while a block rides on this body.
    bool hasAttachedBlock() const;
    const AttachedBodies& getAttached() const { return m_attached; }
    // The body this one rides on, or null.
    Body* getCarrier() const { return m_carrier; }

    // Reports Died once; kill respects protection, forceKill does not.
    void kill();
    void forceKill();
    // Dead without a report, for a death the gameplay reports itself through
    // the node; false when the body was dead already.
    bool markDead();

    // The behaviour's update, then the move by the velocity; a centre far outside
    // the room is put back at its top. Carried bodies follow, a pending behaviour
    // takes over, energy regrows and protection times run.
    void update(float dt);

    // The behaviour acting now; a switch waits in the pending one.
    BodyBehaviour& getBehaviour() const { return *m_behaviour; }
    BodyBehaviour* getPendingBehaviour() const { return m_pending.get(); }
    // Takes over at the end of the body's next update.
    void setPendingBehaviour(std::unique_ptr<BodyBehaviour> behaviour);

    std::uint32_t getType() const { return m_type; }
    // What the maker gave: a block's kind, an item's code, a liquid's or solid's
    // kind.
    std::int32_t getValue() const { return m_value; }
    // Order of construction over all worlds, for sorting the same way every run.
    std::uint64_t getCreationIndex() const { return m_creationIndex; }

    sf::Vector2f getVelocity() const { return m_velocity; }
    void setVelocity(sf::Vector2f velocity) { m_velocity = velocity; }
    // The box's top-left corner, in the room's pixels.
    sf::Vector2f getPosition() const { return m_position; }
    sf::Vector2f getHalfSize() const { return m_halfSize; }
    sf::Vector2f getSize() const { return m_halfSize * 2.f; }
    sf::Vector2f getCentre() const { return m_position + m_halfSize; }
    const sf::FloatRect& getRect() const { return m_rect; }
    // A thin strip under the box; what it touches counts as ground.
    const sf::FloatRect& getFootSensor() const { return m_footSensor; }

    // What shows the body in the room (a scene node); not owned.
    void setNode(BodyOwner* node) { m_node = node; }
    BodyOwner* getNode() const { return m_node; }

    // How many bodies the foot sensor touched in this step, and their types OR-ed.
    std::uint16_t getFootContacts() const { return m_footContacts; }
    std::uint32_t getFootTypes() const { return m_footTypes; }
    // The world clears and adds the foot contacts at each step.
    void clearFootContacts();
    void addFootContact(std::uint32_t type);

    // How much of the world's gravity the body takes each step.
    float getGravityScale() const { return m_gravityScale; }
    void setGravityScale(float scale) { m_gravityScale = scale; }
    float getFriction() const { return m_friction; }
    // The share of the velocity kept at a contact, 0 to 1.
    void setFriction(float friction);
    // Health of the body: below 0 it dies at its next update; below the maximum it
    // regrows, all of it in one second.
    float getEnergy() const { return m_energy; }
    void setEnergy(float energy) { m_energy = energy; }
    float getMaxEnergy() const { return m_maxEnergy; }
    void setMaxEnergy(float maxEnergy) { m_maxEnergy = maxEnergy; }
    // How far in from the box's left edge the foot sensor starts.
    float getSensorOffset() const { return m_sensorOffset; }

    bool isDead() const { return m_dead; }
    // Dead, or out of energy and about to die in its update.
    bool isDying() const { return m_dead || m_energy < 0.f; }
    // Spawn protection: no kill and no damage for a few seconds after a (re)spawn,
    // twenty with the long one; it ends early when the hooks cancel it.
    bool hasSpawnProtection() const { return m_spawnProtection; }
    void setSpawnProtection(bool on) { m_spawnProtection = on; }
    float getProtectionTime() const { return m_protectionTime; }
    void setProtectionTime(float seconds) { m_protectionTime = seconds; }
    bool hasLongProtection() const { return m_longProtection; }
    void setLongProtection(bool on) { m_longProtection = on; }
    // The invincibility power-up: no kill and no damage until it runs out.
    bool isProtected() const { return m_protected; }
    void setProtected(bool on) { m_protected = on; }
    // The player's force field: enemies she touches are pushed away.
    bool hasForceField() const { return m_forceField; }
    void setForceField(bool on) { m_forceField = on; }
    // An enemy that turns back where its floor ends, rather than fall.
    bool turnsAtLedges() const { return m_turnsAtLedges; }
    void setTurnsAtLedges(bool on) { m_turnsAtLedges = on; }
    // An enemy that now and then jumps where others walk.
    bool isJumper() const { return m_jumper; }
    void setJumper(bool on) { m_jumper = on; }
    // An immortal enemy takes no damage; a mutant one is stronger. Both count
    // against the room's budget, drawn when the body is made.
    bool isImmortal() const { return m_immortal; }
    void setImmortal(bool on) { m_immortal = on; }
    bool isMutant() const { return m_mutant; }
    void setMutant(bool on) { m_mutant = on; }

    // Seeds this file's generator (the enemy kinds drawn at construction).
    static void seedRandom(std::uint32_t seed);

private:
    void updateBoxes();
    void placeNode();
    void reportDeath();

    std::uint32_t m_type;
    BodyHooks* m_hooks;
    std::unique_ptr<BodyBehaviour> m_behaviour;
    std::unique_ptr<BodyBehaviour> m_pending;
    sf::Vector2f m_velocity;
    sf::Vector2f m_position;
    sf::Vector2f m_halfSize;
    BodyOwner* m_node = nullptr;
    sf::FloatRect m_rect;
    sf::FloatRect m_footSensor;
    std::uint16_t m_footContacts = 0;
    std::uint32_t m_footTypes = 0;
    float m_gravityScale = 1.f;
    float m_friction = 0.86f;
    float m_energy = 35.f;
    float m_maxEnergy = 35.f;
    float m_sensorOffset = 0.f;
    float m_sensorWidth;
    AttachedBodies m_attached;
    Body* m_carrier = nullptr;
    bool m_dead = false;
    bool m_spawnProtection = false;
    float m_protectionTime = 0.f;
    bool m_longProtection = false;
    bool m_protected = false;
    bool m_forceField = false;
    bool m_turnsAtLedges = true;
    bool m_jumper = false;
    bool m_immortal = false;
    bool m_mutant = false;
    std::int32_t m_value;
    std::uint64_t m_creationIndex;
};

#endif
