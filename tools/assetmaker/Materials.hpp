#ifndef QUARROWIND_ASSETMAKER_MATERIALS_HPP
#define QUARROWIND_ASSETMAKER_MATERIALS_HPP

// Brushes for the props, items and blocks: a base colour with the grain of
// its material and a rounded or bevelled profile for the normal map.

#include "Canvas.hpp"
#include "Noise.hpp"

namespace Material
{
// Rounded profile of the given radius with rim shading, plus noise of the
// given feature size (design units) and strength.
Brush grainy(Colour c, float radius, float base, float lift, float feature, float amount, std::uint32_t seed);
// Wood: streaks along the x axis (or y when vertical).
Brush wood(Colour c, float radius, float base, float lift, bool vertical, std::uint32_t seed);
// Rough stone with pits.
Brush stone(Colour c, float radius, float base, float lift, std::uint32_t seed);
// Polished metal: strong rim shading and a soft highlight band.
Brush metal(Colour c, float radius, float base, float lift);
// Glowing gem or glass: bright core, dark rim, high dome.
Brush gem(Colour c, float radius, float base);
// Flat bevelled plate: a slope of the given width round the edge.
Brush bevel(Colour c, float width, float base, float lift, float amount = 0.f, std::uint32_t seed = 1);
} // namespace Material

#endif
