#include "Node.hpp"

#include "Camera.hpp"
#include "Category.hpp"
#include "NodeHooks.hpp"
#include "Scene.hpp"
#include "SoundIds.hpp"
#include "SteadyClock.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>

namespace
{
// Counts up for each node made. Scene orders its removals by this number, which does not depend on
// memory addresses as a pointer would.
std::uint64_t nextCreationIndex = 0;
} // namespace

Node::Node(const std::string& name) : m_name(name), m_creationIndex(nextCreationIndex++)
{
}

Node::~Node()
{
    // Scene::draw follows the camera's target, so the pointer must be gone before the node is.
    if (m_camera)
        m_camera->target = nullptr;
    if (m_collisionBody)
    {
        m_collisionBody->markDeleted();
        // Clears the body's link back, which would otherwise point at a destroyed node.
        m_collisionBody->setNode(nullptr);
        m_collisionBody = nullptr;
    }
}

const NodeHooks& Node::hooks() const
{
    return m_scene ? m_scene->getHooks() : NodeHooks::neutral();
}

void Node::seedRandom(std::uint32_t seed)
{
    Util::Random::seed(seed);
}

void Node::attachChild(Ptr child)
{
    GAME_ASSERT(child);
    child->m_parent = this;
    child->m_scene = m_scene;
    // A child's camera takes over only from the default one, so the first camera attached stays in
    // use.
    if (child->m_camera && m_scene && m_scene->getCamera() == &defaultCamera)
        m_scene->setCamera(child->m_camera);
    m_children.push_back(std::move(child));
}

Node::Ptr Node::detachChild(const Node& node)
{
    const auto found =
        std::find_if(m_children.begin(), m_children.end(), [&node](const Ptr& child) { return child.get() == &node; });
    if (found == m_children.end())
        return nullptr;
    Ptr child = std::move(*found);
    m_children.erase(found);
    child->m_parent = nullptr;
    child->m_scene = nullptr;
    return child;
}

// Looks through all direct children before going deeper, so a child named "a" is found ahead of a
// grandchild "a" in an earlier branch. The node's own name is not tested.
Node* Node::findChild(const std::string& name) const
{
    for (const Ptr& child : m_children)
        if (child->m_name == name)
            return child.get();
    for (const Ptr& child : m_children)
        if (Node* found = child->findChild(name))
            return found;
    return nullptr;
}

// Walks up to the root and puts each parent's transform on the left, so a point passes through the
// innermost transform first. A child at x = 5 under a parent moved to x = 100 ends at 105.
sf::Transform Node::getWorldTransform() const
{
    sf::Transform transform = sf::Transform::Identity;
    for (const Node* node = this; node; node = node->m_parent)
        transform = node->getTransform() * transform;
    return transform;
}

sf::Vector2f Node::getWorldPosition() const
{
    return getWorldTransform() * sf::Vector2f();
}

void Node::setCollisionBody(CollisionWorld::Body* body)
{
    if (m_collisionBody)
    {
        // The old body must not keep pointing here: its destructor would
        // otherwise clear the link to the new one.
        m_collisionBody->markDeleted();
        m_collisionBody->setNode(nullptr);
    }
    m_collisionBody = body;
    // Null merely unlinks. A new body is moved to the node's place, not the reverse, and is then
    // observed so that its events reach onNotify.
    if (body)
    {
        body->setNode(this);
        body->setPosition(getWorldPosition());
        body->addObserver(this);
    }
}

void Node::onBodyDestroyed(const CollisionWorld::Body& body)
{
    // A body replaced earlier may be destroyed later; the test keeps it from clearing the link to
    // its successor.
    if (m_collisionBody == &body)
        m_collisionBody = nullptr;
}

// Without a body it returns false and leaves velocity untouched.
bool Node::getTrackedVelocity(sf::Vector2f& velocity) const
{
    if (!m_collisionBody)
        return false;
    velocity = m_collisionBody->getRootVelocity();
    return true;
}

// Turns a world position into one relative to the parent: (300, 200) under a parent at (100, 50)
// gives (200, 150). Only the parent's position is taken off, not a rotation or scale.
void Node::followBody(sf::Vector2f topLeft)
{
    setPosition(topLeft - (m_parent ? m_parent->getWorldPosition() : sf::Vector2f()));
}

// Announces the start or end of a drag when one of the drag bits flips; other bits change
// silently.
void Node::setCategory(std::uint32_t category)
{
    if (category == m_category)
        return;

    using Action = Notification::PlayerAction;
    // True if the bit flips to the state nowSet; a bit that stays as it was gives false for both
    // values.
    const auto changed = [&](std::uint32_t bit, bool nowSet) {
        return ((m_category & bit) != 0) != nowSet && ((category & bit) != 0) == nowSet;
    };
    int player = 0;
    Action action = Action::None;
    // At most one notice goes out per call: player one comes before player two, and an end before
    // a start.
    if (changed(Category::DraggedByPlayerOne, false))
        player = 1, action = Action::DragEnded;
    else if (changed(Category::DraggedByPlayerOne, true))
        player = 1, action = Action::DragStarted;
    else if (changed(Category::DraggedByPlayerTwo, false))
        player = 2, action = Action::DragEnded;
    else if (changed(Category::DraggedByPlayerTwo, true))
        player = 2, action = Action::DragStarted;

    if (action != Action::None)
    {
        Notification drag = Notification::player(action, player);
        drag.payload.player.position = getWorldPosition();
        notify(drag);
    }
    // Stored after the notice is sent, so a listener that asks the node during it still gets the
    // old category.
    m_category = category;
}

void Node::onCommand(const Command& command, float dt)
{
    // Children attached during the pass, even by this node's own action,
    // wait for the next command.
    const std::size_t count = m_children.size();
    // One shared bit is enough to match. The node acts before its children do.
    if ((m_category & command.category) != 0)
        command.action(*this, dt);
    // The second test covers an action that removes children and leaves fewer than were counted.
    for (std::size_t i = 0; i < count && i < m_children.size(); ++i)
        m_children[i]->onCommand(command, dt);
}

// Names this node as the sender. Light and ParticleSystem compare the sender with the node they
// follow, so a relayed event must not carry the body's address.
void Node::notify(const Notification& notification)
{
    Subject::notify(this, notification);
}

void Node::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform *= getTransform();
    if (m_drawable)
    {
        // The blend mode goes into a copy, so it applies to this drawable and is not handed down
        // to the children.
        sf::RenderStates own = states;
        own.blendMode = m_blendMode;
        target.draw(*m_drawable, own);
    }
    for (const Ptr& child : m_children)
        target.draw(*child, states);
}

// Needs a body, so the relays that ask for the centre must not run on a node without one.
sf::Vector2f Node::getBodyCentre() const
{
    GAME_ASSERT(m_collisionBody);
    return m_collisionBody->getCentre();
}

void Node::onNotify(const Subject*, const Notification& notification)
{
    switch (notification.type)
    {
    case Notification::Type::Node: relayNodeEvent(notification); break;
    case Notification::Type::Player: relayPlayerEvent(notification); break;
    case Notification::Type::Sprite:
    case Notification::Type::Block:
    case Notification::Type::FreeForm:
        if (m_drawable)
            notify(notification);
        break;
    default: break;
    }
}

void Node::relayNodeEvent(Notification notification)
{
    using Action = Notification::NodeAction;
    Notification::NodeEvent& event = notification.payload.node;
    switch (event.action)
    {
    case Action::Died:
    {
        const sf::Vector2f centre = getBodyCentre();
        event.category = m_category;
        event.position = centre;
        notify(notification);
        if (m_category == Category::PlayerOne)
        {
            // The HUD has counted this death during the relay above.
            Notification death = Notification::player(hooks().livesLeft() < 0 ? Notification::PlayerAction::DiedGameOver
                                                                              : Notification::PlayerAction::Died,
                                                      1);
            death.payload.player.position = centre;
            notify(death);
            // Asked again: the death's own listeners may have changed it.
            if (hooks().livesLeft() == 0)
            {
                Notification alarm = Notification::request(Category::Sound);
                alarm.payload.request.soundId = SoundIds::AlarmLastLife;
                notify(alarm);
            }
        }
        break;
    }
    case Action::Killed:
        if (event.otherCategory == Category::Item)
        {
            relayPickUp(notification);
        }
        else
        {
            m_category &= ~static_cast<std::uint32_t>(Category::ReleasedBy);
            event.position = getBodyCentre();
            notify(notification);
        }
        break;
    case Action::LiquidContact: notify(notification); break;
    case Action::ProtectionEnded:
        event.category = m_category;
        notify(notification);
        break;
    default: break;
    }
}

void Node::relayPlayerEvent(Notification notification)
{
    Notification::PlayerEvent& event = notification.payload.player;
    if (event.action != Notification::PlayerAction::DragEnded
        && event.action != Notification::PlayerAction::BlockDropped)
    {
        event.player = static_cast<std::int32_t>(m_category);
        event.position = getBodyCentre();
    }
    notify(notification);
}

void Node::relayPickUp(const Notification& contact)
{
    if (!m_pickUpFilter.accept(SteadyClock::now()))
        return;
    const std::int32_t itemType = contact.payload.node.otherSubType;
    const std::int32_t code = hooks().pickUpCode(itemType, Util::Random::fileGenerator);
    if (code == NodeHooks::NoPickUp)
        return;
    Notification pickUp =
        Notification::player(Notification::PlayerAction::PickUp, static_cast<std::int32_t>(m_category));
    pickUp.payload.player.value = code;
    pickUp.payload.player.position = getBodyCentre();
    pickUp.itemType = itemType;
    notify(pickUp);
}
