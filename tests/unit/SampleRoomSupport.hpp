#ifndef QUARROWIND_SAMPLEROOMSUPPORT_HPP
#define QUARROWIND_SAMPLEROOMSUPPORT_HPP

// The room most room-file tests read, and a fixture with a folder to write it
// to and a fresh castle grid and run around each test.

#include "CastleGrid.hpp"
#include "GameProgress.hpp"
#include "KeptState.hpp"
#include "RoomFileSupport.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test
{
// 12:5 with a few enemies; nodes are 64 x 64 on layer Dynamic.
struct SampleRoom : RoomFileText
{
    SampleRoom()
    {
        x = 12;
        y = 5;
        npcCount = 2;
        npcTotal = 5;
        npcMutant = 1;
        npcImmortal = 1;
        npcCode = 3;
    }

    void addNode(int px, int py, const std::string& type, const std::string& subType = "", const std::string& more = "")
    {
        add(type, sf::Vector2f(static_cast<float>(px), static_cast<float>(py)), subType).more = more;
    }
};

class SampleRoomTest : public testing::Test
{
protected:
    SampleRoomTest() : dir(tempPath("qw_map"))
    {
        std::filesystem::create_directories(dir);
        resetGrid();
        GameProgress::resetToProgramStart();
        castleGrid[12][5].typeCell = CellType::Room;
    }
    ~SampleRoomTest() override
    {
        std::filesystem::remove_all(dir);
        GameProgress::resetToProgramStart();
    }

    std::string write(const SampleRoom& room) { return room.write(dir); }

    KeptCastle keptCastle; // first, so that it is taken before the grid is reset
    std::filesystem::path dir;
};
} // namespace test

#endif
