// The options screen's widgets turned into console lines and run through the
// settings commands on plain values, without a window.

#include "Console.hpp"
#include "GameData.hpp"
#include "InputMapping.hpp"
#include "OptionsPages.hpp"
#include "Settings.hpp"
#include "SettingsCommands.hpp"

#include "SettingsValues.hpp"
#include "TestEvents.hpp"
#include "TestFont.hpp"

#include <SFML/Window/WindowStyle.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Widget state, or a plain flag for the language, goes through an OptionsPages helper that returns
// console command lines, and the fixture's console runs those lines against the host built in
// SetUp. The host's callbacks write into members, so a test can compare the value that arrived
// with the line that was sent. The console's config lines are the second thing checked: an
// accepted command is kept there, a rejected one is not. Key bindings, sfxVolume and
// englishLanguage live outside the fixture, so SetUp and TearDown keep one test's changes from
// reaching the next.
class OptionsLinesTest : public testing::Test, protected SettingsValues
{
protected:
    void SetUp() override
    {
        // The start-up window's mode is none of the listed ones.
        modes = {{1920, 1080, 32}, {1280, 720, 32}};
        // The host is a local that ends with SetUp, while its callbacks run later from the test
        // bodies; that is why they capture this and not the local.
        SettingsHost host = valueHost();
        host.setMusicVolume = [this](float v) { music = v; };
        host.recreateWindow = [this] { ++recreated; };
        host.applyVsync = [](bool) {};
        host.closeWindow = [] {};
        host.saveScreenshot = [] { return std::string(); };
        registerSettingsCommands(console, host);
        // Copied by value, because a rebind changes the shared array in place.
        savedKeys = gameData().players[0].keys;
        savedSfx = sfxVolume;
    }
    // Runs after a failed assertion too. The language is set to English outright, not to a saved
    // value.
    void TearDown() override
    {
        gameData().players[0].keys = savedKeys;
        sfxVolume = savedSfx;
        englishLanguage = true;
    }

    // Compares whole lines exactly, so "set_music_volume 40" would not match a kept
    // "set_music_volume 40.000000".
    bool recorded(const std::string& line) const
    {
        const auto& lines = console.getConfigLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Counts window rebuilds; it must stay 0 when no mode change was accepted.
    int recreated = 0;
    Console console{testFont()};
    const sf::Vector2f boxSize{200.f, 30.f};
    std::array<std::int32_t, PlayerSettings::ControlCount> savedKeys{};
    float savedSfx = 100.f;
};

// The callback builds and executes the line while the key event is still being handled, so the
// binding is already changed when handleEvent returns.
TEST_F(OptionsLinesTest, CapturedKeyRebindsItsControl)
{
    ui::InputSelect selector(testFont(), "player_one_jump", sf::Color::White);
    selector.setCallback([&] { console.execute(OptionsPages::keyLine(selector)); });
    // The selector takes a key only while it is waiting, so it is activated before the event is
    // sent.
    selector.activate();
    selector.handleEvent(testevents::keyReleased(sf::Keyboard::F), {});

    // The key's name comes from InputMapping, which keeps the expectation independent of how that
    // key is spelled.
    const std::string line = "set_key " + InputMapping::getKeyName(sf::Keyboard::F) + " player_one_jump";
    EXPECT_EQ(OptionsPages::keyLine(selector), line);
    EXPECT_EQ(gameData().players[0].keys[PlayerSettings::Jump], sf::Keyboard::F);
    EXPECT_TRUE(recorded(line));

    // A selector that was never given a key yields an empty line instead of a set_key command with
    // a missing word.
    ui::InputSelect unbound(testFont(), "player_one_left", sf::Color::White);
    EXPECT_EQ(OptionsPages::keyLine(unbound), "");
}

TEST_F(OptionsLinesTest, SliderValuesBecomeVolumeLines)
{
    ui::Slider musicSlider(testFont(), 250.f, 100.f);
    ui::Slider sfxSlider(testFont(), 250.f, 100.f);
    musicSlider.setValue(40.f);
    // The lower bound must still produce a complete line and be recorded, not be treated as a
    // missing value.
    sfxSlider.setValue(0.f);

    const std::string musicLine = OptionsPages::volumeLine("set_music_volume", musicSlider);
    const std::string sfxLine = OptionsPages::volumeLine("set_sfx_volume", sfxSlider);
    // The value is written with six decimals, and the recorded line is compared character for
    // character.
    EXPECT_EQ(musicLine, "set_music_volume 40.000000");
    EXPECT_EQ(sfxLine, "set_sfx_volume 0.000000");
    console.execute(musicLine);
    console.execute(sfxLine);
    EXPECT_FLOAT_EQ(music, 40.f);
    EXPECT_FLOAT_EQ(sfxVolume, 0.f);
    EXPECT_TRUE(recorded(musicLine));
    EXPECT_TRUE(recorded(sfxLine));
}

TEST_F(OptionsLinesTest, LanguageBoxBecomesTheLanguageLine)
{
    console.execute(OptionsPages::languageLine(false));
    EXPECT_FALSE(english);
    EXPECT_FALSE(englishLanguage);
    EXPECT_TRUE(recorded("set_english false"));
    console.execute(OptionsPages::languageLine(true));
    EXPECT_TRUE(english);
    EXPECT_TRUE(recorded("set_english true"));
    // The second command replaced the first one's config line; both staying would leave two
    // contradicting settings.
    EXPECT_FALSE(recorded("set_english false"));
}

TEST_F(OptionsLinesTest, ApplySendsVsyncFullScreenAndTheChosenMode)
{
    ui::ComboBox resolution(testFont(), boxSize);
    // The start-up window is none of the listed modes: the last one stays chosen.
    OptionsPages::listModes(resolution, modes, mode);
    EXPECT_EQ(resolution.getSelectedIndex(), 1u);

    const std::vector<std::string> lines = OptionsPages::videoLines(false, false, resolution);
    const std::vector<std::string> expected = {"enable_vsync false", "set_fullscreen false", "set_resolution 1280 720"};
    EXPECT_EQ(lines, expected);
    for (const std::string& line : lines)
        console.execute(line);
    EXPECT_FALSE(vsync);
    EXPECT_EQ(mode, sf::VideoMode(1280, 720, 32));

    resolution.setSelectedIndex(0);
    for (const std::string& line : OptionsPages::videoLines(false, true, resolution))
        console.execute(line);
    EXPECT_EQ(style, static_cast<std::uint32_t>(sf::Style::Fullscreen));
    EXPECT_EQ(mode, sf::VideoMode(1920, 1080, 32));
    EXPECT_TRUE(recorded("set_resolution 1920 1080"));
}

TEST_F(OptionsLinesTest, CurrentModeIsChosenWhenListed)
{
    ui::ComboBox resolution(testFont(), boxSize);
    OptionsPages::listModes(resolution, modes, {1920, 1080, 32});
    EXPECT_EQ(resolution.getSelectedIndex(), 0u);
    // A row's value packs the width into the upper 16 bits and the height into the lower: 1920 *
    // 65536 + 1080 = 125830200.
    EXPECT_EQ(resolution.getSelectedValue(), 1920 << 16 | 1080);
}

TEST_F(OptionsLinesTest, NoListedModeLeavesTheWindowAlone)
{
    modes.clear();
    ui::ComboBox resolution(testFont(), boxSize);
    OptionsPages::listModes(resolution, modes, mode);

    // Full Screen checked or not, only the vertical sync goes out.
    for (bool fullscreen : {false, true})
    {
        const std::vector<std::string> lines = OptionsPages::videoLines(false, fullscreen, resolution);
        EXPECT_EQ(lines, std::vector<std::string>{"enable_vsync false"}) << fullscreen;
        for (const std::string& line : lines)
            console.execute(line);
    }
    EXPECT_EQ(mode, sf::VideoMode(1024, 576, 32));
    EXPECT_EQ(style, static_cast<std::uint32_t>(sf::Style::Close));
    EXPECT_EQ(recreated, 0);
}

TEST_F(OptionsLinesTest, RejectedLineKeepsTheOldSetting)
{
    // A mode the system stopped listing since the box was filled.
    ui::ComboBox resolution(testFont(), boxSize);
    // 800 x 600 is in the box but not in the fixture's modes, so the command built from it is
    // refused.
    OptionsPages::listModes(resolution, {{800, 600, 32}}, mode);
    for (const std::string& line : OptionsPages::videoLines(true, false, resolution))
        console.execute(line);
    EXPECT_EQ(mode, sf::VideoMode(1024, 576, 32));
    EXPECT_FALSE(recorded("set_resolution 800 600"));
    EXPECT_EQ(recreated, 0);

    ui::InputSelect selector(testFont(), "no_such_control", sf::Color::White);
    // Gives the selector a key name without an event, so a full line is built and only its control
    // name is unknown.
    selector.setText("a");
    // A copy of the whole array, so a write to any control of this player would show.
    const auto before = gameData().players[0].keys;
    console.execute(OptionsPages::keyLine(selector));
    EXPECT_EQ(gameData().players[0].keys, before);
    EXPECT_FALSE(recorded("set_key a no_such_control"));
}
} // namespace
