// Where the pause screen's inventory page puts the held items, and what its
// amulet line and tooltip say.

#include "InventoryPage.hpp"
#include "ItemTable.hpp"
#include "ItemType.hpp"
#include "KeptState.hpp"

#include <gtest/gtest.h>

namespace
{
class InventoryPageTest : public testing::Test
{
protected:
    void SetUp() override { initItemTable(true); }

private:
    KeptItemTable m_items;
};

TEST_F(InventoryPageTest, TheStartOfARunShowsThreeIconsInARowWithTheirCounts)
{
    const std::vector<InventoryEntry> start = {
        {ItemType::Torch, 10}, {ItemType::MagnetBattery, 8}, {ItemType::Jumper, 2}};
    const std::vector<InventoryPage::IconPlace> icons = InventoryPage::layoutIcons(start);
    ASSERT_EQ(icons.size(), 3u);
    const float xs[] = {673.f, 746.f, 819.f};
    const char* counts[] = {"10", "8", "2"};
    for (std::size_t i = 0; i < icons.size(); ++i)
    {
        EXPECT_EQ(icons[i].itemId, start[i].itemId);
        EXPECT_EQ(icons[i].position, sf::Vector2f(xs[i], 243.f)) << i;
        EXPECT_EQ(icons[i].countText, counts[i]);
    }
}

TEST_F(InventoryPageTest, EightIconsFillARowAndASingleItemShowsNoNumber)
{
    std::vector<InventoryEntry> held;
    // Ten items of one piece each, two more than a row holds. The eighth stands at 673 + 7 * 73 =
    // 1184, and the next row lies 75 pixels lower, at 243 + 75 = 318.
    for (std::int32_t code = 1; code <= 10; ++code)
        held.push_back({code, 1});
    const std::vector<InventoryPage::IconPlace> icons = InventoryPage::layoutIcons(held);
    ASSERT_EQ(icons.size(), 10u);
    EXPECT_EQ(icons[7].position, sf::Vector2f(1184.f, 243.f)) << "the eighth closes the first row";
    EXPECT_EQ(icons[8].position, sf::Vector2f(673.f, 318.f)) << "the ninth starts the second";
    EXPECT_EQ(icons[9].position, sf::Vector2f(746.f, 318.f));
    // A count of one is left without a number, which an empty text stands for.
    for (const InventoryPage::IconPlace& icon : icons)
        EXPECT_TRUE(icon.countText.empty());
}

TEST_F(InventoryPageTest, ACodeTheItemTableLacksTakesNoPlace)
{
    // Unknown codes stand between two known ones, so a gap would show in the jumper's position.
    // Code 0 is skipped as well.
    const std::vector<InventoryEntry> held = {{ItemType::Torch, 4}, {31, 1}, {-2, 1}, {0, 3}, {ItemType::Jumper, 1}};
    testing::internal::CaptureStderr();
    const std::vector<InventoryPage::IconPlace> icons = InventoryPage::layoutIcons(held);
    // Ends the capture before the first assertion can leave the test, so later messages reach the
    // real stream.
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[1].itemId, ItemType::Jumper);
    EXPECT_EQ(icons[1].position, sf::Vector2f(746.f, 243.f)) << "the next item closes the gap";
    EXPECT_NE(messages.find("unknown item code 31"), std::string::npos) << messages;
    EXPECT_NE(messages.find("unknown item code -2"), std::string::npos) << messages;
}

TEST_F(InventoryPageTest, AmuletLineInBothLanguages)
{
    struct Row
    {
        bool english;
        bool complete;
        std::uint32_t shards;
        const char* text;
        float x;
    };
    // The x position belongs to the wording and not to the shard count. A complete amulet drops
    // the count from the text, whether 5 or 0 shards are passed in.
    const Row rows[] = {
        {true, false, 3, "Shards of Veltrisk amulet 3/5", 778.f},
        {false, false, 0, "Fragmentos del amuleto Veltrisk 0/5", 738.f},
        {true, true, 5, "Veltrisk amulet", 864.f},
        {false, true, 0, "Amuleto Veltrisk", 791.f},
    };
    for (const Row& row : rows)
    {
        const InventoryPage::AmuletLine line = InventoryPage::amuletLine(row.english, row.complete, row.shards);
        EXPECT_EQ(line.text, row.text);
        EXPECT_EQ(line.x, row.x) << row.text;
    }
}

TEST_F(InventoryPageTest, TooltipNamesTheItemAndItsCode)
{
    EXPECT_EQ(InventoryPage::tooltipText(ItemType::Jumper), "Jumper (i17)");
    // The tooltip takes its name from the table as it is now, so reloading it changes the
    // language; the code in brackets does not depend on it.
    initItemTable(false);
    EXPECT_EQ(InventoryPage::tooltipText(ItemType::Torch), "Antorcha (i11)");
    // A code outside the table gives an empty text, without even the bracketed number.
    EXPECT_EQ(InventoryPage::tooltipText(99), "") << "no name read out of the table";
}
} // namespace
