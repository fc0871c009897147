// The map controller loads textures and draws into render textures, so it
// needs a GL context. Each test builds a small data folder of its own and
// runs from its bin/ folder, as the game does.

#include "CastleGrid.hpp"
#include "Category.hpp"
#include "CommandQueue.hpp"
#include "KeptState.hpp"
#include "GameProgress.hpp"
#include "ItemType.hpp"
#include "Map.hpp"
#include "MapController.hpp"
#include "NeedsDisplay.hpp"
#include "RoomCleaning.hpp"
#include "RoomProgress.hpp"
#include "Scene.hpp"
#include "Scrambler.hpp"
#include "Settings.hpp"
#include "ShaderResource.hpp"
#include "TextureResource.hpp"
#include "TestFiles.hpp"
#include "unit/RoomFileSupport.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

using RoomWriter = test::RoomFileText;

class MapControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        static int counter = 0;
        root = tempPath("qw_mapcontroller_" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        previous = fs::current_path();
        fs::current_path(root / "bin");
        resetGrid();
        GameProgress::resetToProgramStart();
        RoomCleaning::reset();
        roomSolidNodes.clear();
        englishLanguage = true;
        // Each test reads its own pictures and files.
        MapController::forgetSharedWork();
        makeSharedPictures();
    }

    void TearDown() override
    {
        if (previous.empty())
            return;
        fs::current_path(previous);
        fs::remove_all(root);
        GameProgress::resetToProgramStart();
        RoomCleaning::reset();
        roomSolidNodes.clear();
    }

    // The same folder that the controller reaches as ../Data/textures from bin.
    fs::path data(const std::string& relative) const { return root / "Data" / "textures" / relative; }

    void picture(const std::string& relative, sf::Vector2u size, sf::Color colour)
    {
        fs::create_directories(data(relative).parent_path());
        sf::Image image;
        image.create(size.x, size.y, colour);
        // Saved as PNG whatever the name says, so names without "." work too.
        const fs::path saved = data(relative).string() + ".tmp.png";
        ASSERT_TRUE(image.saveToFile(saved.string()));
        // SFML tells a picture's format from its content when loading, so PNG data under a name
        // such as hall.jpg is read all the same.
        fs::rename(saved, data(relative));
    }

    // Reads a room file written by the test as the game does, with the run's
    // memory of it, without its parse messages.
    Map readRoom(RoomWriter room, int x = 3, int y = 4)
    {
        // The writer is a copy, so giving it a place in the castle leaves the caller's room as it
        // was.
        room.x = x;
        room.y = y;
        const std::string path = room.write(root);
        // gtest allows one capture per stream at a time. Both end before the function returns, so
        // a test can then capture the messages of loadRoom itself.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Map map(path);
        RoomProgress::apply(map);
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        return map;
    }

    // Only the scrambled copy is shipped.
    void scrambledPicture(const std::string& relative, sf::Vector2u size, sf::Color colour)
    {
        picture(relative, size, colour);
        // Scrambling writes a second file with .vqy added to the name; deleting the plain one
        // leaves, for example, only hall.jpg.vqy.
        ASSERT_TRUE(Scrambler::scrambleFile(data(relative).string()));
        fs::remove(data(relative));
    }

    void text(const std::string& relative, const std::string& contents)
    {
        fs::create_directories(data(relative).parent_path());
        std::ofstream(data(relative)) << contents;
    }

    // A strip of frames of 16 x 16 pixels.
    void animation(const std::string& folder, const std::string& file, const std::string& pictureName, int frames,
                   sf::Color colour)
    {
        picture(folder + pictureName, sf::Vector2u(16u * frames, 16u), colour);
        std::ostringstream json;
        json << "{\"FrameCount\": " << frames << ", \"FrameSize\": \"16,16\", \"FrameRate\": 10, \"Texture\": \""
             << pictureName << "\"}";
        text(folder + file, json.str());
    }

    // One sheet with a 16 x 8 frame "crate" at (4, 2) and a 10 x 20 frame "pole".
    void sheet(const std::string& image, bool scrambled, sf::Vector2u size)
    {
        const std::string base = image.substr(0, image.find("png"));
        text("map/rear_detail/" + base + "json",
             "{\"meta\": {\"image\": \"" + image
                 + "\"}, \"frames\": [{\"filename\": \"crate\", \"frame\": {\"x\": 4, \"y\": 2, \"w\": 16, \"h\": 8}},"
                   " {\"filename\": \"pole\", \"frame\": {\"x\": 20, \"y\": 0, \"w\": 10, \"h\": 20}}]}");
        const std::string normal = MapController::LayerDrawable::detailNormalMapName(image);
        if (scrambled)
        {
            scrambledPicture("map/rear_detail/" + image, size, sf::Color(200, 180, 90));
            scrambledPicture("map/rear_detail/" + normal, size, sf::Color(128, 128, 255));
        }
        else
        {
            picture("map/rear_detail/" + image, size, sf::Color(200, 180, 90));
            picture("map/rear_detail/" + normal, size, sf::Color(128, 128, 255));
        }
    }

    void makeSharedPictures()
    {
        // 36 looks on a 6 x 6 grid, each its own colour.
        fs::create_directories(data("blocks"));
        sf::Image looks;
        looks.create(384, 384);
        for (unsigned i = 0; i < 36; ++i)
            for (unsigned y = 0; y < 64; ++y)
                for (unsigned x = 0; x < 64; ++x)
                    looks.setPixel(64 * (i % 6) + x, 64 * (i / 6) + y,
                                   sf::Color(static_cast<sf::Uint8>(i * 7), 90, 40));
        ASSERT_TRUE(looks.saveToFile(data("blocks/block_generic_diffuse.png").string()));
        picture("blocks/block_generic_normal.png", {384, 384}, sf::Color(128, 128, 255));
        animation("blocks/", "none.vqa", "none.png", 1, sf::Color::Magenta);
        animation("blocks/", "block009.vqa", "block009.png", 4, sf::Color::Red);
        animation("itemObjects/", "none.vqa", "none.png", 1, sf::Color::Magenta);
        animation("itemObjects/", "itemObject_Teleporter.vqa", "teleporter.png", 3, sf::Color::Cyan);
        animation("itemObjects/", "itemObject05.vqa", "potion.png", 2, sf::Color::Green);
        picture("map/water_normal.png", {32, 32}, sf::Color(128, 128, 255));
        picture("map/bricks_damage/water_normal.png", {32, 32}, sf::Color(128, 128, 255));
        picture("map/bricks_damage/block_spring_diffuse.png", {32, 32}, sf::Color::White);
        picture("map/bricks_damage/block_damage_9_diffuse.png", {32, 32}, sf::Color::White);
    }

    std::unique_ptr<MapController> makeController()
    {
        auto controller = std::make_unique<MapController>(queue, textures, shaders);
        // Nodes are noted down instead of being turned into game objects. The function holds this
        // fixture, so a controller must not be updated or loaded after the test has ended; the
        // tests keep theirs in local variables.
        controller->setSpawnFunction([this](const Map::Node& node) { spawned.push_back(node); });
        return controller;
    }

    KeptCastle keptCastle;
    fs::path root;
    fs::path previous;
    // Controllers are built on these three and hand out pointers into the texture and shader
    // caches, so the caches belong to the fixture and outlive the controllers of a test.
    TextureResource textures;
    ShaderResource shaders;
    CommandQueue queue;
    // Copies of the nodes passed to the spawn function, in the order of the calls.
    std::vector<Map::Node> spawned;
};

TEST_F(MapControllerTest, SharedPicturesAtConstruction)
{
    auto controller = makeController();
    const std::vector<AnimatedSprite>& looks = controller->getGenericBlocks();
    ASSERT_EQ(looks.size(), 36u);
    for (std::size_t i = 0; i < looks.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Look 7, for instance, shows the square of 64 x 64 pixels at (64, 64).
        EXPECT_EQ(looks[i].getSprite().getTextureRect(),
                  sf::IntRect(64 * static_cast<int>(i % 6), 64 * static_cast<int>(i / 6), 64, 64));
        EXPECT_FALSE(looks[i].isPlaying()) << "a still picture";
        EXPECT_EQ(looks[i].getShader(), shaders.get(ShaderResource::NormalMapped));
    }

    // The index is one below the number in the file name: 8 stands for block009 and 4 for
    // itemObject05. Indices 0 and 50 have no file and must show the picture none.
    struct Case
    {
        const std::vector<AnimatedSprite>* sprites;
        std::size_t index;
        std::string picture;
    };
    const Case cases[] = {
        {&controller->getBlockAnimations(), 8, "../Data/textures/blocks/block009.png"},
        {&controller->getBlockAnimations(), 0, "../Data/textures/blocks/none.png"},
        {&controller->getBlockAnimations(), 50, "../Data/textures/blocks/none.png"},
        {&controller->getItemAnimations(), 38, "../Data/textures/itemObjects/teleporter.png"},
        {&controller->getItemAnimations(), 4, "../Data/textures/itemObjects/potion.png"},
        {&controller->getItemAnimations(), 0, "../Data/textures/itemObjects/none.png"},
        {&controller->getItemAnimations(), 50, "../Data/textures/itemObjects/none.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.picture + " at " + std::to_string(c.index));
        // One entry for each of the numbers 1 to 51, whether it has a file or not.
        ASSERT_EQ(c.sprites->size(), 51u);
        const AnimatedSprite& sprite = (*c.sprites)[c.index];
        // Comparing addresses shows that the sprite uses the cache's texture and not a copy of it.
        EXPECT_EQ(sprite.getSprite().getTexture(), &textures.get(c.picture));
        EXPECT_TRUE(sprite.isLooping());
        EXPECT_EQ(sprite.getStartFrame(), 0);
        // Frames count from 0, so the loop covers the whole strip: 0 to 3 for the four frames of
        // block009.
        EXPECT_EQ(sprite.getEndFrame(), sprite.getFrameCount() - 1);
        EXPECT_EQ(sprite.getShader(), shaders.get(ShaderResource::NormalMapped));
    }
}

TEST_F(MapControllerTest, DrawablesOnRequest)
{
    auto controller = makeController();
    MapController& mc = *controller;
    EXPECT_EQ(mc.getDrawable(1), &mc.getBricks());
    EXPECT_EQ(mc.getDrawable(4), &mc.getRearDetails());
    EXPECT_EQ(mc.getDrawable(5), &mc.getFrontDetails());
    EXPECT_EQ(mc.getDrawable(6), &mc.getBackground());
    EXPECT_EQ(mc.getDrawable(0), nullptr);
    EXPECT_EQ(mc.getDrawable(7), nullptr);
    const sf::Drawable* look = mc.getDrawable(2);
    const auto& looks = mc.getGenericBlocks();
    EXPECT_TRUE(look >= static_cast<const sf::Drawable*>(&looks.front())
                && look <= static_cast<const sf::Drawable*>(&looks.back()));

    EXPECT_EQ(mc.getSprite(0, 39), &mc.getItemAnimations()[38]);
    EXPECT_EQ(mc.getSprite(0, 51), &mc.getItemAnimations()[50]);
    EXPECT_EQ(mc.getSprite(2, 1), &mc.getBlockAnimations()[0]);
    EXPECT_EQ(mc.getSprite(2, 51), &mc.getBlockAnimations()[50]);
    for (std::int32_t outside : {0, -1, 52, 1000})
    {
        EXPECT_EQ(mc.getSprite(0, outside), nullptr) << outside;
        EXPECT_EQ(mc.getSprite(2, outside), nullptr) << outside;
    }
    EXPECT_EQ(mc.getSprite(1, 5), nullptr);
    EXPECT_EQ(mc.getSprite(4, 5), nullptr);

    // Liquid surfaces: new each time, coloured by their kind, kept at one
    // address while more are made.
    const sf::Drawable* water = mc.getDrawable(3);
    struct Liquid
    {
        std::int32_t kind;
        sf::Color top;
    };
    const Liquid liquids[] = {{1, sf::Color(96, 172, 222, 190)},
                              {2, sf::Color(222, 85, 63, 190)},
                              {3, sf::Color(86, 172, 55, 190)},
                              {6, sf::Color(255, 255, 255, 250)},
                              {9, sf::Color(255, 255, 255, 250)}};
    for (const Liquid& liquid : liquids)
    {
        auto* surface = static_cast<WaterDrawable*>(mc.getSprite(3, liquid.kind));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->getTopColour(), liquid.top) << liquid.kind;
    }
    EXPECT_EQ(mc.getWaterDrawables().size(), 6u);
    EXPECT_EQ(&mc.getWaterDrawables().front(), water);
}

TEST_F(MapControllerTest, RoomNodesGoToTheFactoryAndTheLayers)
{
    sheet("ground.png", false, {64, 32});
    sheet("roof.png", false, {64, 32});
    RoomWriter room;
    room.keys = {"\"PlatformTexture\": \"room_brick_std_7.png\"",
                 "\"PlatformImageNameFloor2\": \"room_brick_floor_2.png\""};
    room.add("Item", {100, 900}, "Teleporter");
    room.add("Item", {200, 900}, "Block005");
    room.add("Item", {300, 900}, "PowerUp_immunity");
    room.add("Item", {400, 900}, "PowerUp_strength");
    room.add("Item", {500, 900}, "Block000"); // no such item
    room.add("Item", {600, 900}, "Block052");
    room.add("Solid", {0, 1040}, "Block001").size = {640, 40};
    room.add("Solid", {640, 1040}, "Block001").size = {640, 40};
    room.add("Solid", {1280, 1040}, "Block004").size = {640, 40};
    room.add("Solid", {0, 0}, "Block014").size = {1920, 40};
    room.add("Block", {700, 500}, "Block009");
    room.add("Water", {800, 1000}, "Block002");
    room.add("Light", {900, 100});
    RoomWriter::Node& rear = room.add("Detail", {120, 1000});
    rear.layer = "RearDetail";
    rear.spriteSheet = "ground.png";
    rear.frameName = "crate";
    RoomWriter::Node& front = room.add("Detail", {300, 40});
    front.layer = "Dynamic";
    front.spriteSheet = "roof.png";
    front.frameName = "pole";

    auto controller = makeController();
    const Map map = readRoom(room);
    testing::internal::CaptureStderr();
    controller->loadRoom(map);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("ignoring item of unknown type 0"), std::string::npos) << errors;
    EXPECT_NE(errors.find("ignoring item of unknown type 52"), std::string::npos) << errors;

    // Ordinary items twice in a row, power-ups held back, bad items left out.
    std::vector<std::pair<std::uint32_t, std::int32_t>> kinds;
    for (const Map::Node& node : spawned)
        kinds.push_back({node.type, node.subType});
    const std::vector<std::pair<std::uint32_t, std::int32_t>> expected = {
        {Category::Item, 39}, {Category::Item, 39},  {Category::Item, 5},   {Category::Item, 5},  {Category::Solid, 1},
        {Category::Solid, 1}, {Category::Solid, 4},  {Category::Solid, 14}, {Category::Block, 9}, {Category::Water, 2},
        {Category::Light, 0}, {Category::Detail, 0}, {Category::Detail, 0}};
    EXPECT_EQ(kinds, expected);
    ASSERT_EQ(controller->getPowerUps().getEntries().size(), 2u);
    for (const auto& entry : controller->getPowerUps().getEntries())
        EXPECT_TRUE(entry.subType == 49 || entry.subType == 51);

    // Every solid, the invisible one included, for the player's movement.
    ASSERT_EQ(roomSolidNodes.size(), 4u);
    EXPECT_EQ(roomSolidNodes[2].subType, 4);
    EXPECT_EQ(roomSolidNodes[3].position, sf::Vector2f(0, 0));

    // Bricks: one entry per texture, the invisible solid has none.
    const auto& bricks = controller->getBricks().getEntries();
    ASSERT_EQ(bricks.size(), 2u);
    const auto& std7 = bricks.at("room_brick_std_7.png");
    EXPECT_EQ(std7.diffusePath, "../Data/textures/map/bricks/room_brick_std_7.png");
    EXPECT_EQ(std7.normalMapPath, "../Data/textures/map/bricks/room_brick_std_7_normal.png");
    // The cache's own textures, repeating, not copies.
    EXPECT_EQ(std7.diffuse, &textures.get(std7.diffusePath));
    EXPECT_EQ(std7.normalMap, &textures.get(std7.normalMapPath));
    EXPECT_TRUE(std7.diffuse->isRepeated());
    EXPECT_TRUE(std7.normalMap->isRepeated());
    ASSERT_EQ(std7.quads.getVertexCount(), 8u);
    const sf::Vector2f corners[] = {{0, 1040},   {640, 1040},  {640, 1080},  {0, 1080},
                                    {640, 1040}, {1280, 1040}, {1280, 1080}, {640, 1080}};
    for (std::size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(std7.quads[i].position, corners[i]) << i;
        EXPECT_EQ(std7.quads[i].texCoords, corners[i]) << "room coordinates, " << i;
        EXPECT_EQ(std7.quads[i].color, sf::Color::Black);
    }
    EXPECT_EQ(bricks.at("room_brick_floor_2.png").diffusePath,
              "../Data/textures/map/bricks_floor/room_brick_floor_2.png");

    // Details: the rear layer takes layer RearDetail, the front one the rest.
    const auto& rearEntries = controller->getRearDetails().getEntries();
    const auto& frontEntries = controller->getFrontDetails().getEntries();
    ASSERT_EQ(rearEntries.size(), 1u);
    ASSERT_EQ(frontEntries.size(), 1u);
    const auto& crate = rearEntries.at("ground.png");
    EXPECT_EQ(crate.diffusePath, "../Data/textures/map/rear_detail/ground.png");
    EXPECT_EQ(crate.normalMapPath, "../Data/textures/map/rear_detail/ground_normal.png");
    ASSERT_EQ(crate.quads.getVertexCount(), 4u);
    EXPECT_EQ(crate.quads[0].position, sf::Vector2f(120, 1000));
    EXPECT_EQ(crate.quads[2].position, sf::Vector2f(136, 1008));
    EXPECT_EQ(crate.quads[2].texCoords, sf::Vector2f(20, 10));
    EXPECT_EQ(frontEntries.at("roof.png").quads[2].position, sf::Vector2f(310, 60));
    EXPECT_EQ(controller->getFrontDetails().getShader(), shaders.get(ShaderResource::NormalMappedTinted));
    EXPECT_EQ(controller->getRearDetails().getShader(), shaders.get(ShaderResource::NormalMapped));
}

// Only scrambled files exist here. Each room must show the real pictures and leave no plain copy
// on the disk, also when a later room uses another sheet or comes back to the first.
TEST_F(MapControllerTest, ScrambledPicturesServeEveryRoom)
{
    scrambledPicture("map/backgrounds/hall.jpg", {96, 54}, sf::Color(60, 60, 90));
    scrambledPicture("map/backgrounds/hall_normal.jpg", {96, 54}, sf::Color(128, 128, 255));
    sheet("ground.png", true, {64, 32});
    sheet("roof.png", true, {48, 24});

    // A room with the given background and one crate from the given sheet in the rear layer.
    auto roomWith = [](const std::string& background, const std::string& sheetName) {
        RoomWriter room;
        room.keys = {"\"BackgroundTexture\": \"" + background + "\""};
        RoomWriter::Node& detail = room.add("Detail", {10, 10});
        detail.layer = "RearDetail";
        detail.spriteSheet = sheetName;
        detail.frameName = "crate";
        return room;
    };
    auto plainFilesLeft = [this] {
        std::vector<std::string> left;
        for (const char* folder : {"map/backgrounds", "map/rear_detail"})
            for (const auto& entry : fs::directory_iterator(data(folder)))
            {
                // A scrambled file such as roof.png.vqy ends in .vqy and so is not listed. The
                // length is checked first because size() - 4 would wrap round for a shorter name.
                const std::string name = entry.path().filename().string();
                if (name.size() > 4 && name.substr(name.size() - 4) == ".png")
                    left.push_back(name);
                if (name.size() > 4 && name.substr(name.size() - 4) == ".jpg")
                    left.push_back(name);
            }
        return left;
    };

    // The first room uses one rear-detail sheet, the second another one.
    const struct
    {
        std::string sheetName;
        // The third room returns to the first sheet: the controller is new, but the texture cache
        // still belongs to the same test.
        sf::Vector2u size;
    } rooms[] = {{"ground.png", {64, 32}}, {"roof.png", {48, 24}}, {"ground.png", {64, 32}}};
    int y = 1;
    for (const auto& r : rooms)
    {
        SCOPED_TRACE(r.sheetName);
        auto controller = makeController();
        // Counting y up makes each room a new place in the castle, so nothing remembered of the
        // one before is applied to it.
        const Map map = readRoom(roomWith("hall.jpg", r.sheetName), 5, y++);
        controller->loadRoom(map);

        const auto& entry = controller->getRearDetails().getEntries().at(r.sheetName);
        // The sheets differ in size, so the size tells which picture was loaded.
        EXPECT_EQ(entry.diffuse->getSize(), r.size) << "the real picture, not the default";
        EXPECT_EQ(entry.normalMap->getSize(), r.size);
        const AnimatedSprite& background = controller->getBackground();
        ASSERT_NE(background.getSprite().getTexture(), nullptr);
        EXPECT_EQ(background.getSprite().getTexture()->getSize(), sf::Vector2u(96, 54));
        EXPECT_EQ(background.getNormalMap().getSize(), sf::Vector2u(96, 54));
        EXPECT_EQ(background.getFrameSize(), sf::Vector2u(96, 54));
        EXPECT_EQ(background.getSprite().getTextureRect(), sf::IntRect(0, 0, 96, 54));
        EXPECT_EQ(plainFilesLeft(), std::vector<std::string>()) << "restored files are removed again";
        EXPECT_TRUE(fs::exists(data("map/rear_detail/roof.png.vqy")));
        EXPECT_TRUE(fs::exists(data("map/backgrounds/hall.jpg.vqy")));
    }
}

TEST_F(MapControllerTest, PlainPictureBesideItsScrambledCopyIsKept)
{
    // A different picture in the scrambled copy: the plain one must win and stay.
    scrambledPicture("map/backgrounds/both.png", {50, 50}, sf::Color::Red);
    // Written after the scrambled one, because that helper deletes the plain file of the same name
    // when it is done. The sizes, 50 x 50 against 30 x 20, tell later which of the two was loaded.
    picture("map/backgrounds/both.png", {30, 20}, sf::Color::Blue);
    const std::string before = readFile(data("map/backgrounds/both.png"));
    // Without a "." the normal map is the picture itself.
    scrambledPicture("map/backgrounds/dotless", {40, 10}, sf::Color::Green);

    for (const char* name : {"both.png", "dotless"})
    {
        SCOPED_TRACE(name);
        RoomWriter room;
        room.keys = {std::string("\"BackgroundTexture\": \"") + name + "\""};
        auto controller = makeController();
        // Each of the two names gets a room of its own, at (6, 1) and (6, 2).
        const Map map = readRoom(room, 6, name[0] == 'b' ? 1 : 2);
        controller->loadRoom(map);
        const sf::Texture* texture = controller->getBackground().getSprite().getTexture();
        ASSERT_NE(texture, nullptr);
        if (std::string(name) == "both.png")
        {
            EXPECT_EQ(texture->getSize(), sf::Vector2u(30, 20));
            // The file must be unchanged to the byte: clearing up after loading may take only what
            // loading has restored.
            EXPECT_EQ(readFile(data("map/backgrounds/both.png")), before);
            EXPECT_TRUE(fs::exists(data("map/backgrounds/both.png.vqy")));
        }
        else
        {
            EXPECT_EQ(texture->getSize(), sf::Vector2u(40, 10));
            EXPECT_EQ(texture, &textures.get("../Data/textures/map/backgrounds/dotless"));
            EXPECT_EQ(controller->getBackground().getNormalMap().getSize(), sf::Vector2u(40, 10));
            // This plain file was not there before loading, so it has to be gone again, unlike
            // both.png.
            EXPECT_FALSE(fs::exists(data("map/backgrounds/dotless")));
        }
    }
}

TEST_F(MapControllerTest, ShadowDarkensAroundTheBricks)
{
    picture("map/bricks/room_brick_std_1.png", {32, 32}, sf::Color(150, 120, 100));
    RoomWriter room;
    room.keys = {"\"PlatformTexture\": \"room_brick_std_1.png\""};
    room.add("Solid", {800, 400}, "Block001").size = {320, 160};
    auto controller = makeController();
    const Map map = readRoom(room);
    controller->loadRoom(map);

    const sf::Texture* shadow = controller->getBricks().getShadowTexture();
    ASSERT_NE(shadow, nullptr);
    // A quarter of the room's 1920 x 1080. The brick's corner (800, 400) becomes (200, 100) and
    // its size 80 x 40.
    ASSERT_EQ(shadow->getSize(), sf::Vector2u(480, 270));
    const sf::Image image = shadow->copyToImage();
    // The brick covers (200..280, 100..140) at a quarter of the room's size.
    EXPECT_LT(image.getPixel(240, 120).r, 20) << "black under the brick";
    EXPECT_GT(image.getPixel(40, 40).r, 245) << "white far away";
    // Blurred: grey at the edge, and the shadow reaches beyond it.
    const sf::Uint8 edge = image.getPixel(200, 120).r;
    // Right on the brick's left edge the blur must give neither full black nor full white. The
    // wide limits leave room for differences between graphics drivers.
    EXPECT_GT(edge, 40);
    EXPECT_LT(edge, 215);
    // Four pixels outside the brick, which is 16 in the room, some shade is still left.
    EXPECT_LT(image.getPixel(196, 120).r, 250);

    // Drawn first and multiplied over what lies below, at full room size.
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(1920, 1080));
    target.clear(sf::Color::White);
    target.draw(controller->getBricks());
    target.display();
    const sf::Image drawn = target.getTexture().copyToImage();
    // Ten to the left of the brick, so the shade seen here comes from the shadow and not from the
    // brick itself.
    EXPECT_LT(drawn.getPixel(790, 480).r, 235) << "darkened beside the brick";
    // Far from the brick the shadow is white, and multiplying by white must leave the ground
    // exactly as it was.
    EXPECT_EQ(drawn.getPixel(100, 100), sf::Color::White);
    // Of the two layers checked here only the bricks cast a shadow.
    EXPECT_EQ(controller->getRearDetails().getShadowTexture(), nullptr);
}

// Rooms blur in the same render textures: a room's shadow is its own, and
// building the next room leaves the one still alive unchanged.
TEST_F(MapControllerTest, EachRoomKeepsItsOwnShadow)
{
    picture("map/bricks/room_brick_std_1.png", {32, 32}, sf::Color(150, 120, 100));
    // Every room made here lies at the same place, (3, 4), and differs only in where its brick is.
    // A shadow found again by place alone would be the wrong one.
    const auto roomWithBrickAt = [&](sf::Vector2f position) {
        RoomWriter room;
        room.keys = {"\"PlatformTexture\": \"room_brick_std_1.png\""};
        room.add("Solid", position, "Block001").size = {320, 160};
        return readRoom(room);
    };
    // At a quarter of the room's size: left (25..65, 25..45), right (400..440, 200..240).
    auto left = makeController();
    left->loadRoom(roomWithBrickAt({100, 100}));
    const sf::Image leftBefore = left->getBricks().getShadowTexture()->copyToImage();

    auto right = makeController();
    right->loadRoom(roomWithBrickAt({1600, 800}));
    const sf::Image rightShadow = right->getBricks().getShadowTexture()->copyToImage();
    EXPECT_LT(rightShadow.getPixel(420, 220).r, 20) << "its own brick";
    // The middle of the left room's brick: a render texture not cleared between the rooms would
    // show dark here.
    EXPECT_GT(rightShadow.getPixel(45, 35).r, 245) << "nothing of the room before";

    const sf::Image leftAfter = left->getBricks().getShadowTexture()->copyToImage();
    ASSERT_EQ(leftAfter.getSize(), leftBefore.getSize());
    // Four bytes for each of the 480 x 270 pixels, so the comparison covers the whole picture.
    EXPECT_EQ(0, std::memcmp(leftAfter.getPixelsPtr(), leftBefore.getPixelsPtr(), 480 * 270 * 4));
    EXPECT_LT(leftAfter.getPixel(45, 35).r, 20);

    // The same room again shows the shadow made for it, even once the
    // first room is gone.
    const sf::Texture* leftShadow = left->getBricks().getShadowTexture();
    left.reset();
    auto again = makeController();
    again->loadRoom(roomWithBrickAt({100, 100}));
    EXPECT_EQ(again->getBricks().getShadowTexture(), leftShadow);
    const sf::Image leftAgain = again->getBricks().getShadowTexture()->copyToImage();
    EXPECT_EQ(0, std::memcmp(leftAgain.getPixelsPtr(), leftBefore.getPixelsPtr(), 480 * 270 * 4));

    // After enough other rooms it is blurred again, the same; the rooms
    // still alive keep theirs meanwhile.
    std::vector<std::unique_ptr<MapController>> others;
    // As many other rooms as shadows are kept push the first one out. They stand at x 400, 600,
    // 800 and so on, so none of them matches a room before, and the vector keeps them all alive.
    for (std::size_t i = 0; i < MapController::LayerDrawable::ShadowsKept; ++i)
    {
        others.push_back(makeController());
        others.back()->loadRoom(roomWithBrickAt({400.f + 200.f * i, 600}));
    }
    auto later = makeController();
    later->loadRoom(roomWithBrickAt({100, 100}));
    const sf::Image leftLater = later->getBricks().getShadowTexture()->copyToImage();
    // The address may differ by now, so the pixels are compared instead.
    EXPECT_EQ(0, std::memcmp(leftLater.getPixelsPtr(), leftBefore.getPixelsPtr(), 480 * 270 * 4));
    // The right room is older than all the others, yet its controller still holds its shadow, and
    // that must not have been drawn over.
    const sf::Image rightLater = right->getBricks().getShadowTexture()->copyToImage();
    EXPECT_EQ(0, std::memcmp(rightLater.getPixelsPtr(), rightShadow.getPixelsPtr(), 480 * 270 * 4));
}

// The animation files are read by the first controller of the run; later
// rooms get the same pictures without reading them again.
TEST_F(MapControllerTest, AnimationFilesAreReadOncePerRun)
{
    // SetUp has made the controllers forget their shared work, so this one really reads the files.
    auto first = makeController();
    fs::remove(data("blocks/block009.vqa"));
    fs::remove(data("blocks/none.vqa"));
    auto second = makeController();
    const AnimatedSprite& lock9 = second->getBlockAnimations()[8];
    EXPECT_EQ(lock9.getSprite().getTexture(), &textures.get("../Data/textures/blocks/block009.png"));
    EXPECT_EQ(lock9.getFrameCount(), 4);
    EXPECT_EQ(second->getBlockAnimations()[0].getSprite().getTexture(),
              &textures.get("../Data/textures/blocks/none.png"))
        << "a missing file still stands for its fallback";
}

TEST_F(MapControllerTest, UpdateRunsPowerUpsAnimationsAndTheCleanedCheck)
{
    RoomWriter room;
    room.add("Item", {300, 900}, "PowerUp_ghostPower");
    auto controller = makeController();
    const Map map = readRoom(room);
    controller->loadRoom(map);
    // Loading holds the power-up back; it comes only with the updates below.
    EXPECT_TRUE(spawned.empty());

    const sf::IntRect look = controller->getGenericBlocks()[7].getSprite().getTextureRect();
    const float dt = 1.f / 60.f;
    // Ten frames a second: one frame on after six steps.
    for (int step = 0; step < 7; ++step)
        controller->update(dt);
    // One frame lasts 0.1 seconds or six steps. The seventh step allows for rounding and is still
    // well short of the twelve that the second frame needs.
    EXPECT_EQ(controller->getItemAnimations()[38].getCurrentFrame(), 1);
    EXPECT_EQ(controller->getBlockAnimations()[8].getCurrentFrame(), 1);
    // Goes on from step 7 up to 902 steps in all: 15 seconds and two steps to spare for rounding.
    // By then the power-up must have come, and only once.
    for (int step = 7; step < 15 * 60 + 2; ++step)
        controller->update(dt);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].subType, ItemType::PowerUpGhostPower);
    EXPECT_EQ(spawned[0].position, sf::Vector2f(300, 900));
    // The looks are still pictures, so 15 seconds of updates must not have moved their frame.
    EXPECT_EQ(controller->getGenericBlocks()[7].getSprite().getTextureRect(), look);
    // The check for a cleaned room has sent nothing so far, so the command found below comes from
    // the state set up next.
    EXPECT_TRUE(queue.isEmpty());

    // The state of a room whose two opponents have both been killed, with the check armed.
    GameProgress::roomNpcTotal = 2;
    GameProgress::killedInRoom = 2;
    GameProgress::cleanArmed = true;
    // Updated twice on purpose: the room may be counted and the command sent only once, though the
    // counters still say that all are killed.
    controller->update(dt);
    controller->update(dt);
    EXPECT_EQ(GameProgress::roomsCleaned, 1u);
    ASSERT_FALSE(queue.isEmpty());
    EXPECT_EQ(queue.pop().category, Category::PlayerOne);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(RoomCleaning::cleanedText, "Room cleaned");
}

// A room of the real data folder's pictures, drawn layer by layer under the
// room's lights with a few blocks and items, kept as a picture for a look.
TEST_F(MapControllerTest, DrawsALitRoom)
{
    const fs::path realTextures = fs::path(QW_SOURCE_DIR) / "Data" / "textures";
    if (!fs::exists(realTextures / "map" / "bricks" / "room_brick_std_5.png")
        || !fs::exists(realTextures / "blocks" / "none.vqa") || !fs::exists(realTextures / "itemObjects" / "none.vqa"))
        GTEST_SKIP() << "the data folder's pictures are not built";
    fs::rename(data(""), root / "own_textures");
    fs::create_directory_symlink(realTextures, root / "Data" / "textures");

    RoomWriter room;
    room.keys = {"\"BackgroundTexture\": \"room_background_3.jpg\"", "\"PlatformTexture\": \"room_brick_std_5.png\"",
                 "\"PlatformImageNameFloor1\": \"room_brick_floor_3.png\"",
                 "\"PlatformImageNameCeiling1\": \"room_brick_ceiling_2.png\"",
                 "\"PlatformImageNameColumn1\": \"room_brick_column_1.png\""};
    room.add("Solid", {0, 1000}, "Block013").size = {900, 80};
    room.add("Solid", {1100, 1000}, "Block013").size = {820, 80};
    room.add("Solid", {0, 0}, "Block009").size = {1920, 60};
    room.add("Solid", {0, 60}, "Block017").size = {80, 940};
    room.add("Solid", {1840, 60}, "Block017").size = {80, 940};
    room.add("Solid", {500, 700}, "Block001").size = {400, 40};
    room.add("Solid", {1200, 500}, "Block001").size = {360, 40};
    const std::pair<const char*, sf::Vector2f> ground[] = {
        {"barrel", {300, 964}}, {"knight_statue", {700, 900}}, {"pillar", {1300, 880}}, {"bookshelf", {1600, 936}}};
    for (const auto& g : ground)
    {
        RoomWriter::Node& d = room.add("Detail", g.second);
        d.layer = "RearDetail";
        d.spriteSheet = "rear_detail_ground.png";
        d.frameName = g.first;
    }
    const std::pair<const char*, sf::Vector2f> roof[] = {
        {"chain_long", {400, 60}}, {"chandelier", {940, 60}}, {"cobweb_left", {80, 60}}};
    for (const auto& r : roof)
    {
        RoomWriter::Node& d = room.add("Detail", r.second);
        d.layer = "FrontDetail";
        d.spriteSheet = "rear_detail_roof.png";
        d.frameName = r.first;
    }

    auto controller = makeController();
    const Map map = readRoom(room);
    controller->loadRoom(map);

    Scene scene;
    for (std::int32_t type : {0, 2, 1, 5, 3, 4})
        scene.addShader(shaders.get(type));
    scene.setAmbientColour({0.45f, 0.42f, 0.5f});
    scene.getSun().setColour({0.25f, 0.22f, 0.3f});
    Light* torch = scene.addLight({1.f, 0.8f, 0.55f}, 650.f);
    torch->setPosition({700.f, 800.f, 70.f});
    Light* lamp = scene.addLight({0.6f, 0.6f, 1.f}, 700.f);
    lamp->setPosition({1500.f, 300.f, 50.f});
    scene.update();

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(1920, 1080));
    target.clear(sf::Color::Black);
    target.draw(*controller->getDrawable(6));
    target.draw(*controller->getDrawable(4));
    // Blocks and items as their nodes would place them.
    const std::pair<const sf::Drawable*, sf::Vector2f> things[] = {
        {controller->getSprite(2, 9), {1000, 936}}, {controller->getDrawable(2), {1300, 436}},
        {controller->getDrawable(2), {1364, 436}},  {controller->getSprite(0, 39), {600, 620}},
        {controller->getSprite(0, 10), {200, 950}}, {controller->getSprite(0, 44), {1450, 420}}};
    for (const auto& thing : things)
    {
        ASSERT_NE(thing.first, nullptr);
        sf::RenderStates placed;
        placed.transform.translate(thing.second);
        target.draw(*thing.first, placed);
    }
    target.draw(*controller->getDrawable(1));
    target.draw(*controller->getDrawable(5));
    target.display();
    const sf::Image shot = target.getTexture().copyToImage();
    fs::create_directories(QW_ARTEFACT_DIR);
    ASSERT_TRUE(shot.saveToFile(std::string(QW_ARTEFACT_DIR) + "/map_layers.png"));

    // Lit: near the torch the floor is brighter than in the far corner.
    auto brightness = [&shot](unsigned x, unsigned y) {
        const sf::Color c = shot.getPixel(x, y);
        return c.r + c.g + c.b;
    };
    EXPECT_GT(brightness(700, 1010), brightness(1800, 1070));
    EXPECT_GT(brightness(960, 500), 0) << "the background shows";
    fs::remove(root / "Data" / "textures");
}
} // namespace
