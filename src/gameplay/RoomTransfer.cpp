/*
 * Decides whether an exit leads to another room and, if so, carries out the change. changeRoom()
 * works out the target and the spawn place from the exit side, lets a room picked earlier override
 * both, and then tests that the room exists and admits the player. Past those tests it stores what
 * the old room and the player leave behind, selects the new room file and replaces the states on
 * the stack.
 */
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
// Exit sides of a room-exit request.
constexpr std::int32_t leftSide = 1;
constexpr std::int32_t rightSide = 2;
constexpr std::int32_t topSide = 3;
constexpr std::int32_t bottomSide = 4;
constexpr std::int32_t teleportSide = 5;

// The items a ghost may not carry in through a side door: the chain items,
// the amulet shards and the castle exit.
bool barsGhosts(std::int32_t itemObject)
{
    return (itemObject >= 1 && itemObject <= 8) ||
           (itemObject >= ItemType::FirstShard && itemObject <= ItemType::LastShard) ||
           itemObject == ItemType::GameOver;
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

    sf::Vector2u target;
    sf::Vector2f spawn;
    switch (request.side)
    {
    case leftSide:
        // From column 1 this gives 0, which the zero test below turns into staying.
        target = {from.x - 1, from.y};
        // The player comes in at the opposite edge, at nearly the height of the exit.
        spawn = {1850.f, request.at.y - 5.f};
        break;
    case rightSide:
        target = {from.x + 1, from.y};
        spawn = {50.f, request.at.y - 5.f};
        break;
    case topSide:
        target = {from.x, from.y - 1};
        spawn = {request.at.x - 100.f, 970.f};
        break;
    case bottomSide:
        target = {from.x, from.y + 1};
        spawn = {request.at.x, 35.f};
        break;
    default:
        if (request.room.x != 0 && request.room.y != 0)
            target = {static_cast<unsigned>(request.room.x), static_cast<unsigned>(request.room.y)};
        break;
    }

    // A room chosen on the pause screen wins over wherever the exit leads.
    if (GameProgress::pendingRoom != sf::Vector2u())
    {
        target = GameProgress::pendingRoom;
        // Used up here even when the change is then refused.
        GameProgress::pendingRoom = {};
        spawn = {};
    }

    if (target.x == 0 || target.y == 0)
        return Outcome::Stayed;
    const std::uint16_t index = findRoomFile(m_data, target.x, target.y);
    if (index == NoRoomFile)
        return Outcome::Stayed;
    std::cout << "New room exist " << target.x << ":" << target.y << std::endl;

    if (GameProgress::ghostPower && (request.side == leftSide || request.side == rightSide))
    {
        const CastleCell* cell = castleGrid.find(target.x, target.y);
        if (cell && barsGhosts(cell->typeItemObject))
            return Outcome::GhostRefused;
    }

    if (CastleCell* left = castleGrid.find(from.x, from.y))
    {
        left->current = 0;
        // RoomProgress::apply() takes this number off the mutant budget on the next visit.
        left->killedMutants = GameProgress::mutantKillsInRoom;
    }
    GameProgress::spawnPosition = spawn;
    if (request.side != teleportSide)
        GameProgress::spawnProtectionCancel = true;

    // roomsVisited grows by first visits, so going back and forth between known rooms does not use
    // up the power.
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

    const double dx = static_cast<double>(request.at.x) - GameProgress::entryPosition.x;
    const double dy = static_cast<double>(request.at.y) - GameProgress::entryPosition.y;
    // The straight line from entry to exit counts, not the path walked: 300 across and 400 down
    // give 500, times 1.5 is 750.
    GameProgress::distance += 1.5 * std::sqrt(dx * dx + dy * dy);

    // Must be set before the new game state is pushed, as the constructor of ScoreBoard reads its
    // room from here.
    m_data.currentRoom = index;
    m_roomChangeUnderWay = true;
    m_stack.clearStates();
    m_stack.pushState(StateId::Game);
    return Outcome::Leaving;
}
