#include "ItemTable.hpp"

#include <iterator>

std::vector<ItemInfo> itemTable;

namespace
{
// A hex escape swallows all hex digits that follow, so a name going on with a letter from a to f
// needs its literal split after the escape.
struct ItemRow
{
    const char* english;
    const char* spanish; // Windows-1252
    std::int32_t amount;
    std::uint8_t extra;
    std::uint8_t shard;
};

// The placeholders 24 to 30 carry the shard flag of entry 23.
const ItemRow itemRows[] = {
    {"No_name", "No_name", 1, 0, 0},
    {"Red potion", "Poci\xF3n roja", 1, 0, 0},
    {"Green potion", "Poci\xF3n verde", 1, 0, 0},
    {"Blue potion", "Poci\xF3n azul", 1, 0, 0},
    {"Violet potion", "Poci\xF3n violeta", 1, 0, 0},
    {"Red book of spells", "Libro rojo de hechizos", 1, 0, 0},
    {"Blue book of spells", "Libro azul de hechizos", 1, 0, 0},
    {"Sword of Dunmar", "Espada de Dunmar", 1, 0, 0},
    {"Hammer of Hestun", "Martillo de Hestun", 1, 0, 0},
    {"*****", "*****", 1, 0, 0},
    {"Exit key", "Llave de salida", 1, 0, 0},
    {"Torch", "Antorcha", 4, 1, 0},
    {"Veltrisk amulet", "Amuleto Veltrisk", 1, 0, 0},
    {"Red_ring", "Anillo rojo", 1, 0, 0},
    {"Blue_ring", "Anillo azul", 1, 0, 0},
    {"Green_ring", "Anillo verde", 1, 0, 0},
    {"Treasure", "Tesoro", 1, 0, 0},
    {"Jumper", "Jumper", 3, 0, 0},
    {"MagnetBattery",
     "MagnetoBater\xED"
     "a",
     5, 1, 0},
    {"Veltrisk shard I", "Fragmento Veltrisk I", 1, 0, 1},
    {"Veltrisk shard II", "Fragmento Veltrisk II", 1, 0, 1},
    {"Veltrisk shard III", "Fragmento Veltrisk III", 1, 0, 1},
    {"Veltrisk shard IV", "Fragmento Veltrisk IV", 1, 0, 1},
    {"Veltrisk shard V", "Fragmento Veltrisk V", 1, 0, 1},
    {"*****", "*****", 1, 0, 1},
    {"*****", "*****", 1, 0, 1},
    {"*****", "*****", 1, 0, 1},
    {"*****", "*****", 1, 0, 1},
    {"*****", "*****", 1, 0, 1},
    {"*****", "*****", 1, 0, 1},
    {"*****", "*****", 1, 0, 1},
};
// Stops the build if a row is added or lost, which would break the link between position and code.
static_assert(std::size(itemRows) == 31, "item codes 0 to 30");
} // namespace

// Clearing first lets a second call switch language. It also invalidates pointers that
// findItemInfo() gave out.
void initItemTable(bool english)
{
    itemTable.clear();
    for (const ItemRow& row : itemRows)
        itemTable.push_back({english ? row.english : row.spanish, row.amount, row.extra, row.shard});
}

// Null for codes outside the table, and for all codes while it is empty. The test is made in 64
// bits before the cast, so a negative code cannot turn into a large index.
const ItemInfo* findItemInfo(std::int64_t code)
{
    if (code < 0 || code >= static_cast<std::int64_t>(itemTable.size()))
        return nullptr;
    return &itemTable[static_cast<std::size_t>(code)];
}
