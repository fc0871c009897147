#ifndef QUARROWIND_ROOMEXITSIDE_HPP
#define QUARROWIND_ROOMEXITSIDE_HPP

#include <cstdint>

// The side of a room-exit request: the edge the player walked through, or a
// teleporter. Not the castle grid's Direction, which numbers the sides from
// the top; Direction::ofRoomExit relates the two.
namespace RoomExitSide
{
enum : std::int32_t
{
    None = 0, // still inside the room
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    Teleport = 5, // to the request's room
};
} // namespace RoomExitSide

#endif
