// The animation file reader: what it takes from the JSON text, what it
// reports, and how it keeps broken values from reaching the sprite.

#include "AnimatedSprite.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Contents = AnimatedSprite::FileContents;

// Default name handed to the reader. Its folder part, data/chars/, is what the expected texture
// paths begin with, and the whole string heads the messages that the tests build with path +
// "...".
const std::string path = "data/chars/enemy.vqa";

// Keeps what one call returned together with what that same call wrote to stderr, so a test can
// check both from a single parse.
struct Result
{
    Contents contents;
    std::string errors;
};

// The JSON goes in as text; file supplies the name used for messages and for the texture folder.
Result parse(const std::string& json, const std::string& file = path)
{
    // Capturing has to start before parseFile runs and end before the next parse, since googletest
    // allows one stderr capture at a time. Fetching the text below ends it, which lets tests call
    // this in a loop.
    testing::internal::CaptureStderr();
    Result result{AnimatedSprite::parseFile(file, json), std::string()};
    result.errors = testing::internal::GetCapturedStderr();
    return result;
}

// Each message ends in a newline, so an empty list gives an empty string. Comparing that with the
// captured text demands complete silence, and a longer list fixes wording, number and order of the
// messages.
std::string lines(const std::vector<std::string>& messages)
{
    std::string text;
    for (const std::string& message : messages)
        text += message + "\n";
    return text;
}

// The closing brace is left off on purpose: a test appends further keys, or nothing, and then must
// add "}" itself. Used alone this text does not parse.
const char* const complete = R"({"FrameCount": 8, "FrameSize": "64,32", "FrameRate": 10,
                                 "Texture": "enemy.png", "NormalMap": "enemy_normal.png")";

TEST(AnimationFile, CompleteFileIsReadWithoutMessages)
{
    // The start of 4.9 shows that fractions are cut off, giving 4, without a message. The frame
    // rate of 12.5 is exact in a float, so plain equality works.
    const Result r = parse(R"({"Animations": [{"Name": "run", "Start": 0, "End": 3, "Loop": true},
                                             {"Name": "fall", "Start": 4.9, "End": -1}],
                              "FrameCount": 8, "FrameSize": "64,32", "FrameRate": 12.5,
                              "Texture": "enemy.png", "NormalMap": "enemy_normal.png"})");
    EXPECT_EQ(r.errors, "");
    ASSERT_TRUE(r.contents.valid);
    EXPECT_EQ(r.contents.frameCount, 8);
    EXPECT_EQ(r.contents.frameSize, sf::Vector2u(64, 32));
    EXPECT_FALSE(r.contents.frameWidthFromTexture || r.contents.frameHeightFromTexture);
    EXPECT_EQ(r.contents.frameRate, 12.5f);
    // Textures lie next to the animation file.
    EXPECT_EQ(r.contents.texture, "data/chars/enemy.png");
    EXPECT_EQ(r.contents.normalMap, "data/chars/enemy_normal.png");
    // Asserted rather than expected, because the lines below index the vector and must not run
    // when it is shorter.
    ASSERT_EQ(r.contents.animations.size(), 2u);
    EXPECT_EQ(r.contents.animations[0].name, "run");
    EXPECT_EQ(r.contents.animations[0].end, 3);
    EXPECT_TRUE(r.contents.animations[0].loop);
    EXPECT_EQ(r.contents.animations[1].start, 4);
    EXPECT_EQ(r.contents.animations[1].end, -1);
    EXPECT_FALSE(r.contents.animations[1].loop);
}

TEST(AnimationFile, PathWithoutFolderLooksUpTexturesInWorkingDirectory)
{
    const Result r = parse(complete + std::string("}"), "enemy.vqa");
    EXPECT_EQ(r.contents.texture, "enemy.png");
    EXPECT_EQ(r.contents.normalMap, "enemy_normal.png");
}

TEST(AnimationFile, MissingAndMistypedKeysAreReportedWithThePath)
{
    const std::vector<std::string> missing = {path + " missing frame count", path + " missing frame size",
                                              path + " missing frame rate", path + " missing texture name"};
    // Both inputs share one set of expectations: a key of the wrong type counts as missing. The
    // second gives every key a wrong type, yet its NormalMap and Animations draw no message, just
    // as when they are absent.
    for (const char* json : {"{}", R"({"FrameCount": "8", "FrameSize": [64, 64], "FrameRate": "10",
                                       "Texture": 5, "NormalMap": 7, "Animations": {}})"})
    {
        const Result r = parse(json);
        EXPECT_EQ(r.errors, lines(missing)) << json;
        // The text is still a JSON object, so the contents count as valid although the values stay
        // at zero or empty.
        EXPECT_TRUE(r.contents.valid);
        EXPECT_EQ(r.contents.frameCount, 0);
        EXPECT_EQ(r.contents.frameSize, sf::Vector2u(0, 0));
        EXPECT_EQ(r.contents.frameRate, 0.f);
        EXPECT_EQ(r.contents.texture, "");
        // A missing normal map is not worth a message.
        EXPECT_EQ(r.contents.normalMap, "");
        EXPECT_TRUE(r.contents.animations.empty());
    }
}

TEST(AnimationFile, TextThatIsNoObjectLeavesTheSpriteEmpty)
{
    Result r = parse("{\"FrameCount\": 8");
    EXPECT_FALSE(r.contents.valid);
    // rfind with position 0 matches at the very start only, so this checks the prefix and leaves
    // the parser's own wording open.
    EXPECT_EQ(r.errors.rfind("Animated Sprite: ", 0), 0u) << r.errors;

    // Well-formed JSON whose top level is an array, a string or a number gets a message of its
    // own, headed by the path.
    for (const char* json : {"[1, 2]", "\"text\"", "42"})
    {
        r = parse(json);
        EXPECT_FALSE(r.contents.valid) << json;
        EXPECT_EQ(r.errors, lines({path + ": the animation file does not hold a JSON object"})) << json;
    }
}

// picojson throws for a number no double holds; the reader reports it as the
// parse error it is and keeps the empty sprite.
TEST(AnimationFile, NumberTooLargeForADoubleIsAParseError)
{
    for (const char* json : {R"({"FrameCount": 1e999, "FrameSize": "64,32"})",
                             R"({"Animations": [{"Name": "walk", "End": -2e308}], "FrameCount": 8})"})
    {
        const Result r = parse(json);
        EXPECT_FALSE(r.contents.valid) << json;
        EXPECT_EQ(r.errors, lines({"Animated Sprite: number out of range: a value is too large for a double"})) << json;
    }
}

TEST(AnimationFile, OutOfRangeValuesAreClampedWithAMessage)
{
    struct Case
    {
        std::string keys; // replaces the complete file's values
        std::vector<std::string> messages;
        int frameCount;
        sf::Vector2u frameSize;
        bool widthFromTexture;
        bool heightFromTexture;
        float frameRate;
    };
    const Case cases[] = {
        {R"("FrameCount": 300)",
         {path + ": frame count 300 out of range, using 255"},
         255,
         {64, 32},
         false,
         false,
         10.f},
        {R"("FrameCount": -1)", {path + ": frame count -1 out of range, using 0"}, 0, {64, 32}, false, false, 10.f},
        {R"("FrameCount": 7.9)", {}, 7, {64, 32}, false, false, 10.f},
        {R"("FrameSize": "-64,32")",
         {path + ": frame size \"-64,32\" out of range, using the texture's size"},
         8,
         {0, 32},
         true,
         false,
         10.f},
        {R"("FrameSize": "64,1e40")",
         {path + ": frame size \"64,1e40\" out of range, using the texture's size"},
         8,
         {64, 0},
         false,
         true,
         10.f},
        {R"("FrameSize": "20000,20000")",
         {path + ": frame size \"20000,20000\" out of range, using the texture's size"},
         8,
         {0, 0},
         true,
         true,
         10.f},
        {R"("FrameSize": "48,")", {}, 8, {48, 0}, false, false, 10.f},
        {R"("FrameSize": "64,32,16")", {}, 8, {0, 0}, false, false, 10.f},
        {R"("FrameRate": 1e30)",
         {path + ": frame rate 1e+30 out of range, using 1000"},
         8,
         {64, 32},
         false,
         false,
         AnimatedSprite::MaxFrameRate},
        {R"("FrameRate": -5)", {path + ": frame rate -5 out of range, using 0"}, 8, {64, 32}, false, false, 0.f},
        {R"("FrameRate": 0)", {}, 8, {64, 32}, false, false, 0.f},
    };
    for (const Case& c : cases)
    {
        // A later duplicate key replaces the earlier value in the JSON object.
        const Result r = parse(complete + std::string(", ") + c.keys + "}");
        EXPECT_EQ(r.errors, lines(c.messages)) << c.keys;
        EXPECT_EQ(r.contents.frameCount, c.frameCount) << c.keys;
        EXPECT_EQ(r.contents.frameSize, c.frameSize) << c.keys;
        EXPECT_EQ(r.contents.frameWidthFromTexture, c.widthFromTexture) << c.keys;
        EXPECT_EQ(r.contents.frameHeightFromTexture, c.heightFromTexture) << c.keys;
        EXPECT_EQ(r.contents.frameRate, c.frameRate) << c.keys;
    }
}

TEST(AnimationFile, AnimationRangesStayInsideTheStrip)
{
    // The appended FrameCount of 4 replaces the 8, which makes 3 the last frame.
    const Result r = parse(complete + std::string(R"(, "FrameCount": 4, "Animations": [
        7, {"Name": "a", "Start": -3, "End": 9}, {"Name": "b", "Start": 70000, "End": -20},
        {"Name": "c", "Start": 1, "End": -1}]})"));
    // The order shows two passes: first each entry is limited by itself, then the ranges are held
    // against the frame count. So b's start goes from 70000 to 32767 and then to 3, with a message
    // for each step.
    EXPECT_EQ(r.errors, lines({path + ": animation 0 is not an object, skipped",
                               path + ": animation \"a\" start -3 out of range, using 0",
                               path + ": animation \"b\" start 70000 out of range, using 32767",
                               path + ": animation \"b\" end -20 out of range, using -1",
                               path + ": animation \"a\" end 9 beyond the last frame, using 3",
                               path + ": animation \"b\" start 32767 beyond the last frame, using 3"}));
    // The bare 7 leaves no gap in the result, so a, b and c sit at 0, 1 and 2, although the
    // message counts positions in the JSON array.
    ASSERT_EQ(r.contents.animations.size(), 3u);
    const AnimatedSprite::Animation& a = r.contents.animations[0];
    const AnimatedSprite::Animation& b = r.contents.animations[1];
    const AnimatedSprite::Animation& c = r.contents.animations[2];
    EXPECT_EQ(a.start, 0);
    EXPECT_EQ(a.end, 3);
    EXPECT_EQ(b.start, 3);
    EXPECT_EQ(b.end, -1);
    // -1 still means "to the last frame".
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.end, -1);
}
} // namespace
