// The loading screen on a real game window: a second thread draws while the
// main thread works, updates wait meanwhile, and the window is handed back.

#include "Game.hpp"
#include "GameData.hpp"
#include "GameProcess.hpp"
#include "GameStates.hpp"
#include "NeedsDisplay.hpp"
#include "PixelCount.hpp"
#include "Settings.hpp"
#include "StepAccumulator.hpp"
#include "SteadyClock.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

namespace
{
namespace fs = std::filesystem;

// Blocks the main thread in real time, standing in for loading work while the other thread draws.
void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The game loop's time, moved by hand for as long as it lives; the loading
// screen's own thread keeps the real clock.
class HandClock
{
public:
    HandClock()
    {
        SteadyClock::setSource([this] { return m_now; });
    }
    ~HandClock() { SteadyClock::setSource(nullptr); }
    void advanceMilliseconds(std::int64_t ms) { m_now += ms * 1000000; }
    void advanceFrame() { m_now += static_cast<std::int64_t>(StepAccumulator::Step * 1e9); }

private:
    std::int64_t m_now = 0;
};

// A screen whose update and draw run what the test gives them.
class ScriptedState : public State
{
public:
    // The living instance, set by the constructor and cleared by the destructor, so null also
    // shows that the stack has destroyed the state.
    static ScriptedState* current;
    // The callbacks are static because the stack builds the state, and a test may set them before
    // or after that.
    static std::function<void(ScriptedState&)> onUpdate;
    static std::function<void(ScriptedState&)> onDraw;

    ScriptedState(StateStack& stack, Context context) : State(stack, context)
    {
        current = this;
        context.window->setView(context.view);
    }
    ~ScriptedState() override { current = nullptr; }
    bool handleEvent(const sf::Event&) override { return true; }
    bool update(float) override
    {
        // Calling an empty std::function throws, so an unset callback is passed over.
        if (onUpdate)
            onUpdate(*this);
        return true;
    }
    void draw() override
    {
        if (onDraw)
            onDraw(*this);
    }
    using State::getContext;
};
ScriptedState* ScriptedState::current = nullptr;
std::function<void(ScriptedState&)> ScriptedState::onUpdate;
std::function<void(ScriptedState&)> ScriptedState::onDraw;

// Two frames of one colour each, 32 x 32.
void writeAnimation(const fs::path& folder, const std::string& name, sf::Color colour)
{
    sf::Image picture;
    // 64 x 32 holds the two 32 x 32 frames side by side. Both have the same colour, so a check
    // does not depend on which frame is showing.
    picture.create(64, 32, colour);
    ASSERT_TRUE(picture.saveToFile((folder / (name + ".png")).string()));
    // The raw string ends just before the name, and an ordinary literal closes the JSON: for
    // enemy_1 the last entry reads "Texture": "enemy_1.png".
    std::ofstream(folder / (name + ".vqa"))
        << R"({"FrameCount": 2, "FrameSize": "32,32", "FrameRate": 10, "Texture": ")" << name << ".png\"}";
}

class LoadingScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        setenv("ALSOFT_DRIVERS", "null", 0);
        root = tempPath("qw_loading");
        fs::remove_all(root);
        const fs::path characters = root / "Data/textures/characters";
        fs::create_directories(characters);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "Data/fonts");
        const fs::path vera = "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf";
        if (fs::exists(vera))
            fs::copy_file(vera, root / "Data/fonts/VeraMono.ttf");
        writeAnimation(characters, "enemy_1", sf::Color(255, 0, 0));
        writeAnimation(characters, "playerOneRun", sf::Color(0, 255, 0));
        previous = fs::current_path();
        fs::current_path(root / "bin");

        gameData() = GameData();
        resetSettings();
        game.reset(new Game(GameStates::registerAll));
        game->getStateStack().registerState<ScriptedState>(StateId::Menu);
        game->getStateStack().pushState(StateId::Menu);
        game->getStateStack().applyPendingChanges();
        ASSERT_NE(ScriptedState::current, nullptr);
        display = GameProcess::openDisplay();
        ASSERT_NE(display, nullptr);
        // Without a window manager the window may hang over the screen's edge.
        GameProcess::placeAtOrigin(display, game->getWindow().getSystemHandle());
    }

    void TearDown() override
    {
        // The callbacks hold references to local variables of a test body that has already
        // returned, so they go before the Game can call them again.
        ScriptedState::onUpdate = nullptr;
        ScriptedState::onDraw = nullptr;
        game.reset();
        if (display)
            GameProcess::closeDisplay(display);
        if (!previous.empty())
            fs::current_path(previous);
        fs::remove_all(root);
        gameData() = GameData();
        resetSettings();
    }

    // What the X server shows of the game window now.
    sf::Image shownOnScreen()
    {
        // Goes through the X server and not through the SFML window, whose OpenGL context the
        // loading thread may be using. On failure the image stays empty, and the callers' size
        // checks report it.
        const fs::path png = root / "shown.png";
        sf::Image image;
        if (GameProcess::screenshot(display, game->getWindow().getSystemHandle(), png))
            image.loadFromFile(png.string());
        return image;
    }

    // Window pixel of a point of the 1920 x 1080 view.
    sf::Vector2i pixelOf(sf::Vector2f point)
    {
        // The view is named explicitly, so the result does not depend on the one currently set on
        // the window.
        return game->getWindow().mapCoordsToPixel(point, ScriptedState::current->getContext().view);
    }

    fs::path root;
    fs::path previous;
    std::unique_ptr<Game> game;
    Display* display = nullptr;
};

TEST_F(LoadingScreenTest, BuildingARoomShowsOnlyBlackAndHandsTheWindowBack)
{
    State& state = *ScriptedState::current;
    state.startLoadingScreen(false, true);
    EXPECT_TRUE(state.isLoadingScreenRunning());
    EXPECT_FALSE(game->updatesRunning());
    pause(400);
    const sf::Image shown = shownOnScreen();
    // The loading screen is stopped before the picture is judged, so a failed assertion cannot
    // leave its thread running.
    state.stopLoadingScreen();
    EXPECT_FALSE(state.isLoadingScreenRunning());
    EXPECT_TRUE(game->updatesRunning());

    // The sizes must match before pixels are counted: an empty picture would also have no pixel
    // that is not black.
    ASSERT_EQ(shown.getSize(), game->getWindow().getSize());
    const sf::Vector2u size = shown.getSize();
    EXPECT_EQ(countPixels(shown, {0, 0, int(size.x), int(size.y)}, [](sf::Color c) { return c != sf::Color::Black; }),
              0);

    // The main thread draws into the window again.
    sf::RenderWindow& window = game->getWindow();
    // An arbitrary colour that the loading screen did not show, so finding it in the copy proves
    // that this thread's drawing took effect.
    window.clear(sf::Color(10, 200, 30));
    sf::Texture copy;
    ASSERT_TRUE(copy.create(size.x, size.y));
    // Copied before display(), because the contents of the back buffer are undefined after the
    // swap.
    copy.update(window);
    EXPECT_EQ(copy.copyToImage().getPixel(size.x / 2, size.y / 2), sf::Color(10, 200, 30));
    window.display();
}

TEST_F(LoadingScreenTest, GeneratingAMapShowsBothFiguresAndTheText)
{
    State& state = *ScriptedState::current;
    state.startLoadingScreen(true, false);
    pause(400);
    const sf::Image shown = shownOnScreen();
    state.stopLoadingScreen();
    ASSERT_EQ(shown.getSize(), game->getWindow().getSize());

    // The limits leave a margin around the pure colours for scaling and blending at the edges.
    const auto red = [](sf::Color c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    const auto green = [](sf::Color c) { return c.g > 200 && c.r < 60 && c.b < 60; };
    const auto white = [](sf::Color c) { return c.r > 150 && c.g > 150 && c.b > 150; };
    // Twice the 32 x 32 frame: 64 x 64 view pixels around each figure's centre.
    const sf::Vector2i enemy = pixelOf({960.f, 540.f});
    const sf::Vector2i player = pixelOf({860.f, 540.f});
    // Half a figure in window pixels: 32 view units, which is about 17 pixels in a 1024 x 576
    // window.
    const sf::Vector2i half = pixelOf({992.f, 572.f}) - enemy;
    // The samples lie halfway between centre and edge, so rounding by a pixel cannot move them off
    // the figure.
    EXPECT_TRUE(red(shown.getPixel(enemy.x + half.x / 2, enemy.y)));
    EXPECT_TRUE(red(shown.getPixel(enemy.x, enemy.y - half.y / 2)));
    EXPECT_TRUE(green(shown.getPixel(player.x - half.x / 2, player.y)));
    // The wide area and the tight one, which has a one-pixel margin, must hold equally many red
    // pixels. Any red beyond the expected square would raise the first count alone.
    EXPECT_EQ(countPixels(shown, {enemy.x - 3 * half.x, enemy.y - 2 * half.y, 6 * half.x, 4 * half.y}, red),
              countPixels(shown, {enemy.x - half.x - 1, enemy.y - half.y - 1, 2 * half.x + 2, 2 * half.y + 2}, red))
        << "the enemy is 64 view pixels wide, centred";

    // The text is centred 80 below the enemy and wider than the figures.
    const sf::Vector2i text = pixelOf({960.f, 620.f});
    // 20 view units, about 11 pixels in a 1024 x 576 window; the areas below reach this far above
    // and below the text's centre.
    const int lineHeight = pixelOf({960.f, 640.f}).y - text.y;
    const sf::IntRect left(0, text.y - lineHeight, text.x - 2 * half.x, 2 * lineHeight);
    // Its width runs past the right edge of the picture; countPixels cuts the area to what exists.
    const sf::IntRect right(text.x + 2 * half.x, text.y - lineHeight, int(shown.getSize().x) - text.x, 2 * lineHeight);
    EXPECT_GT(countPixels(shown, left, white), 20);
    EXPECT_GT(countPixels(shown, right, white), 20);
    EXPECT_EQ(countPixels(shown, {0, 0, int(shown.getSize().x), enemy.y - 2 * half.y}, white), 0) << "nothing above";
}

TEST_F(LoadingScreenTest, NoCatchUpStepsForTheTimeSpentLoading)
{
    // Declared before the callbacks that refer to it, and alive until run() has returned.
    HandClock clock;
    int draws = 0;
    int drawsAfterStop = 0;
    int updatesBeforeNextDraw = 0;
    int updatesAfterStop = 0;
    bool armed = false, done = false, pausedDuring = true, runningAfter = false;

    ScriptedState::onDraw = [&](ScriptedState& state) {
        ++draws;
        clock.advanceFrame();
        // With the frame just added this makes about 137 ms, or eight steps of 1/60 s due in the
        // next pass.
        if (draws == 3)
        {
            // The next pass then owes several steps at once.
            clock.advanceMilliseconds(120);
            armed = true;
        }
        // Closing the window ends run(); six draws after the loading give updates time to come
        // back.
        if (done && ++drawsAfterStop == 6)
            state.getContext().window->close();
        // A backstop that ends the test if the loading never happens.
        if (draws > 1000)
            state.getContext().window->close();
    };
    ScriptedState::onUpdate = [&](ScriptedState& state) {
        // Runs once, in the first of the owed steps, so the remaining ones are still due when
        // loading begins.
        if (armed && !done)
        {
            state.startLoadingScreen(false, true);
            pausedDuring = !game->updatesRunning();
            // Another 300 ms, 18 steps' worth, pass while updates are paused.
            clock.advanceMilliseconds(300);
            state.stopLoadingScreen();
            runningAfter = game->updatesRunning();
            done = true;
            // The update that did the loading is not counted among those after it.
            return;
        }
        if (done)
        {
            ++updatesAfterStop;
            // An update seen before the next draw would be a leftover catch-up step from the same
            // pass.
            if (drawsAfterStop == 0)
                ++updatesBeforeNextDraw;
        }
    };
    game->run();

    // Checked first, since without the loading the count of zero below would prove nothing.
    ASSERT_TRUE(done);
    EXPECT_TRUE(pausedDuring);
    EXPECT_TRUE(runningAfter);
    EXPECT_EQ(updatesBeforeNextDraw, 0) << "the steps still owed were dropped";
    EXPECT_GT(updatesAfterStop, 0) << "updates came back";
}

TEST_F(LoadingScreenTest, StopsWhenTheWorkThrowsOrTheStateGoes)
{
    State& state = *ScriptedState::current;
    try
    {
        // Leaving the block by the exception destroys the guard, and the checks after the catch
        // show that this stopped the screen and resumed updates.
        State::LoadingScreenGuard guard(state, true, true);
        pause(100);
        throw std::runtime_error("room file broken");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_FALSE(state.isLoadingScreenRunning());
    EXPECT_TRUE(game->updatesRunning());

    // Twice on the same state, then the state goes while it runs.
    state.startLoadingScreen(true, true);
    pause(50);
    state.stopLoadingScreen();
    state.stopLoadingScreen(); // a second stop does nothing
    state.startLoadingScreen(false, false);
    pause(50);
    // No stop is called here: destroying the state has to end the running screen. The reference
    // named state must not be used from here on.
    game->getStateStack().clearStates();
    game->getStateStack().applyPendingChanges();
    EXPECT_EQ(ScriptedState::current, nullptr);
    game->resumeUpdates();
    // Drawing from the main thread again has no check of its own; it has to get through without a
    // crash or a hang.
    game->getWindow().clear();
    game->getWindow().display();
}
} // namespace
