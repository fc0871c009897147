#ifndef QUARROWIND_PLAYERTESTSUPPORT_HPP
#define QUARROWIND_PLAYERTESTSUPPORT_HPP

#include "WorldTestSupport.hpp"

#include "Category.hpp"
#include "CommandQueue.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemTable.hpp"
#include "ItemType.hpp"
#include "KeptState.hpp"
#include "Map.hpp"
#include "MapController.hpp"
#include "Player.hpp"
#include "PlayerInput.hpp"
#include "Scene.hpp"
#include "Settings.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test
{
// Controls held down by the test.
class FakeInput : public PlayerInput
{
public:
    bool isKeyPressed(std::int32_t key) const override { return keys.count(key) != 0; }
    bool isJoystickConnected(unsigned joystick) const override { return joystick == 0 && connected; }
    // The joystick number is ignored, and an axis the test has not set reads 0, a stick at rest.
    float getAxisPosition(unsigned, sf::Joystick::Axis axis) const override
    {
        const auto found = axes.find(axis);
        return found == axes.end() ? 0.f : found->second;
    }
    // Does not look at connected, so a test that needs a plugged-in joystick must set that flag as
    // well as the button.
    bool isButtonPressed(unsigned joystick, unsigned button) const override
    {
        return joystick == 0 && buttons.count(button) != 0;
    }

    std::set<std::int32_t> keys;
    std::set<unsigned> buttons;
    std::map<sf::Joystick::Axis, float> axes;
    bool connected = false;
};

// One room as the game state runs it: the scene drains the command queue,
// the player updates, the world steps and the scene removes the dead. The
// player has no pictures and a 40 x 64 body, like the real character.
class PlayerRoomTest : public ::testing::Test
{
protected:
    // Every step gets this same fixed time, so tick(60) is one second of game time whatever the
    // machine's speed.
    static constexpr float Dt = 1.f / 60.f;
    static constexpr float PlayerWidth = 40.f;
    static constexpr float PlayerHeight = 64.f;

    // Pointers for looking on, none of them owning: the scene owns the node once it is added, so
    // node must not be used after the scene has removed it.
    struct Thing
    {
        Node* node;
        CollisionWorld::Body* body;
        Recorder* heard;
    };

    PlayerRoomTest() : player(queue, Category::PlayerOne, sf::Vector2u(40, 64)) {}

    // Runs before each test. The fixed seeds make random choices repeat from run to run, and the
    // spawn function must be set before enter, which counts on it to fill me.
    void SetUp() override
    {
        GameProgress::resetToProgramStart();
        GameProgress::startNewRun();
        PlayerBehaviour::resetShared();
        Player::resetAnimationRanges();
        Player::seedRandom(1);
        Node::seedRandom(1);
        resetSettings();
        initItemTable(true);
        Inventory::clear();
        roomSolidNodes.clear();
        world.setGravity({0.f, 70.f});
        player.setInput(input);
        player.setSpawnFunction([this](sf::Vector2f position, Player& p) { spawn(position, p); });
    }

    void TearDown() override
    {
        GameProgress::resetToProgramStart();
        PlayerBehaviour::resetShared();
        Inventory::clear();
        roomSolidNodes.clear();
        resetSettings();
    }

    // What the game state's player factory does.
    void spawn(sf::Vector2f position, Player& p)
    {
        auto node = std::make_unique<Node>("Player");
        node->setPosition(position);
        node->setCategory(p.getCategory());
        node->setDrawable(p.getSprite());
        CollisionWorld::Body* body = world.addBody(CollisionWorld::Body::Player, p.getSize(), 0);
        node->setCollisionBody(body);
        node->addObserver(&p);
        node->addObserver(&heard);
        // Taken before the node is moved into the scene, since node.get() would be null
        // afterwards. A respawn replaces me, so a copy kept from an earlier life still names the
        // old node.
        me = {node.get(), body, &heard};
        scene.addNode(std::move(node), Scene::Dynamic);
        p.setAwaitingRespawn(false);
        spawnedAt = position;
        // Counted so that a test can tell a respawn from the first entry.
        ++spawns;
    }

    // Player one in the room at the top-left corner given, out of spawn
    // protection, with its centre already known to the player.
    void enter(sf::Vector2f topLeft = {400.f, 936.f})
    {
        // Must come before the notification, which makes the player call spawn; me.body is used
        // right after it. With the default corner the feet are at 936 + 64 = 1000, the default top
        // of addFloor.
        player.setSpawnPosition(topLeft);
        Notification in = Notification::game(Notification::GameAction::PlayerOneIn);
        player.onNotify(nullptr, in);
        me.body->setSpawnProtection(false);
        tick();
        // The tick drained the queue before the player's update, so whatever that update queued is
        // still waiting and is run here.
        drain();
    }

    Thing add(std::uint32_t type, sf::Vector2f topLeft, sf::Vector2f size, std::uint32_t category,
              std::int32_t subType = 0, std::size_t layer = Scene::Dynamic)
    {
        std::unique_ptr<Node> node = test::nodeWithBody(world, m_picture, type, topLeft, size, category, subType);
        node->addObserver(&player);
        m_recorders.push_back(std::make_unique<Recorder>());
        node->addObserver(m_recorders.back().get());
        Thing thing{node.get(), node->getCollisionBody(), m_recorders.back().get()};
        scene.addNode(std::move(node), layer);
        return thing;
    }

    // The lock code is passed on as the sub-type of the node and the body.
    Thing addBlock(sf::Vector2f topLeft, std::int32_t lockCode = 0)
    {
        return add(CollisionWorld::Body::Block, topLeft, {64.f, 64.f}, Category::Block, lockCode);
    }

    Thing addFloor(float top = 1000.f)
    {
        return add(CollisionWorld::Body::Solid, {0.f, top}, {1920.f, 60.f}, 0, 0, Scene::Solid);
    }

    // Runs every waiting command, as the game state does at a step's start.
    void drain()
    {
        // The queue is checked again after each command, so one that is queued while another runs
        // is handled in this same call.
        while (!queue.isEmpty())
        {
            const Command command = queue.pop();
            for (std::size_t layer = 0; layer < scene.getLayerCount(); ++layer)
                scene.getLayer(layer).onCommand(command, Dt);
        }
    }

    // One game step of the parts that matter here.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            // Draining first means that commands queued by the player's update in one step take
            // effect at the start of the next, before the world moves again.
            drain();
            player.update(Dt);
            world.step(Dt);
            scene.update();
        }
    }

    // The player reads its controls and its commands run at once, without
    // the world moving in between.
    void act(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            // Neither the world nor the scene is updated here, so bodies stay put and dead nodes
            // are not removed until the next tick.
            player.update(Dt);
            drain();
        }
    }

    // The key stays held over any number of steps until release; pressing it twice still needs
    // only one release.
    void press(std::int32_t key) { input.keys.insert(key); }
    void release(std::int32_t key) { input.keys.erase(key); }

    // A pick-up as the player's node relays it.
    void pickUp(std::int32_t code, std::int32_t itemType = 0)
    {
        Notification n = Notification::player(Notification::PlayerAction::PickUp, Category::PlayerOne);
        n.payload.player.value = code;
        // Before the player has a body the position falls back to 0, 0.
        n.payload.player.position = me.body ? me.body->getCentre() : sf::Vector2f();
        n.itemType = itemType;
        player.onNotify(me.node, n);
    }

    // Sound requests that went through a recorder's node, in order.
    static std::vector<std::int32_t> soundsHeard(const Recorder& recorder)
    {
        std::vector<std::int32_t> sounds;
        for (const Recorder::Entry& entry : recorder.entries)
        {
            const Notification& n = entry.notification;
            if (n.isNode(Notification::NodeAction::Request) && n.payload.request.category == Category::Sound)
                sounds.push_back(n.payload.request.soundId);
        }
        return sounds;
    }

    // The pointers lead into the recorder's own entries, so read them before the recorder hears
    // more or is cleared.
    static std::vector<const Notification*> requests(const Recorder& recorder, std::uint32_t category)
    {
        std::vector<const Notification*> found;
        for (const Recorder::Entry& entry : recorder.entries)
        {
            const Notification& n = entry.notification;
            if (n.isNode(Notification::NodeAction::Request) && n.payload.request.category == category)
                found.push_back(&n);
        }
        return found;
    }

    std::size_t childrenNamed(const std::string& name) const
    {
        std::size_t count = 0;
        // Gives 0 when the player has not spawned, and looks at direct children only, not at their
        // children.
        if (me.node)
            for (const Node::Ptr& child : me.node->getChildren())
                count += child->getName() == name ? 1 : 0;
        return count;
    }

    KeptItemTable keptItems; // first: the last to go
    GameHooks hooks;
    Scene scene{hooks};
    CommandQueue queue;
    CollisionWorld world{hooks};
    FakeClock clock;
    FakeInput input;
    Recorder heard; // what player one's node sends
    Player player;
    Thing me{nullptr, nullptr, nullptr};
    int spawns = 0;
    sf::Vector2f spawnedAt;

private:
    NoDrawing m_picture;
    std::vector<std::unique_ptr<Recorder>> m_recorders;
};
} // namespace test

#endif
