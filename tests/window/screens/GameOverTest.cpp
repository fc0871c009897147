// The screen that ends a run, reached by playing a room of the hand-made
// castle to its end: once through the last life, once through the exit.

#include "PixelCount.hpp"
#include "RoomFixture.hpp"

#include "DiskFaults.hpp"

#include "unit/RoomFileSupport.hpp"

#include "Console.hpp"
#include "GameData.hpp"
#include "GameOverState.hpp"
#include "GameProgress.hpp"
#include "HighScores.hpp"
#include "Inventory.hpp"
#include "ItemType.hpp"
#include "MenuState.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

constexpr int StepsPerSecond = 60;
const sf::Vector2f continueCentre(1000.f, 1000.f);
const sf::Vector2f screenshotCentre(1800.f, 50.f);

std::string readText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Mean difference per channel of two pictures of one size.
double meanDifference(const sf::Image& a, const sf::Image& b)
{
    double total = 0.0;
    const sf::Vector2u size = a.getSize();
    for (unsigned y = 0; y < size.y; y += 2)
        for (unsigned x = 0; x < size.x; x += 2)
        {
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return total / (3.0 * (size.x / 2) * (size.y / 2));
}

class GameOverTest : public RoomFixture
{
protected:
    GameOverState* screen() { return dynamic_cast<GameOverState*>(m_game->getStateStack().getTop()); }

    // Runs until the screen has lived this long (it counts from the step
    // after the one that pushed it).
    void runScreenUntil(float seconds)
    {
        while (m_screenAge < static_cast<int>(std::lround(seconds * StepsPerSecond)))
        {
            run(1);
            ++m_screenAge;
        }
    }

    void releaseKey(sf::Keyboard::Key key)
    {
        sf::Event event;
        event.type = sf::Event::KeyReleased;
        event.key = {key, false, false, false, false};
        m_game->getStateStack().handleEvent(event);
    }

    // The mouse moved onto a point of the view and its left button pressed.
    void click(sf::Vector2f viewPoint)
    {
        sf::RenderWindow& window = m_game->getWindow();
        const sf::Vector2i pixel = window.mapCoordsToPixel(viewPoint, window.getView());
        sf::Event event;
        event.type = sf::Event::MouseMoved;
        event.mouseMove = {pixel.x, pixel.y};
        m_game->getStateStack().handleEvent(event);
        event.type = sf::Event::MouseButtonPressed;
        event.mouseButton = {sf::Mouse::Left, pixel.x, pixel.y};
        m_game->getStateStack().handleEvent(event);
    }

    sf::Image windowPicture() { return readWindow(m_game->getWindow()); }

    // The last life spent on the end-life key.
    void dieOnTheLastLife()
    {
        enterRoom("room_10_10.vqm");
        GameProgress::lives = 0;
        GameProgress::runningScore = 1234;
        GameProgress::difficulty = "2_Normal";
        GameProgress::totalRooms = 4;
        // The room's HUD takes the lives when it is built.
        StateStack& stack = m_game->getStateStack();
        stack.clearStates();
        stack.pushState(StateId::Game);
        stack.applyPendingChanges();
        room().getPlayer(0).setInput(m_input);
        waitForPlayer();
        sendKey(sf::Keyboard::F12);
        run(1);
        m_screenAge = 0;
    }

    const fs::path scoresFile() const { return m_root / "Data/scores.vqs"; }

    int m_screenAge = 0;
};

TEST_F(GameOverTest, LastLifeShowsTheStatisticsSavesThePictureAndEntersTheScore)
{
    std::ofstream(scoresFile()) << "Ann,5000\nBob,100\n";
    dieOnTheLastLife();
    GameOverState* over = screen();
    ASSERT_NE(over, nullptr) << "the last life ends the run";
    EXPECT_EQ(over->getTitle().getString().toAnsiString(), "-- You died --");
    EXPECT_EQ(over->getTitle().getPosition(), sf::Vector2f(960.f, 90.f));
    EXPECT_EQ(GameProgress::finalScore, 1234);

    // Continue waits for the seven seconds.
    runScreenUntil(5.f);
    releaseKey(sf::Keyboard::Return);
    run(1);
    ++m_screenAge;
    ASSERT_EQ(screen(), over) << "Continue is not accepted before 7 seconds";
    EXPECT_FALSE(over->canContinue());

    // A picture asked for before the statistics are shown holds them all
    // the same, not the room the window showed at the press.
    runScreenUntil(8.f);
    EXPECT_TRUE(over->canContinue());
    EXPECT_FALSE(over->isShowingStatistics());
    // Until 10 seconds the room shows through untouched.
    const sf::Image room = windowPicture();
    click(screenshotCentre);
    run(1);
    ++m_screenAge;
    EXPECT_FALSE(over->isScreenshotSaved());

    while (!over->isShowingStatistics() && m_screenAge < 11 * StepsPerSecond)
    {
        run(1);
        ++m_screenAge;
    }
    ASSERT_TRUE(over->isShowingStatistics());
    EXPECT_GE(m_screenAge, 10 * StepsPerSecond - 1);
    // Sixty updates of statistics: twelve fade steps.
    run(StepsPerSecond - 1);
    EXPECT_EQ(over->getFigureAlpha(), 208);
    EXPECT_EQ(over->getFigure().getPosition(), sf::Vector2f(817.f, 440.f));

    const auto& values = over->getRowValues();
    EXPECT_EQ(values[0].getString().toAnsiString(), "2 Normal");
    EXPECT_EQ(values[2].getString().toAnsiString(), "1234");
    EXPECT_EQ(values[0].getPosition().y, 200.f);
    EXPECT_EQ(values[11].getPosition().y, 750.f);
    const std::string id = over->getVerificationId();
    ASSERT_EQ(id.size(), 8u);

    ASSERT_TRUE(over->isScreenshotSaved());
    const fs::path picture = m_root / "Data/screenshots" / ("Quarrowind_" + id + "_stats.jpg");
    EXPECT_EQ(fs::path(over->getScreenshotPath()).filename(), picture.filename());
    sf::Image saved;
    ASSERT_TRUE(saved.loadFromFile(picture.string()));
    const sf::Image shown = windowPicture();
    ASSERT_EQ(saved.getSize(), shown.getSize());
    EXPECT_LT(meanDifference(saved, shown), 12.0) << "the picture is the statistics screen";
    EXPECT_GT(meanDifference(saved, room), 15.0) << "not the room seen when the button was pressed";
    fs::create_directories(fs::path(QW_ARTEFACT_DIR) / "gameover");
    // Kept as PNG as well, for viewers without JPEG.
    fs::copy_file(picture, fs::path(QW_ARTEFACT_DIR) / "gameover/died_stats.jpg", fs::copy_options::overwrite_existing);
    EXPECT_TRUE(saved.saveToFile((fs::path(QW_ARTEFACT_DIR) / "gameover/died_stats.png").string()));
    saveScreenshot("gameover/died.png");

    click(continueCentre);
    run(1);
    EXPECT_EQ(m_game->getStateStack().size(), 1u) << "the screen and the room are gone";
    EXPECT_NE(dynamic_cast<MenuState*>(m_game->getStateStack().getTop()), nullptr) << "back at the main menu";
    EXPECT_EQ(gameData().players[0].score, 0u) << "the menu sets up the next run's records";
    EXPECT_EQ(readText(scoresFile()), "Ann,5000\nPlayer,1234\nBob,100\n");
}

// As on a read-only data folder: the score cannot be entered.
TEST_F(GameOverTest, AScoreThatCannotBeSavedIsToldAndTheStatisticsStay)
{
    std::ofstream(scoresFile()) << "Ann,5000\n";
    dieOnTheLastLife();
    GameOverState* over = screen();
    ASSERT_NE(over, nullptr);
    struct Told
    {
        std::string title;
        std::string text;
        bool english;
    };
    std::vector<Told> told;
    over->setAsk([&told](const std::string& title, const std::string& text, MessageBoxButtons buttons, bool english) {
        EXPECT_EQ(buttons, MessageBoxButtons::Ok);
        told.push_back({title, text, english});
        return MessageBoxAnswer::Ok;
    });
    runScreenUntil(10.5f);
    ASSERT_TRUE(over->isShowingStatistics());
    // The language of the moment, as every message box.
    m_game->getConsole().execute("set_english false");
    {
        DiskFault fault(DiskFault::renameFails([](const std::string&, const std::string&) { return true; }));
        ::testing::internal::CaptureStderr();
        click(continueCentre);
        run(1);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("failed to write high score file"), std::string::npos);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].title, "R\xe9"
                             "cord no guardado");
    EXPECT_NE(told[0].text.find("scores.vqs"), std::string::npos) << told[0].text;
    EXPECT_FALSE(told[0].english);
    ASSERT_EQ(screen(), over) << "the statistics stay";
    EXPECT_EQ(readText(scoresFile()), "Ann,5000\n");

    // The screen still works: a picture, then Continue leaves, and the
    // disk that came back takes the score.
    click(screenshotCentre);
    run(2);
    EXPECT_TRUE(over->isScreenshotSaved());
    click(continueCentre);
    run(1);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_NE(dynamic_cast<MenuState*>(m_game->getStateStack().getTop()), nullptr) << "back at the main menu";
    EXPECT_EQ(readText(scoresFile()), "Ann,5000\nPlayer,1234\n");
}

TEST_F(GameOverTest, EscapeThroughTheExitInSpanish)
{
    // A small room: a floor, the heroine and the castle's exit a few steps
    // to her right.
    test::RoomFileText exitRoom;
    exitRoom.x = 11;
    exitRoom.y = 9;
    exitRoom.add("Solid", {0.f, 1040.f}, "Block001").size = {1920.f, 40.f};
    exitRoom.add("PlayerOne", {300.f, 976.f}).size = {40.f, 64.f};
    exitRoom.add("Item", {520.f, 976.f}, ItemType::roomFileName(ItemType::GameOver));
    exitRoom.write(m_root / "Data/maps/current");
    m_game->getConsole().execute("set_english false");

    // Points from earlier rooms; the room's HUD starts from them.
    enterRoom("room_11_9.vqm", [] { GameProgress::runningScore = 700; });
    Inventory::items().push_back({ItemType::Treasure, 1});
    waitForPlayer();
    m_input.press(sf::Keyboard::D);
    for (int i = 0; i < 5 * StepsPerSecond && !screen(); ++i)
        run(1);
    m_input.releaseAll();
    GameOverState* over = screen();
    ASSERT_NE(over, nullptr) << "the exit ends the run";
    m_screenAge = 0;
    EXPECT_TRUE(GameProgress::escaped);
    EXPECT_EQ(GameProgress::finalScore, 5700);
    EXPECT_EQ(over->getTitle().getString().toAnsiString(),
              "           ** Felicidades **          \n     Has conseguido escapar del castillo\n     con el "
              "tesoro.\n");
    EXPECT_EQ(over->getFigure().getPosition(), sf::Vector2f(1700.f, 730.f));
    EXPECT_EQ(over->getFigure().getScale(), sf::Vector2f(0.2f, 0.2f));

    runScreenUntil(10.5f);
    ASSERT_TRUE(over->isShowingStatistics());
    EXPECT_EQ(over->getRowValues()[0].getPosition().y, 300.f);
    EXPECT_EQ(over->getRowValues()[11].getPosition().y, 850.f);
    EXPECT_EQ(over->getRowValues()[2].getString().toAnsiString(), "5700");
    saveScreenshot("gameover/escaped.png");

    // Return takes the first button, Continue; the file did not exist.
    releaseKey(sf::Keyboard::Return);
    run(1);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_FALSE(GameProgress::escaped) << "the next run must not start escaped";
    const HighScoreList scores = loadHighScores(scoresFile().string());
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].name, "Player");
    EXPECT_EQ(scores[0].score, 5700);
}
} // namespace
