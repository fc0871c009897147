#include "PlayerBehaviour.hpp"

#include "BodyOwner.hpp"
#include "Category.hpp"
#include "GameProgress.hpp"
#include "ItemType.hpp"
#include "LiquidKinds.hpp"
#include "SteadyClock.hpp"

#include <algorithm>

using Body = CollisionWorld::Body;
using PlayerAction = Notification::PlayerAction;

namespace
{
constexpr float DamageWindowSeconds = 0.5f;
constexpr std::int32_t LowHealth = 20;
constexpr std::int32_t LiquidDamage = 6;
constexpr float SpringImpulse = -2000.f;
constexpr float ForceFieldPush = 50.f;
} // namespace

// One state for every player behaviour. It outlives a switch between behaviours, so landing does
// not end a damage window, and with two players a hit on one also holds off damage to the other.
PlayerBehaviour::SharedState& PlayerBehaviour::shared()
{
    static SharedState state;
    return state;
}

void PlayerBehaviour::resetShared()
{
    shared() = SharedState();
}

void PlayerBehaviour::advanceDamageClock(float dt)
{
    shared().damageClock += dt;
}

// Takes health at most once per window; a damageWindowEnd of 0 means no window is open. A hit at
// clock 3.0 sets the end to 3.5, and a call at 3.2 takes nothing. A call at 3.6 also takes nothing
// but resets clock and end to 0, so the next call hurts again. The result is false once health is
// used up, even when this call took none.
bool PlayerBehaviour::damagePlayer(std::int32_t amount)
{
    SharedState& state = shared();
    if (state.damageWindowEnd == 0.f)
    {
        state.damageApplied = true;
        GameProgress::health -= amount;
        state.damageWindowEnd = state.damageClock + DamageWindowSeconds;
    }
    if (state.damageClock >= state.damageWindowEnd)
    {
        state.damageWindowEnd = 0.f;
        state.damageClock = 0.f;
    }
    if (GameProgress::health > 0)
        return true;
    GameProgress::health = 0;
    return false;
}

void PlayerBehaviour::announceHurt()
{
    // Cleared here so that later contacts inside the same window, which take no health, send no
    // second Hurt.
    shared().damageApplied = false;
    GameProgress::damageFlash = true;
    notify(Notification::player(PlayerAction::Hurt));
    if (GameProgress::health <= LowHealth)
        notify(Notification::player(PlayerAction::HealthLow));
}

void PlayerBehaviour::splashPlayer(Body& liquid)
{
    sendLiquidContact(liquid);
    Notification splashed = Notification::player(PlayerAction::Splashed);
    splashed.payload.player.position = centre();
    splashed.itemType = liquid.getValue();
    notify(splashed);
}

void PlayerBehaviour::hurtPlayer(std::int32_t amount, Body* liquid)
{
    Body& body = getBody();
    if (body.isProtected() || body.hasSpawnProtection() || GameProgress::escaped)
        return;
    const bool alive = damagePlayer(amount);
    // The flag, not the result, tells whether this call took health. The announcement comes before
    // the kill, so a fatal hit still sends Hurt and HealthLow.
    if (shared().damageApplied)
    {
        announceHurt();
        if (liquid)
            splashPlayer(*liquid);
    }
    if (!alive)
        body.kill();
}

void PlayerBehaviour::pickUpContact(Body& item)
{
    if (!shared().pickUpFilter.accept(SteadyClock::now()))
        return;
    const BodyOwner* node = getBody().getNode();
    Notification contact = Notification::node(Notification::NodeAction::Killed);
    contact.payload.node.category = node ? node->getCategory() : 0u;
    contact.payload.node.subType = node ? node->getSubType() : 0;
    contact.payload.node.otherCategory = Category::Item;
    contact.payload.node.otherSubType = BodyRules::itemTypeOf(item);
    notify(contact);
}

void PlayerBehaviour::sendDragEnded()
{
    Notification ended = Notification::player(PlayerAction::DragEnded, static_cast<std::int32_t>(nodeCategory()));
    ended.payload.player.position = centre();
    notify(ended);
}

// Immortal is asked first, so an enemy that is both immortal and mutant costs 250, not 60; only
// the remaining enemies cost the caller's ordinary amount.
std::int32_t PlayerBehaviour::enemyDamage(const Body& enemy, std::int32_t ordinary)
{
    if (enemy.isImmortal())
        return 250;
    if (enemy.isMutant())
        return 60;
    return ordinary;
}

// ---------------------------------------------------------------- in the air

PlayerBehaviourAir::PlayerBehaviourAir(Body* b) : PlayerBehaviour(b)
{
}

// Drops the vertical part of a push when no foot contact is counted, so it cannot lift a body in
// mid-air; the sideways part always passes.
sf::Vector2f PlayerBehaviourAir::filterImpulse(sf::Vector2f impulse)
{
    if (getBody().getFootContacts() == 0)
        impulse.y = 0.f;
    return impulse;
}

void PlayerBehaviourAir::update(float dt)
{
    advanceDamageClock(dt);
    sf::Vector2f v = velocity();
    v.x *= AirFriction;
    setVelocity(v);
    if (v.y > 0.f && m_previousVelocity.y < 0.f)
        notify(Notification::player(PlayerAction::Falling));
    m_previousVelocity = v;
}

void PlayerBehaviourAir::onCollision(const Manifold& manifold, Body& other)
{
    const float vertical = manifold.depth * manifold.normal.y;
    switch (other.getType())
    {
    case Body::Block:
    case Body::Solid:
        pushOut(manifold);
        if (vertical < 0.f)
        {
            setVelocity({velocity().x, 0.f});
            switchTo<PlayerBehaviourGround>();
            notify(Notification::player(PlayerAction::Landed));
        }
        break;
    case Body::Player:
    {
        pushOut(manifold);
        sf::Vector2f v = velocity();
        if (manifold.normal.x != 0.f)
            v.x = -v.x;
        else if (vertical < 0.f)
            v.y = -(v.y * getBody().getFriction());
        setVelocity(v);
        break;
    }
    case Body::Npc: hurtPlayer(enemyDamage(other, 12)); break;
    case Body::Item: pickUpContact(other); break;
    case Body::Water:
    {
        const std::int32_t kind = other.getValue();
        if (LiquidKinds::isWater(kind))
            break;
        if (kind == LiquidKinds::Spring)
        {
            if (velocity().y > 0.f)
            {
                setVelocity({velocity().x, 0.f});
                setVelocity(velocity() + filterImpulse({0.f, SpringImpulse}));
                notify(Notification::player(PlayerAction::Sprung));
            }
            break;
        }
        hurtPlayer(LiquidDamage, &other);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------- on the ground

PlayerBehaviourGround::PlayerBehaviourGround(Body* b) : PlayerBehaviour(b)
{
}

void PlayerBehaviourGround::update(float dt)
{
    sf::Vector2f v = velocity();
    // Drops downward speed but keeps upward speed, so a jump begun on the ground survives until
    // the switch to the air behaviour.
    v.y = std::min(v.y, 0.f);
    v.x *= getBody().getFriction();
    setVelocity(v);
    advanceDamageClock(dt);
    if (v.x != 0.f && m_previousVelocity.x == 0.f)
        notify(Notification::player(PlayerAction::Running));
    if (v.x == 0.f && m_previousVelocity.x != 0.f)
        notify(Notification::player(PlayerAction::Stopped));
    m_previousVelocity = v;
    if (!groundUnder())
    {
        switchTo<PlayerBehaviourAir>();
        sendDragEnded();
    }
}

void PlayerBehaviourGround::onCollision(const Manifold& manifold, Body& other)
{
    const bool sideways = manifold.normal.x != 0.f;
    switch (other.getType())
    {
    case Body::Block:
        if (sideways)
        {
            pushOut(manifold);
            setVelocity({0.f, std::min(velocity().y, 0.f)});
            if ((BodyRules::categoryOf(other) & Category::DraggedBy) == 0 && getBody().hasAttachedBlock())
                sendDragEnded();
        }
        break;
    case Body::Solid:
        if (!GameProgress::ghostPower && sideways)
        {
            pushOut(manifold);
            setVelocity({0.f, std::min(velocity().y, 0.f)});
        }
        break;
    case Body::Player:
        if (sideways)
        {
            pushOut(manifold);
            setVelocity({});
        }
        break;
    case Body::Npc:
        if (getBody().hasForceField())
        {
            float push = -4.f * other.getRootVelocity().x;
            if (push == 0.f)
                push = velocity().x < 0.f ? -ForceFieldPush : ForceFieldPush;
            other.setVelocity(other.getVelocity() + other.getBehaviour().filterImpulse({push, 0.f}));
            setVelocity({});
        }
        else
        {
            hurtPlayer(enemyDamage(other, 10));
        }
        break;
    case Body::Item:
        // Standing next to a teleporter does not take it; jumping into it does.
        if (BodyRules::itemTypeOf(other) != ItemType::Teleporter)
            pickUpContact(other);
        break;
    case Body::Water:
    {
        const std::int32_t kind = other.getValue();
        if (LiquidKinds::isWater(kind))
            switchTo<PlayerBehaviourWater>();
        else if (kind != LiquidKinds::Spring)
            hurtPlayer(LiquidDamage, &other);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------- in water

PlayerBehaviourWater::PlayerBehaviourWater(Body* b) : PlayerBehaviour(b)
{
}

void PlayerBehaviourWater::update(float dt)
{
    advanceDamageClock(dt);
    getBody().forceKill();
}

void PlayerBehaviourWater::onCollision(const Manifold&, Body& other)
{
    if (other.getType() != Body::Water || m_splashed)
        return;
    // Contact can repeat step after step; the flag keeps it to one splash for the life of this
    // behaviour object.
    m_splashed = true;
    splashPlayer(other);
}
