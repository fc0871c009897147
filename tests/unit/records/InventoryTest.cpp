#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemTable.hpp"
#include "KeptState.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Held = std::vector<std::pair<std::int32_t, std::int32_t>>;

Held held()
{
    Held result;
    for (const InventoryEntry& entry : Inventory::items())
        result.emplace_back(entry.itemId, entry.count);
    return result;
}

class InventoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameProgress::resetToProgramStart();
        // Needed for each test, because one of them empties the table and add refuses every code
        // it cannot find there.
        initItemTable(true);
        Inventory::clear();
    }
    void TearDown() override
    {
        Inventory::clear();
        GameProgress::resetToProgramStart();
    }

private:
    KeptItemTable m_items;
};

TEST_F(InventoryTest, StartOfRunHoldsTorchesBatteriesAndJumpersInThatOrder)
{
    Inventory::add(3);
    Inventory::startNewRun();
    // The item added before is gone, and the amounts are the run's own: add would have given 4, 5
    // and 3.
    EXPECT_EQ(held(), (Held{{11, 10}, {18, 8}, {17, 2}}));
}

TEST_F(InventoryTest, AddUsesTheTableAmountUnlessAnUpgradeOverridesIt)
{
    struct Case
    {
        std::int32_t item;
        std::int32_t torchAmount, jumperAmount, batteryAmount;
        std::int32_t expected;
    };
    const Case cases[] = {
        {11, 0, 0, 0, 4},                     // torch: the table's 4
        {11, 5, 0, 0, 5},                     // after the 10-19 band
        {17, 0, 0, 0, 3},                     // jumper: the table's 3
        {17, 0, 4, 0, 4},   {18, 0, 0, 0, 5}, // battery: the table's 5
        {18, 0, 0, 14, 14}, {3, 9, 9, 9, 1},  // other items ignore the upgrades
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        Inventory::clear();
        GameProgress::torchAmount = c.torchAmount;
        GameProgress::jumperAmount = c.jumperAmount;
        GameProgress::batteryAmount = c.batteryAmount;
        EXPECT_FALSE(Inventory::add(c.item)); // a new entry
        EXPECT_EQ(Inventory::count(c.item), c.expected);
        EXPECT_TRUE(Inventory::add(c.item)); // grows the same entry
        EXPECT_EQ(held(), (Held{{c.item, 2 * c.expected}}));
    }
}

TEST_F(InventoryTest, AddRefusesCodesOutsideTheTable)
{
    for (std::int32_t code : {0, 31, -1, 1000})
    {
        SCOPED_TRACE(code);
        EXPECT_FALSE(Inventory::add(code));
        // Since add returns false for a new entry too, only the empty list proves the refusal.
        EXPECT_TRUE(Inventory::items().empty());
    }
    itemTable.clear(); // no game started yet: nothing is known
    EXPECT_FALSE(Inventory::add(3));
    EXPECT_TRUE(Inventory::items().empty());
}

TEST_F(InventoryTest, TakeOneRemovesAnEmptiedEntryAndKeepsTheOrder)
{
    Inventory::items() = {{11, 1}, {18, 2}, {17, 2}};
    EXPECT_TRUE(Inventory::takeOne(11));
    EXPECT_EQ(held(), (Held{{18, 2}, {17, 2}}));
    EXPECT_EQ(Inventory::count(11), 0);
    // The entry went away with its last torch, so there is nothing left to take.
    EXPECT_FALSE(Inventory::takeOne(11));

    // A torch taken later goes to the end.
    Inventory::add(11);
    EXPECT_EQ(held(), (Held{{18, 2}, {17, 2}, {11, 4}}));
    EXPECT_TRUE(Inventory::takeOne(18));
    EXPECT_EQ(held(), (Held{{18, 1}, {17, 2}, {11, 4}}));
}

TEST_F(InventoryTest, EmptyEntriesAreSkippedByCountAndTakeOneButGrownByAdd)
{
    // Writes a state with an empty entry in front of a filled one of the same code.
    Inventory::items() = {{12, 0}, {12, 3}, {5, 0}};
    EXPECT_EQ(Inventory::count(12), 3);
    EXPECT_TRUE(Inventory::takeOne(12));
    // The unit came from the second entry; the empty one in front stays, as only an entry emptied
    // by takeOne itself is removed.
    EXPECT_EQ(held(), (Held{{12, 0}, {12, 2}, {5, 0}}));
    EXPECT_FALSE(Inventory::takeOne(5));

    // add finds the first entry of the code whatever its count.
    EXPECT_TRUE(Inventory::add(5));
    EXPECT_EQ(held(), (Held{{12, 0}, {12, 2}, {5, 1}}));
}

TEST_F(InventoryTest, CountShardsCountsFlaggedEntriesNotItems)
{
    EXPECT_EQ(Inventory::countShards(), 0u);
    Inventory::items() = {{19, 3}, {20, 1}, {11, 10}, {23, 1}, {0, 1}, {99, 1}};
    // Entries 19, 20 and 23 count once each, whatever their amount; codes 0 and 99 lie outside the
    // table and must be passed over.
    EXPECT_EQ(Inventory::countShards(), 3u);
    Inventory::items().push_back({21, 1});
    Inventory::items().push_back({22, 1});
    EXPECT_EQ(Inventory::countShards(), 5u);
}
} // namespace
