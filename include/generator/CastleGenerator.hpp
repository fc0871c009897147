#ifndef QUARROWIND_CASTLEGENERATOR_HPP
#define QUARROWIND_CASTLEGENERATOR_HPP

#include "CastleFiles.hpp"
#include "CastleFolder.hpp"
#include "CastleGrid.hpp"
#include "KeyChainPlanner.hpp"
#include "Placements.hpp"
#include "RearDetails.hpp"
#include "RoomTemplate.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Builds a new castle into castleGrid, headerData and the castle folder:
// the maze, the key chain, the placements, every room and the files, each
// step a part of its own, called in this order. Every draw comes from the
// engine it is given, in a fixed order, so one seed with the same data gives
// one castle. It draws nothing from a window: the owner hands in what drains
// the window's messages during the long steps.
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

    CastleGenerator(std::mt19937& engine, std::string dataFolder, std::function<void()> drainMessages,
                    bool english = true);

    // Seeds the engine and records the seed for the castle files.
    void seed(std::uint32_t value);

    WorkingState& state() { return m_state; }
    const WorkingState& state() const { return m_state; }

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

    // Maze, chain, difficulty and placements (everything up to the rooms),
    // carving a new maze whenever a rule cannot be met in the current one.
    bool layOutCastle();

private:
    void drain();
    // The rear-detail lists, ground first, then roof. False, with a message
    // naming the file, when one is broken: no room could then be built.
    bool loadRearDetailLists();
    // Everything after the rear-detail lists.
    bool buildCastle();
    // Every room of the laid-out castle with its room file; false when one
    // could not hold an object or lock the castle needs.
    bool buildRooms(CastleFiles& files);

    std::mt19937& m_engine;
    std::string m_dataFolder;
    std::function<void()> m_drainMessages;
    bool m_english;
    // The castle's shared records the steps fill.
    CastleGrid& m_grid;
    std::vector<HeaderDataRecord>& m_objectives;
    std::vector<std::int32_t>& m_keys;
    WorkingState m_state;
    std::string m_castleFolder;
    CastleFolder::Writer m_fileWriter;
    RearDetails m_details;
    std::optional<RoomTemplate::Library> m_templates; // while a generation runs
};

#endif
