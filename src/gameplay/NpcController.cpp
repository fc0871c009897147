#include "NpcController.hpp"

#include "Category.hpp"
#include "DataFolder.hpp"
#include "Node.hpp"
#include "ShaderResource.hpp"
#include "Subject.hpp"
#include "TextureResource.hpp"
#include "Util.hpp"

#include <algorithm>

namespace
{
constexpr std::int64_t SpawnIntervalNanoseconds = 1000000000;

// Enemies appear anywhere inside the room's walls, floor and ceiling.
constexpr float SpawnLeft = 200.f;
constexpr float SpawnWidth = 1520.f;
constexpr float SpawnTop = 42.f;
constexpr float SpawnHeight = 858.f;

constexpr float JumpFrameRate = 18.f;
constexpr float UpsideDownFrameRate = 10.f;

const sf::Color ImmortalColour(255, 0, 0, 255);
const sf::Color MutantColour(255, 255, 0, 255);
} // namespace

const sf::Vector2f NpcController::EnemySize(43.f, 64.f);

NpcController::NpcController(TextureResource& textures, ShaderResource& shaders)
    : m_textures(textures)
    , m_shaders(shaders)
{
}

void NpcController::seedRandom(std::uint32_t seed)
{
    Util::Random::seed(seed);
}

std::string NpcController::animationPath(std::uint8_t npcCode)
{
    return DataFolder::path("textures/characters/enemy_") + std::to_string(static_cast<unsigned>(npcCode)) + ".vqa";
}

void NpcController::update(float dt)
{
    for (AnimatedSprite& sprite : m_sprites)
        sprite.update(dt);

    // At most one enemy comes back per call, and the clock starts again at each spawn and each
    // counted death. Three deaths at once therefore return one by one, more than a second apart,
    // and a new death delays those still owed.
    if (!m_spawning || m_pending == 0 || m_spawnClock.getElapsedNanoseconds() <= SpawnIntervalNanoseconds)
        return;
    --m_pending;
    m_spawnClock.restart();
    // Two draws, x first, so a seeded run places its enemies the same way.
    const float u1 = Util::Random::value(0.f, 1.f);
    const float u2 = Util::Random::value(0.f, 1.f);
    GAME_ASSERT(m_spawnNpc);
    m_spawnNpc({u1 * SpawnWidth + SpawnLeft, u2 * SpawnHeight + SpawnTop}, EnemySize);
}

AnimatedSprite* NpcController::getSprite(std::int32_t kind)
{
    AnimatedSprite* sprite = nullptr;
    if (!m_freeSprites.empty())
    {
        sprite = m_freeSprites.back();
        m_freeSprites.pop_back();
    }
    else
    {
        m_sprites.emplace_back();
        sprite = &m_sprites.back();
    }
    dress(*sprite, kind);
    return sprite;
}

const AnimatedSprite& NpcController::pattern()
{
    // The pattern is built again only when m_npcCode has changed; otherwise dressing a sprite
    // costs just a copy of it.
    if (!m_pattern || m_patternCode != m_npcCode)
    {
        m_pattern = std::make_unique<AnimatedSprite>(animationPath(m_npcCode), m_textures);
        m_patternCode = m_npcCode;
    }
    return *m_pattern;
}

// A left-over sprite still carries its last owner's pose, speed and tint:
// it starts again from the file's sprite so the new enemy looks like its own kind.
void NpcController::dress(AnimatedSprite& sprite, std::int32_t kind)
{
    sprite = pattern();
    sprite.setShader(m_shaders.get(ShaderResource::NormalMapped));
    sprite.setLoop(true);
    sprite.play();
    if (kind == Immortal || kind == Mutant)
    {
        sprite.setShader(m_shaders.get(ShaderResource::NormalMappedTinted));
        sprite.getSprite().setColor(kind == Immortal ? ImmortalColour : MutantColour);
    }
}

AnimatedSprite* NpcController::ownSprite(const sf::Drawable* drawable)
{
    // Compared by address as the base type, without touching the drawable, so a null or foreign
    // pointer simply gives null.
    const auto found = std::find_if(m_sprites.begin(), m_sprites.end(), [drawable](const AnimatedSprite& sprite) {
        return static_cast<const sf::Drawable*>(&sprite) == drawable;
    });
    return found == m_sprites.end() ? nullptr : &*found;
}

void NpcController::onNotify(const Subject* sender, const Notification& notification)
{
    switch (notification.type)
    {
    case Notification::Type::Node:
        if (notification.payload.node.action == Notification::NodeAction::Died
            && notification.payload.node.category == Category::Npc && m_spawning)
        {
            onEnemyDied(dynamic_cast<const Node*>(sender));
        }
        break;
    case Notification::Type::Sprite:
    {
        const Node* node = dynamic_cast<const Node*>(sender);
        GAME_ASSERT(node && node->getDrawable());
        // Only enemies' sprites are this controller's to change.
        if (AnimatedSprite* sprite = ownSprite(node->getDrawable()))
            applySpriteState(*sprite, notification.payload.sprite.state);
        break;
    }
    case Notification::Type::Game:
        if (notification.payload.game.action == Notification::GameAction::SpawningOn)
            m_spawning = true;
        else if (notification.payload.game.action == Notification::GameAction::SpawningOff)
            m_spawning = false;
        break;
    default: break;
    }
}

void NpcController::onEnemyDied(const Node* enemyNode)
{
    // The spawn is owed even if the drawable turns out not to be one of m_sprites.
    ++m_pending;
    m_spawnClock.restart();
    GAME_ASSERT(enemyNode && enemyNode->getDrawable());
    if (AnimatedSprite* sprite = ownSprite(enemyNode->getDrawable()))
    {
        // Once on the free list the sprite may dress another enemy, so the dead node has to let go
        // of it.
        m_freeSprites.push_back(sprite);
        // The node is the scene's; only its link to the sprite goes here.
        const_cast<Node*>(enemyNode)->setDrawable(nullptr);
    }
}

void NpcController::applySpriteState(AnimatedSprite& sprite, Notification::SpriteState state)
{
    using State = Notification::SpriteState;
    const sf::Vector2u frame = sprite.getFrameSize();
    switch (state)
    {
    case State::Jump:
        sprite.setScale(sprite.getScale().x, 1.f);
        sprite.setOrigin(sprite.getOrigin().x, 0.f);
        sprite.setFrameRate(JumpFrameRate);
        sprite.pause();
        break;
    case State::Start: break;
    case State::FaceLeft:
        sprite.setScale(1.f, 1.f);
        sprite.setOrigin(0.f, 0.f);
        break;
    case State::FaceRight:
        // Mirrored about its own right edge, so it stays in its body's place.
        sprite.setScale(-1.f, 1.f);
        sprite.setOrigin(static_cast<float>(frame.x), 0.f);
        break;
    case State::UpsideDown:
        sprite.setScale(sprite.getScale().x, -1.f);
        sprite.setOrigin(sprite.getOrigin().x, static_cast<float>(frame.y));
        sprite.setFrameRate(UpsideDownFrameRate);
        break;
    case State::Pause: sprite.pause(); break;
    case State::Play: sprite.resume(); break;
    }
}
