#ifndef QUARROWIND_ROOMBUILDER_HPP
#define QUARROWIND_ROOMBUILDER_HPP

#include "CastleGrid.hpp"
#include "FreeSpots.hpp"
#include "Placements.hpp"
#include "RandomDraw.hpp"
#include "RoomNode.hpp"
#include "RoomTemplate.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Turns one room cell of the laid-out castle into the nodes of its room
// file: the walls with their door gaps, a template's tiles, the lock block,
// the player's start, the room's object, its teleporter, power-ups and
// movable blocks. It also draws the room's lighting and enemy numbers into
// the cell.
class RoomBuilder
{
public:
    // The room being built.
    struct RoomState
    {
        std::vector<RoomNode> roomNodes;
        sf::Vector2i itemMarker;
        sf::Vector2i lockMarker;
        std::int32_t freeSpotCount = 0;
        sf::Vector2i teleporterSpot;
    };

    RoomBuilder(CastleGrid& grid, std::mt19937& engine, const Landmarks& rooms, RoomTemplate::Library& templates);

    RoomBuilder(const RoomBuilder&) = delete;
    RoomBuilder& operator=(const RoomBuilder&) = delete;

    // Builds the room of a Room cell into roomState(). False when an object
    // or lock the castle needs found no place in it.
    bool buildRoom(unsigned x, unsigned y);
    const RoomState& roomState() const { return m_room; }

private:
    // Objects without which the castle cannot be finished.
    static bool isNeededObject(std::int32_t code);
    // Locks of the chain: without one, part of the chain could be skipped.
    static bool isNeededLock(std::int32_t code);

    void buildWalls(const CastleCell& cell);
    void chooseTemplate(unsigned x, unsigned y);
    // False when a needed lock found no place.
    bool placeLockBlock(const CastleCell& cell);
    // One object (kind 1) or block (kind 2) node; its position, (0, 0) when
    // there was no room for it.
    sf::Vector2i addObjectNode(std::int32_t kind, std::int32_t code, sf::Vector2i fixedPosition, sf::Vector2i target);
    // A needed object or lock whose own place is taken: a drawn free spot,
    // else the first spot of a scan. False when the room has none.
    bool placeAnywhere(std::int32_t kind, std::int32_t code);
    void drawLighting(CastleCell& cell);
    void drawEnemyNumbers(CastleCell& cell);
    void addPowerUps(CastleCell& cell);
    void addMovableBlocks();
    void removeKeepClearTiles();
    void addNode(std::int32_t kind, const char* type, const char* layer, std::string subType, sf::Vector2i position,
                 sf::Vector2i size);

    CastleGrid& m_grid;
    RandomDraw m_draw;
    const Landmarks& m_rooms;
    RoomTemplate::Library& m_templates;
    RoomState m_room;
    FreeSpots m_spots;
};

#endif
