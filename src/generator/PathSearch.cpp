#include "PathSearch.hpp"

#include <algorithm>

namespace
{
// Indexed by direction: 0 stands still, then come up, right, down and left, with y growing
// downward.
constexpr int DeltaX[5] = {0, 0, 1, 0, -1};
constexpr int DeltaY[5] = {0, -1, 0, 1, 0};

bool isDirection(std::int32_t direction)
{
    return direction >= Direction::Top && direction <= Direction::Left;
}

// Locks a search with keys must respect: every lock but the kill lock.
bool stopsSearch(std::int32_t lock)
{
    return lock != LockCode::None && lock != LockCode::KillAll;
}
} // namespace

PathSearch::PathSearch(CastleGrid& grid, std::vector<std::int32_t>& keys) : m_grid(grid), m_keys(keys)
{
}

std::uint8_t PathSearch::find(std::int32_t startX, std::int32_t startY, std::int32_t goalX, std::int32_t goalY,
                              std::uint8_t mark, bool useLocks)
{
    m_useLocks = useLocks;
    m_x = startX;
    m_y = startY;
    m_goalX = goalX;
    m_goalY = goalY;
    m_lastDirection = Direction::None;
    m_branchIndex = 0;
    m_logSize = 0;
    m_found = false;
    m_result = Found;

    for (int x = MinX; x <= MaxX; ++x)
        for (int y = MinY; y <= MaxY; ++y)
            m_grid[x][y].routeMark = 0;

    // A start outside the covered cells has no open side.
    if (covers(startX, startY))
    {
        evaluate(m_x, m_y, m_branches[0]);
        choose();
    }
    else
        m_result = StartClosed;

    while (m_result == Found && !m_found)
        advance();

    for (int x = MinX; x <= MaxX; ++x)
        for (int y = MinY; y <= MaxY; ++y)
            if (m_grid[x][y].typeCell == CellType::Visited)
                m_grid[x][y].typeCell = CellType::Room;

    markRoute(mark);
    return m_result;
}

// Counts cells, not steps, and sees only routes marked with MarkDistance; after a search with
// another mark it returns 0.
int PathSearch::routeLength() const
{
    int length = 0;
    for (int x = MinX; x <= MaxX; ++x)
        for (int y = MinY; y <= MaxY; ++y)
            if (m_grid[x][y].routeMark == MarkDistance)
                ++length;
    return length;
}

bool PathSearch::holdsKey(std::int32_t code) const
{
    return std::find(m_keys.begin(), m_keys.end(), code) != m_keys.end();
}

// Looks at the lock of the cell being left, which bars one side, and not at the cell beyond.
// Without locks in use nothing is barred.
bool PathSearch::lockedToward(int x, int y, std::int32_t direction) const
{
    if (!m_useLocks)
        return false;
    const CastleCell& cell = m_grid[x][y];
    return stopsSearch(cell.typeBlock) && cell.blockedExit == direction && !holdsKey(cell.typeBlock);
}

int PathSearch::evaluate(int x, int y, Branch& branch) const
{
    branch.x = x;
    branch.y = y;
    const std::int32_t back = Direction::opposite(m_lastDirection);
    int open = 0;
    for (std::int32_t d = Direction::Top; d <= Direction::Left; ++d)
    {
        const int nx = x + DeltaX[d];
        const int ny = y + DeltaY[d];
        branch.open[d] =
            d != back && covers(nx, ny) && m_grid[nx][ny].typeCell == CellType::Room && !lockedToward(x, y, d);
        if (branch.open[d])
            ++open;
    }
    return open;
}

// Takes the first open side in the order top, right, down, left and logs the turn. That side is
// then closed in the branch, so a later return tries the next one. Filling the last log slot ends
// the search with LogFull.
void PathSearch::choose()
{
    Branch& branch = m_branches[m_branchIndex];
    std::int32_t direction = Direction::None;
    for (std::int32_t d = Direction::Top; d <= Direction::Left && direction == Direction::None; ++d)
        if (branch.open[d])
            direction = d;
    if (direction == Direction::None)
    {
        m_result = StartClosed;
        return;
    }
    if (m_logSize >= MaxSteps)
    {
        m_result = LogFull;
        return;
    }
    // After a backtrack the search stands elsewhere, so the position has to be moved to the
    // branch.
    m_x = branch.x;
    m_y = branch.y;
    m_lastDirection = direction;
    m_log[m_logSize++] = Step{direction, branch.x, branch.y};
    if (m_logSize == MaxSteps)
        m_result = LogFull;
    else
        branch.open[direction] = false;
}

// Slot 0 belongs to the start, so each new branch first moves the index up; running out of slots
// ends the search.
void PathSearch::pushBranch()
{
    if (m_branchIndex + 1 >= static_cast<int>(m_branches.size()))
    {
        m_result = LogFull;
        return;
    }
    ++m_branchIndex;
}

void PathSearch::advance()
{
    const int nx = m_x + DeltaX[m_lastDirection];
    const int ny = m_y + DeltaY[m_lastDirection];
    const bool refused = lockedToward(m_x, m_y, m_lastDirection);

    if (!refused && covers(nx, ny) && m_grid[nx][ny].typeCell == CellType::Room)
    {
        CastleCell& next = m_grid[nx][ny];
        next.typeCell = CellType::Visited;
        m_x = nx;
        m_y = ny;
        m_found = nx == m_goalX && ny == m_goalY;
        // Comes before the goal test so that a key lying in the goal cell is collected too. Keys
        // picked up in a dead end are kept after backing out.
        if (m_useLocks && next.typeItemObject != 0 && !holdsKey(next.typeItemObject))
            m_keys.push_back(next.typeItemObject);
        if (m_found)
            return;
        // A corridor needs no branch: the next advance goes on straight.
        if (evaluate(nx, ny, m_scratch) < 2)
            return;
        pushBranch();
        if (m_result != Found)
            return;
        // The first count went to a scratch branch so that corridors use up no slot; a real
        // junction is evaluated again into the new one.
        evaluate(nx, ny, m_branches[m_branchIndex]);
        choose();
        return;
    }

    // Blocked: turn here if the cell offers another way, else back up.
    pushBranch();
    if (m_result != Found)
        return;
    if (evaluate(m_x, m_y, m_branches[m_branchIndex]) > 0)
        choose();
    else
        backtrack();
}

// Looks for the newest branch with an untried side and drops those above it. Dead-end cells stay
// visited, so they aren't entered again.
void PathSearch::backtrack()
{
    int index = m_branchIndex;
    while (index >= 0)
    {
        const Branch& branch = m_branches[index];
        if (std::any_of(branch.open.begin(), branch.open.end(), [](bool open) { return open; }))
            break;
        --index;
    }
    if (index < 0)
    {
        m_result = Unreachable;
        return;
    }
    m_branchIndex = index;
    const Branch& branch = m_branches[index];
    int last = m_logSize - 1;
    // Finds the latest turn logged at the branch cell and cuts the log there, so choose writes the
    // new turn in its place. If that turn is entry 2 of 5, the size becomes 2 and entry 2 is
    // filled anew.
    while (last >= 0 && (m_log[last].x != branch.x || m_log[last].y != branch.y))
        --last;
    m_logSize = std::max(last, 0);
    choose();
}

// Walks from each logged turn to the next, the last one ending at the current position. Turns at
// 2, 2 right and 5, 2 down with the end at 5, 4 mark 2 to 5 in row 2, then 5, 3 and 5, 4. After a
// failed search the steps still in the log are marked too.
void PathSearch::markRoute(std::uint8_t mark)
{
    if (m_logSize == 0)
    {
        m_result = NothingMarked;
        return;
    }
    for (int i = 0; i < m_logSize; ++i)
    {
        const Step& step = m_log[i];
        const int endX = i + 1 < m_logSize ? m_log[i + 1].x : m_x;
        const int endY = i + 1 < m_logSize ? m_log[i + 1].y : m_y;
        if (!isDirection(step.direction))
            continue;
        int x = step.x;
        int y = step.y;
        // Each stretch of the route is straight; a stretch that missed its end
        // would stop at the edge of the covered cells.
        while (covers(x, y))
        {
            // Marking comes before the end test, so both ends are included and two turns logged in
            // the same cell mark just that cell.
            m_grid[x][y].routeMark = mark;
            if (x == endX && y == endY)
                break;
            x += DeltaX[step.direction];
            y += DeltaY[step.direction];
        }
    }
}
