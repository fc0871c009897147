#include "MazeCarver.hpp"

namespace
{
// Walker steps, two cells at a time: 1 left, 2 down, 3 right, 4 up.
constexpr int WalkX[5] = {0, -2, 0, 2, 0};
constexpr int WalkY[5] = {0, 0, 2, 0, -2};
constexpr int StuckLimit = 400;

bool odd(unsigned value)
{
    return value % 2 == 1;
}
} // namespace

MazeCarver::MazeCarver(CastleGrid& grid, std::mt19937& engine)
    : m_grid(grid)
    , m_draw(engine)
{
}

bool MazeCarver::carveMaze()
{
    resetGrid(m_grid);

    unsigned x = 0;
    unsigned y = 0;
    RandomDraw::Budget budget;
    do
    {
        if (!budget.spend())
            return false;
        x = static_cast<unsigned>(4 + m_draw(0, 23));
        y = static_cast<unsigned>(4 + m_draw(0, 19));
    } while (!odd(x) || !odd(y) || m_grid[x][y].typeCell != CellType::Outside);
    m_walkerPos = {x, y};
    m_stuckCount = 0;

    while (m_stuckCount < StuckLimit)
    {
        const sf::Vector2u walker = m_walkerPos;
        bool moved = false;
        for (int code = m_draw(1, 4); code <= 4 && !moved; ++code)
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
            moved = true;
        }
        if (moved)
            continue;
        RandomDraw::Budget jumps;
        unsigned jx = 0;
        unsigned jy = 0;
        do
        {
            if (!jumps.spend())
                return false;
            jx = static_cast<unsigned>(2 + m_draw(0, 28));
            jy = static_cast<unsigned>(2 + m_draw(0, 24));
        } while (!odd(jx) || !odd(jy) || m_grid[jx][jy].typeCell != CellType::Room);
        m_walkerPos = {jx, jy};
        ++m_stuckCount;
    }

    for (unsigned i = 1; i <= 27; ++i)
    {
        m_grid[1][i].typeCell = CellType::Border;
        m_grid[31][i].typeCell = CellType::Border;
    }
    for (unsigned i = 1; i <= 31; ++i)
    {
        m_grid[i][1].typeCell = CellType::Border;
        m_grid[i][27].typeCell = CellType::Border;
    }

    // A pillar closed in on all four sides: open the loop around it.
    for (unsigned cy = 2; cy <= 25; ++cy)
        for (unsigned cx = 2; cx <= 29; ++cx)
            if (m_grid[cx][cy].typeCell == CellType::Outside
                && m_grid[cx][cy - 1].typeCell == CellType::Room
                && m_grid[cx + 1][cy].typeCell == CellType::Room
                && m_grid[cx][cy + 1].typeCell == CellType::Room
                && m_grid[cx - 1][cy].typeCell == CellType::Room)
                m_grid[cx + 1][cy].typeCell = CellType::Outside;

    // The upper or left room of a passage draws the gap, the other copies it.
    const auto shared = [this](std::int32_t neighbourSide) {
        return neighbourSide == ExitCode::Unassigned ? m_draw(1, 3) : neighbourSide;
    };
    for (unsigned cy = 2; cy <= 26; ++cy)
        for (unsigned cx = 2; cx <= 30; ++cx)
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
    return true;
}
