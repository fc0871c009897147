// The screen that ends a run, over the room that ended it.

#include "RoomFixture.hpp"

#include "GameData.hpp"
#include "GameOverState.hpp"
#include "GameProgress.hpp"

#include <SFML/Window/Event.hpp>

namespace
{
using GameOverTest = RoomFixture;

TEST_F(GameOverTest, LastDeathShowsAndRecordsTheFinalScore)
{
    enterRoom("room_10_10.vqm");
    // Her last life, with points from earlier rooms.
    GameProgress::lives = 0;
    GameProgress::runningScore = 1234;
    StateStack& stack = m_game->getStateStack();
    stack.clearStates();
    stack.pushState(StateId::Game);
    stack.applyPendingChanges();
    run(60);

    sf::Event key;
    key.type = sf::Event::KeyPressed;
    key.key = {sf::Keyboard::F12, false, false, false, false};
    room().handleEvent(key);
    run(2);
    const auto* screen = dynamic_cast<const GameOverState*>(stack.getTop());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GameProgress::finalScore, 1234);
    EXPECT_EQ(screen->getScoreText().getString().toAnsiString(), "Score: 1234");

    // An escape leaves its mark until the screen is left.
    GameProgress::escaped = true;
    run(100);
    key.key.code = sf::Keyboard::Space;
    stack.handleEvent(key);
    EXPECT_EQ(dynamic_cast<const GameOverState*>(stack.getTop()), nullptr) << "the screen has been left";
    EXPECT_EQ(gameData().players[0].score, 1234u);
    EXPECT_FALSE(GameProgress::escaped) << "the next run must not start escaped";
}
} // namespace
