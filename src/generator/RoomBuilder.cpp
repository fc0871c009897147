#include "RoomBuilder.hpp"

#include "GenerationRules.hpp"
#include "ItemType.hpp"

#include <algorithm>
#include <iostream>
#include <utility>

using namespace GenerationRules;

namespace
{
const char* const WallSubType = "Block001";
} // namespace

RoomBuilder::RoomBuilder(CastleGrid& grid, std::mt19937& engine, const Landmarks& rooms,
                         RoomTemplate::Library& templates)
    : m_grid(grid)
    , m_draw(engine)
    , m_rooms(rooms)
    , m_templates(templates)
    , m_spots(m_room.roomNodes, m_room.teleporterSpot, engine)
{
}

bool RoomBuilder::isNeededObject(std::int32_t code)
{
    return (code >= LockCode::FirstChain && code <= LockCode::LastChain) || code == ItemType::ExitKey
           || (code >= ItemType::RedRing && code <= ItemType::GreenRing) || ItemType::isShard(code)
           || code == ItemType::GameOver || code == ItemType::Lever;
}

bool RoomBuilder::isNeededLock(std::int32_t code)
{
    return isChainLock(code) || code == LockCode::TempleDoor || code == LockCode::CastleExit;
}

bool RoomBuilder::placeAnywhere(std::int32_t kind, std::int32_t code)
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

bool RoomBuilder::buildRoom(unsigned x, unsigned y)
{
    CastleCell& cell = m_grid[x][y];
    m_room.roomNodes.clear();
    m_spots.forget();
    m_room.itemMarker = m_room.lockMarker = m_room.teleporterSpot = sf::Vector2i();

    if (cell.lightingLevel == UndrawnLight)
        drawLighting(cell);
    buildWalls(cell);
    chooseTemplate(x, y);
    if (!placeLockBlock(cell))
        return false;
    drawEnemyNumbers(cell);

    if (cell.typeItemObject == ItemType::Torch)
        cell.lightingLevel = TorchLight;
    if (sf::Vector2u(x, y) == m_rooms.startRoom)
    {
        const sf::Vector2i spawn = m_spots.findFreeSpot(false, ObjectBox);
        cell.playerSpawn = spawn;
        if (spawn != sf::Vector2i())
            addNode(RoomNode::PlayerStart, "PlayerOne", "Dynamic", std::string(), spawn, PlayerSize);
        cell.lightingLevel = BrightestLight;
    }
    const std::int32_t object = cell.typeItemObject;
    if (object != NoCode && object != ItemType::Teleporter
        && addObjectNode(RoomNode::Object, object, m_room.itemMarker, {}) == sf::Vector2i() && isNeededObject(object)
        && !placeAnywhere(RoomNode::Object, object))
        return false;
    if (cell.teleportTarget != sf::Vector2i())
        m_room.teleporterSpot = addObjectNode(RoomNode::Object, ItemType::Teleporter, {}, cell.teleportTarget);
    addPowerUps(cell);
    addMovableBlocks();
    removeKeepClearTiles();
    return true;
}

void RoomBuilder::addNode(std::int32_t kind, const char* type, const char* layer, std::string subType,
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

void RoomBuilder::buildWalls(const CastleCell& cell)
{
    const auto wall = [this](int x, int y, int w, int h) {
        addNode(RoomNode::Solid, "Solid", "Solid", WallSubType, {x, y}, {w, h});
    };
    const auto gap = [](const int(&positions)[3], std::int32_t exit) { return positions[exit - FirstDoor]; };
    const auto isDoor = [](std::int32_t exit) { return exit >= FirstDoor && exit <= LastDoor; };
    constexpr int Thick = WallThickness;

    if (cell.typeExitDown == ExitCode::None)
        wall(0, FloorY, RoomWidth, Thick);
    else if (isDoor(cell.typeExitDown))
    {
        const int p = gap(FloorGaps, cell.typeExitDown);
        wall(0, FloorY, p, Thick);
        wall(p + FloorGapWidth, FloorY, RoomWidth - FloorGapWidth - p, Thick);
    }
    if (cell.typeExitTop == ExitCode::None)
        wall(0, 0, RoomWidth, Thick);
    else if (isDoor(cell.typeExitTop))
    {
        const int p = gap(FloorGaps, cell.typeExitTop);
        wall(0, 0, p, Thick);
        wall(p + DoorGapWidth, 0, RoomWidth - DoorGapWidth - p, Thick);
        wall(p - CeilingLedgeOverhang, CeilingLedgeY, CeilingLedgeWidth, Thick);
    }
    for (const int side : {Direction::Left, Direction::Right})
    {
        const std::int32_t exit = side == Direction::Left ? cell.typeExitLeft : cell.typeExitRight;
        const int x = side == Direction::Left ? 0 : RightWallX;
        if (exit == ExitCode::None)
            wall(x, 0, Thick, SideWallHeight);
        else if (isDoor(exit))
        {
            const int q = gap(SideGaps, exit);
            wall(x, 0, Thick, q);
            wall(x, q + DoorGapWidth, Thick, SideWallHeight - DoorGapWidth - q);
            if (exit <= LastDoorWithLedge)
                wall(side == Direction::Left ? Thick : RightWallX - SideLedgeWidth, q + DoorGapWidth, SideLedgeWidth,
                     Thick);
        }
    }
}

void RoomBuilder::chooseTemplate(unsigned x, unsigned y)
{
    CastleCell& cell = m_grid[x][y];
    const sf::Vector2u room(x, y);
    const RoomTemplate::Family family = room == m_rooms.exitRoom     ? RoomTemplate::Family::Exit
                                        : room == m_rooms.templeRoom ? RoomTemplate::Family::Temple
                                                                     : RoomTemplate::Family::Generic;
    const std::string pattern = RoomTemplate::pattern(cell.typeExitTop != 0, cell.typeExitRight != 0,
                                                      cell.typeExitDown != 0, cell.typeExitLeft != 0);
    const int count = m_templates.count(family, pattern);
    const int number = count >= 2 ? m_draw(1, count) : 1;

    const RoomTemplate::Result& result = m_templates.get(family, pattern, number);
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
        cell.backgroundImage = "room_background_" + std::to_string(m_draw(1, GenericBackgrounds)) + ".jpg";
    else
        cell.backgroundImage = RoomTemplate::filePrefix(family) + variant + "_background.jpg";
}

bool RoomBuilder::placeLockBlock(const CastleCell& cell)
{
    if (cell.blockedExit == Direction::None)
        return true;
    std::int32_t exit = exitOn(cell, cell.blockedExit);
    if (exit < FirstDoor || exit > LastDoor)
        exit = FirstDoor;
    const std::size_t gap = static_cast<std::size_t>(exit - FirstDoor);
    sf::Vector2i at;
    switch (cell.blockedExit)
    {
    case Direction::Top: at = {TopLockX[gap], TopLockY}; break;
    case Direction::Right: at = {RightLockX, SideLockY[gap]}; break;
    case Direction::Down: at = {DownLockX[gap], DownLockY}; break;
    default: at = {LeftLockX, SideLockY[gap]}; break;
    }
    if (m_room.lockMarker != sf::Vector2i())
        at = m_room.lockMarker;
    if (addObjectNode(RoomNode::Block, cell.typeBlock, at, {}) != sf::Vector2i() || !isNeededLock(cell.typeBlock))
        return true;
    // A covered marker, or an exit room without its template, whose door
    // side is a wall: without its lock the chain could be skipped.
    return placeAnywhere(RoomNode::Block, cell.typeBlock);
}

void RoomBuilder::drawLighting(CastleCell& cell)
{
    const int roll = m_draw.percent();
    for (const LightingShare& share : LightingShares)
        if (roll <= share.upTo)
        {
            cell.lightingLevel = share.level;
            return;
        }
}

void RoomBuilder::drawEnemyNumbers(CastleCell& cell)
{
    const int half = m_room.freeSpotCount / 2;
    int total =
        half <= MaxHalfForSpread ? m_draw(half - EnemySpread, half) : m_draw(BigRoomEnemies.first, BigRoomEnemies.last);
    if (cell.typeBlock == LockCode::KillAll)
        total = KillRoomEnemies[m_draw(0, 1)];
    // Small rooms draw below zero: no enemies, not a wrapped byte.
    total = std::max(total, 0);
    cell.totalEnemies = static_cast<std::uint8_t>(total);
    cell.simultEnemies = static_cast<std::uint8_t>(total / 2);
    if (m_draw.chance(MutantPercent))
    {
        cell.mutantEnemies = static_cast<std::uint8_t>(m_draw(1, MaxMutants));
        if (cell.typeBlock != LockCode::KillAll)
            cell.inmortalEnemies = static_cast<std::uint8_t>(m_draw(1, MaxImmortals));
    }
}

void RoomBuilder::addPowerUps(CastleCell& cell)
{
    const auto add = [this](std::int32_t code) { addObjectNode(RoomNode::Object, code, {}, {}); };
    add(EveryRoomPowerUp);
    if (m_room.freeSpotCount <= RoomyRoom)
        return;
    for (const std::int32_t code : RoomyPowerUps)
        add(code);
    for (const PowerUpChance& chance : PowerUpChances)
    {
        if (!m_draw.chance(chance.percent))
            continue;
        for (int i = 0; i < chance.count; ++i)
            add(chance.code);
        // Marked on the map whether or not a spot was found.
        if (chance.code == ItemType::PowerUpExtraLife)
            cell.existPwExtraLife = 1;
    }
    if (cell.typeBlock != LockCode::KillAll && m_draw.chance(KillEnemiesPercent))
        add(ItemType::PowerUpKillEnemies);
}

void RoomBuilder::addMovableBlocks()
{
    if (m_room.freeSpotCount < FewestSpotsForBlocks)
        return;
    const int count =
        std::max(FewestBlocks, static_cast<int>(static_cast<float>(m_room.freeSpotCount) / SpotsPerBlock));
    for (int i = 0; i < count; ++i)
    {
        const sf::Vector2i at = m_spots.findFreeSpot(true, ObjectBox);
        if (at != sf::Vector2i())
            addNode(RoomNode::Block, "Block", "Dynamic", std::string(), at, NodeSize);
    }
}

void RoomBuilder::removeKeepClearTiles()
{
    auto& nodes = m_room.roomNodes;
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), FreeSpots::isKeepClearTile), nodes.end());
    m_spots.forget();
}

sf::Vector2i RoomBuilder::addObjectNode(std::int32_t kind, std::int32_t code, sf::Vector2i fixedPosition,
                                        sf::Vector2i target)
{
    sf::Vector2i at;
    if (fixedPosition != sf::Vector2i())
        at = m_spots.fitBox(fixedPosition, ObjectBox);
    else
        at = m_spots.findFreeSpot(kind != RoomNode::Object, code == ItemType::Teleporter ? TeleporterBox : ObjectBox);
    if (at == sf::Vector2i())
        return {};
    const bool object = kind == RoomNode::Object;
    addNode(object ? RoomNode::Object : RoomNode::Block, object ? "Item" : "Block", "Dynamic",
            ItemType::roomFileName(code), at, NodeSize);
    if (code == ItemType::Teleporter)
        m_room.roomNodes.back().gotoRoom = target;
    return at;
}
