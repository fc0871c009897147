// Enemy sprites load their animation files and shader programs, which needs
// a GL context and the generated data folder.

#include "NpcController.hpp"

#include "BinDirectory.hpp"
#include "Category.hpp"
#include "NeedsDisplay.hpp"
#include "Node.hpp"
#include "ShaderResource.hpp"
#include "SteadyClock.hpp"
#include "TextureResource.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Kind = NpcController::Kind;
using SpriteState = Notification::SpriteState;

// A sprite's colour multiplies its texture in SFML, so White means no tint. colourFor picks among
// these three by kind.
const sf::Color White(255, 255, 255, 255);
const sf::Color Red(255, 0, 0, 255);
const sf::Color Yellow(255, 255, 0, 255);

// Runs from bin/, as the game does, so "../Data/" is the generated data.
class NpcSpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        m_oldDirectory = enterBinDirectory();
        SteadyClock::setSource([this] { return m_now; });
        npcs = std::make_unique<NpcController>(textures, shaders);
        npcs->setNpcCode(3);
    }

    // The order matters: each node holds raw pointers to the controller and to a sprite taken from
    // it, so the nodes go before npcs.
    void TearDown() override
    {
        enemies.clear();
        npcs.reset();
        SteadyClock::setSource(nullptr);
        leaveBinDirectory(m_oldDirectory);
    }

    // An enemy node as the game state's factory builds it.
    Node& enemy(std::int32_t kind)
    {
        enemies.push_back(std::make_unique<Node>());
        Node& node = *enemies.back();
        node.setCategory(Category::Npc);
        node.setDrawable(npcs->getSprite(kind));
        node.addObserver(npcs.get());
        return node;
    }

    // The cast is unchecked. It holds only while the node wears a sprite from getSprite, so don't
    // call this after die(), which leaves the drawable null.
    static const AnimatedSprite& spriteOf(const Node& node)
    {
        return *static_cast<const AnimatedSprite*>(node.getDrawable());
    }

    // Sends the death through the node's observers, so the controller added in enemy() takes the
    // sprite back before notify returns.
    static void die(Node& node)
    {
        Notification died = Notification::node(Notification::NodeAction::Died);
        died.payload.node.category = Category::Npc;
        node.notify(died);
    }

    void advanceMs(int ms) { m_now += static_cast<std::int64_t>(ms) * 1000000; }

    sf::Shader* shaderFor(std::int32_t kind)
    {
        // Immortal and Mutant share the tinted shader, so only their colour tells them apart.
        return shaders.get(kind == Kind::Normal ? ShaderResource::NormalMapped : ShaderResource::NormalMappedTinted);
    }

    static sf::Color colourFor(std::int32_t kind)
    {
        return kind == Kind::Immortal ? Red : kind == Kind::Mutant ? Yellow : White;
    }

    TextureResource textures;
    ShaderResource shaders;
    std::unique_ptr<NpcController> npcs;
    std::vector<std::unique_ptr<Node>> enemies;

private:
    std::int64_t m_now = 1000000000;
    fs::path m_oldDirectory;
};

TEST_F(NpcSpriteTest, ANewSpriteIsTheRoomsEnemyPlayingInItsKindsLook)
{
    for (std::int32_t kind : {Kind::Normal, Kind::Immortal, Kind::Mutant})
    {
        const AnimatedSprite& sprite = spriteOf(enemy(kind));
        EXPECT_EQ(sprite.getSprite().getTexture(), &textures.get("../Data/textures/characters/enemy_3.png")) << kind;
        EXPECT_EQ(sprite.getFrameCount(), 8) << kind;
        EXPECT_EQ(sprite.getFrameSize(), sf::Vector2u(43, 64)) << kind;
        EXPECT_TRUE(sprite.isPlaying()) << kind;
        EXPECT_TRUE(sprite.isLooping()) << kind;
        EXPECT_EQ(sprite.getEndFrame(), 7) << kind;
        EXPECT_EQ(sprite.getShader(), shaderFor(kind)) << kind;
        EXPECT_EQ(sprite.getSprite().getColor(), colourFor(kind)) << kind;
    }
    EXPECT_EQ(npcs->getSprites().size(), 3u);
}

TEST_F(NpcSpriteTest, ARecycledSpriteLooksLikeItsNewEnemysKind)
{
    struct Case
    {
        std::int32_t dead;
        std::int32_t next;
    };
    const Case cases[] = {
        {Kind::Immortal, Kind::Normal},
        {Kind::Normal, Kind::Immortal},
        {Kind::Normal, Kind::Mutant},
        {Kind::Mutant, Kind::Immortal},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "dead " << c.dead << ", next " << c.next);
        enemies.clear();
        npcs = std::make_unique<NpcController>(textures, shaders);
        npcs->setNpcCode(3);

        // The first owner turns, jumps and is half-way through its strip.
        Node& first = enemy(c.dead);
        const sf::Drawable* left = first.getDrawable();
        npcs->update(0.35f);
        first.notify(Notification::sprite(SpriteState::FaceRight, {}));
        first.notify(Notification::sprite(SpriteState::Jump, {}));
        ASSERT_FALSE(spriteOf(first).isPlaying());
        ASSERT_EQ(spriteOf(first).getScale(), sf::Vector2f(-1.f, 1.f));

        die(first);
        EXPECT_EQ(first.getDrawable(), nullptr);
        EXPECT_EQ(npcs->getFreeSpriteCount(), 1u);

        Node& next = enemy(c.next);
        EXPECT_EQ(next.getDrawable(), left) << "the dead enemy's sprite is reused";
        EXPECT_EQ(npcs->getSprites().size(), 1u);
        EXPECT_EQ(npcs->getFreeSpriteCount(), 0u);
        const AnimatedSprite& sprite = spriteOf(next);
        EXPECT_EQ(sprite.getShader(), shaderFor(c.next));
        EXPECT_EQ(sprite.getSprite().getColor(), colourFor(c.next));
        EXPECT_EQ(sprite.getScale(), sf::Vector2f(1.f, 1.f));
        EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(0.f, 0.f));
        EXPECT_TRUE(sprite.isPlaying());
        EXPECT_EQ(sprite.getCurrentFrame(), 0);
        EXPECT_EQ(sprite.getFrameRate(), 10.f);
    }
}

TEST_F(NpcSpriteTest, SpawnedEnemiesAnimateAndFollowTheirAnnouncements)
{
    npcs->setSpawnFunction([this](sf::Vector2f position, sf::Vector2f) { enemy(Kind::Normal).setPosition(position); });
    npcs->setPendingCount(2);
    advanceMs(1001);
    npcs->update(0.f);
    ASSERT_EQ(enemies.size(), 1u);
    Node& walker = *enemies[0];

    // At 10 frames a second, 0.25 s moves two frames on.
    npcs->update(0.25f);
    EXPECT_EQ(spriteOf(walker).getCurrentFrame(), 2);
    walker.notify(Notification::sprite(SpriteState::Pause, {}));
    npcs->update(0.5f);
    EXPECT_EQ(spriteOf(walker).getCurrentFrame(), 2);
    walker.notify(Notification::sprite(SpriteState::Play, {}));
    npcs->update(0.1f);
    EXPECT_EQ(spriteOf(walker).getCurrentFrame(), 3);

    // A dead enemy's sprite waits for the next one, which appears a second
    // after the death and wears it.
    const sf::Drawable* sprite = walker.getDrawable();
    advanceMs(300);
    die(walker);
    advanceMs(1000);
    npcs->update(0.f);
    EXPECT_EQ(enemies.size(), 1u);
    advanceMs(1);
    npcs->update(0.f);
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[1]->getDrawable(), sprite);
}

TEST_F(NpcSpriteTest, AnimationChangesFollowTheTable)
{
    struct Pose
    {
        sf::Vector2f scale;
        sf::Vector2f origin;
        float frameRate;
        bool playing;
    };
    // Mirroring happens about the origin, so it moves to the far edge to keep the picture in
    // place. With scale -1 and origin 43, x = 0 lands on 43 and x = 43 on 0; the height of 64
    // works likewise.
    const Pose left{{1.f, 1.f}, {0.f, 0.f}, 10.f, true};
    const Pose right{{-1.f, 1.f}, {43.f, 0.f}, 10.f, true};
    const Pose flipped{{-1.f, -1.f}, {43.f, 64.f}, 10.f, true};
    struct Case
    {
        const char* what;
        Pose before;
        SpriteState state;
        Pose after;
    };
    // Jump stops the strip, sets 18 frames a second and turns the sprite upright but keeps its
    // facing. UpsideDown also keeps the facing and brings 18 back to 10, while Pause and Play
    // change only whether it plays.
    const Case cases[] = {
        {"jump facing right", right, SpriteState::Jump, {{-1.f, 1.f}, {43.f, 0.f}, 18.f, false}},
        {"jump rights a flipped one", flipped, SpriteState::Jump, {{-1.f, 1.f}, {43.f, 0.f}, 18.f, false}},
        {"start", right, SpriteState::Start, right},
        {"face left", right, SpriteState::FaceLeft, left},
        {"face left from flipped", flipped, SpriteState::FaceLeft, left},
        {"face right", left, SpriteState::FaceRight, right},
        {"upside down facing left", left, SpriteState::UpsideDown, {{1.f, -1.f}, {0.f, 64.f}, 10.f, true}},
        {"upside down facing right", {{-1.f, 1.f}, {43.f, 0.f}, 18.f, true}, SpriteState::UpsideDown, flipped},
        {"pause", right, SpriteState::Pause, {{-1.f, 1.f}, {43.f, 0.f}, 10.f, false}},
        {"play", {{1.f, 1.f}, {0.f, 0.f}, 18.f, false}, SpriteState::Play, {{1.f, 1.f}, {0.f, 0.f}, 18.f, true}},
    };
    for (const Case& c : cases)
    {
        AnimatedSprite sprite;
        sprite.setFrameSize({43, 64});
        sprite.setScale(c.before.scale);
        sprite.setOrigin(c.before.origin);
        sprite.setFrameRate(c.before.frameRate);
        if (c.before.playing)
            sprite.resume();

        // Called without a controller or node, so this checks the state mapping alone.
        NpcController::applySpriteState(sprite, c.state);
        EXPECT_EQ(sprite.getScale(), c.after.scale) << c.what;
        EXPECT_EQ(sprite.getOrigin(), c.after.origin) << c.what;
        EXPECT_EQ(sprite.getFrameRate(), c.after.frameRate) << c.what;
        EXPECT_EQ(sprite.isPlaying(), c.after.playing) << c.what;
    }
}

TEST_F(NpcSpriteTest, EveryRoomCodeHasAnEnemyOfItsOwn)
{
    // A set keeps equal pixel lists once, so two codes with the same picture leave it short of 13.
    std::set<std::vector<sf::Uint8>> looks;
    for (int code = 1; code <= 13; ++code)
    {
        SCOPED_TRACE(code);
        npcs->setNpcCode(static_cast<std::uint8_t>(code));
        const AnimatedSprite& sprite = *npcs->getSprite(Kind::Normal);
        ASSERT_NE(sprite.getSprite().getTexture(), nullptr);
        // Reads the pixels back from the graphics card, so it needs the GL context.
        const sf::Image picture = sprite.getSprite().getTexture()->copyToImage();
        EXPECT_NE(picture.getSize(), sf::Vector2u(20, 20)) << "the picture is missing";
        EXPECT_GT(sprite.getFrameCount(), 1);
        EXPECT_EQ(sprite.getFrameSize(), sf::Vector2u(43, 64));
        EXPECT_NE(sprite.getNormalMap().getSize(), sf::Vector2u(0, 0));

        // Its first frame, pixel by pixel.
        std::vector<sf::Uint8> frame;
        // The first frame is the top left 43 by 64 pixels, giving 11,008 bytes in the same row
        // order for every code. getPixel does not check its coordinates, so the picture must be at
        // least that large.
        for (unsigned y = 0; y < 64; ++y)
            for (unsigned x = 0; x < 43; ++x)
            {
                const sf::Color c = picture.getPixel(x, y);
                frame.insert(frame.end(), {c.r, c.g, c.b, c.a});
            }
        looks.insert(frame);
    }
    EXPECT_EQ(looks.size(), 13u) << "two room codes show the same enemy";
}
} // namespace
