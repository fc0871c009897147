#include "Experience.hpp"

#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemType.hpp"

#include <algorithm>

namespace
{
constexpr std::int32_t Keep = -1;

// One row per band; Keep leaves a field as it is.
struct Band
{
    std::uint32_t from;
    std::int32_t maxHealth;
    std::int32_t healthUpgrades;
    std::int32_t extraLivesPerPickUp;
    std::int32_t torchAmount;
    std::int32_t jumperAmount;
    std::int32_t batteryAmount;
    std::int32_t forceFieldSeconds;
    std::int32_t megaImmunityRooms;
    std::int32_t ghostPowerRooms;
    bool showExtraLifeMarks;
    bool showJumpers;
};

// Rows must stay in ascending order of from, because applyBand takes the last row that the value
// reaches. The first row starts at 0, so a row is found for every value; it changes nothing.
const Band bands[] = {
    {0, Keep, Keep, Keep, Keep, Keep, Keep, Keep, Keep, Keep, false, false},
    {5, Keep, Keep, Keep, Keep, Keep, 6, 8, Keep, 3, true, false},
    {10, Keep, Keep, 3, 5, Keep, 7, 10, 3, 4, false, true},
    {20, 150, 2, Keep, Keep, 3, 8, 12, Keep, Keep, false, false},
    {30, Keep, Keep, 4, 6, Keep, 9, 13, 4, Keep, false, false},
    {40, Keep, Keep, Keep, Keep, 4, 10, 14, Keep, 5, false, false},
    {50, 200, 3, Keep, 7, Keep, 11, 16, Keep, 6, false, false},
    {60, Keep, Keep, 5, 8, 5, Keep, 18, 5, 7, false, false},
    {70, Keep, Keep, Keep, 9, Keep, 12, 20, Keep, 8, false, false},
    {80, 250, 4, 6, 10, Keep, 14, 22, 6, 9, false, false},
};

// The check comes before the cast, so the -1 marker is not converted into a field's own type.
template <typename Field>
void set(Field& field, std::int32_t value)
{
    if (value != Keep)
        field = static_cast<Field>(value);
}
} // namespace

namespace Experience
{
std::uint32_t value()
{
    std::uint64_t mainItems = 0;
    std::uint64_t shards = Inventory::countShards();
    bool amulet = false;
    for (const InventoryEntry& entry : Inventory::items())
    {
        if (ItemType::isMainItem(entry.itemId))
            ++mainItems;
        if (entry.itemId == ItemType::Amulet && entry.count != 0)
            amulet = true;
    }
    if (amulet)
        shards = 8;

    // Wide arithmetic: the per-count caps must hold for any count.
    const std::uint64_t unlocked = GameProgress::itemsUsedToUnblock;
    const std::uint64_t kills = GameProgress::enemiesKilled;
    const std::uint64_t cleaned = GameProgress::roomsCleaned;
    const std::uint64_t visited = GameProgress::roomsVisited;
    std::uint64_t v = 16 * mainItems / 14 + 16 * unlocked / 13 + 2 * shards
                      + std::min<std::uint64_t>(18 * kills / 990, 18) + std::min<std::uint64_t>(17 * cleaned / 10, 17)
                      + std::min<std::uint64_t>(17 * visited / 110, 17);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 100));
}

void applyBand(std::uint32_t value)
{
    const Band* band = &bands[0];
    // A value of 25 passes the rows from 0, 5, 10 and 20 and stops at the last of these, giving
    // maxHealth 150 and batteryAmount 8 but leaving torchAmount alone.
    for (const Band& candidate : bands)
        if (value >= candidate.from)
            band = &candidate;

    set(GameProgress::maxHealth, band->maxHealth);
    set(GameProgress::healthUpgrades, band->healthUpgrades);
    set(GameProgress::extraLivesPerPickUp, band->extraLivesPerPickUp);
    set(GameProgress::torchAmount, band->torchAmount);
    set(GameProgress::jumperAmount, band->jumperAmount);
    set(GameProgress::batteryAmount, band->batteryAmount);
    set(GameProgress::forceFieldSeconds, band->forceFieldSeconds);
    set(GameProgress::megaImmunityRooms, band->megaImmunityRooms);
    set(GameProgress::ghostPowerRooms, band->ghostPowerRooms);
    // These flags only reveal: a row with false does not hide again what was shown before.
    if (band->showExtraLifeMarks)
        GameProgress::extraLifeMarksHidden = false;
    if (band->showJumpers)
        GameProgress::jumpersHidden = false;
}
} // namespace Experience
