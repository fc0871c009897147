#ifndef QUARROWIND_GAMEPROGRESS_HPP
#define QUARROWIND_GAMEPROGRESS_HPP

#include "SteadyClock.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>

// The values of the current run that outlive a room. A room's objects die
// with its GameState; whatever the next room must know lives here. One set of
// values for the whole program, reached directly by whoever needs it.
namespace GameProgress
{
// Experience and upgrades
extern std::uint32_t level;
extern std::int32_t maxHealth;
extern std::int32_t healthUpgrades;
extern std::int16_t extraLivesPerPickUp;
extern std::int32_t torchAmount;   // 0: the item table's amount
extern std::int32_t jumperAmount;  // 0: the item table's amount
extern std::int32_t batteryAmount; // 0: the item table's amount
extern float forceFieldSeconds;
extern std::int32_t megaImmunityRooms;
extern std::int32_t ghostPowerRooms;
extern bool jumpersHidden;
extern bool extraLifeMarksHidden;

// Lives, health and score
extern std::int16_t lives; // below 0 the run is over
extern std::int32_t health;
extern std::int32_t runningScore;
extern std::int32_t finalScore;
extern bool escaped;

// Statistics
extern std::uint32_t deaths;
extern std::uint32_t enemiesKilled;
extern std::uint32_t powerUpsPicked;
extern std::uint32_t roomsVisited; // also the clock of the timed powers
extern std::uint32_t roomsCleaned;
extern std::uint32_t exitsUnblocked;
extern std::uint32_t itemsUsedToUnblock;
extern std::uint32_t totalRooms;
extern double distance;
extern SteadyClock playClock;
extern std::string difficulty;

// Timed powers and one-step signals
extern bool invincible;
extern std::uint32_t invincibleUntilRooms;
extern bool invincibleEnded;
extern bool ghostPower;
extern std::uint32_t ghostUntilRooms;
extern bool forceFieldRequest;
extern bool levelUp;
extern bool damageFlash;
extern bool experienceDirty;

// Per-room flags and counters
extern bool itemTakenInRoom;
extern bool exitUnblockedInRoom;
extern bool leverOperated;
extern std::uint8_t roomNpcTotal;
extern std::uint8_t killedInRoom;
extern bool cleanArmed;
extern bool extraLifeTakenInRoom;
extern std::uint8_t mutantKillsInRoom;
extern bool killAllUnlocksExit;
extern std::uint8_t immortalBudget;
extern std::uint8_t mutantBudget;

// Room-change hand-over
extern sf::Vector2f spawnPosition; // (0, 0) or either coordinate 0: unset
extern sf::Vector2f entryPosition;
extern sf::Vector2u pendingRoom; // (0, 0): none
extern sf::Vector2u teleportTarget;
extern bool spawnProtectionCancel;
extern bool lastFacing; // true: facing left

// Every value back to its program-start state (level 1, all else zero,
// false or empty). The program never calls it; tests do, to stay independent.
void resetToProgramStart();

// The resets of "Start game", in their order, ending with the play clock;
// the last run's score, immunity and pending room are cleared first.
// The caller rebuilds the inventory itself.
void startNewRun();
} // namespace GameProgress

#endif
