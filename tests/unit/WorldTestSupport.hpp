#ifndef QUARROWIND_WORLDTESTSUPPORT_HPP
#define QUARROWIND_WORLDTESTSUPPORT_HPP

#include "BodyBehaviour.hpp"
#include "CollisionWorld.hpp"
#include "GameHooks.hpp"
#include "GameProgress.hpp"
#include "Node.hpp"
#include "Notification.hpp"
#include "NpcBehaviour.hpp"
#include "Observer.hpp"
#include "PlayerBehaviour.hpp"
#include "Scene.hpp"
#include "SteadyClock.hpp"
#include "Subject.hpp"

#include <SFML/Graphics/Drawable.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace test
{
// Keeps every notification it hears, with its sender.
class Recorder : public Observer
{
public:
    struct Entry
    {
        const Subject* sender;
        Notification notification;
    };

    void onNotify(const Subject* sender, const Notification& notification) override
    {
        entries.push_back({sender, notification});
    }

    std::vector<Notification::NodeAction> nodeActions() const
    {
        std::vector<Notification::NodeAction> actions;
        for (const Entry& entry : entries)
            if (entry.notification.type == Notification::Type::Node)
                actions.push_back(entry.notification.payload.node.action);
        return actions;
    }

    std::vector<Notification::PlayerAction> playerActions() const
    {
        std::vector<Notification::PlayerAction> actions;
        for (const Entry& entry : entries)
            if (entry.notification.type == Notification::Type::Player)
                actions.push_back(entry.notification.payload.player.action);
        return actions;
    }

    std::vector<Notification::SpriteState> spriteStates() const
    {
        std::vector<Notification::SpriteState> states;
        for (const Entry& entry : entries)
            if (entry.notification.type == Notification::Type::Sprite)
                states.push_back(entry.notification.payload.sprite.state);
        return states;
    }

    std::vector<Notification::BlockSound> blockSounds() const
    {
        std::vector<Notification::BlockSound> sounds;
        for (const Entry& entry : entries)
            if (entry.notification.type == Notification::Type::Block)
                sounds.push_back(entry.notification.payload.block.sound);
        return sounds;
    }

    std::size_t count(Notification::NodeAction action) const
    {
        std::size_t n = 0;
        for (const Entry& entry : entries)
            n += entry.notification.isNode(action) ? 1 : 0;
        return n;
    }

    std::size_t count(Notification::PlayerAction action) const
    {
        std::size_t n = 0;
        for (const Entry& entry : entries)
            n += entry.notification.isPlayer(action) ? 1 : 0;
        return n;
    }

    const Notification* find(Notification::NodeAction action) const
    {
        for (const Entry& entry : entries)
            if (entry.notification.isNode(action))
                return &entry.notification;
        return nullptr;
    }

    const Notification* find(Notification::PlayerAction action) const
    {
        for (const Entry& entry : entries)
            if (entry.notification.isPlayer(action))
                return &entry.notification;
        return nullptr;
    }

    std::vector<Entry> entries;
};

// Whether the body's behaviour (or pending one) is of that kind.
template <typename Behaviour>
bool is(const BodyBehaviour* behaviour)
{
    return dynamic_cast<const Behaviour*>(behaviour) != nullptr;
}

// Replaces the steady clock with a hand-driven one for its lifetime.
class FakeClock
{
public:
    FakeClock()
    {
        SteadyClock::setSource([this] { return m_now; });
    }
    ~FakeClock() { SteadyClock::setSource(nullptr); }
    void advanceMilliseconds(double ms) { m_now += static_cast<std::int64_t>(ms * 1e6); }

private:
    std::int64_t m_now = 1000000000;
};

// Lets a node relay sprite, block and free-form events without drawing.
struct NoDrawing : sf::Drawable
{
    void draw(sf::RenderTarget&, sf::RenderStates) const override {}
};

// A node at the top-left with a body of that type in the world; the body's
// value is the sub-type, as the room builder makes them.
inline std::unique_ptr<Node> nodeWithBody(CollisionWorld& world, const sf::Drawable& picture, std::uint32_t type,
                                          sf::Vector2f topLeft, sf::Vector2f size, std::uint32_t category,
                                          std::int32_t subType)
{
    auto node = std::make_unique<Node>();
    node->setPosition(topLeft);
    node->setCategory(category);
    node->setSubType(subType);
    node->setDrawable(&picture);
    node->setCollisionBody(world.addBody(type, size, subType));
    return node;
}

// Does nothing: keeps a body where the test puts it.
class Passive : public BodyBehaviour
{
public:
    using BodyBehaviour::BodyBehaviour;
    void update(float) override { setVelocity({}); }
    void onCollision(const Manifold&, CollisionWorld::Body&) override {}
};

// Does nothing at all: the body keeps the velocity the test gives it.
class Drifting : public BodyBehaviour
{
public:
    using BodyBehaviour::BodyBehaviour;
    void update(float) override {}
    void onCollision(const Manifold&, CollisionWorld::Body&) override {}
};

// A small room: a world with the game's gravity and hooks, and nodes for its
// bodies, each with a recorder of what the node relays.
class WorldTest : public ::testing::Test
{
protected:
    static constexpr float Dt = 1.f / 60.f;

    WorldTest() : WorldTest(gameHooks) {}
    // A world whose bodies ask the given hooks; the nodes still ask the game's.
    explicit WorldTest(BodyHooks& bodyHooks) : world(bodyHooks), m_bodyHooks(bodyHooks) {}

    struct Thing
    {
        Node* node;
        CollisionWorld::Body* body;
        Recorder* heard;
    };

    void SetUp() override
    {
        GameProgress::resetToProgramStart();
        PlayerBehaviour::resetShared();
        CollisionWorld::Body::seedRandom(1);
        NpcBehaviour::seedRandom(1);
        Node::seedRandom(1);
        world.setGravity({0.f, 70.f});
    }

    void TearDown() override
    {
        GameProgress::resetToProgramStart();
        PlayerBehaviour::resetShared();
    }

    // nodeWithBody, and a recorder of what the node relays.
    Thing add(std::uint32_t type, sf::Vector2f topLeft, sf::Vector2f size, std::uint32_t category = 0,
              std::int32_t subType = 0)
    {
        std::unique_ptr<Node> node = nodeWithBody(world, m_picture, type, topLeft, size, category, subType);
        // Of the scene, for its hooks, but in none of its layers: the test
        // keeps the node.
        node->setScene(&scene);
        m_recorders.push_back(std::make_unique<Recorder>());
        node->addObserver(m_recorders.back().get());
        m_nodes.push_back(std::move(node));
        return {m_nodes.back().get(), m_nodes.back()->getCollisionBody(), m_recorders.back().get()};
    }

    // A player body without spawn protection, ready to be hurt.
    Thing addPlayer(sf::Vector2f topLeft, std::uint32_t category = 1)
    {
        Thing player = add(CollisionWorld::Body::Player, topLeft, {40.f, 64.f}, category);
        player.body->setSpawnProtection(false);
        return player;
    }

    Thing addFloor(float top = 1000.f) { return add(CollisionWorld::Body::Solid, {0.f, top}, {1920.f, 60.f}); }

    // Puts a behaviour in place at once (through one update of no time).
    template <typename Behaviour>
    Behaviour& install(CollisionWorld::Body& body)
    {
        auto behaviour = std::make_unique<Behaviour>(&body);
        Behaviour& raw = *behaviour;
        const sf::Vector2f velocity = body.getVelocity();
        body.setPendingBehaviour(std::move(behaviour));
        body.update(0.f);
        body.setVelocity(velocity);
        return raw;
    }

    // Starts again with an empty room, for tables of scenarios.
    void freshWorld()
    {
        m_nodes.clear();
        m_recorders.clear();
        world.~CollisionWorld();
        new (&world) CollisionWorld(m_bodyHooks);
        world.setGravity({0.f, 70.f});
        PlayerBehaviour::resetShared();
    }

    // As the scene does after each step: nodes whose body died go, and the
    // world erases their bodies at its next step.
    void sweepDead()
    {
        for (std::unique_ptr<Node>& node : m_nodes)
            if (node && node->getCollisionBody() && node->getCollisionBody()->isDead())
                node.reset();
    }

    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            world.step(Dt);
            sweepDead();
        }
    }

    GameHooks gameHooks;
    CollisionWorld world;
    Scene scene{gameHooks};

private:
    BodyHooks& m_bodyHooks;
    NoDrawing m_picture;
    std::vector<std::unique_ptr<Recorder>> m_recorders;
    std::vector<std::unique_ptr<Node>> m_nodes;
};
} // namespace test

#endif
