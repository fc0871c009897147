#include "RoomPicker.hpp"

#include "GenerationRules.hpp"

using namespace GenerationRules;

namespace
{
bool isRoom(const CastleCell* cell)
{
    return cell != nullptr && cell->typeCell == CellType::Room;
}
} // namespace

RoomPicker::RoomPicker(const CastleGrid& grid, std::mt19937& engine, const sf::Vector2u& startRoom)
    : m_grid(grid)
    , m_draw(engine)
    , m_startRoom(startRoom)
{
}

sf::Vector2u RoomPicker::drawRoom()
{
    // x first, then y: the order decides which castle a seed gives.
    const int x = m_draw(FirstRoomX, LastRoomX);
    const int y = m_draw(FirstRoomY, LastRoomY);
    return sf::Vector2u(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

bool RoomPicker::isFreeRoom(unsigned x, unsigned y) const
{
    const CastleCell* cell = m_grid.find(x, y);
    return isRoom(cell) && cell->reserved == 0 && cell->typeItemObject == NoCode && cell->typeBlock == LockCode::None
           && !(x == m_startRoom.x && y == m_startRoom.y);
}

bool RoomPicker::isDeadEnd(unsigned x, unsigned y) const
{
    const CastleCell* cell = m_grid.find(x, y);
    if (cell == nullptr)
        return false;
    int exits = 0;
    for (std::int32_t side = Direction::Top; side <= Direction::Left; ++side)
        if (exitOn(*cell, side) != ExitCode::None)
            ++exits;
    return exits == 1;
}

bool RoomPicker::isBlockable(unsigned x, unsigned y) const
{
    if (!isFreeRoom(x, y) || isDeadEnd(x, y))
        return false;
    for (std::int32_t side = Direction::Top; side <= Direction::Left; ++side)
    {
        const long long nx = static_cast<long long>(x) + SideX[side];
        const long long ny = static_cast<long long>(y) + SideY[side];
        const CastleCell* neighbour = m_grid.find(nx, ny);
        if (neighbour == nullptr)
            continue;
        if (neighbour->blockedExit != Direction::None
            || isDeadEnd(static_cast<unsigned>(nx), static_cast<unsigned>(ny)))
            return false;
    }
    return true;
}

std::optional<sf::Vector2u> RoomPicker::findBlockableRoom()
{
    RandomDraw::Budget budget;
    return findBlockableRoom(budget);
}

std::optional<sf::Vector2u> RoomPicker::findBlockableRoom(RandomDraw::Budget& budget)
{
    while (budget.spend())
    {
        const sf::Vector2u room = drawRoom();
        if (isBlockable(room.x, room.y))
            return room;
    }
    return std::nullopt;
}

std::optional<sf::Vector2u> RoomPicker::drawFreeRoom(RandomDraw::Budget& budget)
{
    while (budget.spend())
    {
        const sf::Vector2u room = drawRoom();
        if (isFreeRoom(room.x, room.y))
            return room;
    }
    return std::nullopt;
}

bool RoomPicker::canTakeLock(const sf::Vector2u& room, std::int32_t side) const
{
    if (exitOn(m_grid[room.x][room.y], side) == ExitCode::None)
        return false;
    const long long nx = static_cast<long long>(room.x) + SideX[side];
    const long long ny = static_cast<long long>(room.y) + SideY[side];
    const CastleCell* neighbour = m_grid.find(nx, ny);
    return isRoom(neighbour) && neighbour->reserved == 0 && neighbour->typeItemObject == NoCode
           && neighbour->typeBlock == LockCode::None && !(nx == m_startRoom.x && ny == m_startRoom.y);
}

std::optional<std::pair<sf::Vector2u, std::int32_t>> RoomPicker::drawLockablePassage()
{
    // Room and side are redrawn together; one allowance covers both.
    RandomDraw::Budget budget;
    for (;;)
    {
        const std::optional<sf::Vector2u> room = findBlockableRoom(budget);
        if (!room)
            return std::nullopt;
        const std::int32_t side = m_draw(Direction::Top, Direction::Left);
        if (canTakeLock(*room, side))
            return std::make_pair(*room, side);
    }
}
