// Built into physics_tests, which links physics and core alone: the world
// must make and step every kind of body with no game behind it.

#include "BodyBehaviour.hpp"
#include "BodyHooks.hpp"
#include "CollisionWorld.hpp"
#include "Notification.hpp"
#include "Observer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
using Body = CollisionWorld::Body;
using NodeAction = Notification::NodeAction;

constexpr float Dt = 1.f / 60.f;
constexpr float FloorTop = 1000.f;
constexpr float FloorBottom = 1060.f;

template <typename Behaviour>
bool is(const Body& body)
{
    return dynamic_cast<const Behaviour*>(&body.getBehaviour()) != nullptr;
}

struct NodeActions : Observer
{
    void onNotify(const Subject*, const Notification& notification) override
    {
        if (notification.type == Notification::Type::Node)
            ++heard[notification.payload.node.action];
    }
    std::map<NodeAction, int> heard;
};

// A floor and one body of every type above it, in a world given no hooks.
class WorldWithoutGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.setGravity({0.f, 70.f});
        Body* floor = world.addBody(Body::Solid, {1920.f, 60.f}, 0);
        floor->setPosition({0.f, FloorTop});
    }

    Body& add(std::uint32_t type, sf::Vector2f topLeft, sf::Vector2f size)
    {
        Body* body = world.addBody(type, size, 0);
        body->setPosition(topLeft);
        body->addObserver(&actions);
        return *body;
    }

    CollisionWorld world;
    NodeActions actions;
};

TEST_F(WorldWithoutGame, EveryBodyTypeIsMadeAndSteps)
{
    struct Case
    {
        const char* name;
        std::uint32_t type;
        sf::Vector2f topLeft, size;
        bool inert;
    };
    const Case cases[] = {
        {"block", Body::Block, {100.f, 900.f}, {60.f, 60.f}, false},
        {"water", Body::Water, {300.f, 970.f}, {200.f, 40.f}, false},
        {"hat", Body::FreeForm, {600.f, 960.f}, {30.f, 20.f}, false},
        {"player", Body::Player, {800.f, 900.f}, {40.f, 64.f}, true},
        {"enemy", Body::Npc, {1000.f, 900.f}, {43.f, 64.f}, true},
        {"item", Body::Item, {1200.f, 900.f}, {40.f, 40.f}, true},
    };
    std::vector<Body*> bodies;
    for (const Case& c : cases)
        bodies.push_back(&add(c.type, c.topLeft, c.size));

    // The game's kinds, without the game: nothing holds them, and they fall
    // through the floor before the edge of the world puts them back.
    std::map<const Body*, int> fellThroughAt;
    for (int step = 1; step <= 300; ++step)
    {
        world.step(Dt);
        for (const Body* body : bodies)
            if (body->getPosition().y > FloorBottom && !fellThroughAt.count(body))
                fellThroughAt[body] = step;
    }

    ASSERT_EQ(world.getBodies().size(), bodies.size() + 1);
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        const Case& c = cases[i];
        const Body& body = *bodies[i];
        EXPECT_EQ(body.getType(), c.type) << c.name;
        EXPECT_EQ(is<InertBehaviour>(body), c.inert) << c.name;
        EXPECT_EQ(fellThroughAt.count(&body) != 0, c.inert) << c.name;
        if (!c.inert)
        {
            EXPECT_NEAR(body.getPosition().y + body.getSize().y, FloorTop, 2.f) << c.name << " rests on the floor";
        }
    }
    EXPECT_TRUE(is<BlockBehaviourGround>(*bodies[0]));
    EXPECT_TRUE(is<WaterBehaviourGround>(*bodies[1]));
}

TEST_F(WorldWithoutGame, TheRunReadsAsEmpty)
{
    Body& player = add(Body::Player, {800.f, 500.f}, {40.f, 64.f});
    Body& enemy = add(Body::Npc, {1000.f, 500.f}, {43.f, 64.f});
    EXPECT_FALSE(player.isProtected()) << "no invincibility carried over";
    EXPECT_TRUE(player.hasSpawnProtection());
    EXPECT_FALSE(enemy.isImmortal());
    EXPECT_FALSE(enemy.isMutant());

    // Spawn protection still runs out after 4 s; nothing cancels it early.
    for (int step = 0; step < 235; ++step)
    {
        player.update(Dt);
        ASSERT_TRUE(player.hasSpawnProtection()) << step;
    }
    for (int step = 0; step < 10; ++step)
        player.update(Dt);
    EXPECT_FALSE(player.hasSpawnProtection());
    EXPECT_EQ(actions.heard[NodeAction::ProtectionEnded], 1);

    enemy.setMutant(true);
    enemy.kill();
    EXPECT_TRUE(enemy.isDead());
    EXPECT_EQ(actions.heard[NodeAction::Died], 1);
}

// Hooks that make every enemy immortal and every player invincible, and log
// whom they were asked to give a first behaviour.
class EveryoneProtected : public BodyHooks
{
public:
    std::unique_ptr<BodyBehaviour> makeFirstBehaviour(Body& body) override
    {
        asked.push_back(body.getType());
        return BodyHooks::makeFirstBehaviour(body);
    }
    bool playerStartsInvincible() const override { return true; }
    bool takeImmortal() override { return true; }

    std::vector<std::uint32_t> asked;
};

TEST(WorldHooks, BodiesAskTheHooksOfTheirOwnWorld)
{
    EveryoneProtected hooks;
    CollisionWorld guarded(hooks);
    CollisionWorld plain;
    for (std::uint32_t type :
         {Body::Block, Body::Solid, Body::Player, Body::Npc, Body::Item, Body::Water, Body::FreeForm})
    {
        guarded.addBody(type, {40.f, 40.f}, 0);
        plain.addBody(type, {40.f, 40.f}, 0);
    }
    EXPECT_EQ(hooks.asked, (std::vector<std::uint32_t>{Body::Player, Body::Npc, Body::Item}))
        << "the world's own kinds need no game";

    const auto find = [](const CollisionWorld& world, std::uint32_t type) -> const Body& {
        for (const auto& body : world.getBodies())
            if (body->getType() == type)
                return *body;
        throw std::logic_error("no such body");
    };
    EXPECT_TRUE(find(guarded, Body::Player).isProtected());
    EXPECT_TRUE(find(guarded, Body::Npc).isImmortal());
    EXPECT_FALSE(find(plain, Body::Player).isProtected()) << "another world's hooks are not these";
    EXPECT_FALSE(find(plain, Body::Npc).isImmortal());

    // A body made on its own asks the hooks it is handed, or none.
    Body alone(Body::Npc, {40.f, 40.f}, 0, hooks);
    EXPECT_TRUE(alone.isImmortal());
    EXPECT_FALSE(Body(Body::Npc, {40.f, 40.f}, 0).isImmortal());
}
} // namespace
