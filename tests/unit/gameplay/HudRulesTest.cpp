#include "CastleGrid.hpp"
#include "Category.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "HudEvents.hpp"
#include "HudRules.hpp"
#include "KeptState.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes down what the rules ask for, in order.
struct EventLog : HudEvents
{
    // Position and colour are not logged, so the expectations hold only the wording and whether
    // the text grows.
    void showMessage(const std::string& text, sf::Vector2f, sf::Color, bool grow) override
    {
        log.push_back((grow ? "grow " : "message ") + text);
    }
    void showCentredMessage(const std::string& text) override { log.push_back("centre " + text); }
    void requestGameOver() override { log.push_back("game over screen"); }
    void changeRoom(const Notification::RequestEvent& request) override
    {
        log.push_back("exit " + std::to_string(request.side));
    }
    void sendGameFlow(Notification::GameAction action) override
    {
        log.push_back("flow " + std::to_string(static_cast<int>(action)));
    }
    std::vector<std::string> log;
};

// The rules learn who died from the payload's category, since the tests pass a null node to
// onNotify.
Notification playerDied()
{
    Notification n = Notification::node(Notification::NodeAction::Died);
    n.payload.node.category = Category::PlayerOne;
    return n;
}

// The text is the same for each request; a room exit is logged by its side alone, the message
// requests by this text.
Notification request(std::uint32_t category, std::int32_t side = 0)
{
    Notification n = Notification::request(category);
    n.payload.request.side = side;
    n.payload.request.setText("Room cleaned");
    return n;
}

class HudRulesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameProgress::resetToProgramStart();
        GameProgress::startNewRun();
        resetGrid();
    }
    void TearDown() override { GameProgress::resetToProgramStart(); }

    GameData data;
    EventLog events;

private:
    KeptCastle m_castle;
};

// The rules alone, without a state stack: the run's end goes out once,
// and no room exit is let through after it.
TEST_F(HudRulesTest, RunEndIsAskedForOnceAndStopsRoomExits)
{
    // With no lives left, the death further down ends the run.
    GameProgress::lives = 0;
    HudRules rules(data, events, {12, 7}, true);
    rules.onNotify(nullptr, request(Category::RoomExit, 2));
    rules.onNotify(nullptr, request(Category::CentreText));
    EXPECT_EQ(events.log, (std::vector<std::string>{"exit 2", "centre Room cleaned"}));
    events.log.clear();

    const std::string playerOneOut = "flow " + std::to_string(static_cast<int>(Notification::GameAction::PlayerOneOut));
    rules.onNotify(nullptr, playerDied());
    EXPECT_EQ(events.log, (std::vector<std::string>{playerOneOut, "message Game Over", "game over screen"}));
    events.log.clear();

    // Exit 5 must be missing from the log while the floating text still arrives, so only exits are
    // held back. The update with three enemies must not ask for the game over screen again.
    rules.onNotify(nullptr, request(Category::RoomExit, 5));
    rules.onNotify(nullptr, request(Category::FloatingText));
    rules.setEnemyCount(3);
    rules.update(1.f / 60.f);
    EXPECT_EQ(events.log, (std::vector<std::string>{"message Room cleaned"}));
}

// What the strip shows is decided by the rules after each step.
TEST_F(HudRulesTest, StripDecisions)
{
    struct Case
    {
        std::int32_t health, maxHealth, upgrades;
        int barWidth;
        bool low;
        std::int32_t markWidth;
    };
    // The bar is 2 px per health point, held between 0 and 200: 19 gives 38, 130 gives 200 and -5
    // gives 0. Health counts as low below 20, so 20 itself does not. The mark is 30 px per
    // upgrade.
    const Case cases[] = {
        {130, 100, 1, 200, false, 30}, {19, 100, 3, 38, true, 90}, {20, 100, 3, 40, false, 90},
        {0, 0, 0, 0, true, 0},         {-5, 100, 1, 0, true, 30},
    };
    HudRules rules(data, events, {12, 7}, true);
    // One rules object serves all rows, so a value kept from the row before would show up as a
    // failure.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.health);
        GameProgress::health = c.health;
        GameProgress::maxHealth = c.maxHealth;
        GameProgress::healthUpgrades = c.upgrades;
        rules.update(1.f / 60.f);
        EXPECT_EQ(rules.healthBarWidth(), c.barWidth);
        EXPECT_EQ(rules.isHealthLow(), c.low);
        EXPECT_EQ(rules.healthMaximumWidth(), c.markWidth);
    }
}

TEST_F(HudRulesTest, TimedPicturesFadeByTheirTimers)
{
    GameProgress::lives = 0;
    GameProgress::level = 4;
    HudRules rules(data, events, {12, 7}, true);
    // Having no lives is not enough to show the picture; its timer starts with the death.
    EXPECT_EQ(rules.gameOverAlpha(), 0);
    EXPECT_EQ(rules.gameOverScale(), 0.f);

    GameProgress::damageFlash = true;
    GameProgress::levelUp = true;
    rules.onNotify(nullptr, playerDied());
    // The level changes after the flag is raised, and the banner must show 5, the value at the
    // update.
    GameProgress::level = 5;
    rules.update(0.5f);
    EXPECT_EQ(rules.bloodAlpha(), 127);
    EXPECT_EQ(rules.levelUpLevel(), 5);
    // 9.5 seconds left: 300 - 9.5 x 25.5 = 57.75.
    EXPECT_EQ(rules.gameOverAlpha(), 57);
    EXPECT_NEAR(rules.gameOverScale(), 57.75f / 200.f, 1e-4f);

    // Twenty seconds overshoot the timers, which must stop at zero: 300 - 0 is capped to an alpha
    // of 255, and 300 / 200 to a scale of 1.
    rules.update(20.f);
    EXPECT_EQ(rules.getBloodTime(), 0.f);
    EXPECT_EQ(rules.bloodAlpha(), 0);
    EXPECT_EQ(rules.gameOverAlpha(), 255);
    EXPECT_EQ(rules.gameOverScale(), 1.f);

    // Once the banner has gone, the level it shows stays as it was.
    GameProgress::level = 6;
    rules.update(0.5f);
    EXPECT_EQ(rules.levelUpLevel(), 5);
}
} // namespace
