#ifndef QUARROWIND_ITEMTABLE_HPP
#define QUARROWIND_ITEMTABLE_HPP

#include <cstdint>
#include <string>
#include <vector>

// One entry of the item table, per inventory item code.
struct ItemInfo
{
    std::string name; // Windows-1252, in the language of the run
    std::int32_t pickupAmount = 1;
    std::uint8_t extraFlag = 0; // the HUD shows the count
    std::uint8_t isShard = 0;
};

// Codes 0 to 30; empty until the first game starts.
extern std::vector<ItemInfo> itemTable;

// Rebuilds the table in English or Spanish.
void initItemTable(bool english);

// The entry of a code, or null for a code outside the table (a number read
// from a file or an inventory is never trusted to be in range).
const ItemInfo* findItemInfo(std::int64_t code);

#endif
