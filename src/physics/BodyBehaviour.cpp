#include "BodyBehaviour.hpp"

#include "Assert.hpp"

#include "BodyOwner.hpp"
#include "Category.hpp"

#include <algorithm>
#include <cmath>

using Body = CollisionWorld::Body;

namespace
{
// What can hold up a resting block or hat. A player, an Npc or water under the foot sensor does
// not count.
constexpr std::uint32_t GroundTypes = Body::Block | Body::Solid;

// Squared block speed at which the slide sound starts or stops.
constexpr float SlideThreshold = 500.f;
// The hat settles only when slower than this (squared).
constexpr float HatSettleSpeed = 2600.f;
// A block pressing more than this on a resting hat crushes it.
constexpr float HatCrushDepth = 6.f;
// Energy lost per unit of overlap: a depth of 7 costs 10.22, more than the hat's maximum of 10,
// while 6 costs 8.76.
constexpr float HatDamageFactor = 1.46f;
// A hat resting over water for this long sinks.
constexpr float HatSinkSeconds = 24.f;

float dot(sf::Vector2f a, sf::Vector2f b)
{
    return a.x * b.x + a.y * b.y;
}

float sign(float value)
{
    return value > 0.f ? 1.f : (value < 0.f ? -1.f : 0.f);
}

// v mirrored on the normal.
sf::Vector2f mirrored(sf::Vector2f v, sf::Vector2f normal)
{
    // The normal enters twice, so its sign does not matter and both bodies of a pair can use the
    // same one: (30, 100) on (0, 1) or on (0, -1) gives (30, -100).
    return v - 2.f * dot(normal, v) * normal;
}

bool hasType(const Body& body, std::uint32_t types)
{
    // One shared bit is enough; the body need not match the whole mask.
    return (body.getType() & types) != 0;
}
} // namespace

namespace BodyRules
{
std::uint32_t categoryOf(const Body& body)
{
    // Without a node there are no bits, so mask tests on the result fail.
    return body.getNode() ? body.getNode()->getCategory() : 0u;
}

std::int32_t itemTypeOf(const Body& body)
{
    // The node's subtype wins; the body's own value serves while there is no node.
    return body.getNode() ? body.getNode()->getSubType() : body.getValue();
}

std::int32_t playerOfBits(std::uint32_t category, std::uint32_t playerOneBit)
{
    // Anything without player one's bit comes out as player two, so the answer has a meaning just
    // when some player's bit is set.
    return (category & playerOneBit) != 0 ? 1 : 2;
}

bool killReported(Body& body)
{
    // Protection can refuse the kill, so the state is read before and after. True comes back for
    // the call that brought the death, which keeps callers from reporting it twice.
    const bool wasDying = body.isDying();
    body.kill();
    return !wasDying && body.isDead();
}
} // namespace BodyRules

using BodyRules::categoryOf;

// ---------------------------------------------------------------- base

BodyBehaviour::BodyBehaviour(Body* b) : m_body(b)
{
    GAME_ASSERT(b);
}

sf::Vector2f BodyBehaviour::filterImpulse(sf::Vector2f impulse)
{
    // By default the whole impulse gets through. A grounded block asks this of the player's
    // behaviour before adding its own velocity to the player.
    return impulse;
}

void BodyBehaviour::move(sf::Vector2f offset)
{
    // Carrier and carried body shift together, or a push on a held thing would pull it out of its
    // place. The carrier is also stopped, so it does not run straight back into the obstacle.
    m_body->translate(offset);
    if (Body* carrier = m_body->getCarrier())
    {
        carrier->translate(offset);
        carrier->setVelocity({});
    }
}

float BodyBehaviour::getProtectionFactor() const
{
    return m_body->isProtected() || m_body->hasSpawnProtection() ? 1.f : 0.f;
}

void BodyBehaviour::applyDamage(float amount, Body& other)
{
    if (m_body->isImmortal())
        return;
    const bool wasDying = m_body->isDying();
    // Energy below zero is not yet a kill; Body::update asks for that on its next run. Exactly 0
    // still lives in both places: 10 minus 10 reports nothing.
    m_body->setEnergy(m_body->getEnergy() - amount);
    // One threshold for the report and the death, and one report per death.
    if (wasDying || m_body->getEnergy() >= 0.f)
        return;

    const std::uint32_t killer = categoryOf(other);
    const std::uint32_t victim = categoryOf(*m_body);
    // A hit by player one's block is reported as a plain Block kill with credit 1. Any other
    // killer keeps its own category, and the credit then carries the victim's category.
    if ((killer & Category::PlayerOneBlock) != 0)
        reportKill(Category::Block, victim, other, 1);
    else
        reportKill(killer, victim, other, static_cast<std::int32_t>(victim));
}

void BodyBehaviour::notify(const Notification& notification, Body* body) const
{
    // The notice leaves through the given body; null means this one.
    Body* sender = body ? body : m_body;
    sender->notify(sender, notification);
}

void BodyBehaviour::reportKill(std::uint32_t killer, std::uint32_t victim, Body& through, std::int32_t credit) const
{
    Notification killed = Notification::node(Notification::NodeAction::Killed);
    killed.payload.node.category = killer;
    killed.payload.node.otherCategory = victim;
    killed.payload.node.detail = credit;
    notify(killed, &through);
}

void BodyBehaviour::pushOut(const Manifold& manifold)
{
    // Depth is signed: step gives the later-made body the positive overlap and the earlier one its
    // negative, along one normal. With normal (0, 1) and overlap 4 they move by (0, 4) and (0,
    // -4), apart from each other.
    move(manifold.normal * manifold.depth);
}

sf::Vector2f BodyBehaviour::velocity() const
{
    return m_body->getVelocity();
}

void BodyBehaviour::setVelocity(sf::Vector2f velocity)
{
    m_body->setVelocity(velocity);
}

sf::Vector2f BodyBehaviour::centre() const
{
    return m_body->getCentre();
}

sf::Vector2f BodyBehaviour::bottomCentre() const
{
    return {m_body->getCentre().x, m_body->getPosition().y + m_body->getSize().y};
}

bool BodyBehaviour::groundUnder() const
{
    // The foot types were gathered at the start of the step, before any pushes, so this tells of
    // where the body stood then.
    return (m_body->getFootTypes() & GroundTypes) != 0;
}

bool BodyBehaviour::waterUnder() const
{
    return (m_body->getFootTypes() & Body::Water) != 0;
}

std::uint32_t BodyBehaviour::nodeCategory() const
{
    return categoryOf(*m_body);
}

void BodyBehaviour::reflectWithFriction(const Manifold& manifold)
{
    // Friction weakens the bounce as well as the slide: (10, 50) with 0.84 on a vertical normal
    // leaves as (8.4, -42).
    setVelocity(mirrored(velocity() * m_body->getFriction(), manifold.normal));
}

void BodyBehaviour::reflectAndCarry(const Manifold& manifold, const Body& other)
{
    // The other's root velocity is added after friction, so a hat landing on something that moves,
    // or is carried, goes along with it at full speed.
    setVelocity(m_body->getFriction() * mirrored(velocity(), manifold.normal) + other.getRootVelocity());
}

void BodyBehaviour::sendLiquidContact(Body& liquid)
{
    // The liquid is the sender, and its value travels as the other subtype. The place is the
    // middle of this body's bottom edge.
    Notification contact = Notification::node(Notification::NodeAction::LiquidContact);
    contact.payload.node.category = Category::Water;
    contact.payload.node.otherSubType = liquid.getValue();
    contact.payload.node.position = bottomCentre();
    notify(contact, &liquid);
}

// ---------------------------------------------------------------- blocks

BlockBehaviourAir::BlockBehaviourAir(Body* b) : BodyBehaviour(b)
{
}

void BlockBehaviourAir::update(float)
{
    // Friction works per step, not per second, and sideways only; the fall keeps what gravity
    // added just before this call.
    sf::Vector2f v = velocity();
    v.x *= getBody().getFriction();
    setVelocity(v);
    // A lifted block that ends up falling keeps asking its player to let go.
    const std::uint32_t category = nodeCategory();
    if ((category & Category::CarriedBy) != 0)
        notify(Notification::player(Notification::PlayerAction::BlockDropped,
                                    BodyRules::playerOfBits(category, Category::CarriedByPlayerOne)));
}

void BlockBehaviourAir::onCollision(const Manifold& manifold, Body& other)
{
    if (hasType(other, GroundTypes))
    {
        pushOut(manifold);
        // Sideways speed survives the landing, so the block can go on as a slide.
        setVelocity({velocity().x, 0.f});
        switchTo<BlockBehaviourGround>();
        notify(Notification::block(Notification::BlockSound::Landed, centre()));
        notify(Notification::block(Notification::BlockSound::SlideStop, centre()));
    }
    else if (other.getType() == Body::FreeForm)
    {
        pushOut(manifold);
        reflectWithFriction(manifold);
        // A glancing bounce off the hat leaves the block in Air; it takes a hat under the foot
        // sensor to end the fall.
        if ((getBody().getFootTypes() & Body::FreeForm) != 0)
            switchTo<BlockBehaviourGround>();
    }
}

BlockBehaviourGround::BlockBehaviourGround(Body* b) : BodyBehaviour(b)
{
}

void BlockBehaviourGround::update(float)
{
    sf::Vector2f v = velocity();
    v.x *= getBody().getFriction();
    v.y = 0.f;
    setVelocity(v);

    const std::uint32_t category = nodeCategory();
    if (!groundUnder())
    {
        switchTo<BlockBehaviourAir>();
        if ((category & Category::DraggedBy) != 0)
        {
            Notification ended = Notification::player(Notification::PlayerAction::DragEnded,
                                                      BodyRules::playerOfBits(category, Category::DraggedByPlayerOne));
            ended.payload.player.position = centre();
            notify(ended);
        }
        notify(Notification::block(Notification::BlockSound::SlideStop, centre()));
    }
    if ((category & Category::CarriedBy) != 0)
    {
        switchTo<BlockBehaviourCarry>();
        notify(Notification::block(Notification::BlockSound::SlideStop, centre()));
    }

    const float before = dot(m_previousVelocity, m_previousVelocity);
    const float now = v.x * v.x;
    if (before < SlideThreshold && now > SlideThreshold)
        notify(Notification::block(Notification::BlockSound::SlideStart, centre()));
    else if (before > SlideThreshold && now < SlideThreshold)
        notify(Notification::block(Notification::BlockSound::SlideStop, centre()));
    m_previousVelocity = {v.x, 0.f};
}

void BlockBehaviourGround::onCollision(const Manifold& manifold, Body& other)
{
    switch (other.getType())
    {
    case Body::Block:
        if (manifold.normal.x != 0.f)
        {
            // Numbered blocks (locks) stand fast.
            const BodyOwner* node = getBody().getNode();
            if (!node || node->getSubType() == 0)
                pushOut(manifold);
            setVelocity({});
        }
        break;
    case Body::Solid:
        pushOut(manifold);
        if (manifold.normal.x != 0.f)
            setVelocity({});
        break;
    case Body::Player:
        other.setVelocity(other.getVelocity() + other.getBehaviour().filterImpulse(velocity()));
        if (getBody().getFootContacts() < 2 && manifold.depth * manifold.normal.y < 0.f)
        {
            // Struck from below: it jumps off and every hold on it ends.
            switchTo<BlockBehaviourAir>();
            if (BodyOwner* node = getBody().getNode())
                node->setCategory(Category::Block);
            notify(Notification::block(Notification::BlockSound::SlideStop, centre()));
        }
        break;
    default: break;
    }
}

BlockBehaviourCarry::BlockBehaviourCarry(Body* b) : BodyBehaviour(b)
{
}

void BlockBehaviourCarry::update(float)
{
    // Cancels the gravity of this step, as the block hangs on its player. Once the category loses
    // its carried bits the block falls.
    setVelocity({velocity().x, 0.f});
    if ((nodeCategory() & Category::CarriedBy) == 0)
        switchTo<BlockBehaviourAir>();
}

void BlockBehaviourCarry::onCollision(const Manifold& manifold, Body& other)
{
    if (!hasType(other, Body::Block | Body::Solid | Body::Player | Body::Npc))
        return;
    if (manifold.normal.y != 0.f)
    {
        Notification dropped =
            Notification::player(Notification::PlayerAction::BlockDropped,
                                 BodyRules::playerOfBits(nodeCategory(), Category::CarriedByPlayerOne));
        dropped.payload.player.position = other.getCentre();
        notify(dropped);
    }
    pushOut(manifold);
    setVelocity({0.f, velocity().y});
}

// ---------------------------------------------------------------- liquids and solids

WaterBehaviourAir::WaterBehaviourAir(Body* b) : BodyBehaviour(b)
{
}

void WaterBehaviourAir::update(float)
{
    setVelocity({0.f, velocity().y});
}

void WaterBehaviourAir::onCollision(const Manifold& manifold, Body& other)
{
    // Water falls through blocks and everything else, and comes to rest on a Solid.
    if (other.getType() != Body::Solid)
        return;
    pushOut(manifold);
    setVelocity({});
    switchTo<WaterBehaviourGround>();
}

WaterBehaviourGround::WaterBehaviourGround(Body* b) : BodyBehaviour(b)
{
}

void WaterBehaviourGround::update(float)
{
    setVelocity({});
}

void WaterBehaviourGround::onCollision(const Manifold&, Body&)
{
}

SolidBehaviour::SolidBehaviour(Body* b) : BodyBehaviour(b)
{
}

void SolidBehaviour::update(float)
{
    setVelocity({});
}

void SolidBehaviour::onCollision(const Manifold&, Body&)
{
}

InertBehaviour::InertBehaviour(Body* b) : BodyBehaviour(b)
{
}

void InertBehaviour::update(float)
{
}

void InertBehaviour::onCollision(const Manifold&, Body&)
{
}

// ---------------------------------------------------------------- the hat

float FreeFormBehaviour::damping() const
{
    // Caps the hat's speed: up to about 949 the factor is 1, above that it shrinks with the
    // square. At 1500 it is 900000 / 2250000 = 0.4, which leaves 600. The test for zero avoids a
    // division by zero.
    const float speedSquared = getBody().getRootSpeedSquared();
    return speedSquared > 0.f ? std::min(1.f, 900000.f / speedSquared) : 1.f;
}

bool FreeFormBehaviour::isHeld() const
{
    // The whole category must equal HatHeld; a single matching bit is not enough.
    return getBody().getNode() && nodeCategory() == Category::HatHeld;
}

FreeFormBehaviourAir::FreeFormBehaviourAir(Body* b) : FreeFormBehaviour(b)
{
}

void FreeFormBehaviourAir::update(float)
{
    setVelocity(damping() * getBody().getFriction() * velocity());
    if (isHeld())
        switchTo<FreeFormBehaviourCarry>();
}

void FreeFormBehaviourAir::onCollision(const Manifold& manifold, Body& other)
{
    if (hasType(other, GroundTypes))
    {
        // Settling needs ground below and a speed under about 51. The push and bounce still
        // follow, and Ground's update then takes away the vertical part.
        if (groundUnder() && getBody().getRootSpeedSquared() < HatSettleSpeed)
        {
            switchTo<FreeFormBehaviourGround>();
            notify(Notification::freeForm(Notification::FreeFormState::Landed, centre()));
        }
        pushOut(manifold);
        reflectAndCarry(manifold, other);
    }
    else if (other.getType() == Body::Water)
    {
        switchTo<FreeFormBehaviourWater>();
        sendLiquidContact(other);
        notify(Notification::freeForm(Notification::FreeFormState::EnteredLiquid, centre()));
    }
    else
    {
        pushOut(manifold);
        reflectAndCarry(manifold, other);
    }
}

FreeFormBehaviourGround::FreeFormBehaviourGround(Body* b) : FreeFormBehaviour(b)
{
}

void FreeFormBehaviourGround::update(float dt)
{
    setVelocity({damping() * getBody().getFriction() * velocity().x, 0.f});
    if (!groundUnder())
        switchTo<FreeFormBehaviourAir>();
    // Time adds up only while water is under the sensor. A gap pauses the count and does not
    // restart it.
    if (waterUnder())
    {
        m_timeOnWater += dt;
        if (m_timeOnWater >= HatSinkSeconds)
            getBody().kill();
    }
    if (isHeld())
        switchTo<FreeFormBehaviourCarry>();
}

void FreeFormBehaviourGround::onCollision(const Manifold& manifold, Body& other)
{
    const float pressDown = manifold.depth * manifold.normal.y;
    switch (other.getType())
    {
    case Body::Block:
        if (manifold.normal.x != 0.f || pressDown < 0.f)
        {
            pushOut(manifold);
            reflectAndCarry(manifold, other);
        }
        else if (pressDown > HatCrushDepth)
        {
            if (BodyRules::killReported(getBody()))
                reportKill(Category::Block, Category::HatDropped, other);
        }
        else
        {
            break;
        }
        if ((categoryOf(other) & Category::MovingBlock) != 0)
            applyDamage(std::abs(manifold.depth * HatDamageFactor), other);
        break;
    case Body::Water: break;
    default:
        if (manifold.normal.x != 0.f)
            pushOut(manifold);
        reflectAndCarry(manifold, other);
        break;
    }
}

FreeFormBehaviourWater::FreeFormBehaviourWater(Body* b) : FreeFormBehaviour(b)
{
}

void FreeFormBehaviourWater::update(float)
{
    // With gravity added before each call, the speed settles where v = 0.4 * (v + g), at two
    // thirds of one step's gravity gain g: a slow sinking, not a stop.
    setVelocity(velocity() * 0.4f);
    if (groundUnder())
        switchTo<FreeFormBehaviourGround>();
}

void FreeFormBehaviourWater::onCollision(const Manifold& manifold, Body& other)
{
    if (other.getType() == Body::Water)
        return;
    pushOut(manifold);
    setVelocity(mirrored(velocity(), manifold.normal) + other.getRootVelocity());
}

FreeFormBehaviourCarry::FreeFormBehaviourCarry(Body* b) : FreeFormBehaviour(b)
{
}

void FreeFormBehaviourCarry::update(float)
{
    setVelocity({});
    if (!isHeld())
        switchTo<FreeFormBehaviourAir>();
}

void FreeFormBehaviourCarry::onCollision(const Manifold& manifold, Body& other)
{
    // Read before anything is reported, as the handlers of a kill notice might detach the hat. The
    // loss is sent through the carrier, so it needs one.
    Body* carrier = getBody().getCarrier();
    const auto hatLost = [&] {
        if (carrier)
            notify(Notification::player(Notification::PlayerAction::HatLost), carrier);
    };
    if (other.getType() == Body::Block && manifold.depth * manifold.normal.y > HatCrushDepth)
    {
        hatLost();
        // Back off against the way it moves; a component at rest stays put.
        const sf::Vector2f v = velocity();
        move(-2.f * manifold.depth * sf::Vector2f(sign(v.x), sign(v.y)));
    }
    else if (other.getType() == Body::Npc)
    {
        // The touch of an Npc destroys a held hat unless protection refuses the kill, but the
        // carrier is told of the loss in both cases.
        if (BodyRules::killReported(getBody()))
            reportKill(Category::Npc, Category::HatDropped, other);
        hatLost();
    }
}
