// The real program under the test X server.

#include "GameProcess.hpp"
#include "NeedsDisplay.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

class ProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        display = GameProcess::openDisplay();
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override
    {
        if (display)
            GameProcess::closeDisplay(display);
        if (!root.empty())
            fs::remove_all(root);
    }

    Display* display = nullptr;
    fs::path root;
};

TEST_F(ProgramTest, OpensItsWindowAndSavesSettingsWhenClosed)
{
    root = GameProcess::makeGameRoot("close");
    // A setting from the last run, and one this machine cannot apply.
    std::ofstream(root / "Data/default.con") << "set_music_volume 40\nset_resolution 9999 9999\n";

    const pid_t pid = GameProcess::start(root);
    const Window window = GameProcess::findWindow(display, "Quarrowind", 20.0);
    ASSERT_NE(window, 0u) << "no window titled Quarrowind";

    EXPECT_EQ(GameProcess::windowSize(display, window), std::make_pair(1024, 576));
    // In the middle of the screen, wholly on it.
    EXPECT_TRUE(GameProcess::becomesCentred(display, window, {1024, 576}, 5.0));

    GameProcess::placeAtOrigin(display, window);
    ::usleep(500000); // a few frames
    EXPECT_TRUE(GameProcess::screenshot(display, window, fs::path(QW_ARTEFACT_DIR) / "program_start.png"));
    GameProcess::requestClose(display, window);
    EXPECT_EQ(GameProcess::waitForExit(pid, 20.0), 0);

    EXPECT_EQ(readFile(root / "Data/default.con"), "bind escape quit\nset_music_volume 40\nset_resolution 9999 9999\n");
}

TEST_F(ProgramTest, StartsWithoutSettingsScript)
{
    root = GameProcess::makeGameRoot("fresh");
    const pid_t pid = GameProcess::start(root);
    const Window window = GameProcess::findWindow(display, "Quarrowind", 20.0);
    ASSERT_NE(window, 0u);
    GameProcess::requestClose(display, window);
    EXPECT_EQ(GameProcess::waitForExit(pid, 20.0), 0);
    // With no script to read, the game still writes one on leaving, holding just the binding.
    EXPECT_EQ(readFile(root / "Data/default.con"), "bind escape quit\n");
}

TEST_F(ProgramTest, EscapeKeyDoesNotQuit)
{
    root = GameProcess::makeGameRoot("keys");
    const pid_t pid = GameProcess::start(root);
    const Window window = GameProcess::findWindow(display, "Quarrowind", 20.0);
    ASSERT_NE(window, 0u);
    ::usleep(300000);
    // "bind escape quit" names the code of F15: the Escape key itself is free.
    EXPECT_TRUE(GameProcess::pressKeySeen(display, window, "Escape")) << "the window never received Escape";
    // Here -1 is the wanted result: the process has not ended within 1.5 seconds.
    EXPECT_EQ(GameProcess::waitForExit(pid, 1.5), -1) << "Escape must not end the game";
}

TEST_F(ProgramTest, BoundKeyRunsItsCommand)
{
    root = GameProcess::makeGameRoot("f15");
    ASSERT_TRUE(GameProcess::mapKey(display, "F15"));
    const pid_t pid = GameProcess::start(root);
    const Window window = GameProcess::findWindow(display, "Quarrowind", 20.0);
    ASSERT_NE(window, 0u);
    ::usleep(300000);
    EXPECT_TRUE(GameProcess::pressKey(window, "F15"));
    EXPECT_EQ(GameProcess::waitForExit(pid, 10.0), 0);
    EXPECT_EQ(readFile(root / "Data/default.con"), "bind escape quit\n");
}

// A plain TEST, since the fixture would skip without a display. It therefore removes its folder
// itself.
TEST(ProgramWithoutDisplay, ReportsAndFails)
{
    const fs::path root = GameProcess::makeGameRoot("nodisplay");
    const pid_t pid = ::fork();
    // DISPLAY is unset in the child alone, so later tests in this process still have it.
    if (pid == 0)
    {
        ::unsetenv("DISPLAY");
        if (::chdir((root / "bin").c_str()) != 0)
            std::_Exit(127);
        ::execl(QW_GAME_EXECUTABLE, QW_GAME_EXECUTABLE, static_cast<char*>(nullptr));
        // 127 differs from the 1 expected below, so a failed chdir or exec cannot pass for the
        // game's own error. _Exit skips the exit handlers copied from the test program.
        std::_Exit(127);
    }
    EXPECT_EQ(GameProcess::waitForExit(pid, 20.0), 1);
    fs::remove_all(root);
}
} // namespace
