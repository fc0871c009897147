#ifndef QUARROWIND_ROOMSPACE_HPP
#define QUARROWIND_ROOMSPACE_HPP

#include "RoomNode.hpp"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstddef>
#include <vector>

// Where things fit in a room being built. Rectangles are closed: touching
// edges count as overlapping.
namespace RoomSpace
{
// The boxes of a room's nodes that keep placements away (objects, blocks,
// solids, liquids and the player start), packed for many fits in a row. It
// follows a node list that only grows: each update takes in the nodes
// appended since the last one.
class Blockers
{
public:
    void clear();
    // Takes in the nodes from taken() on; a list shorter than that was
    // changed behind its back and is taken in anew.
    void update(const std::vector<RoomNode>& nodes);
    std::size_t taken() const { return m_taken; }
    // fitBox over the nodes taken in.
    sf::Vector2i fitBox(sf::Vector2i position, sf::Vector2i size, sf::Vector2i teleporterSpot = {}) const;

private:
    // The boxes by the horizontal bands of the room they reach into, so a
    // fit looks only at those that share its rows; one array per edge, so
    // the test runs over a band without a branch.
    static constexpr int BandHeight = 40;
    static constexpr int Bands = 28; // 1080 pixels, and what lies beyond goes in the last
    struct Band
    {
        std::vector<int> left, top, right, bottom;
    };
    static int bandOf(int y);
    std::array<Band, Bands> m_bands;
    std::size_t m_taken = 0;
};

// The position when a box of that size there overlaps no object, block,
// solid, liquid or player start, nor the teleporter's 142 x 64 box (when
// teleporterSpot is not (0, 0)); otherwise (0, 0). An empty room gives (0, 0).
sf::Vector2i fitBox(const std::vector<RoomNode>& nodes, sf::Vector2i position, sf::Vector2i size,
                    sf::Vector2i teleporterSpot = {});

// Spots for a 78 x 64 box standing on the solid tiles (walls included) that
// are wider than 64 pixels, one every 70 pixels along each tile.
int countFreeSpots(const std::vector<RoomNode>& nodes);
// The same with the list's blockers already taken in.
int countFreeSpots(const std::vector<RoomNode>& nodes, const Blockers& blockers);
} // namespace RoomSpace

#endif
