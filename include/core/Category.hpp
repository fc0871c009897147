#ifndef QUARROWIND_CATEGORY_HPP
#define QUARROWIND_CATEGORY_HPP

#include <cstdint>

// Bits that classify nodes and room-file entries; the four highest only
// address requests to the one observer that serves them.
namespace Category
{
enum Type : std::uint32_t
{
    None = 0,
    PlayerOne = 1u << 0,
    PlayerTwo = 1u << 1,
    Block = 1u << 2,
    Npc = 1u << 3,
    DraggedByPlayerOne = 1u << 4,
    DraggedByPlayerTwo = 1u << 5,
    ReleasedByPlayerOne = 1u << 6,
    ReleasedByPlayerTwo = 1u << 7,
    Solid = 1u << 8,
    CarriedByPlayerOne = 1u << 9,
    CarriedByPlayerTwo = 1u << 10,
    Item = 1u << 11,
    Water = 1u << 12,
    Light = 1u << 13,
    Detail = 1u << 14,
    HatDropped = 1u << 15,
    HatHeld = 1u << 16,
    RoomExit = 1u << 20,
    FloatingText = 1u << 21,
    CentreText = 1u << 22,
    Sound = 1u << 23,

    DraggedBy = DraggedByPlayerOne | DraggedByPlayerTwo,
    ReleasedBy = ReleasedByPlayerOne | ReleasedByPlayerTwo,
    CarriedBy = CarriedByPlayerOne | CarriedByPlayerTwo,
    // Kill credits: a block that player one (two) drags or released.
    PlayerOneBlock = DraggedByPlayerOne | ReleasedByPlayerOne, // 0x50
    PlayerTwoBlock = DraggedByPlayerTwo | ReleasedByPlayerTwo, // 0xA0
    MovingBlock = PlayerOneBlock | PlayerTwoBlock,             // 0xF0
};
} // namespace Category

#endif
