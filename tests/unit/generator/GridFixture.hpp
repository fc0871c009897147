#ifndef QUARROWIND_TESTS_GRIDFIXTURE_HPP
#define QUARROWIND_TESTS_GRIDFIXTURE_HPP

// Hand-made castles for the generator and path-search tests: an empty grid
// in which rooms are opened one by one and joined by passages.

#include "CastleGrid.hpp"
#include "ItemType.hpp"
#include "KeptState.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>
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

// The cell on that side (a Direction), by the tests' own reckoning.
inline Cell neighbour(const Cell& cell, int side)
{
    static const int dx[5] = {0, 0, 1, 0, -1};
    static const int dy[5] = {0, -1, 0, 1, 0};
    return {cell.first + dx[side], cell.second + dy[side]};
}

// The lock of a passage seen from one side, 0 when it is open that way.
inline std::int32_t lockToward(const Cell& cell, int side)
{
    const CastleCell& room = at(cell);
    return room.blockedExit == side ? room.typeBlock : 0;
}

// Whether the items found so far open a lock: the kill and lever locks need
// none, the temple door all five shards, the chain locks, the castle exit
// and the ring locks their own item.
inline bool opensLock(std::int32_t lock, const std::set<std::int32_t>& items)
{
    if (lock == LockCode::None || lock == LockCode::KillAll || lock == LockCode::Lever)
        return true;
    if (lock == LockCode::TempleDoor)
    {
        for (int shard = ItemType::FirstShard; shard <= ItemType::LastShard; ++shard)
            if (items.count(shard) == 0)
                return false;
        return true;
    }
    return items.count(lock) != 0;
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

// A fresh castle for each test; the shared castle globals go back as the
// test found them.
class SharedCastle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        headerData.clear();
        pathKeys.clear();
        resetGrid();
    }

private:
    KeptCastle m_kept;
};
} // namespace GridFixture

#endif
