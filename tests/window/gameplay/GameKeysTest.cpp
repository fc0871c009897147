// The game state's own keys and its two test commands.

#include "GameProcess.hpp"
#include "RoomFixture.hpp"

#include "AudioController.hpp"
#include "Category.hpp"
#include "ConsoleReply.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "Light.hpp"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
// The sounds that the notifications through a node ask for.
class SoundRecorder : public Observer
{
public:
    // Asks the audio controller which cue a notification leads to and keeps the sound's id if the
    // cue plays one, at a place or at the listener. Other actions are dropped.
    void onNotify(const Subject*, const Notification& notification) override
    {
        const SoundCue cue = AudioController::cueFor(notification);
        if (cue.action == SoundCue::PlayAt || cue.action == SoundCue::AtListener)
            m_ids.push_back(cue.id);
    }
    std::size_t count(SoundId id) const { return static_cast<std::size_t>(std::count(m_ids.begin(), m_ids.end(), id)); }
    void clear() { m_ids.clear(); }

private:
    std::vector<SoundId> m_ids;
};

// Sends key events to a running room and reads their effect from the inventory, the progress
// counters, the torch light and the recorded sounds.
class GameKeysTest : public RoomFixture
{
protected:
    void SetUp() override
    {
        RoomFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it touches a room.
        if (IsSkipped())
            return;
        enterRoom("room_10_10.vqm");
        // TestCommands builds on this: it expects spawning to be still off after "npc_enable
        // TRUE".
        room().getNpcController().setSpawning(false);
        run(60);
        ASSERT_NE(room().getTorchLight(), nullptr);
    }

    void press(sf::Keyboard::Key key)
    {
        // The event only queues commands; the steps that follow carry them out, so callers can
        // check the result at once.
        send(key);
        run(2);
    }

    // The key event alone; its commands wait for the next step.
    void send(sf::Keyboard::Key key)
    {
        sf::Event event;
        event.type = sf::Event::KeyPressed;
        // The four flags are alt, control, shift and system: a plain key without modifiers.
        event.key = {key, false, false, false, false};
        room().handleEvent(event);
    }

    // Waits for player one's node and listens to it.
    Node& listenToPlayerOne()
    {
        // Gives a respawn up to 300 steps, and costs none if she is already there.
        for (int i = 0; i < 300 && !playerNode(); ++i)
            run(1);
        Node* node = playerNode();
        if (!node)
        {
            // An ASSERT cannot be used in a function that returns a value, and there is no node to
            // return, so the run ends here.
            ADD_FAILURE() << "player one never came back";
            std::abort();
        }
        // The recorder hangs on this one node. After a death the new node has to be listened to
        // again, and clearing makes the counts start at zero.
        node->addObserver(&m_sounds);
        m_sounds.clear();
        return *node;
    }

    // Outlives the room, which dies in TearDown.
    SoundRecorder m_sounds;

    std::string console(const std::string& line) { return consoleReply(m_game->getConsole(), line); }
};

// The first lighting takes one of item 11 and widens the range from 140 to 650; switching off and
// on again in the same room leaves the count at one less than at the start.
TEST_F(GameKeysTest, TorchCostsOneTorchPerRoomOnItsFirstLighting)
{
    const std::int32_t torches = Inventory::count(11);
    ASSERT_GT(torches, 0);
    Light& light = *room().getTorchLight();
    press(sf::Keyboard::L);
    EXPECT_TRUE(room().isTorchOn());
    EXPECT_EQ(light.getRange(), 650.f);
    EXPECT_EQ(Inventory::count(11), torches - 1);
    press(sf::Keyboard::L);
    EXPECT_FALSE(room().isTorchOn());
    EXPECT_EQ(light.getRange(), 140.f);
    press(sf::Keyboard::L);
    EXPECT_TRUE(room().isTorchOn());
    EXPECT_EQ(Inventory::count(11), torches - 1) << "switching on again in the same room is free";
}

TEST_F(GameKeysTest, LastTorchKeepsSwitchingWhileNoTorchDoesNothing)
{
    struct Case
    {
        std::int32_t held;
        bool onAfter[3]; // after each of three presses
        SoundId sound;
        float finalRange;
    };
    const Case cases[] = {
        {0, {false, false, false}, 23, 140.f},
        {1, {true, false, true}, 38, 650.f},
    };
    for (const Case& c : cases)
    {
        // A torch is paid for once per room, so each case enters the room anew.
        enterRoom("room_10_10.vqm");
        Inventory::clear();
        if (c.held > 0)
            Inventory::items().push_back({11, c.held});
        listenToPlayerOne();
        // With one torch the first press spends it and lights, the second puts it out and the
        // third lights it again for nothing. With none, each press leaves the room dark and plays
        // sound 23.
        for (bool on : c.onAfter)
        {
            press(sf::Keyboard::L);
            EXPECT_EQ(room().isTorchOn(), on) << c.held << " torches";
        }
        EXPECT_EQ(m_sounds.count(c.sound), 3u) << c.held << " torches";
        EXPECT_EQ(room().getTorchLight()->getRange(), c.finalRange) << c.held << " torches";
        EXPECT_EQ(Inventory::count(11), 0) << c.held << " torches";
    }
}

TEST_F(GameKeysTest, TorchSwitchedWhileSheIsDeadLightsHerNextLife)
{
    press(sf::Keyboard::F12);
    ASSERT_EQ(playerNode(), nullptr);
    const Light& parked = *room().getTorchLight();
    ASSERT_EQ(parked.getNode(), nullptr);

    press(sf::Keyboard::L);
    EXPECT_TRUE(room().isTorchOn());
    // y grows downwards, so the whole reach of the light must lie above the room's top edge: with
    // range 650 it has to be parked at y -650 or higher up.
    EXPECT_LE(parked.getPosition().y + parked.getRange(), 0.f) << "a parked light stays out of sight";

    listenToPlayerOne();
    run(1);
    const Light& light = *room().getTorchLight();
    EXPECT_NE(light.getNode(), nullptr);
    EXPECT_EQ(light.getRange(), 650.f);
    EXPECT_NEAR(light.getPosition().z, 70.f, 0.01f);
}

TEST_F(GameKeysTest, ForceFieldSpendsABatteryPerUse)
{
    const std::int32_t batteries = Inventory::count(18);
    ASSERT_GT(batteries, 0);
    press(sf::Keyboard::F);
    EXPECT_EQ(Inventory::count(18), batteries - 1);
    EXPECT_TRUE(playerNode()->getCollisionBody()->hasForceField());
    press(sf::Keyboard::F);
    EXPECT_EQ(Inventory::count(18), batteries - 2) << "a running field is restarted at the cost of a battery";

    // Takes batteries one at a time until takeOne reports that none is left.
    while (Inventory::takeOne(18))
    {
    }
    // Listening begins only now, so the two fields started above do not count among the sounds
    // checked below.
    listenToPlayerOne();
    press(sf::Keyboard::F);
    EXPECT_EQ(Inventory::count(18), 0);
    EXPECT_EQ(m_sounds.count(23), 1u) << "without a battery the key is of no use";
    EXPECT_EQ(m_sounds.count(39), 0u);
}

TEST_F(GameKeysTest, ForceFieldKeyKeepsTheBatteryWhileSheAwaitsHerRespawn)
{
    press(sf::Keyboard::F12);
    ASSERT_EQ(playerNode(), nullptr);
    const std::int32_t batteries = Inventory::count(18);
    ASSERT_GT(batteries, 0);
    press(sf::Keyboard::F); // no body to start a field on
    EXPECT_EQ(Inventory::count(18), batteries);

    listenToPlayerOne();
    EXPECT_FALSE(playerNode()->getCollisionBody()->hasForceField()) << "no field waits for her";
    press(sf::Keyboard::F);
    EXPECT_EQ(Inventory::count(18), batteries - 1);
    EXPECT_EQ(m_sounds.count(39), 1u);
}

TEST_F(GameKeysTest, EndLifeKeyKillsOnceEvenWhenPressedTwice)
{
    const std::int16_t lives = GameProgress::lives;
    press(sf::Keyboard::F12);
    press(sf::Keyboard::F12); // she is already dead: no second death
    // A few more steps, in which a second death would show up in the counters.
    run(5);
    EXPECT_EQ(GameProgress::lives, lives - 1);
    EXPECT_EQ(GameProgress::deaths, 1u);
}

TEST_F(GameKeysTest, EndLifeKeyPlaysTheDeathSoundOncePerPress)
{
    // Each case starts a new room with its own number of lives. In {5, 2, 2} two presses before
    // one step give two sounds but one death, so the lives go from 5 to 4; in the last case they
    // go from 0 to -1.
    struct Case
    {
        std::int16_t lives; // before the press
        int presses;        // before the next step
        std::size_t dieSounds;
    };
    // Each press plays player_die, whatever the lives left: never the
    // last-life alarm nor the game-over sound. A later press finds her dead
    // and plays it again without a second death. The run ends last.
    const Case cases[] = {{5, 1, 1}, {5, 2, 2}, {1, 1, 1}, {0, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.lives) + " lives, " + std::to_string(c.presses) + " presses");
        // The room's HUD takes the lives from the run when it is built.
        GameProgress::lives = c.lives;
        StateStack& stack = m_game->getStateStack();
        stack.clearStates();
        stack.pushState(StateId::Game);
        // Clearing and pushing only queue the changes; without this call room() would not yet be
        // the new room.
        stack.applyPendingChanges();
        // The new room has new players, so the test's input is set again.
        room().getPlayer(0).setInput(m_input);
        listenToPlayerOne();
        // The death count runs on from case to case, so each case compares with its own start.
        const std::uint32_t deaths = GameProgress::deaths;
        // send() runs no step in between, so all the presses of a case wait for the same step;
        // press() would part them.
        for (int i = 0; i < c.presses; ++i)
            send(sf::Keyboard::F12);
        run(2);
        EXPECT_EQ(m_sounds.count(6), c.dieSounds);
        EXPECT_EQ(m_sounds.count(36), 0u) << "last-life alarm";
        EXPECT_EQ(m_sounds.count(40), 0u) << "game-over sound";
        EXPECT_EQ(GameProgress::deaths, deaths + 1);
        EXPECT_EQ(GameProgress::lives, c.lives - 1);
    }
}

TEST_F(GameKeysTest, PauseKeyOpensThePauseScreen)
{
    press(sf::Keyboard::P);
    // The pause screen lies on top of the game state, which stays in the stack beneath it.
    EXPECT_EQ(m_game->getStateStack().size(), 2u);
    EXPECT_EQ(dynamic_cast<GameState*>(m_game->getStateStack().getTop()), nullptr);
}

// Real keys held down repeat, as the system repeats them; the pause and the
// torch act once per press all the same. The room runs while the key is
// held, so every repeat would show.
TEST_F(GameKeysTest, HeldKeysActOncePerPress)
{
    // This connection serves only to find the window. The id belongs to the X server, so it stays
    // usable after the connection is closed.
    Display* display = GameProcess::openDisplay();
    ASSERT_NE(display, nullptr);
    const Window window = GameProcess::findWindow(display, "Quarrowind", 5.0);
    GameProcess::closeDisplay(display);
    ASSERT_NE(window, 0u);
    StateStack& stack = m_game->getStateStack();

    // Runs frames (paced by the frame cap) while xdotool holds the key.
    auto holdWhileRunning = [&](const char* key, const std::function<void()>& afterStep) {
        // Written by the thread and read only after join(), so the two never touch it at once.
        bool held = false;
        std::thread holder([&]() { held = GameProcess::holdKey(window, key, 1.5); });
        // Half a second longer than the key is held, so the last repeats and the release are run
        // through as well.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
        while (std::chrono::steady_clock::now() < end)
        {
            run(1);
            afterStep();
        }
        holder.join();
        EXPECT_TRUE(held) << key;
    };

    const std::int32_t torches = Inventory::count(11);
    int torchSwitches = 0;
    bool torchOn = room().isTorchOn();
    holdWhileRunning("l", [&]() {
        // Counts changes rather than the final state: a torch toggled by three repeats would end
        // up lit too, but would count as three.
        if (room().isTorchOn() != torchOn)
            ++torchSwitches;
        torchOn = room().isTorchOn();
    });
    EXPECT_EQ(torchSwitches, 1);
    EXPECT_EQ(Inventory::count(11), torches - 1);

    bool paused = false;
    bool resumed = false;
    holdWhileRunning("p", [&]() {
        // Once the pause screen has been seen, any step without it means that a repeat has closed
        // it.
        if (stack.size() == 2)
            paused = true;
        else if (paused)
            resumed = true;
    });
    EXPECT_TRUE(paused);
    EXPECT_FALSE(resumed) << "a repeat closed the pause screen";
    ASSERT_TRUE(GameProcess::pressKey(window, "p"));
    run(3);
    EXPECT_EQ(stack.size(), 1u) << "a new press closes it";
}

TEST_F(GameKeysTest, KeyWithoutANameIsNoneOfTheControlsLeftWithoutKey)
{
    listenToPlayerOne();
    PlayerSettings& settings = gameData().players[0];
    // SFML's Unknown key also has the code -1, so a plain comparison would take the unnamed key
    // for all three of these controls.
    for (int control : {PlayerSettings::Pause, PlayerSettings::Torch, PlayerSettings::ForceField})
        settings.keys[static_cast<std::size_t>(control)] = -1;
    const std::int32_t batteries = Inventory::count(18);
    press(sf::Keyboard::Unknown);
    EXPECT_EQ(m_game->getStateStack().size(), 1u) << "no pause screen";
    EXPECT_FALSE(room().isTorchOn());
    EXPECT_EQ(Inventory::count(18), batteries);
    EXPECT_EQ(m_sounds.count(23), 0u) << "no control was used";

    // The same event goes to the pause screen, which must not take it for the Pause control that
    // has no key.
    StateStack& stack = m_game->getStateStack();
    stack.pushState(StateId::Pause);
    stack.applyPendingChanges();
    sf::Event unnamed;
    unnamed.type = sf::Event::KeyPressed;
    unnamed.key = {sf::Keyboard::Unknown, false, false, false, false};
    stack.handleEvent(unnamed);
    EXPECT_EQ(stack.size(), 2u) << "the pause screen stays";
}

TEST_F(GameKeysTest, TestCommands)
{
    // Each line is sent as typed and the whole reply compared; an empty reply means the command
    // was accepted.
    struct Case
    {
        const char* line;
        const char* reply;
    };
    const Case cases[] = {
        {"give", "give: not enough parameters"},
        {"give player_one", "give: not enough parameters"},
        {"give player_three extra_life", "unrecognised player"},
        {"give player_one reverse_controls",
         "invalid item. try extra_life, jump_increase, reverse_controls, super_strength, speed_reduction or "
         "jump_reduction"},
        {"give player_two extra_life", ""},
        {"npc_enable", "missing parameter: true or false"},
        {"npc_enable TRUE", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(console(c.line), c.reply) << c.line;
    EXPECT_FALSE(room().getNpcController().isSpawning()) << "only the exact word true turns spawning on";
    console("npc_enable true");
    EXPECT_TRUE(room().getNpcController().isSpawning());

    const std::int16_t lives = GameProgress::lives;
    console("give player_one extra_life");
    // The command's effect shows only after the room has run on, so the lives are read after a few
    // steps.
    run(3);
    EXPECT_EQ(GameProgress::lives, lives + GameProgress::extraLivesPerPickUp) << "given like a touched power-up";
}

TEST_F(GameKeysTest, CommandsLeaveWithTheRoom)
{
    EXPECT_TRUE(m_game->getConsole().hasItem("give"));
    // The two commands act on the room, so they have to leave the console when its state is
    // destroyed.
    m_game->getStateStack().clearStates();
    m_game->getStateStack().applyPendingChanges();
    EXPECT_FALSE(m_game->getConsole().hasItem("give"));
    EXPECT_FALSE(m_game->getConsole().hasItem("npc_enable"));
}
} // namespace
