#ifndef QUARROWIND_ITEMTYPE_HPP
#define QUARROWIND_ITEMTYPE_HPP

#include <cstdint>
#include <random>
#include <string>

// Numbers of everything that can lie in a room as an item node. Codes 1 to 30
// are the inventory items (and the item table's codes); the named ones follow.
namespace ItemType
{
enum : std::int32_t
{
    None = 0,
    FirstInventoryItem = 1,
    ExitKey = 10,
    Torch = 11,
    Amulet = 12,
    RedRing = 13,
    BlueRing = 14,
    GreenRing = 15,
    Treasure = 16,
    Jumper = 17,
    MagnetBattery = 18,
    FirstShard = 19,
    LastShard = 23,
    LastInventoryItem = 30,
    GameOver = 31, // the castle exit
    FirstPrisoner = 32,
    LastPrisoner = 36,
    Lever = 37,
    MegaImmunity = 38,
    Teleporter = 39,
    PowerUpExtraLife = 40,
    PowerUpLoseLife = 41,
    PowerUpIncreaseHealth = 42,
    PowerUpIncreaseHealth2 = 43,
    PowerUpKillEnemies = 44,
    PowerUpGhostPower = 45,
    PowerUpIncreaseJump = 46,
    PowerUpReductionJump = 47,
    PowerUpReductionSpeed = 48,
    PowerUpImmunity = 49,
    PowerUpSurprise = 50,
    PowerUpStrength = 51,
};

// The item classes that the rules test.
bool isMainItem(std::int32_t code);       // 1 to 8, 10, 12 to 16
bool isShard(std::int32_t code);          // 19 to 23
bool isInventoryItem(std::int32_t code);  // 1 to 30
bool isKeptDark(std::int32_t code);       // no light in a dark room
bool isOrdinaryObject(std::int32_t code); // 1 to 39, placed at once
bool isTimedPowerUp(std::int32_t code);   // 40 to 51

// The name a room file uses: "Block" and three digits for 1 to 30, the
// prisoners as "Prisoner0" and a digit, the others as named; empty for codes
// that have no name.
std::string roomFileName(std::int32_t code);

// The code of one of the fixed names (31 and 37 to 51); 0 for anything else,
// including the "Block" forms, which the room file reads itself, and the
// prisoner names, which only the writer knows.
std::int32_t fromRoomFileName(const std::string& name);
} // namespace ItemType

// What happens when a player touches an item.
namespace PickUpCode
{
enum : std::int32_t
{
    None = 0, // nothing is sent
    ExtraLife = 1,
    SuperJump = 2,
    ReducedJump = 3,
    ReducedSpeed = 4,
    SuperStrength = 5,
    Health = 6,
    Health2 = 7,
    Invincible = 8,
    Item = 9,
    Teleporter = 10,
    LoseLife = 11,
    KillEnemies = 12,
    GhostPower = 13,
    MegaImmunity = 14,
    Lever = 15,
    Escape = 16,
};

// The code of an item touched. The surprise power-up takes one 32-bit draw
// of the given generator (its lowest three bits plus 1); every other item
// leaves the generator alone. PickUpCode::None means no pick-up at all.
std::int32_t fromItemType(std::int32_t itemType, std::mt19937& generator);
} // namespace PickUpCode

#endif
