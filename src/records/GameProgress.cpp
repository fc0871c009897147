/*
 * Keeps the progress of a run in namespace-wide variables that other code reads and writes
 * directly. resetToProgramStart() puts each of them back to its initial value, while startNewRun()
 * sets the playable starting values and leaves some variables alone. Held items are kept by
 * Inventory, which has its own startNewRun().
 */
#include "GameProgress.hpp"

namespace GameProgress
{
std::uint32_t level = 1;
// Zero until startNewRun() gives the player 100.
std::int32_t maxHealth = 0;
std::int32_t healthUpgrades = 0;
std::int16_t extraLivesPerPickUp = 0;
// This and the next two replace the item table's amount per pick-up in Inventory; zero means the
// table's amount applies.
std::int32_t torchAmount = 0;
std::int32_t jumperAmount = 0;
std::int32_t batteryAmount = 0;
float forceFieldSeconds = 0.f;
std::int32_t megaImmunityRooms = 0;
std::int32_t ghostPowerRooms = 0;
bool jumpersHidden = false;
bool extraLifeMarksHidden = false;

std::int16_t lives = 0;
std::int32_t health = 0;
std::int32_t runningScore = 0;
std::int32_t finalScore = 0;
bool escaped = false;

std::uint32_t deaths = 0;
std::uint32_t enemiesKilled = 0;
std::uint32_t powerUpsPicked = 0;
std::uint32_t roomsVisited = 0;
std::uint32_t roomsCleaned = 0;
std::uint32_t exitsUnblocked = 0;
std::uint32_t itemsUsedToUnblock = 0;
std::uint32_t totalRooms = 0;
double distance = 0.0;
// Restarted by both resets, so it measures from the later of them.
SteadyClock playClock;
std::string difficulty;

bool invincible = false;
std::uint32_t invincibleUntilRooms = 0;
bool invincibleEnded = false;
bool ghostPower = false;
std::uint32_t ghostUntilRooms = 0;
bool forceFieldRequest = false;
bool levelUp = false;
bool damageFlash = false;
bool experienceDirty = false;

bool itemTakenInRoom = false;
bool exitUnblockedInRoom = false;
bool leverOperated = false;
std::uint8_t roomNpcTotal = 0;
std::uint8_t killedInRoom = 0;
bool cleanArmed = false;
bool extraLifeTakenInRoom = false;
std::uint8_t mutantKillsInRoom = 0;
bool killAllUnlocksExit = false;
std::uint8_t immortalBudget = 0;
std::uint8_t mutantBudget = 0;

sf::Vector2f spawnPosition;
sf::Vector2f entryPosition;
sf::Vector2u pendingRoom;
sf::Vector2u teleportTarget;
bool spawnProtectionCancel = false;
bool lastFacing = false;

// Repeats the initial values from the definitions above. A variable added there needs a line here
// too, or its old value survives the reset.
void resetToProgramStart()
{
    level = 1;
    maxHealth = 0;
    healthUpgrades = 0;
    extraLivesPerPickUp = 0;
    torchAmount = 0;
    jumperAmount = 0;
    batteryAmount = 0;
    forceFieldSeconds = 0.f;
    megaImmunityRooms = 0;
    ghostPowerRooms = 0;
    jumpersHidden = false;
    extraLifeMarksHidden = false;

    lives = 0;
    health = 0;
    runningScore = 0;
    finalScore = 0;
    escaped = false;

    deaths = 0;
    enemiesKilled = 0;
    powerUpsPicked = 0;
    roomsVisited = 0;
    roomsCleaned = 0;
    exitsUnblocked = 0;
    itemsUsedToUnblock = 0;
    totalRooms = 0;
    distance = 0.0;
    playClock.restart();
    difficulty.clear();

    invincible = false;
    invincibleUntilRooms = 0;
    invincibleEnded = false;
    ghostPower = false;
    ghostUntilRooms = 0;
    forceFieldRequest = false;
    levelUp = false;
    damageFlash = false;
    experienceDirty = false;

    itemTakenInRoom = false;
    exitUnblockedInRoom = false;
    leverOperated = false;
    roomNpcTotal = 0;
    killedInRoom = 0;
    cleanArmed = false;
    extraLifeTakenInRoom = false;
    mutantKillsInRoom = 0;
    killAllUnlocksExit = false;
    immortalBudget = 0;
    mutantBudget = 0;

    // Empty braces give zero in both coordinates.
    spawnPosition = {};
    entryPosition = {};
    pendingRoom = {};
    teleportTarget = {};
    spawnProtectionCancel = false;
    lastFacing = false;
}

// Usable without a prior resetToProgramStart(), but not equal to it: difficulty, spawnPosition,
// entryPosition, teleportTarget and lastFacing keep what they had.
void startNewRun()
{
    // Nothing of the last run's score, immunity or destination carries over;
    // the one-step signals and the per-room values are set by the first room.
    runningScore = 0;
    finalScore = 0;
    escaped = false;
    invincible = false;
    invincibleUntilRooms = 0;
    ghostUntilRooms = 0;
    pendingRoom = sf::Vector2u();
    lives = 10;
    totalRooms = 0;
    roomsVisited = 0;
    enemiesKilled = 0;
    itemsUsedToUnblock = 0;
    deaths = 0;
    roomsCleaned = 0;
    exitsUnblocked = 0;
    powerUpsPicked = 0;
    distance = 0.0;
    ghostPower = false;
    level = 1;
    // Health and its maximum are set to the same 100, so a run begins with full health.
    health = 100;
    maxHealth = 100;
    healthUpgrades = 1;
    extraLivesPerPickUp = 2;
    // With these three at zero, pick-ups bring the amounts from the item table until something
    // raises them.
    torchAmount = 0;
    jumperAmount = 0;
    batteryAmount = 0;
    forceFieldSeconds = 5.f;
    megaImmunityRooms = 1;
    ghostPowerRooms = 1;
    jumpersHidden = true;
    extraLifeMarksHidden = true;
    // Play time counts from this call, so time spent before the run is left out.
    playClock.restart();
}
} // namespace GameProgress
