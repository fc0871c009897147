#include "Category.hpp"
#include "Game.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "GameStates.hpp"
#include "ItemTable.hpp"
#include "ItemType.hpp"
#include "Inventory.hpp"
#include "NeedsDisplay.hpp"
#include "PixelCount.hpp"
#include "ScoreBoard.hpp"
#include "Settings.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace
{
const sf::Color Backdrop(40, 44, 52);

bool changed(sf::Color c)
{
    return c != Backdrop;
}

// The HUD drawn with the real pictures and fonts of the data folder, as the
// game runs it from bin/.
class ScoreBoardWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        setenv("ALSOFT_DRIVERS", "null", 0);
        previous = fs::current_path();
        const fs::path bin = fs::path(QW_SOURCE_DIR) / "bin";
        fs::create_directories(bin);
        fs::current_path(bin);
        gameData() = GameData();
        gameData().roomFiles = {"room_12_7.vqm"};
        resetSettings();
        GameProgress::resetToProgramStart();
        GameProgress::startNewRun();
        initItemTable(true);
        game = std::make_unique<Game>(GameStates::registerAll);
        ASSERT_TRUE(picture.emplace().create(1920, 1080));
    }

    void TearDown() override
    {
        if (previous.empty())
            return;
        hud.reset();
        ScoreBoard::releaseSharedResources();
        game.reset();
        fs::current_path(previous);
        gameData() = GameData();
        GameProgress::resetToProgramStart();
        Inventory::clear();
        itemTable.clear();
    }

    ScoreBoard& build()
    {
        State::Context context;
        context.window = &game->getWindow();
        context.game = game.get();
        context.view = game->getStateStack().updateView();
        context.data = &gameData();
        // A room sets its view on the window when it is built.
        game->getWindow().setView(context.view);
        hud = std::make_unique<ScoreBoard>(game->getStateStack(), context);
        return *hud;
    }

    sf::Image drawn()
    {
        picture->clear(Backdrop);
        picture->draw(*hud);
        picture->display();
        return picture->getTexture().copyToImage();
    }

    void keep(const sf::Image& image, const std::string& name)
    {
        fs::create_directories(QW_ARTEFACT_DIR);
        EXPECT_TRUE(image.saveToFile(QW_ARTEFACT_DIR "/" + name));
    }

    fs::path previous;
    std::unique_ptr<Game> game;
    std::unique_ptr<ScoreBoard> hud;
    // Made in SetUp: a render texture opens a GL context, which needs the X server.
    std::optional<sf::RenderTexture> picture;
};

TEST_F(ScoreBoardWindowTest, StripShowsTheRunValues)
{
    GameProgress::lives = 3;
    GameProgress::maxHealth = 150;
    GameProgress::health = 150;
    GameProgress::healthUpgrades = 2;
    GameProgress::level = 12;
    GameProgress::runningScore = 12345;
    Inventory::startNewRun(); // ten torches, eight batteries, two jumpers
    ScoreBoard& board = build();
    board.setEnemyCount(5);
    Notification pickUp = Notification::player(Notification::PlayerAction::PickUp, 1);
    pickUp.payload.player.value = PickUpCode::SuperJump;
    pickUp.payload.player.position = {960.f, 600.f};
    board.onNotify(nullptr, pickUp);
    Notification centred = Notification::request(Category::CentreText);
    centred.payload.request.setText("Room cleaned");
    board.onNotify(nullptr, centred);
    GameProgress::levelUp = true;
    for (int i = 0; i < 20; ++i)
        board.update(1.f / 60.f);

    const sf::Image full = drawn();
    keep(full, "hud_full_health.png");

    // A full bar is tinted green over its whole 200 pixels.
    auto green = [](sf::Color c) { return c.g > 120 && c.g > c.r + 40 && c.g > c.b + 40; };
    EXPECT_GT(countPixels(full, {170, 20, 190, 10}, green), 190 * 10 / 2);
    // The icons of the strip, the torch and battery slots, the level-up
    // banner and the room label at the bottom all show.
    EXPECT_GT(countPixels(full, {10, 3, 45, 45}, changed), 200);    // lives icon
    EXPECT_GT(countPixels(full, {450, 3, 45, 45}, changed), 200);   // points icon
    EXPECT_GT(countPixels(full, {1870, 2, 44, 44}, changed), 200);  // torch icon
    EXPECT_GT(countPixels(full, {1830, 2, 40, 44}, changed), 200);  // battery icon
    EXPECT_EQ(countPixels(full, {1790, 2, 40, 44}, changed), 0);    // no jumper slot
    EXPECT_GT(countPixels(full, {840, 14, 260, 30}, changed), 300); // level-up label
    auto yellow = [](sf::Color c) { return c.r > 200 && c.g > 200 && c.b < 100; };
    EXPECT_GT(countPixels(full, {5, 1050, 200, 30}, yellow), 50);   // "Room  12 : 7"
    EXPECT_GT(countPixels(full, {700, 440, 520, 200}, yellow), 50); // the two messages

    // Low health: a short bar in the picture's own colours.
    GameProgress::health = 15;
    board.update(1.f / 60.f);
    const sf::Image low = drawn();
    keep(low, "hud_low_health.png");
    EXPECT_LT(countPixels(low, {190, 20, 170, 10}, green), 10);
}

TEST_F(ScoreBoardWindowTest, InventoryStripFollowsTheCarriedItems)
{
    Inventory::startNewRun();
    ScoreBoard& board = build();
    board.update(1.f / 60.f);
    const sf::IntRect torchSlot(1870, 2, 44, 44);
    const int withTorches = countPixels(drawn(), torchSlot, changed);
    EXPECT_GT(withTorches, 200);

    // The last torch burnt: its slot is drawn empty from the next frame on.
    Inventory::items().front().count = 0;
    const sf::Image spent = drawn();
    keep(spent, "hud_torches_spent.png");
    EXPECT_LT(countPixels(spent, torchSlot, changed), withTorches / 4);

    Inventory::items().front().count = 10;
    EXPECT_EQ(countPixels(drawn(), torchSlot, changed), withTorches);
}

TEST_F(ScoreBoardWindowTest, GameOverPictureAndDamageFrame)
{
    GameProgress::lives = 0;
    GameProgress::maxHealth = 100;
    GameProgress::health = 0;
    ScoreBoard& board = build();
    const sf::Image before = drawn();
    Notification died = Notification::node(Notification::NodeAction::Died);
    died.payload.node.category = Category::PlayerOne;
    died.payload.node.position = {960.f, 700.f};
    board.onNotify(nullptr, died);
    GameProgress::damageFlash = true;
    for (int i = 0; i < 60 * 7; ++i)
        board.update(1.f / 60.f);
    GameProgress::damageFlash = true;
    board.update(1.f / 60.f);

    const sf::Image over = drawn();
    keep(over, "hud_game_over.png");
    const sf::IntRect title(620, 482, 680, 120);
    EXPECT_GT(countPixels(over, title, changed), countPixels(before, title, changed) + 2000);
    // The damage frame reddens the edges of the screen.
    auto red = [](sf::Color c) { return c.r > c.g + 40 && c.r > c.b + 40; };
    EXPECT_GT(countPixels(over, {0, 300, 40, 400}, red), 1000);
}
} // namespace
