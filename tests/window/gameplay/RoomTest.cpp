// A room of the hand-made castle, played by the real game state.

#include "PixelCount.hpp"
#include "RoomFixture.hpp"

#include "CastleGrid.hpp"
#include "Category.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "Light.hpp"
#include "MapController.hpp"
#include "NpcController.hpp"
#include "ParticleSystem.hpp"
#include "Player.hpp"
#include "PowerUpRotation.hpp"
#include "WaterDrawable.hpp"
#include "NpcBehaviour.hpp"
#include "CollisionWorld.hpp"
#include "Node.hpp"
#include "ShaderResource.hpp"
#include "SoundIds.hpp"
#include "SoundPlayer.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace
{
using RoomTest = RoomFixture;

TEST_F(RoomTest, PlayerSpawnsBlockLandsAndAnItemIsTaken)
{
    enterRoom("room_10_10.vqm");
    GameState& state = room();
    EXPECT_FALSE(state.isDarkRoom());

    // The falling block of the fixture starts in the air at (1000, 300).
    Node* falling = nullptr;
    for (Node* block : nodesOf(Scene::Dynamic, Category::Block))
        if (block->getPosition() == sf::Vector2f(1000.f, 300.f))
            falling = block;
    ASSERT_NE(falling, nullptr);

    run(120);
    Node* player = playerNode();
    ASSERT_NE(player, nullptr) << "player one has a node once the room runs";
    ASSERT_NE(player->getCollisionBody(), nullptr);
    EXPECT_NEAR(player->getCollisionBody()->getPosition().x, 300.f, 2.f);
    EXPECT_NEAR(player->getCollisionBody()->getPosition().y + player->getCollisionBody()->getSize().y, 1040.f, 3.f)
        << "she stands on the floor";
    EXPECT_NEAR(falling->getCollisionBody()->getPosition().y, 976.f, 3.f) << "the block fell to the floor";
    EXPECT_EQ(falling->getCollisionBody()->getVelocity().y, 0.f);

    // The potion lies 180 px to her right.
    EXPECT_EQ(Inventory::count(5), 0);
    m_input.press(sf::Keyboard::D);
    run(30);
    m_input.releaseAll();
    run(30);
    EXPECT_GT(Inventory::count(5), 0) << "walking over the item takes it";
    saveScreenshot("room_10_10.png");
}

// A start room whose file was damaged (cut short here) is built from the
// defaults: nothing in it, and the game plays on.
TEST_F(RoomTest, DamagedRoomFileGivesAnEmptyRoomThatRuns)
{
    const std::filesystem::path file = m_root / "Data/maps/current/room_10_10.vqm";
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(file) << text.substr(0, text.size() / 2);
    testing::internal::CaptureStderr();
    enterRoom("room_10_10.vqm");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Map Parse: "), std::string::npos);
    EXPECT_TRUE(nodesOf(Scene::Dynamic, Category::Block).empty());
    EXPECT_TRUE(nodesOf(Scene::Item, Category::Item).empty());
    EXPECT_FALSE(castleGrid[10][10].visited) << "the room's cell is left as it was";
    // Black ambient light: the room is dark.
    EXPECT_TRUE(room().isDarkRoom());

    // She starts at the top-left corner, falls through the empty room and
    // plays on in the room below.
    waitForPlayer();
    run(300);
    EXPECT_TRUE(m_game->getWindow().isOpen());
    EXPECT_NE(playerNode(), nullptr);
    saveScreenshot("room_damaged_file.png");
}

TEST_F(RoomTest, LightsFollowTheRoomRules)
{
    enterRoom("room_10_10.vqm");
    run(5);
    // The torch light follows player one with its short range.
    ASSERT_NE(room().getTorchLight(), nullptr);
    EXPECT_EQ(room().getTorchLight()->getRange(), 140.f);
    EXPECT_NEAR(room().getTorchLight()->getPosition().z, 12.f, 0.01f);
}

TEST_F(RoomTest, DarkRoomKeepsKeyDarkButLightsTheTorch)
{
    enterRoom("room_10_11.vqm");
    GameState& state = room();
    EXPECT_TRUE(state.isDarkRoom());
    std::map<std::int32_t, bool> lit;
    for (const Light& light : state.getScene().getLights())
        if (light.getNode())
            lit[light.getNode()->getSubType()] = true;
    EXPECT_FALSE(lit.count(10)) << "the exit key lies without light";
    EXPECT_TRUE(lit.count(11)) << "the torch has its light";
    EXPECT_FALSE(lit.count(9)) << "typed blocks get no light in a dark room";
}

TEST_F(RoomTest, BlocksShowTheMapControllersLooks)
{
    // Plain blocks: one of the generic looks, the same ones again after the
    // same seed.
    auto plainLooks = [this] {
        MapController::seedRandom(7);
        enterRoom("room_10_10.vqm");
        const std::vector<AnimatedSprite>& looks = room().getMapController().getGenericBlocks();
        std::vector<std::ptrdiff_t> picked;
        for (Node* block : nodesOf(Scene::Dynamic, Category::Block))
        {
            const auto* look = static_cast<const AnimatedSprite*>(block->getDrawable());
            EXPECT_TRUE(look >= looks.data() && look < looks.data() + looks.size());
            picked.push_back(look - looks.data());
        }
        return picked;
    };
    const std::vector<std::ptrdiff_t> first = plainLooks();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(plainLooks(), first);

    // Typed blocks: the animation of their lock code.
    enterRoom("room_10_11.vqm");
    std::size_t typed = 0;
    for (Node* block : nodesOf(Scene::Dynamic, Category::Block))
        if (block->getSubType() != 0)
        {
            EXPECT_EQ(block->getDrawable(), room().getMapController().getSprite(2, block->getSubType()));
            ++typed;
        }
    EXPECT_GT(typed, 0u);
}

// A room entered by a teleporter or at the start places her where its file
// says, with the teleport sound; one entered on foot where the last room
// handed her over, in silence, and the hand-over is used up.
TEST_F(RoomTest, PlayersStartAtTheFilesSpawnOrTheHandedOverPlace)
{
    struct Case
    {
        const char* what;
        sf::Vector2f handOver;
        sf::Vector2f playerOne;
        sf::Vector2f playerTwo;
        bool teleportSound;
    };
    const Case cases[] = {
        {"no hand-over", {0.f, 0.f}, {300.f, 976.f}, {100.f, 100.f}, true},
        {"handed over", {500.f, 600.f}, {500.f, 600.f}, {540.f, 600.f}, false},
        {"a hand-over on the left edge counts as none", {0.f, 600.f}, {300.f, 976.f}, {100.f, 100.f}, true},
        {"a hand-over on the top edge counts as none", {500.f, 0.f}, {300.f, 976.f}, {100.f, 100.f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        enterRoom("room_10_10.vqm", [&c] { GameProgress::spawnPosition = c.handOver; });
        EXPECT_EQ(room().getPlayer(0).getSpawnPosition(), c.playerOne);
        EXPECT_EQ(room().getPlayer(1).getSpawnPosition(), c.playerTwo);
        EXPECT_EQ(GameProgress::entryPosition, c.playerOne);
        EXPECT_EQ(GameProgress::spawnPosition, c.teleportSound ? c.handOver : sf::Vector2f());
        run(1);
        SoundPlayer& sounds = room().getAudio().getPlayer();
        ASSERT_TRUE(sounds.hasBuffer(SoundIds::PlayerTeleport));
        bool teleported = false;
        for (const sf::Sound& sound : sounds.sounds())
            teleported = teleported || sound.getBuffer() == sounds.buffer(SoundIds::PlayerTeleport);
        EXPECT_EQ(teleported, c.teleportSound);
    }
}

TEST(GameStateRules, DarkRoomThreshold)
{
    EXPECT_TRUE(GameState::isDark(sf::Color(39, 39, 39)));
    EXPECT_FALSE(GameState::isDark(sf::Color(40, 0, 0)));
    EXPECT_TRUE(GameState::isDark(sf::Color(11, 11, 11, 120)));
}
} // namespace

namespace
{
// What rooms share through the run (decoded sounds, parsed animation files,
// the blur's render textures, the cached textures themselves) changes no
// pixel: a room entered again after another looks as it did as the first
// room of the run.
TEST_F(RoomTest, RoomLooksTheSameFirstAndEnteredAgain)
{
    SoundPlayer::forgetDecodedFiles();
    MapController::forgetSharedWork();
    const auto frameOf = [&](const std::string& roomFile) {
        // Everything picked at random is picked the same way both times.
        for (void (*seed)(std::uint32_t) :
             {&MapController::seedRandom, &PowerUpRotation::seedRandom, &NpcController::seedRandom, &Player::seedRandom,
              &ParticleSystem::seedRandom, &WaterDrawable::seedRandom, &CollisionWorld::Body::seedRandom,
              &NpcBehaviour::seedRandom, &Node::seedRandom})
            seed(7);
        enterRoom(roomFile);
        run(2); // the lights reach the programs in the first step
        return readWindow(m_game->getWindow());
    };
    const sf::Image first = frameOf("room_10_10.vqm");
    frameOf("room_11_10.vqm");
    const sf::Image again = frameOf("room_10_10.vqm");

    ASSERT_EQ(first.getSize(), again.getSize());
    const sf::Uint8* a = first.getPixelsPtr();
    const sf::Uint8* b = again.getPixelsPtr();
    const std::size_t bytes = std::size_t(first.getSize().x) * first.getSize().y * 4;
    int largest = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < bytes; ++i)
    {
        const int difference = std::abs(int(a[i]) - int(b[i]));
        largest = std::max(largest, difference);
        differing += difference > 0;
    }
    EXPECT_LE(largest, 1) << differing << " bytes differ";
    // Not a blank window either time.
    std::size_t shown = 0;
    for (std::size_t i = 0; i < bytes; i += 4)
        shown += a[i] + a[i + 1] + a[i + 2] > 30;
    EXPECT_GT(shown, bytes / 4 / 4);
}
} // namespace

namespace
{
// The background and the tile layers are drawn strip by strip, each strip
// with a program for just the lights that reach it: the frame must be the
// one the room gives drawn in one piece with every light slot. Lamps are
// added so that all six slots are in use, strips see several lights at once,
// one lamp is black and a seventh never reaches the programs.
TEST_F(RoomTest, LitRoomLooksTheSameDrawnInStripsAndInOnePiece)
{
    struct Lamp
    {
        sf::Vector3f position, colour;
        float range;
    };
    const Lamp lamps[] = {
        {{300.f, 700.f, 40.f}, {0.9f, 0.4f, 0.2f}, 420.f}, {{520.f, 760.f, 15.f}, {0.2f, 0.8f, 0.3f}, 260.f},
        {{1500.f, 300.f, 60.f}, {0.3f, 0.3f, 1.f}, 700.f}, {{1000.f, 1000.f, 10.f}, {0.f, 0.f, 0.f}, 500.f},
        {{1700.f, 900.f, 30.f}, {1.f, 1.f, 0.5f}, 150.f},  {{960.f, 540.f, 20.f}, {1.f, 1.f, 1.f}, 900.f},
        {{100.f, 100.f, 12.f}, {0.6f, 0.6f, 0.6f}, 140.f},
    };
    const char* const resolutions[] = {nullptr, "set_resolution 1920 1080"};
    for (const char* resolution : resolutions)
    {
        SCOPED_TRACE(resolution ? resolution : "the fixture's window");
        if (resolution)
            m_game->getConsole().execute(resolution);
        enterRoom("room_11_10.vqm"); // a player, enemies, a lit block and an item
        run(240);
        Scene& scene = room().getScene();
        for (const Lamp& lamp : lamps)
            if (Light* light = scene.addLight(lamp.colour, lamp.range))
                light->setPosition(lamp.position);
        ASSERT_GT(scene.getLights().size(), 6u);
        run(1); // the lights reach the programs

        const auto frame = [&] {
            m_game->drawFrame();
            return readWindow(m_game->getWindow());
        };
        const sf::Image strips = frame();
        room().getMapController().setScene(nullptr);
        const sf::Image whole = frame();
        room().getMapController().setScene(&scene);

        ASSERT_EQ(strips.getSize(), whole.getSize());
        const sf::Uint8* a = strips.getPixelsPtr();
        const sf::Uint8* b = whole.getPixelsPtr();
        const std::size_t bytes = std::size_t(strips.getSize().x) * strips.getSize().y * 4;
        int largest = 0;
        std::size_t differing = 0, shown = 0;
        for (std::size_t i = 0; i < bytes; ++i)
        {
            const int difference = std::abs(int(a[i]) - int(b[i]));
            largest = std::max(largest, difference);
            differing += difference > 0;
        }
        for (std::size_t i = 0; i < bytes; i += 4)
            shown += a[i] + a[i + 1] + a[i + 2] > 30;
        EXPECT_LE(largest, 1) << differing << " bytes differ";
        EXPECT_GT(shown, bytes / 4 / 4) << "not a blank window";
    }
}
} // namespace

namespace
{
// Measuring the lighting switches it off and on in a room. The programs are
// rebuilt then; the next rooms are built behind the loading screen, whose
// thread draws in the window while the shadows are blurred in a context of
// their own: switched in two rooms, the third one's build once crashed there.
TEST_F(RoomTest, LightingSwitchedOffAndOnInTwoRoomsLeavesTheNextRoomsWhole)
{
    ShaderResource& shaders = m_game->getShaders();
    for (const char* roomFile : {"room_10_10.vqm", "room_11_10.vqm"})
    {
        enterRoom(roomFile);
        run(2);
        shaders.setLighting(false);
        run(1);
        shaders.setLighting(true);
        run(1);
    }
    for (const char* roomFile : {"room_10_11.vqm", "room_11_9.vqm"})
    {
        enterRoom(roomFile);
        run(2);
        EXPECT_NE(room().getMapController().getBricks().getShadowTexture(), nullptr) << roomFile;
    }
}
} // namespace
