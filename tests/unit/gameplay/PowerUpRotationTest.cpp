#include "Category.hpp"
#include "CommandQueue.hpp"
#include "GameProgress.hpp"
#include "ItemType.hpp"
#include "Node.hpp"
#include "PowerUpRotation.hpp"
#include "WorldTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace
{
constexpr float Dt = 1.f / 60.f;

// Kind 40 gets the size 40 by 41, so a node whose width differs from its sub-type has been mixed
// up with another.
Map::Node powerUp(std::int32_t subType, sf::Vector2f position)
{
    Map::Node node;
    node.type = Category::Item;
    node.subType = subType;
    node.position = position;
    // A size of its own per kind, to see that sizes stay with their kind.
    node.size = {static_cast<float>(subType), static_cast<float>(subType) + 1.f};
    return node;
}

class PowerUpRotationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GameProgress is static and outlives a test, so it is reset here and again in TearDown;
        // otherwise a flag such as extraLifeTakenInRoom could leak into the next test.
        GameProgress::resetToProgramStart();
        PowerUpRotation::seedRandom(1234);
    }
    void TearDown() override { GameProgress::resetToProgramStart(); }

    // Steps until the rotation changes between hidden and shown; returns the
    // seconds that took.
    float runUntilToggle()
    {
        const bool before = rotation.isShown();
        float seconds = 0.f;
        // 3600 steps are one minute, well above the longest phase expected here (under 25
        // seconds), so a rotation that never changes fails the test instead of hanging it.
        for (int step = 0; step < 60 * 60 && rotation.isShown() == before; ++step)
        {
            rotation.update(Dt, spawn, queue);
            seconds += Dt;
        }
        // A fatal ASSERT needs a function returning void, so the failure is only recorded and the
        // caller goes on with the seconds counted so far.
        EXPECT_NE(rotation.isShown(), before) << "no change within a minute";
        return seconds;
    }

    // Counts by popping, so the queue is empty afterwards and the next call sees only newer
    // commands.
    std::size_t queuedCommands()
    {
        std::size_t n = 0;
        while (!queue.isEmpty())
        {
            queue.pop();
            ++n;
        }
        return n;
    }

    PowerUpRotation rotation;
    CommandQueue queue;
    std::vector<Map::Node> spawned;
    // Stores a copy of the node, which stays valid after the callback returns.
    PowerUpRotation::SpawnFunction spawn = [this](const Map::Node& node) { spawned.push_back(node); };
};

TEST_F(PowerUpRotationTest, SinglePowerUpComesAndGoesAtItsPlace)
{
    rotation.add(powerUp(ItemType::PowerUpImmunity, {300.f, 400.f}));
    // The show time is settled when the entry is added. It is kept here and compared in all three
    // rounds, so drawing a new one per show would fail.
    const float duration = rotation.getEntries()[0].duration;
    EXPECT_GE(duration, 15.f);
    EXPECT_LT(duration, 25.f);

    for (int round = 0; round < 3; ++round)
    {
        const float hidden = runUntilToggle();
        // The change can only fall on a whole step, and adding a float sixtieth about 900 times
        // drifts a little, hence the slack of two steps (about 0.033 seconds).
        EXPECT_NEAR(hidden, 15.f, 2 * Dt) << "round " << round;
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0].subType, ItemType::PowerUpImmunity);
        EXPECT_EQ(spawned[0].position, sf::Vector2f(300.f, 400.f));
        EXPECT_EQ(queuedCommands(), 0u);
        spawned.clear();

        const float shown = runUntilToggle();
        EXPECT_NEAR(shown, duration, 2 * Dt) << "round " << round;
        EXPECT_TRUE(spawned.empty());
        EXPECT_EQ(queuedCommands(), 1u) << "one removal per show";
        // Right after the hide the timer already holds the full hidden wait, as no further step
        // has run.
        EXPECT_FLOAT_EQ(rotation.getTimer(), PowerUpRotation::HiddenSeconds);
    }
}

TEST_F(PowerUpRotationTest, TwoPowerUpsSwapPlacesAfterEveryShow)
{
    const sf::Vector2f a(100.f, 100.f), b(900.f, 500.f);
    rotation.add(powerUp(ItemType::PowerUpGhostPower, a));
    rotation.add(powerUp(ItemType::PowerUpStrength, b));
    // A kind that has left the rotation gives (-1, -1), which is neither a nor b, so the swap
    // checks below fail for it.
    auto placeOf = [this](std::int32_t subType) {
        for (const auto& entry : rotation.getEntries())
            if (entry.subType == subType)
                return entry.node.position;
        return sf::Vector2f(-1.f, -1.f);
    };

    std::set<std::size_t> groupSizes;
    for (int round = 0; round < 12; ++round)
    {
        // Places are read on both sides of the change to shown, so the swap must be done by then.
        // With the ghost at a and the strength at b, the ghost has to end at b and the strength at
        // a; the next round swaps them back.
        const sf::Vector2f ghostBefore = placeOf(ItemType::PowerUpGhostPower);
        runUntilToggle();
        groupSizes.insert(spawned.size());
        ASSERT_GE(spawned.size(), 1u);
        ASSERT_LE(spawned.size(), 2u);
        spawned.clear();
        const sf::Vector2f ghostAfter = placeOf(ItemType::PowerUpGhostPower);
        EXPECT_NE(ghostAfter, ghostBefore) << "round " << round;
        EXPECT_EQ(placeOf(ItemType::PowerUpStrength), ghostBefore) << "round " << round;
        runUntilToggle();
    }
    // Twelve rounds must bring up both group sizes. This depends on the seed, so another seed or
    // another order of random draws may need more rounds.
    EXPECT_EQ(groupSizes, (std::set<std::size_t>{1, 2}));
}

TEST_F(PowerUpRotationTest, FivePowerUpsShowAtMostThreeAndKeepKindsWithTheirSizes)
{
    const std::vector<std::int32_t> kinds = {40, 42, 44, 46, 48};
    // sf::Vector2f has no ordering, so places are stored as pairs. Comparing multisets ignores who
    // stands where but still notices a place that is lost or used twice.
    std::multiset<std::pair<float, float>> places;
    for (std::size_t i = 0; i < kinds.size(); ++i)
    {
        const sf::Vector2f place(100.f * static_cast<float>(i + 1), 50.f);
        rotation.add(powerUp(kinds[i], place));
        places.insert({place.x, place.y});
    }
    // The sub-type can serve as the key because the five kinds differ.
    std::map<std::int32_t, float> durations;
    for (const auto& entry : rotation.getEntries())
        durations[entry.subType] = entry.duration;

    std::set<std::size_t> groupSizes;
    for (int round = 0; round < 20; ++round)
    {
        runUntilToggle();
        groupSizes.insert(spawned.size());
        ASSERT_GE(spawned.size(), 1u);
        ASSERT_LE(spawned.size(), 3u);
        // The group stays for the time of the last one shown.
        EXPECT_FLOAT_EQ(rotation.getTimer(), durations[spawned.back().subType]);
        spawned.clear();

        std::multiset<std::pair<float, float>> now;
        for (const auto& entry : rotation.getEntries())
        {
            // Only positions may pass from one entry to another; kind, size and duration travel
            // together. The entry of kind 44 must still be 44 wide wherever it now stands.
            now.insert({entry.node.position.x, entry.node.position.y});
            EXPECT_EQ(entry.node.size.x, static_cast<float>(entry.subType));
            EXPECT_EQ(entry.node.subType, entry.subType);
            EXPECT_FLOAT_EQ(entry.duration, durations[entry.subType]);
            EXPECT_EQ(entry.category, Category::Item);
        }
        EXPECT_EQ(now, places) << "places are only moved around";
        runUntilToggle();
    }
    EXPECT_EQ(groupSizes, (std::set<std::size_t>{1, 2, 3}));
}

TEST_F(PowerUpRotationTest, TakenExtraLifeLeavesAtTheNextRemoval)
{
    rotation.add(powerUp(ItemType::PowerUpExtraLife, {10.f, 10.f}));
    rotation.add(powerUp(ItemType::PowerUpIncreaseHealth, {20.f, 20.f}));
    rotation.add(powerUp(ItemType::PowerUpKillEnemies, {30.f, 30.f}));
    runUntilToggle();
    // Set while the group is shown, so the next change, the hide, is the one that has to act on
    // it.
    GameProgress::extraLifeTakenInRoom = true;
    // Read after the show has begun, since showing may reorder the entries. The hide must then
    // take out the extra life and leave the rest in this order.
    std::vector<std::int32_t> othersInOrder;
    for (const auto& entry : rotation.getEntries())
        if (entry.subType != ItemType::PowerUpExtraLife)
            othersInOrder.push_back(entry.subType);

    runUntilToggle();
    // The removal uses up the flag, so one taken life takes out an entry once.
    EXPECT_FALSE(GameProgress::extraLifeTakenInRoom);
    std::vector<std::int32_t> left;
    for (const auto& entry : rotation.getEntries())
        left.push_back(entry.subType);
    EXPECT_EQ(left, othersInOrder);

    // The others keep coming back.
    for (int round = 0; round < 6; ++round)
    {
        spawned.clear();
        runUntilToggle();
        for (const Map::Node& node : spawned)
            EXPECT_NE(node.subType, ItemType::PowerUpExtraLife);
        runUntilToggle();
    }
}

TEST_F(PowerUpRotationTest, EmptyRotationNeverActs)
{
    // Two minutes are about eight hidden waits, so a rotation that acted without entries would
    // have shown itself.
    for (int step = 0; step < 60 * 120; ++step)
        rotation.update(Dt, spawn, queue);
    EXPECT_TRUE(spawned.empty());
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_FALSE(rotation.isShown());
    rotation.shuffle();
    EXPECT_TRUE(rotation.getEntries().empty());
}

TEST_F(PowerUpRotationTest, ShuffleOfOneChangesNothing)
{
    rotation.add(powerUp(ItemType::PowerUpSurprise, {5.f, 6.f}));
    // A copy, so the values from before the shuffle stay available whatever it does to the
    // entries.
    const PowerUpRotation::PowerUp before = rotation.getEntries()[0];
    rotation.shuffle();
    const PowerUpRotation::PowerUp& after = rotation.getEntries()[0];
    EXPECT_EQ(after.node.position, before.node.position);
    EXPECT_EQ(after.subType, before.subType);
    EXPECT_EQ(after.duration, before.duration);
}

TEST_F(PowerUpRotationTest, SameSeedGivesSameRotation)
{
    // Seeds before the rotation is filled, so draws made while adding repeat as well. Kind and x
    // are both recorded, so a different order or a different place makes two runs unequal.
    auto run = [](std::uint32_t seed) {
        PowerUpRotation::seedRandom(seed);
        PowerUpRotation r;
        for (int i = 0; i < 6; ++i)
            r.add(powerUp(40 + i, {10.f * static_cast<float>(i), 0.f}));
        CommandQueue q;
        std::vector<std::pair<std::int32_t, float>> shown;
        auto record = [&shown](const Map::Node& n) { shown.push_back({n.subType, n.position.x}); };
        for (int step = 0; step < 60 * 300; ++step)
            r.update(Dt, record, q);
        return shown;
    };
    const auto first = run(77);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run(77));
    EXPECT_NE(first, run(78));
}

TEST(PowerUpRemovalTest, RemovesOnlyPowerUpNodes)
{
    struct Case
    {
        std::int32_t subType;
        bool removed;
    };
    const Case cases[] = {{ItemType::Teleporter, false},
                          {ItemType::PowerUpExtraLife, true},
                          {ItemType::PowerUpStrength, true},
                          {52, false},
                          {0, false}};

    Node root;
    std::vector<std::unique_ptr<CollisionWorld::Body>> bodies;
    std::vector<test::Recorder> heard(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        auto node = std::make_unique<Node>();
        node->setCategory(Category::Item);
        node->setSubType(cases[i].subType);
        node->setPosition(100.f * static_cast<float>(i), 300.f);
        bodies.push_back(std::make_unique<CollisionWorld::Body>(CollisionWorld::Body::Item, sf::Vector2f(40.f, 20.f),
                                                                cases[i].subType));
        node->setCollisionBody(bodies.back().get());
        node->addObserver(&heard[i]);
        root.attachChild(std::move(node));
    }
    // A block of a power-up's number is not an item.
    auto block = std::make_unique<Node>();
    block->setCategory(Category::Block);
    block->setSubType(ItemType::PowerUpImmunity);
    test::Recorder blockHeard;
    block->addObserver(&blockHeard);
    root.attachChild(std::move(block));

    root.onCommand(PowerUpRotation::makeRemovalCommand(), Dt);

    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].subType);
        const Notification* died = heard[i].find(Notification::NodeAction::Died);
        ASSERT_EQ(died != nullptr, cases[i].removed);
        if (!died)
            continue;
        EXPECT_EQ(heard[i].count(Notification::NodeAction::Died), 1u);
        EXPECT_EQ(died->payload.node.category, Category::Item);
        EXPECT_EQ(died->payload.node.subType, PowerUpRotation::RemovedSubType);
        EXPECT_EQ(died->payload.node.position, sf::Vector2f(100.f * static_cast<float>(i) + 20.f, 310.f));
    }
    EXPECT_TRUE(blockHeard.entries.empty());
}
} // namespace
