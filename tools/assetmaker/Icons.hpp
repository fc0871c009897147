#ifndef QUARROWIND_ASSETMAKER_ICONS_HPP
#define QUARROWIND_ASSETMAKER_ICONS_HPP

// The pictures of the things the heroine collects, drawn in a 64 x 64 box
// centred near (32, 34). Lock blocks and the HUD reuse them at other sizes
// through the canvas scale.

#include "Canvas.hpp"

#include <string>

// Draws the item of that name; the frame (0..count-1) moves flames, swirls
// and the like. Returns false for an unknown name.
bool drawIcon(const std::string& name, Canvas& c, int frame, int count);

// A canvas that draws a 64 x 64 design at the given size centred on a
// point of another canvas's picture.
Canvas iconCanvas(Picture& picture, float pixelsPerUnit, Vec centre, float size);

#endif
