#ifndef QUARROWIND_ROOMSPACE_HPP
#define QUARROWIND_ROOMSPACE_HPP

#include "RoomNode.hpp"

#include <SFML/System/Vector2.hpp>

#include <vector>

// Where things fit in a room being built. Rectangles are closed: touching
// edges count as overlapping.
namespace RoomSpace
{
// The position when a box of that size there overlaps no object, block,
// solid, liquid or player start, nor the teleporter's 142 x 64 box (when
// teleporterSpot is not (0, 0)); otherwise (0, 0). An empty room gives (0, 0).
sf::Vector2i fitBox(const std::vector<RoomNode>& nodes, sf::Vector2i position, sf::Vector2i size,
                    sf::Vector2i teleporterSpot = {});

// Spots for a 78 x 64 box standing on the solid tiles (walls included) that
// are wider than 64 pixels, one every 70 pixels along each tile.
int countFreeSpots(const std::vector<RoomNode>& nodes);
} // namespace RoomSpace

#endif
