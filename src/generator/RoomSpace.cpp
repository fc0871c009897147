#include "RoomSpace.hpp"

#include "GenerationRules.hpp"

namespace RoomSpace
{
namespace
{
using GenerationRules::ObjectBox;
using GenerationRules::TeleporterBox;

bool overlap(sf::Vector2i aPos, sf::Vector2i aSize, sf::Vector2i bPos, sf::Vector2i bSize)
{
    return aPos.x <= bPos.x + bSize.x && bPos.x <= aPos.x + aSize.x && aPos.y <= bPos.y + bSize.y
           && bPos.y <= aPos.y + aSize.y;
}

bool blocksPlacement(std::int32_t kind)
{
    return kind == RoomNode::Object || kind == RoomNode::Block || kind == RoomNode::Solid || kind == RoomNode::Liquid
           || kind == RoomNode::PlayerStart;
}
} // namespace

int Blockers::bandOf(int y)
{
    return y < 0 ? 0 : y >= Bands * BandHeight ? Bands - 1 : y / BandHeight;
}

void Blockers::clear()
{
    for (Band& band : m_bands)
    {
        band.left.clear();
        band.top.clear();
        band.right.clear();
        band.bottom.clear();
    }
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
        const int bottom = node.position.y + node.size.y;
        for (int b = bandOf(node.position.y), last = bandOf(bottom); b <= last; ++b)
        {
            Band& band = m_bands[static_cast<std::size_t>(b)];
            band.left.push_back(node.position.x);
            band.top.push_back(node.position.y);
            band.right.push_back(node.position.x + node.size.x);
            band.bottom.push_back(bottom);
        }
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
    // Two boxes that overlap share a band: a box is in every band it reaches.
    int overlaps = 0;
    for (int b = bandOf(top), last = bandOf(bottom); b <= last && overlaps == 0; ++b)
    {
        const Band& band = m_bands[static_cast<std::size_t>(b)];
        const std::size_t count = band.left.size();
        const int* const lefts = band.left.data();
        const int* const tops = band.top.data();
        const int* const rights = band.right.data();
        const int* const bottoms = band.bottom.data();
        for (std::size_t i = 0; i < count; ++i)
            overlaps |= static_cast<int>(left <= rights[i]) & static_cast<int>(lefts[i] <= right)
                        & static_cast<int>(top <= bottoms[i]) & static_cast<int>(tops[i] <= bottom);
    }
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
    return countFreeSpots(nodes, blockers);
}

int countFreeSpots(const std::vector<RoomNode>& nodes, const Blockers& blockers)
{
    int count = 0;
    for (const RoomNode& node : nodes)
    {
        if (node.kind != RoomNode::Solid)
            continue;
        const sf::Vector2i at = node.position;
        using namespace GenerationRules;
        if (at.x < CountedFirstX || at.x > CountedLastX || at.y < CountedFirstY || at.y > CountedLastY
            || node.size.x <= CountedMinWidth)
            continue;
        for (int x = at.x; x < at.x + node.size.x - SpotSpacing; x += SpotSpacing)
            if (blockers.fitBox({x, at.y - SpotRise}, ObjectBox) != sf::Vector2i())
                ++count;
    }
    return count;
}
} // namespace RoomSpace
