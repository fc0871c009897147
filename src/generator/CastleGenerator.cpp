#include "CastleGenerator.hpp"

#include "Assert.hpp"
#include "CastleLoader.hpp"
#include "GenerationRules.hpp"
#include "ItemType.hpp"
#include "MazeCarver.hpp"
#include "RoomSpace.hpp"
#include "RoomTemplate.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

using namespace GenerationRules;

namespace
{
// The room builder's measures, in pixels of the 1920 x 1080 room.
const char* const TemplateFolder = "maps/prefabRooms/";
const char* const RearDetailFolder = "textures/map/rear_detail/";
const char* const WallSubType = "Block001";
const sf::Vector2i ObjectBox(78, 64);
const sf::Vector2i TeleporterBox(142, 64);
const sf::Vector2i NodeSize(64, 64);
const sf::Vector2i PlayerSize(40, 64);
constexpr int FloorGaps[3] = {200, 910, 1620}; // floor and ceiling, by exit value
constexpr int SideGaps[3] = {140, 460, 940};
constexpr int TopLockX[3] = {218, 928, 1638};
constexpr int DownLockX[3] = {198, 908, 1618};
constexpr int SideLockY[3] = {155, 475, 955};
constexpr std::uint8_t UndrawnLight = 99;
constexpr int RoomyRoom = 16; // more free spots than this get every power-up
constexpr int GenericBackgrounds = 20;

} // namespace

CastleGenerator::CastleGenerator(
    std::mt19937& engine, std::string dataFolder, std::function<void()> drainMessages, bool english)
    : m_engine(engine)
    , m_draw(engine)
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
    return m_draw(begin, end);
}

void CastleGenerator::drain()
{
    if (m_drainMessages)
        m_drainMessages();
}

bool CastleGenerator::generateCastle()
{
    if (m_castleFolder.empty())
        m_castleFolder = m_dataFolder + "maps/current/";
    // Said before the long work, not after it.
    std::string problem;
    if (!CastleFolder::usable(m_castleFolder, problem))
    {
        std::cerr << "ERROR: " << problem << std::endl;
        return false;
    }
    // Step 12 reads only data files: once serves every attempt, and so do
    // the templates.
    if (!loadRearDetailLists())
        return false;
    m_templates.emplace(m_dataFolder + TemplateFolder, m_details);
    const bool done = buildCastle();
    m_templates.reset();
    return done;
}

bool CastleGenerator::buildCastle()
{
    CastleFiles files(m_engine, m_castleFolder, m_fileWriter);
    bool built = false;
    for (int attempt = 1; attempt <= MaxBuildAttempts && !built; ++attempt)
    {
        m_state.roomCount = 0;
        if (!layOutCastle())
        {
            std::cerr << "No castle could be laid out in " << MaxMazes << " mazes." << std::endl;
            return false;
        }
        built = buildRooms(files);
        if (!built)
            std::cerr << "A room had no place for an object or lock the castle needs; laying the castle out again."
                      << std::endl;
    }
    if (!built)
    {
        std::cerr << "No castle could be built in " << MaxBuildAttempts << " layouts." << std::endl;
        return false;
    }
    KeyChainPlanner::collectHeaderPositions(castleGrid, m_state.rooms.exitRoom, headerData, m_drainMessages);
    return files.writeCastleFiles(headerData, castleGrid, m_state.generatorSeed, m_state.chain.difficultyText,
                                  m_state.rooms.startRoom);
}

void CastleGenerator::setCastleFolder(std::string folder)
{
    m_castleFolder = std::move(folder);
}

void CastleGenerator::setFileWriter(CastleFolder::Writer writer)
{
    m_fileWriter = std::move(writer);
}

bool CastleGenerator::layOutCastle()
{
    for (m_state.mazeCount = 1; m_state.mazeCount <= MaxMazes; ++m_state.mazeCount)
    {
        headerData.clear();
        pathKeys.clear();
        KeyChainPlanner planner(m_state.chain, headerData, m_engine, m_english);
        Placements placements(castleGrid, m_engine, m_state.rooms, pathKeys, m_drainMessages);
        if (!MazeCarver(castleGrid, m_engine).carveMaze() || !planner.buildKeyChain()
            || !placements.placeStartAndRings())
            continue;
        planner.computeDifficulty();
        if (placements.placeChain(m_state.chain.keyChain) && placements.placeExitRoom()
            && placements.lockPassages(KillPassages, LockCode::KillAll, NoCode)
            && placements.lockPassages(LeverPassages, LockCode::Lever, ItemType::Lever)
            && placements.placeTeleporters() && placements.scatterItems())
            return true;
        drain();
    }
    m_state.mazeCount = MaxMazes;
    return false;
}

bool CastleGenerator::loadRearDetailLists()
{
    m_details = RearDetails();
    const std::string broken = m_details.load(m_dataFolder + RearDetailFolder);
    if (broken.empty())
        return true;
    std::cerr << "The rear-detail list " << broken << " is broken; no castle is generated." << std::endl;
    return false;
}

bool CastleGenerator::buildRooms(CastleFiles& files)
{
    files.clearRoomFiles();
    for (unsigned y = FirstRoomY; y <= LastRoomY + 1; ++y)
    {
        for (unsigned x = FirstRoomX; x <= LastRoomX + 1; ++x)
        {
            if (castleGrid[x][y].typeCell != CellType::Room)
                continue;
            if (!buildRoom(x, y))
                return false;
            files.addRoomFile(x, y, castleGrid[x][y], m_room.roomNodes);
        }
        drain();
    }
    return true;
}

// ------------------------------------------------------------ rooms

bool CastleGenerator::isNeededObject(std::int32_t code)
{
    return (code >= LockCode::FirstChain && code <= LockCode::LastChain) || code == ItemType::ExitKey
           || (code >= ItemType::RedRing && code <= ItemType::GreenRing) || ItemType::isShard(code)
           || code == ItemType::GameOver || code == ItemType::Lever;
}

bool CastleGenerator::isNeededLock(std::int32_t code)
{
    return isChainLock(code) || code == LockCode::TempleDoor || code == LockCode::CastleExit;
}

bool CastleGenerator::placeAnywhere(std::int32_t kind, std::int32_t code)
{
    if (addObjectNode(kind, code, {}, {}) != sf::Vector2i())
        return true;
    const bool object = kind == RoomNode::Object;
    const sf::Vector2i at = m_spots.scanFreeSpot(!object, ObjectBox);
    if (at == sf::Vector2i())
        return false;
    addNode(kind, object ? "Item" : "Block", "Dynamic", ItemType::roomFileName(code), at, NodeSize);
    return true;
}

bool CastleGenerator::buildRoom(unsigned x, unsigned y)
{
    CastleCell& cell = castleGrid[x][y];
    ++m_state.roomCount;
    m_room.roomNodes.clear();
    m_spots.forget();
    m_room.itemMarker = m_room.lockMarker = m_room.teleporterSpot = sf::Vector2i();

    if (cell.lightingLevel == UndrawnLight)
    {
        const int light = draw(1, 100);
        cell.lightingLevel = light <= 49 ? 3 : light <= 80 ? 2 : 1;
    }
    buildWalls(cell);
    chooseTemplate(x, y);
    if (!placeLockBlock(cell))
        return false;
    drawEnemyNumbers(cell);

    if (cell.typeItemObject == ItemType::Torch)
        cell.lightingLevel = 2;
    if (sf::Vector2u(x, y) == m_state.rooms.startRoom)
    {
        const sf::Vector2i spawn = m_spots.findFreeSpot(false, ObjectBox);
        cell.playerSpawn = spawn;
        if (spawn != sf::Vector2i())
            addNode(RoomNode::PlayerStart, "PlayerOne", "Dynamic", std::string(), spawn, PlayerSize);
        cell.lightingLevel = BrightestLight;
    }
    const std::int32_t object = cell.typeItemObject;
    if (object != NoCode && object != ItemType::Teleporter
        && addObjectNode(RoomNode::Object, object, m_room.itemMarker, {}) == sf::Vector2i()
        && isNeededObject(object) && !placeAnywhere(RoomNode::Object, object))
        return false;
    if (cell.teleportTarget != sf::Vector2i())
        m_room.teleporterSpot = addObjectNode(RoomNode::Object, ItemType::Teleporter, {}, cell.teleportTarget);
    addPowerUps(cell);
    addMovableBlocks();
    removeKeepClearTiles();

    return true;
}

void CastleGenerator::addNode(std::int32_t kind, const char* type, const char* layer, std::string subType,
                              sf::Vector2i position, sf::Vector2i size)
{
    RoomNode node;
    node.kind = kind;
    node.type = type;
    node.layer = layer;
    node.subType = std::move(subType);
    node.position = position;
    node.size = size;
    m_room.roomNodes.push_back(std::move(node));
}

void CastleGenerator::buildWalls(const CastleCell& cell)
{
    const auto wall = [this](int x, int y, int w, int h) {
        addNode(RoomNode::Solid, "Solid", "Solid", WallSubType, {x, y}, {w, h});
    };
    const auto gap = [](const int (&positions)[3], std::int32_t exit) { return positions[exit - 1]; };
    const auto isDoor = [](std::int32_t exit) { return exit >= 1 && exit <= 3; };

    if (cell.typeExitDown == ExitCode::None)
        wall(0, 1040, 1920, 40);
    else if (isDoor(cell.typeExitDown))
    {
        const int p = gap(FloorGaps, cell.typeExitDown);
        wall(0, 1040, p, 40);
        wall(p + 75, 1040, 1845 - p, 40);
    }
    if (cell.typeExitTop == ExitCode::None)
        wall(0, 0, 1920, 40);
    else if (isDoor(cell.typeExitTop))
    {
        const int p = gap(FloorGaps, cell.typeExitTop);
        wall(0, 0, p, 40);
        wall(p + 100, 0, 1820 - p, 40);
        wall(p - 20, 120, 140, 40);
    }
    for (const int side : {Direction::Left, Direction::Right})
    {
        const std::int32_t exit = side == Direction::Left ? cell.typeExitLeft : cell.typeExitRight;
        const int x = side == Direction::Left ? 0 : 1880;
        if (exit == ExitCode::None)
            wall(x, 0, 40, 1060);
        else if (isDoor(exit))
        {
            const int q = gap(SideGaps, exit);
            wall(x, 0, 40, q);
            wall(x, q + 100, 40, 960 - q);
            if (exit != 3)
                wall(side == Direction::Left ? 40 : 1800, q + 100, 80, 40);
        }
    }
}

void CastleGenerator::chooseTemplate(unsigned x, unsigned y)
{
    CastleCell& cell = castleGrid[x][y];
    const sf::Vector2u room(x, y);
    const RoomTemplate::Family family = room == m_state.rooms.exitRoom ? RoomTemplate::Family::Exit
                                        : room == m_state.rooms.templeRoom ? RoomTemplate::Family::Temple
                                                                     : RoomTemplate::Family::Generic;
    const std::string pattern = RoomTemplate::pattern(cell.typeExitTop != 0, cell.typeExitRight != 0,
                                                      cell.typeExitDown != 0, cell.typeExitLeft != 0);
    // Outside a generation (a single room) the templates are read afresh.
    std::optional<RoomTemplate::Library> single;
    RoomTemplate::Library& library =
        m_templates ? *m_templates : single.emplace(m_dataFolder + TemplateFolder, m_details);
    const int count = library.count(family, pattern);
    const int number = count >= 2 ? draw(1, count) : 1;

    const RoomTemplate::Result& result = library.get(family, pattern, number);
    if (result.ok)
    {
        m_room.roomNodes.insert(m_room.roomNodes.end(), result.nodes.begin(), result.nodes.end());
        m_room.itemMarker = result.itemMarker;
        m_room.lockMarker = result.lockMarker;
    }
    else
    {
        std::cerr << result.error << "; the room " << x << ":" << y << " gets its walls only." << std::endl;
    }
    // Counted on what the room holds, the walls alone when the template failed.
    m_room.freeSpotCount = m_spots.countFreeSpots();

    const std::string variant = pattern + "_" + std::to_string(number);
    cell.roomVariant = variant;
    if (family == RoomTemplate::Family::Generic)
        cell.backgroundImage = "room_background_" + std::to_string(draw(1, GenericBackgrounds)) + ".jpg";
    else
        cell.backgroundImage = RoomTemplate::filePrefix(family) + variant + "_background.jpg";
}

bool CastleGenerator::placeLockBlock(const CastleCell& cell)
{
    if (cell.blockedExit == Direction::None)
        return true;
    std::int32_t exit = exitOn(cell, cell.blockedExit);
    if (exit < 1 || exit > 3)
        exit = 1;
    const std::size_t gap = static_cast<std::size_t>(exit - 1);
    sf::Vector2i at;
    switch (cell.blockedExit)
    {
    case Direction::Top: at = {TopLockX[gap], 20}; break;
    case Direction::Right: at = {1836, SideLockY[gap]}; break;
    case Direction::Down: at = {DownLockX[gap], 970}; break;
    default: at = {20, SideLockY[gap]}; break;
    }
    if (m_room.lockMarker != sf::Vector2i())
        at = m_room.lockMarker;
    if (addObjectNode(RoomNode::Block, cell.typeBlock, at, {}) != sf::Vector2i() || !isNeededLock(cell.typeBlock))
        return true;
    // A covered marker, or an exit room without its template, whose door
    // side is a wall: without its lock the chain could be skipped.
    return placeAnywhere(RoomNode::Block, cell.typeBlock);
}

void CastleGenerator::drawEnemyNumbers(CastleCell& cell)
{
    const int half = m_room.freeSpotCount / 2;
    int total = half <= 18 ? draw(half - 6, half) : draw(10, 18);
    if (cell.typeBlock == LockCode::KillAll)
        total = draw(0, 1) == 0 ? 6 : 4;
    // Small rooms draw below zero: no enemies, not a wrapped byte.
    total = std::max(total, 0);
    cell.totalEnemies = static_cast<std::uint8_t>(total);
    cell.simultEnemies = static_cast<std::uint8_t>(total / 2);
    if (draw(1, 100) <= 40)
    {
        cell.mutantEnemies = static_cast<std::uint8_t>(draw(1, 2));
        if (cell.typeBlock != LockCode::KillAll)
            cell.inmortalEnemies = static_cast<std::uint8_t>(draw(1, 2));
    }
}

void CastleGenerator::addPowerUps(CastleCell& cell)
{
    const auto add = [this](std::int32_t code) { addObjectNode(RoomNode::Object, code, {}, {}); };
    add(ItemType::PowerUpIncreaseJump);
    if (m_room.freeSpotCount <= RoomyRoom)
        return;
    for (const std::int32_t code : {ItemType::PowerUpSurprise, ItemType::PowerUpReductionJump,
                                    ItemType::PowerUpReductionSpeed, ItemType::PowerUpLoseLife,
                                    ItemType::PowerUpStrength})
        add(code);
    if (draw(1, 100) <= 80)
        add(ItemType::PowerUpImmunity);
    if (draw(1, 100) <= 70)
    {
        add(ItemType::PowerUpIncreaseHealth);
        add(ItemType::PowerUpIncreaseHealth);
    }
    if (draw(1, 100) <= 50)
        add(ItemType::PowerUpIncreaseHealth2);
    if (draw(1, 100) <= 5)
        add(ItemType::PowerUpGhostPower);
    if (draw(1, 100) <= 25)
    {
        add(ItemType::PowerUpExtraLife);
        cell.existPwExtraLife = 1;
    }
    if (cell.typeBlock != LockCode::KillAll && draw(1, 100) <= 40)
        add(ItemType::PowerUpKillEnemies);
}

void CastleGenerator::addMovableBlocks()
{
    if (m_room.freeSpotCount <= 1)
        return;
    const int count = std::max(2, static_cast<int>(static_cast<float>(m_room.freeSpotCount) / 2.5f));
    for (int i = 0; i < count; ++i)
    {
        const sf::Vector2i at = m_spots.findFreeSpot(true, ObjectBox);
        if (at != sf::Vector2i())
            addNode(RoomNode::Block, "Block", "Dynamic", std::string(), at, NodeSize);
    }
}

void CastleGenerator::removeKeepClearTiles()
{
    auto& nodes = m_room.roomNodes;
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), FreeSpots::isKeepClearTile), nodes.end());
    m_spots.forget();
}

sf::Vector2i CastleGenerator::addObjectNode(std::int32_t kind, std::int32_t code, sf::Vector2i fixedPosition,
                                            sf::Vector2i target)
{
    sf::Vector2i at;
    if (fixedPosition != sf::Vector2i())
        at = m_spots.fitBox(fixedPosition, ObjectBox);
    else
        at = m_spots.findFreeSpot(kind != RoomNode::Object,
                         code == ItemType::Teleporter ? TeleporterBox : ObjectBox);
    if (at == sf::Vector2i())
        return {};
    const bool object = kind == RoomNode::Object;
    addNode(object ? RoomNode::Object : RoomNode::Block, object ? "Item" : "Block", "Dynamic",
            ItemType::roomFileName(code), at, NodeSize);
    if (code == ItemType::Teleporter)
        m_room.roomNodes.back().gotoRoom = target;
    return at;
}

