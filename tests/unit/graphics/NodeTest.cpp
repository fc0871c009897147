#include "Camera.hpp"
#include "Category.hpp"
#include "CollisionWorld.hpp"
#include "CommandQueue.hpp"
#include "ItemType.hpp"
#include "Node.hpp"
#include "NodeHooks.hpp"
#include "Scene.hpp"
#include "WorldTestSupport.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace
{
using NodeAction = Notification::NodeAction;
using PlayerAction = Notification::PlayerAction;

// The run as a node's relay asks it: the lives left, and the game's codes
// for the items touched.
class RunHooks : public NodeHooks
{
public:
    std::int32_t livesLeft() const override { return lives; }
    std::int32_t pickUpCode(std::int32_t itemType, std::mt19937& generator) const override
    {
        return PickUpCode::fromItemType(itemType, generator);
    }

    std::int32_t lives = 1;
};

class NodeTest : public ::testing::Test
{
protected:
    // A node of the scene, outside its layers, with a 40 x 60 body whose
    // top-left is (100, 200): centre (120, 230).
    Node& nodeWithBody(std::uint32_t category, std::uint32_t bodyType = CollisionWorld::Body::Block)
    {
        m_node = std::make_unique<Node>("subject");
        m_node->setScene(&scene);
        m_node->setCategory(category);
        m_node->setPosition(100.f, 200.f);
        m_body = std::make_unique<CollisionWorld::Body>(bodyType, sf::Vector2f(40.f, 60.f), 0);
        m_node->setCollisionBody(m_body.get());
        m_node->addObserver(&recorder);
        return *m_node;
    }

    void bodySends(const Notification& notification) { m_body->notify(m_body.get(), notification); }

    RunHooks run;
    Scene scene{run};
    // Members are destroyed in reverse order: the node goes first, while its body is still there
    // to be released, and the recorder goes last.
    test::Recorder recorder;
    std::unique_ptr<CollisionWorld::Body> m_body;
    std::unique_ptr<Node> m_node;
};

TEST_F(NodeTest, CategoryChangesReportOnlyDragBits)
{
    const std::uint32_t B = Category::Block, D1 = Category::DraggedByPlayerOne, D2 = Category::DraggedByPlayerTwo,
                        R1 = Category::ReleasedByPlayerOne, C1 = Category::CarriedByPlayerOne;
    struct Expected
    {
        int player;
        PlayerAction action;
    };
    struct Case
    {
        std::uint32_t before, after;
        std::optional<Expected> event;
    };
    const Case cases[] = {
        {B, B, std::nullopt},
        {B | D1, B | D1, std::nullopt},
        {B, B | R1, std::nullopt},
        {B | R1, B | C1, std::nullopt},
        {B, B | D1, Expected{1, PlayerAction::DragStarted}},
        {B | D1, B | R1, Expected{1, PlayerAction::DragEnded}},
        {B, B | D2, Expected{2, PlayerAction::DragStarted}},
        {B | D2, B, Expected{2, PlayerAction::DragEnded}},
        {B | D1, B | D2, Expected{1, PlayerAction::DragEnded}},
        {B | D1 | D2, B, Expected{1, PlayerAction::DragEnded}},
        {B, D1 | D2, Expected{1, PlayerAction::DragStarted}},
        {B | D2, B | D1, Expected{1, PlayerAction::DragStarted}},
    };
    for (const Case& c : cases)
    {
        Node parent;
        parent.setPosition(10.f, 20.f);
        auto owned = std::make_unique<Node>();
        Node& node = *owned;
        node.setPosition(5.f, 6.f);
        parent.attachChild(std::move(owned));
        node.setCategory(c.before);
        test::Recorder seen;
        node.addObserver(&seen);

        node.setCategory(c.after);
        EXPECT_EQ(node.getCategory(), c.after);
        if (!c.event)
        {
            EXPECT_TRUE(seen.entries.empty()) << std::hex << c.before << " -> " << c.after;
            continue;
        }
        ASSERT_EQ(seen.entries.size(), 1u) << std::hex << c.before << " -> " << c.after;
        const Notification::PlayerEvent& event = seen.entries[0].notification.payload.player;
        EXPECT_EQ(event.player, c.event->player) << std::hex << c.before << " -> " << c.after;
        EXPECT_EQ(event.action, c.event->action) << std::hex << c.before << " -> " << c.after;
        EXPECT_EQ(event.position, sf::Vector2f(15.f, 26.f));
        EXPECT_EQ(seen.entries[0].sender, &node);
    }
}

// A layer (category 0) with a, b and b's child c; the log keeps who ran.
class CommandTree : public ::testing::Test
{
protected:
    // Attachment order matters, since commands visit children in the order they were attached: a,
    // then b, then b's child c.
    CommandTree()
    {
        a = add(layer, "a", Category::Block);
        b = add(layer, "b", Category::Npc);
        c = add(*b, "c", Category::Block | Category::ReleasedByPlayerOne);
    }

    // Takes the plain pointer before the move, because the unique_ptr is empty afterwards. The
    // parent then owns the node, and the pointer is good for as long as the node stays alive.
    Node* add(Node& parent, const std::string& name, std::uint32_t category)
    {
        auto node = std::make_unique<Node>(name);
        node->setCategory(category);
        Node* raw = node.get();
        parent.attachChild(std::move(node));
        return raw;
    }

    // The action keeps a pointer to the fixture, so the command must not be run after the test
    // object is gone.
    Command logging(std::uint32_t category)
    {
        return {[this](Node& node, float) { log.push_back(node.getName()); }, category};
    }

    Node layer;
    // These only refer to nodes; the tree under layer owns them.
    Node* a;
    Node* b;
    Node* c;
    std::vector<std::string> log;
};

// An action runs where the command's and the node's categories share at least one bit, and a node
// comes before its children. Category 0 shares no bit with anything, so it does not even run on
// the layer, whose own category is also 0.
TEST_F(CommandTree, CommandsRunWhereTheCategoriesMeet)
{
    struct Case
    {
        std::uint32_t category;
        std::vector<std::string> ran;
    };
    // c carries two bits and is reached through either one. Block | Npc gives a, b, c: b runs
    // before its child, and c runs once.
    const Case cases[] = {
        {0, {}},
        {Category::Block, {"a", "c"}},
        {Category::Npc, {"b"}},
        {Category::Block | Category::Npc, {"a", "b", "c"}},
        {Category::ReleasedByPlayerOne, {"c"}},
        {Category::PlayerOne, {}},
    };
    for (const Case& cs : cases)
    {
        log.clear();
        layer.onCommand(logging(cs.category), 0.f);
        EXPECT_EQ(log, cs.ran) << std::hex << cs.category;
    }
}

TEST_F(CommandTree, CommandReceivesTheStepTime)
{
    // Starts at a value the command never passes, so an action that did not run fails the check
    // too.
    float seen = 0.f;
    layer.onCommand({[&](Node&, float dt) { seen = dt; }, Category::Npc}, 1.f / 60.f);
    EXPECT_FLOAT_EQ(seen, 1.f / 60.f);
}

// A node's children are settled before its own action runs. That is why even lateChild, hung under
// a by a's own action, is left out of the first pass.
TEST_F(CommandTree, ChildrenAttachedDuringAPassWaitForTheNextCommand)
{
    // a's action hangs a new Block node under the layer and one under a.
    bool added = false;
    const Command grow{[&](Node& node, float) {
                           log.push_back(node.getName());
                           // The flag limits growth to the first call. Without it c, and in the
                           // second pass a, lateChild and late, would go on adding nodes.
                           if (added)
                               return;
                           added = true;
                           add(layer, "late", Category::Block);
                           add(node, "lateChild", Category::Block);
                       },
                       Category::Block};
    layer.onCommand(grow, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));

    log.clear();
    layer.onCommand(grow, 0.f);
    // Parent before children, in attachment order: lateChild follows a, c is reached through b,
    // which is an Npc and does not log, and late was attached to the layer last.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "lateChild", "c", "late"}));
}

// A command queued by an action waits until the running one has finished its pass. The Block
// command logs a and queues the Npc command, still goes on to c, and only then does the drain log
// b.
TEST_F(CommandTree, QueueDrainRunsCommandsQueuedDuringTheDrain)
{
    CommandQueue queue;
    queue.push({[&](Node& node, float) {
                    log.push_back(node.getName());
                    // Only a queues a follow-up; if c did so too, b would be logged twice.
                    if (&node == a)
                        queue.push(logging(Category::Npc));
                },
                Category::Block});
    // Emptiness is tested again after each command, which is what picks up those added meanwhile.
    while (!queue.isEmpty())
        layer.onCommand(queue.pop(), 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b"})) << "first in, first out";
}

TEST_F(CommandTree, FindAndDetach)
{
    // A second node of the same name, one level deeper, makes the search by name ambiguous on
    // purpose.
    Node* deepA = add(*b, "a", Category::Npc);
    add(*c, "x", 0);
    EXPECT_EQ(layer.findChild("a"), a) << "a direct child beats an earlier deep one";
    EXPECT_NE(deepA, a);
    EXPECT_EQ(layer.findChild("x"), c->findChild("x"));
    EXPECT_EQ(layer.findChild("nobody"), nullptr);

    // detachChild looks only at direct children. For any other node it returns null and leaves the
    // tree as it was.
    EXPECT_EQ(layer.detachChild(*c), nullptr) << "grandchildren are not detached";
    EXPECT_EQ(c->getParent(), b);

    // Ownership passes to the caller; holding the result keeps a alive for the parent check below.
    Node::Ptr detached = layer.detachChild(*a);
    ASSERT_EQ(detached.get(), a);
    EXPECT_EQ(a->getParent(), nullptr);
    ASSERT_EQ(layer.getChildren().size(), 1u);
    // The gap closes, so b moves from index 1 to index 0.
    EXPECT_EQ(layer.getChildren()[0].get(), b);
}

// A parent's scale stretches its child's offset but not its own: x is 100 + 10 + 2 * 3 = 116 and y
// is 50 + 5 + 2 * 4 = 63.
TEST(Node, WorldPositionCombinesEveryAncestor)
{
    Node root;
    root.setPosition(100.f, 50.f);
    auto middle = std::make_unique<Node>();
    middle->setPosition(10.f, 5.f);
    middle->setScale(2.f, 2.f);
    auto leaf = std::make_unique<Node>();
    leaf->setPosition(3.f, 4.f);
    Node* leafRaw = leaf.get();
    middle->attachChild(std::move(leaf));
    root.attachChild(std::move(middle));
    EXPECT_EQ(leafRaw->getWorldPosition(), sf::Vector2f(116.f, 63.f));
}

TEST(Node, AttachPassesTheSceneAndTheSceneAdoptsTheFirstCamera)
{
    Scene scene;
    Node layer;
    // The layer gets its scene before anything is attached, because attaching is the step that
    // hands the scene, and with it the node's camera, on.
    layer.setScene(&scene);
    Camera first, second;
    auto withCamera = std::make_unique<Node>();
    withCamera->setCamera(&first);
    Node* raw = withCamera.get();
    layer.attachChild(std::move(withCamera));
    EXPECT_EQ(raw->getScene(), &scene);
    EXPECT_EQ(scene.getCamera(), &first);

    auto another = std::make_unique<Node>();
    another->setCamera(&second);
    layer.attachChild(std::move(another));
    EXPECT_EQ(scene.getCamera(), &first) << "only a scene on the default camera adopts one";
}

TEST(Node, DestructionReleasesBodyAndCamera)
{
    Camera camera;
    Node other;
    // Points at a different node beforehand, so the null expected at the end cannot simply be a
    // starting value.
    camera.target = &other;
    // The node does not own its body. Its destructor marks the body as deleted and cuts the link,
    // and the object itself stays readable after the block.
    CollisionWorld::Body body(CollisionWorld::Body::Block, {10.f, 10.f}, 0);
    {
        Node node;
        node.setCamera(&camera);
        node.setCollisionBody(&body);
        EXPECT_EQ(body.getNode(), &node);
    }
    EXPECT_TRUE(body.isDeleted());
    EXPECT_EQ(body.getNode(), nullptr);
    EXPECT_EQ(camera.target, nullptr);
}

// Swapping bodies must cut the old link in both directions, as the old body lives on for a while
// after it is replaced.
TEST(Node, ReplacedBodyNoLongerPointsAtTheNode)
{
    Node parent;
    parent.setPosition(50.f, 0.f);
    auto owned = std::make_unique<Node>();
    Node& node = *owned;
    node.setPosition(10.f, 20.f);
    parent.attachChild(std::move(owned));

    auto oldBody = std::make_unique<CollisionWorld::Body>(CollisionWorld::Body::Block, sf::Vector2f(8.f, 8.f), 0);
    CollisionWorld::Body newBody(CollisionWorld::Body::Block, {8.f, 8.f}, 0);
    // The parent's offset counts: (50 + 10, 0 + 20) = (60, 20).
    node.setCollisionBody(oldBody.get());
    EXPECT_EQ(oldBody->getPosition(), sf::Vector2f(60.f, 20.f)) << "the body takes the node's world position";

    node.setCollisionBody(&newBody);
    EXPECT_TRUE(oldBody->isDeleted());
    EXPECT_EQ(oldBody->getNode(), nullptr);
    EXPECT_FALSE(newBody.isDeleted());

    // Destroying the old body must leave the node's pointer alone, since that already refers to
    // the new one.
    oldBody.reset(); // the world erases it at its next step
    EXPECT_EQ(node.getCollisionBody(), &newBody);

    // Moving the body moves its node. The world position (100, 40) less the parent's (50, 0) gives
    // the local position (50, 40).
    newBody.setPosition({100.f, 40.f});
    EXPECT_EQ(node.getPosition(), sf::Vector2f(50.f, 40.f)) << "placed relative to its parent";
}

TEST_F(NodeTest, DiedRelayOfPlayerOneAfterTheHudCountedTheDeath)
{
    // Stands in for the HUD: it counts the death while the relay runs.
    struct LifeCounter : Observer
    {
        void onNotify(const Subject*, const Notification& n) override
        {
            if (n.isNode(NodeAction::Died) && n.payload.node.category == Category::PlayerOne)
                --run.lives;
        }
        explicit LifeCounter(RunHooks& run) : run(run) {}
        RunHooks& run;
    };
    struct Case
    {
        std::int16_t livesBefore;
        PlayerAction playerAction;
        bool alarm;
    };
    const Case cases[] = {
        {5, PlayerAction::Died, false},
        {1, PlayerAction::Died, true},
        {0, PlayerAction::DiedGameOver, false},
    };
    for (const Case& c : cases)
    {
        recorder.entries.clear();
        LifeCounter hud(run);
        Node& node = nodeWithBody(Category::PlayerOne);
        node.addObserver(&hud);
        run.lives = c.livesBefore;

        bodySends(Notification::node(NodeAction::Died));

        const std::size_t expectedCount = c.alarm ? 3u : 2u;
        ASSERT_EQ(recorder.entries.size(), expectedCount) << c.livesBefore;
        const Notification& died = recorder.entries[0].notification;
        EXPECT_TRUE(died.isNode(NodeAction::Died));
        EXPECT_EQ(died.payload.node.category, Category::PlayerOne);
        EXPECT_EQ(died.payload.node.position, sf::Vector2f(120.f, 230.f));
        EXPECT_EQ(recorder.entries[0].sender, &node);

        const Notification& player = recorder.entries[1].notification;
        EXPECT_TRUE(player.isPlayer(c.playerAction)) << c.livesBefore;
        EXPECT_EQ(player.payload.player.player, 1);
        EXPECT_EQ(player.payload.player.position, sf::Vector2f(120.f, 230.f));
        if (c.alarm)
        {
            const Notification& alarm = recorder.entries[2].notification;
            EXPECT_TRUE(alarm.isNode(NodeAction::Request));
            EXPECT_EQ(alarm.payload.request.category, Category::Sound);
            EXPECT_EQ(alarm.payload.request.soundId, 36);
        }
    }
}

TEST_F(NodeTest, DiedOfAnyOtherNodeIsOnlyRelayed)
{
    run.lives = 0;
    nodeWithBody(Category::PlayerOne | Category::PlayerTwo);
    bodySends(Notification::node(NodeAction::Died));
    ASSERT_EQ(recorder.entries.size(), 1u);
    EXPECT_EQ(recorder.entries[0].notification.payload.node.category, Category::PlayerOne | Category::PlayerTwo);
}

// Covers which fields the relay fills in, which it leaves alone, and which notifications go no
// further than the node.
TEST_F(NodeTest, RelayRewritesWhatTheBodyReports)
{
    test::NoDrawing picture;
    Node& node = nodeWithBody(Category::Block | Category::ReleasedByPlayerOne | Category::ReleasedByPlayerTwo);

    Notification killed = Notification::node(NodeAction::Killed);
    // Differs from the node's category, which also holds the release bits, so overwriting it would
    // show.
    killed.payload.node.category = Category::Block;
    killed.payload.node.otherCategory = Category::Npc;
    killed.payload.node.detail = 1;
    bodySends(killed);
    ASSERT_EQ(recorder.entries.size(), 1u);
    EXPECT_EQ(recorder.entries[0].notification.payload.node.category, Category::Block) << "left as the body set it";
    EXPECT_EQ(recorder.entries[0].notification.payload.node.detail, 1);
    EXPECT_EQ(recorder.entries[0].notification.payload.node.position, sf::Vector2f(120.f, 230.f));
    EXPECT_EQ(node.getCategory(), Category::Block) << "the release bits are spent on the kill";

    recorder.entries.clear();
    // Unlike Killed, a liquid contact keeps the point the body reported instead of getting the
    // node's centre.
    Notification liquid = Notification::node(NodeAction::LiquidContact);
    liquid.payload.node.category = Category::Water;
    liquid.payload.node.position = {1.f, 2.f};
    bodySends(liquid);
    bodySends(Notification::node(NodeAction::ProtectionEnded));
    bodySends(Notification::node(NodeAction::Added));
    bodySends(Notification::request(Category::Sound));
    bodySends(Notification::game(Notification::GameAction::SpawningOff));
    bodySends(Notification::sprite(Notification::SpriteState::Pause, {3.f, 4.f}));
    ASSERT_EQ(recorder.entries.size(), 2u) << "requests, Added, game and (without a drawable) sprite events stop here";
    EXPECT_EQ(recorder.entries[0].notification.payload.node.position, sf::Vector2f(1.f, 2.f));
    EXPECT_EQ(recorder.entries[0].notification.payload.node.category, Category::Water);
    // ProtectionEnded came without a category and gets the node's, which is plain Block now that
    // the kill has removed the release bits.
    EXPECT_EQ(recorder.entries[1].notification.payload.node.category, Category::Block);

    recorder.entries.clear();
    // With a drawable set, the same sprite event that was held back above is passed on, its
    // position unchanged.
    node.setDrawable(&picture);
    bodySends(Notification::sprite(Notification::SpriteState::Pause, {3.f, 4.f}));
    bodySends(Notification::block(Notification::BlockSound::Landed, {5.f, 6.f}));
    bodySends(Notification::freeForm(Notification::FreeFormState::Landed, {7.f, 8.f}));
    ASSERT_EQ(recorder.entries.size(), 3u);
    EXPECT_EQ(recorder.entries[0].notification.payload.sprite.position, sf::Vector2f(3.f, 4.f));
    EXPECT_EQ(recorder.entries[1].notification.payload.block.sound, Notification::BlockSound::Landed);
}

TEST_F(NodeTest, PlayerEventsGetTheNodesCategoryAndCentreExceptDragEndAndDrop)
{
    nodeWithBody(Category::PlayerTwo);
    struct Case
    {
        PlayerAction action;
        bool rewritten;
    };
    const Case cases[] = {
        {PlayerAction::Hurt, true},       {PlayerAction::Landed, true},        {PlayerAction::Sprung, true},
        {PlayerAction::DragEnded, false}, {PlayerAction::BlockDropped, false},
    };
    for (const Case& c : cases)
    {
        recorder.entries.clear();
        Notification sent = Notification::player(c.action, 1);
        sent.payload.player.position = {9.f, 9.f};
        bodySends(sent);
        ASSERT_EQ(recorder.entries.size(), 1u);
        const Notification::PlayerEvent& event = recorder.entries[0].notification.payload.player;
        EXPECT_EQ(event.player, c.rewritten ? 2 : 1) << static_cast<int>(c.action);
        EXPECT_EQ(event.position, c.rewritten ? sf::Vector2f(120.f, 230.f) : sf::Vector2f(9.f, 9.f));
    }
}

// Builds the contact that a player's body reports for an item: a Killed event with the item as the
// other side. The node answers with a PickUp event in its place.
Notification itemContact(std::int32_t itemType)
{
    Notification contact = Notification::node(NodeAction::Killed);
    contact.payload.node.category = Category::PlayerOne;
    contact.payload.node.otherCategory = Category::Item;
    contact.payload.node.otherSubType = itemType;
    return contact;
}

// A contact less than 40 ms after a pick-up is taken for its twin and dropped, but only one per
// pick-up. At 0, 10 and 20 ms the second is dropped and the third counts again, although it is
// only 20 ms after the first. Dropping every second contact would not do either: 0, 500, 1000,
// 1000 must give 3.
TEST_F(NodeTest, PickUpFilterOverInjectedTime)
{
    struct Case
    {
        const char* name;
        std::vector<double> contactsMs;
        std::size_t pickUps;
    };
    const Case cases[] = {
        {"twins in one step", {0, 0}, 1},
        {"0, 10 and 20 ms", {0, 10, 20}, 2},
        {"50 ms apart", {0, 50}, 2},
        {"exactly 40 ms", {0, 40}, 2},
        {"39.999 ms", {0, 39.999}, 1},
        // A power-up has no twin; the pairs after it still count once each.
        {"lone pick-up then two pairs", {0, 1000, 1000, 2000, 2000}, 3},
        {"two lone pick-ups then a pair", {0, 500, 1000, 1000}, 3},
    };
    for (const Case& c : cases)
    {
        // A new clock and a new node for each case, so that no case begins with a pick-up still
        // pending.
        test::FakeClock clock;
        recorder.entries.clear();
        nodeWithBody(Category::PlayerOne, CollisionWorld::Body::Player);
        double now = 0;
        for (double at : c.contactsMs)
        {
            // The table holds absolute times while the clock takes differences; twins advance it
            // by 0.
            clock.advanceMilliseconds(at - now);
            now = at;
            bodySends(itemContact(ItemType::RedRing));
        }
        EXPECT_EQ(recorder.count(PlayerAction::PickUp), c.pickUps) << c.name;
    }
}

TEST_F(NodeTest, PickUpCarriesCodeItemAndCentre)
{
    test::FakeClock clock;
    nodeWithBody(Category::PlayerOne, CollisionWorld::Body::Player);
    bodySends(itemContact(ItemType::Teleporter));
    // One entry only: the Killed contact itself is not passed on next to the pick-up.
    ASSERT_EQ(recorder.entries.size(), 1u);
    const Notification& pickUp = recorder.entries[0].notification;
    EXPECT_TRUE(pickUp.isPlayer(PlayerAction::PickUp));
    EXPECT_EQ(pickUp.payload.player.player, 1);
    EXPECT_EQ(pickUp.payload.player.value, PickUpCode::Teleporter);
    EXPECT_EQ(pickUp.payload.player.position, sf::Vector2f(120.f, 230.f));
    EXPECT_EQ(pickUp.itemType, ItemType::Teleporter);

    for (const std::int32_t unknown : {0, 33, 52, -4})
    {
        recorder.entries.clear();
        // Moves well past the 40 ms, so the silence comes from the item type having no code and
        // not from the twin filter.
        clock.advanceMilliseconds(1000);
        bodySends(itemContact(unknown));
        EXPECT_TRUE(recorder.entries.empty()) << unknown;
    }
}

// The same seed must give the same 20 codes, each within 1 to 8.
TEST_F(NodeTest, SurpriseDrawsFromTheSeededGenerator)
{
    test::FakeClock clock;
    nodeWithBody(Category::PlayerOne, CollisionWorld::Body::Player);
    std::vector<std::int32_t> first, second;
    for (std::vector<std::int32_t>* run : {&first, &second})
    {
        // The generator belongs to the class, not to a node, so reseeding restarts the sequence
        // although the node stays the same.
        Node::seedRandom(77);
        for (int i = 0; i < 20; ++i)
        {
            recorder.entries.clear();
            // 100 ms exceeds the twin limit, so each contact yields a pick-up and thus a draw.
            clock.advanceMilliseconds(100);
            bodySends(itemContact(ItemType::PowerUpSurprise));
            ASSERT_EQ(recorder.entries.size(), 1u);
            const std::int32_t code = recorder.entries[0].notification.payload.player.value;
            EXPECT_GE(code, 1);
            EXPECT_LE(code, 8);
            run->push_back(code);
        }
    }
    EXPECT_EQ(first, second);
}

TEST_F(NodeTest, OutsideASceneTheRelayAsksNoGame)
{
    test::FakeClock clock;
    run.lives = -1;
    Node& node = nodeWithBody(Category::PlayerOne, CollisionWorld::Body::Player);
    node.setScene(nullptr);

    bodySends(itemContact(ItemType::Teleporter));
    EXPECT_TRUE(recorder.entries.empty()) << "items give nothing";
    bodySends(Notification::node(NodeAction::Died));
    ASSERT_EQ(recorder.entries.size(), 2u) << "no last-life alarm";
    EXPECT_TRUE(recorder.entries[1].notification.isPlayer(PlayerAction::Died)) << "a life is left in reserve";
}

TEST(NodeDeathTest, RelayWithoutBodyStops)
{
    Node node;
    // The call runs in a child process, whose error output must name the missing body; the test
    // process itself goes on.
    EXPECT_DEATH(node.onNotify(nullptr, Notification::node(NodeAction::Died)), "m_collisionBody");
}

// Records the blend mode and transform of every draw call.
class SpyTarget : public sf::RenderTarget
{
public:
    // Needs neither a window nor a graphics context, because drawing a Drawable on a RenderTarget
    // just calls the object's own draw.
    SpyTarget() = default;
    sf::Vector2u getSize() const override { return {1920, 1080}; }
};

struct SpyDrawable : sf::Drawable
{
    struct Call
    {
        const SpyDrawable* who;
        sf::BlendMode blend;
        sf::Vector2f origin;
    };
    explicit SpyDrawable(std::vector<Call>& calls) : calls(calls) {}
    void draw(sf::RenderTarget&, sf::RenderStates states) const override
    {
        // Mapping (0, 0) through the transform shows where the node's origin ends up, which is the
        // sum of the offsets when nothing is scaled or turned.
        calls.push_back({this, states.blendMode, states.transform.transformPoint(0.f, 0.f)});
    }
    // Shared by the drawables of a test, so one list holds their calls in drawing order. Being a
    // reference, it can be added to from the const draw, and the list must outlive the drawable.
    std::vector<Call>& calls;
};

TEST(Node, EachDrawableUsesItsOwnNodesBlendMode)
{
    std::vector<SpyDrawable::Call> calls;
    SpyDrawable parentPicture(calls), childPicture(calls);
    Node parent;
    parent.setPosition(10.f, 20.f);
    parent.setDrawable(&parentPicture);
    parent.setBlendMode(sf::BlendAdd);
    auto child = std::make_unique<Node>();
    child->setPosition(1.f, 2.f);
    child->setDrawable(&childPicture);
    parent.attachChild(std::move(child));
    auto empty = std::make_unique<Node>(); // draws nothing itself
    parent.attachChild(std::move(empty));

    SpyTarget target;
    sf::RenderStates states;
    // Neither node's mode, so it would show up in a call if the caller's blend mode leaked
    // through.
    states.blendMode = sf::BlendMultiply;
    target.draw(parent, states);

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].who, &parentPicture);
    EXPECT_TRUE(calls[0].blend == sf::BlendAdd);
    EXPECT_EQ(calls[0].origin, sf::Vector2f(10.f, 20.f));
    EXPECT_EQ(calls[1].who, &childPicture);
    EXPECT_TRUE(calls[1].blend == sf::BlendAlpha) << "its own mode, not the parent's";
    // Transforms do add up along the tree, unlike blend modes: (10 + 1, 20 + 2) = (11, 22).
    EXPECT_EQ(calls[1].origin, sf::Vector2f(11.f, 22.f));
}

// Only the order is fixed, not the values, since nodes made by earlier tests may already have used
// up some indices.
TEST(Node, CreationIndexFollowsConstructionOrder)
{
    Node first, second;
    EXPECT_LT(first.getCreationIndex(), second.getCreationIndex());
}
} // namespace
