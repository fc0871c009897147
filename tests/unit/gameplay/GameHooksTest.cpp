#include "Category.hpp"
#include "CollisionWorld.hpp"
#include "GameProgress.hpp"
#include "WorldTestSupport.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Body = CollisionWorld::Body;
using NodeAction = Notification::NodeAction;

// The game keeps what bodies read and change of the run in GameProgress.
class GameHooksTest : public test::WorldTest
{
};

TEST_F(GameHooksTest, EnemyBodiesDrawOnTheRunsBudgets)
{
    GameProgress::immortalBudget = 2;
    GameProgress::mutantBudget = 1;
    std::vector<std::pair<bool, bool>> kinds;
    for (int i = 0; i < 4; ++i)
    {
        Body enemy(Body::Npc, {43.f, 64.f}, 0, gameHooks);
        kinds.emplace_back(enemy.isImmortal(), enemy.isMutant());
    }
    EXPECT_EQ(kinds, (std::vector<std::pair<bool, bool>>{{true, false}, {true, false}, {false, true}, {false, false}}));
    EXPECT_EQ(GameProgress::immortalBudget, 0);
    EXPECT_EQ(GameProgress::mutantBudget, 0);

    Thing mutant = add(Body::Npc, {500.f, 500.f}, {43.f, 64.f}, Category::Npc);
    mutant.body->setMutant(true);
    mutant.body->kill();
    EXPECT_EQ(GameProgress::mutantKillsInRoom, 1);
}

TEST_F(GameHooksTest, RoomChangeFlagsAreTheRunsAndSpentOnce)
{
    // The flag must be set before the body is created, because it is copied at that moment.
    GameProgress::invincible = true;
    Thing player = add(Body::Player, {500.f, 500.f}, {40.f, 64.f}, Category::PlayerOne);
    EXPECT_TRUE(player.body->isProtected()) << "a new player body copies MegaImmunity";

    GameProgress::spawnProtectionCancel = true;
    GameProgress::invincibleEnded = true;
    // One update acts on both flags and clears them, so a later update cannot end the protection a
    // second time.
    player.body->update(Dt);
    EXPECT_FALSE(GameProgress::spawnProtectionCancel);
    EXPECT_FALSE(GameProgress::invincibleEnded);
    EXPECT_FALSE(player.body->hasSpawnProtection());
    EXPECT_FALSE(player.body->isProtected());
    EXPECT_EQ(player.heard->count(NodeAction::ProtectionEnded), 1u);
}
} // namespace
