// The options screen in the real game window, driven by real key presses:
// a key binding, the music volume and the language are changed, and the
// settings script written afterwards holds the new lines.

#include "Game.hpp"
#include "GameData.hpp"
#include "GameProcess.hpp"
#include "GameStates.hpp"
#include "NeedsDisplay.hpp"
#include "OptionsState.hpp"
#include "PixelCount.hpp"
#include "Settings.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

constexpr int StepsPerKey = 12;

class OptionsScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        setenv("ALSOFT_DRIVERS", "null", 0);
        gameData() = GameData();
        resetSettings();
        m_root = GameProcess::makeGameRoot("options");
        m_old = fs::current_path();
        fs::current_path(m_root / "bin");
        m_game = std::make_unique<Game>(GameStates::registerAll);
        StateStack& stack = m_game->getStateStack();
        stack.clearStates();
        stack.pushState(StateId::Options);
        stack.applyPendingChanges();

        m_display = GameProcess::openDisplay();
        ASSERT_NE(m_display, nullptr);
        m_window = GameProcess::findWindow(m_display, "Quarrowind", 5.0);
        ASSERT_NE(m_window, 0u);
        GameProcess::placeAtOrigin(m_display, m_window);
        run(StepsPerKey);
    }
    void TearDown() override
    {
        m_game.reset();
        if (m_display)
            GameProcess::closeDisplay(m_display);
        if (!m_old.empty())
            fs::current_path(m_old);
        if (!m_root.empty())
            fs::remove_all(m_root);
        gameData() = GameData();
        resetSettings();
    }

    void run(int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            m_game->step(StepAccumulator::Step);
            m_game->drawFrame();
        }
    }

    void press(const std::string& key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            ASSERT_TRUE(GameProcess::pressKey(m_window, key)) << key;
            run(StepsPerKey);
        }
    }

    bool recorded(const std::string& line) const
    {
        const auto& lines = m_game->getConsole().getConfigLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    sf::Image windowPicture() { return readWindow(m_game->getWindow()); }

    fs::path m_root;
    fs::path m_old;
    std::unique_ptr<Game> m_game;
    Display* m_display = nullptr;
    Window m_window = 0;
};

TEST_F(OptionsScreenTest, KeyVolumeAndLanguageEndUpInTheSettingsScript)
{
    // The first key selector waits for a key after Return and takes F.
    press("Return");
    const sf::Image waiting = windowPicture();
    fs::create_directories(QW_ARTEFACT_DIR);
    EXPECT_TRUE(waiting.saveToFile(std::string(QW_ARTEFACT_DIR) + "/options_controls.png"));
    // The selector's black box at (700, 200) of the 1920 x 1080 view.
    const sf::Vector2u size = m_game->getWindow().getSize();
    const sf::Color box = waiting.getPixel(850 * size.x / 1920, 214 * size.y / 1080);
    EXPECT_LT(box.r + box.g + box.b, 30) << "the selector box is not drawn";
    const sf::Color back = waiting.getPixel(100 * size.x / 1920, 500 * size.y / 1080);
    EXPECT_GT(back.r + back.g + back.b, 30) << "the background is not drawn";

    press("f");
    EXPECT_EQ(gameData().players[0].keys[PlayerSettings::Left], sf::Keyboard::F);
    EXPECT_TRUE(recorded("set_key f player_one_left"));

    // Escape does not leave the screen.
    press("Escape");
    ASSERT_NE(dynamic_cast<OptionsState*>(m_game->getStateStack().getTop()), nullptr);

    // Down to the language box, switch it off, on to Next.
    press("Down", 8);
    press("Return");
    press("Down", 2);
    press("Return");

    // Audio page: the music slider down by four units, released by Return.
    const float before = m_game->getMusic().getVolume();
    press("Return");
    press("Left", 4);
    EXPECT_FLOAT_EQ(m_game->getMusic().getVolume(), before - 4.f) << "the preview follows the knob";
    press("Return");
    const std::string musicLine = "set_music_volume " + std::to_string(before - 4.f);
    EXPECT_TRUE(recorded(musicLine));

    // Back to the controls page, whose selection stayed on Next; Up to Back.
    press("Down", 2);
    press("Return");
    ASSERT_NE(dynamic_cast<OptionsState*>(m_game->getStateStack().getTop()), nullptr);
    press("Up");
    press("Return");
    EXPECT_FALSE(m_game->isEnglish());
    EXPECT_TRUE(m_game->getStateStack().isEmpty());

    ASSERT_TRUE(m_game->getConsole().getConfigLines().size() >= 3u);
    m_game->getConsole().execute("export_config");
    std::ifstream in(m_root / "Data" / "default.con");
    std::stringstream script;
    script << in.rdbuf();
    EXPECT_NE(script.str().find("set_key f player_one_left"), std::string::npos) << script.str();
    EXPECT_NE(script.str().find(musicLine), std::string::npos) << script.str();
    EXPECT_NE(script.str().find("set_english false"), std::string::npos) << script.str();
}
} // namespace
