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

// A lock of the chain, opened by the item of its own code.
inline bool isChainLock(std::int32_t lock)
{
    return lock >= LockCode::FirstChain && lock <= LockCode::LastChain;
}
} // namespace GenerationRules

#endif
