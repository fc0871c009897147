#include "CastleGrid.hpp"
#include "ItemTable.hpp"
#include "KeptState.hpp"

#include <gtest/gtest.h>

namespace
{
// The grid and the item table go back as each test found them.
class CastleTest : public ::testing::Test
{
private:
    KeptCastle m_castle;
    KeptItemTable m_items;
};

TEST_F(CastleTest, ResetGridPutsEveryCellInItsResetStateAndMarksTheOutsideBlock)
{
    // One cell inside the outside block gets values that differ from the reset state, so a field
    // that resetGrid forgets shows up. The last cell, 31,27, is changed as well, to cover the
    // border around the block.
    CastleCell& played = castleGrid[7][9];
    played.typeCell = CellType::Border;
    played.typeExitTop = 2;
    played.visited = 1;
    played.current = 1;
    played.routeMark = 70;
    played.lightingLevel = 2;
    played.typeItemObject = 13;
    played.typeBlock = 24;
    played.killedEnemies = 5;
    played.totalEnemies = 9;
    played.roomVariant = "1010_3";
    played.backgroundImage = "room_background_4.jpg";
    played.teleportTarget = {3, 4};
    castleGrid[31][27].typeCell = CellType::Border;

    resetGrid();

    for (int x = 0; x < CastleGrid::Width; ++x)
        for (int y = 0; y < CastleGrid::Height; ++y)
        {
            // The block is 29 by 25 cells, 725 of the 32 by 28 = 896 in the grid. The border
            // around it becomes Room.
            const bool inside = x >= 2 && x <= 30 && y >= 2 && y <= 26;
            const CastleCell& cell = castleGrid[x][y];
            // ASSERT ends the test at the first wrong cell, where EXPECT could print hundreds of
            // failures.
            ASSERT_EQ(cell.typeCell, inside ? CellType::Outside : CellType::Room) << x << "," << y;
            ASSERT_EQ(cell.typeExitTop, 66);
            ASSERT_EQ(cell.typeExitDown, 66);
            ASSERT_EQ(cell.typeExitLeft, 66);
            ASSERT_EQ(cell.typeExitRight, 66);
            ASSERT_EQ(cell.visited, 0);
            ASSERT_EQ(cell.current, 0);
            ASSERT_EQ(cell.routeMark, 0);
            // The reset state is not all zero: light goes to 99, exits to 66, and the enemy limits
            // to 2 and 1.
            ASSERT_EQ(cell.lightingLevel, 99);
            ASSERT_EQ(cell.typeItemObject, 0);
            ASSERT_EQ(cell.typeBlock, 0);
            ASSERT_EQ(cell.blockedExit, 0);
            ASSERT_EQ(cell.totalEnemies, 2);
            ASSERT_EQ(cell.simultEnemies, 1);
            ASSERT_EQ(cell.killedEnemies, 0);
            ASSERT_EQ(cell.teleportTarget, sf::Vector2i());
            ASSERT_EQ(cell.playerSpawn, sf::Vector2i());
            ASSERT_TRUE(cell.roomVariant.empty());
            ASSERT_EQ(cell.backgroundImage, "room_background_1.jpg");
        }
    // Fixed cells repeat the border check without the formula above: 2,26 is a corner of the block
    // and 30,27 lies one row below it.
    EXPECT_EQ(castleGrid[1][1].typeCell, CellType::Room);
    EXPECT_EQ(castleGrid[2][26].typeCell, CellType::Outside);
    EXPECT_EQ(castleGrid[30][27].typeCell, CellType::Room);
}

TEST_F(CastleTest, FindAnswersNullOutsideTheGrid)
{
    struct Case
    {
        long long x, y;
        bool inside;
    };
    const Case cases[] = {
        {0, 0, true},   {31, 27, true}, {32, 0, false},           {0, 28, false},
        {-1, 5, false}, {5, -1, false}, {4294967296LL, 3, false},
    };
    for (const Case& c : cases)
    {
        CastleCell* cell = castleGrid.find(c.x, c.y);
        EXPECT_EQ(cell != nullptr, c.inside) << c.x << "," << c.y;
        if (cell)
        {
            EXPECT_EQ(cell, &castleGrid[static_cast<std::size_t>(c.x)][static_cast<std::size_t>(c.y)]);
        }
    }
}

TEST(CastleGridDeathTest, IndexOutsideTheGridStops)
{
    // The pattern is matched against the error output of a child process. The parentheses are
    // escaped, since they would otherwise form a group.
    EXPECT_DEATH(castleGrid[32][0], "x < static_cast<std::size_t>\\(Width\\)");
    EXPECT_DEATH(castleGrid[0][28], "y < static_cast<std::size_t>\\(Height\\)");
}

TEST(Direction, Opposite)
{
    EXPECT_EQ(Direction::opposite(Direction::Top), Direction::Down);
    EXPECT_EQ(Direction::opposite(Direction::Down), Direction::Top);
    EXPECT_EQ(Direction::opposite(Direction::Right), Direction::Left);
    EXPECT_EQ(Direction::opposite(Direction::Left), Direction::Right);
    // Numbers without an opposite, here 0 and 7, answer None.
    EXPECT_EQ(Direction::opposite(0), Direction::None);
    EXPECT_EQ(Direction::opposite(7), Direction::None);
}

TEST_F(CastleTest, ItemTableInBothLanguages)
{
    struct Row
    {
        int code;
        const char* english;
        const char* spanish;
        int amount;
        int extra;
        int shard;
    };
    const Row rows[] = {
        {0, "No_name", "No_name", 1, 0, 0},
        {1, "Red potion", "Poci\xF3n roja", 1, 0, 0},
        {4, "Violet potion", "Poci\xF3n violeta", 1, 0, 0},
        {7, "Sword of Dunmar", "Espada de Dunmar", 1, 0, 0},
        {9, "*****", "*****", 1, 0, 0},
        {10, "Exit key", "Llave de salida", 1, 0, 0},
        {11, "Torch", "Antorcha", 4, 1, 0},
        {12, "Veltrisk amulet", "Amuleto Veltrisk", 1, 0, 0},
        {13, "Red_ring", "Anillo rojo", 1, 0, 0},
        {15, "Green_ring", "Anillo verde", 1, 0, 0},
        {16, "Treasure", "Tesoro", 1, 0, 0},
        {17, "Jumper", "Jumper", 3, 0, 0},
        {18, "MagnetBattery",
         "MagnetoBater\xED"
         "a",
         5, 1, 0},
        {19, "Veltrisk shard I", "Fragmento Veltrisk I", 1, 0, 1},
        {23, "Veltrisk shard V", "Fragmento Veltrisk V", 1, 0, 1},
        {24, "*****", "*****", 1, 0, 1},
        {30, "*****", "*****", 1, 0, 1},
    };
    for (const bool english : {true, false, true})
    {
        // Called twice in a row, as a second game start does.
        initItemTable(english);
        initItemTable(english);
        ASSERT_EQ(itemTable.size(), 31u);
        for (const Row& row : rows)
        {
            const ItemInfo& info = itemTable[static_cast<std::size_t>(row.code)];
            EXPECT_EQ(info.name, english ? row.english : row.spanish) << row.code;
            EXPECT_EQ(info.pickupAmount, row.amount) << row.code;
            EXPECT_EQ(info.extraFlag, row.extra) << row.code;
            EXPECT_EQ(info.isShard, row.shard) << row.code;
        }
    }
    EXPECT_EQ(itemTable[18].name.size(), 13u) << "the accent is one byte";
}

TEST_F(CastleTest, FindItemInfoRefusesCodesOutsideTheTable)
{
    itemTable.clear(); // as before the first game
    EXPECT_EQ(findItemInfo(0), nullptr) << "empty before the first game";
    initItemTable(true);
    EXPECT_EQ(findItemInfo(-1), nullptr);
    EXPECT_EQ(findItemInfo(31), nullptr);
    EXPECT_EQ(findItemInfo(4294967296LL), nullptr);
    ASSERT_NE(findItemInfo(30), nullptr);
    EXPECT_EQ(findItemInfo(11)->name, "Torch");
}
} // namespace
