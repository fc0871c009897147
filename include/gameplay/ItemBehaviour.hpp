/*
 * Three behaviours for a collision body share one interface, so code holding a BodyBehaviour can
 * run any of them through update and onCollision; only the water one declares state of its own.
 */
#ifndef QUARROWIND_ITEMBEHAVIOUR_HPP
#define QUARROWIND_ITEMBEHAVIOUR_HPP

#include "BodyBehaviour.hpp"

// Items and power-ups lying in the room
class ItemBehaviourAir : public BodyBehaviour
{
public:
    explicit ItemBehaviourAir(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

class ItemBehaviourGround : public BodyBehaviour
{
public:
    explicit ItemBehaviourGround(CollisionWorld::Body* b);
    void update(float dt) override;
    void onCollision(const Manifold& manifold, CollisionWorld::Body& other) override;
};

class ItemBehaviourWater : public BodyBehaviour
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
