#include "BodyBehaviour.hpp"
#include "Category.hpp"
#include "GameProgress.hpp"
#include "Node.hpp"
#include "NpcBehaviour.hpp"
#include "WorldTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Body = CollisionWorld::Body;
using NodeAction = Notification::NodeAction;
using SpriteState = Notification::SpriteState;

using test::is;

class NpcTest : public test::WorldTest
{
protected:
    // An enemy standing on the floor (top 1000) at x 600.
    Thing standingEnemy()
    {
        // The top at 936 plus the height of 64 puts the feet exactly on the floor at 1000.
        // Installing the behaviour already sends sprite states, so the log is emptied to leave
        // only what the test itself causes.
        Thing enemy = add(Body::Npc, {600.f, 936.f}, {43.f, 64.f}, Category::Npc);
        install<NpcBehaviourGround>(*enemy.body);
        enemy.heard->entries.clear();
        return enemy;
    }

    // A block just above the enemy, falling fast enough to land 10 px deep.
    Thing blockAbove(const Thing& enemy, std::uint32_t category)
    {
        // The block is 60 high and starts 61 above the enemy's top, which leaves a gap of 1 px. At
        // 600 px/s it travels about 10 px in a step, enough to pass the six-pixel crush limit of a
        // standing enemy. Its 60 px of width cover the enemy's 43 completely.
        const sf::Vector2f at = enemy.body->getPosition() + sf::Vector2f(-8.f, -61.f);
        Thing block = add(Body::Block, at, {60.f, 60.f}, category);
        block.body->setVelocity({0.f, 600.f});
        return block;
    }
};

TEST_F(NpcTest, FallingBlockCrushesAnEnemyAndCreditsThePlayerOfTheBlock)
{
    struct Case
    {
        std::uint32_t category;
        std::int32_t detail;
    };
    // Dragging and releasing give the same credit: detail is 1 or 2 for the player whose flag the
    // block carries, and 0 for a block nobody moved.
    const Case cases[] = {
        {Category::Block, 0},
        {Category::Block | Category::ReleasedByPlayerOne, 1},
        {Category::Block | Category::DraggedByPlayerOne, 1},
        {Category::Block | Category::ReleasedByPlayerTwo, 2},
        {Category::Block | Category::DraggedByPlayerTwo, 2},
    };
    for (const Case& c : cases)
    {
        freshWorld();
        addFloor();
        Thing enemy = standingEnemy();
        Body* enemyBody = enemy.body;
        Thing block = blockAbove(enemy, c.category);
        // The first step brings the block into the enemy, and the second finds the overlap and
        // handles the crush.
        world.step(Dt);
        world.step(Dt);
        EXPECT_TRUE(enemyBody->isDead()) << std::hex << c.category;
        EXPECT_EQ(enemy.heard->count(NodeAction::Died), 1u);
        ASSERT_EQ(block.heard->count(NodeAction::Killed), 1u) << std::hex << c.category;
        const Notification* killed = block.heard->find(NodeAction::Killed);
        // The payload names the plain block category; the player flags are not passed on in it but
        // turned into detail.
        EXPECT_EQ(killed->payload.node.category, Category::Block);
        EXPECT_EQ(killed->payload.node.otherCategory, Category::Npc);
        EXPECT_EQ(killed->payload.node.detail, c.detail) << std::hex << c.category;
        // The contact is handled before the bodies move in the same step, so the block has since
        // travelled on by velocity times Dt. Taking that off gives the centre as it was at the
        // contact.
        EXPECT_EQ(killed->payload.node.position, block.body->getCentre() - block.body->getVelocity() * Dt)
            << "the block's centre at the contact";
        sweepDead();
    }
}

TEST_F(NpcTest, ImmortalEnemyIgnoresAFallingBlock)
{
    addFloor();
    Thing enemy = standingEnemy();
    enemy.body->setImmortal(true);
    Thing block = blockAbove(enemy, Category::Block | Category::DraggedByPlayerOne);
    world.step(Dt);
    world.step(Dt);
    EXPECT_FALSE(enemy.body->isDead());
    // Energy starts at 35 and grows by 40 a second, so two steps of 1/60 s add about 1.33. Any
    // damage from the block would show up here.
    EXPECT_FLOAT_EQ(enemy.body->getEnergy(), 35.f + 2.f * 40.f / 60.f) << "only regeneration";
    EXPECT_EQ(block.heard->count(NodeAction::Killed), 0u);
    EXPECT_TRUE(is<NpcBehaviourGround>(&enemy.body->getBehaviour()));
    // A change of behaviour is first queued as pending, so both the current and the pending one
    // must be checked to rule it out.
    EXPECT_EQ(enemy.body->getPendingBehaviour(), nullptr);
}

TEST_F(NpcTest, CrushNeedsMoreThanSixPixelsStandingAndFiveWalking)
{
    struct Case
    {
        bool walking;
        float depth;
        bool crushed;
    };
    // Both limits are exclusive: exactly 6 px standing or 5 px walking is survived, half a pixel
    // more is not. A negative depth must never crush, however large it is.
    const Case cases[] = {
        {false, 6.f, false}, {false, 6.5f, true}, {false, -20.f, false},
        {true, 5.f, false},  {true, 5.5f, true},  {true, -20.f, false},
    };
    for (const Case& c : cases)
    {
        Thing enemy = add(Body::Npc, {600.f, 500.f}, {43.f, 64.f}, Category::Npc);
        Thing block = add(Body::Block, {590.f, 440.f}, {60.f, 60.f}, Category::Block);
        if (c.walking)
            install<NpcBehaviourWalk>(*enemy.body);
        else
            install<NpcBehaviourGround>(*enemy.body);
        // The manifold is passed in by hand so that the depth is exact. Its normal of (0, 1)
        // pushes the enemy downwards, as a block on top of it does.
        enemy.body->getBehaviour().onCollision({{0.f, 1.f}, c.depth}, *block.body);
        EXPECT_EQ(enemy.body->isDead(), c.crushed) << c.walking << " " << c.depth;
        EXPECT_EQ(block.heard->count(NodeAction::Killed), c.crushed ? 1u : 0u);
        enemy.body->markDeleted();
        block.body->markDeleted();
    }
}

// A block at its side or under it stops an enemy: a standing one waits its
// whole time again, a walking one turns round.
TEST_F(NpcTest, BlockBesideOrUnderStopsAStandingEnemyAndTurnsAWalker)
{
    struct Case
    {
        const char* contact;
        Manifold manifold;
        sf::Vector2f pushedTo;
    };
    const Case cases[] = {
        {"beside", {{-1.f, 0.f}, 3.f}, {597.f, 936.f}},
        {"under", {{0.f, -1.f}, 2.f}, {600.f, 934.f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.contact);
        freshWorld();
        addFloor();
        Thing block = add(Body::Block, {100.f, 100.f}, {60.f, 60.f}, Category::Block); // met by hand
        Thing enemy = add(Body::Npc, {600.f, 936.f}, {43.f, 64.f}, Category::Npc);
        enemy.body->setJumper(false);
        NpcBehaviourGround& ground = install<NpcBehaviourGround>(*enemy.body);
        const int waitSteps = static_cast<int>(ground.getWaitTime() * 60.f);
        step(waitSteps - 1);
        enemy.body->setVelocity({30.f, 0.f});
        enemy.body->getBehaviour().onCollision(c.manifold, *block.body);
        EXPECT_EQ(enemy.body->getPosition(), c.pushedTo);
        EXPECT_EQ(enemy.body->getVelocity(), sf::Vector2f());
        step(3);
        EXPECT_TRUE(is<NpcBehaviourGround>(&enemy.body->getBehaviour())) << "the wait began again";

        NpcBehaviourWalk& walk = install<NpcBehaviourWalk>(*enemy.body);
        const float speed = walk.getWalkingSpeed();
        const sf::Vector2f before = enemy.body->getPosition();
        enemy.body->setVelocity({speed, 0.f});
        enemy.heard->entries.clear();
        walk.onCollision(c.manifold, *block.body);
        EXPECT_EQ(enemy.body->getPosition(), before + c.manifold.normal * c.manifold.depth);
        EXPECT_FLOAT_EQ(walk.getWalkingSpeed(), -speed);
        EXPECT_EQ(enemy.body->getVelocity().x, 0.f);
        EXPECT_EQ(enemy.heard->spriteStates(), std::vector<SpriteState>{SpriteState::FaceLeft});
        EXPECT_EQ(block.heard->count(NodeAction::Killed), 0u);
    }
}

TEST_F(NpcTest, TwoBlocksCrushingInOneStepReportOneKill)
{
    Thing enemy = add(Body::Npc, {600.f, 500.f}, {43.f, 64.f}, Category::Npc);
    // A mutant's death also raises a counter for the room, which gives a second way to catch a
    // kill counted twice.
    enemy.body->setMutant(true);
    install<NpcBehaviourGround>(*enemy.body);
    Thing first = add(Body::Block, {580.f, 440.f}, {40.f, 60.f}, Category::Block | Category::DraggedByPlayerOne);
    Thing second = add(Body::Block, {610.f, 440.f}, {40.f, 60.f}, Category::Block | Category::DraggedByPlayerTwo);
    enemy.body->getBehaviour().onCollision({{0.f, 1.f}, 9.f}, *first.body);
    enemy.body->getBehaviour().onCollision({{0.f, 1.f}, 9.f}, *second.body);
    // The update comes after both contacts, so a death reported again by a later step would be
    // counted too.
    enemy.body->update(Dt);
    EXPECT_EQ(first.heard->count(NodeAction::Killed) + second.heard->count(NodeAction::Killed), 1u);
    EXPECT_EQ(first.heard->find(NodeAction::Killed)->payload.node.detail, 1) << "the first crush has the credit";
    EXPECT_EQ(enemy.heard->count(NodeAction::Died), 1u);
    EXPECT_EQ(GameProgress::mutantKillsInRoom, 1);
}

TEST_F(NpcTest, DraggedBlockDamageKillsOnlyOnceEnergyIsGone)
{
    // A dragged block pushing sideways hurts by 0.44 per pixel of overlap.
    Thing enemy = add(Body::Npc, {600.f, 500.f}, {43.f, 64.f}, Category::Npc);
    install<NpcBehaviourGround>(*enemy.body);
    Thing block = add(Body::Block, {560.f, 500.f}, {60.f, 60.f}, Category::Block | Category::DraggedByPlayerOne);
    // Each contact costs 0.44 x 20 = 8.8 energy. Three leave 35 - 26.4 = 8.6 and the fourth takes
    // the energy below zero. No update runs in between, so regeneration does not blur the sum.
    const Manifold side{{1.f, 0.f}, 20.f};
    for (int i = 0; i < 3; ++i)
        enemy.body->getBehaviour().onCollision(side, *block.body);
    EXPECT_NEAR(enemy.body->getEnergy(), 35.f - 3.f * 8.8f, 1e-4f);
    EXPECT_EQ(block.heard->count(NodeAction::Killed), 0u);
    // The kill falls on the first of these three contacts; the other two hit an enemy without
    // energy and must not report it again.
    for (int i = 0; i < 3; ++i)
        enemy.body->getBehaviour().onCollision(side, *block.body);
    EXPECT_EQ(block.heard->count(NodeAction::Killed), 1u);
    EXPECT_EQ(block.heard->find(NodeAction::Killed)->payload.node.detail, 1);
    // Unlike a crush, which marks the body dead at once, running out of energy takes effect only
    // in the enemy's next update.
    EXPECT_FALSE(enemy.body->isDead());
    enemy.body->update(Dt);
    EXPECT_TRUE(enemy.body->isDead());
}

TEST_F(NpcTest, WalkingSpeedSettlesAtTheFrictionLimit)
{
    addFloor();
    Thing enemy = add(Body::Npc, {300.f, 936.f}, {43.f, 64.f}, Category::Npc);
    NpcBehaviourWalk& walk = install<NpcBehaviourWalk>(*enemy.body);
    const float walkingSpeed = walk.getWalkingSpeed();
    ASSERT_GE(walkingSpeed, 28.f);
    ASSERT_LT(walkingSpeed, 60.f);
    step(100); // shorter than the shortest walk
    EXPECT_TRUE(is<NpcBehaviourWalk>(&enemy.body->getBehaviour()));
    EXPECT_NEAR(enemy.body->getVelocity().x, walkingSpeed * 0.86f / 0.14f, 0.01f);
    EXPECT_EQ(enemy.heard->spriteStates(),
              (std::vector<SpriteState>{SpriteState::Start, SpriteState::FaceRight, SpriteState::Play}));
}

TEST_F(NpcTest, WalkOffASolidEdgeHopsBackOnlyForLedgeTurners)
{
    for (const bool turns : {true, false})
    {
        freshWorld();
        add(Body::Solid, {0.f, 1000.f}, {650.f, 60.f});
        Thing enemy = add(Body::Npc, {590.f, 936.f}, {43.f, 64.f}, Category::Npc);
        enemy.body->setTurnsAtLedges(turns);
        install<NpcBehaviourWalk>(*enemy.body);
        enemy.heard->entries.clear();
        bool hopped = false;
        for (int i = 0; i < 40 && !hopped; ++i)
        {
            step();
            hopped = enemy.body->getVelocity().y < -200.f;
        }
        EXPECT_EQ(hopped, turns) << turns;
        if (turns)
        {
            EXPECT_EQ(enemy.heard->spriteStates(),
                      (std::vector<SpriteState>{SpriteState::FaceLeft, SpriteState::Jump}));
            EXPECT_LT(enemy.body->getVelocity().x, 0.f) << "back the way it came";
        }
        else
        {
            EXPECT_GT(enemy.body->getPosition().y, 936.f) << "it fell";
        }
    }
}

TEST_F(NpcTest, StandingEnemyWaitsThenWalks)
{
    addFloor();
    Thing enemy = add(Body::Npc, {600.f, 936.f}, {43.f, 64.f}, Category::Npc);
    // A jumper might leave the ground with a jump, which would make the walk at the end a matter
    // of chance.
    enemy.body->setJumper(false);
    enemy.heard->entries.clear();
    NpcBehaviourGround& ground = install<NpcBehaviourGround>(*enemy.body);
    const float wait = ground.getWaitTime();
    ASSERT_GE(wait, 1.f);
    ASSERT_LT(wait, 2.f);
    EXPECT_EQ(enemy.heard->spriteStates(), (std::vector<SpriteState>{SpriteState::Start, SpriteState::Pause}));
    // A wait of 1.5 s is 90 steps: the enemy must still stand after 89 and walk after 92. The
    // small margin absorbs the rounding of the wait to whole steps.
    const int waitSteps = static_cast<int>(wait * 60.f);
    step(waitSteps - 1);
    EXPECT_TRUE(is<NpcBehaviourGround>(&enemy.body->getBehaviour()));
    step(3);
    EXPECT_TRUE(is<NpcBehaviourWalk>(&enemy.body->getBehaviour()));
}

// Opens this family's generator to the test, to replay its draws.
struct NpcDraws : NpcBehaviour
{
    using NpcBehaviour::coin;
    using NpcBehaviour::uniform;
};

// The coin is drawn even for an enemy that cannot jump. Skipping it there would shift the draws
// that follow, and the same seed would give another walk.
TEST_F(NpcTest, StandingEnemyDrawsItsCoinBeforeWalkingWhetherOrNotItJumps)
{
    addFloor();
    Thing enemy = add(Body::Npc, {600.f, 936.f}, {43.f, 64.f}, Category::Npc);
    enemy.body->setJumper(false);
    // The seed is set just before the install because installing the standing behaviour already
    // draws the wait time.
    NpcBehaviour::seedRandom(7);
    install<NpcBehaviourGround>(*enemy.body);
    // The wait is shorter than two seconds, so three seconds of steps are sure to reach the walk.
    for (int i = 0; i < 3 * 60 && !is<NpcBehaviourWalk>(&enemy.body->getBehaviour()); ++i)
        step();
    const auto* walk = dynamic_cast<const NpcBehaviourWalk*>(&enemy.body->getBehaviour());
    ASSERT_NE(walk, nullptr);

    // Wait time, the coin, then the walk's time and speed.
    NpcBehaviour::seedRandom(7);
    // These calls are made only to move the generator on, and their order must match the
    // behaviour's own. A next draw of 0.5 would mean a walk of 4 s, and after it a speed of 44.
    NpcDraws::uniform();
    NpcDraws::coin();
    const float walkTime = 3.f + 2.f * NpcDraws::uniform();
    const float walkingSpeed = 28.f + 32.f * NpcDraws::uniform();
    EXPECT_FLOAT_EQ(walk->getWalkTime(), walkTime);
    EXPECT_FLOAT_EQ(walk->getWalkingSpeed(), walkingSpeed);
}

// Standing or walking, an enemy that a hat touches is pushed out and slowed;
// the held hat kills it.
TEST_F(NpcTest, HeldHatKillsTheEnemyItTouches)
{
    struct Case
    {
        bool walking;
        std::uint32_t hatCategory;
    };
    const Case cases[] = {
        {true, Category::HatHeld},
        {true, Category::HatDropped},
        {false, Category::HatHeld},
        {false, Category::HatDropped},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.walking ? "walking, " : "standing, ")
                     + (c.hatCategory == Category::HatHeld ? "held" : "dropped"));
        Thing enemy = add(Body::Npc, {600.f, 500.f}, {43.f, 64.f}, Category::Npc);
        if (c.walking)
            install<NpcBehaviourWalk>(*enemy.body);
        else
            install<NpcBehaviourGround>(*enemy.body);
        enemy.body->setVelocity({50.f, 10.f});
        Thing hat = add(Body::FreeForm, {630.f, 480.f}, {20.f, 20.f}, c.hatCategory);
        enemy.body->getBehaviour().onCollision({{0.f, 1.f}, 4.f}, *hat.body);
        enemy.body->getBehaviour().onCollision({{0.f, 1.f}, 4.f}, *hat.body);
        EXPECT_EQ(enemy.body->getPosition(), sf::Vector2f(600.f, 508.f));
        EXPECT_NEAR(enemy.body->getVelocity().x, 50.f * 0.64f, 1e-4f);
        EXPECT_NEAR(enemy.body->getVelocity().y, 10.f * 0.64f, 1e-4f);
        const bool held = c.hatCategory == Category::HatHeld;
        EXPECT_EQ(enemy.body->isDead(), held);
        EXPECT_EQ(hat.heard->count(NodeAction::Killed), held ? 1u : 0u);
        if (held)
        {
            const Notification* killed = hat.heard->find(NodeAction::Killed);
            EXPECT_EQ(killed->payload.node.category, Category::HatHeld);
            EXPECT_EQ(killed->payload.node.otherCategory, Category::Npc);
            EXPECT_EQ(killed->payload.node.detail, 0);
        }
        enemy.body->markDeleted();
        hat.body->markDeleted();
    }
}

TEST_F(NpcTest, EnemyAtTheTopIsMovedOutsideTheDoorBands)
{
    Thing ceiling = add(Body::Solid, {0.f, -60.f}, {1920.f, 60.f});
    std::vector<sf::Vector2f> first;
    for (int run = 0; run < 2; ++run)
    {
        NpcBehaviour::seedRandom(31337);
        for (int i = 0; i < 400; ++i)
        {
            Thing enemy = add(Body::Npc, {950.f, 0.f}, {43.f, 64.f}, Category::Npc);
            enemy.body->getBehaviour().onCollision({{0.f, 1.f}, 2.f}, *ceiling.body); // centre y 34 after the push
            const sf::Vector2f at = enemy.body->getPosition();
            ASSERT_FALSE((at.x >= 200.f && at.x <= 300.f) || (at.x >= 910.f && at.x <= 1010.f)
                         || (at.x >= 1620.f && at.x <= 1720.f))
                << at.x;
            ASSERT_GE(at.x, 200.f);
            ASSERT_LT(at.x, 1720.f);
            ASSERT_GE(at.y, 42.f);
            ASSERT_LT(at.y, 900.f);
            EXPECT_EQ(enemy.node->getPosition(), at);
            ASSERT_TRUE(is<NpcBehaviourAir>(enemy.body->getPendingBehaviour()));
            if (run == 0)
                first.push_back(at);
            else
                ASSERT_EQ(first[static_cast<std::size_t>(i)], at) << "seeded: the same places again";
            enemy.body->markDeleted();
        }
        world.step(0.f);
    }
}

TEST_F(NpcTest, EnemyLowerDownStaysPut)
{
    Thing wall = add(Body::Solid, {0.f, 0.f}, {100.f, 1080.f});
    Thing enemy = add(Body::Npc, {95.f, 300.f}, {43.f, 64.f}, Category::Npc);
    enemy.body->setVelocity({-40.f, 10.f});
    // The push of 5 along the normal moves x from 95 to 100. The sideways speed is reversed from
    // -40 to 40, and the vertical speed of 10 is dropped.
    enemy.body->getBehaviour().onCollision({{1.f, 0.f}, 5.f}, *wall.body);
    EXPECT_EQ(enemy.body->getPosition(), sf::Vector2f(100.f, 300.f));
    EXPECT_EQ(enemy.body->getVelocity(), sf::Vector2f(40.f, 0.f)) << "turned back from the wall";
    EXPECT_EQ(enemy.heard->spriteStates(), (std::vector<SpriteState>{SpriteState::FaceRight}));
}
} // namespace
