#include "RoomFixture.hpp"

#include "FixtureCastle.hpp"
#include "GameProcess.hpp"
#include "NeedsDisplay.hpp"
#include "PixelCount.hpp"

#include "CastleGrid.hpp"
#include "Category.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "GameStates.hpp"
#include "Inventory.hpp"
#include "MapController.hpp"
#include "RoomCleaning.hpp"
#include "Settings.hpp"
#include "SteadyClock.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdlib>

namespace fs = std::filesystem;

void RoomFixture::SetUp()
{
    QW_SKIP_WITHOUT_DISPLAY();
    setenv("ALSOFT_DRIVERS", "null", 0);
    m_root = GameProcess::makeGameRoot("room");
    for (const auto& entry : fs::directory_iterator(fs::path(QW_TEST_FIXTURES) / "castle"))
        fs::copy_file(entry.path(), m_root / "Data/maps/current" / entry.path().filename());
    m_oldDirectory = fs::current_path();
    fs::current_path(m_root / "bin");

    m_now = 0;
    SteadyClock::setSource([this]() { return m_now; });
    resetSettings();
    gameData() = GameData();
    m_game.reset(new Game(GameStates::registerAll));
}

void RoomFixture::TearDown()
{
    m_game.reset();
    SteadyClock::setSource(nullptr);
    gameData() = GameData();
    GameProgress::resetToProgramStart();
    Inventory::clear();
    // What a room leaves for the next one of its run.
    RoomCleaning::reset();
    roomSolidNodes.clear();
    resetSettings();
    if (!m_oldDirectory.empty())
        fs::current_path(m_oldDirectory);
    if (!m_root.empty())
        fs::remove_all(m_root);
}

void RoomFixture::enterRoom(const std::string& roomFile, const std::function<void()>& midRun)
{
    FixtureCastle::startRun(roomFile);
    if (midRun)
        midRun();
    StateStack& stack = m_game->getStateStack();
    stack.clearStates();
    stack.pushState(StateId::Game);
    stack.applyPendingChanges();
    room().getPlayer(0).setInput(m_input);
}

GameState& RoomFixture::room()
{
    GameState* state = dynamic_cast<GameState*>(m_game->getStateStack().getTop());
    if (!state)
    {
        // A screen over the room (game over): the room is right below it.
        ADD_FAILURE() << "no game state on top";
        // A reference must be returned and there is no state to refer to, so the process ends
        // here.
        std::abort();
    }
    return *state;
}

void RoomFixture::run(int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        // Nanoseconds, 1/60 s rounded up: 60 steps add 1,000,000,020.
        m_now += 16666667;
        m_game->step(StepAccumulator::Step);
        // A room change builds new players: they read the same script.
        if (GameState* state = dynamic_cast<GameState*>(m_game->getStateStack().getTop()))
            state->getPlayer(0).setInput(m_input);
        m_game->drawFrame();
    }
}

Node* RoomFixture::playerNode()
{
    const std::vector<Node*> players = nodesOf(Scene::Dynamic, Category::PlayerOne);
    return players.empty() ? nullptr : players.front();
}

CollisionWorld::Body* RoomFixture::playerBody()
{
    Node* node = playerNode();
    return node ? node->getCollisionBody() : nullptr;
}

void RoomFixture::waitForPlayer()
{
    // Up to 200 steps, about 3.3 simulated seconds; none is run when the body is already there.
    for (int i = 0; i < 200 && !playerBody(); ++i)
        run(1);
    ASSERT_NE(playerBody(), nullptr);
}

bool RoomFixture::leaveFrom(sf::Vector2f topLeft)
{
    const std::uint16_t before = gameData().currentRoom;
    playerBody()->setPosition(topLeft);
    playerBody()->setVelocity({0.f, 0.f});
    for (int i = 0; i < 30; ++i)
    {
        run(1);
        if (gameData().currentRoom != before)
            return true;
    }
    return false;
}

std::string RoomFixture::currentRoomFile() const
{
    const GameData& data = gameData();
    return data.roomFiles.at(data.currentRoom);
}

void RoomFixture::sendKey(sf::Keyboard::Key key)
{
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    // The four flags are alt, control, shift and system.
    event.key = {key, false, false, false, false};
    m_game->getStateStack().handleEvent(event);
}

std::vector<Node*> RoomFixture::nodesOf(std::size_t layer, std::uint32_t category)
{
    // Direct children alone are searched, and one shared bit is enough to match; the pointers stay
    // owned by the scene.
    std::vector<Node*> found;
    for (const Node::Ptr& child : room().getScene().getLayer(layer).getChildren())
        if (child->getCategory() & category)
            found.push_back(child.get());
    return found;
}

void RoomFixture::saveScreenshot(const std::string& name)
{
    const sf::Image picture = readWindow(m_game->getWindow());
    const fs::path path = fs::path(QW_ARTEFACT_DIR) / name;
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(picture.saveToFile(path.string()));
}
