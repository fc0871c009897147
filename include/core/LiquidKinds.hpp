#ifndef QUARROWIND_LIQUIDKINDS_HPP
#define QUARROWIND_LIQUIDKINDS_HPP

#include <cstdint>

// Kinds of liquid: the sub-type of a room's water node and the value of its
// body. The player swims in the three waters, the spring throws her up, and
// every other kind harms her.
namespace LiquidKinds
{
enum : std::int32_t
{
    BlueWater = 1,
    RedWater = 2,
    GreenWater = 3,
    Spring = 6,
};

// A kind she swims in rather than one that throws or harms her.
constexpr bool isWater(std::int32_t kind)
{
    return kind >= BlueWater && kind <= GreenWater;
}
} // namespace LiquidKinds

#endif
