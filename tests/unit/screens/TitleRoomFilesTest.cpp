// The castle's room-file list that the title screen reads once per run.

#include "TitleState.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

TEST(TitleRoomFiles, OnlyPlainFilesEndingExactlyInTheRoomExtension)
{
    const TempFolder scratch("qw_rooms");
    const fs::path& folder = scratch.path();
    fs::create_directories(folder / "d.vqm");
    for (const char* name : {"c.vqm", "a.vqm", "b.txt", "e.VQM", "f.vqm.bak", "GameMap.ini", "vqm", "g.vqm "})
        std::ofstream(folder / name) << "x";

    EXPECT_EQ(TitleState::readRoomFiles(folder.string()), (std::vector<std::string>{"a.vqm", "c.vqm"}));
}

TEST(TitleRoomFiles, MissingFolderGivesNoRooms)
{
    // Capturing has to start before the call, or the failure message would be missed.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(TitleState::readRoomFiles("/nonexistent/maps/current").empty());
    EXPECT_FALSE(testing::internal::GetCapturedStdout().empty()) << "the listing reports its failure";
}
} // namespace
