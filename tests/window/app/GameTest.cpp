// The Game object itself: its window, loop pieces and settings commands.

#include "ConsoleReply.hpp"
#include "Game.hpp"
#include "GameData.hpp"
#include "GameStates.hpp"
#include "Settings.hpp"

#include <gtest/gtest.h>

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
namespace fs = std::filesystem;

int updates = 0;

class CountingState : public State
{
public:
    CountingState(StateStack& stack, Context context)
        : State(stack, context)
    {
    }
    bool handleEvent(const sf::Event&) override { return true; }
    bool update(float) override
    {
        ++updates;
        return true;
    }
    void draw() override {}
};

class GameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server";
        setenv("ALSOFT_DRIVERS", "null", 0);
        gameData() = GameData();
        resetSettings();
        game.reset(new Game(GameStates::registerAll));
    }
    void TearDown() override
    {
        game.reset();
        gameData() = GameData();
        resetSettings();
    }

    std::string run(const std::string& line) { return consoleReply(game->getConsole(), line); }

    std::unique_ptr<Game> game;
};

TEST_F(GameTest, WindowStartsAsTheGameNeedsIt)
{
    EXPECT_EQ(game->getWindow().getSize(), sf::Vector2u(1024, 576));
    EXPECT_EQ(game->getWindowStyle(), static_cast<std::uint32_t>(sf::Style::Close));
    EXPECT_TRUE(game->isVsync());
    for (const sf::VideoMode& mode : game->getFullscreenModes())
        EXPECT_EQ(mode.bitsPerPixel, 32u);
}

TEST_F(GameTest, PausedUpdatesSkipStatesUntilResumed)
{
    game->getStateStack().registerState<CountingState>(StateId::Menu);
    game->getStateStack().pushState(StateId::Menu);
    game->getStateStack().applyPendingChanges();
    updates = 0;
    game->step(StepAccumulator::Step);
    EXPECT_EQ(updates, 1);
    game->pauseUpdates();
    game->step(StepAccumulator::Step);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(game->updatesRunning());
    game->resumeUpdates();
    game->step(StepAccumulator::Step);
    EXPECT_EQ(updates, 2);
}

TEST_F(GameTest, ScriptSettingsAreAppliedAtStart)
{
    const fs::path script = fs::temp_directory_path() / ("qw_settings_" + std::to_string(::getpid()) + ".con");
    std::ofstream(script) << "set_music_volume 40\nset_sfx_volume 12.5\nset_key up player_one_jump\n"
                             "set_english false\n";
    run("exec " + script.string());
    EXPECT_EQ(game->getMusic().getVolume(), 40.f);
    EXPECT_EQ(sfxVolume, 12.5f);
    EXPECT_EQ(gameData().players[0].keys[PlayerSettings::Jump], sf::Keyboard::Up);
    EXPECT_FALSE(englishLanguage);
    EXPECT_EQ(game->getConsole().getConfigLines().size(), 4u);
    fs::remove(script);
}

TEST_F(GameTest, ResolutionChangeRecreatesTheWindow)
{
    const std::vector<sf::VideoMode>& modes = game->getFullscreenModes();
    auto other = std::find_if(modes.begin(), modes.end(),
                              [](const sf::VideoMode& m) { return m.width != 1024 && m.width <= 1920; });
    if (other == modes.end())
        GTEST_SKIP() << "the X server lists no other mode";
    const std::string w = std::to_string(other->width), h = std::to_string(other->height);
    EXPECT_EQ(run("set_resolution " + w + " " + h), "resolution set to " + w + " x " + h);
    EXPECT_TRUE(game->getWindow().isOpen());
    EXPECT_EQ(game->getWindow().getSize(), sf::Vector2u(other->width, other->height));
    const sf::FloatRect expected = letterboxViewport(other->width, other->height);
    EXPECT_EQ(game->getWindow().getView().getViewport(), expected);
    EXPECT_EQ(game->getWindow().getView().getSize(), sf::Vector2f(1920.f, 1080.f));
}

TEST_F(GameTest, QuitClosesTheWindow)
{
    EXPECT_EQ(run("quit"), "Quitting...");
    EXPECT_FALSE(game->getWindow().isOpen());
}

TEST_F(GameTest, ScreenshotIsSavedUnderDataFolder)
{
    const fs::path folder = fs::current_path().parent_path() / "Data" / "screenshots";
    const bool made = !fs::exists(folder);
    fs::create_directories(folder);
    const std::string reply = run("save_screenshot");
    ASSERT_EQ(reply.rfind("saved ../Data/screenshots/", 0), 0u) << reply;
    const fs::path file = reply.substr(6);
    EXPECT_TRUE(fs::exists(file));
    fs::remove(file);
    if (made)
        fs::remove_all(fs::current_path().parent_path() / "Data");
}

TEST_F(GameTest, MusicVolumeReachesPlayingAndPausedStreamsOnly)
{
    const fs::path wav = fs::temp_directory_path() / ("qw_tone_" + std::to_string(::getpid()) + ".wav");
    {
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile(wav.string(), 22050, 1));
        std::vector<sf::Int16> samples(22050);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<sf::Int16>(8000 * std::sin(i * 0.05));
        file.write(samples.data(), samples.size());
    }
    Music& music = game->getMusic();
    music.setVolume(30.f);
    EXPECT_NEAR(music.stream().getVolume(), 100.f, 0.01f); // stopped: nothing changes yet
    music.play(wav.string());
    EXPECT_NEAR(music.stream().getVolume(), 30.f, 0.01f);
    EXPECT_TRUE(music.stream().getLoop());
    music.setVolume(70.f);
    EXPECT_NEAR(music.stream().getVolume(), 70.f, 0.01f); // playing: at once
    music.stream().pause();
    music.setVolume(20.f);
    EXPECT_NEAR(music.stream().getVolume(), 20.f, 0.01f); // paused: at once too
    music.stream().stop();
    fs::remove(wav);

    testing::internal::CaptureStderr();
    music.play("/nonexistent/theme.ogg");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("failed to open /nonexistent/theme.ogg"), std::string::npos);
}

TEST(MusicDeathTest, VolumeOutOfRangeAsserts)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    EXPECT_DEATH(Music().setVolume(100.5f), "volume >= 0.f && volume <= 100.f");
    EXPECT_DEATH(Music().setVolume(-1.f), "volume >= 0.f && volume <= 100.f");
}
} // namespace
