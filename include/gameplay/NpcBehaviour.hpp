#ifndef QUARROWIND_NPCBEHAVIOUR_HPP
#define QUARROWIND_NPCBEHAVIOUR_HPP

#include "BodyBehaviour.hpp"
#include "Notification.hpp"

#include <cstdint>

// Enemies
class NpcBehaviour : public BodyBehaviour
{
public:
    using BodyBehaviour::BodyBehaviour;

    // Seeds this family's generator (coins, wait and walk times, speeds,
    // relocation).
    static void seedRandom(std::uint32_t seed);

protected:
    static int coin();
    static float uniform();
    void sendSprite(Notification::SpriteState state);
    void sendFacing(float xSpeed);
    // A block landing on the enemy: kills it unless immortal. False when the
    // immortal enemy ignores the contact.
    bool crushBy(CollisionWorld::Body& block);
    void damageFromMovingBlock(const Manifold& manifold, CollisionWorld::Body& block);
    // A block beside or under the enemy pushes it out and stops it (stop
    // says how); one pressing down on it by more than crushDepth crushes it.
    // Either way a moving block hurts it, unless it is immortal and crushed.
    template <typename Stop>
    void meetBlock(const Manifold& manifold, CollisionWorld::Body& block, float crushDepth, Stop stop)
    {
        const float pressDown = manifold.depth * manifold.normal.y;
        if (manifold.normal.x != 0.f || pressDown < 0.f)
        {
            pushOut(manifold);
            stop();
        }
        else if (pressDown > crushDepth)
        {
            if (!crushBy(block))
                return;
        }
        else
        {
            return;
        }
        damageFromMovingBlock(manifold, block);
    }
    // A hat slows a standing or walking enemy; the held hat kills it.
    void meetHat(const Manifold& manifold, CollisionWorld::Body& hat);
    // Off into the air: faces the way of xSpeed and shows the jump. The
    // caller gives the speed.
    void leap(float xSpeed);

private:
    void touchHat(CollisionWorld::Body& hat);
};

class NpcBehaviourAir : public NpcBehaviour
{
public:
    explicit NpcBehaviourAir(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;

private:
    void relocateFromTheTop();
};

class NpcBehaviourGround : public NpcBehaviour
{
public:
    explicit NpcBehaviourGround(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;

    float getWaitTime() const { return m_waitTime; }

private:
    float m_timer = 0.f;
    float m_waitTime;
};

class NpcBehaviourWalk : public NpcBehaviour
{
public:
    explicit NpcBehaviourWalk(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;

    float getWalkTime() const { return m_walkTime; }
    float getWalkingSpeed() const { return m_walkingSpeed; }

private:
    void turnAround();

    float m_walkTime;
    float m_timer = 0.f;
    float m_walkingSpeed;
    bool m_airborne = false;
    std::uint32_t m_previousFootTypes = 0;
};

#endif
