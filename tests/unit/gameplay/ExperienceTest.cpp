#include "Experience.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemTable.hpp"
#include "KeptState.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ExperienceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameProgress::resetToProgramStart();
        GameProgress::startNewRun();
        initItemTable(true);
        // The score counts inventory entries, so each test must begin with none.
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

TEST_F(ExperienceTest, ValueAddsTheContributionsWithTheirCaps)
{
    struct Case
    {
        const char* what;
        std::vector<InventoryEntry> items;
        std::uint32_t unlocked, kills, cleaned, visited;
        std::uint32_t expected;
    };
    const std::vector<InventoryEntry> fourteenMain = {{1, 1}, {2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 1},  {7, 1},
                                                      {8, 1}, {10, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}};
    const Case cases[] = {
        {"nothing", {}, 0, 0, 0, 0, 0},
        {"three main items", {{1, 1}, {10, 1}, {16, 1}}, 0, 0, 0, 0, 3},
        {"the start items are no main items", {{11, 10}, {18, 8}, {17, 2}}, 0, 0, 0, 0, 0},
        {"four shard entries", {{19, 2}, {20, 1}, {21, 1}, {22, 1}}, 0, 0, 0, 0, 8},
        {"the amulet counts as eight shards", {{12, 1}}, 0, 0, 0, 0, 1 + 16},
        {"an empty amulet entry is no amulet", {{12, 0}, {19, 1}}, 0, 0, 0, 0, 1 + 2},
        {"unlocked rooms", {}, 13, 0, 0, 0, 16},
        {"989 kills", {}, 0, 989, 0, 0, 17},
        {"990 kills", {}, 0, 990, 0, 0, 18},
        {"kills stop at 18", {}, 0, 4000000000u, 0, 0, 18},
        {"cleaned rooms", {}, 0, 0, 9, 0, 15},
        {"cleaned rooms stop at 17", {}, 0, 0, 500, 0, 17},
        {"visited rooms", {}, 0, 0, 0, 109, 16},
        {"visited rooms stop at 17", {}, 0, 0, 0, 4000000000u, 17},
        {"everything but unlocking", fourteenMain, 0, 990, 10, 110, 16 + 16 + 18 + 17 + 17},
        {"the sum stops at 100", fourteenMain, 40, 990, 10, 110, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Inventory::items() = c.items;
        GameProgress::itemsUsedToUnblock = c.unlocked;
        GameProgress::enemiesKilled = c.kills;
        GameProgress::roomsCleaned = c.cleaned;
        GameProgress::roomsVisited = c.visited;
        EXPECT_EQ(Experience::value(), c.expected);
    }
}

// A copy of the upgrade fields in GameProgress, so a whole state can be written as one table row.
struct Upgrades
{
    std::int32_t maxHealth, healthUpgrades, extraLives, torches, jumpers, batteries;
    float forceField;
    std::int32_t megaRooms, ghostRooms;
    bool jumpersHidden, marksHidden;
};

Upgrades current()
{
    return {GameProgress::maxHealth,         GameProgress::healthUpgrades,      GameProgress::extraLivesPerPickUp,
            GameProgress::torchAmount,       GameProgress::jumperAmount,        GameProgress::batteryAmount,
            GameProgress::forceFieldSeconds, GameProgress::megaImmunityRooms,   GameProgress::ghostPowerRooms,
            GameProgress::jumpersHidden,     GameProgress::extraLifeMarksHidden};
}

// The checks do not stop at the first difference, so one run shows every field that is wrong.
void expectUpgrades(const Upgrades& expected)
{
    const Upgrades got = current();
    EXPECT_EQ(got.maxHealth, expected.maxHealth);
    EXPECT_EQ(got.healthUpgrades, expected.healthUpgrades);
    EXPECT_EQ(got.extraLives, expected.extraLives);
    EXPECT_EQ(got.torches, expected.torches);
    EXPECT_EQ(got.jumpers, expected.jumpers);
    EXPECT_EQ(got.batteries, expected.batteries);
    EXPECT_FLOAT_EQ(got.forceField, expected.forceField);
    EXPECT_EQ(got.megaRooms, expected.megaRooms);
    EXPECT_EQ(got.ghostRooms, expected.ghostRooms);
    EXPECT_EQ(got.jumpersHidden, expected.jumpersHidden);
    EXPECT_EQ(got.marksHidden, expected.marksHidden);
}

TEST_F(ExperienceTest, EachBandAppliedAloneToAFreshRun)
{
    // Start of a run: 100, 1, 2, 0, 0, 0, 5 s, 1, 1, both hidden.
    struct Case
    {
        std::uint32_t value;
        Upgrades expected;
    };
    const Case cases[] = {
        {4, {100, 1, 2, 0, 0, 0, 5.f, 1, 1, true, true}},      {5, {100, 1, 2, 0, 0, 6, 8.f, 1, 3, true, false}},
        {9, {100, 1, 2, 0, 0, 6, 8.f, 1, 3, true, false}},     {10, {100, 1, 3, 5, 0, 7, 10.f, 3, 4, false, true}},
        {19, {100, 1, 3, 5, 0, 7, 10.f, 3, 4, false, true}},   {25, {150, 2, 2, 0, 3, 8, 12.f, 1, 1, true, true}},
        {30, {100, 1, 4, 6, 0, 9, 13.f, 4, 1, true, true}},    {49, {100, 1, 2, 0, 4, 10, 14.f, 1, 5, true, true}},
        {50, {200, 3, 2, 7, 0, 11, 16.f, 1, 6, true, true}},   {60, {100, 1, 5, 8, 5, 0, 18.f, 5, 7, true, true}},
        {79, {100, 1, 2, 9, 0, 12, 20.f, 1, 8, true, true}},   {80, {250, 4, 6, 10, 0, 14, 22.f, 6, 9, true, true}},
        {100, {250, 4, 6, 10, 0, 14, 22.f, 6, 9, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        GameProgress::startNewRun();
        Experience::applyBand(c.value);
        expectUpgrades(c.expected);
    }
}

// A band sets values and does not add to them: batteries go 6, 7, 10 and end at 10, not 23. The 5
// torches from the second band survive the third, which grants none, and a flag once cleared stays
// cleared.
TEST_F(ExperienceTest, LaterBandsKeepWhatEarlierOnesGaveAndNeverHideAgain)
{
    Experience::applyBand(7);
    Experience::applyBand(15);
    Experience::applyBand(45);
    expectUpgrades({100, 1, 3, 5, 4, 10, 14.f, 3, 5, false, false});
}
} // namespace
