// The real program on a machine without a sound device: OpenAL is given a
// driver that cannot open. The game says so once and plays a room silent,
// without a stream of audio errors, and keeps its volume settings.

#include "FixtureCastle.hpp"
#include "ProgramFixture.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// "Start game" on the menu, in window pixels.
constexpr int StartGameX = 512;
constexpr int StartGameY = 184;
// Standard error may hold a few lines of the libraries' own; an error per
// sound or per refill of the music stream would be far more.
constexpr std::uintmax_t FewLines = 4096;

class SilentProgramTest : public ProgramFixture
{
protected:
    fs::path output() const { return root / "stdout.txt"; }
    fs::path errors() const { return root / "stderr.txt"; }

    bool waitForOutput(const std::string& text, double seconds)
    {
        for (double waited = 0.0; waited < seconds; waited += 0.1)
        {
            if (readFile(output()).find(text) != std::string::npos)
                return true;
            ::usleep(100000);
        }
        return false;
    }
};

TEST_F(SilentProgramTest, RoomPlaysSilentWithoutAStreamOfErrors)
{
    makeRoot("silent");
    FixtureCastle::writeCastle((root / "Data/maps/current").string() + "/");
    std::ofstream(root / "Data/default.con") << "set_music_volume 40\nset_sfx_volume 30\n";

    GameProcess::Launch launch;
    launch.output = output();
    launch.errors = errors();
    // No trailing comma: OpenAL tries no other driver.
    launch.environment = {{"ALSOFT_DRIVERS", "nosuchdriver"}};
    ASSERT_NO_FATAL_FAILURE(start(launch));
    ASSERT_TRUE(GameProcess::pressKey(window, "space"));
    ::usleep(ScreenPause);
    ASSERT_NO_FATAL_FAILURE(click(StartGameX, StartGameY));
    ASSERT_TRUE(waitForOutput("Loading room ", 5.0)) << "the room never came";

    // She runs and jumps: spawn, jump and landing sounds, and the room's music.
    const std::string play = "xdotool windowfocus --sync " + std::to_string(window)
                             + " keydown d sleep 1 keydown w sleep 0.3 keyup w sleep 1 keyup d >/dev/null 2>&1";
    ASSERT_EQ(std::system(play.c_str()), 0);
    ::usleep(2 * ScreenPause);
    EXPECT_EQ(closeAndWait(), 0);

    const std::string said = readFile(errors());
    EXPECT_LT(fs::file_size(errors()), FewLines) << said.substr(0, 2000);
    EXPECT_NE(said.find("Audio: no sound device, the game runs silent\n"), std::string::npos) << said;
    // The volumes are settings like any other.
    const std::string script = readFile(root / "Data/default.con");
    EXPECT_NE(script.find("set_music_volume 40\n"), std::string::npos) << script;
    EXPECT_NE(script.find("set_sfx_volume 30\n"), std::string::npos) << script;
}
} // namespace
