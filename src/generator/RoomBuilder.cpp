#include "RoomBuilder.hpp"

#include "GenerationRules.hpp"
#include "ItemType.hpp"

#include <algorithm>
#include <iostream>
#include <utility>

using namespace GenerationRules;

namespace
{
// In pixels of the 1920 x 1080 room.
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
    {
        const int light = m_draw(1, 100);
        cell.lightingLevel = light <= 49 ? 3 : light <= 80 ? 2 : 1;
    }
    buildWalls(cell);
    chooseTemplate(x, y);
    if (!placeLockBlock(cell))
        return false;
    drawEnemyNumbers(cell);

    if (cell.typeItemObject == ItemType::Torch)
        cell.lightingLevel = 2;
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

void RoomBuilder::chooseTemplate(unsigned x, unsigned y)
{
    CastleCell& cell = m_grid[x][y];
    const sf::Vector2u room(x, y);
    const RoomTemplate::Family family = room == m_rooms.exitRoom ? RoomTemplate::Family::Exit
                                        : room == m_rooms.templeRoom ? RoomTemplate::Family::Temple
                                                                     : RoomTemplate::Family::Generic;
    const std::string pattern = RoomTemplate::pattern(cell.typeExitTop != 0, cell.typeExitRight != 0,
                                                      cell.typeExitDown != 0, cell.typeExitLeft != 0);
    RoomTemplate::Library& library = m_templates;
    const int count = library.count(family, pattern);
    const int number = count >= 2 ? m_draw(1, count) : 1;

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
        cell.backgroundImage = "room_background_" + std::to_string(m_draw(1, GenericBackgrounds)) + ".jpg";
    else
        cell.backgroundImage = RoomTemplate::filePrefix(family) + variant + "_background.jpg";
}

bool RoomBuilder::placeLockBlock(const CastleCell& cell)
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

void RoomBuilder::drawEnemyNumbers(CastleCell& cell)
{
    const int half = m_room.freeSpotCount / 2;
    int total = half <= 18 ? m_draw(half - 6, half) : m_draw(10, 18);
    if (cell.typeBlock == LockCode::KillAll)
        total = m_draw(0, 1) == 0 ? 6 : 4;
    // Small rooms draw below zero: no enemies, not a wrapped byte.
    total = std::max(total, 0);
    cell.totalEnemies = static_cast<std::uint8_t>(total);
    cell.simultEnemies = static_cast<std::uint8_t>(total / 2);
    if (m_draw(1, 100) <= 40)
    {
        cell.mutantEnemies = static_cast<std::uint8_t>(m_draw(1, 2));
        if (cell.typeBlock != LockCode::KillAll)
            cell.inmortalEnemies = static_cast<std::uint8_t>(m_draw(1, 2));
    }
}

void RoomBuilder::addPowerUps(CastleCell& cell)
{
    const auto add = [this](std::int32_t code) { addObjectNode(RoomNode::Object, code, {}, {}); };
    add(ItemType::PowerUpIncreaseJump);
    if (m_room.freeSpotCount <= RoomyRoom)
        return;
    for (const std::int32_t code : {ItemType::PowerUpSurprise, ItemType::PowerUpReductionJump,
                                    ItemType::PowerUpReductionSpeed, ItemType::PowerUpLoseLife,
                                    ItemType::PowerUpStrength})
        add(code);
    if (m_draw(1, 100) <= 80)
        add(ItemType::PowerUpImmunity);
    if (m_draw(1, 100) <= 70)
    {
        add(ItemType::PowerUpIncreaseHealth);
        add(ItemType::PowerUpIncreaseHealth);
    }
    if (m_draw(1, 100) <= 50)
        add(ItemType::PowerUpIncreaseHealth2);
    if (m_draw(1, 100) <= 5)
        add(ItemType::PowerUpGhostPower);
    if (m_draw(1, 100) <= 25)
    {
        add(ItemType::PowerUpExtraLife);
        cell.existPwExtraLife = 1;
    }
    if (cell.typeBlock != LockCode::KillAll && m_draw(1, 100) <= 40)
        add(ItemType::PowerUpKillEnemies);
}

void RoomBuilder::addMovableBlocks()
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
