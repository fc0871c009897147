#ifndef QUARROWIND_TESTS_FIXTURECASTLE_HPP
#define QUARROWIND_TESTS_FIXTURECASTLE_HPP

// The hand-made castle of tests/fixtures/castle as "Start game" would leave
// it: its grid, a fresh run and the chosen start room. The room files must
// already be in ../Data/maps/current/.

#include "CastleGrid.hpp"
#include "CastleLoader.hpp"
#include "CastleWriter.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemTable.hpp"
#include "KeptState.hpp"
#include "Util.hpp"

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

namespace FixtureCastle
{
// Which cells are rooms and where their doors are.
inline void buildGrid()
{
    resetGrid();
    struct Cell
    {
        int x, y;
        int top, right, down, left;
    };
    const Cell cells[] = {
        {10, 10, 0, 2, 3, 0},
        {11, 10, 2, 0, 0, 2},
        {10, 11, 3, 0, 0, 0},
        {11, 9, 0, 0, 2, 0},
    };
    for (const Cell& c : cells)
    {
        CastleCell& cell = castleGrid[static_cast<std::size_t>(c.x)][static_cast<std::size_t>(c.y)];
        cell.typeCell = CellType::Room;
        cell.typeExitTop = c.top;
        cell.typeExitRight = c.right;
        cell.typeExitDown = c.down;
        cell.typeExitLeft = c.left;
    }
}

inline void startRun(const std::string& roomFile)
{
    buildGrid();
    initItemTable(true);
    GameProgress::startNewRun();
    Inventory::startNewRun();
    GameData& data = gameData();
    data.roomFiles = Util::File::listFiles("../Data/maps/current/");
    for (std::size_t i = 0; i < data.roomFiles.size(); ++i)
        if (data.roomFiles[i] == roomFile)
            data.currentRoom = static_cast<std::uint16_t>(i);
}

// The castle's own files, SettingsMap.ini and GameMap.ini, as a generated
// castle has them, with the room files beside them: what "Start game" loads
// from the folder. The start room is room_10_10. addToGrid, when given,
// changes the grid's cells before they are written.
inline void writeCastle(const std::string& folder, const std::function<void()>& addToGrid = nullptr)
{
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QW_TEST_FIXTURES) / "castle"))
        fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename(), fs::copy_options::overwrite_existing);

    std::ofstream(folder + CastleLoader::SettingsFile) << CastleWriter::settingsText("3 Medium", {10, 10});

    // The grid is only where the cells are laid out: it goes back as it was.
    const KeptCastle keptCastle;
    buildGrid();
    if (addToGrid)
        addToGrid();
    // The grid's rim is no room, as in a generated castle.
    for (int x = 2; x < CastleGrid::Width; ++x)
        for (int y = 2; y < CastleGrid::Height; ++y)
            if (x == CastleGrid::Width - 1 || y == CastleGrid::Height - 1)
                castleGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].typeCell = CellType::Outside;
    std::ofstream(folder + CastleLoader::MapFile) << CastleWriter::gameMapText({}, castleGrid, 0);
}
} // namespace FixtureCastle

#endif
