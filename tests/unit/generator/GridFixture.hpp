#ifndef QUARROWIND_TESTS_GRIDFIXTURE_HPP
#define QUARROWIND_TESTS_GRIDFIXTURE_HPP

// Hand-made castles for the generator and path-search tests: an empty grid
// in which rooms are opened one by one and joined by passages.

#include "CastleGrid.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace GridFixture
{
using Cell = std::pair<int, int>;

inline int sideToward(const Cell& from, const Cell& to)
{
    if (to.second == from.second - 1)
        return Direction::Top;
    if (to.first == from.first + 1)
        return Direction::Right;
    if (to.second == from.second + 1)
        return Direction::Down;
    return Direction::Left;
}

inline std::int32_t& exitField(CastleCell& cell, int side)
{
    switch (side)
    {
    case Direction::Top: return cell.typeExitTop;
    case Direction::Right: return cell.typeExitRight;
    case Direction::Down: return cell.typeExitDown;
    default: return cell.typeExitLeft;
    }
}

inline int exitOn(const CastleCell& cell, int side)
{
    switch (side)
    {
    case Direction::Top: return cell.typeExitTop;
    case Direction::Right: return cell.typeExitRight;
    case Direction::Down: return cell.typeExitDown;
    default: return cell.typeExitLeft;
    }
}

inline CastleCell& at(const Cell& cell)
{
    return castleGrid[cell.first][cell.second];
}

// A room with no exits yet.
inline void open(const Cell& cell)
{
    CastleCell& room = at(cell);
    room.typeCell = CellType::Room;
    room.typeExitTop = room.typeExitDown = room.typeExitLeft = room.typeExitRight = ExitCode::None;
}

// Rooms along the cells, each joined to the next (neighbours only).
inline void corridor(std::initializer_list<Cell> cells)
{
    const Cell* previous = nullptr;
    for (const Cell& cell : cells)
    {
        if (at(cell).typeCell != CellType::Room)
            open(cell);
        if (previous != nullptr)
        {
            exitField(at(*previous), sideToward(*previous, cell)) = 2;
            exitField(at(cell), sideToward(cell, *previous)) = 2;
        }
        previous = &cell;
    }
}

// A passage locked from both sides, as the placements lock one.
inline void lockPassage(const Cell& a, const Cell& b, std::int32_t lock)
{
    at(a).typeBlock = lock;
    at(a).blockedExit = sideToward(a, b);
    at(b).typeBlock = lock;
    at(b).blockedExit = sideToward(b, a);
}

// Puts the shared castle globals back as the program starts with them.
class SharedCastle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        restore();
        resetGrid();
    }
    void TearDown() override { restore(); }

private:
    static void restore()
    {
        for (std::size_t x = 0; x < CastleGrid::Width; ++x)
            for (std::size_t y = 0; y < CastleGrid::Height; ++y)
                castleGrid[x][y] = CastleCell();
        headerData.clear();
        pathKeys.clear();
    }
};
} // namespace GridFixture

#endif
