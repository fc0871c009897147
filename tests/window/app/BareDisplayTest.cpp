// The real program on a display that lists no full-screen mode (an X server
// without RandR, started here on a free display of its own): full screen is
// refused, by the options screen and by the settings script alike, and the
// game keeps its normal window, centred on the screen.

#include "NeedsDisplay.hpp"
#include "ProgramFixture.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Window pixels of "Options" on the menu (the view's 1920 x 1080 at 8 / 15).
constexpr int OptionsX = 512;
constexpr int OptionsY = 253;
// The menu and the options screen take a little longer to come up.
constexpr useconds_t SwitchPause = 800000;

// An Xvfb without RandR on the first free display; it tells its number
// through a pipe once it accepts clients.
class BareXServer
{
public:
    bool start()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-extension", "RANDR", "-screen", "0",
                     "1920x1080x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(ready[1]);
        std::string number;
        char c = 0;
        while (::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        if (number.empty())
            return false;
        m_name = ":" + number;
        return true;
    }
    ~BareXServer()
    {
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = 0;
    std::string m_name;
};

class BareDisplayTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        if (!m_server.start())
            GTEST_SKIP() << "cannot start an Xvfb of its own";
        // The program, xdotool and the fixture's own connection all go there.
        m_savedDisplay = std::getenv("DISPLAY");
        ::setenv("DISPLAY", m_server.name().c_str(), 1);
        ProgramFixture::SetUp();
    }
    void TearDown() override
    {
        ProgramFixture::TearDown();
        if (!m_savedDisplay.empty())
            ::setenv("DISPLAY", m_savedDisplay.c_str(), 1);
    }

    BareXServer m_server;
    std::string m_savedDisplay;
};

TEST_F(BareDisplayTest, ApplyWithFullScreenCheckedKeepsTheWindow)
{
    makeRoot("bare_apply");
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle(SwitchPause));
    ASSERT_NO_FATAL_FAILURE(click(OptionsX, OptionsY));
    ::usleep(SwitchPause);
    // Next on the controls page, Next on the audio page; on the video page
    // Full Screen is checked and Apply pressed.
    ASSERT_NO_FATAL_FAILURE(press("Down", 10));
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    ASSERT_NO_FATAL_FAILURE(press("Down", 3));
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    shot("bare_video_page.png");
    ASSERT_NO_FATAL_FAILURE(press("Down", 4));
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    ::usleep(SwitchPause);

    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
    {
        pid = 0;
        FAIL() << "the program ended at Apply, status " << status;
    }
    EXPECT_EQ(GameProcess::windowSize(display, window), std::make_pair(1024, 576));
    EXPECT_EQ(closeAndWait(), 0);

    const std::string script = readFile(root / "Data/default.con");
    EXPECT_NE(script.find("enable_vsync true"), std::string::npos) << "Apply sent its lines:\n" << script;
    EXPECT_EQ(script.find("set_fullscreen"), std::string::npos) << script;
}

TEST_F(BareDisplayTest, ScriptAskingForFullScreenOpensTheNormalWindow)
{
    makeRoot("bare_script");
    std::ofstream(root / "Data/default.con") << "set_fullscreen true\n";
    pid = GameProcess::start(root);
    window = GameProcess::findWindow(display, "Quarrowind", 20.0);
    ASSERT_NE(window, 0u);
    ::usleep(ScreenPause); // past the script

    EXPECT_EQ(GameProcess::windowSize(display, window), std::make_pair(1024, 576));
    EXPECT_TRUE(GameProcess::becomesCentred(display, window, {1024, 576}, 5.0));
    EXPECT_EQ(closeAndWait(), 0);
    // Kept as written, for a machine that can go full screen.
    EXPECT_EQ(readFile(root / "Data/default.con"), "bind escape quit\nset_fullscreen true\n");
}
} // namespace
