#include "CastleGrid.hpp"
#include "Category.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "ItemTable.hpp"
#include "ItemType.hpp"
#include "KeptState.hpp"
#include "ScoreBoard.hpp"
#include "Settings.hpp"
#include "StateStack.hpp"
#include "Util.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Text.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
namespace Side = RoomExitSide;

// The stack constructs the stub screens itself and passes them just a stack and a context, so they
// have no other way to reach the fixture's list. It points at the fixture's built member from the
// fixture constructor until TearDown.
std::vector<StateId>* builtStates = nullptr;

// Stands in for the screens the HUD asks for; it only notes that it was built.
template <StateId Id>
class StubState : public State
{
public:
    StubState(StateStack& stack, Context context) : State(stack, context) { builtStates->push_back(Id); }
    bool handleEvent(const sf::Event&) override { return true; }
    bool update(float) override { return true; }
    void draw() override {}
};

// Collects the game-flow notifications that the board sends out, in order. The type is tested
// before payload.game is read, so notifications of other types leave no trace here.
struct FlowRecorder : Observer
{
    void onNotify(const Subject*, const Notification& n) override
    {
        if (n.type == Notification::Type::Game)
            actions.push_back(n.payload.game.action);
    }
    int count(Notification::GameAction action) const
    {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matches.
        for (auto a : actions)
            n += a == action;
        return n;
    }
    std::vector<Notification::GameAction> actions;
};

// Senders are only compared by address; any subjects will do.
struct FakeNode : Subject
{
};

// The default x of 960 is the middle of the 1920 wide view, where a message is not shifted
// sideways, so tests that do not care about position get an unmoved text. itemType matters for
// PickUpCode::Item, whose message names the item.
Notification pickUp(std::int32_t code, sf::Vector2f at = {960.f, 500.f}, std::int32_t player = 1,
                    std::int32_t itemType = 0)
{
    Notification n = Notification::player(Notification::PlayerAction::PickUp, player);
    n.payload.player.value = code;
    n.payload.player.position = at;
    n.itemType = itemType;
    return n;
}

// Builds a node report without a sender; send() takes the sender separately, because deaths are
// told apart by the address of the node that reports them.
Notification nodeEvent(Notification::NodeAction action, std::uint32_t category, sf::Vector2f at = {700.f, 600.f})
{
    Notification n = Notification::node(action);
    n.payload.node.category = category;
    n.payload.node.position = at;
    return n;
}

// The block is the killer and goes into category, the crushed node goes into otherCategory. The
// tests use detail 1 for a crush credited to the player and 0 for an uncredited one; a detail of 2
// has no effect on the board.
Notification blockKill(std::int32_t detail, std::uint32_t victim)
{
    Notification n = nodeEvent(Notification::NodeAction::Killed, Category::Block);
    n.payload.node.otherCategory = victim;
    n.payload.node.detail = detail;
    return n;
}

// Sides 1 to 4 lead left, right, up and down to the neighbouring room. Side 5 leads to the room
// given in the last parameter, which the other sides do not use, so it can stay at its default of
// (0, 0).
Notification roomExit(std::int32_t side, sf::Vector2f at, sf::Vector2i room = {})
{
    Notification n = Notification::request(Category::RoomExit);
    n.payload.request.side = side;
    n.payload.request.at = at;
    n.payload.request.room = room;
    return n;
}

// toAnsiString converts by the current locale, so this suits plain ASCII texts. Accented Spanish
// messages are compared as sf::String instead.
std::string shown(const sf::Text& text)
{
    return text.getString().toAnsiString();
}

class ScoreBoardTest : public testing::Test
{
protected:
    ScoreBoardTest() : stack(makeContext())
    {
        builtStates = &built;
        stack.registerState<StubState<StateId::Game>>(StateId::Game);
        stack.registerState<StubState<StateId::GameOver>>(StateId::GameOver);
    }

    void SetUp() override
    {
        // The full reset comes first and the new run starts on top of it, so values left by an
        // earlier test cannot leak into this one.
        GameProgress::resetToProgramStart();
        GameProgress::startNewRun();
        resetGrid();
        resetSettings();
        initItemTable(true);
        // Index 0, room (12, 7), is the current room. The next four are its left, right, upper and
        // lower neighbours, and the last three are far rooms reached by teleport or by a pending
        // room.
        data.roomFiles = {"room_12_7.vqm", "room_11_7.vqm", "room_13_7.vqm", "room_12_6.vqm",
                          "room_12_8.vqm", "room_5_9.vqm",  "room_20_4.vqm", "room_3_25.vqm"};
        data.currentRoom = 0;
    }

    void TearDown() override
    {
        GameProgress::resetToProgramStart();
        resetSettings();
        builtStates = nullptr;
    }

    // Returns a fresh context on each call, but with the same data pointer, so the stack, the
    // board and the test see one GameData.
    State::Context makeContext()
    {
        State::Context context;
        context.data = &data;
        // This size puts the view centre at (960, 540), the place where centred messages are
        // expected.
        context.view.reset({0.f, 0.f, 1920.f, 1080.f});
        return context;
    }

    // Replaces the current board. The new one is constructed before the old one is destroyed, and
    // references to the old board or its messages are invalid afterwards. Globals that the board
    // reads at its start, such as the running score, must be set before this call.
    ScoreBoard& build()
    {
        hud = std::make_unique<ScoreBoard>(stack, makeContext());
        // The recorder is attached after construction, so it cannot see anything sent from the
        // constructor. It is also not emptied here, so its list spans all boards of a test.
        hud->addObserver(&flow);
        return *hud;
    }

    // Calls the handler directly instead of going through a subject, so a test can pass any
    // address as the sender, or none.
    void send(const Notification& n, const Subject* sender = nullptr) { hud->onNotify(sender, n); }

    // What the stack did with the requests of the pass that just ended.
    std::vector<StateId> applied()
    {
        // Requests are queued by the stack, so nothing is built before this call. Clearing the
        // list afterwards makes each call report just what was built since the previous one, which
        // lets table tests call it once per case.
        stack.applyPendingChanges();
        std::vector<StateId> result = built;
        built.clear();
        return result;
    }

    const ScoreBoard::Message& lastMessage() const
    {
        // EXPECT is used because an ASSERT macro returns without a value and so does not compile
        // in a function that returns a reference.
        EXPECT_FALSE(hud->getMessages().empty());
        return hud->getMessages().back();
    }

    // The column comes first, as in the file names: room_12_7.vqm belongs to cell(12, 7).
    CastleCell& cell(int x, int y) { return castleGrid[x][y]; }

    // First, so that they are taken before anything else is built.
    KeptCastle keptCastle;
    KeptItemTable keptItems;
    GameData data;
    std::vector<StateId> built;
    StateStack stack;
    FlowRecorder flow;
    std::unique_ptr<ScoreBoard> hud;
};

// ------------------------------------------------------------------ scoring

TEST_F(ScoreBoardTest, PickUpScoringTable)
{
    struct Case
    {
        std::int32_t code;
        std::int32_t itemType;
        bool english;
        std::uint32_t points;
        std::string message;
        // Whether the pick-up counts in powerUpsPicked. This does not follow from the points:
        // LoseLife scores 0 and counts, while Lever scores 300 and does not.
        bool powerUp;
    };
    // The leading 2 in the first message is extraLivesPerPickUp as set in the loop. The last row
    // has a code that matches no named pick-up: it still scores 100 and shows the bare number. In
    // the Spanish text the escape \xF3 ends by itself before the n, because n is not a hexadecimal
    // digit.
    const Case cases[] = {
        {PickUpCode::ExtraLife, 0, true, 200, "2 Extra lifes +200", true},
        {PickUpCode::SuperJump, 0, true, 50, "Super Jump +50", true},
        {PickUpCode::ReducedJump, 0, false, 0, "Reducci\xF3n Salto +0", true},
        {PickUpCode::ReducedSpeed, 0, true, 0, "Reduced Speed +0", true},
        {PickUpCode::SuperStrength, 0, false, 100, "Super Fuerza +100", true},
        {PickUpCode::Health, 0, true, 40, "Health +40", true},
        {PickUpCode::Health2, 0, true, 80, "Health +80", true},
        {PickUpCode::Invincible, 0, true, 150, "Invincible +150", true},
        {PickUpCode::Item, 13, true, 1000, "Picked up item Red_ring +1000", false},
        {PickUpCode::Item, 13, false, 1000, "Objeto recogido Anillo rojo +1000", false},
        {PickUpCode::Teleporter, 0, true, 100, "+100", false},
        {PickUpCode::LoseLife, 0, false, 0, "Muerta +0", true},
        {PickUpCode::KillEnemies, 0, true, 200, "Dead enemies +200", true},
        {PickUpCode::GhostPower, 0, true, 500, "Ghost Power +500", true},
        {PickUpCode::MegaImmunity, 0, true, 500, "Mega-Invincible +500", true},
        {PickUpCode::Lever, 0, true, 300, "Lever actuated +300", false},
        {77, 0, true, 100, "+100", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The flag and the table are switched together, because the item name in a message comes
        // from a table filled for one language.
        englishLanguage = c.english;
        initItemTable(c.english);
        // Set before build(), so that each case starts again from 1000 and points do not add up
        // across the table. Picking up item 13, for example, must give 1000 + 1000 = 2000 both in
        // the board and in the running score.
        GameProgress::runningScore = 1000;
        GameProgress::powerUpsPicked = 4;
        GameProgress::extraLivesPerPickUp = 2;
        ScoreBoard& board = build();
        send(pickUp(c.code, {960.f, 500.f}, 1, c.itemType));

        EXPECT_EQ(board.getScore(), 1000 + c.points);
        EXPECT_EQ(GameProgress::runningScore, static_cast<std::int32_t>(1000 + c.points));
        EXPECT_EQ(GameProgress::powerUpsPicked, c.powerUp ? 5u : 4u);
        ASSERT_EQ(board.getMessages().size(), 1u);
        // Compared as sf::String after decoding from Windows-1252, so the accented letter is
        // checked as a character and not through the locale.
        EXPECT_EQ(lastMessage().getText().getString(), Util::String::fromWindows1252(c.message));
        EXPECT_EQ(lastMessage().getText().getFillColor(), sf::Color::Yellow);
        EXPECT_FALSE(lastMessage().isGrowing());
        // The points text is read after a step of the board, so this also covers the way from the
        // score to the strip.
        board.update(1.f / 60.f);
        EXPECT_EQ(shown(board.getText(ScoreBoard::TextElement::Points)), std::to_string(1000 + c.points));
    }
}

TEST_F(ScoreBoardTest, PickUpEffectsOnLivesCellsAndStatistics)
{
    // Three lives per pick-up on top of four gives seven, and the board's own count must agree
    // with the global one. The pick-up is also noted in the cell of the current room, (12, 7).
    GameProgress::extraLivesPerPickUp = 3;
    GameProgress::lives = 4;
    ScoreBoard& board = build();
    send(pickUp(PickUpCode::ExtraLife));
    EXPECT_EQ(board.getLivesShown(), 7);
    EXPECT_EQ(GameProgress::lives, 7);
    EXPECT_EQ(cell(12, 7).extraLifeTaken, 1);
    EXPECT_TRUE(GameProgress::extraLifeTakenInRoom);

    GameProgress::exitsUnblocked = 2;
    send(pickUp(PickUpCode::Lever));
    EXPECT_EQ(GameProgress::exitsUnblocked, 3u);

    // Player two's pick-ups score on its own account.
    const std::uint32_t before = board.getScore();
    send(pickUp(PickUpCode::Teleporter, {960.f, 500.f}, 2));
    // A teleporter is worth 100 points to player one, so an unchanged score shows that the player
    // number is checked.
    EXPECT_EQ(board.getScore(), before);
}

TEST_F(ScoreBoardTest, BlockKillsByCredit)
{
    // The first board goes from 100 to 600 for a credited enemy. Crushing player one adds nothing.
    // The second board starts from the 600 left in runningScore, and crushing player two brings it
    // to 700 and adds a life, from 2 to 3.
    GameProgress::runningScore = 100;
    ScoreBoard& board = build();
    send(blockKill(1, Category::Npc));
    EXPECT_EQ(board.getScore(), 600u);
    EXPECT_EQ(GameProgress::runningScore, 600);
    EXPECT_EQ(shown(lastMessage().getText()), "500");

    send(blockKill(1, Category::PlayerOne));
    EXPECT_EQ(board.getScore(), 600u);
    EXPECT_EQ(shown(lastMessage().getText()), "Suicide");

    GameProgress::lives = 2;
    ScoreBoard& second = build();
    send(blockKill(1, Category::PlayerTwo));
    EXPECT_EQ(second.getScore(), 700u);
    EXPECT_EQ(GameProgress::lives, 3);
    EXPECT_EQ(shown(lastMessage().getText()), "100");

    send(blockKill(0, Category::HatDropped));
    EXPECT_EQ(shown(lastMessage().getText()), "-");
    // Detail 2 is neither credited nor uncredited and must do nothing, not even show a message:
    // the second board keeps its two, "100" and "-".
    send(blockKill(2, Category::Npc));
    EXPECT_EQ(second.getScore(), 700u);
    EXPECT_EQ(second.getMessages().size(), 2u);
}

// ------------------------------------------------------------------ run end

TEST_F(ScoreBoardTest, RunEndsByDeathWithOneRequest)
{
    // One life left allows one more death. The first takes lives to 0 and the run goes on, the
    // second takes them to -1 and ends it.
    GameProgress::lives = 1;
    GameProgress::runningScore = 2500;
    GameProgress::deaths = 3;
    ScoreBoard& board = build();
    board.setEnemyCount(3);
    EXPECT_TRUE(applied().empty());

    // Two nodes are needed because a repeated death from the same address counts once. With a
    // single node the second report would be ignored and the run would not end.
    FakeNode first, second;
    send(nodeEvent(Notification::NodeAction::Died, Category::PlayerOne), &first);
    EXPECT_EQ(GameProgress::lives, 0);
    EXPECT_EQ(shown(lastMessage().getText()), "Last life !!!");
    EXPECT_EQ(lastMessage().getText().getFillColor(), sf::Color(241, 96, 0, 255));
    EXPECT_TRUE(applied().empty());

    send(nodeEvent(Notification::NodeAction::Died, Category::PlayerOne), &second);
    EXPECT_EQ(GameProgress::lives, -1);
    EXPECT_EQ(GameProgress::deaths, 5u);
    EXPECT_EQ(shown(lastMessage().getText()), "Game Over");
    EXPECT_EQ(flow.count(Notification::GameAction::PlayerOneOut), 1);
    // The running score moves into the final score and is then cleared. Anything that ended the
    // run again would therefore overwrite 2500 with 0, which the checks further down would notice.
    EXPECT_EQ(GameProgress::finalScore, 2500);
    EXPECT_EQ(GameProgress::runningScore, 0);
    EXPECT_EQ(board.getGameOverTime(), 10.f);
    EXPECT_FALSE(data.players[0].active);
    EXPECT_EQ(data.players[0].lives, -1);
    // After a death the player record holds a score of 0. After an escape it holds the score
    // reached before the bonus.
    EXPECT_EQ(data.players[0].score, 0u);
    EXPECT_EQ(data.players[1].lives, -1);

    // The room keeps running under the game-over screen: enemies come and
    // go, a released block still crushes one, the dead body is reported
    // again. None of it asks for a second screen or touches the final score.
    FakeNode enemy;
    send(nodeEvent(Notification::NodeAction::Added, Category::Npc), &enemy);
    send(nodeEvent(Notification::NodeAction::Died, Category::Npc), &enemy);
    send(blockKill(1, Category::Npc));
    send(nodeEvent(Notification::NodeAction::Died, Category::PlayerOne), &second);
    board.setEnemyCount(3);
    board.update(1.f / 60.f);
    // The GameOver request was made by the second death but is carried out only here, after the
    // later events had their chance to add another. An exact one-element list rules out both a
    // duplicate and a different screen.
    EXPECT_EQ(applied(), std::vector<StateId>{StateId::GameOver});
    EXPECT_EQ(GameProgress::finalScore, 2500);
    EXPECT_EQ(GameProgress::runningScore, 0);
    EXPECT_EQ(GameProgress::lives, -1);
    EXPECT_EQ(GameProgress::deaths, 5u);
    // The enemy's death is still counted although the run is over; the credited crush adds no
    // second kill and no points.
    EXPECT_EQ(board.getEnemiesKilled(), 1);
    EXPECT_EQ(flow.count(Notification::GameAction::PlayerOneOut), 1);
}

TEST_F(ScoreBoardTest, RunEndsByEscapeWithOneRequest)
{
    // With lives at 0 a further death would normally end the run, which makes the death sent after
    // the escape a real test of the guard.
    GameProgress::lives = 0;
    GameProgress::runningScore = 700;
    GameProgress::powerUpsPicked = 1;
    ScoreBoard& board = build();
    send(pickUp(PickUpCode::Escape, {300.f, 800.f}));

    EXPECT_TRUE(GameProgress::escaped);
    // The bonus goes into the final score: 700 + 5000 = 5700. The running score and the board's
    // own score are then both cleared.
    EXPECT_EQ(GameProgress::finalScore, 5700);
    EXPECT_EQ(GameProgress::runningScore, 0);
    EXPECT_EQ(board.getScore(), 0u);
    EXPECT_EQ(GameProgress::powerUpsPicked, 2u);
    EXPECT_EQ(shown(lastMessage().getText()), "Congratulations !! +5000");
    EXPECT_EQ(lastMessage().getText().getFillColor(), sf::Color::Yellow);
    EXPECT_EQ(flow.count(Notification::GameAction::PlayerOneOut), 1);
    // The records carry the score from before the bonus.
    EXPECT_TRUE(data.players[0].active);
    EXPECT_EQ(data.players[0].score, 700u);
    EXPECT_EQ(data.players[0].lives, 0);

    // Nothing that follows may end the run again or change its scores: a
    // second touch of the exit, a death on the last life, a credited crush,
    // a pick-up.
    FakeNode body;
    send(pickUp(PickUpCode::Escape));
    send(nodeEvent(Notification::NodeAction::Died, Category::PlayerOne), &body);
    send(blockKill(1, Category::Npc));
    send(pickUp(PickUpCode::Item, {960.f, 500.f}, 1, 13));
    board.update(1.f / 60.f);
    EXPECT_EQ(applied(), std::vector<StateId>{StateId::GameOver});
    EXPECT_EQ(GameProgress::finalScore, 5700);
    EXPECT_EQ(GameProgress::runningScore, 0);
    // Lives stay at 0 and the game-over time at 0, so the death after the escape neither took a
    // life nor started the game-over picture.
    EXPECT_EQ(GameProgress::lives, 0);
    EXPECT_EQ(board.getGameOverTime(), 0.f);
    EXPECT_EQ(flow.count(Notification::GameAction::PlayerOneOut), 1);
}

// Building the board, starting the game and setting the enemy count all happen with player one
// inactive. Together they must lead to a single GameOver request, with the running score of 40
// kept as the final score.
TEST_F(ScoreBoardTest, InactivePlayerOneEndsTheRunAtOnceAndOnlyOnce)
{
    data.players[0].active = false;
    GameProgress::runningScore = 40;
    ScoreBoard& board = build();
    board.notifyGameStart();
    board.setEnemyCount(2);
    EXPECT_EQ(board.getLivesShown(), -1);
    EXPECT_EQ(GameProgress::finalScore, 40);
    EXPECT_TRUE(flow.actions.empty());
    EXPECT_EQ(applied(), std::vector<StateId>{StateId::GameOver});
}

TEST_F(ScoreBoardTest, GameStartRevivesAnActivePlayer)
{
    GameProgress::lives = 3;
    ScoreBoard& board = build();
    board.notifyGameStart();
    // Compares the whole list, so the start must send PlayerOneIn once and nothing else.
    EXPECT_EQ(flow.actions, std::vector<Notification::GameAction>{Notification::GameAction::PlayerOneIn});
    // The room numbers come from the name of the current room file, room_12_7.vqm. The text has
    // two blanks after the word.
    EXPECT_EQ(shown(board.getText(ScoreBoard::TextElement::Room)), "Room  12 : 7");
}

// ----------------------------------------------------------- single deaths

TEST_F(ScoreBoardTest, ADeathReportedTwiceCountsOnce)
{
    GameProgress::lives = 5;
    ScoreBoard& board = build();
    board.setEnemyCount(4);
    FakeNode player, enemy;

    // The end-life key and a world kill in one step.
    send(nodeEvent(Notification::NodeAction::Died, Category::PlayerOne), &player);
    send(nodeEvent(Notification::NodeAction::Died, Category::PlayerOne), &player);
    EXPECT_EQ(GameProgress::lives, 4);
    EXPECT_EQ(GameProgress::deaths, 1u);

    // The kill-all power-up and a crush in one step.
    send(nodeEvent(Notification::NodeAction::Added, Category::Npc), &enemy);
    send(nodeEvent(Notification::NodeAction::Died, Category::Npc), &enemy);
    send(nodeEvent(Notification::NodeAction::Died, Category::Npc), &enemy);
    EXPECT_EQ(board.getEnemiesKilled(), 1);
    EXPECT_EQ(GameProgress::killedInRoom, 1);
    EXPECT_EQ(GameProgress::enemiesKilled, 1u);
    EXPECT_EQ(cell(12, 7).killedEnemies, 1);
    // The crush report that follows the repeated death takes nothing back:
    // the power-up's kill stands.
    send(blockKill(0, Category::Npc));
    EXPECT_EQ(board.getEnemiesKilled(), 1);

    // A new node at a dead one's address is announced before it can die.
    send(nodeEvent(Notification::NodeAction::Added, Category::PlayerOne), &player);
    // Without the Added report just before, this death would look like another repeat and the
    // player would keep four lives.
    send(nodeEvent(Notification::NodeAction::Died, Category::PlayerOne), &player);
    EXPECT_EQ(GameProgress::lives, 3);
    send(nodeEvent(Notification::NodeAction::Added, Category::Npc), &enemy);
    send(nodeEvent(Notification::NodeAction::Died, Category::Npc), &enemy);
    EXPECT_EQ(board.getEnemiesKilled(), 2);
}

// ------------------------------------------------------------ enemy counts

TEST_F(ScoreBoardTest, SpawningStopsWhenTheRoomTotalHasAppeared)
{
    ScoreBoard& board = build();
    // The count given here becomes the room total, and the number of enemies added is measured
    // against it.
    board.setEnemyCount(3);
    EXPECT_EQ(GameProgress::roomNpcTotal, 3);
    EXPECT_TRUE(GameProgress::cleanArmed);
    FakeNode enemies[3];
    for (int i = 0; i < 3; ++i)
    {
        // Checked before each arrival: with a total of 3 nothing may be sent after the first or
        // second enemy. The third arrival sends SpawningOff exactly once.
        EXPECT_EQ(flow.count(Notification::GameAction::SpawningOff), 0) << i;
        send(nodeEvent(Notification::NodeAction::Added, Category::Npc), &enemies[i]);
    }
    EXPECT_EQ(flow.count(Notification::GameAction::SpawningOff), 1);
    // Other nodes appearing do not count.
    send(nodeEvent(Notification::NodeAction::Added, Category::Block));
    EXPECT_EQ(board.getEnemiesAdded(), 3);
}

TEST_F(ScoreBoardTest, UncreditedCrushTakesBackOnlyTheDeathJustCounted)
{
    struct Case
    {
        const char* name;
        int enemiesBefore;     // added and killed before the crush
        bool deathBeforeCrush; // the crushed enemy's death comes right before
        bool stepBetween;      // the HUD updates between death and report
        int killedAfter;
        int addedAfter;
    };
    // The total is 3 in each row. In the first, one enemy was added and killed, and the crush
    // takes back both counts, giving 0 and 0. In the second there is nothing to take back and the
    // counts stay at 0. In the third, an update between death and report makes the death final. In
    // the fourth all three had appeared, so the kill stands at 1 and the added count at 3.
    const Case cases[] = {
        {"crush while spawning", 1, true, false, 0, 0},
        {"report alone cannot wrap", 0, false, false, 0, 0},
        {"report in a later step", 1, true, true, 1, 1},
        {"after all enemies appeared", 3, true, false, 1, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The kill count is also stored in the grid cell, which a new board does not clear, so it
        // must be reset for each case.
        resetGrid();
        ScoreBoard& board = build();
        board.setEnemyCount(3);
        // Each node is allocated on its own because its address is its identity. Nodes stored
        // directly in the vector would move when it grows.
        std::vector<std::unique_ptr<FakeNode>> enemies;
        // This loop only adds enemies. At most one death follows, that of the last one added.
        for (int i = 0; i < c.enemiesBefore; ++i)
        {
            enemies.push_back(std::make_unique<FakeNode>());
            send(nodeEvent(Notification::NodeAction::Added, Category::Npc), enemies.back().get());
        }
        if (c.deathBeforeCrush)
            send(nodeEvent(Notification::NodeAction::Died, Category::Npc), enemies.back().get());
        if (c.stepBetween)
            board.update(1.f / 60.f);
        send(blockKill(0, Category::Npc));
        board.update(1.f / 60.f);

        EXPECT_EQ(board.getEnemiesKilled(), c.killedAfter);
        EXPECT_EQ(board.getEnemiesAdded(), c.addedAfter);
        EXPECT_EQ(GameProgress::killedInRoom, c.killedAfter);
        EXPECT_EQ(cell(12, 7).killedEnemies, c.killedAfter);
        // The strip shows the enemies left, so taking a kill back raises it again: 3 - 0 = 3 in
        // the first row, 3 - 1 = 2 in the last.
        EXPECT_EQ(shown(board.getText(ScoreBoard::TextElement::Enemies)), std::to_string(3 - c.killedAfter));
        EXPECT_EQ(shown(board.getMessages().back().getText()), "-");
    }
}

TEST_F(ScoreBoardTest, ReplacementAfterAnUncreditedCrushCompletesTheRoom)
{
    ScoreBoard& board = build();
    // With a total of 2, the first enemy is added and killed, then the uncredited crush sets both
    // counts back to 0. The second enemy makes one added and the third makes two, which stops the
    // spawning. Their deaths bring the room's kills to 2, equal to the total, so the room can
    // still be completed.
    board.setEnemyCount(2);
    FakeNode a, b, c;
    send(nodeEvent(Notification::NodeAction::Added, Category::Npc), &a);
    send(nodeEvent(Notification::NodeAction::Died, Category::Npc), &a);
    send(blockKill(0, Category::Npc));
    send(nodeEvent(Notification::NodeAction::Added, Category::Npc), &b);
    EXPECT_EQ(flow.count(Notification::GameAction::SpawningOff), 0);
    send(nodeEvent(Notification::NodeAction::Added, Category::Npc), &c);
    EXPECT_EQ(flow.count(Notification::GameAction::SpawningOff), 1);
    send(nodeEvent(Notification::NodeAction::Died, Category::Npc), &b);
    send(nodeEvent(Notification::NodeAction::Died, Category::Npc), &c);
    EXPECT_EQ(GameProgress::killedInRoom, GameProgress::roomNpcTotal);
    EXPECT_EQ(GameProgress::enemiesKilled, 3u); // every death stays in the run's statistics
}

// ----------------------------------------------------------------- messages

TEST_F(ScoreBoardTest, MessagesMoveInFromTheSides)
{
    struct Case
    {
        float x;
        float expectedX;
    };
    // A message starting near a side is moved 32 pixels towards the middle: 100 becomes 132 and
    // 1500 becomes 1468. The last two rows are the edges of the middle band, and 500 and 1420
    // themselves are not moved.
    const Case cases[] = {{100.f, 132.f}, {1500.f, 1468.f}, {960.f, 960.f}, {500.f, 500.f}, {1420.f, 1420.f}};
    build();
    for (const Case& c : cases)
    {
        send(pickUp(PickUpCode::Teleporter, {c.x, 300.f}));
        EXPECT_EQ(lastMessage().getText().getPosition(), sf::Vector2f(c.expectedX, 300.f)) << c.x;
    }
}

TEST_F(ScoreBoardTest, MessagesRiseFadeAndGo)
{
    ScoreBoard& board = build();
    Notification floating = Notification::request(Category::FloatingText);
    floating.payload.request.at = {960.f, 400.f};
    floating.payload.request.setText("Room cleaned");
    send(floating);
    // No position is given for this kind of message; the board puts it at the view centre, (960,
    // 540), and it grows in place instead of rising.
    Notification centred = Notification::request(Category::CentreText);
    centred.payload.request.setText("Exit block removed");
    send(centred);
    ASSERT_EQ(board.getMessages().size(), 2u);
    // The oldest message is at the front. No message is added after these references are taken, so
    // the loop below can watch the same two over time.
    const ScoreBoard::Message& rising = board.getMessages().front();
    const ScoreBoard::Message& growing = board.getMessages().back();
    EXPECT_EQ(growing.getText().getPosition(), sf::Vector2f(960.f, 540.f));
    EXPECT_EQ(growing.getText().getFillColor(), sf::Color::Yellow);
    EXPECT_TRUE(growing.isGrowing());

    const float dt = 1.f / 60.f;
    // Sixty steps make one second.
    for (int i = 0; i < 60; ++i)
        board.update(dt);
    EXPECT_LT(rising.getText().getPosition().y, 400.f - 50.f);
    EXPECT_GT(growing.getText().getScale().x, 1.4f);
    EXPECT_EQ(growing.getText().getPosition(), sf::Vector2f(960.f, 540.f));
    // After one second, 0.4 of a 1.3 second fade has passed: 1 - 0.4 / 1.3 is about 0.692, and
    // times 255 that is about 176.5. The margin of 2 absorbs the whole-number alpha and the summed
    // time steps.
    EXPECT_NEAR(rising.getText().getFillColor().a, (1.f - 0.4f / 1.3f) * 255.f, 2.f);

    // 3.25 seconds of life; the message shows once more in the step its life
    // runs out and is gone at the next.
    for (int i = 60; i < 195; ++i)
        board.update(dt);
    EXPECT_EQ(board.getMessages().size(), 2u);
    board.update(dt);
    board.update(dt);
    EXPECT_TRUE(board.getMessages().empty());
}

// ---------------------------------------------------------------- the strip

TEST_F(ScoreBoardTest, HealthBarAndValues)
{
    struct Case
    {
        std::int32_t health;
        std::int32_t maxHealth;
        std::int32_t upgrades;
        std::int32_t healthAfter;
        int barWidth;
        sf::Color colour;
    };
    const sf::Color plain(255, 255, 255, 200), green(0, 255, 0, 200);
    const Case cases[] = {
        {130, 100, 1, 100, 200, green}, {19, 100, 3, 19, 38, plain}, {20, 100, 3, 20, 40, green},
        {75, 150, 2, 75, 100, green},   {0, 0, 1, 0, 0, plain},      {-5, 100, 1, -5, 0, plain},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.health);
        GameProgress::health = c.health;
        GameProgress::maxHealth = c.maxHealth;
        GameProgress::healthUpgrades = c.upgrades;
        ScoreBoard& board = build();
        board.update(1.f / 60.f);
        EXPECT_EQ(GameProgress::health, c.healthAfter);
        const sf::Sprite& bar = board.getSprite(ScoreBoard::SpriteElement::HealthBar);
        EXPECT_EQ(bar.getTextureRect(), sf::IntRect(0, 0, c.barWidth, 33));
        EXPECT_EQ(bar.getColor(), c.colour);
        EXPECT_EQ(board.getSprite(ScoreBoard::SpriteElement::HealthMaximum).getTextureRect(),
                  sf::IntRect(0, 0, c.upgrades * 30, 9));
        const sf::Text& value = board.getText(ScoreBoard::TextElement::Health);
        EXPECT_EQ(shown(value), std::to_string(c.healthAfter));
        EXPECT_EQ(value.getPosition(), sf::Vector2f(171.f + c.barWidth, 17.f));
    }
}

TEST_F(ScoreBoardTest, ValueTexts)
{
    GameProgress::lives = 2;
    GameProgress::level = 14;
    GameProgress::runningScore = 350;
    ScoreBoard& board = build();
    board.setEnemyCount(2);
    FakeNode a, b, c;
    // Three nodes with different addresses, so three deaths count against a total of 2. The
    // enemies text is not held at zero and shows -1.
    for (FakeNode* enemy : {&a, &b, &c})
        send(nodeEvent(Notification::NodeAction::Died, Category::Npc), enemy);
    // Changed directly in the global after the board was built with 2 lives. The text still
    // follows it, but a negative value is shown as 0.
    GameProgress::lives = -1;
    board.update(1.f / 60.f);
    EXPECT_EQ(shown(board.getText(ScoreBoard::TextElement::Lives)), "0");
    EXPECT_EQ(shown(board.getText(ScoreBoard::TextElement::Points)), "350");
    EXPECT_EQ(shown(board.getText(ScoreBoard::TextElement::Level)), "14");
    EXPECT_EQ(shown(board.getText(ScoreBoard::TextElement::Enemies)), "-1");
}

TEST_F(ScoreBoardTest, TimedPictures)
{
    ScoreBoard& board = build();
    // The two flags act as one-time signals: the next update starts the matching picture and
    // lowers the flag, so it is not started again in each step.
    GameProgress::levelUp = true;
    GameProgress::damageFlash = true;
    GameProgress::level = 9;
    board.update(0.25f);
    EXPECT_FALSE(GameProgress::levelUp);
    EXPECT_FALSE(GameProgress::damageFlash);
    // The step that starts a picture already uses up its own time: 8 - 0.25 = 7.75 for the
    // level-up and 1 - 0.25 = 0.75 for the blood. The overlay's alpha follows the time left, 0.75
    // * 255 = 191.25, stored as 191.
    EXPECT_FLOAT_EQ(board.getLevelUpTime(), 7.75f);
    EXPECT_EQ(shown(board.getText(ScoreBoard::TextElement::LevelUpValue)), "9");
    EXPECT_FLOAT_EQ(board.getBloodTime(), 0.75f);
    EXPECT_EQ(board.getSprite(ScoreBoard::SpriteElement::DamageOverlay).getColor().a, 191);
    board.update(1.f);
    EXPECT_EQ(board.getBloodTime(), 0.f);
    // One second was already taken by the update before, leaving 6.75. Seven more would give
    // -0.25, so an exact 0 shows that the time is held at zero.
    for (int i = 0; i < 7; ++i)
        board.update(1.f);
    EXPECT_EQ(board.getLevelUpTime(), 0.f);

    // The game-over picture grows and fades in over ten seconds.
    GameProgress::lives = 0;
    ScoreBoard& dying = build();
    FakeNode body;
    send(nodeEvent(Notification::NodeAction::Died, Category::PlayerOne), &body);
    struct Sample
    {
        float after;
        int alpha;
        float scale;
    };
    const Sample samples[] = {{0.1f, 47, 0.2378f}, {6.1f, 200, 1.f}, {9.f, 255, 1.f}};
    float elapsed = 0.f;
    for (const Sample& s : samples)
    {
        // The samples hold times since the death, so the step is the difference to the previous
        // one: 0.1, then 6.0, then 2.9 seconds.
        dying.update(s.after - elapsed);
        elapsed = s.after;
        const sf::Sprite& picture = dying.getSprite(ScoreBoard::SpriteElement::GameOver);
        EXPECT_NEAR(picture.getColor().a, s.alpha, 1) << s.after;
        EXPECT_NEAR(picture.getScale().x, s.scale, 0.005f) << s.after;
    }
}

TEST_F(ScoreBoardTest, RoomProgressGoesIntoTheCastleCells)
{
    struct Case
    {
        std::int32_t blockedExit;
        int nx, ny;
    };
    // A blocked exit is numbered 1 up, 2 right, 3 down and 4 left, which differs from the sides of
    // a room exit, where 1 is left and 3 is up. The values 0 and 9 name no neighbour, so those
    // rows give the room itself as its own partner.
    const Case cases[] = {{1, 12, 6}, {2, 13, 7}, {3, 12, 8}, {4, 11, 7}, {0, 12, 7}, {9, 12, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.blockedExit);
        resetGrid();
        cell(12, 7).blockedExit = c.blockedExit;
        cell(12, 7).typeBlock = LockCode::Lever;
        cell(12, 7).typeItemObject = ItemType::Lever;
        cell(c.nx, c.ny).typeItemObject = ItemType::Lever;
        cell(c.nx, c.ny).typeBlock = LockCode::Lever;
        // Both cells describe the same passage, each from its own side, so the neighbour holds the
        // opposite direction. Unblocking must clear the two together, or the way would stay shut
        // when seen from the other room.
        cell(c.nx, c.ny).blockedExit = Direction::opposite(c.blockedExit);
        ScoreBoard& board = build();
        // Raised after the board is built and consumed by the next update, which lowers it again.
        GameProgress::exitUnblockedInRoom = true;
        board.update(1.f / 60.f);
        EXPECT_FALSE(GameProgress::exitUnblockedInRoom);
        for (const CastleCell* side : {&cell(12, 7), &cell(c.nx, c.ny)})
        {
            EXPECT_EQ(side->blockRemoved, 1);
            EXPECT_EQ(side->typeBlock, 0);
            EXPECT_EQ(side->blockedExit, 0);
            EXPECT_EQ(side->itemTaken, 1);
            EXPECT_EQ(side->typeItemObject, 0);
        }
    }

    // An item taken with no exit involved: just the current cell is changed, and its item type is
    // cleared along with setting the taken mark.
    resetGrid();
    cell(12, 7).typeItemObject = 5;
    ScoreBoard& board = build();
    GameProgress::itemTakenInRoom = true;
    board.update(1.f / 60.f);
    EXPECT_FALSE(GameProgress::itemTakenInRoom);
    EXPECT_EQ(cell(12, 7).itemTaken, 1);
    EXPECT_EQ(cell(12, 7).typeItemObject, 0);
}

// ------------------------------------------------------------- room changes

TEST_F(ScoreBoardTest, ExitSideChoosesTargetAndSpawn)
{
    struct Case
    {
        std::int32_t side;
        sf::Vector2f at;
        sf::Vector2i room;
        std::string target;
        sf::Vector2f spawn;
        bool cancelsProtection;
    };
    const Case cases[] = {
        {Side::Left, {20.f, 600.f}, {}, "room_11_7.vqm", {1850.f, 595.f}, true},
        {Side::Right, {1900.f, 300.f}, {}, "room_13_7.vqm", {50.f, 295.f}, true},
        {Side::Top, {900.f, 10.f}, {}, "room_12_6.vqm", {800.f, 970.f}, true},
        {Side::Bottom, {900.f, 1070.f}, {}, "room_12_8.vqm", {900.f, 35.f}, true},
        {Side::Teleport, {400.f, 500.f}, {5, 9}, "room_5_9.vqm", {0.f, 0.f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        GameProgress::spawnProtectionCancel = false;
        data.currentRoom = 0;
        build();
        testing::internal::CaptureStdout();
        send(roomExit(c.side, c.at, c.room));
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(data.roomFiles[data.currentRoom], c.target);
        EXPECT_EQ(GameProgress::spawnPosition, c.spawn);
        EXPECT_EQ(GameProgress::spawnProtectionCancel, c.cancelsProtection);
        const sf::Vector2i target = ScoreBoard::roomCoordinates(data, data.currentRoom);
        EXPECT_EQ(out, "New room exist " + std::to_string(target.x) + ":" + std::to_string(target.y) + "\n");
        EXPECT_EQ(applied(), std::vector<StateId>{StateId::Game});
    }
}

TEST_F(ScoreBoardTest, PendingRoomBeatsEveryExit)
{
    for (std::int32_t side : {Side::Right, Side::Top, Side::Teleport})
    {
        SCOPED_TRACE(side);
        data.currentRoom = 0;
        GameProgress::pendingRoom = {20, 4};
        build();
        send(roomExit(side, {1900.f, 500.f}, {5, 9}));
        EXPECT_EQ(data.roomFiles[data.currentRoom], "room_20_4.vqm");
        EXPECT_EQ(GameProgress::spawnPosition, sf::Vector2f());
        EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u());
        EXPECT_EQ(applied(), std::vector<StateId>{StateId::Game});
    }
}

TEST_F(ScoreBoardTest, ExitsThatLeadNowhereChangeNothing)
{
    struct Case
    {
        const char* name;
        std::string current;
        std::int32_t side;
        sf::Vector2i room;
        sf::Vector2u pending;
    };
    const Case cases[] = {
        {"left of column 1", "room_1_7.vqm", Side::Left, {}, {}},
        {"above row 1", "room_4_1.vqm", Side::Top, {}, {}},
        {"teleport with x 0", "room_12_7.vqm", Side::Teleport, {0, 9}, {}},
        {"teleport with y 0", "room_12_7.vqm", Side::Teleport, {5, 0}, {}},
        {"no file to the left", "room_5_9.vqm", Side::Left, {}, {}},
        {"pending room without file", "room_12_7.vqm", Side::Right, {}, {30, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        data.roomFiles.push_back(c.current);
        data.currentRoom = static_cast<std::uint16_t>(data.roomFiles.size() - 1);
        const std::uint16_t before = data.currentRoom;
        GameProgress::pendingRoom = c.pending;
        GameProgress::spawnPosition = {1.f, 2.f};
        GameProgress::distance = 10.0;
        ScoreBoard& board = build();
        testing::internal::CaptureStdout();
        send(roomExit(c.side, {900.f, 500.f}, c.room));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(data.currentRoom, before);
        EXPECT_EQ(GameProgress::spawnPosition, sf::Vector2f(1.f, 2.f));
        EXPECT_EQ(GameProgress::distance, 10.0);
        EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u());
        EXPECT_TRUE(board.getMessages().empty());
        EXPECT_TRUE(applied().empty());
        data.roomFiles.pop_back();
    }
}

TEST_F(ScoreBoardTest, GhostsAreRefusedOnlyThroughSideDoors)
{
    struct Case
    {
        std::int32_t side;
        std::int32_t item;
        bool refused;
    };
    const Case cases[] = {
        {Side::Left, 5, true},       {Side::Right, 21, true}, {Side::Right, 31, true}, {Side::Left, 1, true},
        {Side::Right, 8, true},      {Side::Left, 19, true},  {Side::Top, 5, false},   {Side::Bottom, 21, false},
        {Side::Teleport, 31, false}, {Side::Right, 9, false}, {Side::Left, 18, false}, {Side::Right, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.side) + " into item " + std::to_string(c.item));
        resetGrid();
        for (sf::Vector2i room : {sf::Vector2i(11, 7), {13, 7}, {12, 6}, {12, 8}, {5, 9}})
            cell(room.x, room.y).typeItemObject = c.item;
        GameProgress::ghostPower = true;
        GameProgress::ghostUntilRooms = 50;
        GameProgress::pendingRoom = {};
        data.currentRoom = 0;
        ScoreBoard& board = build();
        testing::internal::CaptureStdout();
        send(roomExit(c.side, {30.f, 600.f}, {5, 9}));
        testing::internal::GetCapturedStdout();
        if (c.refused)
        {
            ASSERT_EQ(board.getMessages().size(), 1u);
            EXPECT_EQ(shown(lastMessage().getText()), "You cannot enter with the Ghost Power");
            EXPECT_EQ(lastMessage().getText().getFillColor(), sf::Color::White);
            EXPECT_EQ(data.currentRoom, 0);
            EXPECT_TRUE(applied().empty());
        }
        else
        {
            EXPECT_TRUE(board.getMessages().empty());
            EXPECT_NE(data.currentRoom, 0);
            EXPECT_EQ(applied(), std::vector<StateId>{StateId::Game});
        }
    }
}

// A ghost turned back at a side door has named the room it tried, and the
// room she stays in hands nothing over; a room chosen on the pause screen is
// used up all the same.
TEST_F(ScoreBoardTest, RefusedGhostSaysTheRoomAndHandsNothingOver)
{
    struct Case
    {
        const char* what;
        std::int32_t side;
        sf::Vector2u pending;
        const char* said;
    };
    const Case cases[] = {
        {"the left door", Side::Left, {}, "New room exist 11:7\n"},
        {"the right door to a room chosen on the pause screen", Side::Right, {5, 9}, "New room exist 5:9\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        resetGrid();
        cell(11, 7).typeItemObject = 5;
        cell(5, 9).typeItemObject = 21;
        cell(12, 7).current = 1;
        GameProgress::ghostPower = true;
        GameProgress::ghostUntilRooms = 1;
        GameProgress::roomsVisited = 3;
        GameProgress::pendingRoom = c.pending;
        GameProgress::spawnPosition = {1.f, 2.f};
        GameProgress::spawnProtectionCancel = false;
        GameProgress::distance = 10.0;
        data.currentRoom = 0;
        ScoreBoard& board = build();
        GameProgress::mutantKillsInRoom = 2;
        testing::internal::CaptureStdout();
        send(roomExit(c.side, {30.f, 600.f}));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said);
        EXPECT_EQ(board.getMessages().size(), 1u);
        EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u());
        EXPECT_EQ(GameProgress::spawnPosition, sf::Vector2f(1.f, 2.f));
        EXPECT_FALSE(GameProgress::spawnProtectionCancel);
        EXPECT_TRUE(GameProgress::ghostPower) << "its rooms are counted only on the way out";
        EXPECT_EQ(GameProgress::distance, 10.0);
        EXPECT_EQ(cell(12, 7).current, 1);
        EXPECT_EQ(cell(12, 7).killedMutants, 0);
        EXPECT_EQ(data.currentRoom, 0);
        EXPECT_TRUE(applied().empty());
    }
}

TEST_F(ScoreBoardTest, TwoExitsInOnePassMakeOneChange)
{
    build();
    // The first exit decides the target and the spawn, (50, 500 - 5). The second has a valid
    // target too, but is ignored because a change is already on its way.
    send(roomExit(2, {1900.f, 500.f}));
    send(roomExit(5, {1900.f, 500.f}, {5, 9}));
    EXPECT_EQ(data.roomFiles[data.currentRoom], "room_13_7.vqm");
    EXPECT_EQ(GameProgress::spawnPosition, sf::Vector2f(50.f, 495.f));
    EXPECT_EQ(applied(), std::vector<StateId>{StateId::Game});
    EXPECT_EQ(stack.size(), 1u);
}

TEST_F(ScoreBoardTest, RefusedExitDoesNotBlockTheNextOne)
{
    ScoreBoard& board = build();
    // Makes the left neighbour refuse the ghost, while the upper one stays free. The refusal must
    // not count as a change under way, or the second exit would be ignored as well.
    cell(11, 7).typeItemObject = 3;
    GameProgress::ghostPower = true;
    GameProgress::ghostUntilRooms = 9;
    testing::internal::CaptureStdout();
    send(roomExit(1, {10.f, 500.f}));
    send(roomExit(3, {900.f, 10.f}));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(board.getMessages().size(), 1u);
    EXPECT_EQ(data.roomFiles[data.currentRoom], "room_12_6.vqm");
    EXPECT_EQ(applied(), std::vector<StateId>{StateId::Game});
}

TEST_F(ScoreBoardTest, NoRoomChangeAfterTheRunEnded)
{
    // The next death ends the run. The teleport after it has a valid target, so an unchanged room
    // and a lone GameOver show that a finished run takes no exits.
    GameProgress::lives = 0;
    build();
    FakeNode body;
    send(nodeEvent(Notification::NodeAction::Died, Category::PlayerOne), &body);
    send(roomExit(5, {900.f, 500.f}, {5, 9}));
    EXPECT_EQ(data.currentRoom, 0);
    EXPECT_EQ(applied(), std::vector<StateId>{StateId::GameOver});
}

TEST_F(ScoreBoardTest, RoomChangeHandsOverPowersDistanceAndTheRoomLeft)
{
    struct Case
    {
        std::uint32_t visited;
        std::uint32_t until;
        bool ends;
    };
    // A power ends once the rooms visited reach its limit: 6 of 6 and 7 of 6 end it, 5 of 6 does
    // not. When it ends, the limit is set back to 0; otherwise it is carried over unchanged.
    const Case cases[] = {{6, 6, true}, {7, 6, true}, {5, 6, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.visited);
        resetGrid();
        data.currentRoom = 0;
        // Marks the room as the current one; leaving must clear the mark.
        cell(12, 7).current = 1;
        GameProgress::roomsVisited = c.visited;
        GameProgress::invincible = true;
        GameProgress::invincibleEnded = false;
        GameProgress::invincibleUntilRooms = c.until;
        GameProgress::ghostPower = true;
        GameProgress::ghostUntilRooms = c.until;
        GameProgress::distance = 100.0;
        GameProgress::entryPosition = {1000.f, 200.f};
        build();
        GameProgress::mutantKillsInRoom = 2;
        testing::internal::CaptureStdout();
        // 640 pixels in a straight line from the entry point.
        send(roomExit(4, {1000.f + 384.f, 200.f + 512.f}));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(GameProgress::invincible, !c.ends);
        EXPECT_EQ(GameProgress::invincibleEnded, c.ends);
        EXPECT_EQ(GameProgress::invincibleUntilRooms, c.ends ? 0u : c.until);
        EXPECT_EQ(GameProgress::ghostPower, !c.ends);
        EXPECT_EQ(GameProgress::ghostUntilRooms, c.ends ? 0u : c.until);
        // Each pixel counts one and a half: 100 + 640 * 1.5 = 1060.
        EXPECT_DOUBLE_EQ(GameProgress::distance, 1060.0);
        EXPECT_EQ(cell(12, 7).current, 0);
        // The mutants killed in this room are written to its own cell, since the board for the
        // next room starts afresh.
        EXPECT_EQ(cell(12, 7).killedMutants, 2);
        // Called for its effect alone: it carries out the waiting request, so the next round
        // starts with an empty queue.
        applied();
    }
}

// ------------------------------------------------------------- room names

TEST(RoomNames, FindAndParseRoundTrip)
{
    GameData data;
    // With an empty list, the search must report NoRoom and an index of 0 is already out of range.
    EXPECT_EQ(ScoreBoard::findRoomIndex(data, 3, 25), ScoreBoard::NoRoom);
    EXPECT_EQ(ScoreBoard::roomCoordinates(data, 0), sf::Vector2i());

    // The second name has an extra ending and must not match. The third and fourth are equal, so
    // index 2 is found and not 3. The fifth begins much like the third and must not be taken for
    // it.
    data.roomFiles = {"GameMap.ini",   "room_3_25.vqm.bak", "room_3_25.vqm",
                      "room_3_25.vqm", "room_30_25.vqm",    "room_12_7.vqm"};
    struct Case
    {
        std::uint32_t x, y;
        std::uint16_t index;
    };
    // Whole names only, the first match counts.
    const Case cases[] = {{3, 25, 2}, {30, 25, 4}, {12, 7, 5}, {3, 26, ScoreBoard::NoRoom}, {3, 2, ScoreBoard::NoRoom}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ScoreBoard::findRoomIndex(data, c.x, c.y), c.index) << c.x << "," << c.y;
        if (c.index != ScoreBoard::NoRoom)
        {
            EXPECT_EQ(ScoreBoard::roomCoordinates(data, c.index), sf::Vector2i(c.x, c.y));
        }
    }
    // Index 6 is one past the last name and 500 is far beyond it; both give (0, 0) instead of
    // reading outside the list.
    EXPECT_EQ(ScoreBoard::roomCoordinates(data, 6), sf::Vector2i());
    EXPECT_EQ(ScoreBoard::roomCoordinates(data, 500), sf::Vector2i());
    // A name that is no room name reads as (0, 0) instead of stopping the game.
    EXPECT_EQ(ScoreBoard::roomCoordinates(data, 0), sf::Vector2i());
}
} // namespace

namespace
{
TEST(InventoryStrip, OnlyCountedItemsTakeSlots)
{
    const KeptItemTable keptItems;
    initItemTable(true);
    using Slots = std::vector<ScoreBoard::InventorySlot>;
    auto slots = [](std::vector<ScoreBoard::HeldItem> items) { return ScoreBoard::inventorySlots(items); };
    auto same = [](const Slots& a, const Slots& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].itemId != b[i].itemId || a[i].x != b[i].x || a[i].count != b[i].count)
                return false;
        return true;
    };
    // The start items: the jumper takes no place.
    EXPECT_TRUE(same(slots({{11, 10}, {18, 8}, {17, 2}}), Slots{{11, 1870.f, 10}, {18, 1830.f, 8}}));
    // A spent torch leaves its slot empty; one torch shows without a number.
    EXPECT_TRUE(same(slots({{11, 0}, {18, 8}}), Slots{{11, 1870.f, 0}, {18, 1830.f, 8}}));
    EXPECT_TRUE(same(slots({{17, 2}, {18, 1}, {5, 1}, {99, 3}}), Slots{{18, 1870.f, 1}}));
    EXPECT_TRUE(slots({}).empty());
    itemTable.clear();
    EXPECT_TRUE(slots({{11, 10}}).empty());
}
} // namespace
