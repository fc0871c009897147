#ifndef QUARROWIND_INVENTORY_HPP
#define QUARROWIND_INVENTORY_HPP

#include <cstdint>
#include <vector>

// One kind of held item and how many of it.
struct InventoryEntry
{
    std::int32_t itemId = 0; // an item code of the item table
    std::int32_t count = 0;  // at least 1 while the entry exists
};

// The items carried through the whole run, in the order they were first
// taken. One list for the program: rooms come and go, the items stay.
namespace Inventory
{
// Count of the first entry of that code that still holds something; 0 when
// none does.
std::int32_t count(std::int32_t itemId);

// Entries (not items) whose code is flagged as an amulet shard.
std::uint32_t countShards();

// Adds one pick-up's worth of the item: the item table's amount, or the
// experience upgrade's for torches, jumpers and batteries. True when an entry
// of that code already existed; false when one was appended, and false with
// nothing changed for a code outside the table or 0.
bool add(std::int32_t itemId);

// Spends one item; an entry that runs out is removed and the later ones keep
// their order. False when nothing of that code is held.
bool takeOne(std::int32_t itemId);

// The held entries, in the order first taken.
std::vector<InventoryEntry>& items();

// Nothing held, as before the start of a run.
void clear();

// A new run's belongings: ten torches, eight magnet batteries, two jumpers,
// put in directly without the pick-up amounts.
void startNewRun();
} // namespace Inventory

#endif
