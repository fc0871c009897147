#ifndef QUARROWIND_ROOMINPUT_HPP
#define QUARROWIND_ROOMINPUT_HPP

// The room-file targets read every input as room 12:5 and put the room's
// saved progress into it as the game does; the cell's progress is chosen
// from the input's length, so the rules for kills, taken items and removed
// locks are reached too.

#include "CastleGrid.hpp"
#include "GameProgress.hpp"

#include <cstddef>

namespace fuzz
{
constexpr int roomX = 12;
constexpr int roomY = 5;
constexpr const char* roomFileName = "room_12_5.vqm";

inline void prepareRoom(std::size_t inputSize)
{
    resetGrid();
    GameProgress::resetToProgramStart();
    CastleCell& cell = castleGrid[roomX][roomY];
    cell.typeCell = CellType::Room;
    cell.itemTaken = inputSize & 1u;
    cell.blockRemoved = (inputSize >> 1) & 1u;
    cell.extraLifeTaken = (inputSize >> 2) & 1u;
    cell.killedEnemies = static_cast<std::uint8_t>((inputSize >> 3) & 7u);
    cell.killedMutants = static_cast<std::uint8_t>((inputSize >> 6) & 3u);
    if ((inputSize >> 8) & 1u)
    {
        cell.blockedExit = 1;
        cell.typeBlock = LockCode::KillAll;
    }
    GameProgress::jumpersHidden = (inputSize >> 9) & 1u;
}
} // namespace fuzz

#endif
