// The options screen in the real program, reached from the menu by a click:
// a key binding, the music volume and the language are changed, the program
// is closed as a window manager closes it, and a second start has them.

#include "ProgramFixture.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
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
// The menu and the options screen take a little longer to come up.
constexpr useconds_t SwitchPause = 800000;

class OptionsProgramTest : public ProgramFixture
{
protected:
    void close() { EXPECT_EQ(closeAndWait(), 0); }
};

TEST_F(OptionsProgramTest, ChangesMadeOnTheScreenAreSavedAndInForceAtTheNextStart)
{
    makeRoot("options_program");
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle(SwitchPause));
    const sf::Image english = shot("options_program_menu_english.png");

    ASSERT_NO_FATAL_FAILURE(click(ButtonX, OptionsY));
    ::usleep(SwitchPause);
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
    ::usleep(SwitchPause);
    shot("options_program_menu_after.png");
    close();

    const std::string script = readFile(root / "Data/default.con");
    EXPECT_NE(script.find("set_key f player_one_left"), std::string::npos) << script;
    EXPECT_NE(script.find("set_english false"), std::string::npos) << script;
    EXPECT_NE(script.find("set_music_volume "), std::string::npos) << script;

    // The second start reads the script: the menu comes up in Spanish.
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle(SwitchPause));
    const sf::Image spanish = shot("options_program_menu_spanish.png");
    EXPECT_GT(differingPixels(english, spanish, FirstButtonText), 200) << "the menu in Spanish";
    close();
    EXPECT_NE(readFile(root / "Data/default.con").find("set_english false"), std::string::npos);
}
} // namespace
