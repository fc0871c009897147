#ifndef QUARROWIND_GAMESTATE_HPP
#define QUARROWIND_GAMESTATE_HPP

#include "AudioController.hpp"
#include "CollisionWorld.hpp"
#include "CommandQueue.hpp"
#include "GameHooks.hpp"
#include "Map.hpp"
#include "MapController.hpp"
#include "NpcController.hpp"
#include "ParticleController.hpp"
#include "Player.hpp"
#include "Scene.hpp"
#include "ScoreBoard.hpp"
#include "State.hpp"

#include <SFML/Graphics/CircleShape.hpp>

#include <memory>
#include <string>
#include <vector>

class Light;
class ShaderResource;
class TextureResource;

// Plays one room: it owns the room's world and every controller, builds the
// room from its file behind the loading screen and advances it one fixed
// step at a time. Every room change makes a new one.
class GameState : public State
{
public:
    // Added to every body's vertical speed once per step, in pixels per second.
    static constexpr float GravityPerStep = 70.f;

    GameState(StateStack& stack, Context context);
    ~GameState() override;

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

    // What tests look at.
    Scene& getScene() { return m_scene; }
    CollisionWorld& getWorld() { return m_world; }
    CommandQueue& getCommandQueue() { return m_commandQueue; }
    Player& getPlayer(std::size_t index) { return *m_players.at(index); }
    NpcController& getNpcController() { return m_npcController; }
    ScoreBoard& getScoreBoard() { return m_scoreBoard; }
    ParticleController& getParticles() { return m_particles; }
    MapController& getMapController() { return m_mapController; }
    AudioController& getAudio() { return m_audio; }
    Light* getTorchLight() const { return m_torchLight; }
    bool isTorchOn() const { return m_torchOn; }
    bool isDarkRoom() const { return m_darkRoom; }

    // The room is dark when its ambient light is below 40 in every channel.
    static bool isDark(const sf::Color& ambient);
    // The shared glow of light nodes.
    static sf::CircleShape& haloShape();

private:
    // Player one's light: her own glow, and the torch once it is lit.
    static constexpr float TorchOffRange = 140.f;
    static constexpr float TorchOnRange = 650.f;

    // The steps of building the room, in their order.
    void setUpScene();
    void createPlayers(const GameData& data);
    void placePlayers(const Map& map);
    void buildRoom(const Map& map, const GameData& data);

    void spawnPlayer(sf::Vector2f position, Player& player);
    void spawnNpc(sf::Vector2f position, sf::Vector2f size);
    void addMapNode(const Map::Node& node);
    void addBlock(sf::Vector2f position, sf::Vector2f size, std::int32_t subType);

    // A light that follows the node; none when the scene has no light left.
    Light* addFollowingLight(Node& node, const sf::Vector3f& colour, float range, float height);
    Node* addNode(Node::Ptr node, std::size_t layer);
    void queueForPlayerOne(std::function<void(Node&)> action);
    void queueSound(std::int32_t soundId);
    static void sendSoundRequest(Node& node, std::int32_t soundId);

    void useTorch(std::int32_t& sound);
    void useForceField(std::int32_t& sound);
    void takeScreenshot();

    // The test commands, registered for as long as the room lives.
    using ConsoleCommand = std::string (GameState::*)(const std::vector<std::string>& words);
    void registerConsoleCommands();
    void addConsoleCommand(const std::string& name, ConsoleCommand command, const std::string& help);
    std::string giveCommand(const std::vector<std::string>& words);
    std::string npcEnableCommand(const std::vector<std::string>& words);

    TextureResource& m_textures;
    ShaderResource& m_shaders;
    GameHooks m_hooks; // before the scene and the world, which ask it
    Scene m_scene;
    CommandQueue m_commandQueue;
    CollisionWorld m_world;
    std::vector<std::unique_ptr<Player>> m_players; // fixed addresses: observers hold them
    NpcController m_npcController;
    ScoreBoard m_scoreBoard;
    ParticleController m_particles;
    MapController m_mapController;
    AudioController m_audio;
    Light* m_torchLight = nullptr;
    bool m_torchOn = false;
    bool m_torchUsed = false;
    bool m_darkRoom = false;
    std::vector<std::string> m_commandNames;
};

#endif
