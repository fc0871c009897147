// Particle systems without pictures: emission, motion, fading, stopping, and
// which burst each notification asks for.

#include "Category.hpp"
#include "CollisionWorld.hpp"
#include "Node.hpp"
#include "ParticleController.hpp"
#include "ParticleSystem.hpp"
#include "SteadyClock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

namespace
{
using NodeAction = Notification::NodeAction;
constexpr float step = 1.f / 60.f;

// The steady clock at `now`, moved by the test; the real clock comes back
// however the test ends.
struct HandClock
{
    HandClock()
    {
        SteadyClock::setSource([this] { return now; });
    }
    ~HandClock() { SteadyClock::setSource(nullptr); }
    HandClock(const HandClock&) = delete;
    HandClock& operator=(const HandClock&) = delete;

    std::int64_t now = 0;
};

// Other tests lean on these defaults: the fade values assume a lifetime of 2 s, and the
// single-particle tests a burst size of 1.
TEST(ParticleSystem, StartsAsMade)
{
    const ParticleSystem system(ParticleSystem::Spark);
    EXPECT_EQ(system.getKind(), ParticleSystem::Spark);
    EXPECT_FALSE(system.isEmitting());
    EXPECT_EQ(system.getParticleSize(), sf::Vector2f(4.f, 4.f));
    EXPECT_EQ(system.getLifetime(), 2.f);
    EXPECT_EQ(system.getBurstSize(), 1u);
    EXPECT_EQ(system.getColour(), sf::Color::White);
    EXPECT_EQ(system.getBlendMode(), sf::BlendAdd);
    EXPECT_EQ(system.getTexture(), nullptr);
}

// Every burst duration that a notification asks for shows its particles,
// on a machine that keeps up and on one that falls far behind.
TEST(ParticleSystem, ShortBurstsStillEmit)
{
    HandClock clock;
    std::int64_t& now = clock.now;
    for (const float duration : {0.02f, 0.03f, 0.1f})
    {
        for (const bool slow : {false, true})
        {
            ParticleSystem system(ParticleSystem::DustPuff);
            system.setBurstSize(5);
            system.setEmissionDuration(duration);
            system.start();
            if (slow)
                now += 150000000; // 150 ms behind
            system.update(step);
            EXPECT_EQ(system.getParticleCount(), 5u) << duration << (slow ? " slow" : " fast");
            if (slow)
            {
                EXPECT_FALSE(system.isEmitting()) << "the clock shows the duration has passed";
            }
        }
    }
}

// A burst emits as often as its rate and its duration give (30 a second
// gathered step by step, until its clock passes the duration), and at least
// once; the first emission comes at once and is one of that number.
TEST(ParticleSystem, BurstLengthGivesTheNumberOfEmissions)
{
    struct Case
    {
        float duration;
        bool startedInStep; // the clock starts in the step of the first update
        std::size_t emissions;
    };
    // 0.1 s: dust, sparks and her death; 0.03 s: spray; 0.02 s: splashes.
    // A clock started within the step lags the gathered time by one step.
    const Case cases[] = {
        {0.1f, false, 3}, {0.03f, false, 1}, {0.02f, false, 1}, {0.1f, true, 4}, {0.03f, true, 1}, {0.02f, true, 1},
    };
    HandClock clock;
    std::int64_t& now = clock.now;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.duration) + (c.startedInStep ? " s, started in the step" : " s"));
        ParticleSystem system(ParticleSystem::DustPuff);
        system.setBurstSize(5);
        system.setEmissionDuration(c.duration);
        system.start();
        if (!c.startedInStep)
            now += 16666667;
        system.update(step);
        EXPECT_EQ(system.getParticleCount(), 5u) << "the first emission at once";
        for (int i = 0; i < 30 && system.isEmitting(); ++i)
        {
            now += 16666667;
            system.update(step);
        }
        EXPECT_FALSE(system.isEmitting());
        EXPECT_EQ(system.getParticleCount(), 5u * c.emissions);
    }
}

// Three updates gather 0.12 s, which holds three whole intervals of 1/30 s. The immediate first
// burst counts as one of the three and does not come on top.
TEST(ParticleSystem, BurstsFollowTheRateAfterTheFirst)
{
    ParticleSystem system(ParticleSystem::DustPuff);
    system.setBurstSize(2);
    system.start();
    // 30 bursts a second, one per 1/30 s gathered; the first of them at once.
    for (int i = 0; i < 3; ++i)
        system.update(0.04f);
    EXPECT_EQ(system.getParticleCount(), 2u * 3);
    EXPECT_TRUE(system.isEmitting()) << "a duration of 0 emits until stopped";
}

TEST(ParticleSystem, ReusedSystemStartsWithAnEmptyAccumulator)
{
    ParticleSystem system(ParticleSystem::Spark);
    system.setBurstSize(3);
    system.start();
    system.update(0.03f); // the first burst, and 0.03 s gathered
    ASSERT_EQ(system.getParticleCount(), 3u);
    system.stop();

    // Starting again must drop the 0.03 s gathered before. Kept, they would make 0.047 s with the
    // next step, more than one interval, and could bring a second burst. The 3 old particles
    // outlive the stop, hence 6 in all.
    system.start();
    system.update(step);
    EXPECT_EQ(system.getParticleCount(), 6u) << "only the new burst's first one";
}

TEST(ParticleSystem, ParticlesMoveThenAffectorsApplyThenTheyFadeAndGo)
{
    ParticleSystem system(ParticleSystem::DustPuff);
    system.setPosition({50.f, 50.f});
    system.setVelocity({100.f, 0.f});
    system.setParticleSize({10.f, 4.f});
    system.setColour(sf::Color(10, 20, 30, 200));
    system.addAffector(ForceAffector{{0.f, 100.f}});
    system.start();
    // Emits the one particle. The update that creates it neither moves nor ages it, or x would be
    // 101 and not 100 after the next one.
    system.update(0.01f);
    // Stopped at once, so the later, longer updates add no further particles.
    system.stop();
    ASSERT_EQ(system.getParticleCount(), 1u);

    system.update(0.5f);
    // The reference is used across the next updates as well, which works only while the particle
    // is alive; it is last read before the particle is removed.
    const Particle& particle = system.getParticles().front();
    // x is 50 + 100 * 0.5 = 100. Had the force acted first, y would already be 75; instead it only
    // changes the velocity, by 100 * 0.5 = 50, for the next update.
    EXPECT_EQ(particle.getPosition(), sf::Vector2f(100.f, 50.f)) << "moved with the velocity it had";
    EXPECT_EQ(particle.velocity, sf::Vector2f(100.f, 50.f));

    // Three quarters of its life left: alpha 191, whatever the colour's own.
    const sf::VertexArray& quad = system.getVertices();
    ASSERT_EQ(quad.getVertexCount(), 4u);
    // Half of the 10 x 4 size to either side of the centre (100, 50), clockwise from the top left.
    const sf::Vector2f corners[4] = {{95.f, 48.f}, {105.f, 48.f}, {105.f, 52.f}, {95.f, 52.f}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(quad[i].position, corners[i]) << i;
        EXPECT_EQ(quad[i].color, sf::Color(10, 20, 30, 191)) << i;
    }

    system.update(0.5f);
    EXPECT_EQ(particle.getPosition(), sf::Vector2f(150.f, 75.f));
    // Half of its life is left: 255 * 0.5 = 127.5, cut down to 127.
    EXPECT_EQ(system.getVertices()[0].color.a, 127);

    system.update(1.f); // life reaches 0: drawn fully faded, gone at the next update
    EXPECT_EQ(system.getVertices()[0].color.a, 0);
    system.update(step);
    EXPECT_EQ(system.getParticleCount(), 0u);
}

// The quad is scaled before it is turned. The other way round, the corner (-1, -1) would turn to
// (1, -1) and then stretch to (3, -1).
TEST(ParticleSystem, RotationAndScaleShapeTheQuad)
{
    ParticleSystem system(ParticleSystem::Sparkle);
    system.setParticleSize({2.f, 2.f});
    system.addAffector(RotateAffector{90.f});
    system.addAffector(ScaleAffector{{2.f, 0.f}});
    system.start();
    system.update(step);
    system.stop();
    system.update(1.f); // a quarter turn, and scale (3, 1)
    const sf::VertexArray& quad = system.getVertices();
    // Corner (-1, -1) scaled to (-3, -1), then turned: (1, -3).
    EXPECT_NEAR(quad[0].position.x, 1.f, 1e-4f);
    // Compared with a tolerance, since the sine and cosine of a quarter turn are not exact in
    // floating point.
    EXPECT_NEAR(quad[0].position.y, -3.f, 1e-4f);
}

TEST(ParticleSystem, RandomVelocitiesComeFromTheList)
{
    const std::vector<sf::Vector2f> list = {{1.f, 2.f}, {3.f, 4.f}, {5.f, 6.f}};
    ParticleSystem system(ParticleSystem::DustPuff);
    system.setRandomVelocities(list);
    system.setBurstSize(60);
    system.start();
    system.update(step);
    // Pairs are used because sf::Vector2f has no ordering, which a set needs.
    std::set<std::pair<float, float>> seen;
    for (const Particle& particle : system.getParticles())
        seen.insert({particle.velocity.x, particle.velocity.y});
    EXPECT_EQ(seen.size(), 3u) << "60 draws reach every entry";
    // The other half of the check: nothing outside the list, such as a mix of two entries, may
    // turn up.
    for (const auto& velocity : seen)
        EXPECT_NE(std::find(list.begin(), list.end(), sf::Vector2f(velocity.first, velocity.second)), list.end());

    // A list of one entry is the smallest allowed, and the draw can then only return that entry.
    ParticleSystem single(ParticleSystem::DustPuff);
    single.setRandomVelocities({{7.f, 8.f}});
    single.start();
    single.update(step);
    EXPECT_EQ(single.getParticles().front().velocity, sf::Vector2f(7.f, 8.f));
}

// An empty list leaves nothing to draw from, and a lifetime of 0 has no share left by which to
// fade. The parentheses are escaped because the text is matched as a regular expression.
TEST(ParticleSystemDeathTest, ListAndLifetimePreconditions)
{
    ParticleSystem system(ParticleSystem::DustPuff);
    EXPECT_DEATH(system.setRandomVelocities({}), "randVelocities.size\\(\\)");
    EXPECT_DEATH(system.setLifetime(0.f), "time > 0");
}

TEST(ParticleSystem, FollowsItsNodeUntilItDiesOrAHatIsLost)
{
    CollisionWorld::Body body(CollisionWorld::Body::Player, {40.f, 60.f}, 0);
    Node player, other;
    player.setPosition(100.f, 100.f);
    // Gives the node a size. The particles follow its centre, (100 + 20, 100 + 30), not its
    // top-left corner.
    player.setCollisionBody(&body);
    ParticleSystem sparkle(ParticleSystem::Sparkle);
    sparkle.follow(&player);
    player.addObserver(&sparkle);
    // It listens to both nodes, so it has to tell by the sender whose death it hears.
    other.addObserver(&sparkle);
    sparkle.start();
    sparkle.update(step);
    EXPECT_EQ(sparkle.getPosition(), sf::Vector2f(120.f, 130.f));
    EXPECT_EQ(sparkle.getParticles().back().getPosition(), sf::Vector2f(120.f, 130.f));

    other.notify(Notification::node(NodeAction::Died));
    EXPECT_TRUE(sparkle.isEmitting()) << "someone else's death";
    player.notify(Notification::node(NodeAction::Died));
    EXPECT_FALSE(sparkle.isEmitting());
    // The link is dropped together with the emission, so the system keeps no pointer to a node
    // that may soon be destroyed. It has to be told to follow again before its next use.
    EXPECT_EQ(sparkle.getFollowed(), nullptr);

    // A lost hat stops it, whoever sends it; the particles out live on.
    sparkle.follow(&player);
    sparkle.start();
    sparkle.update(step);
    const std::size_t out = sparkle.getParticleCount();
    other.notify(Notification::player(Notification::PlayerAction::HatLost, 2));
    EXPECT_FALSE(sparkle.isEmitting());
    EXPECT_EQ(sparkle.getFollowed(), nullptr);
    EXPECT_EQ(sparkle.getParticleCount(), out);
}

TEST(ParticleBursts, EachNotificationAsksForItsBurst)
{
    struct Case
    {
        const char* what;
        Notification notification;
        // If false, the columns after it are not read.
        bool burst;
        ParticleSystem::Kind kind;
        std::uint32_t size;
        float duration;
        sf::Vector2f position;
        std::optional<sf::Color> colour;
    };
    const sf::Vector2f at(300.f, 400.f);
    // For a liquid contact, otherSubType holds the kind of liquid, which selects both burst and
    // colour; it stays 0 where it plays no part.
    const auto node = [at](NodeAction action, std::uint32_t category, std::int32_t otherSubType = 0) {
        Notification n = Notification::node(action);
        n.payload.node.category = category;
        n.payload.node.otherSubType = otherSubType;
        n.payload.node.position = at;
        return n;
    };
    Notification hat = Notification::player(Notification::PlayerAction::HatTaken, 1);
    hat.payload.player.position = at;
    // The spray starts 30 above the contact point; y grows downwards, so 400 becomes 370.
    const sf::Vector2f above(300.f, 370.f);
    using K = ParticleSystem::Kind;
    // No colour means that the burst does not ask for one of its own.
    const std::optional<sf::Color> none;

    // Liquids 1 to 3 give a tinted splash, while both 6 and 0 give the red spray. Among deaths
    // only player one and enemies have their own burst; player two gets the same short puff as a
    // block.
    const Case cases[] = {
        {"added player", node(NodeAction::Added, Category::PlayerOne), true, K::DustPuff, 5, 0.1f, at, none},
        {"added item", node(NodeAction::Added, Category::Item), true, K::DustPuff, 5, 0.1f, at, none},
        {"added light", node(NodeAction::Added, Category::Light), true, K::DustPuff, 5, 0.1f, at, none},
        {"added uncategorised", node(NodeAction::Added, 0), false, {}, 0, 0.f, {}, none},
        {"added block", node(NodeAction::Added, Category::Block), false, {}, 0, 0.f, {}, none},
        {"added enemy", node(NodeAction::Added, Category::Npc), false, {}, 0, 0.f, {}, none},
        {"added solid", node(NodeAction::Added, Category::Solid), false, {}, 0, 0.f, {}, none},
        {"added water", node(NodeAction::Added, Category::Water), false, {}, 0, 0.f, {}, none},
        {"player one died", node(NodeAction::Died, Category::PlayerOne), true, K::PlayerParticle, 1, 0.1f, at, none},
        {"enemy died", node(NodeAction::Died, Category::Npc), true, K::Spark, 6, 0.1f, at, none},
        {"block died", node(NodeAction::Died, Category::Block), true, K::DustPuff, 5, 0.02f, at, none},
        {"player two died", node(NodeAction::Died, Category::PlayerTwo), true, K::DustPuff, 5, 0.02f, at, none},
        {"water", node(NodeAction::LiquidContact, 0, 1), true, K::WaterSplash, 6, 0.02f, at,
         sf::Color(96, 172, 222, 70)},
        {"red liquid", node(NodeAction::LiquidContact, 0, 2), true, K::WaterSplash, 6, 0.02f, at,
         sf::Color(255, 0, 0, 70)},
        {"green liquid", node(NodeAction::LiquidContact, 0, 3), true, K::WaterSplash, 6, 0.02f, at,
         sf::Color(0, 255, 0, 70)},
        {"spring", node(NodeAction::LiquidContact, 0, 6), true, K::RedSpray, 7, 0.03f, above, none},
        {"liquid 0", node(NodeAction::LiquidContact, 0, 0), true, K::RedSpray, 7, 0.03f, above, none},
        {"killed", node(NodeAction::Killed, Category::Npc), false, {}, 0, 0.f, {}, none},
        {"hat taken", hat, true, K::Sparkle, 1, 0.f, at, none},
        {"hat lost", Notification::player(Notification::PlayerAction::HatLost, 1), false, {}, 0, 0.f, {}, none},
        {"game", Notification::game(Notification::GameAction::SpawningOff), false, {}, 0, 0.f, {}, none},
    };
    for (const Case& c : cases)
    {
        const std::optional<ParticleController::Burst> burst = ParticleController::burstFor(c.notification);
        ASSERT_EQ(burst.has_value(), c.burst) << c.what;
        // Leaves before the burst is read, as an empty optional must not be dereferenced.
        if (!burst)
            continue;
        EXPECT_EQ(burst->kind, c.kind) << c.what;
        EXPECT_EQ(burst->size, c.size) << c.what;
        EXPECT_EQ(burst->duration, c.duration) << c.what;
        EXPECT_EQ(burst->position, c.position) << c.what;
        EXPECT_EQ(burst->colour, c.colour) << c.what;
        // Only the sparkle moves with its sender. Its duration of 0 means that it emits until a
        // lost hat or the death of its node stops it.
        EXPECT_EQ(burst->followsSender, c.kind == K::Sparkle) << c.what;
    }
}
} // namespace
