// The heroine in the start room of the hand-made castle, driven by scripted
// controls: she runs, jumps, drags, lifts, stacks and throws blocks, crushes
// an enemy, takes damage, dies and comes back.

#include "RoomFixture.hpp"

#include "Category.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "NpcController.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <cmath>

namespace
{
using sf::Keyboard;

class PlayTest : public RoomFixture
{
protected:
    void SetUp() override
    {
        RoomFixture::SetUp();
        if (IsSkipped())
            return;
        NpcController::seedRandom(7);
        enterRoom("room_10_10.vqm");
        room().getNpcController().setSpawning(false);
        run(90); // she appears and lands
        ASSERT_NE(playerNode(), nullptr);
    }

    CollisionWorld::Body& body() { return *playerBody(); }

    Node* blockAt(sf::Vector2f position)
    {
        for (Node* block : nodesOf(Scene::Dynamic, Category::Block))
            if (std::abs(block->getPosition().x - position.x) < 1.f
                && std::abs(block->getPosition().y - position.y) < 1.f)
                return block;
        return nullptr;
    }

    // The first enemy of the room, brought in by the spawner.
    Node* spawnEnemy()
    {
        NpcController& npcs = room().getNpcController();
        npcs.setPendingCount(1);
        npcs.setSpawning(true);
        for (int i = 0; i < 200; ++i)
        {
            run(1);
            const std::vector<Node*> enemies = nodesOf(Scene::Dynamic, Category::Npc);
            if (!enemies.empty())
            {
                npcs.setSpawning(false);
                return enemies.front();
            }
        }
        return nullptr;
    }

    void hold(Keyboard::Key key, int steps)
    {
        m_input.press(key);
        run(steps);
        m_input.release(key);
    }

    // Walks until her body's right edge is at x (within a few pixels).
    void walkRightTo(float x)
    {
        for (int i = 0; i < 600 && body().getPosition().x + body().getSize().x < x - 4.f; ++i)
        {
            m_input.press(Keyboard::D);
            run(1);
        }
        m_input.release(Keyboard::D);
        run(20);
    }
};

TEST_F(PlayTest, RunsAndJumps)
{
    const sf::Vector2f start = body().getPosition();
    hold(Keyboard::D, 20);
    EXPECT_GT(body().getPosition().x, start.x + 50.f) << "she runs right";
    run(30);
    const float ground = body().getPosition().y;

    m_input.press(Keyboard::W);
    float highest = ground;
    for (int i = 0; i < 20; ++i)
    {
        run(1);
        highest = std::min(highest, body().getPosition().y);
    }
    m_input.release(Keyboard::W);
    EXPECT_LT(highest, ground - 100.f) << "a jump lifts her well off the floor";
    run(90);
    EXPECT_NEAR(body().getPosition().y, ground, 3.f) << "and she lands again";

    const float right = body().getPosition().x;
    hold(Keyboard::A, 20);
    EXPECT_LT(body().getPosition().x, right - 50.f) << "she runs back left";
}

TEST_F(PlayTest, DragsLiftsStacksAndThrowsBlocks)
{
    Node* block = blockAt({700.f, 976.f});
    ASSERT_NE(block, nullptr);
    walkRightTo(700.f);

    // Drag: the block follows her while the drag key is held.
    const float blockStart = block->getCollisionBody()->getPosition().x;
    m_input.press(Keyboard::Space);
    run(2);
    hold(Keyboard::D, 25);
    m_input.release(Keyboard::Space);
    run(30);
    EXPECT_GT(block->getCollisionBody()->getPosition().x, blockStart + 40.f) << "the dragged block moved with her";

    // Lift it and carry it to the falling block's landing place, then drop
    // it there: the two stand stacked.
    Node* lower = nullptr;
    for (Node* candidate : nodesOf(Scene::Dynamic, Category::Block))
        if (candidate != block && std::abs(candidate->getCollisionBody()->getPosition().x - 1000.f) < 2.f)
            lower = candidate;
    ASSERT_NE(lower, nullptr) << "the block that fell from (1000, 300)";

    walkRightTo(block->getCollisionBody()->getPosition().x);
    hold(Keyboard::S, 2); // lift
    run(10);
    const CollisionWorld::Body& carried = *block->getCollisionBody();
    EXPECT_EQ(carried.getCarrier(), &body()) << "the block rides on her";
    EXPECT_LT(carried.getPosition().y, 976.f - 5.f) << "lifted off the floor";

    m_input.press(Keyboard::W); // jump so the carried block clears the lower one
    run(2);
    m_input.release(Keyboard::W);
    for (int i = 0; i < 300; ++i)
    {
        const float carriedCentre = carried.getCentre().x;
        if (carriedCentre >= lower->getCollisionBody()->getCentre().x - 2.f)
            break;
        m_input.press(Keyboard::D);
        run(1);
    }
    m_input.release(Keyboard::D);
    hold(Keyboard::S, 2); // throw
    run(120);
    EXPECT_EQ(carried.getCarrier(), nullptr);
    const CollisionWorld::Body& base = *lower->getCollisionBody();
    EXPECT_NEAR(carried.getPosition().y + carried.getSize().y, base.getPosition().y, 4.f)
        << "the thrown block stands on the other one";
    saveScreenshot("play_stacked_blocks.png");
}

TEST_F(PlayTest, ThrownBlockCrushesAnEnemyForPoints)
{
    Node* block = blockAt({700.f, 976.f});
    ASSERT_NE(block, nullptr);
    walkRightTo(700.f);
    hold(Keyboard::S, 2); // lift
    run(10);
    const CollisionWorld::Body& carried = *block->getCollisionBody();
    ASSERT_EQ(carried.getCarrier(), &body());

    Node* enemy = spawnEnemy();
    ASSERT_NE(enemy, nullptr);
    CollisionWorld::Body& enemyBody = *enemy->getCollisionBody();
    enemyBody.setPosition({1500.f, 976.f}); // out of the way for now
    run(2);

    // Jump; at the top of the jump the enemy stands under the block, which
    // is dropped onto it.
    const std::uint32_t scoreBefore = room().getScoreBoard().getScore();
    m_input.press(Keyboard::W);
    run(2);
    m_input.release(Keyboard::W);
    run(6);
    enemyBody.setPosition({carried.getCentre().x - enemyBody.getSize().x / 2.f, 976.f});
    enemyBody.setVelocity({0.f, 0.f});
    hold(Keyboard::S, 2); // drop
    run(60);
    // Once its node is gone the world has freed the body: look at the room first.
    EXPECT_TRUE(nodesOf(Scene::Dynamic, Category::Npc).empty() || enemyBody.isDead()) << "the enemy was crushed";
    EXPECT_EQ(room().getScoreBoard().getScore(), scoreBefore + 500) << "a crush by her block scores 500";
    EXPECT_EQ(GameProgress::killedInRoom, 1);
}

TEST_F(PlayTest, TakesDamageLosesALifeAndRespawns)
{
    run(200); // past the four seconds of protection she is born with
    const std::int32_t healthBefore = GameProgress::health;
    const std::int16_t livesBefore = GameProgress::lives;
    Node* enemy = spawnEnemy();
    ASSERT_NE(enemy, nullptr);
    // The enemy is put against her until she is hurt.
    for (int i = 0; i < 30 && GameProgress::health == healthBefore; ++i)
    {
        const sf::Vector2f at = body().getPosition();
        enemy->getCollisionBody()->setPosition({at.x + 20.f, at.y});
        run(1);
    }
    EXPECT_LT(GameProgress::health, healthBefore) << "an enemy's touch hurts";
    enemy->getCollisionBody()->setPosition({1500.f, 976.f});
    run(5);
    saveScreenshot("play_hurt_hud.png");

    // The end-life key: one life less, and two seconds later she is back.
    sendKey(Keyboard::F12);
    run(3);
    EXPECT_EQ(GameProgress::lives, livesBefore - 1);
    EXPECT_EQ(room().getScoreBoard().getLivesShown(), livesBefore - 1);
    run(60);
    EXPECT_EQ(playerNode(), nullptr) << "gone for the first second";
    run(90);
    ASSERT_NE(playerNode(), nullptr) << "back after two seconds";
    EXPECT_NEAR(body().getPosition().x, 300.f, 2.f) << "at the room's start";
    EXPECT_EQ(GameProgress::lives, livesBefore - 1) << "one death, counted once";
    run(5);
    saveScreenshot("play_respawned_hud.png");
}
} // namespace
