// The pause screen over a room of the hand-made castle: teleport travel and
// what it costs, the notice without Jumpers, the inventory page, the toolbar's
// screens and the quit question, in both languages.

#include "RoomFixture.hpp"

#include "CastleGrid.hpp"
#include "CastleMap.hpp"
#include "Console.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemType.hpp"
#include "KeptState.hpp"
#include "MenuState.hpp"
#include "OptionsState.hpp"
#include "PauseState.hpp"
#include "TeleportAccount.hpp"
#include "UIButton.hpp"
#include "PixelCount.hpp"
#include "unit/TestEvents.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

namespace
{
// Room 11:9 is not the 11:10 that the right edge of the starting room 10:10 leads to, so reaching
// it proves that a trip was taken. The second room gives a choice that a later click can replace.
const sf::Vector2u TeleportRoom(11, 9);
const sf::Vector2u OtherTeleportRoom(10, 11);

// Centres of the toolbar's half-size 360 x 100 buttons.
const sf::Vector2f MainMenuCentre(250.f + 90.f, 75.f);
const sf::Vector2f OptionsCentre(450.f + 90.f, 75.f);
const sf::Vector2f InventoryCentre(1350.f + 90.f, 75.f);
const sf::Vector2f JumpersCentre(1152.f + 90.f, 75.f);

constexpr unsigned ViewWidth = 1920;
constexpr unsigned ViewHeight = 1080;

// Toolbar buttons from the left: "Resume game" first, then "Main menu",
// "Options", "Quit Game", the Jumpers button and "Inventory".
const float ToolbarX[] = {50.f, 250.f, 450.f, 650.f, 1152.f, 1350.f};
constexpr float ToolbarY = 50.f;
constexpr float ToolbarScale = 0.5f;
constexpr int JumpersButton = 4;

// The rim of a selected button glows gold; the face is a pale sand.
bool goldRim(sf::Color c)
{
    return c.r > 150 && c.r > c.b + 90;
}
bool buttonFace(sf::Color c)
{
    return c.r > 150 && c.g > 130 && c.r > c.b + 25;
}

// The corner comes from CastleMap, so the clicks follow the map's own layout; the offset moves the
// point from the corner into the box.
sf::Vector2f teleportButton(sf::Vector2u room)
{
    return CastleMap::boxCorner(static_cast<int>(room.x), static_cast<int>(room.y)) + sf::Vector2f(26.f, 15.f);
}

// The text's letters as the game's bytes: the Spanish letters lie where
// Windows-1252 and Latin-1 agree.
std::string bytes(const sf::Text& text)
{
    std::string result;
    // A letter above 255 does not fit a byte. It becomes '?' so that a comparison fails visibly
    // instead of matching a cut-off code.
    for (const sf::Uint32 letter : text.getString())
        result += letter < 256 ? static_cast<char>(letter) : '?';
    return result;
}

class PauseStateTest : public RoomFixture
{
protected:
    void SetUp() override
    {
        RoomFixture::SetUp();
        // A skip inside the base SetUp returns only from that function, so this one must stop by
        // itself before it touches a game that may not be there.
        if (IsSkipped())
            return;
        enterRoom("room_10_10.vqm", [] {
            for (sf::Vector2u room : {TeleportRoom, OtherTeleportRoom})
            {
                // These two rooms are why the pause screen is expected to count two teleport
                // buttons.
                castleGrid[room.x][room.y].typeItemObject = ItemType::Teleporter;
                castleGrid[room.x][room.y].numTeleport = 1;
            }
        });
        room().getNpcController().setSpawning(false);
        // A fatal failure inside a helper ends only the helper; the macro passes it on and ends
        // SetUp too.
        ASSERT_NO_FATAL_FAILURE(waitForPlayer());
    }

    StateStack& stack() { return m_game->getStateStack(); }

    // Shared by every pause screen of the program.
    Kept<TeleportAccount> m_keptAccount{PauseState::teleportAccount()};

    // Pushes the screen and hands back the object on top of the stack. The reference must not be
    // used after closePause(), which is why several tests keep it inside a block of its own.
    PauseState& openPause()
    {
        stack().pushState(StateId::Pause);
        stack().applyPendingChanges();
        PauseState* pause = dynamic_cast<PauseState*>(stack().getTop());
        if (!pause)
        {
            // The function has to return a reference, so it cannot leave through an ASSERT macro.
            // It records the failure and then ends the process.
            ADD_FAILURE() << "no pause screen on top";
            std::abort();
        }
        return *pause;
    }

    // Pops whatever state is on top, so the pause screen must be there. The tests look at the
    // Jumper count after this call, because the trip is paid on closing.
    void closePause()
    {
        stack().popState();
        stack().applyPendingChanges();
    }

    // The mouse moved onto a point of the view, handed over as the game's
    // event loop does; the window pixel it lies on.
    sf::Vector2i pointAt(sf::Vector2f viewPoint)
    {
        sf::RenderWindow& window = m_game->getWindow();
        const sf::Vector2i pixel = window.mapCoordsToPixel(viewPoint, window.getView());
        sf::Event event;
        event.type = sf::Event::MouseMoved;
        event.mouseMove = {pixel.x, pixel.y};
        stack().handleEvent(event);
        return pixel;
    }

    // The mouse moved onto a point of the view and its left button pressed.
    void click(sf::Vector2f viewPoint)
    {
        const sf::Vector2i pixel = pointAt(viewPoint);
        sf::Event event;
        event.type = sf::Event::MouseButtonPressed;
        event.mouseButton = {sf::Mouse::Left, pixel.x, pixel.y};
        stack().handleEvent(event);
        event.type = sf::Event::MouseButtonReleased;
        stack().handleEvent(event);
        stack().applyPendingChanges();
    }

    // An event handed to the states as the game's event loop does.
    void handToStates(const sf::Event& event)
    {
        stack().handleEvent(event);
        stack().applyPendingChanges();
    }

    void releaseKey(sf::Keyboard::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            handToStates(testevents::keyReleased(key));
    }

    // The screen as drawn, read back at the view's own size: one picture
    // pixel per view pixel. The window must have that size already.
    sf::Image drawnAtViewSize()
    {
        sf::RenderWindow& window = m_game->getWindow();
        EXPECT_EQ(window.getSize(), sf::Vector2u(ViewWidth, ViewHeight));
        window.clear();
        stack().draw();
        const sf::Image picture = readWindow(window);
        window.display();
        return picture;
    }

    // Puts her beyond the right edge and runs until the room is another.
    bool leaveRight() { return leaveFrom({1885.f, 470.f}); }
};

TEST_F(PauseStateTest, FreezesTheRoomUnderADimmedPage)
{
    CollisionWorld::Body* body = playerBody();
    const sf::Vector2f before = body->getPosition();
    // D stays down for the whole test. Under the pause, 60 updates must leave her exactly where
    // she was; after it, 30 updates must move her right without a new key press.
    m_input.press(sf::Keyboard::D);
    PauseState& pause = openPause();
    EXPECT_EQ(bytes(pause.getTitle()), "Pause menu");
    EXPECT_EQ(pause.getTitle().getPosition(), sf::Vector2f(960.f, 40.f));
    EXPECT_EQ(pause.getTeleportButtonCount(), 2u);
    run(60);
    EXPECT_EQ(stack().getTop(), &pause);
    EXPECT_EQ(body->getPosition(), before) << "the room does not move under the screen";
    saveScreenshot("pause/state_over_room.png");

    // The pause key closes it as "Resume game" does; the room goes on.
    sendKey(sf::Keyboard::P);
    stack().applyPendingChanges();
    EXPECT_NE(dynamic_cast<GameState*>(stack().getTop()), nullptr);
    run(30);
    EXPECT_GT(playerBody()->getPosition().x, before.x) << "she walks again";
}

// Follows one trip through its stages: a click sets pendingRoom, closing the screen takes the
// Jumper, and arriving sets pendingRoom back to 0:0. The Jumper count goes from 2 to 1 and stays
// there through two more pauses.
TEST_F(PauseStateTest, ATeleportTripCostsOneJumperAndSurvivesASecondPause)
{
    ASSERT_EQ(Inventory::count(ItemType::Jumper), 2);
    {
        PauseState& pause = openPause();
        EXPECT_EQ(pause.getJumperCount(), 2u);
        click(JumpersCentre);
        EXPECT_TRUE(pause.isTeleportMode());
        EXPECT_EQ(bytes(pause.getMessage()), "Select the destination room 'T'.");
        click(teleportButton(OtherTeleportRoom));
        click(teleportButton(TeleportRoom));
        EXPECT_EQ(GameProgress::pendingRoom, TeleportRoom) << "the later choice counts";
        EXPECT_EQ(bytes(pause.getMessage()),
                  "Destination room selected 11:9 'Resume game' and exit the current room to jump into the selected "
                  "destination room.");
        // Leaving teleport mode clears the message but not the choice: pendingRoom is still 11:9
        // after closing.
        click(JumpersCentre);
        EXPECT_FALSE(pause.isTeleportMode());
        EXPECT_EQ(bytes(pause.getMessage()), "");
        EXPECT_EQ(Inventory::count(ItemType::Jumper), 2) << "paid when the screen closes";
    }
    closePause();
    EXPECT_EQ(Inventory::count(ItemType::Jumper), 1);
    EXPECT_EQ(GameProgress::pendingRoom, TeleportRoom);

    // Paused again before she leaves: the paid trip stands, unpaid again.
    {
        PauseState& pause = openPause();
        EXPECT_EQ(GameProgress::pendingRoom, TeleportRoom);
        EXPECT_EQ(pause.getJumperCount(), 1u);
        EXPECT_NE(bytes(pause.getMessage()).find("11:9"), std::string::npos) << "the screen tells the trip stands";
    }
    closePause();
    // The second screen opened and closed with a destination set, yet the count stays at 1: only a
    // newly chosen trip is charged.
    EXPECT_EQ(Inventory::count(ItemType::Jumper), 1);

    ASSERT_TRUE(leaveRight());
    EXPECT_EQ(currentRoomFile(), "room_11_9.vqm") << "the right edge leads to 11:10 but for the trip";
    // A default vector, 0:0, stands for no destination.
    EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u());

    // The trip is taken: a new pause has no destination and costs nothing.
    {
        PauseState& pause = openPause();
        EXPECT_EQ(bytes(pause.getMessage()), "");
    }
    closePause();
    EXPECT_EQ(Inventory::count(ItemType::Jumper), 1);
    EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u());
}

TEST_F(PauseStateTest, WithoutJumpersTheButtonOnlyTogglesItsNotice)
{
    // takeOne() returns false once none is left, which ends the loop with a count of 0.
    while (Inventory::takeOne(ItemType::Jumper))
    {
    }
    for (int screen = 0; screen < 2; ++screen)
    {
        PauseState& pause = openPause();
        EXPECT_EQ(pause.getJumperCount(), 0u);
        click(JumpersCentre);
        EXPECT_FALSE(pause.isTeleportMode());
        EXPECT_EQ(bytes(pause.getMessage()), "You don't have any 'Jumper' item.") << "every screen starts hidden";
        click(teleportButton(TeleportRoom));
        // The same click that picks 11:9 in the trip test must leave pendingRoom at 0:0 here, even
        // while the notice is showing.
        EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u()) << "no teleport buttons to click";
        click(JumpersCentre);
        EXPECT_EQ(bytes(pause.getMessage()), "");
        closePause();
    }
    EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u());
}

TEST_F(PauseStateTest, WhileTheMapTakesTeleportInputTheKeysAndTheJoystickReachOnlyItsButtons)
{
    using testevents::joystickButton;
    {
        PauseState& pause = openPause();
        releaseKey(sf::Keyboard::Right, JumpersButton);
        releaseKey(sf::Keyboard::Return);
        ASSERT_TRUE(pause.isTeleportMode());
        EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u()) << "the key that showed the map chose no room";

        // The map's first button is the upper teleporter's.
        releaseKey(sf::Keyboard::Return);
        EXPECT_EQ(GameProgress::pendingRoom, TeleportRoom);
        EXPECT_TRUE(pause.isTeleportMode()) << "the toolbar's Jumpers button did not act as well";
        releaseKey(sf::Keyboard::Right);
        handToStates(joystickButton(8));
        EXPECT_EQ(GameProgress::pendingRoom, OtherTeleportRoom);
        handToStates(testevents::joystickMoved(sf::Joystick::PovX, 100.f));
        handToStates(joystickButton(0));
        EXPECT_EQ(GameProgress::pendingRoom, TeleportRoom) << "the hat wraps round the map's buttons";
        EXPECT_TRUE(pause.isTeleportMode());

        // Joystick button 1 hands the keys back to the toolbar, whose
        // selection the map's keys left on the Jumpers button.
        handToStates(joystickButton(1));
        EXPECT_FALSE(pause.isTeleportMode());
        EXPECT_EQ(bytes(pause.getMessage()), "");
        releaseKey(sf::Keyboard::Return);
        EXPECT_TRUE(pause.isTeleportMode());
        EXPECT_EQ(GameProgress::pendingRoom, TeleportRoom) << "the choice stands";
    }
    closePause();
    EXPECT_EQ(Inventory::count(ItemType::Jumper), 1) << "one trip, one Jumper";

    // A castle without teleporters: the map has no button to take the keys,
    // so they stay with the toolbar and lead out of teleport mode again.
    for (sf::Vector2u room : {TeleportRoom, OtherTeleportRoom})
        castleGrid[room.x][room.y].typeItemObject = 0;
    PauseState& pause = openPause();
    ASSERT_EQ(pause.getTeleportButtonCount(), 0u);
    releaseKey(sf::Keyboard::Right, JumpersButton);
    releaseKey(sf::Keyboard::Return);
    ASSERT_TRUE(pause.isTeleportMode());
    releaseKey(sf::Keyboard::Return);
    EXPECT_FALSE(pause.isTeleportMode());
}

TEST_F(PauseStateTest, TheInventoryPageKeepsClicksAndKeysFromTheTeleportButtonsUnderIt)
{
    PauseState& pause = openPause();
    click(JumpersCentre);
    click(InventoryCentre);
    ASSERT_TRUE(pause.isTeleportMode());
    ASSERT_TRUE(pause.isInventoryShown());
    // The upper teleporter's button lies under the page.
    click(teleportButton(TeleportRoom));
    EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u());
    // Return goes to the toolbar's Inventory button, selected last.
    releaseKey(sf::Keyboard::Return);
    EXPECT_EQ(GameProgress::pendingRoom, sf::Vector2u());
    EXPECT_FALSE(pause.isInventoryShown());
    // The map shown again, its buttons take the click.
    click(teleportButton(TeleportRoom));
    EXPECT_EQ(GameProgress::pendingRoom, TeleportRoom);
}

TEST_F(PauseStateTest, ToolbarButtonsStandApartAndClearOfTheTitle)
{
    const float width =
        static_cast<float>(m_game->getTextures().get(PauseState::ButtonFile).getSize().x) * ToolbarScale;
    const float middleY = ToolbarY + 25.f;
    m_game->getConsole().execute("set_resolution " + std::to_string(ViewWidth) + " " + std::to_string(ViewHeight));
    if (m_game->getWindow().getSize() != sf::Vector2u(ViewWidth, ViewHeight))
        GTEST_SKIP() << "the X server offers no 1920 x 1080 mode";
    for (const bool english : {true, false})
    {
        m_game->getConsole().execute(english ? "set_english true" : "set_english false");
        PauseState& pause = openPause();
        const char* language = english ? "English" : "Spanish";
        for (std::size_t i = 0; i < std::size(ToolbarX); ++i)
        {
            // Selected, the button shows its gold rim: both of its edges
            // must show it, not hidden under the next button.
            pointAt({ToolbarX[i] + width / 2.f, middleY});
            const sf::Image shot = drawnAtViewSize();
            const int top = static_cast<int>(middleY) - 10;
            const int left = static_cast<int>(ToolbarX[i]);
            const int right = static_cast<int>(ToolbarX[i] + width) - 3;
            EXPECT_GE(countPixels(shot, {left, top, 3, 20}, goldRim), 20) << language << " button " << i << ", left";
            EXPECT_GE(countPixels(shot, {right, top, 3, 20}, goldRim), 20) << language << " button " << i << ", right";
            if (i == 3)
            {
                // "Quit Game" ends before the title's first letter.
                const sf::Text& title = pause.getTitle();
                const sf::FloatRect bounds = title.getGlobalBounds();
                const sf::IntRect letter(static_cast<int>(bounds.left), static_cast<int>(bounds.top),
                                         static_cast<int>(title.findCharacterPos(1).x - bounds.left) + 1,
                                         static_cast<int>(bounds.height) + 1);
                const auto anyButton = [](sf::Color c) { return goldRim(c) || buttonFace(c); };
                EXPECT_EQ(countPixels(shot, letter, anyButton), 0) << language;
                saveScreenshot(english ? "pause/toolbar_english.png" : "pause/toolbar_spanish.png");
            }
        }
        closePause();
    }
}

TEST_F(PauseStateTest, InventoryPageShowsTheHeldItemsAndFollowsTheLevel)
{
    Inventory::add(ItemType::FirstShard);
    // One shard is left out between the two, so the text must count the shards held: 2/5, not 3/5.
    Inventory::add(ItemType::FirstShard + 2);
    PauseState& pause = openPause();
    const InventoryPage& page = pause.getInventoryPage();
    // Two shards join three items already held. Index 3 is therefore the first shard, and index 2
    // the Jumper used below.
    ASSERT_EQ(page.getIcons().size(), 5u);
    EXPECT_EQ(page.getIcons()[3].position, sf::Vector2f(892.f, 243.f));
    EXPECT_EQ(bytes(page.getAmuletText()), "Shards of Veltrisk amulet 2/5");

    click(InventoryCentre);
    EXPECT_TRUE(pause.isInventoryShown());
    EXPECT_EQ(bytes(pause.getInventoryButton().getText()), "Map");
    // Pointing at the Jumper icon names it.
    click(page.getIcons()[2].position + sf::Vector2f(32.f, 32.f));
    // click() sends a mouse move before the press, so the page has had the pointer's position by
    // now.
    EXPECT_TRUE(page.isTooltipShown());
    EXPECT_EQ(bytes(page.getTooltip()), "Jumper (i17)");

    GameProgress::level = 100;
    // The level changed while the page was open; a single update has to bring it to the bar and
    // the number.
    run(1);
    EXPECT_EQ(page.getExperienceBar().getTextureRect().width, 300);
    EXPECT_EQ(bytes(page.getExperienceNumber()), "100");
    saveScreenshot("pause/state_inventory.png");

    click(InventoryCentre);
    EXPECT_FALSE(pause.isInventoryShown());
    EXPECT_EQ(bytes(pause.getInventoryButton().getText()), "Inventory");
}

TEST_F(PauseStateTest, SpanishTexts)
{
    m_game->getConsole().execute("set_english false");
    while (Inventory::takeOne(ItemType::Jumper))
    {
    }
    PauseState& pause = openPause();
    // \xfa is 250, below 256, so bytes() passes it through unchanged. The escape ends at the
    // space, which is no hex digit.
    EXPECT_EQ(bytes(pause.getTitle()), "Men\xfa pausa");
    click(JumpersCentre);
    EXPECT_EQ(bytes(pause.getMessage()), "No dispones de ning\xfan objeto 'Jumper'.");
    click(InventoryCentre);
    EXPECT_EQ(bytes(pause.getInventoryButton().getText()), "Mapa");
    EXPECT_EQ(bytes(pause.getInventoryPage().getAmuletText()), "Fragmentos del amuleto Veltrisk 0/5");
}

TEST_F(PauseStateTest, QuitAsksAndOnlyYesEndsTheProgram)
{
    PauseState& pause = openPause();
    std::vector<std::string> asked;
    MessageBoxAnswer answer = MessageBoxAnswer::No;
    pause.setAsk([&](const std::string& title, const std::string& text, MessageBoxButtons buttons, bool english) {
        EXPECT_EQ(buttons, MessageBoxButtons::YesNo);
        asked.push_back(title + "|" + text + "|" + (english ? "en" : "es"));
        return answer;
    });
    pause.confirmQuit();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Close the application|Do you want to end the game and close the application ?|en");
    EXPECT_TRUE(m_game->getWindow().isOpen()) << "No changes nothing";
    EXPECT_EQ(stack().getTop(), &pause);

    // The question takes the language of the moment, not the screen's.
    m_game->getConsole().execute("set_english false");
    answer = MessageBoxAnswer::Yes;
    pause.confirmQuit();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "Cerrar la aplicaci\xf3n|\xbf Quieres finalizar la partida y cerrar la aplicaci\xf3n ?|es");
    EXPECT_FALSE(m_game->getWindow().isOpen()) << "Yes quits";
}

TEST_F(PauseStateTest, OptionsOpenOverThePauseAndMainMenuLeavesTheRunPayingItsTrip)
{
    PauseState& pause = openPause();
    click(OptionsCentre);
    ASSERT_NE(dynamic_cast<OptionsState*>(stack().getTop()), nullptr);
    EXPECT_EQ(stack().size(), 3u) << "options over the pause screen over the room";
    stack().popState();
    stack().applyPendingChanges();
    // Closing the options must bring back the same pause object, not a new one, so the reference
    // taken above is still good for the clicks below.
    ASSERT_EQ(stack().getTop(), &pause);

    click(JumpersCentre);
    click(teleportButton(TeleportRoom));
    click(MainMenuCentre);
    ASSERT_NE(dynamic_cast<MenuState*>(stack().getTop()), nullptr);
    // Both the room and the pause screen have left the stack, and the pause screen charged its
    // trip on the way: 2 Jumpers become 1.
    EXPECT_EQ(stack().size(), 1u);
    EXPECT_EQ(Inventory::count(ItemType::Jumper), 1) << "the chosen trip was paid as the screen went";
}
} // namespace
