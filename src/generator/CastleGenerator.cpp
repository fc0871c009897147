#include "CastleGenerator.hpp"

#include "Assert.hpp"
#include "ItemType.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

namespace
{
// The cells a random room is drawn from: the only ones that can be rooms.
constexpr int FirstRoomX = 3;
constexpr int LastRoomX = 29;
constexpr int FirstRoomY = 3;
constexpr int LastRoomY = 25;

constexpr int ExitColumn = 29;
constexpr std::int32_t NoCode = 0;

// Walker steps, two cells at a time: 1 left, 2 down, 3 right, 4 up.
constexpr int WalkX[5] = {0, -2, 0, 2, 0};
constexpr int WalkY[5] = {0, 0, 2, 0, -2};
constexpr int StuckLimit = 400;

// Neighbours by Direction: 1 top, 2 right, 3 down, 4 left.
constexpr int SideX[5] = {0, 0, 1, 0, -1};
constexpr int SideY[5] = {0, -1, 0, 1, 0};

constexpr std::uint8_t BrightestLight = 3;
constexpr int HidePercent = 20;

const char* const EnglishLabels[] = {" Easy", " Normal", " Medium", " Hard", " Legend", " Insane"};
// Windows-1252, like every text of the game.
const char* const SpanishLabels[] = {" F\xe1"
                                     "cil",
    " Normal", " Medio", " Dif\xed"
                         "cil",
    " Leyenda", " Locura"};
constexpr int LowestSum = 3;
constexpr int HighestSum = 8;

bool odd(unsigned value)
{
    return value % 2 == 1;
}

std::int32_t exitOn(const CastleCell& cell, std::int32_t side)
{
    switch (side)
    {
    case Direction::Top: return cell.typeExitTop;
    case Direction::Right: return cell.typeExitRight;
    case Direction::Down: return cell.typeExitDown;
    default: return cell.typeExitLeft;
    }
}

bool isRoom(const CastleCell* cell)
{
    return cell != nullptr && cell->typeCell == CellType::Room;
}

bool isChainLock(std::int32_t lock)
{
    return lock >= LockCode::FirstChain && lock <= LockCode::LastChain;
}
} // namespace

bool clearCastleFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(folder, error))
    {
        fs::create_directories(folder, error);
        if (error)
        {
            std::cerr << "Cannot create the castle folder " << folder << ": " << error.message() << std::endl;
            return false;
        }
        return true;
    }
    // Gather first: removing while the folder is being listed could skip entries.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    if (error)
    {
        std::cerr << "Cannot list the castle folder " << folder << ": " << error.message() << std::endl;
        return false;
    }
    bool cleared = true;
    for (const fs::path& entry : entries)
    {
        // remove_all takes a link away without following it.
        fs::remove_all(entry, error);
        if (error)
        {
            std::cerr << "Cannot remove " << entry.string() << ": " << error.message() << std::endl;
            cleared = false;
        }
    }
    return cleared;
}

CastleGenerator::CastleGenerator(
    std::mt19937& engine, std::string dataFolder, std::function<void()> drainMessages, bool english)
    : m_engine(engine)
    , m_dataFolder(std::move(dataFolder))
    , m_drainMessages(std::move(drainMessages))
    , m_english(english)
{
}

void CastleGenerator::seed(std::uint32_t value)
{
    m_engine.seed(value);
    m_state.generatorSeed = value;
}

int CastleGenerator::draw(int begin, int end)
{
    GAME_ASSERT(begin < end);
    std::uniform_int_distribution<int> distribution(begin, end);
    return distribution(m_engine);
}

sf::Vector2u CastleGenerator::drawRoom()
{
    // x first, then y: the order decides which castle a seed gives.
    const int x = draw(FirstRoomX, LastRoomX);
    const int y = draw(FirstRoomY, LastRoomY);
    return sf::Vector2u(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

void CastleGenerator::drain()
{
    if (m_drainMessages)
        m_drainMessages();
}

bool CastleGenerator::generateCastle()
{
    m_state.roomCount = 0;
    if (!layOutCastle())
    {
        std::cerr << "No castle could be laid out in " << MaxMazes << " mazes." << std::endl;
        return false;
    }
    // The old castle goes only once the new one stands in memory.
    if (!clearCastleFolder(m_dataFolder + "maps/current/"))
        return false;
    loadRearDetailLists();
    buildRooms();
    collectHeaderPositions();
    writeCastleFiles();
    return true;
}

bool CastleGenerator::layOutCastle()
{
    for (m_state.mazeCount = 1; m_state.mazeCount <= MaxMazes; ++m_state.mazeCount)
    {
        headerData.clear();
        pathKeys.clear();
        if (!carveMaze() || !buildKeyChain() || !placeStartAndRings())
            continue;
        computeDifficulty();
        if (placeChain() && placeExitRoom() && lockPassages(KillPassages, LockCode::KillAll, NoCode)
            && lockPassages(LeverPassages, LockCode::Lever, ItemType::Lever) && placeTeleporters()
            && scatterItems())
            return true;
        drain();
    }
    m_state.mazeCount = MaxMazes;
    return false;
}

void CastleGenerator::loadRearDetailLists()
{
    // The rear-detail lists are read here, ground first, then roof.
}

void CastleGenerator::buildRooms()
{
    for (unsigned y = FirstRoomY; y <= LastRoomY + 1; ++y)
    {
        for (unsigned x = FirstRoomX; x <= LastRoomX + 1; ++x)
            if (castleGrid[x][y].typeCell == CellType::Room)
                buildRoom(x, y);
        drain();
    }
}

void CastleGenerator::buildRoom(unsigned, unsigned)
{
    // The room builder makes the room's nodes and writes its file here.
    ++m_state.roomCount;
}

void CastleGenerator::writeCastleFiles()
{
    // The objectives and the grid go into GameMap.ini here, then SettingsMap.ini.
}

bool CastleGenerator::carveMaze()
{
    resetGrid();

    unsigned x = 0;
    unsigned y = 0;
    Budget budget;
    do
    {
        if (!budget.spend())
            return false;
        x = static_cast<unsigned>(4 + draw(0, 23));
        y = static_cast<unsigned>(4 + draw(0, 19));
    } while (!odd(x) || !odd(y) || castleGrid[x][y].typeCell != CellType::Outside);
    m_state.walkerPos = {x, y};
    m_state.stuckCount = 0;

    while (m_state.stuckCount < StuckLimit)
    {
        const sf::Vector2u walker = m_state.walkerPos;
        bool moved = false;
        for (int code = draw(1, 4); code <= 4 && !moved; ++code)
        {
            const long long tx = static_cast<long long>(walker.x) + WalkX[code];
            const long long ty = static_cast<long long>(walker.y) + WalkY[code];
            CastleCell* target = castleGrid.find(tx, ty);
            // Anything off the grid counts as carved, like the Room cells
            // around the Outside block.
            if (target == nullptr || target->typeCell == CellType::Room)
                continue;
            target->typeCell = CellType::Room;
            castleGrid[(walker.x + tx) / 2][(walker.y + ty) / 2].typeCell = CellType::Room;
            m_state.walkerPos = {static_cast<unsigned>(tx), static_cast<unsigned>(ty)};
            m_state.stuckCount = 0;
            moved = true;
        }
        if (moved)
            continue;
        Budget jumps;
        unsigned jx = 0;
        unsigned jy = 0;
        do
        {
            if (!jumps.spend())
                return false;
            jx = static_cast<unsigned>(2 + draw(0, 28));
            jy = static_cast<unsigned>(2 + draw(0, 24));
        } while (!odd(jx) || !odd(jy) || castleGrid[jx][jy].typeCell != CellType::Room);
        m_state.walkerPos = {jx, jy};
        ++m_state.stuckCount;
    }

    for (unsigned i = 1; i <= 27; ++i)
    {
        castleGrid[1][i].typeCell = CellType::Border;
        castleGrid[31][i].typeCell = CellType::Border;
    }
    for (unsigned i = 1; i <= 31; ++i)
    {
        castleGrid[i][1].typeCell = CellType::Border;
        castleGrid[i][27].typeCell = CellType::Border;
    }

    // A pillar closed in on all four sides: open the loop around it.
    for (unsigned cy = 2; cy <= 25; ++cy)
        for (unsigned cx = 2; cx <= 29; ++cx)
            if (castleGrid[cx][cy].typeCell == CellType::Outside
                && castleGrid[cx][cy - 1].typeCell == CellType::Room
                && castleGrid[cx + 1][cy].typeCell == CellType::Room
                && castleGrid[cx][cy + 1].typeCell == CellType::Room
                && castleGrid[cx - 1][cy].typeCell == CellType::Room)
                castleGrid[cx + 1][cy].typeCell = CellType::Outside;

    // The upper or left room of a passage draws the gap, the other copies it.
    const auto shared = [this](std::int32_t neighbourSide) {
        return neighbourSide == ExitCode::Unassigned ? draw(1, 3) : neighbourSide;
    };
    for (unsigned cy = 2; cy <= 26; ++cy)
        for (unsigned cx = 2; cx <= 30; ++cx)
        {
            CastleCell& cell = castleGrid[cx][cy];
            if (cell.typeCell != CellType::Room)
                continue;
            cell.typeExitTop = cell.typeExitDown = cell.typeExitLeft = cell.typeExitRight = ExitCode::None;
            if (castleGrid[cx][cy - 1].typeCell == CellType::Room)
                cell.typeExitTop = shared(castleGrid[cx][cy - 1].typeExitDown);
            if (castleGrid[cx][cy + 1].typeCell == CellType::Room)
                cell.typeExitDown = shared(castleGrid[cx][cy + 1].typeExitTop);
            if (castleGrid[cx - 1][cy].typeCell == CellType::Room)
                cell.typeExitLeft = shared(castleGrid[cx - 1][cy].typeExitRight);
            if (castleGrid[cx + 1][cy].typeCell == CellType::Room)
                cell.typeExitRight = shared(castleGrid[cx + 1][cy].typeExitLeft);
        }
    return true;
}

bool CastleGenerator::buildKeyChain()
{
    std::vector<KeyChainRecord>& chain = m_state.keyChain;
    std::vector<std::int32_t>& order = m_state.chainOrder;
    chain.clear();
    order.clear();
    for (std::int32_t item = LockCode::FirstChain; item <= LockCode::LastChain; ++item)
        order.push_back(item);
    const int count = static_cast<int>(order.size());

    // The draw has one outcome more than the list has slots; the modulo folds it back.
    for (int i = 1; i < count; ++i)
    {
        const int j = draw(0, count) % (i + 1);
        if (j != i)
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    for (int i = 0; i < count; ++i)
        chain.push_back({order[static_cast<std::size_t>(i)],
            i + 1 < count ? order[static_cast<std::size_t>(i + 1)] : NoCode, NoCode});
    chain.push_back({NoCode, order[0], NoCode});

    Budget budget;
    do
    {
        if (!budget.spend())
            return false;
        m_state.secondFreeItem = draw(LockCode::FirstChain, LockCode::LastChain);
    } while (m_state.secondFreeItem == order[0]);
    for (KeyChainRecord& record : chain)
        if (record.item == m_state.secondFreeItem)
        {
            record.item = NoCode; // the first chain ends here
            break;
        }
    chain.push_back({NoCode, m_state.secondFreeItem, NoCode});
    chain.push_back({LockCode::TempleDoor, ItemType::ExitKey, NoCode});

    int freeShardA = 0;
    int freeShardB = 0;
    do
    {
        if (!budget.spend())
            return false;
        freeShardA = draw(ItemType::FirstShard, ItemType::LastShard);
        freeShardB = draw(ItemType::FirstShard, ItemType::LastShard);
    } while (freeShardA == freeShardB);
    for (std::int32_t shard = ItemType::FirstShard; shard <= ItemType::LastShard; ++shard)
    {
        if (shard == freeShardA || shard == freeShardB)
        {
            chain.push_back({NoCode, NoCode, shard});
            continue;
        }
        // Only the potions and books guard a shard, never the weapons.
        std::size_t index = 0;
        do
        {
            if (!budget.spend())
                return false;
            index = static_cast<std::size_t>(draw(0, static_cast<int>(chain.size()) - 1));
        } while (chain[index].lock < LockCode::FirstChain || chain[index].lock > 6
                 || chain[index].extra != NoCode);
        chain[index].extra = shard;
    }
    return true;
}

int CastleGenerator::computeDifficulty()
{
    constexpr int ChainRecords = 8;
    const std::vector<KeyChainRecord>& chain = m_state.keyChain;
    GAME_ASSERT(chain.size() >= static_cast<std::size_t>(ChainRecords));
    const auto holdsShard = [&chain](int i) {
        return ItemType::isShard(chain[static_cast<std::size_t>(i)].extra);
    };

    int second = 0;
    while (second < ChainRecords && chain[static_cast<std::size_t>(second)].lock != m_state.secondFreeItem)
        ++second;
    GAME_ASSERT(second < ChainRecords);

    // How deep the player digs into each chain for the last shard it holds.
    int shardsInSecond = 0;
    int secondDepth = 0;
    for (int i = second; i < ChainRecords; ++i)
        if (holdsShard(i))
        {
            ++shardsInSecond;
            secondDepth = i - second + 1;
        }
    int firstDepth = 0;
    if (shardsInSecond <= 2)
    {
        int seen = 0;
        for (int i = 0; i < ChainRecords && firstDepth == 0; ++i)
            if (holdsShard(i) && ++seen == 3 - shardsInSecond)
                firstDepth = i + 1;
    }
    const int sum = firstDepth + secondDepth;
    GAME_ASSERT(sum >= LowestSum && sum <= HighestSum);
    const char* const* labels = m_english ? EnglishLabels : SpanishLabels;
    m_state.difficultyText = std::to_string(sum - 2) + labels[sum - LowestSum];

    headerData.clear();
    for (const KeyChainRecord& record : chain)
    {
        HeaderDataRecord objective;
        objective.shown = isChainLock(record.lock) ? 0 : 1;
        if (shardsInSecond == 3 && record.item == m_state.chainOrder[0])
            objective.shown = 0;
        if (shardsInSecond == 0 && record.item == m_state.secondFreeItem)
            objective.shown = 0;
        objective.item[0] = record.lock;
        objective.item[1] = record.item;
        objective.item[2] = record.extra;
        headerData.push_back(objective);
    }
    for (int i = 0; i < firstDepth; ++i)
        headerData[static_cast<std::size_t>(i)].shown = 1;
    for (int i = second; i < second + secondDepth; ++i)
        headerData[static_cast<std::size_t>(i)].shown = 1;
    return sum;
}

void CastleGenerator::collectHeaderPositions()
{
    const sf::Vector2i unplaced;
    for (unsigned y = FirstRoomY; y <= LastRoomY + 1; ++y)
    {
        for (unsigned x = FirstRoomX; x <= LastRoomX + 1; ++x)
        {
            const CastleCell& cell = castleGrid[x][y];
            if (cell.typeCell != CellType::Room)
                continue;
            // An object is matched against the items, a lock against the lock.
            const bool object = cell.typeItemObject != NoCode;
            const std::int32_t code = object ? cell.typeItemObject : cell.typeBlock;
            if (code == NoCode)
                continue;
            const int firstSlot = object ? 1 : 0;
            const int lastSlot = object ? 2 : 0;
            bool placed = false;
            for (HeaderDataRecord& record : headerData)
            {
                for (int k = firstSlot; k <= lastSlot && !placed; ++k)
                    if (record.item[k] == code && record.pos[k] == unplaced)
                    {
                        record.pos[k] = sf::Vector2i(static_cast<int>(x), static_cast<int>(y));
                        placed = true;
                    }
                if (placed)
                    break;
            }
        }
        drain();
    }
    HeaderDataRecord exit;
    exit.shown = 1;
    exit.item[0] = LockCode::CastleExit;
    exit.item[1] = ItemType::GameOver;
    exit.pos[0] = exit.pos[1] =
        sf::Vector2i(static_cast<int>(m_state.exitRoom.x), static_cast<int>(m_state.exitRoom.y));
    headerData.push_back(exit);
}

bool CastleGenerator::isFreeRoom(unsigned x, unsigned y) const
{
    const CastleCell* cell = castleGrid.find(x, y);
    return isRoom(cell) && cell->reserved == 0 && cell->typeItemObject == NoCode
           && cell->typeBlock == LockCode::None && !(x == m_state.startRoom.x && y == m_state.startRoom.y);
}

bool CastleGenerator::isDeadEnd(unsigned x, unsigned y) const
{
    const CastleCell* cell = castleGrid.find(x, y);
    if (cell == nullptr)
        return false;
    int exits = 0;
    for (std::int32_t side = Direction::Top; side <= Direction::Left; ++side)
        if (exitOn(*cell, side) != ExitCode::None)
            ++exits;
    return exits == 1;
}

bool CastleGenerator::isBlockable(unsigned x, unsigned y) const
{
    if (!isFreeRoom(x, y) || isDeadEnd(x, y))
        return false;
    for (std::int32_t side = Direction::Top; side <= Direction::Left; ++side)
    {
        const long long nx = static_cast<long long>(x) + SideX[side];
        const long long ny = static_cast<long long>(y) + SideY[side];
        const CastleCell* neighbour = castleGrid.find(nx, ny);
        if (neighbour == nullptr)
            continue;
        if (neighbour->blockedExit != Direction::None
            || isDeadEnd(static_cast<unsigned>(nx), static_cast<unsigned>(ny)))
            return false;
    }
    return true;
}

std::optional<sf::Vector2u> CastleGenerator::findBlockableRoom(bool checkNeighbours)
{
    Budget budget;
    return findBlockableRoom(checkNeighbours, budget);
}

std::optional<sf::Vector2u> CastleGenerator::findBlockableRoom(bool checkNeighbours, Budget& budget)
{
    while (budget.spend())
    {
        const sf::Vector2u room = drawRoom();
        if (checkNeighbours ? isBlockable(room.x, room.y) : isFreeRoom(room.x, room.y))
            return room;
    }
    return std::nullopt;
}

std::optional<sf::Vector2u> CastleGenerator::drawFreeRoom(Budget& budget)
{
    while (budget.spend())
    {
        const sf::Vector2u room = drawRoom();
        if (isFreeRoom(room.x, room.y))
            return room;
    }
    return std::nullopt;
}

bool CastleGenerator::canTakeLock(const sf::Vector2u& room, std::int32_t side) const
{
    if (exitOn(castleGrid[room.x][room.y], side) == ExitCode::None)
        return false;
    const long long nx = static_cast<long long>(room.x) + SideX[side];
    const long long ny = static_cast<long long>(room.y) + SideY[side];
    const CastleCell* neighbour = castleGrid.find(nx, ny);
    return isRoom(neighbour) && neighbour->reserved == 0 && neighbour->typeItemObject == NoCode
           && neighbour->typeBlock == LockCode::None
           && !(nx == m_state.startRoom.x && ny == m_state.startRoom.y);
}

std::optional<std::pair<sf::Vector2u, std::int32_t>> CastleGenerator::drawLockablePassage()
{
    // Room and side are redrawn together; one allowance covers both.
    Budget budget;
    for (;;)
    {
        const std::optional<sf::Vector2u> room = findBlockableRoom(true, budget);
        if (!room)
            return std::nullopt;
        const std::int32_t side = draw(Direction::Top, Direction::Left);
        if (canTakeLock(*room, side))
            return std::make_pair(*room, side);
    }
}

void CastleGenerator::lockPassage(const sf::Vector2u& room, std::int32_t side, std::int32_t lock)
{
    CastleCell& near = castleGrid[room.x][room.y];
    CastleCell& far = castleGrid[room.x + SideX[side]][room.y + SideY[side]];
    near.blockedExit = side;
    near.typeBlock = lock;
    far.blockedExit = Direction::opposite(side);
    far.typeBlock = lock;
}

bool CastleGenerator::placeStartAndRings()
{
    static constexpr std::int32_t Rings[] = {LockCode::RedRing, LockCode::BlueRing, LockCode::GreenRing};
    std::vector<sf::Vector2u> rings;
    for (int attempt = 0; attempt < MaxRingAttempts; ++attempt)
    {
        Budget budget;
        const std::optional<sf::Vector2u> start = drawFreeRoom(budget);
        if (!start)
            return false;
        m_state.startRoom = *start;
        m_state.lockedRooms.clear();

        for (const std::int32_t ring : Rings)
        {
            const auto passage = drawLockablePassage();
            if (!passage)
                return false;
            lockPassage(passage->first, passage->second, ring);
            m_state.lockedRooms.push_back(passage->first);
            m_state.lockedRooms.push_back(
                {passage->first.x + SideX[passage->second], passage->first.y + SideY[passage->second]});
        }
        rings.clear();
        for (const std::int32_t ring : Rings)
        {
            Budget budget;
            const std::optional<sf::Vector2u> room = drawFreeRoom(budget);
            if (!room)
                return false;
            castleGrid[room->x][room->y].typeItemObject = ring;
            m_state.lockedRooms.push_back(*room);
            rings.push_back(*room);
        }
        pathKeys.clear();
        const bool reached = reachRings(rings);
        drain();
        if (reached)
            return true;
    }
    return false;
}

bool CastleGenerator::reachRings(const std::vector<sf::Vector2u>& rings)
{
    std::vector<bool> reached(rings.size(), false);
    for (;;)
    {
        bool progress = false;
        for (std::size_t i = 0; i < rings.size(); ++i)
        {
            if (reached[i])
                continue;
            const std::uint8_t result = m_pathSearch.find(static_cast<std::int32_t>(m_state.startRoom.x),
                static_cast<std::int32_t>(m_state.startRoom.y), static_cast<std::int32_t>(rings[i].x),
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

void CastleGenerator::undoRingAttempt()
{
    for (const sf::Vector2u& room : m_state.lockedRooms)
    {
        CastleCell& cell = castleGrid[room.x][room.y];
        cell.typeItemObject = NoCode;
        cell.typeBlock = LockCode::None;
        cell.blockedExit = Direction::None;
    }
    m_state.lockedRooms.clear();
}

bool CastleGenerator::placeChain()
{
    for (const KeyChainRecord& record : m_state.keyChain)
        if (record.lock != LockCode::None && !placeLock(record.lock, record.item, record.extra))
            return false;
    for (const KeyChainRecord& record : m_state.keyChain)
    {
        if (record.lock != LockCode::None)
            continue;
        for (const std::int32_t object : {record.item, record.extra})
        {
            if (object == NoCode)
                continue;
            Budget budget;
            const std::optional<sf::Vector2u> room = drawFreeRoom(budget);
            if (!room)
                return false;
            castleGrid[room->x][room->y].typeItemObject = object;
        }
    }
    return true;
}

bool CastleGenerator::placeLock(std::int32_t lock, std::int32_t item, std::int32_t extra)
{
    // From the dead end R the corridor runs through M to F, in this order of
    // directions: down, up, left, right.
    static constexpr std::int32_t Shapes[] = {Direction::Down, Direction::Top, Direction::Left, Direction::Right};
    Budget budget;
    while (budget.spend())
    {
        const sf::Vector2u r = drawRoom();
        if (!isFreeRoom(r.x, r.y))
            continue;
        const CastleCell& dead = castleGrid[r.x][r.y];
        for (const std::int32_t toward : Shapes)
        {
            const std::int32_t back = Direction::opposite(toward);
            const std::int32_t across = toward == Direction::Down || toward == Direction::Top ? Direction::Right
                                                                                              : Direction::Top;
            if (exitOn(dead, toward) == ExitCode::None || !isDeadEnd(r.x, r.y))
                continue;
            const long long mx = static_cast<long long>(r.x) + SideX[toward];
            const long long my = static_cast<long long>(r.y) + SideY[toward];
            const long long fx = mx + SideX[toward];
            const long long fy = my + SideY[toward];
            if (!CastleGrid::contains(fx, fy))
                continue;
            const unsigned ux = static_cast<unsigned>(mx);
            const unsigned uy = static_cast<unsigned>(my);
            const unsigned vx = static_cast<unsigned>(fx);
            const unsigned vy = static_cast<unsigned>(fy);
            if (!isFreeRoom(ux, uy) || !isFreeRoom(vx, vy))
                continue;
            const CastleCell& middle = castleGrid[ux][uy];
            if (exitOn(middle, toward) == ExitCode::None || exitOn(middle, back) == ExitCode::None
                || exitOn(middle, across) != ExitCode::None
                || exitOn(middle, Direction::opposite(across)) != ExitCode::None
                || exitOn(castleGrid[vx][vy], back) == ExitCode::None)
                continue;

            CastleCell& entrance = castleGrid[vx][vy];
            CastleCell& corridor = castleGrid[ux][uy];
            CastleCell& end = castleGrid[r.x][r.y];
            entrance.typeBlock = lock;
            entrance.blockedExit = back;
            corridor.typeItemObject = item;
            if (extra != NoCode)
                end.typeItemObject = extra;
            entrance.reserved = corridor.reserved = end.reserved = 1;
            if (item == ItemType::ExitKey)
                m_state.templeRoom = {ux, uy};
            return true;
        }
    }
    return false;
}

bool CastleGenerator::placeExitRoom()
{
    Budget budget;
    while (budget.spend())
    {
        const unsigned y = static_cast<unsigned>(draw(FirstRoomY, LastRoomY));
        const CastleCell& cell = castleGrid[ExitColumn][y];
        // Besides the shape, the room must be free: the exit must not take the
        // place of the start, a ring, a lock or an item that the castle needs.
        if (cell.typeExitTop == ExitCode::None || cell.typeExitDown == ExitCode::None
            || cell.typeExitLeft != ExitCode::None || cell.typeExitRight != ExitCode::None
            || !isFreeRoom(ExitColumn, y))
            continue;
        CastleCell& exit = castleGrid[ExitColumn][y];
        exit.blockedExit = Direction::Right;
        exit.typeItemObject = ItemType::GameOver;
        exit.typeBlock = LockCode::CastleExit;
        m_state.exitRoom = {static_cast<unsigned>(ExitColumn), y};
        return true;
    }
    return false;
}

bool CastleGenerator::lockPassages(std::uint8_t count, std::int32_t lock, std::int32_t object)
{
    for (int i = 0; i < count; ++i)
    {
        const auto passage = drawLockablePassage();
        if (!passage)
            return false;
        const sf::Vector2u near = passage->first;
        const std::int32_t side = passage->second;
        lockPassage(near, side, lock);
        CastleCell& a = castleGrid[near.x][near.y];
        CastleCell& b = castleGrid[near.x + SideX[side]][near.y + SideY[side]];
        // Each side of a lever passage has its own lever.
        if (object != NoCode)
            a.typeItemObject = b.typeItemObject = object;
        if (lock == LockCode::KillAll)
            a.lightingLevel = b.lightingLevel = BrightestLight;
    }
    return true;
}

bool CastleGenerator::placeTeleporters()
{
    for (int pair = 1; pair <= TeleporterPairs; ++pair)
    {
        Budget budget;
        sf::Vector2u p;
        sf::Vector2u q;
        bool found = false;
        while (!found && budget.spend())
        {
            const std::optional<sf::Vector2u> first = drawFreeRoom(budget);
            if (!first)
                return false;
            const std::optional<sf::Vector2u> second = drawFreeRoom(budget);
            if (!second)
                return false;
            p = *first;
            q = *second;
            found = p != q && castleGrid[p.x][p.y].teleportTarget == sf::Vector2i()
                    && castleGrid[q.x][q.y].teleportTarget == sf::Vector2i();
        }
        if (!found)
            return false;
        CastleCell& a = castleGrid[p.x][p.y];
        CastleCell& b = castleGrid[q.x][q.y];
        a.teleportTarget = sf::Vector2i(static_cast<int>(q.x), static_cast<int>(q.y));
        b.teleportTarget = sf::Vector2i(static_cast<int>(p.x), static_cast<int>(p.y));
        a.numTeleport = b.numTeleport = static_cast<std::uint8_t>(pair);
        a.typeItemObject = b.typeItemObject = ItemType::Teleporter;
    }
    return true;
}

bool CastleGenerator::scatterItems()
{
    struct Scattered
    {
        std::int32_t object;
        int count;
        bool mayHide;
    };
    static constexpr Scattered Items[] = {
        {ItemType::Treasure, 1, false},
        {ItemType::Torch, 35, true},
        {ItemType::Jumper, 10, true},
        {ItemType::MagnetBattery, 30, true},
        {ItemType::MegaImmunity, 15, true},
    };
    for (const Scattered& item : Items)
        for (int i = 0; i < item.count; ++i)
        {
            Budget budget;
            const std::optional<sf::Vector2u> room = drawFreeRoom(budget);
            if (!room)
                return false;
            CastleCell& cell = castleGrid[room->x][room->y];
            cell.typeItemObject = item.object;
            if (item.mayHide && draw(1, 100) <= HidePercent)
                cell.hideTypeItemObject = 1;
        }
    return true;
}
