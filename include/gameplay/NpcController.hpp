#ifndef QUARROWIND_NPCCONTROLLER_HPP
#define QUARROWIND_NPCCONTROLLER_HPP

#include "AnimatedSprite.hpp"
#include "Notification.hpp"
#include "Observer.hpp"
#include "SteadyClock.hpp"

#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class Node;
class ShaderResource;
class TextureResource;

// Keeps a room populated: enemies appear one at a time after a second of
// quiet, each one that dies is replaced, until the HUD says the room's total
// has appeared. Owns the enemies' sprites (nodes only point at them) and
// plays the animation changes that the enemy behaviours announce.
class NpcController : public Observer, private sf::NonCopyable
{
public:
    // Builds an enemy node: its top-left and its body size.
    using SpawnFunction = std::function<void(sf::Vector2f position, sf::Vector2f size)>;

    enum Kind : std::int32_t
    {
        Normal = 0,
        Immortal = 1,
        Mutant = 2,
    };

    static const sf::Vector2f EnemySize;

    NpcController(TextureResource& textures, ShaderResource& shaders);
    ~NpcController() override = default;

    // Advances every sprite, then makes the next enemy when one is due.
    void update(float dt);

    // The drawable for a new enemy of that kind, dressed as a fresh one
    // whether it is new or was left by a dead enemy.
    AnimatedSprite* getSprite(std::int32_t kind);

    void onNotify(const Subject* sender, const Notification& notification) override;

    // The game state's enemy factory; nothing spawns without it.
    void setSpawnFunction(SpawnFunction spawnNpc) { m_spawnNpc = std::move(spawnNpc); }
    // Enemies still to appear; each death adds one back while spawning is on.
    void setPendingCount(std::uint8_t count) { m_pending = count; }
    std::uint8_t getPendingCount() const { return m_pending; }
    // The room's enemy kind: which enemy_N.vqa dresses its enemies.
    void setNpcCode(std::uint8_t code) { m_npcCode = code; }
    std::uint8_t getNpcCode() const { return m_npcCode; }
    // Off: no enemy appears and deaths are not replaced.
    void setSpawning(bool on) { m_spawning = on; }
    bool isSpawning() const { return m_spawning; }

    // Every sprite made in this room, the free ones included.
    const std::list<AnimatedSprite>& getSprites() const { return m_sprites; }
    std::size_t getFreeSpriteCount() const { return m_freeSprites.size(); }

    // The animation file of an enemy kind.
    static std::string animationPath(std::uint8_t npcCode);
    // Applies one announced animation change to an enemy's sprite.
    static void applySpriteState(AnimatedSprite& sprite, Notification::SpriteState state);
    // Seeds this file's generator (where enemies appear).
    static void seedRandom(std::uint32_t seed);

private:
    void dress(AnimatedSprite& sprite, std::int32_t kind);
    const AnimatedSprite& pattern();
    AnimatedSprite* ownSprite(const sf::Drawable* drawable);
    void onEnemyDied(const Node* enemyNode);

    SteadyClock m_spawnClock;
    bool m_spawning = true;
    std::uint8_t m_pending = 0;
    std::uint8_t m_npcCode = 1;
    TextureResource& m_textures;
    ShaderResource& m_shaders;
    std::list<AnimatedSprite> m_sprites; // a list: nodes hold addresses into it
    std::vector<AnimatedSprite*> m_freeSprites;
    // The room's enemy as its file describes it, read once for every spawn
    // (made on first use: a sprite needs a graphics context).
    std::unique_ptr<AnimatedSprite> m_pattern;
    std::uint8_t m_patternCode = 0; // the enemy code m_pattern was read for
    SpawnFunction m_spawnNpc;
};

#endif
