#include "ItemType.hpp"

#include <gtest/gtest.h>

#include <set>

namespace
{
TEST(PickUpCode, FromEveryItemType)
{
    // -1 marks the surprise, which draws; 0 sends nothing.
    struct Case
    {
        std::int32_t itemType;
        std::int32_t code;
    };
    const Case cases[] = {
        {-5, 0},  {-1, 0},  {0, 0},  {1, 9},   {9, 9},   {10, 9},  {17, 9}, {24, 9},  {30, 9},  {31, 16},
        {32, 0},  {33, 0},  {36, 0}, {37, 15}, {38, 14}, {39, 10}, {40, 1}, {41, 11}, {42, 6},  {43, 7},
        {44, 12}, {45, 13}, {46, 2}, {47, 3},  {48, 4},  {49, 8},  {51, 5}, {52, 0},  {100, 0}, {650, 0},
    };
    for (const Case& c : cases)
    {
        std::mt19937 generator(1);
        const std::mt19937 before = generator;
        EXPECT_EQ(PickUpCode::fromItemType(c.itemType, generator), c.code) << c.itemType;
        EXPECT_TRUE(generator == before) << "only the surprise draws: " << c.itemType;
    }
}

TEST(PickUpCode, SurpriseGivesOnlyTheCodesOneToEight)
{
    std::mt19937 generator(12345);
    // Same seed as the generator above; the two stay in step only if each call makes exactly one
    // draw.
    std::mt19937 mirror(12345);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 400; ++i)
    {
        const std::int32_t code = PickUpCode::fromItemType(ItemType::PowerUpSurprise, generator);
        // The low three bits give 0 to 7, and adding one gives 1 to 8: a draw ending in binary 101
        // becomes code 6.
        EXPECT_EQ(code, static_cast<std::int32_t>(mirror() & 7u) + 1);
        seen.insert(code);
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ItemType, Classes)
{
    std::set<int> main, shards, dark, ordinary, timed, inventory;
    for (int code = -2; code <= 60; ++code)
    {
        if (ItemType::isMainItem(code))
            main.insert(code);
        if (ItemType::isShard(code))
            shards.insert(code);
        if (ItemType::isKeptDark(code))
            dark.insert(code);
        if (ItemType::isOrdinaryObject(code))
            ordinary.insert(code);
        if (ItemType::isTimedPowerUp(code))
            timed.insert(code);
        if (ItemType::isInventoryItem(code))
            inventory.insert(code);
    }
    EXPECT_EQ(main, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 16}));
    EXPECT_EQ(shards, (std::set<int>{19, 20, 21, 22, 23}));
    EXPECT_EQ(dark, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 19, 20, 21, 22, 23}));
    EXPECT_EQ(ordinary.size(), 39u);
    EXPECT_EQ(*ordinary.begin(), 1);
    EXPECT_EQ(*ordinary.rbegin(), 39);
    EXPECT_EQ(timed.size(), 12u);
    EXPECT_EQ(*timed.begin(), 40);
    EXPECT_EQ(inventory.size(), 30u);
    EXPECT_EQ(*inventory.rbegin(), 30);
}

TEST(ItemType, RoomFileNames)
{
    struct Case
    {
        std::int32_t code;
        const char* name;
        std::int32_t readBack; // what the reader of fixed names makes of it
    };
    // Numbered names such as "Block007" and "Prisoner01" read back as 0, because fromRoomFileName
    // knows only fixed names. RoomFile::readSubType is what turns "Block012" into 12.
    const Case cases[] = {
        {0, "", 0},
        {7, "Block007", 0},
        {30, "Block030", 0},
        {31, "GameOver", 31},
        {32, "Prisoner01", 0},
        {36, "Prisoner05", 0},
        {37, "Lever", 37},
        {39, "Teleporter", 39},
        {43, "PowerUp_increaseHealth2", 43},
        {50, "PowerUp_surprise", 50},
        {51, "PowerUp_strength", 51},
        {52, "", 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ItemType::roomFileName(c.code), c.name) << c.code;
        EXPECT_EQ(ItemType::fromRoomFileName(c.name), c.readBack) << c.name;
    }
    EXPECT_EQ(ItemType::fromRoomFileName("teleporter"), 0) << "names are case-sensitive";
}
} // namespace
