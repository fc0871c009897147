#include "BodyBehaviour.hpp"
#include "Category.hpp"
#include "GameHooks.hpp"
#include "GameProgress.hpp"
#include "ItemType.hpp"
#include "Node.hpp"
#include "PlayerBehaviour.hpp"
#include "WorldTestSupport.hpp"

#include <gtest/gtest.h>

namespace
{
using Body = CollisionWorld::Body;
using NodeAction = Notification::NodeAction;
using PlayerAction = Notification::PlayerAction;

class PlayerBehaviourTest : public test::WorldTest
{
protected:
    // Player one standing on the floor (top 1000) at x 500.
    Thing standingPlayer()
    {
        addFloor();
        Thing player = addPlayer({500.f, 936.f});
        // The ground behaviour is installed directly, so the player stands from the first step
        // instead of having to fall and land.
        install<PlayerBehaviourGround>(*player.body);
        return player;
    }

    // Player one hovering in the air at (500, 500).
    Thing hoveringPlayer()
    {
        Thing player = addPlayer({500.f, 500.f});
        // Without gravity the player keeps its height, so it stays in the air for as long as the
        // test runs.
        player.body->setGravityScale(0.f);
        return player;
    }

    // An enemy that stays where it is, overlapping the player.
    Thing enemyOn(const Thing& player, bool mutant = false, bool immortal = false)
    {
        // The offset is small against both bodies, so they overlap widely from the first step on.
        Thing enemy = add(Body::Npc, player.body->getPosition() + sf::Vector2f(5.f, 10.f), {43.f, 64.f}, Category::Npc);
        install<test::Passive>(*enemy.body);
        enemy.body->setMutant(mutant);
        enemy.body->setImmortal(immortal);
        return enemy;
    }
};

TEST_F(PlayerBehaviourTest, HurtOncePerDamageWindowByEachEnemyKind)
{
    struct Case
    {
        const char* name;
        bool standing;
        bool mutant, immortal;
        std::int32_t damage;
    };
    const Case cases[] = {
        {"ordinary, standing", true, false, false, 10}, {"ordinary, in the air", false, false, false, 12},
        {"mutant, standing", true, true, false, 60},    {"mutant, in the air", false, true, false, 60},
        {"immortal, standing", true, false, true, 250}, {"immortal, in the air", false, false, true, 250},
    };
    for (const Case& c : cases)
    {
        freshWorld();
        Thing player = c.standing ? standingPlayer() : hoveringPlayer();
        enemyOn(player, c.mutant, c.immortal);
        GameProgress::health = 1000;

        std::vector<int> hitSteps;
        std::int32_t health = GameProgress::health;
        for (int i = 1; i <= 62; ++i)
        {
            step();
            if (GameProgress::health != health)
            {
                EXPECT_EQ(health - GameProgress::health, c.damage) << c.name;
                hitSteps.push_back(i);
                health = GameProgress::health;
            }
        }
        // Continuous contact: a hit, half a second of grace, one step that
        // closes the window, then the next hit.
        EXPECT_EQ(hitSteps, (std::vector<int>{1, 32})) << c.name;
        EXPECT_EQ(player.heard->count(PlayerAction::Hurt), 2u) << c.name;
        EXPECT_TRUE(GameProgress::damageFlash);
        const Notification* hurt = player.heard->find(PlayerAction::Hurt);
        EXPECT_EQ(hurt->payload.player.player, 1) << "the node names the player";
    }
}

TEST_F(PlayerBehaviourTest, LowHealthIsAnnouncedAtTwentyAndDeathAtZero)
{
    struct Case
    {
        std::int32_t healthBefore;
        std::int32_t healthAfter;
        bool low, dies;
    };
    // The player is in the air, so each hit costs 12: 33 goes to 21 and is not yet low, 32 goes to
    // 20 and is. From 5 the result is 0 rather than -7, and a deadly hit announces low health too.
    const Case cases[] = {
        {33, 21, false, false},
        {32, 20, true, false},
        {12, 0, true, true},
        {5, 0, true, true},
    };
    for (const Case& c : cases)
    {
        // The cases share one world, so the state common to the player behaviours is put back by
        // hand. Each case needs its hit on the very first step.
        PlayerBehaviour::resetShared();
        Thing player = hoveringPlayer();
        Thing enemy = enemyOn(player);
        GameProgress::health = c.healthBefore;
        step();
        EXPECT_EQ(GameProgress::health, c.healthAfter) << c.healthBefore;
        EXPECT_EQ(player.heard->count(PlayerAction::HealthLow), c.low ? 1u : 0u) << c.healthBefore;
        EXPECT_EQ(player.heard->count(NodeAction::Died), c.dies ? 1u : 0u) << c.healthBefore;
        enemy.body->markDeleted();
        player.body->markDeleted();
    }
}

TEST_F(PlayerBehaviourTest, ProtectionKeepsOffEnemiesAndHarmfulLiquidsButNotWater)
{
    enum Guard
    {
        SpawnProtection,
        MegaImmunity,
        Escaped
    };
    for (const Guard guard : {SpawnProtection, MegaImmunity, Escaped})
    {
        freshWorld();
        GameProgress::health = 100;
        GameProgress::escaped = guard == Escaped;
        Thing player = standingPlayer();
        player.body->setSpawnProtection(guard == SpawnProtection);
        player.body->setProtected(guard == MegaImmunity);
        // A mutant takes 60 health at a time, so a gap in the protection would be plain to see.
        enemyOn(player, true);
        Thing lava = add(Body::Water, {480.f, 980.f}, {100.f, 20.f}, 0, 9);
        // Hits can follow each other after 31 steps, so 40 steps also show that the protection
        // lasts beyond a single grace period.
        step(40);
        EXPECT_EQ(GameProgress::health, 100) << guard;
        EXPECT_EQ(player.heard->count(PlayerAction::Hurt), 0u) << guard;
        EXPECT_FALSE(player.body->isDead()) << guard;

        // Clear water (kinds 1 to 3) is deadly whatever protects the player.
        lava.body->markDeleted();
        add(Body::Water, {480.f, 980.f}, {100.f, 20.f}, 0, 2);
        step(3);
        EXPECT_EQ(player.heard->count(NodeAction::Died), 1u) << guard;
        EXPECT_EQ(player.heard->count(PlayerAction::Splashed), 1u) << guard;
        // The flag is static and would otherwise carry over into whatever runs next.
        GameProgress::escaped = false;
    }
}

TEST_F(PlayerBehaviourTest, HarmfulLiquidHurtsAndSplashes)
{
    Thing player = standingPlayer();
    GameProgress::health = 100;
    Thing acid = add(Body::Water, {480.f, 980.f}, {100.f, 20.f}, 0, 4);
    step();
    // This liquid takes 6 health, and its kind, 4, travels with both notifications: as the item
    // type for the player and as the other sub-type for the liquid.
    EXPECT_EQ(GameProgress::health, 94);
    ASSERT_EQ(player.heard->count(PlayerAction::Splashed), 1u);
    EXPECT_EQ(player.heard->find(PlayerAction::Splashed)->itemType, 4);
    ASSERT_EQ(acid.heard->count(NodeAction::LiquidContact), 1u);
    const Notification* splash = acid.heard->find(NodeAction::LiquidContact);
    EXPECT_EQ(splash->payload.node.otherSubType, 4);
    // The player is 40 wide and 64 high, which gives 500 + 20 and 936 + 64.
    EXPECT_EQ(splash->payload.node.position, sf::Vector2f(520.f, 1000.f)) << "player's centre x, bottom y";
}

TEST_F(PlayerBehaviourTest, SpringLaunchesOnlyWhileFalling)
{
    struct Case
    {
        float verticalSpeed;
        bool sprung;
        float after;
    };
    // A step adds 70 to the downward speed, so -300 becomes -230 and 0 becomes 70. The sprung
    // result of -1930 fits a launch at -2000 with the same 70 added. A speed of exactly zero does
    // not count as falling.
    const Case cases[] = {{300.f, true, -1930.f}, {-300.f, false, -230.f}, {0.f, false, 70.f}};
    for (const Case& c : cases)
    {
        freshWorld();
        // The feet are at 924, already 24 px inside the liquid, so the contact happens in the
        // single step below.
        Thing player = addPlayer({500.f, 860.f});
        add(Body::Water, {0.f, 900.f}, {1920.f, 100.f}, 0, 6);
        player.body->setVelocity({0.f, c.verticalSpeed});
        step();
        EXPECT_EQ(player.heard->count(PlayerAction::Sprung), c.sprung ? 1u : 0u) << c.verticalSpeed;
        EXPECT_FLOAT_EQ(player.body->getVelocity().y, c.after) << c.verticalSpeed;
    }
}

TEST_F(PlayerBehaviourTest, GhostPowerWalksThroughSolidWalls)
{
    for (const bool ghost : {false, true})
    {
        freshWorld();
        GameProgress::ghostPower = ghost;
        Thing player = standingPlayer();
        // The player's right side is at 540 and the wall begins at 535, so without the power the
        // player is pushed back to 495.
        add(Body::Solid, {535.f, 700.f}, {100.f, 300.f}); // 5 px into the player's right side
        step();
        EXPECT_FLOAT_EQ(player.body->getPosition().x, ghost ? 500.f : 495.f) << ghost;
    }
    GameProgress::ghostPower = false;
}

TEST_F(PlayerBehaviourTest, ForceFieldPushesEnemiesAwayInsteadOfHurting)
{
    struct Case
    {
        float playerSpeed;
        float enemySpeed;
        float push;
    };
    const Case cases[] = {
        {0.f, 0.f, 50.f}, {-10.f, 0.f, -50.f}, {10.f, 0.f, 50.f}, {0.f, 20.f, -80.f}, {0.f, -20.f, 80.f}};
    for (const Case& c : cases)
    {
        freshWorld();
        GameProgress::health = 100;
        Thing player = standingPlayer();
        player.body->setForceField(true);
        player.body->setVelocity({c.playerSpeed, 0.f});
        Thing enemy = enemyOn(player);
        enemy.body->setGravityScale(0.f);
        install<test::Drifting>(*enemy.body);
        enemy.body->setVelocity({c.enemySpeed, 0.f});
        step();
        EXPECT_FLOAT_EQ(enemy.body->getVelocity().x, c.enemySpeed + c.push) << c.playerSpeed << " " << c.enemySpeed;
        EXPECT_EQ(player.body->getVelocity().x, 0.f);
        EXPECT_EQ(GameProgress::health, 100);
    }
}

TEST_F(PlayerBehaviourTest, StandingNextToATeleporterLeavesIt)
{
    struct Case
    {
        std::int32_t itemType;
        bool standing;
        bool taken;
    };
    // Only the teleporter met while standing is left alone. The ring rows show that standing does
    // not prevent other pick-ups, and the airborne teleporter shows that the type alone does not
    // either.
    const Case cases[] = {
        {ItemType::Teleporter, true, false},
        {ItemType::Teleporter, false, true},
        {ItemType::RedRing, true, true},
        {ItemType::RedRing, false, true},
    };
    for (const Case& c : cases)
    {
        test::FakeClock clock;
        freshWorld();
        Thing player = c.standing ? standingPlayer() : hoveringPlayer();
        // The item begins 30 px from the left of a player 40 px wide, so the two overlap by 10 px.
        const sf::Vector2f beside = player.body->getPosition() + sf::Vector2f(30.f, 20.f);
        Thing item = add(Body::Item, beside, {40.f, 40.f}, Category::Item, c.itemType);
        item.body->setGravityScale(0.f);
        Body* itemBody = item.body;
        // The world is stepped directly and swept only at the end of the case, so the item's body
        // can still be read after it has died.
        world.step(Dt);
        EXPECT_EQ(itemBody->isDead(), c.taken) << c.itemType << (c.standing ? " standing" : " in the air");
        EXPECT_EQ(player.heard->count(PlayerAction::PickUp), c.taken ? 1u : 0u) << c.itemType;
        // The extra steps run only for the item that is meant to stay; a taken one has already
        // been checked.
        for (int i = 0; i < 30 && !c.taken; ++i)
            world.step(Dt);
        EXPECT_EQ(itemBody->isDead(), c.taken) << "a teleporter lasts as long as the player stands by it";
        sweepDead();
    }
}

TEST_F(PlayerBehaviourTest, EachPickUpCountsOnceEvenAfterALonePowerUp)
{
    test::FakeClock clock;
    Thing player = hoveringPlayer();
    const sf::Vector2f at = player.body->getPosition() + sf::Vector2f(10.f, 10.f);
    // Two equal items in one place are touched in the same step, and together they must count as a
    // single pick-up.
    auto twins = [&](std::int32_t itemType) {
        for (int i = 0; i < 2; ++i)
            add(Body::Item, at, {30.f, 30.f}, Category::Item, itemType).body->setGravityScale(0.f);
    };

    add(Body::Item, at, {30.f, 30.f}, Category::Item, ItemType::PowerUpIncreaseJump).body->setGravityScale(0.f);
    step();
    // Two seconds take the clock well past the short interval in which further pick-ups are
    // dropped, so the next pair is judged afresh.
    clock.advanceMilliseconds(2000);
    twins(ItemType::RedRing);
    step();
    clock.advanceMilliseconds(2000);
    twins(ItemType::Torch);
    step();
    clock.advanceMilliseconds(10);
    add(Body::Item, at, {30.f, 30.f}, Category::Item, ItemType::Jumper).body->setGravityScale(0.f);
    step(); // within 40 ms of an accepted one: dropped, yet destroyed
    clock.advanceMilliseconds(2000);
    twins(ItemType::Amulet);
    step();

    std::vector<std::int32_t> picked;
    // The log keeps the order of events, so this list shows which items were accepted and in which
    // order. The jumper must be missing from it.
    for (const auto& entry : player.heard->entries)
        if (entry.notification.isPlayer(PlayerAction::PickUp))
            picked.push_back(entry.notification.itemType);
    EXPECT_EQ(picked, (std::vector<std::int32_t>{ItemType::PowerUpIncreaseJump, ItemType::RedRing, ItemType::Torch,
                                                 ItemType::Amulet}));
    step();
    // The one body left is the player, so the second of each pair and the dropped jumper were
    // removed as well.
    EXPECT_EQ(world.getBodies().size(), 1u) << "every item touched is gone";
}

TEST_F(PlayerBehaviourTest, JumpFallLandRunAndStop)
{
    addFloor();
    Thing player = addPlayer({500.f, 880.f});
    // The feet start at 944, 56 px above the floor, and move up at first. Gravity adds 70 a step
    // and turns the motion after about five, so 30 steps are enough to land.
    player.body->setVelocity({0.f, -300.f});
    step(30);
    EXPECT_TRUE(test::is<PlayerBehaviourGround>(&player.body->getBehaviour()));
    // The landing step still integrates one step of gravity: 70 / 60 px.
    EXPECT_NEAR(player.body->getPosition().y + 64.f, 1000.f + 70.f / 60.f, 1e-3f) << "standing on the floor";
    // Nothing drives the player on, so this speed has to die away. It must end at exactly zero,
    // not at a small remainder, for the stop to be announced once.
    player.body->setVelocity({150.f, 0.f});
    step(60);
    EXPECT_EQ(player.body->getVelocity(), sf::Vector2f());
    EXPECT_EQ(player.heard->playerActions(), (std::vector<PlayerAction>{PlayerAction::Falling, PlayerAction::Landed,
                                                                        PlayerAction::Running, PlayerAction::Stopped}));
    EXPECT_EQ(player.heard->find(PlayerAction::Landed)->payload.player.player, 1);
}

TEST_F(PlayerBehaviourTest, LosingTheGroundEndsADragAndFalls)
{
    Thing floor = addFloor();
    Thing player = addPlayer({500.f, 936.f});
    install<PlayerBehaviourGround>(*player.body);
    step();
    // The step before this lets the player stand on the floor once, so what follows is a loss of
    // ground that was really there.
    floor.body->markDeleted();
    step(2);
    // The end of a drag is announced although none was begun here, so a listener has to accept it
    // without a matching start.
    ASSERT_EQ(player.heard->count(PlayerAction::DragEnded), 1u);
    const Notification* ended = player.heard->find(PlayerAction::DragEnded);
    EXPECT_EQ(ended->payload.player.player, 1);
    // This is the centre at standing height, 500 + 20 and 936 + 32, so the message goes out before
    // the player has dropped.
    EXPECT_EQ(ended->payload.player.position, sf::Vector2f(520.f, 968.f));
    EXPECT_TRUE(test::is<PlayerBehaviourAir>(&player.body->getBehaviour()));
}

TEST(PlayerBehaviourAir, NoJumpWithoutFootContact)
{
    GameHooks game;
    Body body(Body::Player, {40.f, 64.f}, 0, game);
    EXPECT_EQ(body.getBehaviour().filterImpulse({5.f, -900.f}), sf::Vector2f(5.f, 0.f));
    body.addFootContact(Body::Block);
    EXPECT_EQ(body.getBehaviour().filterImpulse({5.f, -900.f}), sf::Vector2f(5.f, -900.f));
}
} // namespace
