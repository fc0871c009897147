#include "Category.hpp"
#include "CommandQueue.hpp"
#include "GameProgress.hpp"
#include "Node.hpp"
#include "RoomCleaning.hpp"
#include "WorldTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using NodeAction = Notification::NodeAction;

// A room's node tree as far as the commands see it: player one, a lock block
// and a movable block, each with a recorder.
class RoomCleaningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameProgress::resetToProgramStart();
        RoomCleaning::reset();
        // True picks the English texts the tests compare with; the Spanish test calls this again
        // with false.
        RoomCleaning::chooseTexts(true);
        player = add(Category::PlayerOne, 0, {500.f, 900.f}, playerHeard);
        // The sub-type tells the two blocks apart: 9 is a lock, 0 a plain movable block.
        lockBlock = add(Category::Block, 9, {1800.f, 640.f}, lockHeard);
        movableBlock = add(Category::Block, 0, {700.f, 640.f}, movableHeard);
    }
    void TearDown() override
    {
        GameProgress::resetToProgramStart();
        RoomCleaning::reset();
    }

    Node* add(std::uint32_t category, std::int32_t subType, sf::Vector2f position, test::Recorder& heard)
    {
        auto node = std::make_unique<Node>();
        node->setCategory(category);
        node->setSubType(subType);
        node->setPosition(position);
        node->addObserver(&heard);
        // Taken before the move, which leaves node empty. The root owns the node from then on, and
        // the returned pointer is only for looking.
        Node* raw = node.get();
        root.attachChild(std::move(node));
        return raw;
    }

    // Starts a room with no kills, armed only if it has enemies. Counters of the whole run, such
    // as roomsCleaned, are left alone so that a test can play several rooms in a row.
    void armRoom(std::uint8_t total, bool killAll)
    {
        GameProgress::roomNpcTotal = total;
        GameProgress::killedInRoom = 0;
        GameProgress::cleanArmed = total != 0;
        GameProgress::killAllUnlocksExit = killAll;
    }

    // One step of the room: the check, then the commands at the next step's start.
    void step()
    {
        RoomCleaning::check(queue);
        while (!queue.isEmpty())
            root.onCommand(queue.pop(), 1.f / 60.f);
    }

    // Reads the request part of the payload, so it is meant for request notifications only.
    static std::string text(const Notification& n) { return n.payload.request.text; }

    Node root;
    CommandQueue queue;
    test::Recorder playerHeard, lockHeard, movableHeard;
    Node* player = nullptr;
    Node* lockBlock = nullptr;
    Node* movableBlock = nullptr;
};

TEST_F(RoomCleaningTest, CheckFiresOnceWhenTheLastEnemyDies)
{
    struct Case
    {
        bool armed;
        std::uint8_t killed;
        std::uint8_t total;
        bool killAll;
        std::uint32_t cleaned;
        std::uint32_t unblocked;
    };
    const Case cases[] = {
        {true, 3, 3, false, 1, 0},                             // cleaned
        {true, 3, 3, true, 1, 1},                              // cleaned and the exit opens
        {true, 2, 3, false, 0, 0},                             // one left
        {true, 2, 3, true, 0, 0},   {false, 3, 3, true, 0, 0}, // not armed (already cleaned, or no enemies)
        {false, 0, 0, false, 0, 0},                            // a room without enemies is never cleaned
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "armed " << c.armed << " killed " << int(c.killed) << "/" << int(c.total)
                                        << " kill-all " << c.killAll);
        GameProgress::resetToProgramStart();
        GameProgress::cleanArmed = c.armed;
        GameProgress::killedInRoom = c.killed;
        GameProgress::roomNpcTotal = c.total;
        GameProgress::killAllUnlocksExit = c.killAll;
        for (int repeat = 0; repeat < 3; ++repeat)
            RoomCleaning::check(queue);

        EXPECT_EQ(GameProgress::roomsCleaned, c.cleaned);
        EXPECT_EQ(GameProgress::exitsUnblocked, c.unblocked);
        EXPECT_EQ(GameProgress::exitUnblockedInRoom, c.unblocked == 1);
        EXPECT_EQ(GameProgress::experienceDirty, c.cleaned == 1);
        EXPECT_EQ(GameProgress::cleanArmed, c.armed && c.cleaned == 0);
        std::size_t commands = 0;
        std::uint32_t addressed = 0;
        while (!queue.isEmpty())
        {
            addressed = queue.pop().category;
            ++commands;
        }
        EXPECT_EQ(commands, c.cleaned);
        if (commands == 1)
        {
            EXPECT_EQ(addressed, c.killAll ? std::uint32_t(Category::Block) : std::uint32_t(Category::PlayerOne));
        }
    }
}

TEST_F(RoomCleaningTest, OnlyTheFirstCleanedRoomOfTheRunIsAnnounced)
{
    armRoom(2, false);
    GameProgress::killedInRoom = 2;
    step();
    // The message comes first, then the sound; the size is asserted because both are indexed
    // below.
    ASSERT_EQ(playerHeard.entries.size(), 2u);
    const Notification& message = playerHeard.entries[0].notification;
    EXPECT_TRUE(message.isNode(NodeAction::Request));
    EXPECT_EQ(message.payload.request.category, Category::CentreText);
    EXPECT_EQ(text(message), "Room cleaned");
    const Notification& sound = playerHeard.entries[1].notification;
    EXPECT_EQ(sound.payload.request.category, Category::Sound);
    EXPECT_EQ(sound.payload.request.soundId, RoomCleaning::ExitUnlockedSound);
    EXPECT_TRUE(lockHeard.entries.empty()) << "an ordinary room keeps its lock block";

    // The next room of the run: counted, not announced.
    playerHeard.entries.clear();
    armRoom(1, false);
    GameProgress::killedInRoom = 1;
    step();
    EXPECT_EQ(GameProgress::roomsCleaned, 2u);
    EXPECT_TRUE(playerHeard.entries.empty());
}

TEST_F(RoomCleaningTest, KillAllRoomRemovesTheLockBlockEveryTime)
{
    // Played twice because the announcement of an ordinary room comes once per run, while a lock
    // has to open in every kill-all room. The Died notification does not take the node out of this
    // tree, so the same block can answer again.
    for (std::uint32_t room = 1; room <= 2; ++room)
    {
        SCOPED_TRACE(room);
        lockHeard.entries.clear();
        armRoom(4, true);
        // With 3 of 4 killed nothing happens, the fourth kill fires, and the extra step afterwards
        // must add nothing to the three entries.
        GameProgress::killedInRoom = 3;
        step();
        EXPECT_TRUE(lockHeard.entries.empty());
        GameProgress::killedInRoom = 4;
        step();
        step();

        EXPECT_EQ(GameProgress::roomsCleaned, room);
        EXPECT_EQ(GameProgress::exitsUnblocked, room);
        // Lowered by hand below, so the second pass proves that the check raises it anew.
        EXPECT_TRUE(GameProgress::exitUnblockedInRoom);
        GameProgress::exitUnblockedInRoom = false; // the HUD takes it over

        ASSERT_EQ(lockHeard.entries.size(), 3u);
        const Notification& died = lockHeard.entries[0].notification;
        EXPECT_TRUE(died.isNode(NodeAction::Died));
        EXPECT_EQ(died.payload.node.category, Category::Block);
        EXPECT_EQ(died.payload.node.position, sf::Vector2f(1800.f, 640.f));
        EXPECT_EQ(lockHeard.entries[1].notification.payload.request.category, Category::CentreText);
        EXPECT_EQ(text(lockHeard.entries[1].notification), "Exit block removed");
        EXPECT_EQ(lockHeard.entries[2].notification.payload.request.category, Category::Sound);
        EXPECT_EQ(lockHeard.entries[2].notification.payload.request.soundId, RoomCleaning::ExitUnlockedSound);

        EXPECT_TRUE(movableHeard.entries.empty()) << "movable blocks stay";
        EXPECT_TRUE(playerHeard.entries.empty()) << "no cleaned message in a kill-all room";
    }
}

TEST_F(RoomCleaningTest, SpanishTextsAreWindows1252)
{
    RoomCleaning::chooseTexts(false);
    // In Windows-1252 the accented o is the single byte f3; UTF-8 text would have two bytes there
    // and fail. The n after the escape is no hex digit, so it ends the escape.
    EXPECT_EQ(RoomCleaning::cleanedText, "Habitaci\xf3n despejada");
    EXPECT_EQ(RoomCleaning::unlockText, "Bloque de salida eliminado");
    armRoom(1, false);
    GameProgress::killedInRoom = 1;
    step();
    ASSERT_FALSE(playerHeard.entries.empty());
    EXPECT_EQ(text(playerHeard.entries[0].notification), "Habitaci\xf3n despejada");
}
} // namespace
