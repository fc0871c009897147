// A message box stops the game's clock: the steps of the time it stood open
// are not made up once it has gone.

#include "GameProcess.hpp"
#include "NeedsDisplay.hpp"

#include "Game.hpp"
#include "GameData.hpp"
#include "GameStates.hpp"
#include "MessageBox.hpp"
#include "Settings.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{
namespace fs = std::filesystem;

struct Record
{
    bool asked = false;
    MessageBoxAnswer answer = MessageBoxAnswer::Ok;
    int stepsSinceFrame = 0;
    int mostStepsInAFrame = 0;
    int framesAfterBox = 0;
};

Record record;

// Asks on its first step, then counts the steps between frames for a while.
class AskingState : public State
{
public:
    AskingState(StateStack& stack, Context context) : State(stack, context) {}
    bool handleEvent(const sf::Event&) override { return true; }
    bool update(float) override
    {
        if (!record.asked)
        {
            record.asked = true;
            record.answer =
                MessageBox::show("Close the application", "Do you want to end the game and close the application ?",
                                 MessageBoxButtons::YesNo, true);
        }
        else
            ++record.stepsSinceFrame;
        return true;
    }
    void draw() override
    {
        if (!record.asked)
            return;
        record.mostStepsInAFrame = std::max(record.mostStepsInAFrame, record.stepsSinceFrame);
        record.stepsSinceFrame = 0;
        if (++record.framesAfterBox == 30)
            getContext().window->close();
    }
};

TEST(MessageBoxClock, TimeTheBoxStoodOpenIsNotMadeUp)
{
    QW_SKIP_WITHOUT_DISPLAY();
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The loop reads and writes its settings script under ../Data/.
    const fs::path root = tempPath("qw_box_clock");
    fs::create_directories(root / "bin");
    fs::create_directories(root / "Data");
    const fs::path previous = fs::current_path();
    fs::current_path(root / "bin");
    gameData() = GameData();
    resetSettings();
    record = Record();
    {
        Game game(GameStates::registerAll);
        StateStack& stack = game.getStateStack();
        stack.registerState<AskingState>(StateId::Menu);
        stack.clearStates();
        stack.pushState(StateId::Menu);
        const Window window = game.getWindow().getSystemHandle();
        std::thread player([window] {
            // Long enough to owe the loop a hundred steps.
            std::this_thread::sleep_for(std::chrono::milliseconds(1800));
            GameProcess::pressKey(window, "Return");
        });
        game.run();
        player.join();
    }
    fs::current_path(previous);
    fs::remove_all(root);
    gameData() = GameData();
    resetSettings();

    EXPECT_EQ(record.answer, MessageBoxAnswer::Yes);
    EXPECT_EQ(record.framesAfterBox, 30);
    EXPECT_LE(record.mostStepsInAFrame, 3) << "no burst of catch-up steps after the box";
}
} // namespace
