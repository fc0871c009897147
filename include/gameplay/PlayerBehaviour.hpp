#ifndef QUARROWIND_PLAYERBEHAVIOUR_HPP
#define QUARROWIND_PLAYERBEHAVIOUR_HPP

#include "BodyBehaviour.hpp"
#include "PickUpFilter.hpp"

#include <cstdint>

// The player: the physics of her body in the air, on the ground and in water
class PlayerBehaviour : public BodyBehaviour
{
public:
    // One damage clock and one pick-up filter for every player body.
    struct SharedState
    {
        float damageClock = 0.f;
        float damageWindowEnd = 0.f; // 0: no window open
        bool damageApplied = false;
        PickUpFilter pickUpFilter;
    };

    // Shared by every player body and kept when a body switches behaviour.
    static SharedState& shared();
    // Back to the start values, as for a new program (tests).
    static void resetShared();

    using BodyBehaviour::BodyBehaviour;

protected:
    void advanceDamageClock(float dt);
    // Applies at most one hit per window; false when health ran out.
    bool damagePlayer(std::int32_t amount);
    void announceHurt();
    void splashPlayer(CollisionWorld::Body& liquid);
    void hurtPlayer(std::int32_t amount, CollisionWorld::Body* liquid = nullptr);
    void pickUpContact(CollisionWorld::Body& item);
    void sendDragEnded();
    static std::int32_t enemyDamage(const CollisionWorld::Body& enemy, std::int32_t ordinary);
};

class PlayerBehaviourAir : public PlayerBehaviour
{
public:
    // What is left of the horizontal speed after each step in the air.
    static constexpr float AirFriction = 0.8f;

    explicit PlayerBehaviourAir(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
    // No vertical push without a foot contact: no jumping in mid-air.
    sf::Vector2f filterImpulse(sf::Vector2f impulse) override;

private:
    sf::Vector2f m_previousVelocity;
};

class PlayerBehaviourGround : public PlayerBehaviour
{
public:
    explicit PlayerBehaviourGround(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;

private:
    sf::Vector2f m_previousVelocity;
};

class PlayerBehaviourWater : public PlayerBehaviour
{
public:
    explicit PlayerBehaviourWater(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;

private:
    bool m_splashed = false;
};

#endif
