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
// The texts of all five buttons, each clear of its frame.
const sf::IntRect ButtonTexts[] = {
    FirstButtonText, {430, 245, 170, 20}, {430, 314, 170, 20}, {430, 384, 170, 20}, {430, 453, 170, 20}};
// The menu and the options screen take a little longer to come up.
constexpr useconds_t SwitchPause = 800000;

class OptionsProgramTest : public ProgramFixture
{
protected:
    void close() { EXPECT_EQ(closeAndWait(), 0); }
};

// Pixels of the area that are part of a black letter in one picture only.
int differingLetters(const sf::Image& a, const sf::Image& b, const sf::IntRect& area)
{
    const auto letter = [](sf::Color c) { return c.r + c.g + c.b < 200; };
    int found = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            found += letter(a.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))
                     != letter(b.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    return found;
}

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
    const sf::Image after = shot("options_program_menu_after.png");
    close();

    const std::string script = readFile(root / "Data/default.con");
    EXPECT_NE(script.find("set_key f player_one_left"), std::string::npos) << script;
    EXPECT_NE(script.find("set_english false"), std::string::npos) << script;
    EXPECT_NE(script.find("set_music_volume "), std::string::npos) << script;

    // The second start reads the script: the menu comes up in Spanish.
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle(SwitchPause));
    const sf::Image spanish = shot("options_program_menu_spanish.png");
    EXPECT_GT(differingPixels(english, spanish, FirstButtonText), 200) << "the menu in Spanish";
    // Back on the menu that was below the options screen, the buttons kept
    // the language that menu was built in; only a menu built afterwards
    // speaks the new one. The selected button is drawn lighter and the
    // selection has moved to "Options", so only the black letters count.
    for (const sf::IntRect& text : ButtonTexts)
    {
        EXPECT_LT(differingLetters(english, after, text), 10) << "still English at y " << text.top;
        EXPECT_GT(differingLetters(spanish, after, text), 100) << "not Spanish at y " << text.top;
    }
    close();
    EXPECT_NE(readFile(root / "Data/default.con").find("set_english false"), std::string::npos);
}
} // namespace
