// The options screen in the real program, reached from the menu by a click:
// a key binding, the music volume and the language are changed, the program
// is closed as a window manager closes it, and a second start has them.

#include "GameProcess.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Window pixels in the 1024 x 576 window (the view's 1920 x 1080 at 8 / 15).
constexpr int ButtonX = 512;
constexpr int OptionsY = 253;
// Inside the first button, clear of its highlight frame: "Start game" or
// "Iniciar partida".
const sf::IntRect FirstButtonText(430, 176, 170, 20);
constexpr useconds_t KeyPause = 250000;
constexpr useconds_t ScreenPause = 800000;

class OptionsProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server";
        if (!fs::exists(fs::path(QW_SOURCE_DIR) / "Data/textures/ui/button.png"))
            GTEST_SKIP() << "the build has not made the pictures";
        display = GameProcess::openDisplay();
        ASSERT_NE(display, nullptr);
        root = GameProcess::makeGameRoot("options_program");
    }
    void TearDown() override
    {
        if (pid > 0)
        {
            GameProcess::requestClose(display, window);
            GameProcess::waitForExit(pid, 20.0);
        }
        if (display)
            GameProcess::closeDisplay(display);
        if (!root.empty())
            fs::remove_all(root);
    }

    void startAndLeaveTitle()
    {
        pid = GameProcess::start(root);
        window = GameProcess::findWindow(display, "Quarrowind", 20.0);
        ASSERT_NE(window, 0u);
        GameProcess::placeAtOrigin(display, window);
        ::usleep(700000);
        ASSERT_TRUE(GameProcess::pressKey(window, "space"));
        ::usleep(ScreenPause);
    }

    void close()
    {
        GameProcess::requestClose(display, window);
        EXPECT_EQ(GameProcess::waitForExit(pid, 20.0), 0);
        pid = 0;
    }

    void press(const std::string& key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            ASSERT_TRUE(GameProcess::pressKey(window, key)) << key;
            ::usleep(KeyPause);
        }
    }

    void click(int x, int y)
    {
        const std::string command = "xdotool mousemove --window " + std::to_string(window) + " " +
                                    std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click 1 >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    sf::Image shot(const std::string& name)
    {
        const fs::path png = fs::path(QW_ARTEFACT_DIR) / name;
        EXPECT_TRUE(GameProcess::screenshot(display, window, png));
        sf::Image image;
        EXPECT_TRUE(image.loadFromFile(png.string()));
        return image;
    }

    Display* display = nullptr;
    Window window = 0;
    pid_t pid = 0;
    fs::path root;
};

int differing(const sf::Image& a, const sf::Image& b, const sf::IntRect& area)
{
    int found = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            found += a.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) !=
                     b.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
    return found;
}

std::string contents(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

TEST_F(OptionsProgramTest, ChangesMadeOnTheScreenAreSavedAndInForceAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle());
    const sf::Image english = shot("options_program_menu_english.png");

    ASSERT_NO_FATAL_FAILURE(click(ButtonX, OptionsY));
    ::usleep(ScreenPause);
    shot("options_program_controls.png");
    // The first key selector takes F; down to the language box, switched
    // off; on to the audio page, the music slider down by four units.
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    ASSERT_NO_FATAL_FAILURE(press("f"));
    ASSERT_NO_FATAL_FAILURE(press("Down", 8));
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    ASSERT_NO_FATAL_FAILURE(press("Down", 2));
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    ASSERT_NO_FATAL_FAILURE(press("Left", 4));
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    shot("options_program_audio.png");
    // Back to the controls page and out by Back.
    ASSERT_NO_FATAL_FAILURE(press("Down", 2));
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    ASSERT_NO_FATAL_FAILURE(press("Up"));
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    ::usleep(ScreenPause);
    shot("options_program_menu_after.png");
    close();

    const std::string script = contents(root / "Data/default.con");
    EXPECT_NE(script.find("set_key f player_one_left"), std::string::npos) << script;
    EXPECT_NE(script.find("set_english false"), std::string::npos) << script;
    EXPECT_NE(script.find("set_music_volume "), std::string::npos) << script;

    // The second start reads the script: the menu comes up in Spanish.
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle());
    const sf::Image spanish = shot("options_program_menu_spanish.png");
    EXPECT_GT(differing(english, spanish, FirstButtonText), 200) << "the menu in Spanish";
    close();
    EXPECT_NE(contents(root / "Data/default.con").find("set_english false"), std::string::npos);
}
} // namespace
