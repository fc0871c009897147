#ifndef QUARROWIND_BODYBEHAVIOUR_HPP
#define QUARROWIND_BODYBEHAVIOUR_HPP

#include "CollisionWorld.hpp"
#include "Notification.hpp"

#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>

// The physics of one body in one state. update runs once per step before the
// body integrates its velocity, onCollision once per contact pair. A state
// change stores the next behaviour as the body's pending one; it takes over
// at the end of the body's next update.
class BodyBehaviour : private sf::NonCopyable
{
public:
    explicit BodyBehaviour(CollisionWorld::Body* b);
    virtual ~BodyBehaviour() = default;

    // Once per step, before the body moves by its velocity.
    virtual void update(float dt) = 0;
    // Once per overlapping pair and step. The normal points from the pair's
    // earlier-made body to the later one; the earlier one gets the depth negated.
    virtual void onCollision(const Manifold& manifold, CollisionWorld::Body& other) = 0;
    // How much of a push the body accepts.
    virtual sf::Vector2f filterImpulse(sf::Vector2f impulse);

    // Moves the body's box; a carrier moves along and stops.
    void move(sf::Vector2f offset);
    // 1 while the body is protected (invincible or just spawned), else 0.
    float getProtectionFactor() const;
    // Takes energy; the first hit that leaves it below zero reports the kill
    // through the other body. The death itself comes in the body's update.
    void applyDamage(float amount, CollisionWorld::Body& other);
    // Through the given body's subject, or this behaviour's body's.
    void notify(const Notification& notification, CollisionWorld::Body* body = nullptr) const;

    CollisionWorld::Body& getBody() const { return *m_body; }

protected:
    template <typename Behaviour>
    void switchTo()
    {
        m_body->setPendingBehaviour(std::make_unique<Behaviour>(m_body));
    }

    void pushOut(const Manifold& manifold);
    sf::Vector2f velocity() const;
    void setVelocity(sf::Vector2f velocity);
    sf::Vector2f centre() const;
    // (centre x, bottom edge): where a splash shows.
    sf::Vector2f bottomCentre() const;
    bool groundUnder() const;
    bool waterUnder() const;
    std::uint32_t nodeCategory() const;
    // v' = friction v, then mirrored on the normal.
    void reflectWithFriction(const Manifold& manifold);
    // Mirrored, damped by friction, plus the other body's root velocity.
    void reflectAndCarry(const Manifold& manifold, const CollisionWorld::Body& other);
    void sendLiquidContact(CollisionWorld::Body& liquid);
    // Killed through the given body: the killer's and the victim's
    // categories and whom the kill is credited to.
    void reportKill(std::uint32_t killer, std::uint32_t victim, CollisionWorld::Body& through,
                    std::int32_t credit = 0) const;

private:
    CollisionWorld::Body* m_body;
};

// Helpers shared by every behaviour family.
namespace BodyRules
{
// The category of a body's node; 0 when it has none.
std::uint32_t categoryOf(const CollisionWorld::Body& body);
// The item code of an item body: its node's sub-type, or its value.
std::int32_t itemTypeOf(const CollisionWorld::Body& body);
// 1 for a PlayerOne bit among the given ones, else 2.
std::int32_t playerOfBits(std::uint32_t category, std::uint32_t playerOneBit);
// Kills the body; true when this call really killed it, i.e. it was neither
// dead nor already dying from lost energy. Only then is a kill reported.
bool killReported(CollisionWorld::Body& body);
} // namespace BodyRules

// Blocks
class BlockBehaviourAir : public BodyBehaviour
{
public:
    explicit BlockBehaviourAir(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

class BlockBehaviourGround : public BodyBehaviour
{
public:
    explicit BlockBehaviourGround(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;

private:
    sf::Vector2f m_previousVelocity;
};

class BlockBehaviourCarry : public BodyBehaviour
{
public:
    explicit BlockBehaviourCarry(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

// Liquid surfaces and solid tiles
class WaterBehaviourAir : public BodyBehaviour
{
public:
    explicit WaterBehaviourAir(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

class WaterBehaviourGround : public BodyBehaviour
{
public:
    explicit WaterBehaviourGround(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

class SolidBehaviour : public BodyBehaviour
{
public:
    explicit SolidBehaviour(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

// A body of a kind the game defines (player, enemy, item) in a world that
// was given no game: velocity and gravity move it, and it touches nothing.
class InertBehaviour : public BodyBehaviour
{
public:
    explicit InertBehaviour(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

// The hat
class FreeFormBehaviour : public BodyBehaviour
{
public:
    using BodyBehaviour::BodyBehaviour;

protected:
    // 1 at rest, less at high speed.
    float damping() const;
    bool isHeld() const;
};

class FreeFormBehaviourAir : public FreeFormBehaviour
{
public:
    explicit FreeFormBehaviourAir(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

class FreeFormBehaviourGround : public FreeFormBehaviour
{
public:
    explicit FreeFormBehaviourGround(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;

private:
    float m_timeOnWater = 0.f;
};

class FreeFormBehaviourWater : public FreeFormBehaviour
{
public:
    explicit FreeFormBehaviourWater(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

class FreeFormBehaviourCarry : public FreeFormBehaviour
{
public:
    explicit FreeFormBehaviourCarry(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

#endif
