#include "BodyBehaviour.hpp"
#include "Category.hpp"
#include "ItemBehaviour.hpp"
#include "Node.hpp"
#include "WorldTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using Body = CollisionWorld::Body;
using BlockSound = Notification::BlockSound;
using NodeAction = Notification::NodeAction;
using PlayerAction = Notification::PlayerAction;

using test::is;

class BlockTest : public test::WorldTest
{
};

// The block starts with its bottom edge at 760, 180 px above the top of the lower one, and moves
// sideways, so landing has to deal with both the fall and the slide.
TEST_F(BlockTest, FallsLandsOnABlockAndStopsSliding)
{
    addFloor();
    Thing lower = add(Body::Block, {500.f, 940.f}, {60.f, 60.f}, Category::Block);
    Thing falling = add(Body::Block, {510.f, 700.f}, {60.f, 60.f}, Category::Block);
    falling.body->setVelocity({100.f, 0.f});

    int landedAt = 0;
    // The loop ends at the first step that makes a block sound and gives up after 60 steps, one
    // second of game time.
    for (int i = 1; i <= 60 && !landedAt; ++i)
    {
        step();
        if (!falling.heard->blockSounds().empty())
            landedAt = i;
    }
    ASSERT_GT(landedAt, 0);
    // Both sounds come from the same step, in this order; a landing block ends its slide sound
    // even though no SlideStart was sent.
    EXPECT_EQ(falling.heard->blockSounds(), (std::vector<BlockSound>{BlockSound::Landed, BlockSound::SlideStop}));
    step();
    EXPECT_EQ(falling.body->getVelocity().y, 0.f) << "no vertical speed once landed";

    // Two seconds are enough to come to rest. The next second must leave the position exactly
    // equal, which rules out slow creeping or jitter on the support.
    step(120);
    const sf::Vector2f rest = falling.body->getPosition();
    step(60);
    EXPECT_EQ(falling.body->getPosition(), rest);
    EXPECT_EQ(falling.body->getVelocity(), sf::Vector2f());
    // The landing step still integrates one step of gravity: 70 / 60 px.
    EXPECT_NEAR(rest.y + 60.f, lower.body->getPosition().y + 70.f / 60.f, 1e-3f) << "rests on the lower block";
    EXPECT_TRUE(is<BlockBehaviourGround>(&falling.body->getBehaviour()));
    EXPECT_EQ(falling.heard->blockSounds().size(), 2u) << "it landed once";
    EXPECT_EQ(lower.body->getPosition(), sf::Vector2f(500.f, 940.f));
}

TEST_F(BlockTest, PushedBlockStartsAndStopsItsSlideSoundOnce)
{
    addFloor();
    Thing block = add(Body::Block, {500.f, 940.f}, {60.f, 60.f}, Category::Block);
    // A new block starts in the air and would report a landing; installing the ground state keeps
    // the first ten steps silent, so the list below holds only the slide.
    install<BlockBehaviourGround>(*block.body);
    step(10);
    ASSERT_TRUE(block.heard->blockSounds().empty());
    block.body->setVelocity({30.f, 0.f});
    step(60);
    EXPECT_EQ(block.heard->blockSounds(), (std::vector<BlockSound>{BlockSound::SlideStart, BlockSound::SlideStop}));
}

// The boxes overlap by 5 px: the mover reaches from 500 to 560 and the other starts at 555. The
// mover is put back to 495 in both cases, but the standing block is shifted to 560 only when its
// sub-type is 0.
TEST_F(BlockTest, NumberedBlockIsNotPushedButBothStop)
{
    struct Case
    {
        std::int32_t subType;
        float pushedMoves;
    };
    const Case cases[] = {{13, 0.f}, {0, 5.f}};
    for (const Case& c : cases)
    {
        freshWorld();
        addFloor();
        Thing mover = add(Body::Block, {500.f, 940.f}, {60.f, 60.f}, Category::Block);
        Thing standing = add(Body::Block, {555.f, 940.f}, {60.f, 60.f}, Category::Block, c.subType);
        install<BlockBehaviourGround>(*mover.body);
        install<BlockBehaviourGround>(*standing.body);
        mover.body->setVelocity({100.f, 0.f});
        standing.body->setVelocity({0.f, 0.f});
        // A step of zero length leaves only the contact to move the blocks; with real time the
        // speed of 100 would add to the 5 px being measured.
        world.step(0.f);
        EXPECT_FLOAT_EQ(standing.body->getPosition().x, 555.f + c.pushedMoves) << c.subType;
        EXPECT_FLOAT_EQ(mover.body->getPosition().x, 495.f) << c.subType;
        EXPECT_EQ(mover.body->getVelocity(), sf::Vector2f()) << c.subType;
        EXPECT_EQ(standing.body->getVelocity(), sf::Vector2f()) << c.subType;
    }
}

// With no gravity the block hangs in the air, so the condition holds in each of the three steps
// and gives three requests. The carry bit decides which player number is sent.
TEST_F(BlockTest, LiftedBlockInTheAirAsksItsPlayerToDropItEveryStep)
{
    for (const std::uint32_t bit : {Category::CarriedByPlayerOne, Category::CarriedByPlayerTwo})
    {
        Thing block = add(Body::Block, {500.f, 100.f}, {60.f, 60.f}, Category::Block | bit);
        block.body->setGravityScale(0.f);
        step(3);
        ASSERT_EQ(block.heard->count(PlayerAction::BlockDropped), 3u);
        const Notification* dropped = block.heard->find(PlayerAction::BlockDropped);
        EXPECT_EQ(dropped->payload.player.player, bit == Category::CarriedByPlayerOne ? 1 : 2);
        EXPECT_EQ(dropped->payload.player.position, sf::Vector2f()) << "relayed as sent";
        // Clearing the bit is what stops the requests, as the count stays at 3 while the block
        // still hangs there.
        block.node->setCategory(Category::Block);
        step(3);
        EXPECT_EQ(block.heard->count(PlayerAction::BlockDropped), 3u);
        // The next round puts its block in the same place and must not collide with this one.
        block.body->markDeleted();
    }
}

// The node's bits lead and the behaviour follows, so the test changes only the category and allows
// two steps for the swap. On release the block goes to the air state first, even though it is at
// floor height.
TEST_F(BlockTest, CarriedBlockStaysInCarryWhileTheBitIsSet)
{
    addFloor();
    Thing block = add(Body::Block, {500.f, 940.f}, {60.f, 60.f}, Category::Block);
    install<BlockBehaviourGround>(*block.body);
    block.node->setCategory(Category::Block | Category::CarriedByPlayerOne);
    step(2);
    EXPECT_TRUE(is<BlockBehaviourCarry>(&block.body->getBehaviour()));
    step(10);
    EXPECT_TRUE(is<BlockBehaviourCarry>(&block.body->getBehaviour()));
    block.node->setCategory(Category::Block | Category::ReleasedByPlayerOne);
    step(2);
    EXPECT_TRUE(is<BlockBehaviourAir>(&block.body->getBehaviour()));
}

TEST_F(BlockTest, StruckFromBelowItJumpsOffAndEveryHoldEnds)
{
    // The block's foot sensor counts the player under it, so only a block
    // with no other support is knocked off.
    Thing block = add(Body::Block, {500.f, 500.f}, {60.f, 60.f},
                      Category::Block | Category::DraggedByPlayerOne | Category::ReleasedByPlayerTwo);
    install<BlockBehaviourGround>(*block.body);
    block.body->setVelocity({40.f, 0.f});
    Thing player = addPlayer({530.f, 530.f});
    player.body->setGravityScale(0.f);
    world.step(Dt);
    // Both the drag bit of player one and the release bit of player two are gone, which leaves the
    // bare kind.
    EXPECT_EQ(block.node->getCategory(), Category::Block);
    EXPECT_EQ(block.heard->count(PlayerAction::DragEnded), 1u);
    // Only a drag has an end to report, so the single DragEnded names player 1, who was dragging,
    // and not player 2.
    EXPECT_EQ(block.heard->find(PlayerAction::DragEnded)->payload.player.player, 1);
    EXPECT_EQ(block.heard->blockSounds().front(), BlockSound::SlideStop);
    EXPECT_TRUE(is<BlockBehaviourAir>(&block.body->getBehaviour()));
}

class ItemTest : public test::WorldTest
{
};

TEST_F(ItemTest, ItemFallingIntoWaterSplashesOnce)
{
    Thing water = add(Body::Water, {0.f, 500.f}, {1920.f, 300.f}, 0, 2);
    Thing item = add(Body::Item, {500.f, 400.f}, {20.f, 20.f}, Category::Item, 13);
    step(180);
    EXPECT_TRUE(is<ItemBehaviourWater>(&item.body->getBehaviour()));
    // The splash is reported through the water's node, not the item's. One report in three seconds
    // shows that staying in the water does not repeat it.
    ASSERT_EQ(water.heard->count(NodeAction::LiquidContact), 1u);
    const Notification* splash = water.heard->find(NodeAction::LiquidContact);
    EXPECT_EQ(splash->payload.node.category, Category::Water);
    // The value 2 is the sub-type given to the water above; the item's own is 13.
    EXPECT_EQ(splash->payload.node.otherSubType, 2);
    // The pool ends at 800, so after three seconds the item is still above its bottom.
    EXPECT_LT(item.body->getPosition().y, 800.f) << "it sinks slowly";
}

TEST_F(ItemTest, ItemLandsAndRestsOnTheFloor)
{
    addFloor();
    Thing item = add(Body::Item, {500.f, 900.f}, {20.f, 20.f}, Category::Item, 13);
    // The sideways speed must be lost on the floor as well, or the check for zero velocity below
    // would fail.
    item.body->setVelocity({50.f, 0.f});
    step(120);
    EXPECT_TRUE(is<ItemBehaviourGround>(&item.body->getBehaviour()));
    EXPECT_EQ(item.body->getVelocity(), sf::Vector2f());
    EXPECT_NEAR(item.body->getPosition().y + 20.f, 1000.f, 2.f);
}

// A hat knocks an item aside in the air and on the ground; in the water the
// item lets it through.
TEST_F(ItemTest, HatBouncesOffAnItemExceptInTheWater)
{
    struct Case
    {
        const char* state;
        std::function<void(Body&)> install;
        bool bounces;
    };
    const Case cases[] = {
        {"air", [this](Body& b) { install<ItemBehaviourAir>(b); }, true},
        {"ground", [this](Body& b) { install<ItemBehaviourGround>(b); }, true},
        {"water", [this](Body& b) { install<ItemBehaviourWater>(b); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        freshWorld();
        Thing item = add(Body::Item, {500.f, 500.f}, {20.f, 20.f}, Category::Item, 13);
        Thing hat = add(Body::FreeForm, {516.f, 500.f}, {20.f, 20.f}, Category::HatDropped);
        c.install(*item.body);
        item.body->setVelocity({100.f, 50.f});
        item.body->getBehaviour().onCollision({{-1.f, 0.f}, 4.f}, *hat.body);

        const float f = item.body->getFriction();
        EXPECT_EQ(item.body->getPosition(), c.bounces ? sf::Vector2f(496.f, 500.f) : sf::Vector2f(500.f, 500.f));
        EXPECT_EQ(item.body->getVelocity(), c.bounces ? sf::Vector2f(-100.f * f, 50.f * f) : sf::Vector2f(100.f, 50.f));
        EXPECT_FALSE(item.body->isDead());
    }
}

class HatTest : public test::WorldTest
{
protected:
    // The hat's bottom edge is at 1002 while the floor begins at 1000. That overlap of 2 px gives
    // a contact even in a step of zero length.
    Thing hatOnFloor()
    {
        addFloor();
        Thing hat = add(Body::FreeForm, {500.f, 982.f}, {20.f, 20.f}, Category::HatDropped);
        return hat;
    }
};

TEST_F(HatTest, FastHatBouncesSlowHatSettles)
{
    struct Case
    {
        float speed;
        bool settles;
    };
    const Case cases[] = {{300.f, false}, {52.f, false}, {30.f, true}};
    for (const Case& c : cases)
    {
        freshWorld();
        world.setGravity({}); // the contact alone
        Thing hat = hatOnFloor();
        hat.body->setVelocity({0.f, c.speed});
        world.step(0.f);
        EXPECT_EQ(is<FreeFormBehaviourGround>(&hat.body->getBehaviour()), c.settles) << c.speed;
        const bool landed =
            !hat.heard->entries.empty() && hat.heard->entries[0].notification.type == Notification::Type::FreeForm;
        EXPECT_EQ(landed, c.settles) << c.speed;
        if (!c.settles)
        {
            EXPECT_LT(hat.body->getVelocity().y, 0.f) << "bounced up";
        }
    }
}

TEST_F(HatTest, HatOverWaterSinksAfterTwentyFourSeconds)
{
    // The ground lies at 1001 instead of 1000 to make room for a strip of water one pixel high
    // between it and the hat, whose bottom edge is at 1000.
    add(Body::Solid, {0.f, 1001.f}, {1920.f, 60.f});
    add(Body::Water, {0.f, 1000.f}, {1920.f, 1.f}, 0, 1); // under its sensor, not touching it
    Thing hat = add(Body::FreeForm, {500.f, 980.f}, {20.f, 20.f}, Category::HatDropped);
    install<FreeFormBehaviourGround>(*hat.body);
    // At 60 steps per second this is 1434 steps or 23.9 s; the nine that follow bring it to 24.05
    // s, just past the limit.
    step(60 * 23 + 54);
    EXPECT_FALSE(hat.body->isDead()) << "23.9 s";
    step(9);
    EXPECT_EQ(hat.heard->count(NodeAction::Died), 1u) << "24 s";
}

// The hat is reported dead in every row, whatever energy it has left, so its death does not depend
// on the damage.
TEST_F(HatTest, BlockCrushesTheRestingHatAndReportsItOnce)
{
    struct Case
    {
        std::uint32_t blockCategory;
        float energyAfter;
    };
    // Only a block that is still being dragged costs the hat energy: 35 - 2 * 8 * 1.46 leaves
    // 11.64. The other two rows keep the full 35.
    const Case cases[] = {
        {Category::Block, 35.f},
        // The kill report spends the release bits before the damage test.
        {Category::Block | Category::ReleasedByPlayerOne, 35.f},
        {Category::Block | Category::DraggedByPlayerOne, 35.f - 2.f * 8.f * 1.46f},
    };
    for (const Case& c : cases)
    {
        const std::uint32_t blockCategory = c.blockCategory;
        Thing hat = add(Body::FreeForm, {500.f, 500.f}, {20.f, 20.f}, Category::HatDropped);
        Thing block = add(Body::Block, {490.f, 500.f}, {40.f, 40.f}, blockCategory);
        hat.body->setGravityScale(0.f);
        block.body->setGravityScale(0.f);
        install<FreeFormBehaviourGround>(*hat.body);
        const Manifold pressed{{0.f, 1.f}, 8.f};
        // Calling the behaviour directly gives exact contact values and keeps the world from
        // separating the boxes between the two presses.
        hat.body->getBehaviour().onCollision(pressed, *block.body);
        hat.body->getBehaviour().onCollision(pressed, *block.body); // a second press in the same step
        EXPECT_EQ(hat.heard->count(NodeAction::Died), 1u);
        ASSERT_EQ(block.heard->count(NodeAction::Killed), 1u) << std::hex << blockCategory;
        const Notification* killed = block.heard->find(NodeAction::Killed);
        // The report carries the bare kind, without the drag or release bits the block was created
        // with.
        EXPECT_EQ(killed->payload.node.category, Category::Block);
        EXPECT_EQ(killed->payload.node.otherCategory, Category::HatDropped);
        EXPECT_EQ(killed->payload.node.detail, 0);
        EXPECT_FLOAT_EQ(hat.body->getEnergy(), c.energyAfter) << std::hex << blockCategory;
        hat.body->markDeleted();
        block.body->markDeleted();
    }
}

// The hat moves 16 px against its velocity on each axis separately: (-3, 7) gives (16, -16), not a
// step along the diagonal. An axis without speed does not move, and a hat at rest stays where it
// is instead of dividing zero by zero.
TEST_F(HatTest, HeldHatKnockedOffBacksAwayWithoutNaN)
{
    struct Case
    {
        sf::Vector2f velocity;
        sf::Vector2f move;
    };
    const Case cases[] = {
        {{0.f, 0.f}, {0.f, 0.f}},
        {{5.f, 0.f}, {-16.f, 0.f}},
        {{-3.f, 7.f}, {16.f, -16.f}},
    };
    for (const Case& c : cases)
    {
        Thing carrier = addPlayer({500.f, 500.f});
        Thing hat = add(Body::FreeForm, {510.f, 470.f}, {20.f, 20.f}, Category::HatHeld);
        Thing block = add(Body::Block, {500.f, 420.f}, {40.f, 60.f}, Category::Block);
        install<FreeFormBehaviourCarry>(*hat.body);
        carrier.body->attachBody(*hat.body, {0.f, -31.f});
        hat.body->setVelocity(c.velocity);
        // Measured after attachBody(), so that only the move made by the collision counts.
        const sf::Vector2f before = hat.body->getPosition();
        hat.body->getBehaviour().onCollision({{0.f, 1.f}, 8.f}, *block.body);
        const sf::Vector2f after = hat.body->getPosition();
        EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y));
        EXPECT_EQ(after - before, c.move) << c.velocity.x << "," << c.velocity.y;
        ASSERT_EQ(carrier.heard->count(PlayerAction::HatLost), 1u);
        EXPECT_EQ(carrier.heard->find(PlayerAction::HatLost)->payload.player.player, 1);
        for (Thing* t : {&carrier, &hat, &block})
            t->body->markDeleted();
    }
}

TEST_F(HatTest, HeldHatDiesOnAnEnemyAndCreditsNobody)
{
    Thing carrier = addPlayer({500.f, 500.f});
    Thing hat = add(Body::FreeForm, {510.f, 470.f}, {20.f, 20.f}, Category::HatHeld);
    Thing enemy = add(Body::Npc, {520.f, 450.f}, {43.f, 64.f}, Category::Npc);
    install<FreeFormBehaviourCarry>(*hat.body);
    carrier.body->attachBody(*hat.body, {0.f, -31.f});
    // The second hit reaches a hat that is already dead and must not add another Died or Killed.
    for (int i = 0; i < 2; ++i)
        hat.body->getBehaviour().onCollision({{1.f, 0.f}, 3.f}, *enemy.body);
    EXPECT_EQ(hat.heard->count(NodeAction::Died), 1u);
    ASSERT_EQ(enemy.heard->count(NodeAction::Killed), 1u);
    const Notification* killed = enemy.heard->find(NodeAction::Killed);
    EXPECT_EQ(killed->payload.node.category, Category::Npc);
    // The hat was HatHeld when it was hit but is reported as HatDropped, so it has left its
    // carrier's hold by the time the kill is sent.
    EXPECT_EQ(killed->payload.node.otherCategory, Category::HatDropped);
    EXPECT_GE(carrier.heard->count(PlayerAction::HatLost), 1u);
}

TEST_F(HatTest, HeldHatFollowsAndDropsBackToTheAir)
{
    Thing carrier = addPlayer({500.f, 500.f});
    carrier.body->setGravityScale(0.f);
    Thing hat = add(Body::FreeForm, {700.f, 300.f}, {20.f, 20.f}, Category::HatDropped);
    hat.body->setGravityScale(0.f);
    // The hat is created as dropped and only then marked as held, so the change to the carry state
    // has to come from the bit.
    hat.node->setCategory(Category::HatHeld);
    carrier.body->attachBody(*hat.body, {0.f, -31.f});
    step(2);
    EXPECT_TRUE(is<FreeFormBehaviourCarry>(&hat.body->getBehaviour()));
    // The hat started far away at (700, 300); being attached pulls its centre to 31 px above the
    // carrier's.
    EXPECT_EQ(hat.body->getCentre(), carrier.body->getCentre() + sf::Vector2f(0.f, -31.f));
    // Changing the category is enough to let go; the test does not detach the body itself.
    hat.node->setCategory(Category::HatDropped);
    step(2);
    EXPECT_TRUE(is<FreeFormBehaviourAir>(&hat.body->getBehaviour()));
}
} // namespace
