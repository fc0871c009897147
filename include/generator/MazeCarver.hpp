#ifndef QUARROWIND_MAZECARVER_HPP
#define QUARROWIND_MAZECARVER_HPP

#include "CastleGrid.hpp"
#include "RandomDraw.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <random>

// The castle's maze, carved into a grid: a walker opens rooms two cells at a
// time from a random start and jumps to a random room when it is stuck; then
// the border ring, the loops around closed-in pillars opened again, and the
// exits, each passage with one door gap on both sides.
class MazeCarver
{
public:
    MazeCarver(CastleGrid& grid, std::mt19937& engine);

    // Resets the grid first. False when a redraw loop found no cell.
    bool carveMaze();

private:
    // The walker's start: an odd Outside cell.
    bool placeWalker();
    // Steps until StuckLimit stuck steps in a row.
    bool walk();
    // Two cells on in the drawn direction or a later one; false when stuck.
    bool step();
    // To a random room cell, one more stuck step.
    bool jump();
    void drawBorderRing();
    void openClosedLoops();
    void assignExits();

    CastleGrid& m_grid;
    RandomDraw m_draw;
    sf::Vector2u m_walkerPos;      // cell of the maze walker
    std::int32_t m_stuckCount = 0; // the walker's stuck steps in a row
};

#endif
