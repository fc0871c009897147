#include "RoomSpace.hpp"

namespace RoomSpace
{
namespace
{
const sf::Vector2i ObjectBox(78, 64);
const sf::Vector2i TeleporterBox(142, 64);

bool overlap(sf::Vector2i aPos, sf::Vector2i aSize, sf::Vector2i bPos, sf::Vector2i bSize)
{
    return aPos.x <= bPos.x + bSize.x && bPos.x <= aPos.x + aSize.x && aPos.y <= bPos.y + bSize.y &&
           bPos.y <= aPos.y + aSize.y;
}

bool blocksPlacement(std::int32_t kind)
{
    return kind == RoomNode::Object || kind == RoomNode::Block || kind == RoomNode::Solid ||
           kind == RoomNode::Liquid || kind == RoomNode::PlayerStart;
}
} // namespace

void Blockers::clear()
{
    m_left.clear();
    m_top.clear();
    m_right.clear();
    m_bottom.clear();
    m_taken = 0;
}

void Blockers::update(const std::vector<RoomNode>& nodes)
{
    if (nodes.size() < m_taken)
        clear();
    for (; m_taken < nodes.size(); ++m_taken)
    {
        const RoomNode& node = nodes[m_taken];
        if (!blocksPlacement(node.kind))
            continue;
        m_left.push_back(node.position.x);
        m_top.push_back(node.position.y);
        m_right.push_back(node.position.x + node.size.x);
        m_bottom.push_back(node.position.y + node.size.y);
    }
}

sf::Vector2i Blockers::fitBox(sf::Vector2i position, sf::Vector2i size, sf::Vector2i teleporterSpot) const
{
    if (m_taken == 0)
        return {};
    const int left = position.x;
    const int top = position.y;
    const int right = position.x + size.x;
    const int bottom = position.y + size.y;
    const std::size_t count = m_left.size();
    const int* const lefts = m_left.data();
    const int* const tops = m_top.data();
    const int* const rights = m_right.data();
    const int* const bottoms = m_bottom.data();
    int overlaps = 0;
    for (std::size_t i = 0; i < count; ++i)
        overlaps |= static_cast<int>(left <= rights[i]) & static_cast<int>(lefts[i] <= right) &
                    static_cast<int>(top <= bottoms[i]) & static_cast<int>(tops[i] <= bottom);
    if (overlaps != 0)
        return {};
    if (teleporterSpot != sf::Vector2i() && overlap(position, size, teleporterSpot, TeleporterBox))
        return {};
    return position;
}

sf::Vector2i fitBox(const std::vector<RoomNode>& nodes, sf::Vector2i position, sf::Vector2i size,
                    sf::Vector2i teleporterSpot)
{
    Blockers blockers;
    blockers.update(nodes);
    return blockers.fitBox(position, size, teleporterSpot);
}

int countFreeSpots(const std::vector<RoomNode>& nodes)
{
    Blockers blockers;
    blockers.update(nodes);
    int count = 0;
    for (const RoomNode& node : nodes)
    {
        if (node.kind != RoomNode::Solid)
            continue;
        const sf::Vector2i at = node.position;
        if (at.x < 41 || at.x > 1879 || at.y < 41 || at.y > 1040 || node.size.x <= 64)
            continue;
        for (int x = at.x; x < at.x + node.size.x - 70; x += 70)
            if (blockers.fitBox({x, at.y - 66}, ObjectBox) != sf::Vector2i())
                ++count;
    }
    return count;
}
} // namespace RoomSpace
