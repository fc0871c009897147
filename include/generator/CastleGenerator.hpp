#ifndef QUARROWIND_CASTLEGENERATOR_HPP
#define QUARROWIND_CASTLEGENERATOR_HPP

#include "CastleFiles.hpp"
#include "CastleFolder.hpp"
#include "CastleGrid.hpp"
#include "CastleWriter.hpp"
#include "FreeSpots.hpp"
#include "KeyChainPlanner.hpp"
#include "PathSearch.hpp"
#include "Placements.hpp"
#include "RandomDraw.hpp"
#include "RearDetails.hpp"
#include "RoomNode.hpp"
#include "RoomSpace.hpp"
#include "RoomTemplate.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Builds a new castle into castleGrid, headerData and the castle folder.
// Every draw comes from the engine it is given, in a fixed order, so one seed
// with the same data gives one castle. It draws nothing from a window: the
// owner hands in what drains the window's messages during the long steps.
class CastleGenerator
{
public:
    // The state the steps hand on to each other; it keeps its values after
    // a generation so the caller can report them.
    struct WorkingState
    {
        std::int32_t roomCount = 0; // rooms built so far
        Landmarks rooms;
        KeyChainPlan chain;
        std::uint32_t generatorSeed = 0;
        std::int32_t mazeCount = 0; // mazes carved by the last generation
    };

    // Mazes one generation may carve before it gives up.
    static constexpr int MaxMazes = 50;

    // Layouts one generation tries when a room cannot hold an object the
    // castle needs.
    static constexpr int MaxBuildAttempts = 20;

    static constexpr int KillPassages = 30;
    static constexpr int LeverPassages = 20;

    CastleGenerator(std::mt19937& engine, std::string dataFolder, std::function<void()> drainMessages,
        bool english = true);

    // Seeds the engine and records the seed for the castle files.
    void seed(std::uint32_t value);

    WorkingState& state() { return m_state; }
    const WorkingState& state() const { return m_state; }

    // The state of the room being built.
    struct RoomState
    {
        std::vector<RoomNode> roomNodes;
        sf::Vector2i itemMarker;
        sf::Vector2i lockMarker;
        std::int32_t freeSpotCount = 0;
        sf::Vector2i teleporterSpot;
    };

    // The whole generation: the castle is laid out, every room built, and the
    // files written into a new folder that then replaces the castle folder.
    // False, with a message on standard error, when no maze met every rule
    // or a file could not be written: the old castle is then left as it was.
    bool generateCastle();

    // Where the castle goes; the data folder's "maps/current/" unless set.
    void setCastleFolder(std::string folder);
    const std::string& castleFolder() const { return m_castleFolder; }
    // What writes each file (a test can make one fail); a plain file write
    // unless set.
    void setFileWriter(CastleFolder::Writer writer);

    // The rear-detail lists, ground first, then roof. False, with a message
    // naming the file, when one is broken: no room could then be built.
    bool loadRearDetailLists();
    const RearDetails& rearDetails() const { return m_details; }

    // Builds the room of a Room cell into roomState(). False when an object
    // or lock the castle needs found no place in it.
    bool buildRoom(unsigned x, unsigned y);
    RoomState& roomState() { return m_room; }
    const RoomState& roomState() const { return m_room; }

    // One object (kind 1) or block (kind 2) node; its position, (0, 0) when
    // there was no room for it.
    sf::Vector2i addObjectNode(std::int32_t kind, std::int32_t code, sf::Vector2i fixedPosition,
                               sf::Vector2i target);
    // Objects without which the castle cannot be finished.
    static bool isNeededObject(std::int32_t code);
    // Locks of the chain: without one, part of the chain could be skipped.
    static bool isNeededLock(std::int32_t code);

    // Maze, chain, difficulty and placements (everything up to the rooms),
    // carving a new maze whenever a rule cannot be met in the current one.
    bool layOutCastle();


private:
    int draw(int begin, int end);
    void drain();

    // Everything after the rear-detail lists.
    bool buildCastle();
    // The steps that turn the finished grid into the castle's files.
    bool buildRooms(CastleFiles& files);

    void buildWalls(const CastleCell& cell);
    void chooseTemplate(unsigned x, unsigned y);
    // False when a needed lock found no place.
    bool placeLockBlock(const CastleCell& cell);
    // A needed object or lock whose own place is taken: a drawn free spot,
    // else the first spot of a scan. False when the room has none.
    bool placeAnywhere(std::int32_t kind, std::int32_t code);
    void drawEnemyNumbers(CastleCell& cell);
    void addPowerUps(CastleCell& cell);
    void addMovableBlocks();
    void removeKeepClearTiles();
    void addNode(std::int32_t kind, const char* type, const char* layer, std::string subType,
                 sf::Vector2i position, sf::Vector2i size);

    std::mt19937& m_engine;
    RandomDraw m_draw;
    std::string m_dataFolder;
    std::function<void()> m_drainMessages;
    bool m_english;
    WorkingState m_state;
    std::string m_castleFolder;
    CastleFolder::Writer m_fileWriter;
    RearDetails m_details;
    std::optional<RoomTemplate::Library> m_templates; // while a generation runs
    RoomState m_room;
    FreeSpots m_spots{m_room.roomNodes, m_room.teleporterSpot, m_engine};

};

#endif
