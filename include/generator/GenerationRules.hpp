#ifndef QUARROWIND_GENERATIONRULES_HPP
#define QUARROWIND_GENERATIONRULES_HPP

#include "CastleGrid.hpp"

#include <cstdint>

// The numbers the castle generator's rules are made of, in one place.
namespace GenerationRules
{
// The cells a random room is drawn from: the only ones that can be rooms.
constexpr int FirstRoomX = 3;
constexpr int LastRoomX = 29;
constexpr int FirstRoomY = 3;
constexpr int LastRoomY = 25;

// No object, no lock, no item behind a lock.
constexpr std::int32_t NoCode = 0;

// Neighbours by Direction: 1 top, 2 right, 3 down, 4 left.
constexpr int SideX[5] = {0, 0, 1, 0, -1};
constexpr int SideY[5] = {0, -1, 0, 1, 0};

// The lighting level of a room that must be well lit.
constexpr std::uint8_t BrightestLight = 3;

// The cell's exit on that side (a Direction).
inline std::int32_t exitOn(const CastleCell& cell, std::int32_t side)
{
    switch (side)
    {
    case Direction::Top: return cell.typeExitTop;
    case Direction::Right: return cell.typeExitRight;
    case Direction::Down: return cell.typeExitDown;
    default: return cell.typeExitLeft;
    }
}

// A lock of the chain, opened by the item of its own code.
inline bool isChainLock(std::int32_t lock)
{
    return lock >= LockCode::FirstChain && lock <= LockCode::LastChain;
}
} // namespace GenerationRules

#endif
