#ifndef QUARROWIND_TESTS_ROOMFIXTURE_HPP
#define QUARROWIND_TESTS_ROOMFIXTURE_HPP

// A real Game playing the hand-made castle of tests/fixtures/castle, driven
// step by step with scripted controls and a simulated clock.

#include "Game.hpp"
#include "KeptState.hpp"
#include "GameState.hpp"
#include "PlayerInput.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

// Controls held down by the test, read by the player each step.
class ScriptedInput : public PlayerInput
{
public:
    bool isKeyPressed(std::int32_t key) const override { return m_keys.count(key) != 0; }
    bool isJoystickConnected(unsigned) const override { return false; }
    float getAxisPosition(unsigned, sf::Joystick::Axis) const override { return 0.f; }
    bool isButtonPressed(unsigned, unsigned) const override { return false; }

    void press(std::int32_t key) { m_keys.insert(key); }
    void release(std::int32_t key) { m_keys.erase(key); }
    void releaseAll() { m_keys.clear(); }

private:
    std::set<std::int32_t> m_keys;
};

class RoomFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the castle's grid and run values and enters the room;
    // midRun, when given, runs between the two, to set what earlier rooms of
    // the run would have left.
    void enterRoom(const std::string& roomFile, const std::function<void()>& midRun = nullptr);
    // Steps of 1/60 s with a frame drawn after each; the clock moves with them.
    void run(int steps);
    // The current room's game state (rooms change by replacing it).
    GameState& room();
    // The node of player one, or null while she has none.
    Node* playerNode();
    // Her collision body, or null while she has none.
    CollisionWorld::Body* playerBody();
    // Runs until player one has a body, at most a few seconds.
    void waitForPlayer();
    // A key press handed to the states as the game's event loop does; what
    // it queues happens in the next step.
    void sendKey(sf::Keyboard::Key key);
    // Nodes of a layer that carry these category bits.
    std::vector<Node*> nodesOf(std::size_t layer, std::uint32_t category);
    void saveScreenshot(const std::string& name);
    // Puts her body at that top-left and runs until the room is another, at
    // most half a second; false when it stayed.
    bool leaveFrom(sf::Vector2f topLeft);
    std::string currentRoomFile() const;

    // First, so that they go back last.
    KeptCastle m_keptCastle;
    KeptItemTable m_keptItems;
    KeptCamera m_keptCamera;
    std::filesystem::path m_root;
    std::filesystem::path m_oldDirectory;
    std::unique_ptr<Game> m_game;
    ScriptedInput m_input;
    std::int64_t m_now = 0;
};

#endif
