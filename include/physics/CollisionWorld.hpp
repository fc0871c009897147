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

    void setGravity(sf::Vector2f gravity) { m_gravity = gravity; }
    sf::Vector2f getGravity() const { return m_gravity; }

    // The world owns the new body, made with the world's hooks; bodies keep
    // their creation order.
    Body* addBody(std::uint32_t type, sf::Vector2f size, std::int32_t value);
    void step(float dt);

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
    void detachBody(Body& child);
    void flipAttachedOffsets();
    sf::Vector2f getRootVelocity() const;
    float getRootSpeedSquared() const;
    bool hasAttachedBlock() const;
    const AttachedBodies& getAttached() const { return m_attached; }
    Body* getCarrier() const { return m_carrier; }

    // Reports Died once; kill respects protection, forceKill does not.
    void kill();
    void forceKill();
    // Dead without a report, for a death the gameplay reports itself through
    // the node; false when the body was dead already.
    bool markDead();

    void update(float dt);

    BodyBehaviour& getBehaviour() const { return *m_behaviour; }
    BodyBehaviour* getPendingBehaviour() const { return m_pending.get(); }
    // Takes over at the end of the body's next update.
    void setPendingBehaviour(std::unique_ptr<BodyBehaviour> behaviour);

    std::uint32_t getType() const { return m_type; }
    std::int32_t getValue() const { return m_value; }
    std::uint64_t getCreationIndex() const { return m_creationIndex; }

    sf::Vector2f getVelocity() const { return m_velocity; }
    void setVelocity(sf::Vector2f velocity) { m_velocity = velocity; }
    sf::Vector2f getPosition() const { return m_position; }
    sf::Vector2f getHalfSize() const { return m_halfSize; }
    sf::Vector2f getSize() const { return m_halfSize * 2.f; }
    sf::Vector2f getCentre() const { return m_position + m_halfSize; }
    const sf::FloatRect& getRect() const { return m_rect; }
    const sf::FloatRect& getFootSensor() const { return m_footSensor; }

    // What shows the body in the room (a scene node); not owned.
    void setNode(BodyOwner* node) { m_node = node; }
    BodyOwner* getNode() const { return m_node; }

    std::uint16_t getFootContacts() const { return m_footContacts; }
    std::uint32_t getFootTypes() const { return m_footTypes; }
    void clearFootContacts();
    void addFootContact(std::uint32_t type);

    float getGravityScale() const { return m_gravityScale; }
    void setGravityScale(float scale) { m_gravityScale = scale; }
    float getFriction() const { return m_friction; }
    void setFriction(float friction);
    float getEnergy() const { return m_energy; }
    void setEnergy(float energy) { m_energy = energy; }
    float getMaxEnergy() const { return m_maxEnergy; }
    void setMaxEnergy(float maxEnergy) { m_maxEnergy = maxEnergy; }
    float getSensorOffset() const { return m_sensorOffset; }

    bool isDead() const { return m_dead; }
    // Dead, or out of energy and about to die in its update.
    bool isDying() const { return m_dead || m_energy < 0.f; }
    bool hasSpawnProtection() const { return m_spawnProtection; }
    void setSpawnProtection(bool on) { m_spawnProtection = on; }
    float getProtectionTime() const { return m_protectionTime; }
    void setProtectionTime(float seconds) { m_protectionTime = seconds; }
    bool hasLongProtection() const { return m_longProtection; }
    void setLongProtection(bool on) { m_longProtection = on; }
    bool isProtected() const { return m_protected; }
    void setProtected(bool on) { m_protected = on; }
    bool hasForceField() const { return m_forceField; }
    void setForceField(bool on) { m_forceField = on; }
    bool turnsAtLedges() const { return m_turnsAtLedges; }
    void setTurnsAtLedges(bool on) { m_turnsAtLedges = on; }
    bool isJumper() const { return m_jumper; }
    void setJumper(bool on) { m_jumper = on; }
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
