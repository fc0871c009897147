// The lit scene without a graphics context: layers, removals, lights and the
// packing of the lights for the lighting programs.

#include "Category.hpp"
#include "CollisionWorld.hpp"
#include "Scene.hpp"
#include "WorldTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using NodeAction = Notification::NodeAction;

// Sends the notification and does nothing else to the node, so whatever follows is the observers'
// doing.
void die(Node& node)
{
    node.notify(Notification::node(NodeAction::Died));
}

// Element [column][row] of a matrix stored column by column.
float at(const sf::Glsl::Mat4& m, int column, int row)
{
    // With four floats to a column, column 3 of row 0 is array[12].
    return m.array[column * 4 + row];
}

// The three vectors a shader reads back from rows 0, 1 and 3.
void expectRows(const sf::Glsl::Mat4& m, const sf::Vector3f& p, const sf::Vector3f& q, const sf::Vector3f& r)
{
    // Each vector lies along a row, with x, y and z in columns 0, 1 and 3. Row and column 2 are
    // skipped on both axes, so z is looked up in column 3 and the third vector in row 3.
    const sf::Vector3f rows[3] = {p, q, r};
    const int rowIndex[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(at(m, 0, rowIndex[i]), rows[i].x) << "row " << rowIndex[i];
        EXPECT_EQ(at(m, 1, rowIndex[i]), rows[i].y) << "row " << rowIndex[i];
        EXPECT_EQ(at(m, 3, rowIndex[i]), rows[i].z) << "row " << rowIndex[i];
    }
    // Row and column 2 are those of the identity.
    EXPECT_EQ(at(m, 2, 2), 1.f);
    // Two of the zeros are sampled here; the packing test with seven lights compares all sixteen
    // elements of one matrix.
    EXPECT_EQ(at(m, 0, 2), 0.f);
    EXPECT_EQ(at(m, 2, 0), 0.f);
}

TEST(LightPacking, NoLightsGiveDarkLightsWithUnitInverseRanges)
{
    // An empty list must still fill every slot. The inverse ranges become 1 and not 0, while black
    // colours keep the unused lights dark.
    const PointLightUniforms packed = packPointLights({});
    const sf::Vector3f zero;
    expectRows(packed.positionsFirst, zero, zero, zero);
    expectRows(packed.positionsSecond, zero, zero, zero);
    expectRows(packed.coloursFirst, zero, zero, zero);
    expectRows(packed.coloursSecond, zero, zero, zero);
    EXPECT_EQ(packed.inverseRangesFirst, sf::Vector3f(1.f, 1.f, 1.f));
    EXPECT_EQ(packed.inverseRangesSecond, sf::Vector3f(1.f, 1.f, 1.f));
}

TEST(LightPacking, SixLightsInListOrderAndTheSeventhIsNotSent)
{
    std::vector<Light> lights;
    // Each light gets its own numbers, so a swapped slot or component shows. Light 0 is at (10,
    // 20, 1) with range 10, and light 6 at (70, 140, 7) with range 70.
    for (int i = 0; i < 7; ++i)
    {
        const float f = static_cast<float>(i + 1);
        lights.emplace_back(sf::Vector3f(10.f * f, 20.f * f, f), sf::Vector3f(0.1f * f, 0.01f * f, 0.5f), 10.f * f);
    }
    const PointLightUniforms packed = packPointLights(lights);
    // The exact column-major layout for the first matrix.
    const float expected[16] = {10, 20, 0, 30, 20, 40, 0, 60, 0, 0, 1, 0, 1, 2, 0, 3};
    // Read in fours, the expected values are columns: 10, 20, 0, 30 are the x of lights 0, 1 and 2
    // with the unused row 2 between them, and the last column 1, 2, 0, 3 holds their z.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(packed.positionsFirst.array[i], expected[i]) << i;
    expectRows(packed.positionsSecond, lights[3].getPosition(), lights[4].getPosition(), lights[5].getPosition());
    expectRows(packed.coloursFirst, lights[0].getColour(), lights[1].getColour(), lights[2].getColour());
    expectRows(packed.coloursSecond, lights[3].getColour(), lights[4].getColour(), lights[5].getColour());
    // The comparison is exact, so the packed value has to be the same float division of 1 by the
    // range.
    EXPECT_EQ(packed.inverseRangesFirst, sf::Vector3f(1.f / 10.f, 1.f / 20.f, 1.f / 30.f));
    EXPECT_EQ(packed.inverseRangesSecond, sf::Vector3f(1.f / 40.f, 1.f / 50.f, 1.f / 60.f));

    // Changing the seventh changes nothing that is sent.
    lights[6].setColour({1.f, 1.f, 1.f});
    // The values are far from the old ones, so a seventh light spilling into the second matrices,
    // the last ones filled, could not go unnoticed.
    lights[6].setPosition({999.f, 999.f, 999.f});
    const PointLightUniforms again = packPointLights(lights);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(again.positionsSecond.array[i], packed.positionsSecond.array[i]);
        EXPECT_EQ(again.coloursSecond.array[i], packed.coloursSecond.array[i]);
    }
}

TEST(Light, FollowedNodesDeathParksItAboveTheScreen)
{
    // The light observes both nodes but follows one, which separates hearing a death from being
    // concerned by it.
    Node followed, other;
    Light light({100.f, 200.f, 12.f}, {1.f, 1.f, 1.f}, 140.f);
    light.setNode(&followed);
    // The test registers the light as an observer itself, next to setNode, so that the node's
    // notifications reach it.
    followed.addObserver(&light);
    other.addObserver(&light);

    die(other);
    EXPECT_EQ(light.getNode(), &followed) << "another node's death is ignored";
    // Another action from the followed node must leave the light in place too.
    followed.notify(Notification::node(NodeAction::Added));
    EXPECT_EQ(light.getPosition(), sf::Vector3f(100.f, 200.f, 12.f));

    die(followed);
    // The new y is minus the range, so a light reaching 140 ends right at y 0. The height of 12 is
    // kept, and the cleared node makes the light free for reuse.
    EXPECT_EQ(light.getPosition(), sf::Vector3f(0.f, -140.f, 12.f));
    EXPECT_EQ(light.getNode(), nullptr);
}

TEST(LightDeathTest, RangeMustBePositive)
{
    // The death runs in a child process and the pattern is matched against the text of the failed
    // assertion, so rewording the condition in Light breaks this test.
    EXPECT_DEATH(Light({0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, 0.f), "range > 0.f");
    // This range is valid, so the death below can come from setRange alone.
    Light light({0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, 5.f);
    EXPECT_DEATH(light.setRange(-1.f), "range > 0.f");
}

TEST(Scene, StartsWithSevenLayersSunAndAmbient)
{
    Scene scene;
    // Asserted and not just expected, because the loop below indexes the layers by this count.
    ASSERT_EQ(scene.getLayerCount(), 7u);
    for (std::size_t i = 0; i < scene.getLayerCount(); ++i)
        EXPECT_EQ(scene.getLayer(i).getScene(), &scene);
    EXPECT_EQ(scene.getSunDirection(), sf::Vector3f(20.f, -40.f, 30.f));
    EXPECT_EQ(scene.getSun().getColour(), sf::Vector3f(0.01f, 0.049f, 0.4f));
    EXPECT_EQ(scene.getAmbientColour(), sf::Vector3f(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(scene.getCamera(), &defaultCamera);
}

TEST(Scene, AddLightReusesOnlyFreeLightsOnceTwentyExist)
{
    Scene scene;
    std::vector<Light*> lights;
    std::vector<std::unique_ptr<Node>> nodes;
    // Each light is given a node at once. One without a node would count as free and could be
    // handed out again when the twenty-first is asked for.
    for (int i = 0; i < 20; ++i)
    {
        Light* light = scene.addLight({0.5f, 0.5f, 0.5f}, 100.f + i);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->getPosition(), sf::Vector3f(0.f, 0.f, 20.f));
        nodes.push_back(std::make_unique<Node>());
        light->setNode(nodes.back().get());
        lights.push_back(light);
    }
    EXPECT_EQ(scene.addLight({1.f, 1.f, 1.f}, 50.f), nullptr) << "all twenty follow nodes";

    // The position is set before the light is freed, to show that reuse replaces the colour and
    // range but leaves the place.
    lights[7]->setPosition({5.f, -107.f, 20.f});
    lights[7]->setNode(nullptr);
    // A second free light makes the choice visible: index 7 must win over index 12.
    lights[12]->setNode(nullptr);
    Light* reused = scene.addLight({1.f, 0.f, 0.f}, 50.f);
    EXPECT_EQ(reused, lights[7]) << "the first free one";
    EXPECT_EQ(reused->getColour(), sf::Vector3f(1.f, 0.f, 0.f));
    EXPECT_EQ(reused->getInverseRange(), 1.f / 50.f);
    EXPECT_EQ(reused->getPosition(), sf::Vector3f(5.f, -107.f, 20.f)) << "the position is kept";
    EXPECT_EQ(scene.getLights().size(), 20u);
    // The list never reallocated: the first pointer is still the first light.
    EXPECT_EQ(lights[0], &scene.getLights()[0]);
}

TEST(Scene, AddedIsSentBeforeAttachingWithBodyCentreOrLocalPosition)
{
    Scene scene;
    test::Recorder recorder;
    scene.addObserver(&recorder);
    // The layer is shifted so that local and world positions differ. A notification sent after
    // attaching could then report 1030, 1040 in place of 30, 40.
    scene.getLayer(Scene::Dynamic).setPosition(1000.f, 1000.f);

    auto plain = std::make_unique<Node>("plain");
    plain->setPosition(30.f, 40.f);
    plain->setCategory(Category::Item);
    Node* plainRaw = plain.get();
    scene.addNode(std::move(plain), Scene::Dynamic);

    // The test never places this body; it takes its place from the node. The reported centre is
    // the node's 100, 200 plus half of 20 by 10, which gives 110, 205.
    CollisionWorld::Body body(CollisionWorld::Body::Block, {20.f, 10.f}, 0);
    auto withBody = std::make_unique<Node>("block");
    withBody->setPosition(100.f, 200.f);
    withBody->setCollisionBody(&body);
    withBody->setCategory(Category::Block);
    scene.addNode(std::move(withBody), Scene::Solid);

    // Both entries are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(recorder.entries.size(), 2u);
    const Notification::NodeEvent& first = recorder.entries[0].notification.payload.node;
    EXPECT_EQ(recorder.entries[0].sender, plainRaw);
    EXPECT_EQ(first.action, NodeAction::Added);
    EXPECT_EQ(first.category, static_cast<std::uint32_t>(Category::Item));
    EXPECT_EQ(first.position, sf::Vector2f(30.f, 40.f)) << "still detached: its own position";
    EXPECT_EQ(recorder.entries[1].notification.payload.node.position, sf::Vector2f(110.f, 205.f));

    EXPECT_EQ(plainRaw->getParent(), &scene.getLayer(Scene::Dynamic));
    EXPECT_EQ(plainRaw->getScene(), &scene);
    EXPECT_EQ(plainRaw->getWorldPosition(), sf::Vector2f(1030.f, 1040.f));
}

TEST(Scene, DeadNodesLeaveAtTheUpdateInCreationOrder)
{
    // Records the order in which nodes are destroyed.
    static std::vector<const Node*> destroyed;
    // A local class cannot use the automatic variables of its function, which is why the list is
    // static. The stored pointers are compared and never followed, since their nodes are gone by
    // then.
    struct Tracked : Node
    {
        ~Tracked() override { destroyed.push_back(this); }
    };
    // The static list outlives the test body, so a repeated run would otherwise start with old
    // entries.
    destroyed.clear();

    Scene scene;
    std::vector<Node*> raw;
    for (int i = 0; i < 3; ++i)
    {
        auto node = std::make_unique<Tracked>();
        raw.push_back(node.get());
        // Nodes 0 and 2 share a layer and node 1 is in another, so the removal order is checked
        // across layers.
        scene.addNode(std::move(node), i == 1 ? Scene::Item : Scene::Dynamic);
    }
    // A dead child of a player node stays with its parent.
    auto child = std::make_unique<Tracked>();
    Node* childRaw = child.get();
    // The child is attached to a node and not passed to addNode, so the scene is registered by
    // hand to hear of its death.
    child->addObserver(&scene);
    raw[0]->attachChild(std::move(child));

    die(*raw[2]);
    die(*childRaw);
    die(*raw[1]);
    EXPECT_TRUE(destroyed.empty()) << "nothing goes before the update";

    scene.update();
    // Made first, so gone first, though it died last.
    const std::vector<const Node*> expected = {raw[1], raw[2]};
    EXPECT_EQ(destroyed, expected);
    // The one left is raw[0], which never died and still owns the dead child.
    EXPECT_EQ(scene.getLayer(Scene::Dynamic).getChildren().size(), 1u);
    EXPECT_TRUE(scene.getLayer(Scene::Item).getChildren().empty());
    EXPECT_EQ(childRaw->getParent(), raw[0]);

    // The set was emptied: the next update removes nothing more.
    destroyed.clear();
    scene.update();
    EXPECT_TRUE(destroyed.empty());
}

TEST(Scene, UpdateMovesFollowingLightsToTheirNodes)
{
    Scene scene;
    CollisionWorld::Body body(CollisionWorld::Body::Player, {40.f, 60.f}, 0);
    auto player = std::make_unique<Node>();
    player->setPosition(300.f, 400.f);
    player->setCollisionBody(&body);
    Node* playerRaw = player.get();
    scene.addNode(std::move(player), Scene::Dynamic);
    auto lamp = std::make_unique<Node>();
    lamp->setPosition(50.f, 60.f);
    Node* lampRaw = lamp.get();
    scene.addNode(std::move(lamp), Scene::Background);

    // Both following lights get a height of their own first, because the update is to replace x
    // and y and keep z.
    Light* torch = scene.addLight({0.7f, 0.5f, 0.5f}, 140.f);
    torch->setPosition({0.f, 0.f, 12.f});
    torch->setNode(playerRaw);
    Light* halo = scene.addLight({1.f, 1.f, 1.f}, 700.f);
    halo->setPosition({0.f, 0.f, 50.f});
    halo->setNode(lampRaw);
    Light* still = scene.addLight({1.f, 1.f, 1.f}, 10.f);

    scene.update();
    // The player's 300, 400 plus half of its 40 by 60 body gives 320, 430. The lamp has no body,
    // so its light goes to the node's own position.
    EXPECT_EQ(torch->getPosition(), sf::Vector3f(320.f, 430.f, 12.f)) << "the body's centre";
    EXPECT_EQ(halo->getPosition(), sf::Vector3f(50.f, 60.f, 50.f)) << "the node's world position";
    // A light without a node stays where addLight put it.
    EXPECT_EQ(still->getPosition(), sf::Vector3f(0.f, 0.f, 20.f));
}

TEST(Scene, RemovingALayerOrAStrangerNode)
{
    Scene scene;
    Node stranger;
    // A node that is not in the scene gives null back and removes nothing.
    EXPECT_EQ(scene.removeNode(&stranger), nullptr);
    Node* front = &scene.getLayer(Scene::FrontDetail);
    // A layer is a node like the others and can be taken out. Ownership passes to the returned
    // pointer, so the layer stays alive for the checks below, no longer tied to the scene.
    Node::Ptr removed = scene.removeNode(front);
    EXPECT_EQ(removed.get(), front);
    EXPECT_EQ(removed->getScene(), nullptr);
    EXPECT_EQ(scene.getLayerCount(), 6u);
}
} // namespace
