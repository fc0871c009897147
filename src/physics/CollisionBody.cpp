#include "CollisionWorld.hpp"

#include "BodyBehaviour.hpp"
#include "BodyHooks.hpp"
#include "BodyOwner.hpp"
#include "Util.hpp"

namespace
{
// Shared by all bodies and counted up in the constructor, so a higher index means a later-made
// body.
std::uint64_t nextCreationIndex = 0;

// Centres outside this area are put back at the top of the room. The right
// edge sits exactly at the view's width.
constexpr float AreaLeft = -100.f;
constexpr float AreaTop = -100.f;
constexpr float AreaWidth = 2020.f;
// The limits apply to a body's centre: x from -100 to below 1920, y from -100 to below 1180.
// ReturnPoint is a top left corner.
constexpr float AreaHeight = 1280.f;
const sf::Vector2f ReturnPoint(1010.f, -80.f);

constexpr float SpawnProtectionSeconds = 4.f;
constexpr float LongProtectionSeconds = 20.f;
constexpr float FootSensorHeight = 3.f;
} // namespace

void CollisionWorld::Body::seedRandom(std::uint32_t seed)
{
    Util::Random::seed(seed);
}

CollisionWorld::Body::Body(std::uint32_t type, sf::Vector2f size, std::int32_t value)
    : Body(type, size, value, BodyHooks::neutral())
{
}

CollisionWorld::Body::Body(std::uint32_t type, sf::Vector2f size, std::int32_t value, BodyHooks& hooks)
    : m_type(type)
    , m_hooks(&hooks)
    , m_halfSize(size / 2.f)
    , m_sensorWidth(size.x)
    , m_value(value)
    , m_creationIndex(nextCreationIndex++)
{
    switch (type)
    {
    case Block:
        m_friction = 0.84f;
        m_behaviour = std::make_unique<BlockBehaviourAir>(this);
        break;
    case Solid: m_behaviour = std::make_unique<SolidBehaviour>(this); break;
    case Player:
        m_spawnProtection = true;
        m_protected = m_hooks->playerStartsInvincible();
        m_sensorWidth = size.x / 2.f;
        m_sensorOffset = size.x / 4.f;
        m_behaviour = m_hooks->makeFirstBehaviour(*this);
        break;
    case Npc:
        m_gravityScale = 0.15f;
        m_maxEnergy = 40.f;
        if (Util::Random::value(1, 100) < 20)
        {
            m_turnsAtLedges = false;
            m_jumper = false;
        }
        else if (Util::Random::value(1, 100) < 50)
        {
            m_jumper = true;
        }
        if (m_hooks->takeImmortal())
            m_immortal = true;
        else if (m_hooks->takeMutant())
            m_mutant = true;
        m_behaviour = m_hooks->makeFirstBehaviour(*this);
        break;
    case Item: m_behaviour = m_hooks->makeFirstBehaviour(*this); break;
    case Water:
        m_gravityScale = 0.f;
        m_behaviour = std::make_unique<WaterBehaviourAir>(this);
        break;
    case FreeForm:
        m_friction = 0.97f;
        m_maxEnergy = 10.f;
        m_behaviour = std::make_unique<FreeFormBehaviourAir>(this);
        break;
    default: break;
    }
    GAME_ASSERT(m_behaviour);
    updateBoxes();
}

CollisionWorld::Body::~Body()
{
    // Links are cut in both directions, or a carrier or child would keep a pointer to a dead body.
    // The node is told while the behaviour still exists.
    for (auto& attached : m_attached)
        attached.first->m_carrier = nullptr;
    if (m_carrier)
        m_carrier->m_attached.erase(this);
    if (m_node)
        m_node->onBodyDestroyed(*this);
    m_pending.reset();
    m_behaviour.reset();
}

void CollisionWorld::Body::updateBoxes()
{
    const sf::Vector2f size = getSize();
    m_rect = {m_position, size};
    m_footSensor = {m_position.x + m_sensorOffset, m_position.y + size.y, m_sensorWidth, FootSensorHeight};
}

void CollisionWorld::Body::placeNode()
{
    if (m_node)
        m_node->followBody(m_position);
}

void CollisionWorld::Body::setPosition(sf::Vector2f topLeft)
{
    m_position = topLeft;
    updateBoxes();
    placeNode();
}

void CollisionWorld::Body::translate(sf::Vector2f offset)
{
    // The node is not moved here. update does that once the pushes of the step are in.
    m_position += offset;
    updateBoxes();
}

void CollisionWorld::Body::attachBody(Body& child, sf::Vector2f offset)
{
    // A child that already hangs here keeps its old offset.
    if (child.m_carrier == this || &child == this)
        return;
    m_attached[&child] = offset;
    if (child.m_carrier)
        child.m_carrier->detachBody(child);
    // Must follow detachBody, which clears the child's carrier.
    child.m_carrier = this;
}

void CollisionWorld::Body::detachBody(Body& child)
{
    const auto found = m_attached.find(&child);
    if (found == m_attached.end())
        return;
    child.m_carrier = nullptr;
    // The child flies on with the carrier's velocity and starts from where its node is seen in the
    // world. Without a node it keeps its last position.
    child.m_velocity = m_velocity;
    if (child.m_node)
        child.setPosition(child.m_node->getWorldPosition());
    m_attached.erase(found);
}

void CollisionWorld::Body::flipAttachedOffsets()
{
    for (auto& attached : m_attached)
        attached.second.x = -attached.second.x;
}

sf::Vector2f CollisionWorld::Body::getRootVelocity() const
{
    const Body* root = this;
    // Attached bodies get their motion from the carrier at the top of the chain. The chain must
    // not form a ring, or this would not end.
    while (root->m_carrier)
        root = root->m_carrier;
    return root->m_velocity;
}

float CollisionWorld::Body::getRootSpeedSquared() const
{
    const sf::Vector2f v = getRootVelocity();
    return v.x * v.x + v.y * v.y;
}

bool CollisionWorld::Body::hasAttachedBlock() const
{
    for (const auto& attached : m_attached)
        if (attached.first->m_type == Block)
            return true;
    return false;
}

void CollisionWorld::Body::reportDeath()
{
    // Dead before the report goes out, so that a kill from inside the
    // dispatch finds the body dead and reports nothing more.
    m_dead = true;
    notify(this, Notification::node(Notification::NodeAction::Died));
}

void CollisionWorld::Body::kill()
{
    if (m_dead || m_spawnProtection || m_protected)
        return;
    if (m_mutant)
        m_hooks->mutantKilled();
    reportDeath();
}

void CollisionWorld::Body::forceKill()
{
    if (!m_dead)
        reportDeath();
}

bool CollisionWorld::Body::markDead()
{
    // Sets the flag without a notice; true comes back for the first call only.
    if (m_dead)
        return false;
    m_dead = true;
    return true;
}

void CollisionWorld::Body::setPendingBehaviour(std::unique_ptr<BodyBehaviour> behaviour)
{
    // Held until update has returned from the running behaviour, so a behaviour that asks for its
    // successor is not destroyed inside its own method.
    m_pending = std::move(behaviour);
}

void CollisionWorld::Body::setFriction(float friction)
{
    // The factor multiplies the speed each step, so more than 1 would make a body run away.
    GAME_ASSERT(friction >= 0.0f && friction <= 1.0f);
    m_friction = friction;
}

void CollisionWorld::Body::clearFootContacts()
{
    m_footContacts = 0;
    m_footTypes = 0;
}

void CollisionWorld::Body::addFootContact(std::uint32_t type)
{
    ++m_footContacts;
    m_footTypes |= type;
}

void CollisionWorld::Body::update(float dt)
{
    m_behaviour->update(dt);

    m_position += m_velocity * dt;
    updateBoxes();

    const sf::Vector2f centre = getCentre();
    if (centre.x < AreaLeft || centre.x >= AreaLeft + AreaWidth || centre.y < AreaTop
        || centre.y >= AreaTop + AreaHeight)
    {
        m_position = ReturnPoint;
        updateBoxes();
        placeNode();
        m_velocity.y = 0.f;
    }

    const float speedSquared = m_velocity.x * m_velocity.x + m_velocity.y * m_velocity.y;
    if (speedSquared > 0.f && speedSquared < 1.5f)
        m_velocity = {};

    for (auto& attached : m_attached)
        attached.first->setPosition(getCentre() + attached.second - attached.first->m_halfSize);

    placeNode();

    if (m_pending)
        m_behaviour = std::move(m_pending);

    if (m_energy < 0.f)
        kill();
    else if (m_energy < m_maxEnergy)
        m_energy += dt * m_maxEnergy;

    if (m_hooks->takeInvincibleEnded())
        m_protected = false;

    if (m_spawnProtection)
    {
        m_protectionTime += dt;
        const float limit = m_longProtection ? LongProtectionSeconds : SpawnProtectionSeconds;
        if (m_protectionTime > limit || m_hooks->spawnProtectionCancelled())
        {
            m_spawnProtection = false;
            m_longProtection = false;
            m_hooks->clearSpawnProtectionCancel();
            Notification ended = Notification::node(Notification::NodeAction::ProtectionEnded);
            ended.payload.node.position = m_position;
            notify(this, ended);
        }
    }
}
