#ifndef QUARROWIND_MAPCONTROLLER_HPP
#define QUARROWIND_MAPCONTROLLER_HPP

#include "AnimatedSprite.hpp"
#include "LitCells.hpp"
#include "Map.hpp"
#include "Observer.hpp"
#include "PowerUpRotation.hpp"
#include "SpriteSheet.hpp"
#include "WaterDrawable.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/NonCopyable.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CommandQueue;
class Scene;
class ShaderResource;
class TextureResource;

// Copies of the current room's solid tiles, in file order; the player's
// movement reads them.
extern std::vector<Map::Node> roomSolidNodes;

// Turns a parsed room into what is drawn and touched, and owns every picture
// the room's nodes show. One per room visit: built with the game state, it
// loads its room once and dies when the player leaves. Each step it runs the
// power-ups, the animations and the room-cleaned check.
class MapController : public Observer, private sf::NonCopyable
{
public:
    using PowerUp = PowerUpRotation::PowerUp;
    using SpawnFunction = std::function<void(const Map::Node&)>;

    static constexpr std::size_t GenericBlockCount = 36;
    static constexpr std::int32_t AnimationCount = 51; // lock codes and item types 1 to 51

    // Quads of one layer grouped by texture, drawn lit with the layer's
    // shader; the brick layer also carries a soft shadow of its tiles.
    class LayerDrawable : public sf::Drawable, private sf::NonCopyable
    {
    public:
        // The textures are the cache's own, never copies.
        struct Entry
        {
            const sf::Texture* diffuse = nullptr;
            const sf::Texture* normalMap = nullptr;
            sf::VertexArray quads{sf::Quads};
            std::string diffusePath;
            std::string normalMapPath;
        };

        static constexpr unsigned ShadowWidth = 480; // a quarter of the room each way
        static constexpr unsigned ShadowHeight = 270;

        // The shadows of the last rooms built are kept for a room entered
        // again with the same bricks.
        static constexpr std::size_t ShadowsKept = 4;

        LayerDrawable(sf::Shader* shader, TextureResource& textures);

        // One tile; its texture repeats in room coordinates, so tiles of one
        // texture join without seams.
        void addBrick(sf::Vector2f position, sf::Vector2f size, const std::string& textureName);
        // One sprite-sheet quad, taken as it is.
        void addDetail(const std::string& textureName, const std::array<sf::Vertex, 4>& vertices);
        // Blurred black silhouette of everything added so far; the one made
        // before when one of the last rooms had the same bricks.
        void prepareShadow(sf::Shader& blur);

        const std::map<std::string, Entry>& getEntries() const { return m_entries; }
        // Null until prepareShadow has run.
        const sf::Texture* getShadowTexture() const;
        sf::Shader* getShader() const { return m_shader; }
        // Drawn strip by strip with the cells' programs (null: in one piece).
        // Still: a layer of opaque tiles that never changes; where no light
        // reaches, it is laid from a copy lit once.
        void setLitCells(const LitCells* cells, bool still = false)
        {
            m_litCells = cells;
            m_litCellsStill = still;
        }

        // Where a brick texture lives, chosen by its name.
        static std::string brickFolder(const std::string& textureName);
        // "_normal" before the last "."; unchanged without one.
        static std::string normalMapName(const std::string& name);
        // "_normal" where ".png" first occurs; unchanged without one.
        static std::string detailNormalMapName(const std::string& name);

    protected:
        void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    private:
        Entry& entry(const std::string& name, const std::string& diffusePath, const std::string& normalMapPath);
        void drawEntries(sf::RenderTarget& target, sf::RenderStates states, sf::Shader* shader,
                         const sf::FloatRect* strip) const;
        static void setSharedUniforms(sf::Shader& program, const sf::Glsl::Mat4& inverseTransform);
        static void setEntryUniforms(sf::Shader& program, const Entry& layerEntry);
        // The silhouette into the target, blurred there with the help of the pass.
        void blurSilhouette(sf::Shader& blur, sf::RenderTexture& silhouette, sf::RenderTexture& pass) const;

        sf::Shader* m_shader;
        const LitCells* m_litCells = nullptr;
        bool m_litCellsStill = false;
        std::map<std::string, Entry> m_entries;
        TextureResource& m_textures;
        std::shared_ptr<const sf::RenderTexture> m_shadow; // absent until prepareShadow
        sf::Sprite m_shadowSprite;
    };

    MapController(CommandQueue& commandQueue, TextureResource& textures, ShaderResource& shaders);

    // The game state's node factory; must be set before loadRoom.
    void setSpawnFunction(SpawnFunction spawnNode) { m_spawnNode = std::move(spawnNode); }

    // The scene whose lights reach the background and the tile layers:
    // they are then drawn strip by strip, each strip paying only for the
    // lights that reach it.
    void setScene(const Scene* scene);
    // What the room's other lit sprites draw with.
    const LitCells& getLitCells() const { return m_normalMappedCells; }

    // Builds the room's nodes through the spawn function, its bricks and their
    // shadow, its background and its power-ups.
    void loadRoom(const Map& map);
    // Once per step: the power-ups' timer, the water surfaces, the animations,
    // and the check whether the room has just been cleared.
    void update(float dt);
    // The power-ups change places among themselves.
    void shufflePowerUps();

    // What getDrawable hands out.
    enum DrawableKind : unsigned
    {
        BricksDrawable = 1,
        GenericBlockDrawable = 2, // a random one of the generic block looks
        NewWaterDrawable = 3,     // a new water surface
        RearDetailsDrawable = 4,
        FrontDetailsDrawable = 5,
        BackgroundDrawable = 6,
    };

    // What getSprite hands out for an id.
    enum SpriteKind : std::int32_t
    {
        ItemSprite = 0,   // the animation of an item type (1 to 51)
        LockSprite = 2,   // the block animation of a lock code (1 to 51)
        LiquidSprite = 3, // a new liquid surface of a liquid kind
    };

    // The drawable of a kind above; null for any other.
    sf::Drawable* getDrawable(unsigned kind);
    // The drawable of a sprite kind above for that id; null for any other
    // kind or an id outside the tables. A liquid surface is a WaterDrawable,
    // whose real size the caller then sets.
    sf::Drawable* getSprite(std::int32_t kind, std::int32_t id);
    // The liquid surface of getSprite(LiquidSprite, kind), typed.
    WaterDrawable& addLiquidSurface(std::int32_t kind);

    // It observes the hat node; nothing it hears needs an answer.
    void onNotify(const Subject* sender, const Notification& notification) override;

    std::vector<AnimatedSprite>& getGenericBlocks() { return m_genericBlocks; }
    std::vector<AnimatedSprite>& getBlockAnimations() { return m_blockAnimations; }
    std::vector<AnimatedSprite>& getItemAnimations() { return m_itemAnimations; }
    AnimatedSprite& getBackground() { return m_background; }
    LayerDrawable& getBricks() { return m_bricks; }
    LayerDrawable& getRearDetails() { return m_rearDetails; }
    LayerDrawable& getFrontDetails() { return m_frontDetails; }
    const PowerUpRotation& getPowerUps() const { return m_powerUps; }
    const std::list<WaterDrawable>& getWaterDrawables() const { return m_waterDrawables; }

    // The animation file of an item type's picture (1 to 51).
    static std::string itemAnimationPath(std::int32_t itemType);
    // The animation file of a lock block's picture (1 to 51).
    static std::string blockAnimationPath(std::int32_t lockCode);
    // The sheet description of a rear-detail picture name.
    static std::string spriteSheetPath(const std::string& imageName);

    // Seeds this file's generator (which generic block look a block gets).
    static void seedRandom(std::uint32_t seed);
    // Every room reads the same animation files, blurs in the same two
    // render textures and lights its copies in the same pictures, so these
    // are kept for the life of the program; this drops them, so the next
    // room does that work again (measuring a first room). What a controller
    // already built keeps working.
    static void forgetSharedWork();

private:
    void loadAnimations(std::vector<AnimatedSprite>& sprites, std::string (*pathOf)(std::int32_t),
                        const std::string& fallback);
    void addNode(const Map::Node& node);
    void addDetailNode(const Map::Node& node);
    void loadBackground(const std::string& name);

    CommandQueue& m_commandQueue;
    PowerUpRotation m_powerUps;
    TextureResource& m_textures;
    ShaderResource& m_shaders;
    AnimatedSprite m_background;
    std::vector<AnimatedSprite> m_genericBlocks;
    std::vector<AnimatedSprite> m_blockAnimations;
    std::vector<AnimatedSprite> m_itemAnimations;
    std::list<WaterDrawable> m_waterDrawables;
    SpawnFunction m_spawnNode;
    std::map<std::string, SpriteSheet> m_spriteSheets;
    LitCells m_backgroundCells; // keeps a copy of the background lit once
    LitCells m_brickCells;      // and one of the bricks
    LitCells m_normalMappedCells;
    LitCells m_tintedCells;
    LayerDrawable m_bricks;
    LayerDrawable m_rearDetails;
    LayerDrawable m_frontDetails;
};

#endif
