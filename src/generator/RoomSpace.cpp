/*
 * Tests whether a box fits among a room's nodes and counts the places on top of solids where an
 * object box would fit. fitBox returns the given position when it is clear and the zero vector
 * when it isn't; countFreeSpots compares with that zero vector for each place it tries.
 */
#include "RoomSpace.hpp"

namespace RoomSpace
{
namespace
{
const sf::Vector2i ObjectBox(78, 64);
const sf::Vector2i TeleporterBox(142, 64);

bool overlaps(sf::Vector2i aPos, sf::Vector2i aSize, sf::Vector2i bPos, sf::Vector2i bSize)
{
    // Inclusive on every side: boxes that merely touch count as overlapping.
    return aPos.x <= bPos.x + bSize.x && bPos.x <= aPos.x + aSize.x && aPos.y <= bPos.y + bSize.y &&
           bPos.y <= aPos.y + aSize.y;
}

bool blocksPlacement(std::int32_t kind)
{
    return kind == RoomNode::Object || kind == RoomNode::Block || kind == RoomNode::Solid ||
           kind == RoomNode::Liquid || kind == RoomNode::PlayerStart;
}
} // namespace

sf::Vector2i fitBox(const std::vector<RoomNode>& nodes, sf::Vector2i position, sf::Vector2i size,
                    sf::Vector2i teleporterSpot)
{
    if (nodes.empty())
        return {};
    for (const RoomNode& node : nodes)
        if (blocksPlacement(node.kind) && overlaps(position, size, node.position, node.size))
            return {};
    if (teleporterSpot != sf::Vector2i() && overlaps(position, size, teleporterSpot, TeleporterBox))
        return {};
    return position;
}

int countFreeSpots(const std::vector<RoomNode>& nodes)
{
    int count = 0;
    for (const RoomNode& node : nodes)
    {
        if (node.kind != RoomNode::Solid)
            continue;
        const sf::Vector2i at = node.position;
        if (at.x < 41 || at.x > 1879 || at.y < 41 || at.y > 1040 || node.size.x <= 64)
            continue;
        // A solid 280 wide at x 100 is tried at 100, 170 and 240, as 310 is not below 310. Raising
        // by 66 leaves a gap of 2 under the 64 high box, which would otherwise touch the solid and
        // be refused.
        for (int x = at.x; x < at.x + node.size.x - 70; x += 70)
            if (fitBox(nodes, {x, at.y - 66}, ObjectBox) != sf::Vector2i())
                ++count;
    }
    return count;
}
} // namespace RoomSpace
