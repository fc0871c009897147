#include "MazeCarver.hpp"

using namespace GenerationRules;

namespace
{
bool odd(unsigned value)
{
    return value % 2 == 1;
}
} // namespace

MazeCarver::MazeCarver(CastleGrid& grid, std::mt19937& engine) : m_grid(grid), m_draw(engine)
{
}

bool MazeCarver::carveMaze()
{
    resetGrid(m_grid);
    if (!placeWalker() || !walk())
        return false;
    drawBorderRing();
    openClosedLoops();
    assignExits();
    return true;
}

bool MazeCarver::placeWalker()
{
    unsigned x = 0;
    unsigned y = 0;
    RandomDraw::Budget budget;
    do
    {
        if (!budget.spend())
            return false;
        x = static_cast<unsigned>(WalkerStartOffset + m_draw(0, WalkerStartSpanX));
        y = static_cast<unsigned>(WalkerStartOffset + m_draw(0, WalkerStartSpanY));
    } while (!odd(x) || !odd(y) || m_grid[x][y].typeCell != CellType::Outside);
    m_walkerPos = {x, y};
    m_stuckCount = 0;
    return true;
}

bool MazeCarver::walk()
{
    while (m_stuckCount < StuckLimit)
        if (!step() && !jump())
            return false;
    return true;
}

bool MazeCarver::step()
{
    const sf::Vector2u walker = m_walkerPos;
    // Codes below the drawn one are not tried.
    for (int code = m_draw(FirstWalkStep, LastWalkStep); code <= LastWalkStep; ++code)
    {
        const long long tx = static_cast<long long>(walker.x) + WalkX[code];
        const long long ty = static_cast<long long>(walker.y) + WalkY[code];
        CastleCell* target = m_grid.find(tx, ty);
        // Anything off the grid counts as carved, like the Room cells
        // around the Outside block.
        if (target == nullptr || target->typeCell == CellType::Room)
            continue;
        target->typeCell = CellType::Room;
        m_grid[(walker.x + tx) / 2][(walker.y + ty) / 2].typeCell = CellType::Room;
        m_walkerPos = {static_cast<unsigned>(tx), static_cast<unsigned>(ty)};
        m_stuckCount = 0;
        return true;
    }
    return false;
}

bool MazeCarver::jump()
{
    RandomDraw::Budget budget;
    unsigned x = 0;
    unsigned y = 0;
    do
    {
        if (!budget.spend())
            return false;
        x = static_cast<unsigned>(JumpOffset + m_draw(0, JumpSpanX));
        y = static_cast<unsigned>(JumpOffset + m_draw(0, JumpSpanY));
    } while (!odd(x) || !odd(y) || m_grid[x][y].typeCell != CellType::Room);
    m_walkerPos = {x, y};
    ++m_stuckCount;
    return true;
}

void MazeCarver::drawBorderRing()
{
    for (unsigned i = BorderFirst; i <= BorderLastY; ++i)
    {
        m_grid[BorderFirst][i].typeCell = CellType::Border;
        m_grid[BorderLastX][i].typeCell = CellType::Border;
    }
    for (unsigned i = BorderFirst; i <= BorderLastX; ++i)
    {
        m_grid[i][BorderFirst].typeCell = CellType::Border;
        m_grid[i][BorderLastY].typeCell = CellType::Border;
    }
}

void MazeCarver::openClosedLoops()
{
    // A pillar closed in on all four sides: open the loop around it. The
    // last row and column of the block lie against the border and never are.
    for (unsigned cy = OutsideFirst; cy < OutsideLastY; ++cy)
        for (unsigned cx = OutsideFirst; cx < OutsideLastX; ++cx)
            if (m_grid[cx][cy].typeCell == CellType::Outside && m_grid[cx][cy - 1].typeCell == CellType::Room
                && m_grid[cx + 1][cy].typeCell == CellType::Room && m_grid[cx][cy + 1].typeCell == CellType::Room
                && m_grid[cx - 1][cy].typeCell == CellType::Room)
                m_grid[cx + 1][cy].typeCell = CellType::Outside;
}

void MazeCarver::assignExits()
{
    // The upper or left room of a passage draws the gap, the other copies it.
    const auto shared = [this](std::int32_t neighbourSide) {
        return neighbourSide == ExitCode::Unassigned ? m_draw(FirstDoor, LastDoor) : neighbourSide;
    };
    for (unsigned cy = OutsideFirst; cy <= OutsideLastY; ++cy)
        for (unsigned cx = OutsideFirst; cx <= OutsideLastX; ++cx)
        {
            CastleCell& cell = m_grid[cx][cy];
            if (cell.typeCell != CellType::Room)
                continue;
            cell.typeExitTop = cell.typeExitDown = cell.typeExitLeft = cell.typeExitRight = ExitCode::None;
            if (m_grid[cx][cy - 1].typeCell == CellType::Room)
                cell.typeExitTop = shared(m_grid[cx][cy - 1].typeExitDown);
            if (m_grid[cx][cy + 1].typeCell == CellType::Room)
                cell.typeExitDown = shared(m_grid[cx][cy + 1].typeExitTop);
            if (m_grid[cx - 1][cy].typeCell == CellType::Room)
                cell.typeExitLeft = shared(m_grid[cx - 1][cy].typeExitRight);
            if (m_grid[cx + 1][cy].typeCell == CellType::Room)
                cell.typeExitRight = shared(m_grid[cx + 1][cy].typeExitLeft);
        }
}
