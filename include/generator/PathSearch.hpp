#ifndef QUARROWIND_PATHSEARCH_HPP
#define QUARROWIND_PATHSEARCH_HPP

#include "CastleGrid.hpp"

#include <array>
#include <cstdint>
#include <vector>

// A route between two rooms of the castle, marked in the cells' routeMark.
// It walks depth first, straight on while it can, remembers the cells where
// it had to choose and backs up to the latest of them at a dead end; the
// route is the first one that walk meets, not the shortest. With locks it
// collects the objects it passes into the key list and passes a locked exit
// only when the lock's code is among them (the kill lock never stops it).
//
// One search at a time: the walk's state lives in the object, in fixed
// arrays, so a search allocates nothing but key-list entries.
class PathSearch
{
public:
    // Result codes of find().
    enum Result : std::uint8_t
    {
        Found = 0,
        Unreachable = 201, // no remembered branch has an untried way left
        StartClosed = 202, // the start has no open side (reported as 204)
        LogFull = 203,     // the walk needed more steps than the log holds
        NothingMarked = 204,
    };

    // Marks that callers write along a route.
    static constexpr std::uint8_t MarkShown = 70;    // a route drawn on the map
    static constexpr std::uint8_t MarkDistance = 66; // a route that is measured

    static constexpr int MaxSteps = 400;

    // The cells the search covers: the only ones that can be rooms.
    static constexpr int MinX = 3;
    static constexpr int MaxX = 29;
    static constexpr int MinY = 3;
    static constexpr int MaxY = 25;

    explicit PathSearch(CastleGrid& grid = castleGrid, std::vector<std::int32_t>& keys = pathKeys);

    // Afterwards every cell of the route found (or of the walk's last partial
    // route) carries mark, every other covered cell 0, and no cell is left
    // Visited.
    std::uint8_t find(std::int32_t startX, std::int32_t startY, std::int32_t goalX, std::int32_t goalY,
                      std::uint8_t mark, bool useLocks);

    // Covered cells marked MarkDistance: the length, both ends included, of
    // the route last marked with it.
    int routeLength() const;

    static bool covers(long long x, long long y) { return x >= MinX && x <= MaxX && y >= MinY && y <= MaxY; }

private:
    struct Branch
    {
        std::array<bool, 5> open{}; // indexed by Direction 1..4
        int x = 0;
        int y = 0;
    };
    struct Step
    {
        std::int32_t direction = 0;
        int x = 0;
        int y = 0;
    };

    int evaluate(int x, int y, Branch& branch) const;
    bool lockedToward(int x, int y, std::int32_t direction) const;
    bool holdsKey(std::int32_t code) const;
    void choose();
    void advance();
    void pushBranch();
    void backtrack();
    void markRoute(std::uint8_t mark);

    CastleGrid& m_grid;
    std::vector<std::int32_t>& m_keys;

    // As deep as the log is long; a walk that would remember more branches
    // ends like one whose log is full.
    std::array<Branch, MaxSteps + 1> m_branches;
    Branch m_scratch;
    std::array<Step, MaxSteps> m_log;
    int m_logSize = 0;
    int m_branchIndex = 0;
    int m_x = 0;
    int m_y = 0;
    int m_goalX = 0;
    int m_goalY = 0;
    std::int32_t m_lastDirection = Direction::None;
    bool m_found = false;
    bool m_useLocks = false;
    std::uint8_t m_result = Found;
};

#endif
