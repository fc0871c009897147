#include "Inventory.hpp"

#include "GameProgress.hpp"
#include "ItemTable.hpp"
#include "ItemType.hpp"

#include <algorithm>

namespace
{
std::vector<InventoryEntry> heldItems;

std::vector<InventoryEntry>::iterator findHeld(std::int32_t itemId)
{
    return std::find_if(heldItems.begin(), heldItems.end(),
                        [itemId](const InventoryEntry& entry) { return entry.itemId == itemId && entry.count != 0; });
}

// An upgraded amount replaces the table's amount; the two are not added.
std::int32_t pickUpAmount(std::int32_t itemId, const ItemInfo& info)
{
    std::int32_t upgraded = 0;
    if (itemId == ItemType::Torch)
        upgraded = GameProgress::torchAmount;
    else if (itemId == ItemType::Jumper)
        upgraded = GameProgress::jumperAmount;
    else if (itemId == ItemType::MagnetBattery)
        upgraded = GameProgress::batteryAmount;
    return upgraded != 0 ? upgraded : info.pickupAmount;
}
} // namespace

namespace Inventory
{
std::int32_t count(std::int32_t itemId)
{
    const auto found = findHeld(itemId);
    return found == heldItems.end() ? 0 : found->count;
}

// Counts entries, not amounts: three pieces of one shard are still one.
std::uint32_t countShards()
{
    std::uint32_t shards = 0;
    for (const InventoryEntry& entry : heldItems)
    {
        const ItemInfo* info = findItemInfo(entry.itemId);
        if (entry.itemId != 0 && info && info->isShard == 1)
            ++shards;
    }
    return shards;
}

// True means an existing entry grew. False covers both a new entry and a code that was refused.
bool add(std::int32_t itemId)
{
    const ItemInfo* info = findItemInfo(itemId);
    if (itemId == 0 || !info)
        return false;
    const std::int32_t amount = pickUpAmount(itemId, *info);
    for (InventoryEntry& entry : heldItems)
    {
        if (entry.itemId == itemId)
        {
            entry.count += amount;
            return true;
        }
    }
    heldItems.push_back({itemId, amount});
    return false;
}

bool takeOne(std::int32_t itemId)
{
    const auto found = findHeld(itemId);
    if (found == heldItems.end())
        return false;
    if (--found->count == 0)
        heldItems.erase(found);
    return true;
}

// Gives the live list; add(), takeOne() and clear() can invalidate iterators into it.
std::vector<InventoryEntry>& items()
{
    return heldItems;
}

void clear()
{
    heldItems.clear();
}

void startNewRun()
{
    heldItems.clear();
    heldItems.push_back({ItemType::Torch, 10});
    heldItems.push_back({ItemType::MagnetBattery, 8});
    heldItems.push_back({ItemType::Jumper, 2});
}
} // namespace Inventory
