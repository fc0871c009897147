#include "ItemBehaviour.hpp"

#include "ItemType.hpp"
#include "PlayerBehaviour.hpp"

using Body = CollisionWorld::Body;

// An item dies on a player's touch, except a teleporter beside a standing
// player, who does not take it.
void ItemBehaviour::takenBy(const Body& player)
{
    if (BodyRules::itemTypeOf(getBody()) == ItemType::Teleporter
        && dynamic_cast<const PlayerBehaviourGround*>(&player.getBehaviour()) != nullptr)
        return;
    getBody().kill();
}

void ItemBehaviour::meetPlayerOrHat(const Manifold& manifold, Body& other)
{
    switch (other.getType())
    {
    case Body::Player: takenBy(other); break;
    case Body::FreeForm:
        pushOut(manifold);
        reflectWithFriction(manifold);
        break;
    default: break;
    }
}

ItemBehaviourAir::ItemBehaviourAir(Body* b) : ItemBehaviour(b)
{
}

void ItemBehaviourAir::update(float)
{
    // Sideways speed loses a tenth at each update, whatever the time step: 100 becomes 90, then
    // 81. The fall is left alone.
    setVelocity({velocity().x * 0.9f, velocity().y});
    // An equality, not a bit test: water together with a solid at the feet does not count.
    if (getBody().getFootTypes() == Body::Water)
        switchTo<ItemBehaviourWater>();
}

void ItemBehaviourAir::onCollision(const Manifold& manifold, Body& other)
{
    switch (other.getType())
    {
    case Body::Block:
    case Body::Solid:
        pushOut(manifold);
        setVelocity({});
        if (groundUnder())
            switchTo<ItemBehaviourGround>();
        break;
    default: meetPlayerOrHat(manifold, other); break;
    }
}

ItemBehaviourGround::ItemBehaviourGround(Body* b) : ItemBehaviour(b)
{
}

void ItemBehaviourGround::update(float)
{
    setVelocity({velocity().x * getBody().getFriction(), 0.f});
    if (!groundUnder())
        switchTo<ItemBehaviourAir>();
}

void ItemBehaviourGround::onCollision(const Manifold& manifold, Body& other)
{
    switch (other.getType())
    {
    case Body::Block:
        setVelocity({manifold.depth * manifold.normal.x, 0.f});
        pushOut(manifold);
        break;
    case Body::Solid: pushOut(manifold); break;
    default: meetPlayerOrHat(manifold, other); break;
    }
}

ItemBehaviourWater::ItemBehaviourWater(Body* b) : ItemBehaviour(b)
{
}

void ItemBehaviourWater::update(float)
{
    setVelocity(velocity() * 0.45f);
}

void ItemBehaviourWater::onCollision(const Manifold& manifold, Body& other)
{
    switch (other.getType())
    {
    case Body::Block:
    case Body::Solid:
        pushOut(manifold);
        setVelocity({});
        switchTo<ItemBehaviourGround>();
        break;
    case Body::Water:
        if (!m_splashed)
        {
            sendLiquidContact(other);
            m_splashed = true;
        }
        break;
    case Body::Player: takenBy(other); break;
    default: break;
    }
}
