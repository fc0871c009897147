#include "GameState.hpp"

#include "AnimatedSprite.hpp"

#include "Assert.hpp"
#include "Category.hpp"
#include "DataFolder.hpp"
#include "Game.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "ItemType.hpp"
#include "Light.hpp"
#include "Notification.hpp"
#include "RoomProgress.hpp"
#include "ShaderResource.hpp"
#include "SoundIds.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

namespace
{
const sf::Vector2f gravity(0.f, GameState::GravityPerStep);
const std::size_t playerCount = 2;

// Scales channels from 0..255 to 0..1, the range the lights and the ambient colour are given in:
// (255, 51, 0) becomes (1, 0.2, 0).
sf::Vector3f colourOf(const sf::Color& colour)
{
    return {colour.r / 255.f, colour.g / 255.f, colour.b / 255.f};
}

// Lit sprites pay only for the lights that reach them.
sf::Drawable* litSprite(sf::Drawable* drawable, const LitCells& cells)
{
    // A drawable of another kind, or null, fails the cast and is passed through unchanged, so
    // callers can wrap whatever they are about to give a node.
    if (AnimatedSprite* sprite = dynamic_cast<AnimatedSprite*>(drawable))
        sprite->setLitCells(&cells);
    return drawable;
}

// The room's music, empty for a room without a theme.
std::string themePathOf(const Map& map)
{
    if (map.audioTheme.empty())
        return std::string();
    return DataFolder::path("sound/themes/") + map.audioTheme + "/main.ogg";
}

// From the first member on, the room's new pictures decode on other threads
// while the room is built; they are all in their textures before the
// loading screen stops.
TextureResource& decodingTextures(Game& game)
{
    game.getTextures().startDecoding();
    return game.getTextures();
}
} // namespace

// The request travels through the node's observers, so it is heard only if the audio observer is
// attached to that node, as spawnPlayer does.
void GameState::sendSoundRequest(Node& node, std::int32_t soundId)
{
    Notification request = Notification::request(Category::Sound);
    request.payload.request.soundId = soundId;
    node.notify(request);
}

// One shape is shared by the light nodes of a room. The constructor styles it before the map is
// loaded, and a change to it shows on all of them.
sf::CircleShape& GameState::haloShape()
{
    static sf::CircleShape halo(4.f, 30);
    return halo;
}

bool GameState::isDark(const sf::Color& ambient)
{
    // All three channels must be below 40: (39, 39, 39) is dark, but (40, 0, 0) is not.
    return ambient.r < 40 && ambient.g < 40 && ambient.b < 40;
}

GameState::GameState(StateStack& stack, Context context)
    : State(stack, context)
    , m_textures(decodingTextures(*context.game))
    , m_shaders(context.game->getShaders())
    , m_scene(m_hooks)
    , m_world(m_hooks)
    , m_npcController(m_textures, m_shaders)
    , m_scoreBoard(stack, context)
    , m_particles(m_textures, m_shaders)
    , m_mapController(m_commandQueue, m_textures, m_shaders)
{
    m_world.setGravity(gravity);
    startLoadingScreen(false, true);

    defaultCamera.view = context.view;
    setUpScene();

    GameData& data = *context.data;
    GAME_ASSERT(data.currentRoom < data.roomFiles.size());
    Map map(DataFolder::path("maps/current/") + data.roomFiles[data.currentRoom]);
    RoomProgress::apply(map);

    createPlayers(data);
    m_darkRoom = isDark(map.ambientColour);
    placePlayers(map);
    buildRoom(map, data);

    const std::string themePath = themePathOf(map);
    m_textures.finishDecoding();
    stopLoadingScreen();
    if (!themePath.empty())
        context.game->getMusic().play(themePath);
    registerConsoleCommands();
    context.game->setMouseCursorVisible(false);
}

void GameState::setUpScene()
{
    // The scene's programs, in the order of its slots.
    for (std::int32_t type :
         {ShaderResource::VertexColourSpecular, ShaderResource::NormalMappedTinted, ShaderResource::NormalMapped,
          ShaderResource::Reflect, ShaderResource::Sky, ShaderResource::SkyTinted})
        m_scene.addShader(m_shaders.get(type));
    m_scene.addObserver(&m_scoreBoard);
    m_scene.addObserver(&m_particles);
    m_scene.addObserver(&m_audio);
    sf::CircleShape& halo = haloShape();
    halo.setOrigin(4.f, 4.f);
    halo.setFillColor(sf::Color(255, 255, 255, 140));
    halo.setOutlineColor(sf::Color(255, 255, 255, 11));
    halo.setOutlineThickness(80.f);
}

void GameState::createPlayers(const GameData& data)
{
    m_players.reserve(playerCount);
    sf::Shader* playerShader = m_shaders.get(ShaderResource::NormalMappedTinted);
    for (std::uint32_t category : {Category::PlayerOne, Category::PlayerTwo})
    {
        m_players.emplace_back(new Player(m_commandQueue, category, m_textures, playerShader));
        const PlayerSettings& settings = data.players[m_players.size() - 1];
        m_players.back()->setKeys(settings.keys);
        m_players.back()->setJoystickButtons(settings.joystickButtons);
    }
    for (auto& player : m_players)
        player->setSpawnFunction([this](sf::Vector2f position, Player& who) { spawnPlayer(position, who); });
}

// Where the last room handed her over, or else the file's spawn, announced
// by the teleport sound.
void GameState::placePlayers(const Map& map)
{
    const sf::Vector2f handOver = GameProgress::spawnPosition;
    if (handOver.x != 0.f && handOver.y != 0.f)
    {
        m_players[0]->setSpawnPosition(handOver);
        m_players[1]->setSpawnPosition(handOver + sf::Vector2f(40.f, 0.f));
        GameProgress::spawnPosition = sf::Vector2f();
    }
    else
    {
        m_players[0]->setSpawnPosition(map.playerOneSpawn);
        m_players[1]->setSpawnPosition(map.playerTwoSpawn);
        queueSound(SoundIds::PlayerTeleport);
    }
    GameProgress::entryPosition = m_players[0]->getSpawnPosition();
}

// The enemies, the room's nodes and pictures, the HUD and the light.
void GameState::buildRoom(const Map& map, const GameData& data)
{
    m_npcController.setSpawnFunction([this](sf::Vector2f position, sf::Vector2f size) { spawnNpc(position, size); });
    m_npcController.setPendingCount(map.npcCount);
    m_npcController.setNpcCode(map.npcCode);

    m_mapController.setSpawnFunction([this](const Map::Node& node) { addMapNode(node); });
    m_mapController.loadRoom(map);

    m_scoreBoard.addObserver(m_players[0].get());
    m_scoreBoard.addObserver(m_players[1].get());
    m_scoreBoard.addObserver(&m_npcController);
    if (data.players[0].active)
        m_scoreBoard.notifyGameStart();
    m_scoreBoard.setEnemyCount(map.npcTotal);

    m_mapController.setScene(&m_scene);
    m_scene.getLayer(Scene::Solid).setDrawable(m_mapController.getDrawable(MapController::BricksDrawable));
    m_scene.getLayer(Scene::RearDetail).setDrawable(m_mapController.getDrawable(MapController::RearDetailsDrawable));
    m_scene.getLayer(Scene::FrontDetail).setDrawable(m_mapController.getDrawable(MapController::FrontDetailsDrawable));
    m_scene.getLayer(Scene::Background).setDrawable(m_mapController.getDrawable(MapController::BackgroundDrawable));
    m_scene.setAmbientColour(colourOf(map.ambientColour));
    m_scene.getSun().setColour(colourOf(map.sunColour));
}

GameState::~GameState()
{
    // The console commands registered by this state hold its pointer, so they have to go before
    // the state does.
    Console& console = getContext().game->getConsole();
    for (const std::string& name : m_commandNames)
        console.removeItem(name);
}

bool GameState::update(float dt)
{
    // The queue is tested again after each command, so one pushed by a handler still runs in this
    // update. A handler that kept pushing new commands would hold the loop here.
    while (!m_commandQueue.isEmpty())
    {
        const Command command = m_commandQueue.pop();
        for (std::size_t layer = 0; layer < m_scene.getLayerCount(); ++layer)
            m_scene.getLayer(layer).onCommand(command, dt);
    }
    for (auto& player : m_players)
        player->update(dt);
    m_npcController.update(dt);
    // A room that has been left moves no body: its player would take the
    // end of protection handed over to the next room's player.
    if (!m_scoreBoard.isLeavingRoom())
        m_world.step(dt);
    m_particles.update(dt);
    m_mapController.update(dt);
    m_audio.update();
    m_scene.update();
    m_scoreBoard.update(dt);
    return true;
}

void GameState::draw()
{
    // Later draws cover earlier ones: particles lie over the scene, and the score board lies over
    // both.
    sf::RenderWindow& window = *getContext().window;
    window.draw(m_scene);
    window.draw(m_particles);
    window.draw(m_scoreBoard);
}

// The scene takes ownership. The raw pointer is taken before the move, since node is empty
// afterwards, and callers may use it but must not delete it.
Node* GameState::addNode(Node::Ptr node, std::size_t layer)
{
    Node* raw = node.get();
    m_scene.addNode(std::move(node), layer);
    return raw;
}

// Must be called before the node is moved into addNode. The link is made both ways: the light is
// told which node to follow, and it observes that node's notifications. Returns null when the
// scene gives no light, and the node then simply goes without one.
Light* GameState::addFollowingLight(Node& node, const sf::Vector3f& colour, float range, float height)
{
    Light* light = m_scene.addLight(colour, range);
    if (!light)
        return nullptr;
    const sf::Vector3f position = light->getPosition();
    light->setPosition(sf::Vector3f(position.x, position.y, height));
    light->setNode(&node);
    node.addObserver(light);
    return light;
}

void GameState::spawnPlayer(sf::Vector2f position, Player& player)
{
    Node::Ptr node(new Node("Player"));
    node->setPosition(position);
    node->setDrawable(litSprite(player.getSprite(), m_mapController.getLitCells()));
    node->setCategory(player.getCategory());
    node->setCollisionBody(m_world.addBody(CollisionWorld::Body::Player, player.getSize(), 0));
    node->addObserver(&player);
    node->addObserver(&m_npcController);
    node->addObserver(&m_scoreBoard);
    node->addObserver(&m_particles);
    node->addObserver(&m_audio);
    // A respawned player gets a fresh light, built from m_torchOn so that the torch keeps its
    // state across a death. A lit torch differs in height as well as range, 70 against 12.
    Light* light = m_torchOn ? addFollowingLight(*node, {0.7f, 0.5f, 0.5f}, TorchOnRange, 70.f)
                             : addFollowingLight(*node, {0.7f, 0.5f, 0.5f}, TorchOffRange, 12.f);
    // Only player one's light is remembered for the torch key. It can be null, in which case
    // useTorch refuses.
    if (player.getCategory() == Category::PlayerOne)
        m_torchLight = light;
    addNode(std::move(node), Scene::Dynamic);
    // Cleared once the node is in the scene, where commands for this player can find it again.
    player.setAwaitingRespawn(false);
}

void GameState::spawnNpc(sf::Vector2f position, sf::Vector2f size)
{
    Node::Ptr node(new Node());
    node->setPosition(position);
    node->setCategory(Category::Npc);
    CollisionWorld::Body* body = m_world.addBody(CollisionWorld::Body::Npc, size, 0);
    node->setCollisionBody(body);
    node->addObserver(&m_npcController);
    node->addObserver(&m_scoreBoard);
    node->addObserver(&m_particles);
    node->addObserver(&m_audio);
    const std::int32_t kind = body->isImmortal() ? NpcController::Immortal
                              : body->isMutant() ? NpcController::Mutant
                                                 : NpcController::Normal;
    node->setDrawable(litSprite(m_npcController.getSprite(kind), m_mapController.getLitCells()));
    addNode(std::move(node), Scene::Dynamic);
}

void GameState::addBlock(sf::Vector2f position, sf::Vector2f size, std::int32_t subType)
{
    Node::Ptr node(new Node("blockNode"));
    node->setPosition(position);
    node->setCategory(Category::Block);
    node->setSubType(subType);
    // Subtype 0 is a plain block, and 1 to AnimationCount pick a lock sprite. Other subtypes get
    // no drawable but still have a body and observers.
    if (subType == 0)
        node->setDrawable(
            litSprite(m_mapController.getDrawable(MapController::GenericBlockDrawable), m_mapController.getLitCells()));
    else if (subType >= 1 && subType <= MapController::AnimationCount)
        node->setDrawable(
            litSprite(m_mapController.getSprite(MapController::LockSprite, subType), m_mapController.getLitCells()));
    node->setCollisionBody(m_world.addBody(CollisionWorld::Body::Block, size, subType));
    node->addObserver(m_players[0].get());
    node->addObserver(m_players[1].get());
    node->addObserver(&m_scoreBoard);
    node->addObserver(&m_audio);
    // Plain blocks and blocks in dark rooms give no light. Elsewhere the colour follows the
    // subtype: 14 still glows orange, 15 is red.
    if (subType != 0 && !m_darkRoom)
        addFollowingLight(*node, subType <= 14 ? sf::Vector3f(1.f, 0.6f, 0.f) : sf::Vector3f(1.f, 0.f, 0.f), 140.f,
                          15.f);
    addNode(std::move(node), Scene::Dynamic);
}

void GameState::addMapNode(const Map::Node& mapNode)
{
    switch (mapNode.type)
    {
    case Category::Block: addBlock(mapNode.position, mapNode.size, mapNode.subType); break;
    case Category::Solid:
    {
        Node::Ptr node(new Node());
        node->setPosition(mapNode.position);
        node->setCollisionBody(m_world.addBody(CollisionWorld::Body::Solid, mapNode.size, mapNode.subType));
        addNode(std::move(node), Scene::Solid);
        break;
    }
    case Category::Item:
    {
        Node::Ptr node(new Node());
        node->setPosition(mapNode.position);
        node->setCategory(Category::Item);
        node->setSubType(mapNode.subType);
        node->setDrawable(litSprite(m_mapController.getSprite(MapController::ItemSprite, mapNode.subType),
                                    m_mapController.getLitCells()));
        node->setCollisionBody(m_world.addBody(CollisionWorld::Body::Item, mapNode.size, mapNode.subType));
        node->addObserver(&m_particles);
        node->addObserver(&m_audio);
        if (!(m_darkRoom && ItemType::isKeptDark(mapNode.subType)))
            addFollowingLight(*node, {0.6f, 0.6f, 0.6f}, 140.f, 12.f);
        addNode(std::move(node), Scene::Item);
        break;
    }
    case Category::Water:
    {
        Node::Ptr node(new Node());
        node->setPosition(mapNode.position);
        WaterDrawable& water = m_mapController.addLiquidSurface(mapNode.subType);
        water.setSize(mapNode.size);
        node->setDrawable(&water);
        node->setCollisionBody(m_world.addBody(CollisionWorld::Body::Water, mapNode.size, mapNode.subType));
        node->addObserver(&m_particles);
        addNode(std::move(node), Scene::Water);
        break;
    }
    case Category::Light:
    {
        Node::Ptr node(new Node());
        node->setCategory(Category::Light);
        node->setPosition(mapNode.position + mapNode.size / 2.f);
        addFollowingLight(*node, colourOf(mapNode.colour), 700.f, 50.f);
        node->setDrawable(&haloShape());
        node->setBlendMode(sf::BlendAlpha);
        addNode(std::move(node), Scene::Background);
        break;
    }
    case Category::HatDropped:
    {
        Node::Ptr node(new Node());
        node->setPosition(mapNode.position);
        node->setCollisionBody(m_world.addBody(CollisionWorld::Body::FreeForm, mapNode.size, mapNode.subType));
        node->setCategory(Category::HatDropped);
        addFollowingLight(*node, {1.f, 0.9f, 0.f}, 200.f, 50.f);
        node->addObserver(&m_particles);
        node->addObserver(&m_audio);
        node->addObserver(&m_mapController);
        node->addObserver(&m_scoreBoard);
        node->addObserver(m_players[0].get());
        node->addObserver(m_players[1].get());
        addNode(std::move(node), Scene::Item);
        break;
    }
    default: break;
    }
}

void GameState::queueForPlayerOne(std::function<void(Node&)> action)
{
    // The action is copied into the command and runs later, when update empties the queue, so it
    // must not capture references to the caller's locals. It does not run if no node has player
    // one's category at that moment.
    m_commandQueue.push(Command{[action](Node& node, float) { action(node); }, Category::PlayerOne});
}

void GameState::queueSound(std::int32_t soundId)
{
    // The id is captured by value because the sound is sent only when the command reaches player
    // one's node, whose observers include the audio.
    queueForPlayerOne([soundId](Node& node) { sendSoundRequest(node, soundId); });
}
