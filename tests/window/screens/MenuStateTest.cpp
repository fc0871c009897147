// The main menu's handlers in the game's own window, on a throw-away data
// folder: what "Start game", "Generate new map" and the pages do to the run
// and to the disk.

#include "CastleGenerator.hpp"
#include "FixtureCastle.hpp"
#include "KeptState.hpp"
#include "GameProcess.hpp"
#include "NeedsDisplay.hpp"
#include "PixelCount.hpp"
#include "TestFiles.hpp"

#include "Game.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "GameState.hpp"
#include "GameStates.hpp"
#include "IniFile.hpp"
#include "Inventory.hpp"
#include "MapController.hpp"
#include "RoomCleaning.hpp"
#include "ItemType.hpp"
#include "MenuState.hpp"
#include "OptionsState.hpp"
#include "Settings.hpp"
#include "TitleState.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// One call of the menu's message box, as the callback set in openMenu records it. Tests read
// title, text and buttons to see what the player would have been asked, and english to see which
// language the menu passed along at that moment.
struct Question
{
    std::string title;
    std::string text;
    MessageBoxButtons buttons;
    bool english;
};

class MenuStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        setenv("ALSOFT_DRIVERS", "null", 0);
        root = GameProcess::makeGameRoot("menu_state");
        oldDirectory = fs::current_path();
        fs::current_path(root / "bin");
        resetSettings();
        gameData() = GameData();
        GameProgress::resetToProgramStart();
        Inventory::clear();
        game.reset(new Game(GameStates::registerAll));
    }

    void TearDown() override
    {
        game.reset();
        gameData() = GameData();
        GameProgress::resetToProgramStart();
        Inventory::clear();
        // What a room leaves for the next one of its run.
        RoomCleaning::reset();
        roomSolidNodes.clear();
        resetSettings();
        if (!oldDirectory.empty())
            fs::current_path(oldDirectory);
        if (!root.empty())
            fs::remove_all(root);
    }

    // The menu as the title screen leaves it: the room list read once.
    MenuState& openMenu()
    {
        gameData().roomFiles = TitleState::readRoomFiles("../Data/maps/current");
        StateStack& stack = game->getStateStack();
        stack.clearStates();
        stack.pushState(StateId::Menu);
        stack.applyPendingChanges();
        MenuState* menu = dynamic_cast<MenuState*>(stack.getTop());
        EXPECT_NE(menu, nullptr);
        menu->setAsk(
            [this](const std::string& title, const std::string& text, MessageBoxButtons buttons, bool english) {
                questions.push_back({title, text, buttons, english});
                return answer;
            });
        return *menu;
    }

    // Sends one key release through the stack and applies the state changes it caused, so that the
    // next release already reaches the new top state.
    void release(sf::Keyboard::Key key)
    {
        sf::Event event;
        event.type = sf::Event::KeyReleased;
        // The four false values are the modifiers alt, control, shift and system.
        event.key = {key, false, false, false, false};
        game->getStateStack().handleEvent(event);
        game->getStateStack().applyPendingChanges();
    }

    // What the stack draws, read back from the window before it is shown.
    sf::Image drawn()
    {
        sf::RenderWindow& window = game->getWindow();
        window.clear();
        game->getStateStack().draw();
        const sf::Image picture = readWindow(window);
        window.display();
        return picture;
    }

    // Every file under the castle folder with its contents.
    static std::map<std::string, std::string> castleOnDisk()
    {
        std::map<std::string, std::string> files;
        // Needs an existing castle folder, since the iterator throws without one. With paths as
        // keys, comparing two maps shows added and removed files as well as changed contents.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator("../Data/maps/current"))
        {
            // A new stream for each file: inserting an empty file's buffer sets the fail bit,
            // which would block later files in a shared stream.
            std::ostringstream text;
            text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            files[entry.path().string()] = text.str();
        }
        return files;
    }

    // First, so that they go back last.
    KeptCastle keptCastle;
    KeptItemTable keptItems;
    KeptCamera keptCamera;
    std::unique_ptr<Game> game;
    fs::path root;
    fs::path oldDirectory;
    // Grows over the whole test, also across several openMenu calls, so the indices count from the
    // test's first question.
    std::vector<Question> questions;
    MessageBoxAnswer answer = MessageBoxAnswer::Ok;
};

TEST_F(MenuStateTest, StartWithoutACastleSaysSoInTheLanguageOfTheClick)
{
    MenuState& menu = openMenu(); // pages built in English
    menu.startGame();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "No game map");
    EXPECT_EQ(questions[0].text, "Before start game you need to generate a game map.\nUse 'Generate new map' option.");
    EXPECT_EQ(questions[0].buttons, MessageBoxButtons::Ok);

    // The same menu object is asked again, so the second title shows that the box takes its
    // language at the time of the click, not when the menu was built.
    game->getConsole().execute("set_english false");
    menu.startGame();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].title, "No existe mapa de juego");
    EXPECT_FALSE(questions[1].english);

    // Applied first so that a state change queued by startGame would show up in the next check.
    game->getStateStack().applyPendingChanges();
    EXPECT_EQ(game->getStateStack().getTop(), &menu) << "the menu stays";
    EXPECT_TRUE(game->updatesRunning());
}

// Each leftover is set to a value different from the one expected afterwards, so a reset that is
// left out fails its own check.
TEST_F(MenuStateTest, StartGameEntersTheStartRoomWithACleanRun)
{
    FixtureCastle::writeCastle("../Data/maps/current/");
    // What the last run left behind.
    GameProgress::runningScore = 4200;
    GameProgress::finalScore = 4200;
    GameProgress::escaped = true;
    GameProgress::invincible = true;
    GameProgress::invincibleUntilRooms = 12;
    GameProgress::ghostUntilRooms = 11;
    GameProgress::pendingRoom = {11, 9};
    GameProgress::torchAmount = 7; // an upgraded pick-up amount
    GameProgress::totalRooms = 300;
    Inventory::items().push_back({ItemType::Torch, 99});
    Inventory::items().push_back({ItemType::Lever, 1});

    // Set before the menu opens, because opening it is what switches the second player off; the
    // check comes before startGame.
    gameData().players[1].active = true;
    MenuState& menu = openMenu();
    EXPECT_FALSE(gameData().players[1].active);
    menu.startGame();
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(game->updatesRunning()) << "the loading screen has stopped";
    game->getStateStack().applyPendingChanges();

    ASSERT_NE(dynamic_cast<GameState*>(game->getStateStack().getTop()), nullptr);
    EXPECT_EQ(game->getStateStack().size(), 1u);
    const GameData& data = gameData();
    // Stops the test before an index past the end of the room list is used.
    ASSERT_LT(data.currentRoom, data.roomFiles.size());
    EXPECT_EQ(data.roomFiles[data.currentRoom], "room_10_10.vqm");
    EXPECT_TRUE(data.players[0].active);
    EXPECT_FALSE(data.players[1].active);
    EXPECT_EQ(data.players[0].lives, 5);

    const std::vector<InventoryEntry>& items = Inventory::items();
    // Three entries mean the old inventory was replaced, not added to: the 99 torches are back to
    // 10 and the lever is gone.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].itemId, ItemType::Torch);
    EXPECT_EQ(items[0].count, 10);
    EXPECT_EQ(items[1].itemId, ItemType::MagnetBattery);
    EXPECT_EQ(items[1].count, 8);
    EXPECT_EQ(items[2].itemId, ItemType::Jumper);
    EXPECT_EQ(items[2].count, 2);

    EXPECT_EQ(GameProgress::runningScore, 0);
    EXPECT_EQ(GameProgress::finalScore, 0);
    EXPECT_FALSE(GameProgress::escaped);
    EXPECT_FALSE(GameProgress::invincible);
    EXPECT_EQ(GameProgress::invincibleUntilRooms, 0u);
    EXPECT_EQ(GameProgress::ghostUntilRooms, 0u);
    EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u());
    EXPECT_EQ(GameProgress::torchAmount, 0);
    // Adding to the old 300 would give 304, and counting the castle twice would give 8.
    EXPECT_EQ(GameProgress::totalRooms, 4u) << "the loaded castle's rooms, counted once";
    EXPECT_EQ(GameProgress::difficulty, "3_Medium");
}

// The room files are still there and only the settings are missing, so this takes another path
// than having no castle at all: no box appears, and updates must run again or the menu would stand
// still.
TEST_F(MenuStateTest, ABrokenCastleFileLeavesTheMenuWithoutAMessage)
{
    FixtureCastle::writeCastle("../Data/maps/current/");
    fs::remove("../Data/maps/current/SettingsMap.ini");
    MenuState& menu = openMenu();
    menu.startGame();
    game->getStateStack().applyPendingChanges();
    EXPECT_EQ(game->getStateStack().getTop(), &menu);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(game->updatesRunning());
}

TEST_F(MenuStateTest, AnsweringNoToGenerationChangesNothingOnDisk)
{
    FixtureCastle::writeCastle("../Data/maps/current/");
    // A seed other than 0 makes the later check meaningful, since reading it too early would leave
    // 77 in the generator.
    std::ofstream("../Data/SettingsApp.ini") << "[Options]\nRandom_seed=77\n";
    // Taken before the menu opens, so that anything written by opening it would count as a change
    // too.
    const std::map<std::string, std::string> before = castleOnDisk();
    MenuState& menu = openMenu();
    answer = MessageBoxAnswer::No;
    menu.generateNewMap();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Generate new game map");
    EXPECT_EQ(questions[0].buttons, MessageBoxButtons::YesNo);
    EXPECT_EQ(castleOnDisk(), before);
    EXPECT_EQ(menu.getGenerator().state().generatorSeed, 0u) << "the seed is read only after a yes";
    EXPECT_TRUE(game->getWindow().isOpen()) << "the program goes on";
}

TEST_F(MenuStateTest, AWindowClosedDuringGenerationClosesOnceTheCastleIsWritten)
{
    FixtureCastle::writeCastle("../Data/maps/current/");
    std::ofstream("../Data/SettingsApp.ini") << "[Options]\nRandom_seed=77\n";
    const std::map<std::string, std::string> before = castleOnDisk();
    MenuState& menu = openMenu();
    answer = MessageBoxAnswer::Yes;
    // The request waits in the window's queue as the generator starts to
    // drain it.
    Display* display = GameProcess::openDisplay();
    ASSERT_NE(display, nullptr);
    GameProcess::requestClose(display, game->getWindow().getSystemHandle());
    GameProcess::closeDisplay(display);

    menu.generateNewMap();
    EXPECT_FALSE(game->getWindow().isOpen());
    ASSERT_EQ(questions.size(), 1u) << "no notice waits for an answer";
    EXPECT_EQ(questions[0].title, "Generate new game map");
    EXPECT_NE(castleOnDisk(), before) << "the new castle was written before the program closed";
    EXPECT_TRUE(fs::exists("../Data/maps/current/GameMap.ini"));
}

TEST_F(MenuStateTest, AfterABoxTheMenuFollowsThePointerThatMovedWhileItStood)
{
    MenuState& menu = openMenu();
    menu.setAsk(nullptr); // the game's own box, in the window
    const Window window = game->getWindow().getSystemHandle();
    // Window pixels of the 1024 x 576 window (the view's 1920 x 1080 at
    // 8 / 15): "How to play" and "Generate new map".
    const auto pointer = [window](int x, int y, const char* then) {
        const std::string command = "xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x)
                                    + " " + std::to_string(y) + then + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    };
    const auto steps = [this](int count) {
        for (int i = 0; i < count; ++i)
        {
            game->step(StepAccumulator::Step);
            game->drawFrame();
        }
    };
    steps(5);

    // The player points at "How to play" while the question stands, and
    // answers No by the keys.
    std::thread player([&] {
        ::usleep(800000);
        EXPECT_TRUE(pointer(512, 322, ""));
        EXPECT_TRUE(GameProcess::pressKey(window, "Right"));
        EXPECT_TRUE(GameProcess::pressKey(window, "Return"));
    });
    ASSERT_TRUE(pointer(512, 392, " click 1"));
    steps(1); // the click opens the box, which stands until answered
    player.join();
    EXPECT_EQ(menu.getPage(), MenuState::Page::Main);

    // A click where the pointer stands, without a move: "How to play".
    steps(5);
    ASSERT_EQ(std::system(("xdotool click --window " + std::to_string(window) + " 1 >/dev/null 2>&1").c_str()), 0);
    ::usleep(200000);
    steps(5);
    EXPECT_EQ(menu.getPage(), MenuState::Page::Help);
}

TEST_F(MenuStateTest, AGenerationWithoutAFixedSeedRecordsTheSeedThatMadeIt)
{
    MenuState& menu = openMenu();
    answer = MessageBoxAnswer::Yes;
    testing::internal::CaptureStdout();
    menu.generateNewMap();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].title, "Map completed");
    IniFile map;
    ASSERT_TRUE(map.load("../Data/maps/current/GameMap.ini"));
    const std::string seed = map.get("Room_0_1", "Random_seed");
    EXPECT_EQ(seed, std::to_string(menu.getGenerator().state().generatorSeed));
    EXPECT_NE(seed, "0");

    // That seed makes the same castle again.
    std::mt19937 engine;
    CastleGenerator again(engine, "../Data/", nullptr);
    again.seed(static_cast<std::uint32_t>(std::stoul(seed)));
    again.setCastleFolder("../Data/maps/again/");
    ASSERT_TRUE(again.generateCastle());
    const auto files = [](const fs::path& folder) {
        std::map<std::string, std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            found[entry.path().filename().string()] = readFile(entry.path());
        return found;
    };
    EXPECT_TRUE(files("../Data/maps/again") == files("../Data/maps/current"));
}

TEST_F(MenuStateTest, ButtonsLeadToTheHelpPageAndTheOptionsScreenAndBack)
{
    MenuState& menu = openMenu();
    // Down twice from "Start game" to "How to play".
    release(sf::Keyboard::Down);
    release(sf::Keyboard::Down);
    release(sf::Keyboard::Return);
    EXPECT_EQ(menu.getPage(), MenuState::Page::Help);
    release(sf::Keyboard::Return); // the help page's only button
    EXPECT_EQ(menu.getPage(), MenuState::Page::Main);

    // The selection is still on "How to play" after the help page, so one step up is enough.
    release(sf::Keyboard::Up); // back to "Options"
    release(sf::Keyboard::Return);
    ASSERT_NE(dynamic_cast<OptionsState*>(game->getStateStack().getTop()), nullptr);
    EXPECT_EQ(game->getStateStack().size(), 2u) << "the menu waits below";
    // The options screen leaves by a pop, back to the same menu.
    game->getStateStack().popState();
    game->getStateStack().applyPendingChanges();
    // Compares addresses: it is the very menu that waited below, not a new one.
    EXPECT_EQ(game->getStateStack().getTop(), &menu);
}

TEST_F(MenuStateTest, LanguageSwitchedOnTheOptionsScreenReachesOnlyTheBoxesUntilTheMenuIsBuiltAgain)
{
    MenuState& menu = openMenu(); // pages built in English
    release(sf::Keyboard::Down);  // "Options"
    const sf::Image before = drawn();

    release(sf::Keyboard::Return);
    ASSERT_NE(dynamic_cast<OptionsState*>(game->getStateStack().getTop()), nullptr);
    // Down the eight key selectors to the language box, switched off, then
    // Back, which sends the language and leaves.
    for (int i = 0; i < 8; ++i)
        release(sf::Keyboard::Down);
    release(sf::Keyboard::Return);
    release(sf::Keyboard::Down);
    release(sf::Keyboard::Return);
    ASSERT_EQ(game->getStateStack().getTop(), &menu);
    EXPECT_FALSE(game->isEnglish());

    // No update ran in between, so the ticker has not moved: the same
    // picture, English texts and all.
    const sf::Image after = drawn();
    ASSERT_EQ(after.getSize(), before.getSize());
    EXPECT_EQ(differingPixels(before, after, wholeImage(before)), 0)
        << "the pages keep the language they were built in";

    menu.startGame();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "No existe mapa de juego") << "the box follows the new language";

    // A menu built afterwards has the Spanish pages and ticker.
    MenuState& rebuilt = openMenu();
    release(sf::Keyboard::Down);
    const sf::Image spanish = drawn();
    ASSERT_EQ(spanish.getSize(), before.getSize());
    EXPECT_GT(differingPixels(before, spanish, wholeImage(before)), 1000);
    ASSERT_FALSE(rebuilt.getTicker().getTexts().empty());
    EXPECT_TRUE(rebuilt.getTicker().getTexts()[0].getString() == sf::String(L"R\u00e9cords --> "));
}

TEST_F(MenuStateTest, TickerListsTheHighScoresBestFirst)
{
    std::ofstream("../Data/scores.vqs") << "Ana,500\nBea,20\nCris,900\n";
    const MenuState& menu = openMenu();
    std::vector<std::string> texts;
    for (const sf::Text& text : menu.getTicker().getTexts())
        texts.push_back(text.getString().toAnsiString());
    EXPECT_EQ(texts, (std::vector<std::string>{"HighScores --> ", "1: 900 -- ", "2: 500 -- ", "3: 20 -- "}));

    EXPECT_EQ(MenuState::tickerTexts({}, false), std::vector<std::string>{"R\xe9"
                                                                          "cords --> "});
}
} // namespace
