#ifndef QUARROWIND_TESTS_TILEPLAYABILITY_HPP
#define QUARROWIND_TESTS_TILEPLAYABILITY_HPP

// Whether the heroine can get from one door of a room to another by walking,
// falling and jumping alone, judged on the 40-pixel tile grid of a template
// with the room's walls round it. The reach of a jump is stepped out of the
// game's own movement constants; every approximation leans to "cannot".

#include "GameState.hpp"
#include "Player.hpp"
#include "PlayerBehaviour.hpp"
#include "RoomNode.hpp"
#include "RoomTemplate.hpp"
#include "StepAccumulator.hpp"

#include <SFML/System/Vector2.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace test
{
constexpr int Tile = RoomTemplate::TileSize;
constexpr int GridWidth = RoomTemplate::Columns + 2; // the walls' columns
constexpr int GridHeight = RoomTemplate::Rows + 2;
// The heroine is 40 x 64: one column, and two rows of room above her feet.
constexpr int BodyRows = 2;
// Feet must clear a ledge's top by this much to land on it.
constexpr float LandingMargin = 4.f;

// How high and how far one jump from a standing start carries her.
struct JumpReach
{
    float peak = 0.f;        // pixels above the take-off
    int rise = 0;            // rows she can climb onto
    std::vector<int> across; // [k]: columns covered landing k rows higher
};

// Steps her as the world does: the jump and the run push act at once, then
// each step adds gravity, takes the friction off the run (the ground's on
// the take-off step, the air's after it) and moves her by speed times step.
inline JumpReach jumpReach(float jumpSpeed)
{
    const float dt = StepAccumulator::Step;
    const float push = Player::RunImpulse * dt;
    struct Point
    {
        float x, y, vy;
    };
    std::vector<Point> path;
    float vx = 0.f, vy = -jumpSpeed, x = 0.f, y = 0.f;
    for (int step = 0; step < 400 && y < 1200.f; ++step)
    {
        vx += push;
        vy += GameState::GravityPerStep;
        vx *= step == 0 ? Player::WalkingFriction : PlayerBehaviourAir::AirFriction;
        x += vx * dt;
        y += vy * dt;
        path.push_back({x, y, vy});
    }
    JumpReach reach;
    for (const Point& p : path)
        reach.peak = std::max(reach.peak, -p.y);
    reach.rise = static_cast<int>(std::floor((reach.peak - LandingMargin) / Tile));
    for (int k = 0; k <= reach.rise; ++k)
    {
        int columns = 0;
        for (const Point& p : path)
        {
            if (p.vy > 0.f && p.y >= -(Tile * k + LandingMargin))
            {
                columns = static_cast<int>(std::floor(p.x / Tile));
                break;
            }
        }
        reach.across.push_back(columns);
    }
    return reach;
}

// Door positions of the walls, in pixels.
inline int topGap(int position)
{
    return position == 1 ? 200 : position == 2 ? 910 : 1620;
}
inline int sideGap(int position)
{
    return position == 1 ? 140 : position == 2 ? 460 : 940;
}

struct Exits
{
    int top = 0, right = 0, down = 0, left = 0; // 0 none, 1 to 3 the gap
};

// The walls of a room with those exits, as solid nodes.
inline std::vector<RoomNode> wallNodes(const Exits& exits)
{
    std::vector<RoomNode> walls;
    const auto add = [&walls](int x, int y, int w, int h) {
        RoomNode node;
        node.kind = RoomNode::Solid;
        node.type = "Solid";
        node.layer = "Solid";
        node.subType = "Block001";
        node.position = {x, y};
        node.size = {w, h};
        walls.push_back(node);
    };
    if (exits.down == 0)
        add(0, 1040, 1920, 40);
    else
    {
        const int p = topGap(exits.down);
        add(0, 1040, p, 40);
        add(p + 75, 1040, 1845 - p, 40);
    }
    if (exits.top == 0)
        add(0, 0, 1920, 40);
    else
    {
        const int p = topGap(exits.top);
        add(0, 0, p, 40);
        add(p + 100, 0, 1820 - p, 40);
        add(p - 20, 120, 140, 40);
    }
    const struct
    {
        int exit, x, ledgeX;
    } sides[] = {{exits.left, 0, 40}, {exits.right, 1880, 1800}};
    for (const auto& side : sides)
    {
        if (side.exit == 0)
        {
            add(side.x, 0, 40, 1060);
            continue;
        }
        const int q = sideGap(side.exit);
        add(side.x, 0, 40, q);
        add(side.x, q + 100, 40, 960 - q);
        if (side.exit == 1 || side.exit == 2)
            add(side.ledgeX, q + 100, 80, 40);
    }
    return walls;
}

inline int solidCode(const RoomNode& node)
{
    return node.subType.size() == 8 ? std::atoi(node.subType.c_str() + 5) : 0;
}

// The room on the tile grid. A cell that any solid touches is solid; the
// keep-clear tiles are gone, as they are from a written room.
class TileRoom
{
public:
    // Places a search can end in besides standing spots.
    enum Out : int
    {
        OutTop = -1,
        OutRight = -2,
        OutDown = -3,
        OutLeft = -4,
    };

    TileRoom(const std::vector<RoomNode>& nodes, const Exits& exits) : m_exits(exits)
    {
        for (auto& column : m_solid)
            column.fill(false);
        for (auto& column : m_liquid)
            column.fill(false);
        std::vector<RoomNode> all = wallNodes(exits);
        all.insert(all.end(), nodes.begin(), nodes.end());
        for (const RoomNode& node : all)
        {
            const bool solid = node.kind == RoomNode::Solid && solidCode(node) != RoomTemplate::KeepClear;
            const bool liquid = node.kind == RoomNode::Liquid;
            if (!solid && !liquid)
                continue;
            const int c0 = std::max(0, node.position.x / Tile);
            const int c1 = std::min(GridWidth, (node.position.x + node.size.x + Tile - 1) / Tile);
            const int r0 = std::max(0, node.position.y / Tile);
            const int r1 = std::min(GridHeight, (node.position.y + node.size.y + Tile - 1) / Tile);
            for (int c = c0; c < c1; ++c)
                for (int r = r0; r < r1; ++r)
                    (solid ? m_solid : m_liquid)[c][r] = true;
        }
    }

    void addSolid(int c, int r) { m_solid[c][r] = true; }

    bool solid(int c, int r) const { return inside(c, r) && m_solid[c][r]; }
    bool free(int c, int r) const { return inside(c, r) && !m_solid[c][r] && !m_liquid[c][r]; }
    bool stand(int c, int r) const
    {
        return c >= 1 && c <= RoomTemplate::Columns && r >= 1 && r <= RoomTemplate::Rows && bodyFits(c, r)
               && solid(c, r + 1);
    }

    // Where she comes in through a door: for the top, dropped in under the
    // gap where she left the room above; for the floor, standing beside the
    // gap where she jumped out of the room below; for a side, at the door.
    // No spot (0) when the template leaves her no room there.
    int entry(int side) const
    {
        switch (side)
        {
        case OutTop: return fall((topGap(m_exits.top) + 57) / Tile, 1);
        case OutDown:
        {
            const int c = (topGap(m_exits.down) - 30) / Tile;
            return stand(c, RoomTemplate::Rows) ? spot(c, RoomTemplate::Rows) : 0;
        }
        default: break;
        }
        const int position = side == OutLeft ? m_exits.left : m_exits.right;
        const int r = position == 1 ? 5 : position == 2 ? 13 : RoomTemplate::Rows;
        const int c = side == OutLeft ? 1 : RoomTemplate::Columns;
        return stand(c, r) ? spot(c, r) : 0;
    }

    // Every spot and way out reachable from the start.
    std::set<int> reached(int start) const
    {
        std::set<int> seen{start};
        std::vector<int> todo{start};
        while (!todo.empty())
        {
            const int here = todo.back();
            todo.pop_back();
            if (here < 0)
                continue;
            for (int next : moves(here / 100, here % 100))
                if (seen.insert(next).second)
                    todo.push_back(next);
        }
        return seen;
    }

    static int spot(int c, int r) { return c * 100 + r; }

private:
    static bool inside(int c, int r) { return c >= 0 && c < GridWidth && r >= 0 && r < GridHeight; }

    bool bodyFits(int c, int r) const
    {
        for (int k = 0; k < BodyRows; ++k)
            if (!free(c, r - k))
                return false;
        return true;
    }

    // Dropping down column c with the feet in row r: the spot she lands on,
    // OutDown through the floor's gap, or 0 into a liquid.
    int fall(int c, int r) const
    {
        for (;; ++r)
        {
            if (r + 1 >= GridHeight)
                return 0;
            if (r + 1 == GridHeight - 1 && free(c, r + 1))
                return OutDown;
            if (solid(c, r + 1))
                return bodyFits(c, r) ? spot(c, r) : 0;
            if (!free(c, r + 1))
                return 0;
        }
    }

    bool bandFree(int from, int to, int r) const
    {
        const int step = to > from ? 1 : -1;
        for (int c = from;; c += step)
        {
            if (!bodyFits(c, r))
                return false;
            if (c == to)
                return true;
        }
    }

    std::vector<int> moves(int c, int r) const
    {
        static const JumpReach full = jumpReach(Player::JumpSpeed);
        static const JumpReach headroom = jumpReach(Player::JumpSpeed / Player::HeadroomJumpDivisor);
        std::vector<int> out;
        const auto land = [&](int n) {
            if (solid(n, r + 1))
                out.push_back(spot(n, r));
            else if (const int end = fall(n, r))
                out.push_back(end);
        };

        // Walking, and walking off an edge.
        for (int n : {c - 1, c + 1})
        {
            if (!bodyFits(n, r))
                continue;
            if (n == 0)
                out.push_back(OutLeft);
            else if (n == GridWidth - 1)
                out.push_back(OutRight);
            else
                land(n);
        }

        // A tile just over the head weakens the jump.
        const JumpReach& jump = solid(c, r - BodyRows) ? headroom : full;
        // Straight up through a gap in the ceiling: the centre must pass the
        // room's top edge (10 pixels), 32 pixels above the feet.
        bool clearAbove = true;
        for (int k = 0; k <= r; ++k)
            clearAbove = clearAbove && free(c, k);
        if (clearAbove && static_cast<float>(Tile * (r + 1) - 32 - 10) < jump.peak - LandingMargin)
            out.push_back(OutTop);

        // Rise in the column, go across k rows up, then land there or drop:
        // onto a ledge, or over a pit or a pool.
        for (int k = 1; k <= jump.rise; ++k)
        {
            const int t = r - k;
            if (t < 1 || !bodyFits(c, t))
                break;
            for (int dc = -jump.across[k]; dc <= jump.across[k]; ++dc)
            {
                const int n = c + dc;
                if (dc == 0 || n < 1 || n > RoomTemplate::Columns || !bandFree(c, n, t))
                    continue;
                if (stand(n, t))
                    out.push_back(spot(n, t));
                else if (const int end = fall(n, t))
                    out.push_back(end);
            }
        }
        // Across at the same height, landing there or dropping further.
        for (int dc = -jump.across[0]; dc <= jump.across[0]; ++dc)
        {
            const int n = c + dc;
            if (dc != 0 && n >= 1 && n <= RoomTemplate::Columns && bandFree(c, n, r))
                land(n);
        }
        return out;
    }

    Exits m_exits;
    std::array<std::array<bool, GridHeight>, GridWidth> m_solid;
    std::array<std::array<bool, GridHeight>, GridWidth> m_liquid;
};
} // namespace test

#endif
