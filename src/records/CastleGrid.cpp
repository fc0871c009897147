#include "CastleGrid.hpp"

CastleGrid castleGrid;
std::vector<HeaderDataRecord> headerData;
std::vector<std::int32_t> pathKeys;

namespace Direction
{
std::int32_t opposite(std::int32_t direction)
{
    switch (direction)
    {
    case Top: return Down;
    case Down: return Top;
    case Right: return Left;
    case Left: return Right;
    default: return None;
    }
}

sf::Vector2i offset(std::int32_t direction)
{
    switch (direction)
    {
    case Top: return {0, -1};
    case Right: return {1, 0};
    case Down: return {0, 1};
    case Left: return {-1, 0};
    default: return {};
    }
}

std::int32_t ofRoomExit(std::int32_t side)
{
    switch (side)
    {
    case RoomExitSide::Left: return Left;
    case RoomExitSide::Right: return Right;
    case RoomExitSide::Top: return Top;
    case RoomExitSide::Bottom: return Down;
    default: return None;
    }
}
} // namespace Direction

void resetGrid()
{
    resetGrid(castleGrid);
}

void resetGrid(CastleGrid& grid)
{
    for (std::size_t x = 0; x < CastleGrid::Width; ++x)
        for (std::size_t y = 0; y < CastleGrid::Height; ++y)
            grid[x][y] = CastleCell();
    for (std::size_t x = 2; x <= 30; ++x)
        for (std::size_t y = 2; y <= 26; ++y)
            grid[x][y].typeCell = CellType::Outside;
}
