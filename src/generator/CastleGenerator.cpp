#include "CastleGenerator.hpp"

#include "GenerationRules.hpp"
#include "ItemType.hpp"
#include "MazeCarver.hpp"
#include "RoomBuilder.hpp"

#include <iostream>
#include <utility>

using namespace GenerationRules;

namespace
{
const char* const TemplateFolder = "maps/prefabRooms/";
const char* const RearDetailFolder = "textures/map/rear_detail/";
} // namespace

CastleGenerator::CastleGenerator(std::mt19937& engine, std::string dataFolder, std::function<void()> drainMessages,
                                 bool english)
    : m_engine(engine)
    , m_dataFolder(std::move(dataFolder))
    , m_drainMessages(std::move(drainMessages))
    , m_english(english)
    , m_grid(castleGrid)
    , m_objectives(headerData)
    , m_keys(pathKeys)
{
}

void CastleGenerator::seed(std::uint32_t value)
{
    m_engine.seed(value);
    // Kept for the map file, so that the seed is stored with the castle.
    m_state.generatorSeed = value;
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
    // The rear-detail lists and the templates are data files only: read
    // once, they serve every attempt.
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
    KeyChainPlanner::collectHeaderPositions(m_grid, m_state.rooms.exitRoom, m_objectives, m_drainMessages);
    return files.writeCastleFiles(m_objectives, m_grid, m_state.generatorSeed, m_state.chain.difficultyText,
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
        m_objectives.clear();
        m_keys.clear();
        KeyChainPlanner planner(m_state.chain, m_objectives, m_engine, m_english);
        Placements placements(m_grid, m_engine, m_state.rooms, m_keys, m_drainMessages);
        if (!MazeCarver(m_grid, m_engine).carveMaze() || !planner.buildKeyChain() || !placements.placeStartAndRings())
            continue;
        planner.computeDifficulty();
        if (placements.placeChain(m_state.chain.keyChain) && placements.placeExitRoom()
            && placements.lockPassages(KillPassages, LockCode::KillAll, NoCode)
            && placements.lockPassages(LeverPassages, LockCode::Lever, ItemType::Lever) && placements.placeTeleporters()
            && placements.scatterItems())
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
    RoomBuilder builder(m_grid, m_engine, m_state.rooms, *m_templates);
    for (unsigned y = FirstRoomY; y <= LastRoomY + 1; ++y)
    {
        for (unsigned x = FirstRoomX; x <= LastRoomX + 1; ++x)
        {
            if (m_grid[x][y].typeCell != CellType::Room)
                continue;
            ++m_state.roomCount;
            if (!builder.buildRoom(x, y))
                return false;
            files.addRoomFile(x, y, m_grid[x][y], builder.roomState().roomNodes);
        }
        drain();
    }
    return true;
}
