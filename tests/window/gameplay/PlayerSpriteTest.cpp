// The character's sprites come from its animation files, which needs a GL
// context and the generated data folder.

#include "Player.hpp"

#include "BinDirectory.hpp"
#include "Category.hpp"
#include "CollisionWorld.hpp"
#include "CommandQueue.hpp"
#include "GameHooks.hpp"
#include "GameProgress.hpp"
#include "ItemType.hpp"
#include "NeedsDisplay.hpp"
#include "Node.hpp"
#include "RoomFixture.hpp"
#include "ShaderResource.hpp"
#include "TextureResource.hpp"

#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Checks what a Player does with its animated sprites: size, program, frame ranges, facing, frame
// rate and the glow of a power-up. No room is running, so makePlayer() supplies a spawn function
// that builds the node and body itself, and revive() makes her appear through it. What update() or
// a notification puts in the command queue takes effect only when drain() hands it to the nodes.
// The animation ranges are shared by all players, so they are reset around each test.
const AnimatedSprite::Animation* firstNamed(const AnimatedSprite& sprite, const std::string& name)
{
    // With two animations of the same name the first wins. Null means there is none, which the
    // callers assert against before they read the range.
    for (const AnimatedSprite::Animation& animation : sprite.getAnimations())
        if (animation.name == name)
            return &animation;
    return nullptr;
}

// Runs from bin/, as the game does, so "../Data/" is the generated data.
class PlayerSpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        m_oldDirectory = enterBinDirectory();
        GameProgress::resetToProgramStart();
        Player::resetAnimationRanges();
    }

    void TearDown() override
    {
        nodes.clear();
        GameProgress::resetToProgramStart();
        Player::resetAnimationRanges();
        leaveBinDirectory(m_oldDirectory);
    }

    std::unique_ptr<Player> makePlayer()
    {
        auto player = std::make_unique<Player>(queue, Category::PlayerOne, textures,
                                               shaders.get(ShaderResource::NormalMappedTinted));
        player->setInput(input);
        // Does the room's part of a spawn: a node with her sprite, a body of her size, and the
        // player as the node's observer. The newest node goes to the back, which is why the tests
        // reach hers with nodes.back() after revive().
        player->setSpawnFunction([this](sf::Vector2f position, Player& p) {
            // The nodes are held by pointer, so their addresses stay the same when the vector
            // grows.
            nodes.push_back(std::make_unique<Node>("Player"));
            Node& node = *nodes.back();
            node.setPosition(position);
            node.setCategory(p.getCategory());
            node.setDrawable(p.getSprite());
            node.setCollisionBody(world.addBody(CollisionWorld::Body::Player, p.getSize(), 0));
            node.addObserver(&p);
            p.setAwaitingRespawn(false);
        });
        return player;
    }

    void drain()
    {
        // Each command is offered to every node, and it is up to the node to act on it. Commands
        // added while this runs are handled too, since the loop ends only on an empty queue.
        while (!queue.isEmpty())
        {
            const Command command = queue.pop();
            for (const auto& node : nodes)
                node->onCommand(command, 1.f / 60.f);
        }
    }

    TextureResource textures;
    ShaderResource shaders;
    CommandQueue queue;
    GameHooks hooks;
    CollisionWorld world{hooks};
    ScriptedInput input;
    std::vector<std::unique_ptr<Node>> nodes;

private:
    fs::path m_oldDirectory;
};

TEST_F(PlayerSpriteTest, BodySizeAndShaderComeFromTheCharacter)
{
    const auto player = makePlayer();
    ASSERT_NE(player->getSprite(), nullptr);
    EXPECT_GE(player->getSprite()->getFrameCount(), 32);
    const sf::Vector2u frame = player->getSprite()->getFrameSize();
    EXPECT_EQ(player->getSize(), sf::Vector2f(static_cast<float>(frame.x), static_cast<float>(frame.y)));
    EXPECT_EQ(player->getSprite()->getShader(), shaders.get(ShaderResource::NormalMappedTinted));
}

TEST_F(PlayerSpriteTest, TheFilesRangesReplaceTheBuiltInOnesForLaterPlayers)
{
    // The first player starts the built-in still "idle" before reading the file.
    const auto first = makePlayer();
    // Frame 4 is the start of the built-in range, which holds because SetUp reset the ranges.
    // Making this player also reads the file, so the second one starts with the file's range.
    EXPECT_EQ(first->getSprite()->getStartFrame(), 4);
    EXPECT_FALSE(first->getSprite()->isPlaying());

    const auto second = makePlayer();
    const AnimatedSprite& sprite = *second->getSprite();
    const AnimatedSprite::Animation* idle = firstNamed(sprite, "idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(sprite.getStartFrame(), idle->start);
    EXPECT_EQ(sprite.getEndFrame(), idle->end);

    // Running shows the file's "run" range.
    second->revive();
    Notification running = Notification::player(Notification::PlayerAction::Running, Category::PlayerOne);
    // The notification is handed over directly, with the node revive() has just made, and the new
    // range is expected at once, without drain().
    second->onNotify(nodes.back().get(), running);
    const AnimatedSprite::Animation* run = firstNamed(sprite, "run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(sprite.getStartFrame(), run->start);
    EXPECT_EQ(sprite.getEndFrame(), run->end);
}

TEST_F(PlayerSpriteTest, FacingMirrorsTheCharacterAndRunningSpeedsItUp)
{
    // Has to be set before the player is made, because the sprite's first facing is taken from it.
    GameProgress::lastFacing = true;
    const auto player = makePlayer();
    AnimatedSprite& sprite = *player->getSprite();
    const float width = static_cast<float>(sprite.getFrameSize().x);
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(-1.f, 1.f));
    // Mirroring alone would flip the picture out to the left of her position. With the origin at
    // the full width, a point x lands at width - x: in a frame 40 wide, 0 goes to 40 and 40 to 0,
    // so the picture still covers the body.
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(width, 0.f));

    player->revive();
    input.press(sf::Keyboard::D);
    player->update(1.f / 60.f);
    // Pressing D only leads to a queued command; the turn to the right shows once the queue has
    // been run.
    drain();
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(1.f, 1.f));
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(0.f, 0.f));
    EXPECT_FLOAT_EQ(sprite.getFrameRate(), 18.f);

    // Blinking after a spawn shows in the sprite's alpha.
    EXPECT_EQ(sprite.getSprite().getColor(), player->getColour());
    // However faint the blink, she is not fully transparent.
    EXPECT_GE(sprite.getSprite().getColor().a, 1);
}

TEST_F(PlayerSpriteTest, GlowsHangCentredOverTheBodyAndBlendAdditively)
{
    const auto player = makePlayer();
    player->revive();
    Notification power = Notification::player(Notification::PlayerAction::PickUp, Category::PlayerOne);
    power.payload.player.value = PickUpCode::SuperJump;
    player->onNotify(nodes.back().get(), power);
    drain();
    const Node* glow = nodes.back()->findChild("PowerUpfx");
    ASSERT_NE(glow, nullptr);
    // The position is relative to her node, whose origin is the body's top left corner. A 40 x 64
    // body puts the glow at (20, 32), and the sprite's origin in the middle of its own frame,
    // checked below, makes the two centres meet whatever the glow's size.
    EXPECT_EQ(glow->getPosition(), player->getSize() / 2.f);
    EXPECT_EQ(glow->getBlendMode(), sf::BlendAdd);
    const auto* sprite = dynamic_cast<const AnimatedSprite*>(glow->getDrawable());
    ASSERT_NE(sprite, nullptr);
    const sf::Vector2u frame = sprite->getFrameSize();
    EXPECT_EQ(sprite->getOrigin(), sf::Vector2f(frame.x / 2.f, frame.y / 2.f));
    EXPECT_TRUE(sprite->isPlaying());
}
} // namespace
