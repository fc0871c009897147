// The particle controller loads its pictures and programs from the caches,
// so it needs a graphics context.

#include "Category.hpp"
#include "CollisionWorld.hpp"
#include "NeedsDisplay.hpp"
#include "Node.hpp"
#include "ParticleController.hpp"
#include "Scene.hpp"
#include "ShaderResource.hpp"
#include "SteadyClock.hpp"
#include "TextureResource.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cmath>

namespace
{
using NodeAction = Notification::NodeAction;

class ParticleControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        SteadyClock::setSource([this]() { return now; });
        controller.reset(new ParticleController(textures, shaders));
    }
    void TearDown() override { SteadyClock::setSource(nullptr); }

    static Notification died(std::uint32_t category, sf::Vector2f at)
    {
        Notification n = Notification::node(NodeAction::Died);
        n.payload.node.category = category;
        n.payload.node.position = at;
        return n;
    }

    // The particles' clock, in nanoseconds; the tests move it on.
    std::int64_t now = 0;
    TextureResource textures;
    ShaderResource shaders;
    // Declared after the two caches so that it is destroyed before them: its systems point at
    // pictures the texture cache owns.
    std::unique_ptr<ParticleController> controller;
};

TEST_F(ParticleControllerTest, EachKindGetsItsPicturesProgramAndLook)
{
    struct Case
    {
        ParticleSystem::Kind kind;
        const char* texture;
        const char* normalMap;
        std::int32_t shader;
        float lifetime;
        sf::Vector2f size;
        sf::BlendMode blend;
        std::size_t velocities;
    };
    const Case cases[] = {
        {ParticleSystem::DustPuff, "dust_puff.png", nullptr, 0, 1.f, {10, 10}, sf::BlendAdd, 12},
        {ParticleSystem::Spark, "particle2.png", "particle2_normal.png", 1, 2.f, {4, 4}, sf::BlendAdd, 11},
        {ParticleSystem::WaterSplash,
         "water_splash.png",
         "water_splash_normal.png",
         4,
         1.2f,
         {4, 9},
         sf::BlendAlpha,
         7},
        // The player's particle is as large as its (here: default 20 x 20) picture.
        {ParticleSystem::PlayerParticle, "player_one_particle.png", nullptr, 0, 3.f, {20, 20}, sf::BlendAdd, 0},
        {ParticleSystem::Sparkle, "sparkle.png", nullptr, 0, 0.5f, {10, 10}, sf::BlendAdd, 12},
        {ParticleSystem::RedSpray, "water_splash.png", "water_splash_normal.png", 4, 1.5f, {5, 5}, sf::BlendAlpha, 12},
    };
    const std::string folder = "../Data/textures/particles/";
    for (const Case& c : cases)
    {
        const ParticleSystem& system = controller->createSystem(c.kind);
        EXPECT_EQ(system.getKind(), c.kind);
        EXPECT_EQ(system.getTexture(), &textures.get(folder + c.texture)) << c.kind;
        EXPECT_EQ(system.getNormalMap(), c.normalMap ? &textures.get(folder + c.normalMap) : nullptr) << c.kind;
        EXPECT_EQ(system.getShader(), shaders.get(c.shader)) << c.kind;
        EXPECT_EQ(system.getLifetime(), c.lifetime) << c.kind;
        EXPECT_EQ(system.getParticleSize(), c.size) << c.kind;
        EXPECT_EQ(system.getBlendMode(), c.blend) << c.kind;
        EXPECT_EQ(system.getVelocityList().size(), c.velocities) << c.kind;
        EXPECT_EQ(system.hasRandomVelocities(), c.velocities > 0) << c.kind;
        EXPECT_FALSE(system.isEmitting());
    }
    EXPECT_EQ(controller->getSystems().back()->getColour(), sf::Color(255, 0, 0, 30));
}

// Over a quarter second each kind's particle is pushed, spun and grown by
// its own amounts; the player's particle alone starts with one fixed speed.
TEST_F(ParticleControllerTest, EachKindMovesItsParticlesItsOwnWay)
{
    struct Case
    {
        ParticleSystem::Kind kind;
        sf::Vector2f force;  // per second
        float spin;          // degrees per second
        sf::Vector2f growth; // scale per second
    };
    const Case cases[] = {
        {ParticleSystem::DustPuff, {0.f, -20.f}, 40.f, {4.f, 2.f}},
        {ParticleSystem::Spark, {0.f, 3500.f}, 380.f, {25.5f, 25.5f}},
        {ParticleSystem::WaterSplash, {0.f, 1500.f}, 0.f, {1.f, 8.5f}},
        {ParticleSystem::PlayerParticle, {0.f, 20.f}, 0.f, {0.f, 0.f}},
        {ParticleSystem::Sparkle, {0.f, 20.f}, 140.f, {2.f, 2.f}},
        {ParticleSystem::RedSpray, {0.f, -80.f}, 0.f, {4.f, 2.f}},
    };
    constexpr float Dt = 0.25f;
    for (const Case& c : cases)
    {
        ParticleSystem& system = controller->createSystem(c.kind);
        system.setBurstSize(1);
        system.start();
        system.update(0.f);
        ASSERT_FALSE(system.getParticles().empty()) << c.kind;
        const Particle first = system.getParticles().front();
        if (c.kind == ParticleSystem::PlayerParticle)
        {
            EXPECT_EQ(first.velocity, sf::Vector2f(12.f, -100.f));
        }
        system.update(Dt);
        const Particle& later = system.getParticles().front();
        EXPECT_NEAR(later.velocity.x - first.velocity.x, c.force.x * Dt, 1e-3f) << c.kind;
        EXPECT_NEAR(later.velocity.y - first.velocity.y, c.force.y * Dt, 1e-3f) << c.kind;
        EXPECT_NEAR(std::fmod(later.getRotation() - first.getRotation() + 360.f, 360.f), std::fmod(c.spin * Dt, 360.f),
                    1e-3f)
            << c.kind;
        EXPECT_NEAR(later.getScale().x - first.getScale().x, c.growth.x * Dt, 1e-4f) << c.kind;
        EXPECT_NEAR(later.getScale().y - first.getScale().y, c.growth.y * Dt, 1e-4f) << c.kind;
    }
}

TEST_F(ParticleControllerTest, BusySystemsAreNotTakenAndIdleOnesAreReused)
{
    controller->onNotify(nullptr, died(Category::Npc, {100.f, 100.f}));
    // The clock has not moved since the first death, so the first system is still busy and a
    // second one has to be made.
    controller->onNotify(nullptr, died(Category::Npc, {500.f, 100.f}));
    ASSERT_EQ(controller->getSystems().size(), 2u) << "the first is still emitting";
    // The list holds pointers, so this reference stays good when a third system is added further
    // down.
    const ParticleSystem& first = *controller->getSystems()[0];
    EXPECT_EQ(first.getPosition(), sf::Vector2f(100.f, 100.f));
    EXPECT_EQ(controller->getSystems()[1]->getPosition(), sf::Vector2f(500.f, 100.f));

    controller->update(1.f / 60.f);
    EXPECT_EQ(first.getParticleCount(), 6u);
    // Emission ends by the clock and not by the steps: the two updates add up to only about 33 ms,
    // but 120 ms on the clock is past the 0.1 s a spark emits.
    now += 120000000; // 120 ms
    controller->update(1.f / 60.f);
    ASSERT_FALSE(first.isEmitting()) << "0.1 s passed on its clock";

    Notification splash = Notification::node(NodeAction::LiquidContact);
    // The sub type of the other party picks the splash's colour; 3 gives the green checked at the
    // end.
    splash.payload.node.otherSubType = 3;
    controller->onNotify(nullptr, splash);
    controller->onNotify(nullptr, died(Category::Npc, {700.f, 200.f}));
    ASSERT_EQ(controller->getSystems().size(), 3u) << "a splash has its own kind; the spark reuses the first";
    EXPECT_EQ(first.getPosition(), sf::Vector2f(700.f, 200.f));
    EXPECT_TRUE(first.isEmitting());
    EXPECT_EQ(controller->getSystems()[2]->getColour(), sf::Color(0, 255, 0, 70));
}

TEST_F(ParticleControllerTest, TakenHatSparklesAroundItsWearerUntilLost)
{
    CollisionWorld::Body body(CollisionWorld::Body::Player, {40.f, 60.f}, 0);
    Node player;
    player.setPosition(200.f, 300.f);
    player.setCollisionBody(&body);
    player.addObserver(controller.get());
    // Counted with the controller already in, so the one extra observer expected below was added
    // while HatTaken was being handled.
    const std::size_t observers = player.getObserverCount();

    player.notify(Notification::player(Notification::PlayerAction::HatTaken, 1));
    ASSERT_EQ(controller->getSystems().size(), 1u);
    const ParticleSystem& sparkle = *controller->getSystems()[0];
    EXPECT_EQ(sparkle.getKind(), ParticleSystem::Sparkle);
    EXPECT_EQ(sparkle.getFollowed(), &player);
    EXPECT_EQ(player.getObserverCount(), observers + 1) << "joined once the dispatch ended";

    body.setPosition({400.f, 100.f});
    now += 50000000; // 50 ms
    controller->update(1.f / 60.f);
    EXPECT_TRUE(sparkle.isEmitting()) << "no duration: until stopped";
    // The sparkle follows the centre of the body, not the node's own position of (200, 300): 400 +
    // 40 / 2 = 420 and 100 + 60 / 2 = 130.
    EXPECT_EQ(sparkle.getPosition(), sf::Vector2f(420.f, 130.f));

    player.notify(Notification::player(Notification::PlayerAction::HatLost, 1));
    EXPECT_FALSE(sparkle.isEmitting());
}

TEST_F(ParticleControllerTest, DrawsOnlySystemsThatHoldParticles)
{
    // The programs draw black until a scene hands them its light.
    Scene scene;
    scene.addShader(shaders.get(ShaderResource::VertexColourSpecular));
    scene.setAmbientColour({1.f, 1.f, 1.f});
    scene.update();
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(200, 100));
    // Draws the controller on black and counts the pixels that are no longer black. display() has
    // to come before getTexture(), or the texture may not hold the finished picture.
    const auto litPixels = [&] {
        target.clear(sf::Color::Black);
        target.draw(*controller);
        target.display();
        const sf::Image image = target.getTexture().copyToImage();
        int lit = 0;
        for (unsigned y = 0; y < 100; ++y)
            for (unsigned x = 0; x < 200; ++x)
                lit += image.getPixel(x, y) != sf::Color::Black ? 1 : 0;
        return lit;
    };
    // The system exists but has emitted nothing yet, so drawing it must leave the target black.
    controller->createSystem(ParticleSystem::DustPuff);
    EXPECT_EQ(litPixels(), 0);

    // An added item raises a dust puff, the same kind as the idle system above, so that one is
    // used and the list stays at one.
    Notification added = Notification::node(NodeAction::Added);
    added.payload.node.category = Category::Item;
    added.payload.node.position = {100.f, 50.f};
    controller->onNotify(nullptr, added);
    EXPECT_EQ(controller->getSystems().size(), 1u) << "the idle system was taken";
    controller->update(1.f / 60.f);
    // A low bar on purpose: one puff is 10 x 10, up to 100 pixels, and its picture may be partly
    // transparent.
    EXPECT_GT(litPixels(), 20);
}
} // namespace
