// The game state's own keys (screenshot, end of life, pause, torch, force
// field) and its two test commands.

#include "GameState.hpp"

#include "Assert.hpp"
#include "Category.hpp"
#include "DataFolder.hpp"
#include "Game.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemType.hpp"
#include "Light.hpp"
#include "Notification.hpp"
#include "Player.hpp"
#include "SoundIds.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <ctime>
#include <iostream>

namespace
{
const unsigned pauseButton = 8;
const unsigned torchButton = 6;
const unsigned forceFieldButton = 7;

const std::int32_t torchItem = ItemType::Torch;
const std::int32_t batteryItem = ItemType::MagnetBattery;
} // namespace

bool GameState::handleEvent(const sf::Event& event)
{
    const PlayerSettings& settings = getContext().data->players[0];
    bool torch = false;
    bool forceField = false;

    // Every key here acts once per press: a held key's repeats do nothing.
    if (event.type == sf::Event::KeyPressed && !getContext().game->isRepeatedPress())
    {
        const std::int32_t key = event.key.code;
        if (key == sf::Keyboard::F10)
            takeScreenshot();
        else if (key == sf::Keyboard::F12)
        {
            // Ends the life as if the player had been killed, reported
            // through the node alone: the body's own report would add the
            // death, last-life or game-over sound, and this key plays
            // player_die itself, also for a body that is dead already. The
            // body is marked dead so that no other death follows.
            queueForPlayerOne([](Node& node) {
                CollisionWorld::Body* body = node.getCollisionBody();
                GAME_ASSERT(body);
                if (body->markDead())
                    Player::reportPlayerOneDeath(node);
            });
            queueSound(SoundIds::PlayerDie);
        }
        // A control left without a key holds -1, the code of every key
        // that has no name: such a key is none of the controls.
        const bool named = key != sf::Keyboard::Unknown;
        if (named && key == settings.keys[PlayerSettings::Pause])
            getStack().pushState(StateId::Pause);
        torch = named && key == settings.keys[PlayerSettings::Torch];
        forceField = named && key == settings.keys[PlayerSettings::ForceField];
    }
    else if (event.type == sf::Event::JoystickButtonReleased)
    {
        if (event.joystickButton.button == pauseButton)
            getStack().pushState(StateId::Pause);
        torch = event.joystickButton.button == torchButton;
        forceField = event.joystickButton.button == forceFieldButton;
    }

    std::int32_t sound = SoundIds::None;
    if (torch)
        useTorch(sound);
    if (forceField)
        useForceField(sound);
    if (sound != SoundIds::None)
        queueSound(sound);
    return true;
}

void GameState::useTorch(std::int32_t& sound)
{
    // One torch a room, spent on its first lighting: once paid for it
    // switches freely, even when that was the last torch.
    if (!m_torchLight || (!m_torchUsed && Inventory::count(torchItem) < 1))
    {
        sound = SoundIds::ItemNoUse;
        return;
    }
    m_torchOn = !m_torchOn;
    // While she awaits her respawn the light is parked out of sight, or
    // already follows another node; her next light is built from m_torchOn.
    const Node* followed = m_torchLight->getNode();
    if (followed && (followed->getCategory() & Category::PlayerOne) != 0)
        m_torchLight->setRange(m_torchOn ? TorchOnRange : TorchOffRange);
    if (m_torchOn && !m_torchUsed)
    {
        m_torchUsed = true;
        Inventory::takeOne(torchItem);
    }
    sound = SoundIds::ButtonLight;
}

void GameState::useForceField(std::int32_t& sound)
{
    if (Inventory::count(batteryItem) == 0)
    {
        sound = SoundIds::ItemNoUse;
        return;
    }
    // Paid for when the field starts: while she awaits her respawn the
    // command finds no node, and the battery stays.
    queueForPlayerOne([](Node& node) {
        CollisionWorld::Body* body = node.getCollisionBody();
        GAME_ASSERT(body);
        if (body->isDead() || !Inventory::takeOne(batteryItem))
            return;
        GameProgress::forceFieldRequest = true;
        body->setForceField(true);
    });
    sound = SoundIds::ButtonForceField;
}

void GameState::takeScreenshot()
{
    const std::string path = DataFolder::path("screenshots/Quarrowind_screenshot_")
                             + std::to_string(static_cast<long long>(std::time(nullptr))) + ".png";
    if (Game::saveWindowPicture(*getContext().window, path))
        queueSound(SoundIds::Screenshot);
    else
        std::cout << "Error: Failed to save screenshot " << path << std::endl;
}

void GameState::registerConsoleCommands()
{
    addConsoleCommand("give", &GameState::giveCommand, "params <player> <item> eg player_one super_strength");
    addConsoleCommand("npc_enable", &GameState::npcEnableCommand, "param: true / false");
}

void GameState::addConsoleCommand(const std::string& name, ConsoleCommand command, const std::string& help)
{
    getContext().game->getConsole().addItem(
        name, Console::Item{
                  [this, command](std::vector<std::string> words, std::uint32_t&) { return (this->*command)(words); },
                  help, 0});
    m_commandNames.push_back(name);
}

std::string GameState::giveCommand(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return "give: not enough parameters";
    std::uint32_t category = 0;
    if (words[0] == "player_one")
        category = Category::PlayerOne;
    else if (words[0] == "player_two")
        category = Category::PlayerTwo;
    else
        return "unrecognised player";
    const struct
    {
        const char* name;
        std::int32_t code;
    } items[] = {{"extra_life", PickUpCode::ExtraLife},
                 {"jump_increase", PickUpCode::SuperJump},
                 {"jump_reduction", PickUpCode::ReducedJump},
                 {"speed_reduction", PickUpCode::ReducedSpeed},
                 {"super_strength", PickUpCode::SuperStrength}};
    std::int32_t code = 0;
    for (const auto& item : items)
        if (words[1] == item.name)
            code = item.code;
    if (code == 0)
        return "invalid item. try extra_life, jump_increase, reverse_controls, super_strength, speed_reduction or "
               "jump_reduction";
    const std::int32_t player = category == Category::PlayerOne ? 1 : 2;
    m_commandQueue.push(Command{[player, code](Node& node, float) {
                                    GAME_ASSERT(node.getCollisionBody());
                                    Notification pickUp =
                                        Notification::player(Notification::PlayerAction::PickUp, player);
                                    pickUp.payload.player.value = code;
                                    pickUp.payload.player.position = node.getCollisionBody()->getCentre();
                                    node.notify(pickUp);
                                },
                                category});
    return "";
}

std::string GameState::npcEnableCommand(const std::vector<std::string>& words)
{
    if (words.empty())
        return "missing parameter: true or false";
    m_npcController.setSpawning(words[0] == "true");
    return "";
}
