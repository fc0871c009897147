/*
 * Checks which fields two functions overwrite: the return to the program's start values and the
 * start of a new run. GameProgress is state shared by the whole test program, so a value set in
 * one test would still be there in the next unless the fixture reset it. The first three tests put
 * recognisable values into the fields, call one of the functions and compare what changed with
 * what had to stay. The last one only pins down how the life counter behaves below zero.
 */
#include "GameProgress.hpp"

#include <gtest/gtest.h>

namespace
{
class GameProgressTest : public ::testing::Test
{
protected:
    // Reset before the test as well, so that it does not depend on what another suite left in the
    // shared fields.
    void SetUp() override { GameProgress::resetToProgramStart(); }
    void TearDown() override { GameProgress::resetToProgramStart(); }
};

TEST_F(GameProgressTest, ProgramStartHasLevelOneAndEverythingElseCleared)
{
    // What a run leaves behind, so that the reset has something to undo.
    GameProgress::startNewRun();
    // startNewRun already made lives, health and jumpersHidden differ from the values expected
    // below; these three lines do the same for fields it leaves alone or sets to the start value.
    GameProgress::level = 9;
    GameProgress::spawnPosition = {300.f, 400.f};
    GameProgress::difficulty = "Hard";
    GameProgress::resetToProgramStart();

    // Level is the one number that does not go back to zero.
    EXPECT_EQ(GameProgress::level, 1u);
    EXPECT_EQ(GameProgress::lives, 0);
    EXPECT_EQ(GameProgress::health, 0);
    EXPECT_EQ(GameProgress::maxHealth, 0);
    EXPECT_FALSE(GameProgress::jumpersHidden);
    EXPECT_EQ(GameProgress::spawnPosition, sf::Vector2f());
    EXPECT_TRUE(GameProgress::difficulty.empty());
}

TEST_F(GameProgressTest, StartGameSetsTheRunValues)
{
    // A run that ended in a game over with the statistics of a long game.
    GameProgress::lives = -1;
    // Each value in this block differs from the one expected after startNewRun, so a field it
    // forgot to set would fail its own check.
    GameProgress::health = 0;
    GameProgress::level = 57;
    GameProgress::maxHealth = 250;
    GameProgress::healthUpgrades = 4;
    GameProgress::extraLivesPerPickUp = 5;
    GameProgress::torchAmount = 8;
    GameProgress::jumperAmount = 6;
    GameProgress::batteryAmount = 10;
    GameProgress::forceFieldSeconds = 15.f;
    GameProgress::megaImmunityRooms = 3;
    GameProgress::ghostPowerRooms = 3;
    GameProgress::jumpersHidden = false;
    GameProgress::extraLifeMarksHidden = false;
    GameProgress::deaths = 11;
    GameProgress::enemiesKilled = 120;
    GameProgress::powerUpsPicked = 9;
    GameProgress::roomsVisited = 44;
    GameProgress::roomsCleaned = 12;
    GameProgress::exitsUnblocked = 7;
    GameProgress::itemsUsedToUnblock = 3;
    GameProgress::totalRooms = 200;
    GameProgress::distance = 123456.0;
    GameProgress::ghostPower = true;

    GameProgress::startNewRun();

    EXPECT_EQ(GameProgress::lives, 10);
    EXPECT_EQ(GameProgress::health, 100);
    EXPECT_EQ(GameProgress::level, 1u);
    EXPECT_EQ(GameProgress::maxHealth, 100);
    EXPECT_EQ(GameProgress::healthUpgrades, 1);
    EXPECT_EQ(GameProgress::extraLivesPerPickUp, 2);
    // Zero means no upgrade: Inventory::add then falls back to the amount in the item table.
    EXPECT_EQ(GameProgress::torchAmount, 0);
    EXPECT_EQ(GameProgress::jumperAmount, 0);
    EXPECT_EQ(GameProgress::batteryAmount, 0);
    EXPECT_FLOAT_EQ(GameProgress::forceFieldSeconds, 5.f);
    EXPECT_EQ(GameProgress::megaImmunityRooms, 1);
    EXPECT_EQ(GameProgress::ghostPowerRooms, 1);
    EXPECT_TRUE(GameProgress::jumpersHidden);
    EXPECT_TRUE(GameProgress::extraLifeMarksHidden);
    EXPECT_EQ(GameProgress::deaths, 0u);
    EXPECT_EQ(GameProgress::enemiesKilled, 0u);
    EXPECT_EQ(GameProgress::powerUpsPicked, 0u);
    EXPECT_EQ(GameProgress::roomsVisited, 0u);
    EXPECT_EQ(GameProgress::roomsCleaned, 0u);
    EXPECT_EQ(GameProgress::exitsUnblocked, 0u);
    EXPECT_EQ(GameProgress::itemsUsedToUnblock, 0u);
    EXPECT_EQ(GameProgress::totalRooms, 0u);
    EXPECT_DOUBLE_EQ(GameProgress::distance, 0.0);
    EXPECT_FALSE(GameProgress::ghostPower);
}

TEST_F(GameProgressTest, StartGameBeginsCleanOfTheLastRunsScoreImmunityAndDestination)
{
    // The end of an escape while MegaImmunity and GhostPower were still
    // running and a room change was pending.
    GameProgress::runningScore = 8700;
    GameProgress::finalScore = 9100;
    GameProgress::escaped = true;
    GameProgress::invincible = true;
    GameProgress::invincibleUntilRooms = 30;
    GameProgress::ghostUntilRooms = 28;
    GameProgress::pendingRoom = {5, 9};
    // What the next room sets for itself, and the castle's difficulty read
    // just before, stay.
    GameProgress::levelUp = true;
    GameProgress::killedInRoom = 4;
    GameProgress::spawnPosition = {300.f, 400.f};
    GameProgress::difficulty = "Hard";

    GameProgress::startNewRun();

    EXPECT_EQ(GameProgress::runningScore, 0);
    EXPECT_EQ(GameProgress::finalScore, 0);
    EXPECT_FALSE(GameProgress::escaped);
    EXPECT_FALSE(GameProgress::invincible);
    EXPECT_EQ(GameProgress::invincibleUntilRooms, 0u);
    EXPECT_EQ(GameProgress::ghostUntilRooms, 0u);
    // A default sf::Vector2u is {0, 0}, so the pending {5, 9} must be gone.
    EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u());
    EXPECT_TRUE(GameProgress::levelUp);
    EXPECT_EQ(GameProgress::killedInRoom, 4);
    // resetToProgramStart clears the spawn position and the difficulty, while startNewRun must
    // keep both.
    EXPECT_EQ(GameProgress::spawnPosition, sf::Vector2f(300.f, 400.f));
    EXPECT_EQ(GameProgress::difficulty, "Hard");
}

TEST_F(GameProgressTest, LivesAreSignedSoTheLastDeathReadsMinusOne)
{
    // With an unsigned type this step would wrap from 0 to the largest value, and a test for fewer
    // than zero lives could not succeed.
    GameProgress::lives = 0;
    --GameProgress::lives;
    EXPECT_EQ(GameProgress::lives, -1);
    EXPECT_LT(GameProgress::lives, 0);
}
} // namespace
