#include "MapController.hpp"

#include "Category.hpp"
#include "CommandQueue.hpp"
#include "DataFolder.hpp"
#include "ItemType.hpp"
#include "LiquidKinds.hpp"
#include "RoomCleaning.hpp"
#include "Scrambler.hpp"
#include "Settings.hpp"
#include "ShaderResource.hpp"
#include "TextureResource.hpp"
#include "Util.hpp"

#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

// Solids of the room loaded last, invisible ones included. loadRoom empties and refills it, so a
// reference into it does not survive the next load.
std::vector<Map::Node> roomSolidNodes;

namespace
{
// These strings are built at start-up from top to bottom, each from one above it, so a line cannot
// move above the folder it extends.
const std::string texturesFolder = DataFolder::path("textures/");
const std::string blocksFolder = texturesFolder + "blocks/";
const std::string itemsFolder = texturesFolder + "itemObjects/";
const std::string mapFolder = texturesFolder + "map/";
const std::string backgroundsFolder = mapFolder + "backgrounds/";
const std::string rearDetailFolder = mapFolder + "rear_detail/";
const std::string liquidsFolder = mapFolder + "bricks_damage/";

// A solid of this subtype is spawned and recorded like the others but gets no brick picture.
constexpr std::int32_t InvisibleSolid = 4;
constexpr unsigned GenericBlockSide = 64;

bool isRegularFile(const std::string& path)
{
    // The overload with an error code gives false for a path that cannot be examined, where the
    // other one would throw.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Backgrounds and rear details may ship only as scrambled copies. The plain
// file then exists just long enough for the cache to read it. A plain file
// that is already there is read as it is and never replaced or removed, and
// a picture the cache holds is not restored again.
const sf::Texture& loadShippedPicture(TextureResource& textures, const std::string& path)
{
    if (textures.has(path) || isRegularFile(path))
        return textures.get(path);
    const std::string scrambled = path + ".vqy";
    // Without a copy to restore, or when restoring fails, the cache is still asked, and its
    // default picture stands in for the missing file.
    if (!isRegularFile(scrambled) || !Scrambler::restoreFile(scrambled))
        return textures.get(path);
    // The texture has to be read before the plain file is removed below; the reference stays good
    // because the cache owns the picture. A failed removal ends up in the error code and does not
    // stop the loading.
    const sf::Texture& texture = textures.get(path);
    std::error_code error;
    std::filesystem::remove(path, error);
    return texture;
}

// Puts "_normal" in front of the given position: "wall.png" with 4 gives "wall_normal.png". When
// the caller's search found nothing, the name comes back unchanged.
std::string insertNormal(const std::string& name, std::size_t at)
{
    if (at == std::string::npos)
        return name;
    return name.substr(0, at) + "_normal" + name.substr(at);
}

// What the blur works with, made once. While a loading screen holds the
// window's drawing context, every render texture would otherwise make a
// context of its own, and the driver would build the programs again for
// each; here they all draw in one context of their own. The targets are not
// smooth while blurred: every tap of the blur falls on a texel's centre,
// where nearest gives what linear filtering gives, for less work.
struct ShadowPasses
{
    // A finished shadow and the corners of the bricks it was made from.
    struct Shadow
    {
        // The key of the shadow: two rooms with equal corners in equal order share one target.
        std::vector<sf::Vector2f> corners;
        // Shared with the layers that show it, so the use count tells whether the target may be
        // blurred into again.
        std::shared_ptr<sf::RenderTexture> target;
    };

    ShadowPasses()
    {
        pass.create(MapController::LayerDrawable::ShadowWidth, MapController::LayerDrawable::ShadowHeight);
    }
    // Declared before the render textures so that it is made first, is active when the constructor
    // creates the pass, and is destroyed after them.
    sf::Context context; // active from here on until a blur is done
    sf::RenderTexture pass;
    std::vector<Shadow> recent; // the newest first
};

std::unique_ptr<ShadowPasses>& shadowPasses()
{
    static std::unique_ptr<ShadowPasses> passes;
    return passes;
}

// What the animation files say, read once per run: they never change while
// the game runs.
std::map<std::string, AnimatedSprite::FileContents>& animationFiles()
{
    static std::map<std::string, AnimatedSprite::FileContents> files;
    return files;
}

// The number with leading zeros up to the width.
std::string padded(std::int32_t n, int width)
{
    // Sixteen characters hold the longest 32-bit number, eleven with its sign, plus the final
    // zero. A number longer than the width is not cut: 7 at width 3 gives "007", 1234 gives
    // "1234".
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%0*d", width, static_cast<int>(n));
    return buffer;
}
} // namespace

// ---------------------------------------------------------------------------
// LayerDrawable

MapController::LayerDrawable::LayerDrawable(sf::Shader* shader, TextureResource& textures)
    : m_shader(shader)
    , m_textures(textures)
{
}

// The first pattern found anywhere in the name decides, so "room_brick_cave_2.png" goes to the
// cave folder; a name that matches none belongs to the plain bricks.
std::string MapController::LayerDrawable::brickFolder(const std::string& textureName)
{
    static const std::pair<const char*, const char*> folders[] = {
        {"room_brick_ceiling_", "bricks_ceiling/"},
        {"room_brick_floor_", "bricks_floor/"},
        {"room_brick_column_", "bricks_column/"},
        {"room_brick_cave_", "bricks_cave/"},
    };
    for (const auto& folder : folders)
        if (textureName.find(folder.first) != std::string::npos)
            return mapFolder + folder.second;
    return mapFolder + "bricks/";
}

// Splits at the last dot, so the kind of picture does not matter: "sky.jpg" becomes
// "sky_normal.jpg".
std::string MapController::LayerDrawable::normalMapName(const std::string& name)
{
    return insertNormal(name, name.rfind('.'));
}

// Splits at the first ".png". A name without it is returned as it stands, and the picture then
// serves as its own normal map.
std::string MapController::LayerDrawable::detailNormalMapName(const std::string& name)
{
    return insertNormal(name, name.find(".png"));
}

// Finds the batch of quads for a picture or makes it. The name alone is the key, so the paths
// matter just the first time. The texture pointers are borrowed from the cache, which has to keep
// the pictures as long as this layer draws.
MapController::LayerDrawable::Entry& MapController::LayerDrawable::entry(const std::string& name,
                                                                         const std::string& diffusePath,
                                                                         const std::string& normalMapPath)
{
    const auto found = m_entries.find(name);
    if (found != m_entries.end())
        return found->second;
    Entry& created = m_entries[name];
    created.diffuse = &m_textures.get(diffusePath);
    created.normalMap = &m_textures.get(normalMapPath);
    created.diffusePath = diffusePath;
    created.normalMapPath = normalMapPath;
    return created;
}

void MapController::LayerDrawable::addBrick(sf::Vector2f position, sf::Vector2f size, const std::string& textureName)
{
    const bool isNew = m_entries.count(textureName) == 0;
    const std::string folder = brickFolder(textureName);
    Entry& brick = entry(textureName, folder + textureName, folder + normalMapName(textureName));
    if (isNew)
    {
        // Brick pictures are only ever drawn as bricks, so the cached ones
        // themselves repeat.
        m_textures.get(brick.diffusePath).setRepeated(true);
        m_textures.get(brick.normalMapPath).setRepeated(true);
    }
    const sf::Vector2f corners[4] = {position,
                                     {position.x + size.x, position.y},
                                     {position.x + size.x, position.y + size.y},
                                     {position.x, position.y + size.y}};
    for (const sf::Vector2f& corner : corners)
        brick.quads.append(sf::Vertex(corner, sf::Color::Black, corner));
}

void MapController::LayerDrawable::addDetail(const std::string& textureName, const std::array<sf::Vertex, 4>& vertices)
{
    Entry& detail =
        entry(textureName, rearDetailFolder + textureName, rearDetailFolder + detailNormalMapName(textureName));
    for (const sf::Vertex& vertex : vertices)
        detail.quads.append(vertex);
}

// Gives the layer a blurred shadow of its quads, taken from the recent ones when the same corners
// were blurred before. It has to run after the last addBrick, since later bricks would be missing
// from the shadow.
void MapController::LayerDrawable::prepareShadow(sf::Shader& blur)
{
    if (!shadowPasses())
        shadowPasses() = std::make_unique<ShadowPasses>();
    ShadowPasses& passes = *shadowPasses();
    std::vector<ShadowPasses::Shadow>& recent = passes.recent;

    // The silhouette is made of the quads' corners alone.
    std::vector<sf::Vector2f> corners;
    // Gathered in the order of the entries and compared exactly, so the same room built again
    // finds its shadow, while one moved corner makes a new one.
    for (const auto& named : m_entries)
        for (std::size_t i = 0; i < named.second.quads.getVertexCount(); ++i)
            corners.push_back(named.second.quads[i].position);
    auto known = std::find_if(recent.begin(), recent.end(),
                              [&](const ShadowPasses::Shadow& shadow) { return shadow.corners == corners; });
    if (known == recent.end())
    {
        // The oldest target that no room shows any more is blurred into again.
        std::shared_ptr<sf::RenderTexture> target;
        // Making room before the insertion keeps the list from growing past ShadowsKept.
        if (recent.size() >= ShadowsKept)
        {
            // A count of one means that the list is the sole owner. Otherwise a layer still shows
            // this shadow: the target leaves the list but lives on with that layer, and a new one
            // is made below.
            if (recent.back().target.use_count() == 1)
                target = recent.back().target;
            recent.pop_back();
        }
        // Creating and blurring both need the shared context active. It is let go right after the
        // blur, so that it does not stay current on this thread.
        passes.context.setActive(true);
        if (!target)
        {
            target = std::make_shared<sf::RenderTexture>();
            target->create(ShadowWidth, ShadowHeight);
        }
        blurSilhouette(blur, *target, passes.pass);
        passes.context.setActive(false);
        // The corners and the target are moved into the list, so neither local may be used after
        // this line.
        known = recent.insert(recent.begin(), {std::move(corners), std::move(target)});
    }
    else
        std::rotate(recent.begin(), known, known + 1);
    // Both branches leave the wanted shadow in front. The rotation keeps the others in order: from
    // A, B, C a hit on C gives C, A, B, and B is then the next to go.
    m_shadow = recent.front().target;
    // The sprite refers to the target's texture without owning it; m_shadow is what keeps that
    // texture alive.
    m_shadowSprite = sf::Sprite(m_shadow->getTexture());
    m_shadowSprite.setScale(4.f, 4.f);
}

// Draws the quads black on white at a quarter of their size, then blurs them by bouncing between
// two targets of equal size. The result ends up in the silhouette target.
void MapController::LayerDrawable::blurSilhouette(sf::Shader& blur, sf::RenderTexture& silhouette,
                                                  sf::RenderTexture& pass) const
{
    // A target taken over from an older shadow was left smooth at the end of its own blur, so this
    // is set anew.
    silhouette.setSmooth(false);
    silhouette.clear(sf::Color::White);
    sf::RenderStates scaled;
    // A corner at (400, 200) lands on (100, 50). The sprite's scale of 4 in prepareShadow undoes
    // this, so the two numbers have to change together.
    scaled.transform.scale(0.25f, 0.25f);
    for (const auto& named : m_entries)
        silhouette.draw(named.second.quads, scaled);
    silhouette.display();

    // One texel's step in each direction, in texture coordinates that run from 0 to 1.
    const sf::Vector2f horizontal(1.f / ShadowWidth, 0.f);
    const sf::Vector2f vertical(0.f, 1.f / ShadowHeight);
    // Each round blurs sideways into the pass and then downwards back into the silhouette, so any
    // number of rounds finishes in the right target. A target's display() has to come before its
    // texture is read by the next step.
    for (int round = 0; round < 2; ++round)
    {
        blur.setUniform("u_diffuse", silhouette.getTexture());
        blur.setUniform("u_offset", horizontal);
        pass.clear(sf::Color::White);
        pass.draw(sf::Sprite(silhouette.getTexture()), &blur);
        pass.display();

        blur.setUniform("u_diffuse", pass.getTexture());
        blur.setUniform("u_offset", vertical);
        silhouette.clear(sf::Color::White);
        silhouette.draw(sf::Sprite(pass.getTexture()), &blur);
        silhouette.display();
    }
    // Shown four times larger, smooth.
    silhouette.setSmooth(true);
}

// Null until prepareShadow has run, which is also the state of a layer that never gets a shadow.
const sf::Texture* MapController::LayerDrawable::getShadowTexture() const
{
    return m_shadow ? &m_shadow->getTexture() : nullptr;
}

void MapController::LayerDrawable::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    // The shadow darkens whatever lies below the bricks around them.
    if (m_shadow)
        target.draw(m_shadowSprite, sf::RenderStates(sf::BlendMultiply));

    if (m_shader && m_litCells)
    {
        // Each entry once for all the strips that the same lights reach.
        std::vector<LitCells::Quads> sets;
        std::vector<const Entry*> entries;
        sets.reserve(m_entries.size());
        entries.reserve(m_entries.size());
        for (const auto& named : m_entries)
        {
            const Entry& layerEntry = named.second;
            sets.push_back({layerEntry.quads.getVertexCount() ? &layerEntry.quads[0] : nullptr,
                            layerEntry.quads.getVertexCount(), layerEntry.diffuse});
            entries.push_back(&layerEntry);
        }
        const sf::Glsl::Mat4 inverse(states.transform.getInverse());
        // What all entries share is named once per program; nothing else
        // draws with it until this layer is done.
        const sf::Shader* named = nullptr;
        LitCells::Still still;
        still.diffuse = this;
        still.transform = states.transform;
        still.blendMode = states.blendMode;
        still.layer = true;
        m_litCells->drawQuads(
            target, states, sets,
            [&](sf::Shader& program, std::size_t set) {
                if (&program != named)
                    setSharedUniforms(program, inverse);
                named = &program;
                setEntryUniforms(program, *entries[set]);
            },
            m_litCellsStill ? &still : nullptr);
        return;
    }
    drawEntries(target, states, m_shader, nullptr);
}

void MapController::LayerDrawable::setSharedUniforms(sf::Shader& program, const sf::Glsl::Mat4& inverseTransform)
{
    static const std::string inverseWorldView = "u_inverseWorldViewMatrix";
    static const std::string diffuseMap = "u_diffuseMap";
    static const std::string xNormMultiplier = "u_xNormMultiplier";
    program.setUniform(inverseWorldView, inverseTransform);
    program.setUniform(diffuseMap, sf::Shader::CurrentTexture);
    program.setUniform(xNormMultiplier, 1.f);
}

void MapController::LayerDrawable::setEntryUniforms(sf::Shader& program, const Entry& layerEntry)
{
    static const std::string normalMap = "u_normalMap";
    program.setUniform(normalMap, *layerEntry.normalMap);
}

// The program is shared with the room's sprites, so its values are set at
// every draw; only the normal map differs from entry to entry.
void MapController::LayerDrawable::drawEntries(sf::RenderTarget& target, sf::RenderStates states, sf::Shader* shader,
                                               const sf::FloatRect* strip) const
{
    // Kept static because setUniform takes a std::string, which would otherwise be built anew at
    // every draw.
    static const std::string inverseWorldView = "u_inverseWorldViewMatrix";
    static const std::string diffuseMap = "u_diffuseMap";
    static const std::string normalMap = "u_normalMap";
    static const std::string xNormMultiplier = "u_xNormMultiplier";
    if (shader)
    {
        shader->setUniform(inverseWorldView, sf::Glsl::Mat4(states.transform.getInverse()));
        // CurrentTexture stands for the texture bound by the draw call, so setting states.texture
        // in the loop is enough to change the diffuse picture.
        shader->setUniform(diffuseMap, sf::Shader::CurrentTexture);
        shader->setUniform(xNormMultiplier, 1.f);
    }
    states.shader = shader;
    for (const auto& named : m_entries)
    {
        // The test uses the bounds of the whole entry after the transform, so one far-off quad can
        // keep an entry in a strip where nothing of it shows.
        const Entry& layerEntry = named.second;
        // A strip draws only what lies in it; the clip does the rest.
        if (strip && !states.transform.transformRect(layerEntry.quads.getBounds()).intersects(*strip))
            continue;
        if (shader)
            shader->setUniform(normalMap, *layerEntry.normalMap);
        states.texture = layerEntry.diffuse;
        target.draw(layerEntry.quads, states);
    }
}

// ---------------------------------------------------------------------------
// MapController

MapController::MapController(CommandQueue& commandQueue, TextureResource& textures, ShaderResource& shaders)
    : m_commandQueue(commandQueue)
    , m_textures(textures)
    , m_shaders(shaders)
    , m_backgroundCells(shaders, ShaderResource::NormalMapped)
    , m_brickCells(shaders, ShaderResource::NormalMapped)
    , m_normalMappedCells(shaders, ShaderResource::NormalMapped)
    , m_tintedCells(shaders, ShaderResource::NormalMappedTinted)
    , m_bricks(shaders.get(ShaderResource::NormalMapped), textures)
    , m_rearDetails(shaders.get(ShaderResource::NormalMapped), textures)
    , m_frontDetails(shaders.get(ShaderResource::NormalMappedTinted), textures)
{
    RoomCleaning::chooseTexts(englishLanguage);

    sf::Shader* lit = shaders.get(ShaderResource::NormalMapped);
    const sf::Texture& blockLooks = textures.get(blocksFolder + "block_generic_diffuse.png");
    const sf::Texture& blockNormals = textures.get(blocksFolder + "block_generic_normal.png");
    // A picture too small for the frame grid (the cache's default, when the
    // file is missing) is shown whole instead of stopping the program.
    const unsigned columns = blockLooks.getSize().x / GenericBlockSide;
    const unsigned frames = columns * (blockLooks.getSize().y / GenericBlockSide);
    if (frames < GenericBlockCount)
        std::cerr << "Map Controller: the generic block picture holds " << frames << " of " << GenericBlockCount
                  << " looks" << std::endl;
    m_genericBlocks.reserve(GenericBlockCount);
    for (std::size_t i = 0; i < GenericBlockCount; ++i)
    {
        AnimatedSprite look(blockLooks);
        look.setNormalMap(blockNormals);
        look.setShader(lit);
        look.setFrameCount(static_cast<std::uint8_t>(GenericBlockCount));
        look.setFrameSize({GenericBlockSide, GenericBlockSide});
        look.setLoop(true);
        if (i < frames)
            look.play(static_cast<std::int16_t>(i), static_cast<std::int16_t>(i));
        m_genericBlocks.push_back(look);
    }

    loadAnimations(m_blockAnimations, &MapController::blockAnimationPath, blocksFolder + "none.vqa");
    loadAnimations(m_itemAnimations, &MapController::itemAnimationPath, itemsFolder + "none.vqa");
}

// Fills the table so that number n sits at index n - 1, which getSprite relies on. Contents come
// from the shared map when an earlier controller has read them; a file that cannot be opened is
// replaced by the fallback, so no number leaves a gap.
void MapController::loadAnimations(std::vector<AnimatedSprite>& sprites, std::string (*pathOf)(std::int32_t),
                                   const std::string& fallback)
{
    sf::Shader* lit = m_shaders.get(ShaderResource::NormalMapped);
    sprites.reserve(AnimationCount);
    std::map<std::string, AnimatedSprite::FileContents>& files = animationFiles();
    for (std::int32_t n = 1; n <= AnimationCount; ++n)
    {
        std::string path = pathOf(n);
        auto file = files.find(path);
        if (file == files.end())
        {
            if (!std::ifstream(path).good())
                path = fallback;
            // Searched again because the path may have become the fallback, which an earlier
            // missing number has perhaps already brought in. If block007.vqa and block009.vqa are
            // missing, none.vqa is parsed for the first and copied for the second.
            file = files.find(path);
            if (file == files.end())
                file = files.emplace(path, AnimatedSprite::readFile(path)).first;
            // A missing file stands for its fallback from now on.
            if (path != pathOf(n))
                file = files.emplace(pathOf(n), file->second).first;
        }
        // The parsed contents are shared by path, but each table entry is a sprite of its own with
        // its own shader and playback.
        sprites.emplace_back(file->second, m_textures);
        AnimatedSprite& sprite = sprites.back();
        sprite.setShader(lit);
        sprite.setLoop(true);
        sprite.play();
    }
}

// Three digits at least: code 7 gives "block007.vqa".
std::string MapController::blockAnimationPath(std::int32_t lockCode)
{
    return blocksFolder + "block" + padded(lockCode, 3) + ".vqa";
}

// Chooses the file by type: a fixed name for game over, a table for the run from Lever to
// PowerUpStrength, and a number of two digits for the rest, such as "itemObject05.vqa" for 5.
std::string MapController::itemAnimationPath(std::int32_t itemType)
{
    // Indexed by the distance from Lever, so the order has to match the ItemType values. A type
    // added inside that run needs its name at the same place here.
    static const char* const named[] = {
        "_Lever.vqa",
        "_MegaImmunity.vqa",
        "_Teleporter.vqa",
        "_PowerUp_extraLife.vqa",
        "_PowerUp_loseLife.vqa",
        "_PowerUp_increaseHealth.vqa",
        "_PowerUp_increaseHealth2.vqa",
        "_PowerUp_killEnemies.vqa",
        "_PowerUp_ghostPower.vqa",
        "_PowerUp_increaseJump.vqa",
        "_PowerUp_reductionJump.vqa",
        "_PowerUp_reductionSpeed.vqa",
        "_PowerUp_immunity.vqa",
        "_PowerUp_surprise.vqa",
        "_PowerUp_strength.vqa",
    };
    std::string suffix;
    if (itemType == ItemType::GameOver)
        suffix = "_GameOver.vqa";
    else if (itemType >= ItemType::Lever && itemType <= ItemType::PowerUpStrength)
        suffix = named[itemType - ItemType::Lever];
    else
        suffix = padded(itemType, 2) + ".vqa";
    return itemsFolder + "itemObject" + suffix;
}

// Cuts before "png" and leaves the dot: "leaves.png" becomes "leaves." and then "leaves.json".
std::string MapController::spriteSheetPath(const std::string& imageName)
{
    return rearDetailFolder + imageName.substr(0, imageName.find("png")) + "json";
}

void MapController::seedRandom(std::uint32_t seed)
{
    Util::Random::seed(seed);
}

void MapController::forgetSharedWork()
{
    animationFiles().clear();
    shadowPasses().reset();
    LitCells::forgetSparePictures();
}

void MapController::loadRoom(const Map& map)
{
    GAME_ASSERT(m_spawnNode);
    // First, so that its pictures, the largest of the room, decode while
    // the nodes are made.
    loadBackground(map.backgroundTexture);
    roomSolidNodes.clear();
    for (const Map::Node& node : map.nodes)
    {
        addNode(node);
        if (node.type == Category::Solid)
        {
            if (node.subType != InvisibleSolid)
                m_bricks.addBrick(node.position, node.size,
                                  map.getPlatformTexture(static_cast<unsigned>(node.subType)));
            roomSolidNodes.push_back(node);
        }
    }
    shufflePowerUps();

    // Water surfaces mirror the background: their program reads the
    // same picture, and without it would sample whatever texture is bound.
    m_shaders.get(ShaderResource::Reflect)->setUniform("u_reflectMap", *m_background.getSprite().getTexture());
    m_shaders.get(ShaderResource::Sky)->setUniform("u_reflectMap", *m_background.getSprite().getTexture());
    m_bricks.prepareShadow(*m_shaders.get(ShaderResource::Blur));
}

void MapController::addNode(const Map::Node& node)
{
    if (node.type == Category::Item)
    {
        // The same range as the table in getSprite, so an item that passes has a sprite there.
        if (node.subType < 1 || node.subType > AnimationCount)
        {
            // Only a hand-edited room gives one: there is no picture for it.
            std::cerr << "Map Controller: ignoring item of unknown type " << node.subType << std::endl;
            return;
        }
        if (ItemType::isTimedPowerUp(node.subType))
        {
            // Held back instead of spawned; update() passes the spawn callback on to the group.
            m_powerUps.add(node);
            return;
        }
        // A pair on top of each other; the pick-up lets only one touch count.
        m_spawnNode(node);
        m_spawnNode(node);
        return;
    }
    m_spawnNode(node);
    // A detail is both spawned and added to a layer's quads.
    if (node.type == Category::Detail)
        addDetailNode(node);
}

void MapController::addDetailNode(const Map::Node& node_current)
{
    GAME_ASSERT(!node_current.spriteSheet.empty());
    const std::string& name = node_current.spriteSheet;
    auto sheet = m_spriteSheets.find(name);
    if (sheet == m_spriteSheets.end())
    {
        // Into the cache while a scrambled copy is restored; the layer takes
        // them from there.
        loadShippedPicture(m_textures, rearDetailFolder + name);
        loadShippedPicture(m_textures, rearDetailFolder + LayerDrawable::detailNormalMapName(name));
        // Each sheet is parsed for its first detail and found by name for the later ones.
        sheet = m_spriteSheets.emplace(name, SpriteSheet(spriteSheetPath(name))).first;
    }
    const std::array<sf::Vertex, 4> quad = sheet->second.getFrame(node_current.frameName, node_current.position);
    // Anything not marked as a rear detail goes to the front layer, which uses the tinted program.
    LayerDrawable& layer = node_current.layer == Map::RearDetail ? m_rearDetails : m_frontDetails;
    layer.addDetail(name, quad);
}

void MapController::loadBackground(const std::string& name)
{
    const sf::Texture& texture = loadShippedPicture(m_textures, backgroundsFolder + name);
    const sf::Texture& normalMap =
        loadShippedPicture(m_textures, backgroundsFolder + LayerDrawable::normalMapName(name));
    // A new sprite replaces the old one along with its settings, so frame, normal map, program and
    // lit cells all have to be set after this line. The single frame is the whole picture.
    m_background = AnimatedSprite(texture);
    m_background.setFrameSize(texture.getSize());
    m_background.setFrameCount(1);
    m_background.setNormalMap(normalMap);
    m_background.setShader(m_shaders.get(ShaderResource::NormalMapped));
    m_background.setLitCells(&m_backgroundCells, true);
}

void MapController::setScene(const Scene* scene)
{
    m_backgroundCells.setScene(scene);
    m_brickCells.setScene(scene);
    m_normalMappedCells.setScene(scene);
    m_tintedCells.setScene(scene);
    // Brick pictures are opaque tiles.
    m_bricks.setLitCells(scene ? &m_brickCells : nullptr, true);
    m_rearDetails.setLitCells(scene ? &m_normalMappedCells : nullptr);
    m_frontDetails.setLitCells(scene ? &m_tintedCells : nullptr);
}

void MapController::update(float dt)
{
    // Runs once per step for the whole room. Table sprites are advanced here and not by the
    // objects that show them, so objects sharing a sprite do not speed it up.
    m_powerUps.update(dt, m_spawnNode, m_commandQueue);
    for (WaterDrawable& water : m_waterDrawables)
        water.update(dt);
    // The generic looks are still pictures.
    for (AnimatedSprite& sprite : m_blockAnimations)
        sprite.update(dt);
    for (AnimatedSprite& sprite : m_itemAnimations)
        sprite.update(dt);
    RoomCleaning::check(m_commandQueue);
}

void MapController::shufflePowerUps()
{
    m_powerUps.shuffle();
}

sf::Drawable* MapController::getDrawable(unsigned kind)
{
    switch (kind)
    {
    case BricksDrawable: return &m_bricks;
    case GenericBlockDrawable:
        return &m_genericBlocks[static_cast<std::size_t>(
            Util::Random::value(0, static_cast<int>(GenericBlockCount) - 1))];
    case NewWaterDrawable:
        // The water copies its picture.
        m_waterDrawables.emplace_back(m_textures.getFilled(mapFolder + "water_normal.png"),
                                      m_shaders.get(ShaderResource::Sky), sf::Vector2f(20.f, 20.f));
        return &m_waterDrawables.back();
    case RearDetailsDrawable: return &m_rearDetails;
    case FrontDetailsDrawable: return &m_frontDetails;
    case BackgroundDrawable: return &m_background;
    default: return nullptr;
    }
}

sf::Drawable* MapController::getSprite(std::int32_t kind, std::int32_t id)
{
    const bool inTable = id >= 1 && id <= AnimationCount;
    switch (kind)
    {
    case ItemSprite: return inTable ? &m_itemAnimations[static_cast<std::size_t>(id - 1)] : nullptr;
    case LockSprite: return inTable ? &m_blockAnimations[static_cast<std::size_t>(id - 1)] : nullptr;
    case LiquidSprite: return &addLiquidSurface(id);
    default: return nullptr;
    }
}

// Picks picture and program by kind: water gets the sky program, while the spring and the damaging
// liquids keep the specular one. A damaging kind 3 would read "block_damage_3_diffuse.png".
WaterDrawable& MapController::addLiquidSurface(std::int32_t kind)
{
    std::string picture;
    std::int32_t shader = ShaderResource::VertexColourSpecular;
    if (LiquidKinds::isWater(kind))
    {
        picture = "water_normal.png";
        shader = ShaderResource::Sky;
    }
    else if (kind == LiquidKinds::Spring)
        picture = "block_spring_diffuse.png";
    else
        picture = "block_damage_" + std::to_string(kind) + "_diffuse.png";
    // Its colours follow the kind until the caller gives the real size; it
    // copies its picture.
    m_waterDrawables.emplace_back(m_textures.getFilled(liquidsFolder + picture), m_shaders.get(shader),
                                  sf::Vector2f(20.f, static_cast<float>(kind)));
    return m_waterDrawables.back();
}

void MapController::onNotify(const Subject*, const Notification&)
{
}
