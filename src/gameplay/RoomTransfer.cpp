#include "RoomTransfer.hpp"

#include "CastleGrid.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "ItemType.hpp"
#include "StateStack.hpp"

#include <cmath>
#include <iostream>

namespace
{
// The items a ghost may not carry in through a side door: the chain items,
// the amulet shards and the castle exit.
bool barsGhosts(std::int32_t itemObject)
{
    return (itemObject >= 1 && itemObject <= 8)
           || (itemObject >= ItemType::FirstShard && itemObject <= ItemType::LastShard)
           || itemObject == ItemType::GameOver;
}

// Where the player appears in the next room: at the edge facing the one she
// left; (0, 0), the room's own start, after a teleporter.
sf::Vector2f arrivalPoint(const Notification::RequestEvent& request)
{
    switch (request.side)
    {
    case RoomExitSide::Left: return {1850.f, request.at.y - 5.f};
    case RoomExitSide::Right: return {50.f, request.at.y - 5.f};
    case RoomExitSide::Top: return {request.at.x - 100.f, 970.f};
    case RoomExitSide::Bottom: return {request.at.x, 35.f};
    default: return {};
    }
}

// The neighbour behind an edge, or a teleporter's target; (0, 0) for none.
sf::Vector2u exitTarget(const Notification::RequestEvent& request, sf::Vector2u from)
{
    const std::int32_t direction = Direction::ofRoomExit(request.side);
    if (direction != Direction::None)
    {
        const sf::Vector2i step = Direction::offset(direction);
        return {from.x + static_cast<unsigned>(step.x), from.y + static_cast<unsigned>(step.y)};
    }
    if (request.room.x != 0 && request.room.y != 0)
        return {static_cast<unsigned>(request.room.x), static_cast<unsigned>(request.room.y)};
    return {};
}

bool refusesGhost(std::int32_t side, sf::Vector2u target)
{
    if (!GameProgress::ghostPower || (side != RoomExitSide::Left && side != RoomExitSide::Right))
        return false;
    const CastleCell* cell = castleGrid.find(target.x, target.y);
    return cell && barsGhosts(cell->typeItemObject);
}

// The powers kept for a number of rooms end once she has visited them.
void endSpentPowers()
{
    if (GameProgress::invincible && GameProgress::roomsVisited >= GameProgress::invincibleUntilRooms)
    {
        GameProgress::invincibleEnded = true;
        GameProgress::invincible = false;
        GameProgress::invincibleUntilRooms = 0;
    }
    if (GameProgress::ghostPower && GameProgress::roomsVisited >= GameProgress::ghostUntilRooms)
    {
        GameProgress::ghostPower = false;
        GameProgress::ghostUntilRooms = 0;
    }
}

// What the next room takes from this one: the room left in the grid, where
// she appears, her protection, the powers and the distance walked.
void handOver(const Notification::RequestEvent& request, sf::Vector2u from, sf::Vector2f spawn)
{
    if (CastleCell* left = castleGrid.find(from.x, from.y))
    {
        left->current = 0;
        left->killedMutants = GameProgress::mutantKillsInRoom;
    }
    GameProgress::spawnPosition = spawn;
    if (request.side != RoomExitSide::Teleport)
        GameProgress::spawnProtectionCancel = true;

    endSpentPowers();

    const double dx = static_cast<double>(request.at.x) - GameProgress::entryPosition.x;
    const double dy = static_cast<double>(request.at.y) - GameProgress::entryPosition.y;
    GameProgress::distance += 1.5 * std::sqrt(dx * dx + dy * dy);
}
} // namespace

RoomTransfer::RoomTransfer(StateStack& stack, GameData& data)
    : m_stack(stack)
    , m_data(data)
    , m_roomChangeUnderWay(false)
{
}

RoomTransfer::Outcome RoomTransfer::changeRoom(const Notification::RequestEvent& request, sf::Vector2u from)
{
    // One change per room: a second exit in the same pass (a teleporter at
    // an edge) would queue a second clear and push.
    if (m_roomChangeUnderWay)
        return Outcome::Stayed;

    sf::Vector2u target = exitTarget(request, from);
    sf::Vector2f spawn = arrivalPoint(request);
    // A room chosen on the pause screen wins over wherever the exit leads.
    if (GameProgress::pendingRoom != sf::Vector2u())
    {
        target = GameProgress::pendingRoom;
        GameProgress::pendingRoom = {};
        spawn = {};
    }

    if (target.x == 0 || target.y == 0)
        return Outcome::Stayed;
    const std::uint16_t index = findRoomFile(m_data, target.x, target.y);
    if (index == NoRoomFile)
        return Outcome::Stayed;
    std::cout << "New room exist " << target.x << ":" << target.y << std::endl;
    if (refusesGhost(request.side, target))
        return Outcome::GhostRefused;

    handOver(request, from, spawn);
    m_data.currentRoom = index;
    m_roomChangeUnderWay = true;
    m_stack.clearStates();
    m_stack.pushState(StateId::Game);
    return Outcome::Leaving;
}
