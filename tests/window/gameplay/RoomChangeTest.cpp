// Moving through the hand-made castle: every kind of edge, the teleporter,
// enemies arriving one per second, and the screenshot key.

#include "RoomFixture.hpp"

#include "Category.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"

#include <SFML/Graphics/Image.hpp>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

class RoomChangeTest : public RoomFixture
{
};

TEST_F(RoomChangeTest, EdgesLeadToTheNeighboursAtTheRightPlace)
{
    struct Case
    {
        const char* from;
        sf::Vector2f topLeft; // body placed outside the edge
        const char* to;
        sf::Vector2f spawn; // where she appears in the new room
    };
    // The body is 40 x 64; its centre crosses the edge in the first step.
    const Case cases[] = {
        {"room_10_10.vqm", {1885.f, 470.f}, "room_11_10.vqm", {50.f, 502.f - 5.f}},     // right
        {"room_11_10.vqm", {-15.f, 470.f}, "room_10_10.vqm", {1850.f, 502.f - 5.f}},    // left
        {"room_10_10.vqm", {1640.f, 1045.f}, "room_10_11.vqm", {1660.f, 35.f}},         // bottom
        {"room_10_11.vqm", {1640.f, -40.f}, "room_10_10.vqm", {1660.f - 100.f, 970.f}}, // top
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        enterRoom(c.from);
        room().getNpcController().setSpawning(false);
        ASSERT_NO_FATAL_FAILURE(waitForPlayer());
        ASSERT_TRUE(leaveFrom(c.topLeft)) << "the room did not change";
        EXPECT_EQ(currentRoomFile(), c.to);
        EXPECT_NEAR(room().getPlayer(0).getSpawnPosition().y, c.spawn.y, 12.f);
        EXPECT_NEAR(room().getPlayer(0).getSpawnPosition().x, c.spawn.x, 12.f);
        ASSERT_NO_FATAL_FAILURE(waitForPlayer());
        EXPECT_NEAR(playerBody()->getPosition().x, c.spawn.x, 12.f);
    }
}

TEST_F(RoomChangeTest, WalkingOutEndsTheProtectionInTheNextRoom)
{
    enterRoom("room_10_10.vqm");
    room().getNpcController().setSpawning(false);
    ASSERT_NO_FATAL_FAILURE(waitForPlayer());
    // Without protection at this point, finding none in the next room would prove nothing.
    ASSERT_TRUE(playerBody()->hasSpawnProtection()) << "still blinking from her start";
    ASSERT_TRUE(leaveFrom({1885.f, 470.f}));
    ASSERT_NO_FATAL_FAILURE(waitForPlayer());
    run(2);
    EXPECT_FALSE(playerBody()->hasSpawnProtection());
    // The flag carries the cancellation from one room to the next. The new body clears it, so it
    // cannot end a later protection as well.
    EXPECT_FALSE(GameProgress::spawnProtectionCancel) << "taken by her new body";
}

TEST_F(RoomChangeTest, TeleporterTakesHerToItsTarget)
{
    enterRoom("room_11_10.vqm");
    room().getNpcController().setSpawning(false);
    ASSERT_NO_FATAL_FAILURE(waitForPlayer());
    // 250 steps are a little over four seconds.
    run(250); // past the spawn protection, which also shields pick-ups
    Node* teleporter = nullptr;
    for (Node* item : nodesOf(Scene::Item, Category::Item))
        if (item->getSubType() == 39)
            teleporter = item;
    ASSERT_NE(teleporter, nullptr);
    // Copied, since the item's body belongs to the room she is about to leave. Her body is 64
    // high, so starting 90 above puts her feet 26 above the teleporter, a fall short enough for
    // leaveFrom()'s half second.
    const sf::Vector2f on = teleporter->getCollisionBody()->getPosition();
    // Dropped from above, she lands on it and is taken away.
    ASSERT_TRUE(leaveFrom({on.x + 10.f, on.y - 90.f})) << "the teleporter did not take her";
    EXPECT_EQ(currentRoomFile(), "room_10_10.vqm");
    ASSERT_NO_FATAL_FAILURE(waitForPlayer());
    EXPECT_NEAR(playerBody()->getPosition().x, 300.f, 2.f) << "at the target room's own start";
    run(2);
    EXPECT_TRUE(playerBody()->hasSpawnProtection()) << "a teleport keeps the protection of her arrival";
}

TEST_F(RoomChangeTest, EnemiesArriveOnePerSecondUpToTheRoomsNumber)
{
    enterRoom("room_11_10.vqm"); // two at a time, three in all
    auto enemies = [this]() { return nodesOf(Scene::Dynamic, Category::Npc).size(); };
    // Just short of the first second, so nobody is there yet. The later checks come at 65, 125 and
    // 305 steps: one enemy, then two, and still two after three more seconds.
    run(55);
    EXPECT_EQ(enemies(), 0u);
    run(10);
    EXPECT_EQ(enemies(), 1u);
    run(60);
    EXPECT_EQ(enemies(), 2u);
    run(180);
    EXPECT_EQ(enemies(), 2u) << "never more than the room holds at once";
    EXPECT_EQ(room().getNpcController().getPendingCount(), 0);
}

TEST_F(RoomChangeTest, ScreenshotKeyWritesAPictureOfTheRoom)
{
    enterRoom("room_10_10.vqm");
    run(30);
    const fs::path folder = m_root / "Data/screenshots";
    // Emptied first, so that the single file found below must be the one this key press wrote.
    fs::remove_all(folder);
    fs::create_directories(folder);
    sendKey(sf::Keyboard::F10);
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(folder))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    // rfind() with position 0 can match only at the very start, so this tests the prefix.
    EXPECT_EQ(shots[0].filename().string().rfind("Quarrowind_screenshot_", 0), 0u);
    EXPECT_EQ(shots[0].extension(), ".png");
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(shots[0].string()));
    EXPECT_EQ(picture.getSize(), sf::Vector2u(1024, 576));
    // The lit room, not a black frame.
    unsigned bright = 0;
    // Every eighth pixel both ways gives 128 x 72 = 9216 samples, so more than 1000 bright ones
    // means roughly a ninth of the picture. Bright is a channel sum above 150, an average of over
    // 50.
    for (unsigned y = 0; y < 576; y += 8)
        for (unsigned x = 0; x < 1024; x += 8)
        {
            const sf::Color c = picture.getPixel(x, y);
            bright += (c.r + c.g + c.b) > 150;
        }
    EXPECT_GT(bright, 1000u);
    // Keeps the picture with the other artefacts. Without overwrite_existing, a copy left by an
    // earlier run would make copy_file() throw.
    fs::copy_file(shots[0], fs::path(QW_ARTEFACT_DIR) / "f10_screenshot.png", fs::copy_options::overwrite_existing);
}
} // namespace
