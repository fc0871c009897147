// Animated sprites need real textures, so they live with the window tests:
// the frame grid, frame stepping, reading files with their pictures, copies,
// and the shader hand-over when drawing.

#include "AnimatedSprite.hpp"
#include "NeedsDisplay.hpp"
#include "Scene.hpp"
#include "ShaderResource.hpp"
#include "TextureResource.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <filesystem>
#include <fstream>
#include <optional>

namespace
{
namespace fs = std::filesystem;

class AnimatedSpriteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        // 4 columns and 3 rows of 64 x 64 frames.
        ASSERT_TRUE(strip.emplace().create(256, 192));
    }

    AnimatedSprite grid(std::uint8_t frames)
    {
        AnimatedSprite sprite(*strip);
        sprite.setFrameSize({64, 64});
        sprite.setFrameCount(frames);
        return sprite;
    }

    // Made in SetUp: a texture opens a GL context, which needs the X server.
    std::optional<sf::Texture> strip;
};
using AnimatedSpriteDeathTest = AnimatedSpriteTest;

TEST_F(AnimatedSpriteTest, FramesLieLeftToRightThenTopToBottom)
{
    AnimatedSprite sprite = grid(12);
    EXPECT_EQ(sprite.getSprite().getTextureRect(), sf::IntRect(0, 0, 256, 192)) << "whole texture until a frame is set";
    for (std::uint8_t i = 0; i < 12; ++i)
    {
        sprite.setFrame(i);
        // Frame 6, for example, is column 2 of row 1, so its rectangle starts at (128, 64). The
        // index is cast to int because a std::uint8_t would be printed as a character.
        EXPECT_EQ(sprite.getSprite().getTextureRect(), sf::IntRect(64 * (i % 4), 64 * (i / 4), 64, 64)) << int(i);
        EXPECT_EQ(sprite.getCurrentFrame(), i);
    }
    EXPECT_FALSE(sprite.isPlaying()) << "setFrame leaves the play state alone";
}

TEST_F(AnimatedSpriteTest, FrameStepping)
{
    // Each entry of steps is one update call, made in order after play(start, end). The last three
    // fields are the state expected after the final step.
    struct Case
    {
        const char* what;
        std::int16_t start, end;
        bool loop;
        float rate;
        std::vector<float> steps;
        int frame;
        float elapsed;
        bool playing;
    };
    // At 10 frames a second a frame costs 0.1 s and the remainder is kept: 0.25 s moves two frames
    // and leaves 0.05 s. A non-looping range stops spending time at its end, so 1.5 s over frames
    // 0 to 3 uses 0.3 s and leaves 1.2 s, and it still counts as playing. An end of -1 stands for
    // the last frame: 11 steps use 1.1 s of the 5 s. A range of one frame gathers no time and does
    // not count as playing.
    const Case cases[] = {
        {"loop, two frames in one call", 0, 3, true, 10.f, {0.25f}, 2, 0.05f, true},
        {"loop wraps to its start", 0, 3, true, 10.f, {0.25f, 0.2f}, 0, 0.05f, true},
        {"loop inside the strip", 5, 7, true, 10.f, {0.1f, 0.1f, 0.1f, 0.1f}, 6, 0.f, true},
        {"non-looping stops on its end, time grows", 0, 3, false, 10.f, {1.f, 0.5f}, 3, 1.2f, true},
        {"crosses into the next row", 2, 6, false, 10.f, {0.35f}, 5, 0.05f, true},
        {"rate 0 never advances", 0, 11, true, 0.f, {10.f}, 0, 10.f, true},
        {"single-frame range stands still", 2, 2, true, 10.f, {1.f}, 2, 0.f, false},
        {"whole strip", 0, -1, false, 10.f, {5.f}, 11, 3.9f, true},
    };
    for (const Case& c : cases)
    {
        AnimatedSprite sprite = grid(12);
        sprite.setLoop(c.loop);
        sprite.setFrameRate(c.rate);
        sprite.play(c.start, c.end);
        for (float dt : c.steps)
            sprite.update(dt);
        EXPECT_EQ(sprite.getCurrentFrame(), c.frame) << c.what;
        // The tolerance absorbs the rounding of repeated float subtraction.
        EXPECT_NEAR(sprite.getElapsedTime(), c.elapsed, 1e-4f) << c.what;
        EXPECT_EQ(sprite.isPlaying(), c.playing) << c.what;
        EXPECT_EQ(sprite.getSprite().getTextureRect(), sf::IntRect(64 * (c.frame % 4), 64 * (c.frame / 4), 64, 64))
            << c.what;
    }
}

TEST_F(AnimatedSpriteTest, PlayKeepsTheGatheredTimeAndPauseHoldsTheFrame)
{
    AnimatedSprite sprite = grid(12);
    sprite.setFrameRate(10.f);
    sprite.play(0, 3);
    sprite.update(0.5f); // rests on 3 with 0.2 s gathered
    sprite.setLoop(true);
    // play moves to the first frame of the new range at once but does not clear the gathered time.
    // The 0.2 s left over is worth two frames, so even an update of zero seconds goes from 4 to 6.
    sprite.play(4, 11);
    EXPECT_EQ(sprite.getCurrentFrame(), 4);
    sprite.update(0.f);
    EXPECT_EQ(sprite.getCurrentFrame(), 6) << "the old time advances the new range at once";

    sprite.pause();
    // A paused sprite must drop this second, not store it. Had it been gathered, the 0.1 s after
    // resume would move the sprite by far more than the one frame expected below.
    sprite.update(1.f);
    EXPECT_EQ(sprite.getCurrentFrame(), 6);
    sprite.resume();
    sprite.update(0.1f);
    EXPECT_EQ(sprite.getCurrentFrame(), 7);
}

TEST_F(AnimatedSpriteTest, FramesTooShortForTheClockEndTheUpdate)
{
    // Each of these must return; the last would never leave a plain loop.
    for (const float rate : {1000.f, 1e6f, 1e12f, 1e30f})
    {
        AnimatedSprite sprite = grid(12);
        sprite.setLoop(true);
        // At 1e30 a frame lasts 1e-30 s, far below the spacing of floats near 1. Subtracting it
        // from 1 gives 1 again, so a loop that only subtracts makes no progress.
        sprite.setFrameRate(rate);
        sprite.play();
        sprite.update(1.f);
        EXPECT_LT(sprite.getCurrentFrame(), 12) << rate;
        // The exact frame is left open for such rates. What counts is that the index stays in
        // range and that the second fed in does not remain stored whole.
        EXPECT_LT(sprite.getElapsedTime(), 1.f) << rate;
    }
}

TEST_F(AnimatedSpriteDeathTest, PreconditionsStopTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AnimatedSprite sprite = grid(8);
    EXPECT_DEATH(sprite.play(8, 2), "start < m_frameCount && \\(end < m_frameCount\\)");
    EXPECT_DEATH(sprite.play(0, 8), "start < m_frameCount && \\(end < m_frameCount\\)");
    EXPECT_DEATH(sprite.setFrame(8), "index < m_frameCount");
    EXPECT_DEATH(sprite.setFrameRate(-1.f), "rate >= 0.f");
    AnimatedSprite noFrames(*strip);
    noFrames.setFrameCount(4);
    EXPECT_DEATH(noFrames.setFrame(1), "position > 0");
    AnimatedSprite empty;
    EXPECT_DEATH(empty.play(), "start < m_frameCount");
}

TEST_F(AnimatedSpriteDeathTest, MissingOrEmptyFilesStopTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TextureResource textures;
    // The three inputs fail at different stages: opening the file, checking its length, and
    // finding text in it. The patterns keep these stages apart.
    EXPECT_DEATH(AnimatedSprite("/nonexistent/enemy_1.vqa", textures), "file.good\\(\\)");
    EXPECT_DEATH(AnimatedSprite(QW_TEST_FIXTURES "/empty.txt", textures), "Util::File::validLength\\(file\\)");
    EXPECT_DEATH(AnimatedSprite(QW_TEST_FIXTURES "/newlines.txt", textures), "!jsonString.empty\\(\\)");
}

class AnimationFileTest : public AnimatedSpriteTest
{
protected:
    void SetUp() override
    {
        AnimatedSpriteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fs::create_directories(folder);
        sf::Image picture;
        picture.create(256, 64, sf::Color(200, 40, 40));
        ASSERT_TRUE(picture.saveToFile((folder / "enemy.png").string()));
        picture.create(256, 64, sf::Color(127, 127, 255));
        ASSERT_TRUE(picture.saveToFile((folder / "enemy_normal.png").string()));
    }
    void TearDown() override { fs::remove_all(folder); }

    // Every call overwrites the same file, so one test can load several descriptions in turn. The
    // capture surrounds the constructor alone, so errors holds just the messages of the latest
    // load.
    AnimatedSprite load(const std::string& json)
    {
        const fs::path file = folder / "enemy.vqa";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the sprite reads it.
        std::ofstream(file) << json;
        testing::internal::CaptureStderr();
        AnimatedSprite sprite(file.string(), textures);
        errors = testing::internal::GetCapturedStderr();
        return sprite;
    }

    const fs::path folder = tempPath("qw_anim");
    TextureResource textures;
    std::string errors;
};

TEST_F(AnimationFileTest, TexturesComeFromTheFilesFolderThroughTheCache)
{
    AnimatedSprite sprite = load(R"({"Animations": [{"Name": "walk", "Start": 1, "End": 3, "Loop": true}],
        "FrameCount": 4, "FrameSize": "64,64", "FrameRate": 8,
        "Texture": "enemy.png",
        "NormalMap": "enemy_normal.png"})");
    EXPECT_EQ(errors, "");
    const sf::Texture& cached = textures.get((folder / "enemy.png").string());
    // Comparing addresses shows that the bare name was resolved against the description's folder
    // and that the cache owns the texture. Equal pictures loaded twice would fail here.
    EXPECT_EQ(sprite.getSprite().getTexture(), &cached);
    EXPECT_EQ(sprite.getTextureSize(), sf::Vector2u(256, 64));
    EXPECT_EQ(sprite.getNormalMap().getSize(), sf::Vector2u(256, 64));
    EXPECT_EQ(sprite.getSprite().getTextureRect(), sf::IntRect(0, 0, 256, 64)) << "nothing is played yet";
    EXPECT_FALSE(sprite.isPlaying());

    sprite.play(sprite.getAnimations().front());
    // At 8 frames a second 0.25 s is two frames, from the animation's start at 1 to 3, whose cell
    // begins at x = 192.
    sprite.update(0.25f);
    EXPECT_EQ(sprite.getCurrentFrame(), 3);
    EXPECT_EQ(sprite.getSprite().getTextureRect(), sf::IntRect(192, 0, 64, 64));
}

TEST_F(AnimationFileTest, FrameSizesThatDoNotFitTheTextureAreMadeToFit)
{
    struct Case
    {
        const char* frameSize;
        sf::Vector2u expected;
        std::string message;
    };
    const std::string path = (folder / "enemy.vqa").string();
    const Case cases[] = {
        {"512,64", {256, 64}, path + ": frame size 512,64 larger than the texture 256,64, clamped\n"},
        {"-64,32", {256, 32}, path + ": frame size \"-64,32\" out of range, using the texture's size\n"},
        {"64,99999", {64, 64}, path + ": frame size \"64,99999\" out of range, using the texture's size\n"},
    };
    for (const Case& c : cases)
    {
        AnimatedSprite sprite = load(std::string(R"({"FrameCount": 4, "FrameRate": 8, "Texture": "enemy.png",
                                                    "FrameSize": ")")
                                     + c.frameSize + "\"}");
        EXPECT_EQ(errors, c.message) << c.frameSize;
        EXPECT_EQ(sprite.getFrameSize(), c.expected) << c.frameSize;
        // Whatever the file said, playing it is safe.
        sprite.setLoop(true);
        sprite.play();
        sprite.update(1.f);
        EXPECT_LT(sprite.getCurrentFrame(), 4) << c.frameSize;
    }
}

TEST_F(AnimationFileTest, MissingPictureGivesTheCachesDefault)
{
    const AnimatedSprite sprite = load(R"({"FrameCount": 1, "FrameSize": "20,20", "FrameRate": 8,
                                         "Texture": "gone.png"})");
    // The named picture does not exist, so this is the size of the cache's substitute. The frame
    // size in the description is the same, so it fits.
    EXPECT_EQ(sprite.getTextureSize(), sf::Vector2u(20, 20));
    EXPECT_EQ(sprite.getNormalMap().getSize(), sf::Vector2u(0, 0)) << "no normal map named";
}

TEST_F(AnimationFileTest, CopiesShareTheCachedTextures)
{
    AnimatedSprite original = load(R"({"Animations": [{"Name": "a", "End": 2}], "FrameCount": 4,
        "FrameSize": "64,64", "FrameRate": 10, "Texture": "enemy.png", "NormalMap": "enemy_normal.png"})");
    original.setLoop(true);
    original.play(1, 3);
    // One frame is spent and half of the next remains, giving the copies a frame, a time and a
    // play state that differ from a fresh sprite's.
    original.update(0.15f);
    original.setPosition(5.f, 6.f);

    std::vector<AnimatedSprite> copies(3, original);
    const AnimatedSprite& copy = copies[2];
    EXPECT_EQ(copy.getSprite().getTexture(), original.getSprite().getTexture());
    // No texture is copied: both are the cache's.
    EXPECT_EQ(&copy.getNormalMap(), &original.getNormalMap());
    EXPECT_EQ(&original.getNormalMap(), &textures.get((folder / "enemy_normal.png").string()));
    EXPECT_EQ(copy.getCurrentFrame(), 2);
    EXPECT_NEAR(copy.getElapsedTime(), 0.05f, 1e-5f);
    EXPECT_TRUE(copy.isPlaying());
    EXPECT_EQ(copy.getPosition(), sf::Vector2f(5.f, 6.f));
    EXPECT_EQ(copy.getAnimations().size(), 1u);
}

// One lit quad: a white picture whose normals lean to +x, a light far to the
// right. Mirroring the sprite must mirror its normals too.
TEST_F(AnimatedSpriteTest, MirroredSpriteMirrorsItsNormals)
{
    sf::Image white, leaning;
    white.create(32, 32, sf::Color::White);
    // Red 218 decodes to about 0.71, green 127 to about 0 and blue 218 to about 0.71: a normal
    // tilted 45 degrees towards +x.
    leaning.create(32, 32, sf::Color(218, 127, 218));
    sf::Texture diffuse, normal;
    ASSERT_TRUE(diffuse.loadFromImage(white));
    ASSERT_TRUE(normal.loadFromImage(leaning));

    ShaderResource shaders;
    sf::Shader* shader = shaders.get(ShaderResource::NormalMapped);
    Scene scene;
    scene.addShader(shader);
    // With ambient and sun black, the added light alone decides how bright the pixel is.
    scene.setAmbientColour({0.f, 0.f, 0.f});
    scene.getSun().setColour({0.f, 0.f, 0.f});
    scene.addLight({1.f, 1.f, 1.f}, 1000.f)->setPosition({200.f, 16.f, 10.f});
    scene.update();

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(64, 32));
    const auto brightness = [&](bool mirrored) {
        AnimatedSprite sprite(diffuse);
        sprite.setNormalMap(normal);
        sprite.setShader(shader);
        // A scale of -1 flips the quad about its left edge, so the mirrored one starts at 48 and
        // reaches back to 16. Both cover x from 16 to 48, and the pixel read at (32, 16) is the
        // middle of either.
        sprite.setPosition(mirrored ? 48.f : 16.f, 0.f);
        sprite.setScale(mirrored ? -1.f : 1.f, 1.f);
        target.clear(sf::Color::Black);
        // A shader in the caller's states is replaced by the sprite's own.
        sf::Shader other;
        target.draw(sprite, sf::RenderStates(&other));
        target.display();
        return target.getTexture().copyToImage().getPixel(32, 16).r;
    };
    // The light lies almost along +x from the quad. The tilted normal faces it with a cosine of
    // about 0.75; mirrored, the cosine is negative and the surface stays dark.
    EXPECT_GT(brightness(false), 150);
    EXPECT_LT(brightness(true), 20);
}
} // namespace
