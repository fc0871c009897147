#include "NpcController.hpp"

#include "Category.hpp"
#include "Node.hpp"
#include "ShaderResource.hpp"
#include "Subject.hpp"
#include "TextureResource.hpp"
#include "WorldTestSupport.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using SpriteState = Notification::SpriteState;

// A controller on a hand-driven clock whose spawn function only records what
// it was asked to make. No sprite is ever loaded, so no GL context is needed.
class NpcSpawnTest : public ::testing::Test
{
protected:
    struct Spawn
    {
        int atMs;
        sf::Vector2f position;
        sf::Vector2f size;
    };

    NpcSpawnTest()
    {
        NpcController::seedRandom(7);
        scoreBoard.addObserver(&npcs);
        // The function captures the fixture itself, so each spawn is stamped with the time of the
        // step that asked for it.
        npcs.setSpawnFunction([this](sf::Vector2f position, sf::Vector2f size) {
            spawns.push_back({nowMs, position, size});
        });
    }

    // Logic steps of 10 ms each.
    void runMs(int ms)
    {
        // The clock moves before the update, and nowMs moves with it, so both agree when a spawn
        // is recorded. Time passes in tens, which makes 1010 the first moment later than 1000.
        for (int t = 0; t < ms; t += 10)
        {
            clock.advanceMilliseconds(10);
            nowMs += 10;
            npcs.update(0.01f);
        }
    }

    // An enemy node as the game state builds one: the controller observes it.
    Node& enemy()
    {
        // The nodes are held by pointer so that references handed out earlier stay valid when the
        // vector grows.
        enemies.push_back(std::make_unique<Node>());
        Node& node = *enemies.back();
        node.setCategory(Category::Npc);
        // A counted death needs a drawable on the node, and this one stands in without loading a
        // picture.
        node.setDrawable(&picture);
        node.addObserver(&npcs);
        return node;
    }

    static void die(Node& node)
    {
        Notification died = Notification::node(Notification::NodeAction::Died);
        // The category is read when the node dies, so a test can turn the node into a block or a
        // player beforehand.
        died.payload.node.category = node.getCategory();
        node.notify(died);
    }

    void hud(Notification::GameAction action) { scoreBoard.notify(&scoreBoard, Notification::game(action)); }

    std::vector<int> spawnTimes() const
    {
        std::vector<int> times;
        for (const Spawn& spawn : spawns)
            times.push_back(spawn.atMs);
        return times;
    }

    test::FakeClock clock; // before the controller: its spawn clock starts on it
    int nowMs = 0;
    TextureResource textures;
    ShaderResource shaders;
    NpcController npcs{textures, shaders};
    std::vector<Spawn> spawns;
    std::vector<std::unique_ptr<Node>> enemies;
    test::NoDrawing picture;
    Subject scoreBoard;
};

TEST_F(NpcSpawnTest, EnemiesAppearOneAfterEachSecondOfQuietUntilNoneArePending)
{
    npcs.setPendingCount(3);
    runMs(1000);
    EXPECT_TRUE(spawns.empty()) << "a full second is not yet more than a second";
    runMs(4000);
    // The run goes on to 5000, so a fourth spawn would have had time to appear.
    EXPECT_EQ(spawnTimes(), (std::vector<int>{1010, 2020, 3030}));
    EXPECT_EQ(npcs.getPendingCount(), 0);
}

TEST_F(NpcSpawnTest, EnemiesAppearInsideTheRoomWithTheEnemyBodySize)
{
    npcs.setPendingCount(200);
    // One spawn takes 1010 ms, so this is just long enough for all 200.
    runMs(200 * 1010);
    ASSERT_EQ(spawns.size(), 200u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Spawn& spawn : spawns)
    {
        EXPECT_EQ(spawn.size, sf::Vector2f(43.f, 64.f));
        minX = std::min(minX, spawn.position.x), maxX = std::max(maxX, spawn.position.x);
        minY = std::min(minY, spawn.position.y), maxY = std::max(maxY, spawn.position.y);
    }
    EXPECT_GE(minX, 200.f);
    EXPECT_LT(maxX, 1720.f);
    EXPECT_GE(minY, 42.f);
    EXPECT_LT(maxY, 900.f);
    // Spread over the whole area, not stuck at one place.
    EXPECT_LT(minX, 400.f);
    EXPECT_GT(maxX, 1500.f);
    EXPECT_LT(minY, 200.f);
    EXPECT_GT(maxY, 750.f);
}

TEST_F(NpcSpawnTest, TheSameSeedPlacesEnemiesAlike)
{
    npcs.setPendingCount(5);
    runMs(6000);
    const std::vector<Spawn> first = spawns;

    spawns.clear();
    // Seeding again puts the generator back where the fixture started it, so the second round must
    // repeat the first.
    NpcController::seedRandom(7);
    npcs.setPendingCount(5);
    runMs(6000);
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(spawns.size(), 5u);
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(spawns[i].position, first[i].position) << i;
    // Without this check, a controller that used one fixed place would pass as well.
    EXPECT_NE(first[0].position, first[1].position);
}

TEST_F(NpcSpawnTest, ADeathAddsAnEnemyAndRestartsTheWait)
{
    npcs.setPendingCount(1);
    runMs(1010);
    ASSERT_EQ(spawnTimes(), (std::vector<int>{1010}));
    Node& first = enemy();

    runMs(500);
    // The death comes at 1510, so the wait is over only after 2510 and the next spawn falls on
    // 2520.
    die(first);
    EXPECT_EQ(npcs.getPendingCount(), 1);
    runMs(1000);
    EXPECT_EQ(spawns.size(), 1u) << "the wait counts from the death, not from the last spawn";
    runMs(10);
    EXPECT_EQ(spawnTimes(), (std::vector<int>{1010, 2520}));
    EXPECT_EQ(npcs.getPendingCount(), 0);
}

TEST_F(NpcSpawnTest, OnlyEnemyDeathsCount)
{
    npcs.setPendingCount(0);
    Node& block = enemy();
    block.setCategory(Category::Block);
    die(block);
    Node& player = enemy();
    player.setCategory(Category::PlayerOne);
    die(player);
    // Here the category is right but the action is not a death, so the controller has to check
    // both.
    Notification added = Notification::node(Notification::NodeAction::Added);
    added.payload.node.category = Category::Npc;
    enemy().notify(added);
    EXPECT_EQ(npcs.getPendingCount(), 0);
}

TEST_F(NpcSpawnTest, WhileSpawningIsOffPendingEnemiesWaitAndDeathsAreNotCounted)
{
    npcs.setPendingCount(2);
    hud(Notification::GameAction::SpawningOff);
    EXPECT_FALSE(npcs.isSpawning());
    runMs(5000);
    EXPECT_TRUE(spawns.empty());
    EXPECT_EQ(npcs.getPendingCount(), 2);

    Node& late = enemy();
    die(late);
    EXPECT_EQ(npcs.getPendingCount(), 2);
    EXPECT_EQ(late.getDrawable(), &picture) << "an uncounted death leaves the node alone";

    // The death did not restart the wait either: the first one comes at once.
    npcs.setSpawning(true);
    // More than a second has long gone by while spawning was off, so one step is enough. The
    // second enemy then waits its full time, until 6020.
    runMs(10);
    EXPECT_EQ(spawnTimes(), (std::vector<int>{5010}));
    runMs(1010);
    EXPECT_EQ(spawnTimes(), (std::vector<int>{5010, 6020}));
}

TEST_F(NpcSpawnTest, TheGameEventsSwitchSpawning)
{
    npcs.setPendingCount(1);
    hud(Notification::GameAction::SpawningOff);
    runMs(2000);
    EXPECT_TRUE(spawns.empty());
    // An unrelated game event must not switch spawning back on.
    hud(Notification::GameAction::PlayerOneIn);
    EXPECT_FALSE(npcs.isSpawning());
    hud(Notification::GameAction::SpawningOn);
    EXPECT_TRUE(npcs.isSpawning());
    runMs(10);
    EXPECT_EQ(spawns.size(), 1u);
}

TEST(NpcSprites, TheRoomCodePicksTheAnimationFile)
{
    // The number is used without padding, so 3 stays a single digit.
    EXPECT_EQ(NpcController::animationPath(3), "../Data/textures/characters/enemy_3.vqa");
    EXPECT_EQ(NpcController::animationPath(13), "../Data/textures/characters/enemy_13.vqa");
}

using NpcControllerDeathTest = NpcSpawnTest;

// Google Test runs suites whose names end in DeathTest ahead of the others, which the alias of the
// fixture makes use of. The expected text is a pattern, so its brackets are escaped.
TEST_F(NpcControllerDeathTest, AnEnemyThatDiesWithoutADrawableStopsTheGame)
{
    Node& ghost = enemy();
    ghost.setDrawable(nullptr);
    EXPECT_DEATH(die(ghost), "enemyNode->getDrawable\\(\\)");
}

TEST_F(NpcControllerDeathTest, AnAnimationChangeForANodeWithoutADrawableStopsTheGame)
{
    Node& ghost = enemy();
    ghost.setDrawable(nullptr);
    // The controller is called directly here, with the node passed as the sender.
    EXPECT_DEATH(npcs.onNotify(&ghost, Notification::sprite(SpriteState::Pause, {})), "node->getDrawable\\(\\)");
}
} // namespace
