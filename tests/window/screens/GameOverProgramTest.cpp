// The end of a run in the real program, started from the menu with real
// clicks and key presses: every life spent on the end-life key, and an
// escape through the castle exit. Both reach the statistics; Continue enters
// the score in the table and the menu's ticker shows it.

#include "FixtureCastle.hpp"
#include "GameProcess.hpp"
#include "PixelCount.hpp"
#include "ProgramFixture.hpp"

#include "unit/RoomFileSupport.hpp"

#include "HighScores.hpp"
#include "ItemType.hpp"
#include "MenuState.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// The window is the 1920 x 1080 view at 8 / 15.
constexpr float WindowScale = 8.f / 15.f;
int toWindow(float view)
{
    return static_cast<int>(std::lround(view * WindowScale));
}

constexpr int ButtonX = 512;
constexpr int StartGameY = 184;
// A new run's lives: the run ends at the loss of one more.
constexpr int StartingLives = 10;
// Longer than the two seconds she awaits her respawn: a key pressed while
// she has no body ends nothing.
constexpr useconds_t RespawnWait = 3000000;
constexpr useconds_t PollWait = 500000;
// The statistics are drawn ten seconds after the run ends.
constexpr int StatisticsPolls = 40;
constexpr int StatisticsRows = 12;
// The ticker's texts need some nine seconds to come wholly into view.
constexpr int TickerPolls = 40;
// Continue on the game-over screen, ScreenShot beside it.
const sf::Vector2i ContinueButton(toWindow(1000.f), toWindow(1000.f));
const sf::Vector2i ScreenShotButton(toWindow(1800.f), toWindow(50.f));

// The column of the statistics' labels, from the first row of an escape
// (y 300) down to the last of a death (y 750 and 28 high).
const sf::IntRect LabelColumn(toWindow(195.f), toWindow(190.f), toWindow(400.f), toWindow(700.f));
// The footer's label, "ID verification: ".
const sf::IntRect FooterLabel(toWindow(1375.f), toWindow(1015.f), toWindow(300.f), toWindow(40.f));
// The title; white once Continue is accepted.
const sf::IntRect TitleArea(toWindow(660.f), toWindow(40.f), toWindow(600.f), toWindow(90.f));
// The dead heroine, drawn from the view's centre moved by (-143, -100).
const sf::IntRect DeadFigure(toWindow(817.f), toWindow(440.f), toWindow(300.f), toWindow(150.f));
// The ticker's band at the foot of the menu.
const int TickerTop = toWindow(1000.f);
const int TickerBottom = toWindow(1040.f);
constexpr unsigned TickerTextSize = 32; // four fifths of its 40 high band
constexpr int EdgeMargin = 4;
// A text enters once the one before it has cleared the entry point just
// right of the window; this far in, the next one is in view.
constexpr int TickerEntry = 40;

bool labelYellow(sf::Color c)
{
    return c.r > 170 && c.g > 160 && c.b < 140 && c.r - c.b > 70;
}

bool tunic(sf::Color c)
{
    return c.b > c.r + 30 && c.g > c.r + 20;
}

bool titleWhite(sf::Color c)
{
    return c.r > 200 && c.g > 200 && c.b > 200;
}

// The ticker's letters are filled black, a black no wall or shadow of the
// menu's pictures reaches; their light outline fades into the stone.
bool tickerLetter(sf::Color c)
{
    return std::max({c.r, c.g, c.b}) < 6;
}

// Bands of pixel rows that hold label-coloured pixels, one per statistics
// row: the rows are 50 apart, their letters 28 high, so a gap of a few pixel
// rows within a label (below a descender) does not part it. The first
// band's top is written to top.
int labelBands(const sf::Image& image, int& top)
{
    constexpr int MinGap = 6;
    int bands = 0;
    int empty = MinGap;
    top = -1;
    for (int y = LabelColumn.top; y < LabelColumn.top + LabelColumn.height; ++y)
    {
        if (countPixels(image, sf::IntRect(LabelColumn.left, y, LabelColumn.width, 1), labelYellow) < 2)
        {
            ++empty;
            continue;
        }
        if (empty >= MinGap)
        {
            ++bands;
            if (top < 0)
                top = y;
        }
        empty = 0;
    }
    return bands;
}

std::string contents(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

class GameOverProgramTest : public ProgramFixture
{
protected:
    GameOverProgramTest() : ProgramFixture("textures/ui/background_game_over_died.jpg", "gameover") {}

    // A castle in a fresh folder and a score table of two entries.
    void makeRoot(const std::string& name)
    {
        ProgramFixture::makeRoot(name);
        FixtureCastle::writeCastle(castle().string() + "/");
        std::ofstream(scores()) << "Ann,5000\nBob,100\n";
    }

    // Polls until the twelve statistics rows are drawn.
    sf::Image waitForStatistics(const std::string& name)
    {
        sf::Image image;
        int top = 0;
        for (int poll = 0; poll < StatisticsPolls; ++poll)
        {
            image = shot(name);
            if (labelBands(image, top) == StatisticsRows)
                break;
            ::usleep(PollWait);
        }
        return image;
    }

    // Left and right edge of the ticker's letters once the whole band of
    // the table's texts is on screen: the first not yet leaving on the
    // left, the last far enough in that a text after it would be in view;
    // (-1, -1) when that never came.
    std::pair<int, int> wholeTicker(const std::string& name, const HighScoreList& table)
    {
        const int least = static_cast<int>(tickerWidth(table) * 0.9f);
        for (int poll = 0; poll < TickerPolls; ++poll)
        {
            const sf::Image image = shot(name);
            int left = -1, right = -1;
            for (int x = 0; x < static_cast<int>(image.getSize().x); ++x)
                if (countPixels(image, sf::IntRect(x, TickerTop, 1, TickerBottom - TickerTop), tickerLetter) > 0)
                {
                    if (left < 0)
                        left = x;
                    right = x;
                }
            if (left > EdgeMargin && right - left >= least && right < static_cast<int>(image.getSize().x) - TickerEntry)
                return {left, right};
            ::usleep(PollWait);
        }
        return {-1, -1};
    }

    // Width of the ticker's texts for a table, in window pixels.
    float tickerWidth(const HighScoreList& table) const
    {
        sf::Font font;
        EXPECT_TRUE(font.loadFromFile((root / "Data/fonts/VeraMono.ttf").string()));
        std::vector<std::int32_t> points;
        for (const HighScoreEntry& entry : table)
            points.push_back(entry.score);
        float width = 0.f;
        for (const std::string& text : MenuState::tickerTexts(points, true))
            width += sf::Text(text, font, TickerTextSize).getLocalBounds().width;
        return width * WindowScale;
    }

    fs::path castle() const { return root / "Data/maps/current"; }
    fs::path scores() const { return root / "Data/scores.vqs"; }
};

TEST_F(GameOverProgramTest, EveryLifeSpentEndsOnTheStatisticsAndContinueEntersTheScore)
{
    makeRoot("gameover_lives");
    const HighScoreList before = loadHighScores(scores().string());
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle());
    const std::pair<int, int> tickerBefore = wholeTicker("lives_menu_ticker.png", before);
    ASSERT_GE(tickerBefore.first, 0) << "the ticker came into view";

    ASSERT_NO_FATAL_FAILURE(click({ButtonX, StartGameY}));
    ::usleep(RespawnWait);
    const sf::Image room = shot("lives_room.png");
    int top = 0;
    EXPECT_LT(labelBands(room, top), StatisticsRows);

    for (int life = 0; life < StartingLives; ++life)
    {
        ASSERT_TRUE(GameProcess::pressKeySeen(display, window, "F12"));
        ::usleep(RespawnWait);
    }
    // On her last life the room goes on.
    const sf::Image lastLife = shot("lives_last_life.png");
    EXPECT_LT(labelBands(lastLife, top), StatisticsRows);
    EXPECT_EQ(countPixels(lastLife, FooterLabel, labelYellow), 0);

    ASSERT_TRUE(GameProcess::pressKeySeen(display, window, "F12"));
    const sf::Image over = waitForStatistics("lives_statistics.png");
    ASSERT_EQ(labelBands(over, top), StatisticsRows) << "the twelve rows of statistics";
    EXPECT_NEAR(top, toWindow(200.f), 4) << "a death's rows start at 200";
    EXPECT_GT(countPixels(over, FooterLabel, labelYellow), 20) << "the footer's label";
    EXPECT_GT(countPixels(over, TitleArea, titleWhite), 100) << "the title, white from seven seconds on";
    EXPECT_GT(countPixels(over, DeadFigure, tunic), 15) << "her teal tunic, not yet faded";
    EXPECT_EQ(contents(scores()), "Ann,5000\nBob,100\n") << "nothing entered before Continue";

    // The statistics as a picture, named after the verification number.
    ASSERT_NO_FATAL_FAILURE(click(ScreenShotButton));
    ::usleep(PollWait);
    fs::path picture;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "Data/screenshots"))
        if (std::regex_match(entry.path().filename().string(), std::regex("Quarrowind_[0-9]{8}_stats\\.jpg")))
            picture = entry.path();
    ASSERT_FALSE(picture.empty()) << "the statistics picture was saved";
    fs::copy_file(picture, fs::path(QW_ARTEFACT_DIR) / "gameover/lives_saved_stats.jpg",
                  fs::copy_options::overwrite_existing);
    sf::Image saved;
    ASSERT_TRUE(saved.loadFromFile(picture.string()));
    ASSERT_EQ(saved.getSize(), over.getSize());
    EXPECT_EQ(labelBands(saved, top), StatisticsRows) << "the picture holds the statistics";
    // Kept as PNG as well, for viewers without JPEG.
    EXPECT_TRUE(saved.saveToFile((fs::path(QW_ARTEFACT_DIR) / "gameover/lives_saved_stats.png").string()));

    ASSERT_NO_FATAL_FAILURE(click(ContinueButton));
    ::usleep(RespawnWait);
    const HighScoreList after = loadHighScores(scores().string());
    ASSERT_EQ(after.size(), before.size() + 1) << contents(scores());
    EXPECT_EQ(after[0].name, "Ann");
    const auto entered =
        std::find_if(after.begin(), after.end(), [](const HighScoreEntry& entry) { return entry.name == "Player"; });
    ASSERT_NE(entered, after.end()) << contents(scores());
    EXPECT_GE(entered->score, 0);

    // Back on the menu, the ticker runs one text longer: the new entry.
    const std::pair<int, int> tickerAfter = wholeTicker("lives_menu_ticker_after.png", after);
    ASSERT_GE(tickerAfter.first, 0) << "the menu's ticker came into view";
    const float grown =
        static_cast<float>((tickerAfter.second - tickerAfter.first) - (tickerBefore.second - tickerBefore.first));
    const float expected = tickerWidth(after) - tickerWidth(before);
    EXPECT_GT(expected, 20.f);
    EXPECT_NEAR(grown, expected, 6.f) << "the ticker shows the entered score; letters from " << tickerBefore.first
                                      << " to " << tickerBefore.second << ", then from " << tickerAfter.first << " to "
                                      << tickerAfter.second;
}

TEST_F(GameOverProgramTest, WalkingOutThroughTheExitEndsOnTheEscapeStatistics)
{
    makeRoot("gameover_escape");
    // The start room: a floor, the heroine and the castle's exit a few
    // steps to her right.
    test::RoomFileText exitRoom;
    exitRoom.x = 10;
    exitRoom.y = 10;
    exitRoom.add("Solid", {0.f, 1040.f}, "Block001").size = {1920.f, 40.f};
    exitRoom.add("PlayerOne", {300.f, 976.f}).size = {40.f, 64.f};
    exitRoom.add("Item", {520.f, 976.f}, ItemType::roomFileName(ItemType::GameOver));
    exitRoom.write(castle());
    ASSERT_NO_FATAL_FAILURE(startAndLeaveTitle());

    ASSERT_NO_FATAL_FAILURE(click({ButtonX, StartGameY}));
    ::usleep(RespawnWait);
    shot("escape_room.png");
    // Walking right: the movement keys are read as held, not as presses.
    ASSERT_TRUE(GameProcess::holdKey(window, "d", 3.0));

    const sf::Image over = waitForStatistics("escape_statistics.png");
    int top = 0;
    ASSERT_EQ(labelBands(over, top), StatisticsRows) << "the twelve rows of statistics";
    EXPECT_NEAR(top, toWindow(300.f), 4) << "an escape's rows start at 300";
    EXPECT_GT(countPixels(over, FooterLabel, labelYellow), 20) << "the footer's label";

    // Return takes Continue, the first button.
    ASSERT_TRUE(GameProcess::pressKey(window, "Return"));
    ::usleep(RespawnWait);
    const HighScoreList after = loadHighScores(scores().string());
    ASSERT_EQ(after.size(), 3u) << contents(scores());
    const auto entered =
        std::find_if(after.begin(), after.end(), [](const HighScoreEntry& entry) { return entry.name == "Player"; });
    ASSERT_NE(entered, after.end()) << contents(scores());
    EXPECT_GE(entered->score, 5000) << "the escape's points";
}
} // namespace
