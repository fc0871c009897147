// The committed animation and sprite-sheet files against what the game
// asks of them, and - once the build has drawn the pictures - against the
// pictures themselves.

#include "Scrambler.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>
#include <picojson.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// Climbs two levels from the fixtures path and back down into Data, so a fixtures path of
// /src/tests/fixtures gives /src/Data. Moving the fixtures one level deeper would point each test
// here at the wrong folder.
const fs::path dataDir = fs::path(QW_TEST_FIXTURES).parent_path().parent_path() / "Data";
const fs::path textures = dataDir / "textures";

// Tests that open drawn pictures call this first and skip when the marker file is absent, so a
// checkout without generated pictures still runs the checks on the JSON files alone.
bool picturesBuilt()
{
    return fs::exists(dataDir / ".generated-pictures");
}

// Reports a parse error as a test failure but still returns a value, because the fatal ASSERT
// macros cannot be used in a function that returns something. A file that cannot be opened gives
// empty text, which does not parse and so is reported in the same way.
picojson::value readJson(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    picojson::value root;
    const std::string error = picojson::parse(root, text.str());
    EXPECT_TRUE(error.empty()) << path << ": " << error;
    return root;
}

// The fields of one animation file that the later picture checks need. The zero sizes and empty
// names remain when readAnimation gives up early, and an empty normalMap also means that the file
// names none.
struct Animation
{
    fs::path path;
    int frameCount = 0;
    unsigned frameWidth = 0, frameHeight = 0;
    std::string texture, normalMap;
};

// Searches all subfolders of the textures folder. Directory iteration has no fixed order, so the
// list is sorted to make failures appear in the same order on each run.
std::vector<fs::path> animationFiles()
{
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(textures))
        if (entry.path().extension() == ".vqa")
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Reads a file the way the game's reader would take it, and fails the test
// for everything the game would only report or misread.
Animation readAnimation(const fs::path& path)
{
    Animation a;
    a.path = path;
    const picojson::value root = readJson(path);
    if (!root.is<picojson::object>())
    {
        ADD_FAILURE() << path << ": root is not an object";
        return a;
    }
    const picojson::value& count = root.get("FrameCount");
    const picojson::value& size = root.get("FrameSize");
    const picojson::value& rate = root.get("FrameRate");
    const picojson::value& texture = root.get("Texture");
    EXPECT_TRUE(count.is<double>()) << path;
    EXPECT_TRUE(size.is<std::string>()) << path;
    EXPECT_TRUE(rate.is<double>() && rate.get<double>() >= 0.0) << path;
    EXPECT_TRUE(texture.is<std::string>()) << path;
    if (root.contains("NormalMap"))
    {
        EXPECT_TRUE(root.get("NormalMap").is<std::string>()) << path;
    }
    if (!count.is<double>() || !size.is<std::string>() || !texture.is<std::string>())
        return a;
    a.frameCount = static_cast<int>(count.get<double>());
    EXPECT_GE(a.frameCount, 1) << path;
    EXPECT_LE(a.frameCount, 255) << path;
    std::istringstream sizeText(size.get<std::string>());
    char comma = 0;
    sizeText >> a.frameWidth >> comma >> a.frameHeight;
    EXPECT_TRUE(comma == ',' && a.frameWidth > 0 && a.frameHeight > 0) << path << ": " << size.get<std::string>();
    a.texture = texture.get<std::string>();
    if (root.get("NormalMap").is<std::string>())
        a.normalMap = root.get("NormalMap").get<std::string>();
    if (root.contains("Animations"))
    {
        const picojson::value& list = root.get("Animations");
        EXPECT_TRUE(list.is<picojson::array>()) << path;
        if (list.is<picojson::array>())
            for (const picojson::value& range : list.get<picojson::array>())
            {
                EXPECT_TRUE(range.get("Name").is<std::string>() && range.get("Start").is<double>()
                            && range.get("End").is<double>() && range.get("Loop").is<bool>())
                    << path;
                const double start = range.get("Start").is<double>() ? range.get("Start").get<double>() : -1;
                const double end = range.get("End").is<double>() ? range.get("End").get<double>() : -1;
                // The sprite asserts start < count and end < count when a range is played.
                EXPECT_TRUE(start >= 0 && start <= end && end < a.frameCount) << path << ": " << start << ".." << end;
            }
    }
    return a;
}

// Like readJson, this records a failure and carries on, since a function that returns an image
// cannot use ASSERT. Callers therefore go on to compare sizes even after a failed load.
sf::Image load(const fs::path& path)
{
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile(path.string())) << path;
    return image;
}

// Unit vectors facing the viewer, and relief somewhere on what is drawn.
void expectRealNormals(const sf::Image& normals, const sf::Image& diffuse, const fs::path& path)
{
    // Both images are read at the coordinates of the normal map, so diffuse must be at least as
    // large as normals.
    std::size_t drawn = 0, tilted = 0, broken = 0;
    for (unsigned y = 0; y < normals.getSize().y; ++y)
        for (unsigned x = 0; x < normals.getSize().x; ++x)
        {
            // Pixels that are less than half opaque count as not drawn, so whatever the normal map
            // holds behind them is ignored.
            if (diffuse.getPixel(x, y).a < 128)
                continue;
            const sf::Color c = normals.getPixel(x, y);
            // Maps each channel from 0..255 to -1..1. The usual flat colour (128, 128, 255)
            // becomes about (0.004, 0.004, 1), which has length 1 and points at the viewer.
            const float nx = c.r / 127.5f - 1.f, ny = c.g / 127.5f - 1.f, nz = c.b / 127.5f - 1.f;
            const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            ++drawn;
            // The condition adds 0 or 1. The five percent tolerance on the length leaves room for
            // the rounding of 8-bit channels, while a normal lying in the picture plane or facing
            // away counts as broken whatever its length.
            broken += (len < 0.95f || len > 1.05f || nz <= 0.f);
            // A tilt above 0.1 means a red or green channel of at least 141 or at most 114, so
            // small rounding around the flat value 128 does not count as relief.
            tilted += (std::abs(nx) > 0.1f || std::abs(ny) > 0.1f);
        }
    EXPECT_EQ(broken, 0u) << path;
    // More than one drawn pixel in twenty must be tilted: with 1000 drawn, 51 pass and 50 do not.
    // The comparison is strict, so a picture with nothing drawn fails too, as 0 is not greater
    // than 0.
    EXPECT_GT(tilted, drawn / 20) << path << ": flat normal map";
}

// The result of readAnimation is dropped because the checks happen inside it. The emptiness check
// comes first, since a wrong folder with no animation files would otherwise let the loop pass
// without testing anything.
TEST(PictureData, EveryAnimationFileIsComplete)
{
    const std::vector<fs::path> paths = animationFiles();
    ASSERT_FALSE(paths.empty()) << textures;
    for (const fs::path& path : paths)
        readAnimation(path);
}

TEST(PictureData, AnimationFilesMeetWhatTheGameAssumes)
{
    struct Case
    {
        const char* file;
        int minFrames, maxFrames;
        unsigned width, height; // 0: any
    };
    // The heroine plays frames 17..31 unconditionally; the loading screen
    // forces the run figure to five frames; the glows are never started, so
    // their only frame must be the whole texture (checked below).
    const Case cases[] = {
        {"characters/playerOne.vqa", 32, 255, 40, 64}, {"characters/playerOneRun.vqa", 1, 5, 0, 0},
        {"characters/enemy_1.vqa", 1, 255, 43, 64},    {"characters/enemy_13.vqa", 1, 255, 43, 64},
        {"map/item_collected.vqa", 1, 1, 0, 0},        {"map/megaPowerUpFx.vqa", 1, 1, 0, 0},
        {"map/ForceFieldFx.vqa", 1, 1, 0, 0},          {"blocks/none.vqa", 1, 255, 64, 64},
        {"itemObjects/none.vqa", 1, 255, 64, 64},      {"itemObjects/itemObject17.vqa", 1, 255, 64, 64},
    };
    for (const Case& c : cases)
    {
        const Animation a = readAnimation(textures / c.file);
        EXPECT_GE(a.frameCount, c.minFrames) << c.file;
        EXPECT_LE(a.frameCount, c.maxFrames) << c.file;
        if (c.width)
        {
            EXPECT_EQ(sf::Vector2u(a.frameWidth, a.frameHeight), sf::Vector2u(c.width, c.height)) << c.file;
        }
    }
}

TEST(PictureData, TexturesHoldEveryFrameAndMatchTheirNormalMaps)
{
    if (!picturesBuilt())
        GTEST_SKIP() << "the build has not drawn the pictures";
    for (const fs::path& path : animationFiles())
    {
        const Animation a = readAnimation(path);
        const fs::path folder = path.parent_path();
        ASSERT_TRUE(fs::exists(folder / a.texture)) << path;
        const sf::Image diffuse = load(folder / a.texture);
        // Whole frames only: a 400 x 128 sheet with 40 x 64 frames gives 10 columns and 2 rows,
        // room for 20 frames.
        const unsigned columns = diffuse.getSize().x / a.frameWidth, rows = diffuse.getSize().y / a.frameHeight;
        EXPECT_GE(columns, 1u) << path;
        EXPECT_GE(columns * rows, static_cast<unsigned>(a.frameCount)) << path;
        // Stepping moves one frame right and wraps when the next would not
        // fit, so the width must be a whole number of frames.
        EXPECT_EQ(diffuse.getSize().x % a.frameWidth, 0u) << path;
        // Applies to animation files lying directly in a folder named map, not to those in its
        // subfolders. There the texture must be exactly one frame in size.
        if (path.parent_path().filename() == "map")
        {
            EXPECT_EQ(diffuse.getSize(), sf::Vector2u(a.frameWidth, a.frameHeight)) << path;
        }
        if (!a.normalMap.empty())
        {
            const sf::Image normals = load(folder / a.normalMap);
            // Fatal on purpose: expectRealNormals reads both images at the same coordinates, so it
            // must not run when their sizes differ.
            ASSERT_EQ(normals.getSize(), diffuse.getSize()) << path;
            expectRealNormals(normals, diffuse, path);
        }
    }
}

TEST(PictureData, RearDetailSheetsFitTheirAtlases)
{
    struct Case
    {
        const char* sheet;
        const char* image;
        std::size_t maxFrames;
    };
    const Case cases[] = {{"rear_detail_ground.json", "rear_detail_ground.png", 76},
                          {"rear_detail_roof.json", "rear_detail_roof.png", 255}};
    const fs::path folder = textures / "map" / "rear_detail";
    for (const Case& c : cases)
    {
        const picojson::value root = readJson(folder / c.sheet);
        ASSERT_TRUE(root.get("meta").get("image").is<std::string>()) << c.sheet;
        EXPECT_EQ(root.get("meta").get("image").get<std::string>(), c.image);
        ASSERT_TRUE(root.get("frames").is<picojson::array>()) << c.sheet;
        const picojson::array& frames = root.get("frames").get<picojson::array>();
        EXPECT_FALSE(frames.empty());
        EXPECT_LE(frames.size(), c.maxFrames) << c.sheet;
        sf::Vector2u atlas;
        if (picturesBuilt())
        {
            atlas = load(folder / c.image).getSize();
            const std::string image = c.image;
            EXPECT_EQ(load(folder / (image.substr(0, image.size() - 4) + "_normal.png")).getSize(), atlas);
        }
        std::set<std::string> names;
        for (const picojson::value& f : frames)
        {
            ASSERT_TRUE(f.get("filename").is<std::string>()) << c.sheet;
            const std::string name = f.get("filename").get<std::string>();
            EXPECT_TRUE(names.insert(name).second) << c.sheet << ": " << name << " twice (lookups take the first)";
            const picojson::value& r = f.get("frame");
            ASSERT_TRUE(r.get("x").is<double>() && r.get("y").is<double>() && r.get("w").is<double>()
                        && r.get("h").is<double>())
                << name;
            EXPECT_GT(r.get("w").get<double>(), 0.0) << name;
            EXPECT_GT(r.get("h").get<double>(), 0.0) << name;
            if (picturesBuilt())
            {
                EXPECT_LE(r.get("x").get<double>() + r.get("w").get<double>(), atlas.x) << name;
                EXPECT_LE(r.get("y").get<double>() + r.get("h").get<double>(), atlas.y) << name;
            }
        }
    }
}

TEST(PictureData, ShippedBackgroundsRestoreToFullScreenPairs)
{
    if (!picturesBuilt())
        GTEST_SKIP() << "the build has not drawn the pictures";
    // Twenty numbered rooms plus three named ones make 23 backgrounds, each with a colour and a
    // normal picture, so 46 files are restored below.
    std::vector<std::string> names;
    for (int n = 1; n <= 20; ++n)
        names.push_back("room_background_" + std::to_string(n));
    names.push_back("exit_room_1010_1_background");
    names.push_back("temple_room_1010_1_background");
    names.push_back("temple_room_0101_1_background");
    const fs::path folder = textures / "map" / "backgrounds";
    for (const std::string& name : names)
        for (const std::string& file : {name + ".jpg", name + "_normal.jpg"})
        {
            // Shipped scrambled only: a plain copy would be used and then
            // deleted by the room build.
            EXPECT_FALSE(fs::exists(folder / file)) << file;
            std::ifstream in(folder / (file + ".vqy"), std::ios::binary);
            ASSERT_TRUE(in) << file;
            const Scrambler::Bytes scrambled{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            Scrambler::Bytes plain;
            // The restored bytes are decoded straight from memory, so no plain copy is written to
            // the folder that was just checked for one.
            ASSERT_TRUE(Scrambler::restore(scrambled, plain)) << file;
            sf::Image image;
            ASSERT_TRUE(image.loadFromMemory(plain.data(), plain.size())) << file;
            EXPECT_EQ(image.getSize(), sf::Vector2u(1920, 1080)) << file;
        }
}

TEST(PictureData, BrickFamiliesAreCompleteWithNormalMaps)
{
    if (!picturesBuilt())
        GTEST_SKIP() << "the build has not drawn the pictures";
    struct Family
    {
        const char* folder;
        const char* prefix;
        int count;
    };
    const Family families[] = {
        {"bricks", "room_brick_std_", 40},           {"bricks_ceiling", "room_brick_ceiling_", 22},
        {"bricks_floor", "room_brick_floor_", 26},   {"bricks_column", "room_brick_column_", 23},
        {"bricks_cave", "room_brick_cave_top_", 8},  {"bricks_cave", "room_brick_cave_down_", 8},
        {"bricks_cave", "room_brick_cave_left_", 8}, {"bricks_cave", "room_brick_cave_right_", 8}};
    for (const Family& f : families)
        for (int n = 1; n <= f.count; ++n)
        {
            const fs::path base = textures / "map" / f.folder / (f.prefix + std::to_string(n));
            const sf::Image diffuse = load(base.string() + ".png");
            EXPECT_EQ(load(base.string() + "_normal.png").getSize(), diffuse.getSize()) << base;
        }
    const sf::Image blocks = load(textures / "blocks" / "block_generic_diffuse.png");
    expectRealNormals(load(textures / "blocks" / "block_generic_normal.png"), blocks, "block_generic_normal.png");
    EXPECT_GE((blocks.getSize().x / 64) * (blocks.getSize().y / 64), 36u);
    EXPECT_EQ(load(textures / "blocks" / "block_generic_normal.png").getSize(), blocks.getSize());
}
TEST(PictureData, HudPicturesHaveTheSizesTheHudCrops)
{
    if (!picturesBuilt())
        GTEST_SKIP() << "the build has not drawn the pictures";
    struct Case
    {
        const char* file;
        unsigned minWidth, minHeight;
        bool exact;
    };
    // The bar is cropped to 200 x 33 at full health, the marks to 30 per
    // upgrade (four at most) by 9, and the damage frame covers the view.
    const Case cases[] = {
        {"hud_health_bar.png", 200, 33, false},
        {"hud_health_bar_max.png", 120, 9, false},
        {"player_damage_frame_blood.png", 1920, 1080, true},
    };
    for (const Case& c : cases)
    {
        const sf::Vector2u size = load(textures / "ui" / c.file).getSize();
        EXPECT_GE(size.x, c.minWidth) << c.file;
        EXPECT_GE(size.y, c.minHeight) << c.file;
        if (c.exact)
        {
            EXPECT_EQ(size, sf::Vector2u(c.minWidth, c.minHeight)) << c.file;
        }
    }
}
} // namespace
