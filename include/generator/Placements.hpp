#ifndef QUARROWIND_PLACEMENTS_HPP
#define QUARROWIND_PLACEMENTS_HPP

#include "CastleGrid.hpp"
#include "KeyChainPlanner.hpp"
#include "PathSearch.hpp"
#include "RandomDraw.hpp"
#include "RoomPicker.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

// The rooms the placements choose, which later steps build differently.
struct Landmarks
{
    sf::Vector2u startRoom; // keeps its value until a new one is drawn
    sf::Vector2u exitRoom;
    sf::Vector2u templeRoom; // the room that holds the exit key
};

// What the castle holds, put into the grid after the maze and the chain:
// the start room with three ring locks whose rings the path search proves
// reachable, the chain's locks in dead-end corridors with their items, the
// exit, the kill and lever passages, the teleporter pairs and the scattered
// items. Only grid fields and the landmarks are written; each false means
// the rule could not be met in this maze.
class Placements
{
public:
    // keys: what the ring searches collect; drain is called after each ring
    // attempt.
    Placements(CastleGrid& grid, std::mt19937& engine, Landmarks& rooms, std::vector<std::int32_t>& keys,
               std::function<void()> drain = nullptr);

    bool placeStartAndRings();
    bool placeChain(const std::vector<KeyChainRecord>& keyChain);
    bool placeLock(std::int32_t lock, std::int32_t item, std::int32_t extra);
    bool placeExitRoom();
    bool lockPassages(std::uint8_t count, std::int32_t lock, std::int32_t object);
    bool placeTeleporters();
    bool scatterItems();

    // The reachability passes of one ring attempt: every ring is searched for
    // from the start room, locks respected, until all are reached or a pass
    // reaches none; then the attempt's rooms are undone.
    bool reachRings(const std::vector<sf::Vector2u>& rings);

    // What the running ring attempt changed.
    std::vector<sf::Vector2u>& lockedRooms() { return m_lockedRooms; }

private:
    // Whether the dead end r starts a straight corridor of two free rooms
    // toward that side, the middle one with no side exits.
    bool isLockCorridor(const sf::Vector2u& r, std::int32_t toward) const;
    void lockPassage(const sf::Vector2u& room, std::int32_t side, std::int32_t lock);
    void undoRingAttempt();
    void drain();

    CastleGrid& m_grid;
    RandomDraw m_draw;
    Landmarks& m_rooms;
    std::function<void()> m_drain;
    std::vector<std::int32_t>& m_keys;
    RoomPicker m_picker;
    PathSearch m_pathSearch;
    std::vector<sf::Vector2u> m_lockedRooms;
};

#endif
