#include "Placements.hpp"

#include "GenerationRules.hpp"
#include "ItemType.hpp"

#include <algorithm>
#include <utility>

using namespace GenerationRules;

Placements::Placements(CastleGrid& grid, std::mt19937& engine, Landmarks& rooms, std::vector<std::int32_t>& keys,
                       std::function<void()> drain)
    : m_grid(grid)
    , m_draw(engine)
    , m_rooms(rooms)
    , m_drain(std::move(drain))
    , m_keys(keys)
    , m_picker(grid, engine, rooms.startRoom)
    , m_pathSearch(grid, keys)
{
}

void Placements::drain()
{
    if (m_drain)
        m_drain();
}

void Placements::lockPassage(const sf::Vector2u& room, std::int32_t side, std::int32_t lock)
{
    CastleCell& near = m_grid[room.x][room.y];
    CastleCell& far = m_grid[room.x + SideX[side]][room.y + SideY[side]];
    near.blockedExit = side;
    near.typeBlock = lock;
    far.blockedExit = Direction::opposite(side);
    far.typeBlock = lock;
}

bool Placements::placeStartAndRings()
{
    static constexpr std::int32_t Rings[] = {LockCode::RedRing, LockCode::BlueRing, LockCode::GreenRing};
    std::vector<sf::Vector2u> rings;
    for (int attempt = 0; attempt < MaxRingAttempts; ++attempt)
    {
        RandomDraw::Budget budget;
        const std::optional<sf::Vector2u> start = m_picker.drawFreeRoom(budget);
        if (!start)
            return false;
        m_rooms.startRoom = *start;
        m_lockedRooms.clear();

        for (const std::int32_t ring : Rings)
        {
            const auto passage = m_picker.drawLockablePassage();
            if (!passage)
                return false;
            lockPassage(passage->first, passage->second, ring);
            m_lockedRooms.push_back(passage->first);
            m_lockedRooms.push_back(
                {passage->first.x + SideX[passage->second], passage->first.y + SideY[passage->second]});
        }
        rings.clear();
        for (const std::int32_t ring : Rings)
        {
            RandomDraw::Budget budget;
            const std::optional<sf::Vector2u> room = m_picker.drawFreeRoom(budget);
            if (!room)
                return false;
            m_grid[room->x][room->y].typeItemObject = ring;
            m_lockedRooms.push_back(*room);
            rings.push_back(*room);
        }
        m_keys.clear();
        const bool reached = reachRings(rings);
        drain();
        if (reached)
            return true;
    }
    return false;
}

bool Placements::reachRings(const std::vector<sf::Vector2u>& rings)
{
    std::vector<bool> reached(rings.size(), false);
    for (;;)
    {
        bool progress = false;
        for (std::size_t i = 0; i < rings.size(); ++i)
        {
            if (reached[i])
                continue;
            const std::uint8_t result =
                m_pathSearch.find(static_cast<std::int32_t>(m_rooms.startRoom.x),
                                  static_cast<std::int32_t>(m_rooms.startRoom.y), static_cast<std::int32_t>(rings[i].x),
                                  static_cast<std::int32_t>(rings[i].y), PathSearch::MarkShown, true);
            if (result == PathSearch::Found)
                reached[i] = progress = true;
        }
        if (std::all_of(reached.begin(), reached.end(), [](bool ring) { return ring; }))
            return true;
        if (!progress)
        {
            undoRingAttempt();
            return false;
        }
    }
}

void Placements::undoRingAttempt()
{
    for (const sf::Vector2u& room : m_lockedRooms)
    {
        CastleCell& cell = m_grid[room.x][room.y];
        cell.typeItemObject = NoCode;
        cell.typeBlock = LockCode::None;
        cell.blockedExit = Direction::None;
    }
    m_lockedRooms.clear();
}

bool Placements::placeChain(const std::vector<KeyChainRecord>& keyChain)
{
    for (const KeyChainRecord& record : keyChain)
        if (record.lock != LockCode::None && !placeLock(record.lock, record.item, record.extra))
            return false;
    for (const KeyChainRecord& record : keyChain)
    {
        if (record.lock != LockCode::None)
            continue;
        for (const std::int32_t object : {record.item, record.extra})
        {
            if (object == NoCode)
                continue;
            RandomDraw::Budget budget;
            const std::optional<sf::Vector2u> room = m_picker.drawFreeRoom(budget);
            if (!room)
                return false;
            m_grid[room->x][room->y].typeItemObject = object;
        }
    }
    return true;
}

bool Placements::placeLock(std::int32_t lock, std::int32_t item, std::int32_t extra)
{
    // From the dead end R the corridor runs through M to F, in this order of
    // directions: down, up, left, right.
    static constexpr std::int32_t Shapes[] = {Direction::Down, Direction::Top, Direction::Left, Direction::Right};
    RandomDraw::Budget budget;
    while (const std::optional<sf::Vector2u> free = m_picker.drawFreeRoom(budget))
    {
        const sf::Vector2u r = *free;
        for (const std::int32_t toward : Shapes)
        {
            if (!isLockCorridor(r, toward))
                continue;
            const sf::Vector2u m(r.x + SideX[toward], r.y + SideY[toward]);
            const sf::Vector2u f(m.x + SideX[toward], m.y + SideY[toward]);
            CastleCell& entrance = m_grid[f.x][f.y];
            CastleCell& corridor = m_grid[m.x][m.y];
            CastleCell& end = m_grid[r.x][r.y];
            entrance.typeBlock = lock;
            entrance.blockedExit = Direction::opposite(toward);
            corridor.typeItemObject = item;
            if (extra != NoCode)
                end.typeItemObject = extra;
            entrance.reserved = corridor.reserved = end.reserved = 1;
            if (item == ItemType::ExitKey)
                m_rooms.templeRoom = m;
            return true;
        }
    }
    return false;
}

bool Placements::isLockCorridor(const sf::Vector2u& r, std::int32_t toward) const
{
    const std::int32_t back = Direction::opposite(toward);
    const std::int32_t across =
        toward == Direction::Down || toward == Direction::Top ? Direction::Right : Direction::Top;
    if (exitOn(m_grid[r.x][r.y], toward) == ExitCode::None || !m_picker.isDeadEnd(r.x, r.y))
        return false;
    const long long mx = static_cast<long long>(r.x) + SideX[toward];
    const long long my = static_cast<long long>(r.y) + SideY[toward];
    const long long fx = mx + SideX[toward];
    const long long fy = my + SideY[toward];
    if (!CastleGrid::contains(fx, fy))
        return false;
    const unsigned ux = static_cast<unsigned>(mx);
    const unsigned uy = static_cast<unsigned>(my);
    const unsigned vx = static_cast<unsigned>(fx);
    const unsigned vy = static_cast<unsigned>(fy);
    if (!m_picker.isFreeRoom(ux, uy) || !m_picker.isFreeRoom(vx, vy))
        return false;
    const CastleCell& middle = m_grid[ux][uy];
    return exitOn(middle, toward) != ExitCode::None && exitOn(middle, back) != ExitCode::None
           && exitOn(middle, across) == ExitCode::None && exitOn(middle, Direction::opposite(across)) == ExitCode::None
           && exitOn(m_grid[vx][vy], back) != ExitCode::None;
}

bool Placements::placeExitRoom()
{
    RandomDraw::Budget budget;
    while (budget.spend())
    {
        const unsigned y = static_cast<unsigned>(m_draw(FirstRoomY, LastRoomY));
        const CastleCell& cell = m_grid[ExitColumn][y];
        // Besides the shape, the room must be free: the exit must not take the
        // place of the start, a ring, a lock or an item that the castle needs.
        if (cell.typeExitTop == ExitCode::None || cell.typeExitDown == ExitCode::None
            || cell.typeExitLeft != ExitCode::None || cell.typeExitRight != ExitCode::None
            || !m_picker.isFreeRoom(ExitColumn, y))
            continue;
        CastleCell& exit = m_grid[ExitColumn][y];
        exit.blockedExit = Direction::Right;
        exit.typeItemObject = ItemType::GameOver;
        exit.typeBlock = LockCode::CastleExit;
        m_rooms.exitRoom = {ExitColumn, y};
        return true;
    }
    return false;
}

bool Placements::lockPassages(std::uint8_t count, std::int32_t lock, std::int32_t object)
{
    for (int i = 0; i < count; ++i)
    {
        const auto passage = m_picker.drawLockablePassage();
        if (!passage)
            return false;
        const sf::Vector2u near = passage->first;
        const std::int32_t side = passage->second;
        lockPassage(near, side, lock);
        CastleCell& a = m_grid[near.x][near.y];
        CastleCell& b = m_grid[near.x + SideX[side]][near.y + SideY[side]];
        // Each side of a lever passage has its own lever.
        if (object != NoCode)
            a.typeItemObject = b.typeItemObject = object;
        if (lock == LockCode::KillAll)
            a.lightingLevel = b.lightingLevel = BrightestLight;
    }
    return true;
}

bool Placements::placeTeleporters()
{
    for (int pair = 1; pair <= TeleporterPairs; ++pair)
    {
        RandomDraw::Budget budget;
        sf::Vector2u p;
        sf::Vector2u q;
        bool found = false;
        while (!found && budget.spend())
        {
            const std::optional<sf::Vector2u> first = m_picker.drawFreeRoom(budget);
            if (!first)
                return false;
            const std::optional<sf::Vector2u> second = m_picker.drawFreeRoom(budget);
            if (!second)
                return false;
            p = *first;
            q = *second;
            found = p != q && m_grid[p.x][p.y].teleportTarget == sf::Vector2i()
                    && m_grid[q.x][q.y].teleportTarget == sf::Vector2i();
        }
        if (!found)
            return false;
        CastleCell& a = m_grid[p.x][p.y];
        CastleCell& b = m_grid[q.x][q.y];
        a.teleportTarget = sf::Vector2i(static_cast<int>(q.x), static_cast<int>(q.y));
        b.teleportTarget = sf::Vector2i(static_cast<int>(p.x), static_cast<int>(p.y));
        a.numTeleport = b.numTeleport = static_cast<std::uint8_t>(pair);
        a.typeItemObject = b.typeItemObject = ItemType::Teleporter;
    }
    return true;
}

bool Placements::scatterItems()
{
    for (const Scattered& item : ScatteredItems)
        for (int i = 0; i < item.count; ++i)
        {
            RandomDraw::Budget budget;
            const std::optional<sf::Vector2u> room = m_picker.drawFreeRoom(budget);
            if (!room)
                return false;
            CastleCell& cell = m_grid[room->x][room->y];
            cell.typeItemObject = item.object;
            if (item.mayHide && m_draw.chance(HidePercent))
                cell.hideTypeItemObject = 1;
        }
    return true;
}
