#include "NpcBehaviour.hpp"

#include "Category.hpp"
#include "Util.hpp"

#include <cmath>

using Body = CollisionWorld::Body;
using SpriteState = Notification::SpriteState;

namespace
{
constexpr float BlockDamageFactor = 0.44f;
constexpr float StandingCrushDepth = 6.f;
constexpr float WalkingCrushDepth = 5.f;
constexpr float JumpSpeed = -650.f;
constexpr float LedgeHopSpeed = -300.f;
// Enemies that reach the very top of the room are put back elsewhere.
constexpr float TopLimit = 40.f;
// A hat slower than this (squared) sends the enemy walking again.
constexpr float HatSlowSpeed = 2500.f;

// Columns of the three door gaps of a room side, where no enemy may land.
bool inDoorBand(float x)
{
    return (x >= 200.f && x <= 300.f) || (x >= 910.f && x <= 1010.f) || (x >= 1620.f && x <= 1720.f);
}

float dot(sf::Vector2f a, sf::Vector2f b)
{
    return a.x * b.x + a.y * b.y;
}
} // namespace

void NpcBehaviour::seedRandom(std::uint32_t seed)
{
    Util::Random::seed(seed);
}

int NpcBehaviour::coin()
{
    return Util::Random::value(0, 1);
}

float NpcBehaviour::uniform()
{
    return Util::Random::value(0.f, 1.f);
}

void NpcBehaviour::sendSprite(SpriteState state)
{
    notify(Notification::sprite(state, centre()));
}

void NpcBehaviour::sendFacing(float xSpeed)
{
    sendSprite(xSpeed > 0.f ? SpriteState::FaceRight : SpriteState::FaceLeft);
}

// Returns false for an immortal enemy, and the callers then leave before any block damage. The
// kill is credited to player 1 or 2 by the block's category bits, player 1 being tested first, and
// to 0 when neither bit is set.
bool NpcBehaviour::crushBy(Body& block)
{
    if (getBody().isImmortal())
        return false;
    if (BodyRules::killReported(getBody()))
    {
        const std::uint32_t blockCategory = BodyRules::categoryOf(block);
        std::int32_t credit = 0;
        if ((blockCategory & Category::PlayerOneBlock) != 0)
            credit = 1;
        else if ((blockCategory & Category::PlayerTwoBlock) != 0)
            credit = 2;
        reportKill(Category::Block, Category::Npc, block, credit);
    }
    return true;
}

void NpcBehaviour::damageFromMovingBlock(const Manifold& manifold, Body& block)
{
    // Harm grows with how deep the block has pushed in: depth 10 gives 4.4. A block without the
    // moving bit does none.
    if ((BodyRules::categoryOf(block) & Category::MovingBlock) != 0)
        applyDamage(std::abs(manifold.depth * BlockDamageFactor), block);
}

void NpcBehaviour::touchHat(Body& hat)
{
    // An equality, so a hat with any other category bit set does not count as held.
    if (BodyRules::categoryOf(hat) != Category::HatHeld || !hat.getNode())
        return;
    if (BodyRules::killReported(getBody()))
        reportKill(Category::HatHeld, Category::Npc, hat);
}

void NpcBehaviour::meetHat(const Manifold& manifold, Body& hat)
{
    pushOut(manifold);
    setVelocity(velocity() * 0.8f);
    touchHat(hat);
}

void NpcBehaviour::leap(float xSpeed)
{
    switchTo<NpcBehaviourAir>();
    sendFacing(xSpeed);
    sendSprite(SpriteState::Jump);
}

// ---------------------------------------------------------------- in the air

NpcBehaviourAir::NpcBehaviourAir(Body* b) : NpcBehaviour(b)
{
}

void NpcBehaviourAir::update(float)
{
    setVelocity({velocity().x * 0.92f, velocity().y});
}

void NpcBehaviourAir::onCollision(const Manifold& manifold, Body& other)
{
    Body& body = getBody();
    switch (other.getType())
    {
    case Body::Block:
    case Body::Solid:
        damageFromMovingBlock(manifold, other);
        pushOut(manifold);
        if (body.getFootContacts() > 0 && manifold.depth * manifold.normal.y < 0.f)
        {
            if (coin() == 1)
                switchTo<NpcBehaviourWalk>();
            else
                switchTo<NpcBehaviourGround>();
        }
        else
        {
            setVelocity({-velocity().x, 0.f});
            sendFacing(velocity().x);
        }
        break;
    case Body::Player:
    {
        pushOut(manifold);
        sf::Vector2f v = velocity();
        if (manifold.normal.x != 0.f)
        {
            v.x = -v.x;
            setVelocity(v);
            sendFacing(v.x);
        }
        if (manifold.normal.y != 0.f)
            v.y = -v.y;
        setVelocity(v * body.getFriction());
        break;
    }
    case Body::FreeForm:
        pushOut(manifold);
        reflectWithFriction(manifold);
        if (body.getRootSpeedSquared() < HatSlowSpeed)
        {
            sendFacing(velocity().x);
            switchTo<NpcBehaviourWalk>();
        }
        break;
    default: break;
    }
    if (body.getCentre().y < TopLimit)
        relocateFromTheTop();
}

void NpcBehaviourAir::relocateFromTheTop()
{
    float x = 0.f;
    float y = 0.f;
    // x is drawn from 200 to 1720 and drawn again inside a door band. The bands cover 300 of those
    // 1520 units, so about one draw in five is repeated. y starts at 42, just below the limit of
    // 40, so the enemy is not moved again at once.
    do
    {
        x = 200.f + 1520.f * uniform();
        y = 42.f + 858.f * uniform();
    } while (inDoorBand(x));
    getBody().setPosition({x, y});
    switchTo<NpcBehaviourAir>();
}

// ---------------------------------------------------------------- standing

NpcBehaviourGround::NpcBehaviourGround(Body* b) : NpcBehaviour(b), m_waitTime(1.f + uniform())
{
    setVelocity({});
    // A body already marked as deleted sends no sprite changes.
    if (!getBody().isDeleted())
    {
        sendSprite(SpriteState::Start);
        sendSprite(SpriteState::Pause);
    }
}

void NpcBehaviourGround::update(float dt)
{
    Body& body = getBody();
    m_timer += dt;
    if (m_timer > m_waitTime && body.getFootContacts() > 0)
    {
        // Every enemy draws the coin, jumper or not, so the draws that follow
        // do not depend on the enemy's kind.
        const int first = coin();
        if (body.isJumper() && first == 0)
        {
            const float xSpeed = coin() == 1 ? -400.f : 380.f;
            leap(xSpeed);
            setVelocity({xSpeed, JumpSpeed});
            return;
        }
        switchTo<NpcBehaviourWalk>();
    }
    setVelocity({velocity().x * body.getFriction(), groundUnder() ? 0.f : velocity().y});
}

void NpcBehaviourGround::onCollision(const Manifold& manifold, Body& other)
{
    switch (other.getType())
    {
    case Body::Block:
        meetBlock(manifold, other, StandingCrushDepth, [this] {
            setVelocity({});
            m_timer = 0.f;
        });
        break;
    case Body::Solid:
        pushOut(manifold);
        setVelocity({});
        break;
    case Body::Npc:
        if (dot(velocity(), velocity()) > 0.2f && manifold.normal.x != 0.f)
        {
            pushOut(manifold);
            setVelocity({});
        }
        break;
    case Body::FreeForm: meetHat(manifold, other); break;
    default: break;
    }
}

// ---------------------------------------------------------------- walking

NpcBehaviourWalk::NpcBehaviourWalk(Body* b)
    : NpcBehaviour(b)
    , m_walkTime(3.f + 2.f * uniform())
    , m_walkingSpeed(28.f + 32.f * uniform())
{
    setVelocity({m_walkingSpeed, 0.f});
    if (!getBody().isDeleted())
    {
        sendSprite(SpriteState::Start);
        sendSprite(SpriteState::FaceRight);
        sendSprite(SpriteState::Play);
    }
}

void NpcBehaviourWalk::update(float dt)
{
    Body& body = getBody();
    const std::uint32_t feet = body.getFootTypes();
    if (!groundUnder())
        m_airborne = true;
    m_timer += dt;

    const sf::Vector2f v = velocity();
    const float walkX = (m_walkingSpeed + v.x) * body.getFriction();
    sf::Vector2f next(walkX, m_airborne ? v.y : 0.f);

    if (body.turnsAtLedges() && feet == 0 && (m_previousFootTypes & Body::Solid) != 0)
    {
        // Walked off a solid edge: turn back with a hop.
        m_walkingSpeed = -m_walkingSpeed;
        m_airborne = false;
        leap(m_walkingSpeed);
        next = {walkX * -1.5f, LedgeHopSpeed};
    }

    if (m_timer > m_walkTime && body.getFootContacts() > 0)
    {
        const int first = coin();
        if (!body.isJumper() || first == 1)
        {
            switchTo<NpcBehaviourGround>();
        }
        else
        {
            const float xSpeed = coin() == 1 ? -370.f : 390.f;
            leap(xSpeed);
            next = {xSpeed, JumpSpeed};
        }
    }

    setVelocity(next);
    m_previousFootTypes = feet;
}

void NpcBehaviourWalk::turnAround()
{
    // Flips the lasting walking speed and clears the current one, so the next update starts off
    // the other way from rest. The fall is kept.
    m_walkingSpeed = -m_walkingSpeed;
    setVelocity({0.f, velocity().y});
    m_airborne = false;
    sendFacing(m_walkingSpeed);
}

void NpcBehaviourWalk::onCollision(const Manifold& manifold, Body& other)
{
    switch (other.getType())
    {
    case Body::Block: meetBlock(manifold, other, WalkingCrushDepth, [this] { turnAround(); }); break;
    case Body::Solid:
        pushOut(manifold);
        turnAround();
        break;
    case Body::FreeForm: meetHat(manifold, other); break;
    default: break;
    }
}
