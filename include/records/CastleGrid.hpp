#ifndef QUARROWIND_CASTLEGRID_HPP
#define QUARROWIND_CASTLEGRID_HPP

#include "Assert.hpp"
#include "RoomExitSide.hpp"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Values of CastleCell::typeCell.
namespace CellType
{
enum : std::int32_t
{
    Room = 10,
    Visited = 70, // a running path search's mark
    Outside = 100,
    Border = 101,
};
}

// Sides of a room: blocked exits, the path search and the placement rules.
namespace Direction
{
enum : std::int32_t
{
    None = 0,
    Top = 1,   // y - 1
    Right = 2, // x + 1
    Down = 3,  // y + 1
    Left = 4,  // x - 1
};

// The side a neighbour sees: 1 and 3, 2 and 4; anything else gives None.
std::int32_t opposite(std::int32_t direction);
// The step to the neighbour on that side; (0, 0) for anything else.
sf::Vector2i offset(std::int32_t direction);
// The side of the grid that a walk through a room's edge leads to; None for
// a teleporter and anything else.
std::int32_t ofRoomExit(std::int32_t side);
} // namespace Direction

// Values of CastleCell::typeBlock: what opens a room's lock block.
namespace LockCode
{
enum : std::int32_t
{
    None = 0,
    FirstChain = 1, // 1 to 8: the item of the same code
    LastChain = 8,
    KillAll = 9,
    CastleExit = 10,
    TempleDoor = 12,
    RedRing = 13,
    BlueRing = 14,
    GreenRing = 15,
    Lever = 24,
};
}

// Exit codes of the four typeExit fields.
namespace ExitCode
{
enum : std::int32_t
{
    None = 0, // 1 to 3: position of the door gap
    Unassigned = 66,
};
}

// One room record of the castle. The defaults are the reset state.
struct CastleCell
{
    std::int32_t typeCell = CellType::Room;
    std::int32_t typeExitTop = ExitCode::Unassigned;
    std::int32_t typeExitDown = ExitCode::Unassigned;
    std::int32_t typeExitLeft = ExitCode::Unassigned;
    std::int32_t typeExitRight = ExitCode::Unassigned;
    std::uint8_t routeMark = 0;
    std::uint8_t visited = 0;
    std::uint8_t reserved = 0;
    std::uint8_t current = 0;
    sf::Vector2i playerSpawn;
    std::uint8_t lightingLevel = 99; // 'c': drawn when the room is built
    std::int32_t typeItemObject = 0;
    std::int32_t typeBlock = 0;
    std::uint8_t hideTypeItemObject = 0;
    std::int32_t blockedExit = 0;
    sf::Vector2i teleportTarget;
    std::uint8_t numTeleport = 0;
    std::uint8_t itemTaken = 0;
    std::uint8_t blockRemoved = 0;
    std::uint8_t extraLifeTaken = 0;
    std::uint8_t existPwExtraLife = 0;
    std::uint8_t totalEnemies = 2;
    std::uint8_t simultEnemies = 1;
    std::uint8_t mutantEnemies = 0;
    std::uint8_t inmortalEnemies = 0;
    std::uint8_t killedEnemies = 0;
    std::uint8_t killedMutants = 0;
    std::string roomVariant;
    std::string backgroundImage = "room_background_1.jpg";
};

// The 32 x 28 castle, indexed x first, then y. Indexing with [] stops the
// program on a coordinate outside the grid; numbers that come from a file go
// through find(), which answers null instead.
class CastleGrid
{
public:
    static constexpr int Width = 32;
    static constexpr int Height = 28;

    class Column
    {
    public:
        // The room at y of this column; y must be inside the grid.
        CastleCell& operator[](std::size_t y)
        {
            GAME_ASSERT(y < static_cast<std::size_t>(Height));
            return m_cells[y];
        }
        const CastleCell& operator[](std::size_t y) const
        {
            GAME_ASSERT(y < static_cast<std::size_t>(Height));
            return m_cells[y];
        }

    private:
        std::array<CastleCell, Height> m_cells;
    };

    // The column at x; x must be inside the grid.
    Column& operator[](std::size_t x)
    {
        GAME_ASSERT(x < static_cast<std::size_t>(Width));
        return m_columns[x];
    }
    const Column& operator[](std::size_t x) const
    {
        GAME_ASSERT(x < static_cast<std::size_t>(Width));
        return m_columns[x];
    }

    // Whether a coordinate, from a file say, names a room of the grid.
    static bool contains(long long x, long long y) { return x >= 0 && x < Width && y >= 0 && y < Height; }
    // The room at a coordinate, or null outside the grid: the way in for
    // numbers read from files.
    CastleCell* find(long long x, long long y)
    {
        return contains(x, y) ? &m_columns[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] : nullptr;
    }
    const CastleCell* find(long long x, long long y) const
    {
        return contains(x, y) ? &m_columns[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] : nullptr;
    }

private:
    std::array<Column, Width> m_columns;
};

// One objective: a lock with the item and the extra item behind it.
struct HeaderDataRecord
{
    std::uint8_t shown = 0;
    std::int32_t item[3] = {0, 0, 0}; // lock code, item, extra item
    sf::Vector2i pos[3];              // grid cells, (0, 0) when not placed
};

extern CastleGrid castleGrid;
extern std::vector<HeaderDataRecord> headerData;
extern std::vector<std::int32_t> pathKeys;

// Every cell back to its reset state, then x 2..30, y 2..26 Outside.
void resetGrid();
void resetGrid(CastleGrid& grid);

#endif
