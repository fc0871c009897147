#include "FreeSpots.hpp"

#include "GenerationRules.hpp"

using namespace GenerationRules;

namespace
{
// The ledges under the ceiling gaps and beside the side doors at positions
// 1 and 2, as the walls make them.
bool isLedge(const RoomNode& node)
{
    const sf::Vector2i at = node.position;
    bool ceiling = false;
    if (at.y == CeilingLedgeY && node.size == sf::Vector2i(CeilingLedgeWidth, WallThickness))
        for (const int gap : FloorGaps)
            ceiling = ceiling || at.x == gap - CeilingLedgeOverhang;
    bool side = false;
    if ((at.x == WallThickness || at.x == RightWallX - SideLedgeWidth)
        && node.size == sf::Vector2i(SideLedgeWidth, WallThickness))
        for (int door = FirstDoor; door <= LastDoorWithLedge; ++door)
            side = side || at.y == SideGaps[door - FirstDoor] + DoorGapWidth;
    return ceiling || side;
}
} // namespace

FreeSpots::FreeSpots(const std::vector<RoomNode>& nodes, const sf::Vector2i& teleporterSpot, std::mt19937& engine)
    : m_nodes(nodes)
    , m_teleporterSpot(teleporterSpot)
    , m_draw(engine)
{
}

bool FreeSpots::isKeepClearTile(const RoomNode& node)
{
    return node.kind == RoomNode::Solid && node.type == "Solid" && node.layer == "Solid" && node.subType.size() == 8
           && node.subType.compare(5, 3, "007") == 0;
}

int FreeSpots::countFreeSpots() const
{
    return RoomSpace::countFreeSpots(m_nodes, roomIndex().blockers);
}

const FreeSpots::RoomIndex& FreeSpots::roomIndex() const
{
    const std::vector<RoomNode>& nodes = m_nodes;
    if (nodes.size() < m_index.supports.size())
        m_index.supports.clear();
    m_index.blockers.update(nodes);
    for (std::size_t i = m_index.supports.size(); i < nodes.size(); ++i)
    {
        const RoomNode& node = nodes[i];
        m_index.supports.push_back(node.kind == RoomNode::Solid && !isKeepClearTile(node) && !isLedge(node));
    }
    return m_index;
}

void FreeSpots::forget()
{
    m_index.blockers.clear();
    m_index.supports.clear();
    m_index.bearers = RoomIndex::Bearers();
}

sf::Vector2i FreeSpots::fitBox(sf::Vector2i position, sf::Vector2i size) const
{
    return roomIndex().blockers.fitBox(position, size, m_teleporterSpot);
}

bool FreeSpots::qualifiesAsSupport(std::size_t node, bool wideBounds, sf::Vector2i size) const
{
    if (!m_index.supports[node])
        return false;
    const RoomNode& tile = m_nodes[node];
    const int margin = tile.position.y == FloorY ? FloorMargin : TileMargin;
    if (tile.size.x <= size.x + SpotClearance + 2 * margin)
        return false;
    const SupportBounds& bounds = wideBounds ? WideSupport : NarrowSupport;
    return tile.position.x <= bounds.lastX && tile.position.y >= bounds.firstY && tile.position.y <= FloorY;
}

sf::Vector2i FreeSpots::findFreeSpot(bool wideBounds, sf::Vector2i size)
{
    const std::vector<RoomNode>& nodes = m_nodes;
    if (nodes.empty())
        return {};
    // The nodes stay as they are until a spot is found: which of them may
    // bear the box is known before the first draw, and stays known for the
    // next box of that size while nodes are only appended.
    const RoomIndex& index = roomIndex();
    RoomIndex::Bearers& bearers = m_index.bearers;
    if (bearers.wideBounds != wideBounds || bearers.size != size || bearers.flags.size() > nodes.size())
        bearers = RoomIndex::Bearers{wideBounds, size, {}, 0};
    for (std::size_t i = bearers.flags.size(); i < nodes.size(); ++i)
    {
        bearers.flags.push_back(qualifiesAsSupport(i, wideBounds, size) ? 1 : 0);
        bearers.count += bearers.flags.back();
    }
    const std::vector<char>& bears = bearers.flags; // per node
    // Without a single support the draws could go on for ever.
    if (bearers.count == 0)
        return {};
    int failures = 0;
    for (int picks = 0; picks < MaxSpotDraws; ++picks)
    {
        const std::size_t pick = static_cast<std::size_t>(m_draw(0, static_cast<int>(nodes.size()) - 1));
        if (bears[pick] == 0)
            continue;
        const RoomNode& tile = nodes[pick];
        const int margin = tile.position.y == FloorY ? FloorMargin : TileMargin;
        const sf::Vector2i candidate(tile.position.x + m_draw(margin, tile.size.x - size.x - margin),
                                     tile.position.y - size.y - SpotClearance);
        if (index.blockers.fitBox(candidate, size, m_teleporterSpot) != sf::Vector2i())
            return {candidate.x + SpotShiftX, candidate.y};
        if (++failures > MaxSpotFailures)
            return {};
    }
    return {};
}

sf::Vector2i FreeSpots::scanFreeSpot(bool wideBounds, sf::Vector2i size) const
{
    const std::vector<RoomNode>& nodes = m_nodes;
    const RoomIndex& index = roomIndex();
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        if (!qualifiesAsSupport(i, wideBounds, size))
            continue;
        const RoomNode& tile = nodes[i];
        const int margin = tile.position.y == FloorY ? FloorMargin : TileMargin;
        for (int offset = margin; offset <= tile.size.x - size.x - margin; ++offset)
        {
            const sf::Vector2i candidate(tile.position.x + offset, tile.position.y - size.y - SpotClearance);
            if (index.blockers.fitBox(candidate, size, m_teleporterSpot) != sf::Vector2i())
                return {candidate.x + SpotShiftX, candidate.y};
        }
    }
    return {};
}
