#ifndef QUARROWIND_ASSETMAKER_MASONRY_HPP
#define QUARROWIND_ASSETMAKER_MASONRY_HPP

// Stone, brick and plank surfaces that wrap at their edges: the brick
// textures and the walls of the room backgrounds are made of them.

#include "Assets.hpp"
#include "Noise.hpp"

struct Palette
{
    Colour stone, mortar;
};

inline const Palette palettes[] = {
    {rgb(138, 132, 126), rgb(70, 64, 60)},   // grey castle stone
    {rgb(182, 154, 112), rgb(96, 80, 60)},   // sandstone
    {rgb(96, 94, 102), rgb(46, 44, 50)},     // basalt
    {rgb(158, 84, 62), rgb(92, 80, 70)},     // red brick
    {rgb(110, 120, 136), rgb(56, 58, 66)},   // slate
    {rgb(118, 128, 104), rgb(60, 64, 52)},   // mossy grey-green
    {rgb(168, 126, 78), rgb(88, 66, 44)},    // ochre
    {rgb(186, 182, 170), rgb(104, 100, 92)}, // limestone
};

enum class Pattern
{
    Bond,
    Ashlar,
    SmallBricks,
    Rubble,
    Blocks,
    Planks,
    Tiles,
    Plates
};

struct Style
{
    Pattern pattern = Pattern::Bond;
    Palette palette = palettes[0];
    float moss = 0.f;    // 0..1 share of moss
    float damage = 0.f;  // cracks and chips
    float grime = 0.2f;  // dark stains running down
    float bevel = 3.f;   // slope width at stone edges
    float mortar = 2.f;  // joint width
    float course = 10.f; // plank height
    float scale = 1.f;   // stone size, for the large walls of the backgrounds
    std::uint32_t seed = 1;
};

// Lays the stones out and shades them; depth is how far the joints sink.
Picture brick(int w, int h, const Style& s, float depth = 2.f);

#endif
