#ifndef QUARROWIND_ITEMBEHAVIOUR_HPP
#define QUARROWIND_ITEMBEHAVIOUR_HPP

#include "BodyBehaviour.hpp"

// Items and power-ups lying in the room
class ItemBehaviour : public BodyBehaviour
{
public:
    using BodyBehaviour::BodyBehaviour;

protected:
    // A player takes the item; a hat bounces off it; anything else is let be.
    void meetPlayerOrHat(const Manifold& manifold, CollisionWorld::Body& other);
    // The item dies, unless it is a teleporter and the player stands.
    void takenBy(const CollisionWorld::Body& player);
};

class ItemBehaviourAir : public ItemBehaviour
{
public:
    explicit ItemBehaviourAir(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

class ItemBehaviourGround : public ItemBehaviour
{
public:
    explicit ItemBehaviourGround(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

class ItemBehaviourWater : public ItemBehaviour
{
public:
    explicit ItemBehaviourWater(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;

private:
    // Kept per behaviour object, not on the body: a newly constructed one starts at false again.
    bool m_splashed = false;
};

#endif
