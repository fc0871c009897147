// Sprite-sheet files: what is read from them, what is reported, and the quads
// handed out for a frame.

#include "SpriteSheet.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

class SpriteSheetTest : public testing::Test
{
protected:
    // Removing a file that does not exist is no error, so this also holds for a test that never
    // called load.
    void TearDown() override { fs::remove(path); }

    // Loads the text as a sheet file; the messages go to errors.
    SpriteSheet load(const std::string& json)
    {
        // The stream is a temporary that closes at the end of this statement, which puts the text
        // on disk before the sheet opens the file. A named stream would still be open and might
        // hold the text in its buffer.
        std::ofstream(path) << json;
        // Capturing has to start before the constructor, which reads the file and reports at once.
        // It is ended before load returns, so a test may start a capture of its own.
        testing::internal::CaptureStderr();
        SpriteSheet sheet(path.string());
        errors = testing::internal::GetCapturedStderr();
        return sheet;
    }

    const fs::path path = tempPath("qw_sheet", ".json");
    std::string errors;
};

TEST_F(SpriteSheetTest, FieldsAreTakenOnlyWithTheirJsonType)
{
    struct Case
    {
        const char* frame;
        SpriteSheet::Frame expected;
    };
    SpriteSheet::Frame full;
    full.filename = "torch.png";
    full.frame = {2.f, 4.f, 30.f, 40.f};
    full.rotated = true;
    full.trimmed = true;
    full.spriteSourceSize = {1.f, 1.f, 28.f, 38.f};
    full.sourceSize = {32.f, 42.f};
    full.pivot = {0.5f, 0.25f};
    SpriteSheet::Frame rectWithText;
    rectWithText.frame = {5.f, 0.f, 0.f, 0.f};
    SpriteSheet::Frame sizes;
    sizes.sourceSize = {4.f, 9.f};
    sizes.pivot = {4.f, 9.f};
    SpriteSheet::Frame zeroed;
    zeroed.sourceSize = {0.f, 7.f};

    const Case cases[] = {
        {R"({"filename": "torch.png", "frame": {"x": 2, "y": 4, "w": 30, "h": 40}, "rotated": true,
            "trimmed": true, "spriteSourceSize": {"x": 1, "y": 1, "w": 28, "h": 38},
            "sourceSize": {"w": 32, "h": 42}, "pivot": {"x": 0.5, "y": 0.25}, "extra": 1})",
         full},
        {R"({"frame": {"x": 5, "w": "7"}})", rectWithText},
        {R"({"sourceSize": {"w": 4, "h": 9}, "pivot": {"x": 4, "y": 9, "z": 1}})", sizes},
        {R"({"filename": 7, "frame": [1, 2], "rotated": 1, "trimmed": "yes", "sourceSize": {"w": null, "h": 7}})",
         zeroed},
        {"42", SpriteSheet::Frame()},
    };
    for (const Case& c : cases)
    {
        const SpriteSheet sheet = load(std::string(R"({"meta": {"image": "a.png"}, "frames": [)") + c.frame + "]}");
        EXPECT_EQ(errors, "") << c.frame;
        ASSERT_EQ(sheet.getFrames().size(), 1u) << c.frame;
        const SpriteSheet::Frame& f = sheet.getFrames()[0];
        const SpriteSheet::Frame& e = c.expected;
        EXPECT_EQ(f.filename, e.filename) << c.frame;
        EXPECT_EQ(f.frame, e.frame) << c.frame;
        EXPECT_EQ(f.rotated, e.rotated) << c.frame;
        EXPECT_EQ(f.trimmed, e.trimmed) << c.frame;
        EXPECT_EQ(f.spriteSourceSize, e.spriteSourceSize) << c.frame;
        EXPECT_EQ(f.sourceSize, e.sourceSize) << c.frame;
        EXPECT_EQ(f.pivot, e.pivot) << c.frame;
    }
}

TEST_F(SpriteSheetTest, BrokenFilesAreReportedAndReadAsFarAsTheyGo)
{
    struct Case
    {
        const char* json;
        std::string messages;
        std::string image;
        std::size_t frames;
    };
    const Case cases[] = {
        {R"({"frames": [{"filename": "a"}, {"filename": "b"}]})", "Sprite Sheet: Missing image name.\n", "", 2},
        {R"({"meta": {"image": 3}, "frames": []})", "Sprite Sheet: Missing image name.\n", "", 0},
        {R"({"meta": {"image": "roof.png"}, "frames": {}})", "Sprite Sheet: roof.png, missing frames array.\n",
         "roof.png", 0},
        {R"({"meta": "roof.png"})", "Sprite Sheet: Missing image name.\nSprite Sheet: , missing frames array.\n", "",
         0},
        {"[1, 2]", "Sprite Sheet: Missing image name.\nSprite Sheet: , missing frames array.\n", "", 0},
    };
    for (const Case& c : cases)
    {
        const SpriteSheet sheet = load(c.json);
        EXPECT_EQ(errors, c.messages) << c.json;
        EXPECT_EQ(sheet.getImageName(), c.image) << c.json;
        EXPECT_EQ(sheet.getFrames().size(), c.frames) << c.json;
    }

    const SpriteSheet sheet = load("{\"meta\": ");
    EXPECT_EQ(errors.rfind("Sprite Sheet: ", 0), 0u);
    EXPECT_GT(errors.size(), std::string("Sprite Sheet: \n").size()) << "carries the parser's message";
    EXPECT_TRUE(sheet.getFrames().empty());
}

// picojson throws for a number no double holds; that is a broken file, not
// the end of the program.
TEST_F(SpriteSheetTest, NumberTooLargeForADoubleIsAParseError)
{
    // One number is in a field that the sheet reads and the other in one that it does not, and
    // both spoil the file. The image name in each text is valid but must come out empty, because
    // nothing is taken from a failed parse.
    for (const char* json : {R"({"meta": {"image": "roof.png"}, "frames": [{"frame": {"x": 1e999}}]})",
                             R"({"meta": {"image": "roof.png", "scale": -1e400}, "frames": []})"})
    {
        const SpriteSheet sheet = load(json);
        EXPECT_EQ(errors, "Sprite Sheet: number out of range: a value is too large for a double\n") << json;
        EXPECT_EQ(sheet.getImageName(), "") << json;
        EXPECT_TRUE(sheet.getFrames().empty()) << json;
    }
}

TEST_F(SpriteSheetTest, LinesAreJoinedWithoutSeparators)
{
    // A line break inside a string would otherwise end up in the name.
    const SpriteSheet sheet = load("{\"meta\": {\"image\": \"roof\n.png\"},\n\"frames\": []}");
    // The name is split over two lines of the file, with roof ending one and .png starting the
    // next.
    EXPECT_EQ(sheet.getImageName(), "roof.png");
}

TEST_F(SpriteSheetTest, UprightFrameQuad)
{
    // Two frames share the name beam, and the first in file order has to be found.
    const SpriteSheet sheet = load(R"({"meta": {"image": "roof.png"}, "frames": [
        {"filename": "beam", "frame": {"x": 10, "y": 20, "w": 30, "h": 40}},
        {"filename": "beam", "frame": {"x": 0, "y": 0, "w": 1, "h": 1}},
        {"frame": {"x": 1, "y": 2, "w": 3, "h": 4}}]})");
    const std::array<sf::Vertex, 4> quad = sheet.getFrame("beam", {100.f, 200.f});
    // The corners run from the top left to the top right, bottom right and bottom left. The
    // position gives the top left corner and the frame's w and h the rest, so x goes from 100 to
    // 130 and y from 200 to 240.
    const sf::Vector2f positions[4] = {{100, 200}, {130, 200}, {130, 240}, {100, 240}};
    const sf::Vector2f texCoords[4] = {{10, 20}, {40, 20}, {40, 60}, {10, 60}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(quad[i].position, positions[i]) << i;
        EXPECT_EQ(quad[i].texCoords, texCoords[i]) << i;
        EXPECT_EQ(quad[i].color, sf::Color::White);
    }
    // A frame without a name is found by the empty name.
    EXPECT_EQ(sheet.getFrame("", {0.f, 0.f})[2].texCoords, sf::Vector2f(4.f, 6.f));
}

TEST_F(SpriteSheetTest, RotatedFrameQuadTurnsAboutThePivot)
{
    // The frame named corner has no pivot and relies on the default of 0, 0.
    const SpriteSheet sheet = load(R"({"meta": {"image": "roof.png"}, "frames": [
        {"filename": "centre", "frame": {"x": 10, "y": 20, "w": 30, "h": 40}, "rotated": true,
         "pivot": {"x": 0.5, "y": 0.5}},
        {"filename": "corner", "frame": {"x": 10, "y": 20, "w": 30, "h": 40}, "rotated": true}]})");
    // Quad size (40, 30); centre (20, 15).
    std::array<sf::Vertex, 4> quad = sheet.getFrame("centre", {0.f, 0.f});
    // The corner (0, 0) is (-20, -15) from the centre. The quarter turn makes that (-15, 20),
    // adding the centre gives (5, 35), and moving down by 40 gives (5, 75).
    const sf::Vector2f centred[4] = {{5, 75}, {5, 35}, {35, 35}, {35, 75}};
    // A rotated frame covers h by w in the texture, so x runs 40 from 10 to 50 and y runs 30 from
    // 20 to 50. The order of the corners is the same as for an upright frame.
    const sf::Vector2f texCoords[4] = {{10, 20}, {50, 20}, {50, 50}, {10, 50}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(quad[i].position, centred[i]) << i;
        EXPECT_EQ(quad[i].texCoords, texCoords[i]) << i;
    }
    // Pivot at the corner: R(p) = (p.y, -p.x), then down by 40.
    quad = sheet.getFrame("corner", {100.f, 100.f});
    // The corner (40, 0) turns to (0, -40), moves down to (0, 0) and lands on the requested 100,
    // 100.
    const sf::Vector2f cornered[4] = {{100, 140}, {100, 100}, {130, 100}, {130, 140}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quad[i].position, cornered[i]) << i;
}

TEST_F(SpriteSheetTest, UnknownFrameGivesDefaultVerticesAndAMessage)
{
    const SpriteSheet sheet = load(R"({"meta": {"image": "roof.png"}, "frames": []})");
    // A new capture is needed, because this message comes from getFrame and load has already ended
    // its own.
    testing::internal::CaptureStderr();
    const std::array<sf::Vertex, 4> quad = sheet.getFrame("chain", {50.f, 60.f});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sprite Sheet: roof.png, chain frame not found.\n");
    for (const sf::Vertex& vertex : quad)
    {
        // The requested 50, 60 is not applied, so all four corners fall together and the quad
        // covers no area.
        EXPECT_EQ(vertex.position, sf::Vector2f());
        EXPECT_EQ(vertex.texCoords, sf::Vector2f());
    }
}

TEST(SpriteSheetDeathTest, MissingOrEmptyFileStopsTheProgram)
{
    // The patterns are regular expressions, so the brackets of the assertion texts are escaped.
    // The three files fail at successive checks: one cannot be opened, one has no valid length,
    // and one leaves no text once its lines are joined.
    EXPECT_DEATH(SpriteSheet("/nonexistent/sheet.json"), "file.good\\(\\)");
    EXPECT_DEATH(SpriteSheet(QW_TEST_FIXTURES "/empty.txt"), "Util::File::validLength\\(file\\)");
    EXPECT_DEATH(SpriteSheet(QW_TEST_FIXTURES "/newlines.txt"), "!jsonString.empty\\(\\)");
}
} // namespace
