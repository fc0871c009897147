#ifndef QUARROWIND_FREESPOTS_HPP
#define QUARROWIND_FREESPOTS_HPP

#include "RandomDraw.hpp"
#include "RoomNode.hpp"
#include "RoomSpace.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <random>
#include <vector>

// Where a box may stand in the room being built: on top of a solid tile
// (walls included; ledges and keep-clear tiles never bear one), clear of
// every object, block, solid, liquid and player start and of the
// teleporter's box. It follows the room's node list, which only grows from
// the room's start until its keep-clear tiles are removed; forget() starts
// it afresh.
class FreeSpots
{
public:
    // Both are read at each call: they change as the room is built.
    FreeSpots(const std::vector<RoomNode>& nodes, const sf::Vector2i& teleporterSpot, std::mt19937& engine);

    FreeSpots(const FreeSpots&) = delete;
    FreeSpots& operator=(const FreeSpots&) = delete;

    // The position when a box of that size fits there, else (0, 0).
    sf::Vector2i fitBox(sf::Vector2i position, sf::Vector2i size) const;
    // A spot on top of a solid tile for a box of that size, (0, 0) when none
    // was found.
    sf::Vector2i findFreeSpot(bool wideBounds, sf::Vector2i size);
    // Every spot, left to right on each tile, without a draw: the last
    // resort for an object the castle needs.
    sf::Vector2i scanFreeSpot(bool wideBounds, sf::Vector2i size) const;
    // The free spots of the room as it stands.
    int countFreeSpots() const;

    // The node list was changed other than by appending.
    void forget();

    // Template code 7: keeps placements away, never a support, gone from the file.
    static bool isKeepClearTile(const RoomNode& node);

private:
    // What the placements ask of the room's nodes, packed beside them and
    // brought up to date on use: the boxes that keep placements away, and
    // per node whether it is a tile that may bear one.
    struct RoomIndex
    {
        RoomSpace::Blockers blockers;
        std::vector<bool> supports;
        // findFreeSpot's own: per node whether it bears the last box asked for.
        struct Bearers
        {
            bool wideBounds = false;
            sf::Vector2i size;
            std::vector<char> flags;
            int count = 0;
        } bearers;
    };
    const RoomIndex& roomIndex() const;
    // Whether nodes[node] may bear a box of that size (the room index
    // brought up to date first).
    bool qualifiesAsSupport(std::size_t node, bool wideBounds, sf::Vector2i size) const;

    const std::vector<RoomNode>& m_nodes;
    const sf::Vector2i& m_teleporterSpot;
    RandomDraw m_draw;
    mutable RoomIndex m_index;
};

#endif
