/*
 * Sorts item codes into groups and translates them to and from the names used in room files and to
 * pick-up codes. The group tests compare ranges, so they depend on the numeric order of the
 * constants. Names come from number patterns for inventory items and prisoners, and from one table
 * for the rest.
 */
#include "ItemType.hpp"

#include <cstdio>

namespace
{
struct NamedItem
{
    std::int32_t code;
    const char* name;
};

// Serves both directions of translation, so each code and each name should appear once; the first
// match wins.
const NamedItem namedItems[] = {
    {ItemType::GameOver, "GameOver"},
    {ItemType::Lever, "Lever"},
    {ItemType::MegaImmunity, "MegaImmunity"},
    {ItemType::Teleporter, "Teleporter"},
    {ItemType::PowerUpExtraLife, "PowerUp_extraLife"},
    {ItemType::PowerUpLoseLife, "PowerUp_loseLife"},
    {ItemType::PowerUpIncreaseHealth, "PowerUp_increaseHealth"},
    {ItemType::PowerUpIncreaseHealth2, "PowerUp_increaseHealth2"},
    {ItemType::PowerUpKillEnemies, "PowerUp_killEnemies"},
    {ItemType::PowerUpGhostPower, "PowerUp_ghostPower"},
    {ItemType::PowerUpIncreaseJump, "PowerUp_increaseJump"},
    {ItemType::PowerUpReductionJump, "PowerUp_reductionJump"},
    {ItemType::PowerUpReductionSpeed, "PowerUp_reductionSpeed"},
    {ItemType::PowerUpImmunity, "PowerUp_immunity"},
    {ItemType::PowerUpSurprise, "PowerUp_surprise"},
    {ItemType::PowerUpStrength, "PowerUp_strength"},
};
} // namespace

namespace ItemType
{
// Each set bit of the mask is an accepted code: 1 to 8, 10 and 12 to 16. For 10 the shift leaves
// 0x7D, which is odd, so true; for 11 it leaves 0x3E, so false. The range test comes first because
// shifting by a negative or too large count is undefined.
bool isMainItem(std::int32_t code)
{
    return code >= 0 && code <= 16 && ((0x1F5FEu >> code) & 1u) != 0;
}

bool isShard(std::int32_t code)
{
    return code >= FirstShard && code <= LastShard;
}

bool isInventoryItem(std::int32_t code)
{
    return code >= FirstInventoryItem && code <= LastInventoryItem;
}

bool isKeptDark(std::int32_t code)
{
    return (code >= 1 && code <= 10) || (code >= RedRing && code <= GreenRing) || isShard(code);
}

bool isOrdinaryObject(std::int32_t code)
{
    return code >= 1 && code <= Teleporter;
}

bool isTimedPowerUp(std::int32_t code)
{
    return code >= PowerUpExtraLife && code <= PowerUpStrength;
}

// Inventory codes are padded to three digits, so 7 gives "Block007". A code in no group gives an
// empty string.
std::string roomFileName(std::int32_t code)
{
    char buffer[16];
    if (isInventoryItem(code))
    {
        std::snprintf(buffer, sizeof buffer, "Block%03d", static_cast<int>(code));
        return buffer;
    }
    if (code >= FirstPrisoner && code <= LastPrisoner)
    {
        // The number after the fixed 0 is the code less 31.
        std::snprintf(buffer, sizeof buffer, "Prisoner0%d", static_cast<int>(code - 31));
        return buffer;
    }
    for (const NamedItem& item : namedItems)
        if (item.code == code)
            return item.name;
    return {};
}

// Reverses only the table part of roomFileName(): "Block007" and prisoner names give None. Case
// must match exactly.
std::int32_t fromRoomFileName(const std::string& name)
{
    for (const NamedItem& item : namedItems)
        if (name == item.name)
            return item.code;
    return None;
}
} // namespace ItemType

namespace PickUpCode
{
// The generator advances only for a surprise, so other items leave a seeded sequence undisturbed.
std::int32_t fromItemType(std::int32_t itemType, std::mt19937& generator)
{
    switch (itemType)
    {
    case ItemType::GameOver: return Escape;
    case ItemType::Lever: return Lever;
    case ItemType::MegaImmunity: return MegaImmunity;
    case ItemType::Teleporter: return Teleporter;
    case ItemType::PowerUpExtraLife: return ExtraLife;
    case ItemType::PowerUpLoseLife: return LoseLife;
    case ItemType::PowerUpIncreaseHealth: return Health;
    case ItemType::PowerUpIncreaseHealth2: return Health2;
    case ItemType::PowerUpKillEnemies: return KillEnemies;
    case ItemType::PowerUpGhostPower: return GhostPower;
    case ItemType::PowerUpIncreaseJump: return SuperJump;
    case ItemType::PowerUpReductionJump: return ReducedJump;
    case ItemType::PowerUpReductionSpeed: return ReducedSpeed;
    case ItemType::PowerUpImmunity: return Invincible;
    case ItemType::PowerUpStrength: return SuperStrength;
    // The low three bits give 0 to 7, shifted to 1 to 8 with equal chance: an output of 13 gives
    // 5, then 6.
    case ItemType::PowerUpSurprise: return static_cast<std::int32_t>(generator() & 7u) + 1;
    default: break;
    }
    // All inventory items share one pick-up code, so the caller must keep the item type to know
    // which it was.
    return ItemType::isInventoryItem(itemType) ? Item : None;
}
} // namespace PickUpCode
