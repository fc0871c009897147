// Caches and shader programs need a GL context, so they live with the
// window tests.

#include "FontResource.hpp"
#include "NeedsDisplay.hpp"
#include "PicturePrefetch.hpp"
#include "Scene.hpp"
#include "ShaderResource.hpp"
#include "TestFiles.hpp"
#include "TextureResource.hpp"
#include "Util.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class GlTest : public testing::Test
{
protected:
    void SetUp() override { QW_SKIP_WITHOUT_DISPLAY(); }
};

using ResourceTest = GlTest;
using ShaderTest = GlTest;

TEST_F(ResourceTest, FontsAreSharedAndMissingOnesFallBack)
{
    FontResource fonts;
    const std::string vera = "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf";
    // Comparing addresses rather than contents shows that the second call loads nothing new and
    // returns the cached object.
    EXPECT_EQ(&fonts.get(vera), &fonts.get(vera));
    sf::Font& missing = fonts.get("/nonexistent/font.ttf");
    // The fallback is cached under its own path like a real font, so both calls give one object,
    // distinct from the loaded font.
    EXPECT_EQ(&missing, &fonts.get("/nonexistent/font.ttf"));
    EXPECT_NE(&missing, &fonts.get(vera));
    // The built-in font really draws.
    EXPECT_GT(missing.getGlyph('A', 30, false).advance, 0.f);
}

TEST_F(ResourceTest, MissingTextureIsFlatNormalAndNotRetried)
{
    TextureResource textures;
    const fs::path path = tempPath("qw_late", ".png");
    fs::remove(path);
    sf::Texture& first = textures.get(path.string());
    ASSERT_EQ(first.getSize(), sf::Vector2u(20, 20));
    const sf::Image image = first.copyToImage();
    for (unsigned y = 0; y < 20; ++y)
        for (unsigned x = 0; x < 20; ++x)
            ASSERT_EQ(image.getPixel(x, y), sf::Color(127, 127, 255, 255));

    // The file turning up later changes nothing: the path is never read again.
    sf::Image red;
    red.create(4, 4, sf::Color::Red);
    ASSERT_TRUE(red.saveToFile(path.string()));
    sf::Texture& second = textures.get(path.string());
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.getSize(), sf::Vector2u(20, 20));

    // A fresh cache does read it.
    TextureResource other;
    EXPECT_EQ(other.get(path.string()).getSize(), sf::Vector2u(4, 4));
    fs::remove(path);

    EXPECT_EQ(textures.get("").getSize(), sf::Vector2u(20, 20));
    EXPECT_EQ(&textures.get(""), &textures.get(""));
}

bool samePixels(const sf::Texture& a, const sf::Texture& b)
{
    const sf::Image left = a.copyToImage();
    const sf::Image right = b.copyToImage();
    return left.getSize() == right.getSize()
           && std::equal(left.getPixelsPtr(), left.getPixelsPtr() + left.getSize().x * left.getSize().y * 4,
                         right.getPixelsPtr());
}

// Pictures decoded on other threads end up as the same textures as pictures
// loaded on the spot; only a picture whose data breaks after a sound header
// keeps the size that header gave.
TEST_F(ResourceTest, PicturesDecodedOnOtherThreadsMatchPlainLoading)
{
    const TempFolder scratch("qw_decode");
    const fs::path& folder = scratch.path();
    const fs::path ui = fs::path(QW_SOURCE_DIR) / "Data/textures/ui";
    sf::Image small;
    small.create(3, 5, sf::Color(1, 2, 3, 4));
    small.setPixel(2, 4, sf::Color::Red);
    ASSERT_TRUE(small.saveToFile((folder / "small.png").string()));
    {
        std::ofstream text(folder / "notes.png");
        text << "not a picture";
    }
    {
        // A real header, then the data cut off.
        const std::string whole = readFile(folder / "small.png");
        std::ofstream broken(folder / "broken.png", std::ios::binary);
        broken << whole.substr(0, 33) << "garbage";
    }
    const std::vector<fs::path> paths = {ui / "player_damage_frame_blood.png",
                                         ui / "background_title.jpg",
                                         ui / "hud_lives_symbol.png",
                                         folder / "small.png",
                                         folder / "notes.png",
                                         folder / "missing.png",
                                         folder};

    TextureResource plain;
    TextureResource decoding;
    decoding.startDecoding();
    std::vector<sf::Texture*> handedOut;
    for (const fs::path& path : paths)
    {
        handedOut.push_back(&decoding.get(path.string()));
        EXPECT_EQ(handedOut.back()->getSize(), plain.get(path.string()).getSize()) << path << ": sized at once";
    }
    sf::Texture& broken = decoding.get((folder / "broken.png").string());
    EXPECT_EQ(broken.getSize(), sf::Vector2u(3, 5));
    // A copy made before the end holds the whole picture.
    const sf::Texture copy = decoding.getFilled(paths[3].string());
    EXPECT_TRUE(samePixels(copy, plain.get(paths[3].string())));
    decoding.finishDecoding();

    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        EXPECT_EQ(&decoding.get(paths[i].string()), handedOut[i]) << paths[i];
        EXPECT_TRUE(samePixels(*handedOut[i], plain.get(paths[i].string()))) << paths[i];
    }
    const sf::Image flat = broken.copyToImage();
    for (unsigned y = 0; y < 5; ++y)
        for (unsigned x = 0; x < 3; ++x)
            EXPECT_EQ(flat.getPixel(x, y), TextureResource::DefaultColour);

    // Once finished, pictures load on the spot again.
    ASSERT_TRUE(small.saveToFile((folder / "later.png").string()));
    EXPECT_TRUE(samePixels(decoding.get((folder / "later.png").string()), plain.get((folder / "small.png").string())));
}

// Damaged pictures found in players' data: one whose bit depth PNG does not
// allow ended the program inside the decoder, one whose header declares
// 16384 x 16384 had the cache allocate gigabytes. Both are refused by name
// and become the default texture, whether the cache decodes on the spot or
// on other threads.
TEST_F(ResourceTest, DamagedPicturesAreRefusedBeforeTheyDecode)
{
    const fs::path found = fs::path(QW_SOURCE_DIR) / "tests/fuzz/seeds/picture_header";
    for (const bool deferred : {false, true})
    {
        TextureResource textures;
        if (deferred)
            textures.startDecoding();
        for (const char* name : {"depth_4_colour_type_6.png", "declares_16384_square.png"})
        {
            const std::string path = (found / name).string();
            testing::internal::CaptureStderr();
            const sf::Texture& texture = textures.get(path);
            const std::string errors = testing::internal::GetCapturedStderr();
            EXPECT_NE(errors.find("Picture " + path + " refused: "), std::string::npos) << errors;
            EXPECT_EQ(texture.getSize(), sf::Vector2u(20, 20)) << name << (deferred ? ", decoding" : "");
        }
        textures.finishDecoding();
        EXPECT_EQ(textures.get((found / "depth_4_colour_type_6.png").string()).copyToImage().getPixel(3, 3),
                  TextureResource::DefaultColour);
    }
}

// A picture loaded before the cache exists (the title's, made a texture on
// its own thread while the window opens) is the one the cache's first load
// of that path gives, taken once, and drawn in any context; one that could
// not be loaded is the default, its failure said once.
TEST_F(ResourceTest, PictureLoadedAheadIsTheCachesFirstLoad)
{
    const TempFolder scratch("qw_ahead");
    const fs::path& folder = scratch.path();
    sf::Image picture;
    picture.create(6, 4, sf::Color(10, 20, 30));
    picture.setPixel(5, 3, sf::Color::Green);
    const std::string ahead = (folder / "ahead.png").string();
    ASSERT_TRUE(picture.saveToFile(ahead));
    PicturePrefetch::start(ahead);

    TextureResource textures;
    const sf::Texture& texture = textures.get(ahead);
    ASSERT_EQ(texture.getSize(), sf::Vector2u(6, 4));
    EXPECT_EQ(texture.copyToImage().getPixel(5, 3), sf::Color::Green);
    EXPECT_FALSE(PicturePrefetch::take(ahead).started) << "handed over once";
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(6, 4));
    target.clear();
    target.draw(sf::Sprite(texture));
    target.display();
    EXPECT_EQ(target.getTexture().copyToImage().getPixel(5, 3), sf::Color::Green) << "drawn in a context of its own";

    const fs::path seeds = fs::path(QW_SOURCE_DIR) / "tests/fuzz/seeds/picture_header";
    for (const std::string& failing :
         {(seeds / "depth_4_colour_type_6.png").string(), (folder / "missing.png").string()})
    {
        testing::internal::CaptureStderr();
        PicturePrefetch::start(failing);
        const sf::Vector2u size = textures.get(failing).getSize();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(size, sf::Vector2u(20, 20)) << failing << ": the default";
        const std::size_t first = errors.find(failing);
        EXPECT_NE(first, std::string::npos) << errors;
        EXPECT_EQ(errors.find(failing, first + 1), std::string::npos) << "said once: " << errors;
    }
}

TEST_F(ResourceTest, CentreOriginSnapsToWholePixels)
{
    FontResource fonts;
    sf::Text text("Loading ...", fonts.get("/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf"), 31);
    // The bounds can be read after this call because local bounds do not depend on the origin.
    Util::Position::centreOrigin(text);
    const sf::FloatRect bounds = text.getLocalBounds();
    // Half of an odd size is rounded down: a width of 101 gives 50, not 50.5. A half-pixel origin
    // would put the glyphs between pixels and blur them.
    EXPECT_EQ(text.getOrigin(), sf::Vector2f(std::floor(bounds.width / 2.f), std::floor(bounds.height / 2.f)));
}

TEST_F(ShaderTest, EveryProgramCompiles)
{
    ASSERT_TRUE(sf::Shader::isAvailable());
    // Types 0 to 5 have both a vertex and a fragment stage. Type 6 has just a fragment stage and
    // is compiled separately below.
    for (int type = 0; type <= 5; ++type)
    {
        sf::Shader shader;
        EXPECT_TRUE(shader.loadFromMemory(ShaderResource::vertexSource(type), ShaderResource::fragmentSource(type)))
            << "type " << type;
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test. GLSL wants the version directive ahead of all other statements.
        EXPECT_EQ(ShaderResource::vertexSource(type).rfind("#version 120\n", 0), 0u);
    }
    sf::Shader blur;
    EXPECT_TRUE(blur.loadFromMemory(ShaderResource::fragmentSource(6), sf::Shader::Fragment));
    EXPECT_TRUE(ShaderResource::vertexSource(6).empty());
}

TEST_F(ShaderTest, ProgramsAreBuiltOnceAndUnknownTypesAreEmpty)
{
    ShaderResource shaders;
    EXPECT_EQ(shaders.get(2), shaders.get(2));
    // An unknown type yields a real, cached object rather than null. Nothing was ever loaded into
    // it, hence the native handle of 0.
    sf::Shader* unknown = shaders.get(7);
    EXPECT_EQ(unknown, shaders.get(7));
    EXPECT_EQ(unknown->getNativeHandle(), 0u);
    EXPECT_NE(shaders.get(6)->getNativeHandle(), 0u);
}

// Draws a 64 x 64 white quad lit by the given setup and returns the centre pixel.
class LitQuad
{
public:
    LitQuad()
    {
        // White texels multiply by one, so the pixel read back is the light itself, scaled by the
        // vertex colour where the program uses it.
        white.create(64, 64, sf::Color::White);
        diffuse.loadFromImage(white);
        sf::Image flat;
        flat.create(64, 64, sf::Color(127, 127, 255));
        normal.loadFromImage(flat);
        target.create(64, 64);
    }

    // Sets every lighting uniform again before drawing, because a cached program keeps the values
    // of the previous call. Slot 0 alone carries a light and the other five are black, so the
    // result depends on the arguments alone. The range must not be zero, since its reciprocal is
    // sent.
    sf::Color centre(ShaderResource& shaders, int type, sf::Color vertexColour, const sf::Glsl::Vec3& ambient,
                     const sf::Glsl::Vec3& lightPosition, const sf::Glsl::Vec3& lightColour, float range)
    {
        sf::Shader& shader = *shaders.get(type);
        // sf::Shader remembers the texture's address rather than copying it, so both textures are
        // members that outlive the draw call.
        shader.setUniform("u_diffuseMap", diffuse);
        shader.setUniform("u_normalMap", normal);
        shader.setUniform("u_ambientColour", ambient);
        // A black sun keeps directional light out of the result.
        shader.setUniform("u_directionalLightColour", sf::Glsl::Vec3(0.f, 0.f, 0.f));
        shader.setUniform("u_directionalLightDirection", sf::Glsl::Vec3(0.f, 0.f, 1.f));
        shader.setUniform("u_inverseWorldViewMatrix", sf::Glsl::Mat4(sf::Transform::Identity));
        // Light 0 sits in row 0 of the first matrices.
        const sf::Transform positions(lightPosition.x, lightPosition.y, lightPosition.z, 0, 0, 0, 0, 0, 0);
        const sf::Transform colours(lightColour.x, lightColour.y, lightColour.z, 0, 0, 0, 0, 0, 0);
        // sf::Transform stores its third column as the fourth column of the 4 x 4 matrix. A
        // light's z therefore arrives in column 3 counting from 0, while x and y are in columns 0
        // and 1.
        shader.setUniform("u_pointLightPositionsFirst", sf::Glsl::Mat4(positions));
        shader.setUniform("u_pointLightPositionsSecond", sf::Glsl::Mat4(sf::Transform(0, 0, 0, 0, 0, 0, 0, 0, 0)));
        shader.setUniform("u_pointLightColoursFirst", sf::Glsl::Mat4(colours));
        // The nine zeros are needed: a default sf::Transform is the identity, whose rows would
        // read as a red, a green and a blue light.
        shader.setUniform("u_pointLightColoursSecond", sf::Glsl::Mat4(sf::Transform(0, 0, 0, 0, 0, 0, 0, 0, 0)));
        // A range of 100 is sent as 0.01. Unused slots get 1, the value an empty slot has in
        // referenceColour as well.
        shader.setUniform("u_inverseRangesFirst", sf::Glsl::Vec3(1.f / range, 1.f, 1.f));
        shader.setUniform("u_inverseRangesSecond", sf::Glsl::Vec3(1.f, 1.f, 1.f));
        shader.setUniform("u_textureOffset", 0.f);

        sf::Sprite sprite(diffuse);
        // The sprite's colour becomes the colour of its four vertices, which is how the tint
        // reaches the program.
        sprite.setColor(vertexColour);
        target.clear(sf::Color::Black);
        target.draw(sprite, &shader);
        // The texture holds the finished picture only after display(), so it must come before the
        // copy.
        target.display();
        return target.getTexture().copyToImage().getPixel(32, 32);
    }

private:
    sf::Image white;
    sf::Texture diffuse;
    sf::Texture normal;
    sf::RenderTexture target;
};

TEST_F(ShaderTest, LightingFollowsAmbientFalloffAndVertexColour)
{
    ShaderResource shaders;
    LitQuad quad;
    const sf::Glsl::Vec3 black(0.f, 0.f, 0.f);
    const sf::Glsl::Vec3 white(1.f, 1.f, 1.f);
    // Pixel (32, 32) is drawn at the pixel centre (32.5, 31.5) in a flipped target;
    // put the light straight above it.
    const float cx = 32.5f, cy = 31.5f;

    // Ambient white, every light black: the picture unchanged.
    sf::Color c = quad.centre(shaders, 1, sf::Color::White, white, {cx, cy, 10.f}, black, 100.f);
    // Exact equality is fair here: 1 times 1 plus nothing leaves no rounding.
    EXPECT_EQ(c, sf::Color::White);
    // With VERTEX_MULTIPLY the vertex colour scales it.
    c = quad.centre(shaders, 2, sf::Color(128, 255, 255), white, {cx, cy, 10.f}, black, 100.f);
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 255);

    // A white light at half its range straight above: falloff 0.75.
    c = quad.centre(shaders, 1, sf::Color::White, black, {cx, cy, 50.f}, white, 100.f);
    // The falloff is 1 - (50 / 100)² = 0.75, and 0.75 * 255 is 191.25. The margin of 3 takes up
    // rounding and the slight tilt of the flat normal.
    EXPECT_NEAR(c.r, 191, 3);
    // At or beyond its range it adds nothing.
    c = quad.centre(shaders, 1, sf::Color::White, black, {cx, cy, 100.f}, white, 100.f);
    // 1 - (100 / 100)² is exactly 0, so no margin is needed.
    EXPECT_EQ(c.r, 0);
}
} // namespace

namespace
{
// Lighting off draws the plain diffuse colour through the same program
// objects, rebuilt in place, and on again lights as before.
TEST_F(ShaderTest, LightingOffShowsThePlainColourInTheSamePrograms)
{
    ShaderResource shaders;
    LitQuad quad;
    const sf::Glsl::Vec3 black(0.f, 0.f, 0.f);
    // Taken before the switch, to show afterwards that drawables holding this pointer need not
    // fetch it again.
    sf::Shader* const tinted = shaders.get(2);
    EXPECT_EQ(quad.centre(shaders, 2, sf::Color(128, 255, 255), black, {0.f, 0.f, 10.f}, black, 100.f),
              sf::Color::Black)
        << "lit: no light, no ambient";

    shaders.setLighting(false);
    EXPECT_FALSE(shaders.isLit());
    EXPECT_EQ(shaders.get(2), tinted);
    // Ambient and light are both black, so the 128 can come only from the white texel times the
    // vertex colour. centre() sends every uniform afresh, so nothing set before the rebuild is
    // relied on.
    const sf::Color plain = quad.centre(shaders, 2, sf::Color(128, 255, 255), black, {0.f, 0.f, 10.f}, black, 100.f);
    EXPECT_NEAR(plain.r, 128, 2);
    EXPECT_EQ(plain.g, 255);
    // Built while off: plain too.
    EXPECT_EQ(quad.centre(shaders, 1, sf::Color::White, black, {0.f, 0.f, 10.f}, black, 100.f), sf::Color::White);

    shaders.setLighting(true);
    // Black again for the same arguments, so the lit program is back and not just the flag.
    EXPECT_EQ(quad.centre(shaders, 2, sf::Color(128, 255, 255), black, {0.f, 0.f, 10.f}, black, 100.f),
              sf::Color::Black);
    EXPECT_NE(shaders.get(6)->getNativeHandle(), 0u) << "the blur is not a lighting program";
}
} // namespace

namespace
{
// The lighting as the formula gives it, every one of the six slots evaluated:
// what the programs must draw however they are made faster.
// A ramp of colours: red and green rise with x and y, blue falls with x.
struct ColourRamp
{
    // blueFall is the drop in blue for each pixel to the right.
    unsigned red, green, blue, blueFall;
};
// Normals tilted by a wave along x and another along y.
struct NormalWaves
{
    // alongX and alongY are radians per pixel. tilt is the largest sideways part of the normal
    // along either axis.
    float alongX, alongY, tilt;
};

// A picture with every pixel its own colour and normal.
void paintPicture(sf::Image& colours, sf::Image& normals, unsigned side, ColourRamp ramp, NormalWaves waves)
{
    colours.create(side, side);
    normals.create(side, side);
    // Maps -1..1 to 0..255 and cuts off the fraction, so 0 becomes 127, as in the flat normal map.
    const auto byte = [](float v) { return static_cast<sf::Uint8>((v * 0.5f + 0.5f) * 255.f); };
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x)
        {
            // The casts would wrap outside 0..255, so start values and side must fit together.
            // With {90, 60, 200, 1} and a side of 96, red ends at 185, green at 155 and blue at
            // 105.
            colours.setPixel(x, y,
                             sf::Color(static_cast<sf::Uint8>(ramp.red + x), static_cast<sf::Uint8>(ramp.green + y),
                                       static_cast<sf::Uint8>(ramp.blue - ramp.blueFall * x)));
            const float nx = std::sin(x * waves.alongX) * waves.tilt, ny = std::cos(y * waves.alongY) * waves.tilt;
            // Makes the normal one unit long. With a tilt of 0.6 the sideways squares reach at
            // most 0.72, leaving z at 0.53 or more; the clamp keeps a tilt above 0.7 from taking
            // the root of a negative number.
            const float nz = std::sqrt(std::max(0.f, 1.f - nx * nx - ny * ny));
            normals.setPixel(x, y, sf::Color(byte(nx), byte(ny), byte(nz)));
        }
}

struct ReferenceLight
{
    // The position is in pixels, with z as the height above the picture. The light has faded to
    // nothing at a distance of range.
    sf::Vector3f position, colour;
    float range;
};

// Lights one pixel on the CPU: texel times ambient, then diffuse and highlight of six light slots
// and the sun, and the vertex colour last. It takes the raw texels, so the drawn sprite must map
// one texel to one pixel for the results to agree.
sf::Color referenceColour(sf::Vector2f at, sf::Color diffuseTexel, sf::Color normalTexel, bool bump, bool specular,
                          sf::Color vertex, sf::Vector3f ambient, sf::Vector3f sunDirection, sf::Vector3f sunColour,
                          const std::vector<ReferenceLight>& lights)
{
    const auto dot = [](sf::Vector3f a, sf::Vector3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const sf::Vector3f d(diffuseTexel.r / 255.f, diffuseTexel.g / 255.f, diffuseTexel.b / 255.f);
    // The decoded normal is used at the length its bytes give, without normalising. Without bump
    // mapping the surface faces straight up and the texel is ignored.
    const sf::Vector3f n = bump ? sf::Vector3f(normalTexel.r / 255.f * 2.f - 1.f, normalTexel.g / 255.f * 2.f - 1.f,
                                               normalTexel.b / 255.f * 2.f - 1.f)
                                : sf::Vector3f(0.f, 0.f, 1.f);
    sf::Vector3f colour(d.x * ambient.x, d.y * ambient.y, d.z * ambient.z);
    const auto add = [&](sf::Vector3f towards, sf::Vector3f lightColour, float falloff) {
        // The highlight below is white and not scaled by the light's colour, so without this test
        // a black light would still make the surface shine.
        if (dot(lightColour, lightColour) <= 0.f)
            return;
        // Only the direction is brought to unit length. The callers pass it unnormalised because
        // the distance is needed for the falloff.
        const float facing = dot(n, towards) / std::sqrt(dot(towards, towards));
        // A light behind the surface gives a negative facing, which would darken the pixel if it
        // were not cut to zero.
        const float diffuse = std::max(facing, 0.f) * falloff;
        colour += sf::Vector3f(lightColour.x * d.x, lightColour.y * d.y, lightColour.z * d.z) * diffuse;
        if (specular)
        {
            // The power of 96 keeps the highlight tight: facing 0.99 gives about 0.38, halved to
            // 0.19, and facing 0.9 gives almost nothing. The upper clamp is there because the
            // decoded normal can be slightly longer than one.
            const float highlight = std::pow(std::min(std::max(facing, 0.f), 1.f), 96.f) * falloff * 0.5f;
            colour += sf::Vector3f(highlight, highlight, highlight);
        }
    };
    // Runs over six slots whatever the number of lights: missing ones count as black, and a
    // seventh is ignored.
    for (std::size_t i = 0; i < 6; ++i)
    {
        // An empty slot: black, at the origin, inverse range 1.
        const ReferenceLight light = i < lights.size() ? lights[i] : ReferenceLight{{}, {}, 1.f};
        const sf::Vector3f towards(light.position.x - at.x, light.position.y - at.y, light.position.z);
        // Squared distance over squared range, so no root is needed. A light of range 90 at
        // distance 45 gives 0.25 and a falloff of 0.75.
        const float reach = dot(towards, towards) / (light.range * light.range);
        add(towards, light.colour, std::min(std::max(1.f - reach, 0.f), 1.f));
    }
    // The sun has no distance, hence the fixed falloff of 1. Its direction may have any length but
    // zero, as add() divides by it.
    add(sunDirection, sunColour, 1.f);
    // The vertex colour multiplies before the target clamps.
    const auto channel = [](float v, sf::Uint8 tint) { return std::min(std::max(v * tint, 0.f), 255.f); };
    // A sum of 1.5 with a tint of 120 gives 180; clamping to 1 first would give 120. Rounding to
    // the nearest value follows what a render target does when it stores a colour.
    return sf::Color(static_cast<sf::Uint8>(std::lround(channel(colour.x, vertex.r))),
                     static_cast<sf::Uint8>(std::lround(channel(colour.y, vertex.g))),
                     static_cast<sf::Uint8>(std::lround(channel(colour.z, vertex.b))));
}

// A picture with every pixel its own colour and normal, lit by seven lights
// (the seventh never reaches the programs), compared pixel by pixel with the
// formula.
TEST_F(ShaderTest, LitPicturesMatchTheFormulaForEverySlot)
{
    const unsigned side = 96;
    sf::Image colours, normals;
    paintPicture(colours, normals, side, {90, 60, 200, 1}, {0.2f, 0.15f, 0.6f});
    sf::Texture diffuse, normal;
    ASSERT_TRUE(diffuse.loadFromImage(colours));
    ASSERT_TRUE(normal.loadFromImage(normals));

    const std::vector<ReferenceLight> lights = {
        {{10.f, 10.f, 20.f}, {0.9f, 0.4f, 0.2f}, 90.f},  {{80.f, 20.f, 12.f}, {0.2f, 0.8f, 0.3f}, 60.f},
        {{50.f, 50.f, 30.f}, {0.f, 0.f, 0.f}, 200.f},    {{30.f, 85.f, 15.f}, {0.3f, 0.3f, 1.f}, 70.f},
        {{90.f, 90.f, 40.f}, {0.6f, 0.6f, 0.6f}, 120.f}, {{48.f, 5.f, 8.f}, {1.f, 1.f, 0.5f}, 40.f},
        {{48.f, 48.f, 10.f}, {1.f, 1.f, 1.f}, 500.f}, // a seventh: not sent
    };
    const sf::Vector3f ambient(0.15f, 0.12f, 0.2f), sunColour(0.05f, 0.1f, 0.3f);

    struct Case
    {
        int type;
        bool bump, specular;
        sf::Color vertex;
    };
    const Case cases[] = {
        {ShaderResource::NormalMapped, true, false, sf::Color::White},
        {ShaderResource::NormalMappedTinted, true, true, sf::Color(200, 255, 120)},
        {ShaderResource::VertexColourSpecular, false, true, sf::Color(255, 180, 255)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("type " + std::to_string(c.type));
        ShaderResource shaders;
        sf::Shader* shader = shaders.get(c.type);
        Scene scene;
        scene.addShader(shader);
        scene.setAmbientColour(ambient);
        scene.getSun().setColour(sunColour);
        for (const ReferenceLight& light : lights)
            scene.addLight(light.colour, light.range)->setPosition(light.position);
        scene.update();
        shader->setUniform("u_diffuseMap", diffuse);
        shader->setUniform("u_normalMap", normal);

        sf::RenderTexture target;
        ASSERT_TRUE(target.create(side, side));
        sf::Sprite sprite(diffuse);
        sprite.setColor(c.vertex);
        target.clear(sf::Color::Black);
        target.draw(sprite, shader);
        target.display();
        const sf::Image drawn = target.getTexture().copyToImage();

        int largest = 0;
        for (unsigned y = 0; y < side; y += 5)
            for (unsigned x = 0; x < side; x += 5)
            {
                const sf::Color expected = referenceColour(
                    {x + 0.5f, y + 0.5f}, colours.getPixel(x, y), normals.getPixel(x, y), c.bump, c.specular, c.vertex,
                    ambient, scene.getSunDirection(), sunColour, {lights.begin(), lights.begin() + 6});
                const sf::Color got = drawn.getPixel(x, y);
                largest = std::max({largest, std::abs(got.r - expected.r), std::abs(got.g - expected.g),
                                    std::abs(got.b - expected.b)});
            }
        EXPECT_LE(largest, 2);
    }
}

// The programs made for fewer lights: with the first n lights in their
// slots they draw what the formula gives for those n lights.
TEST_F(ShaderTest, ProgramsForFewerLightsMatchTheFormula)
{
    const unsigned side = 64;
    sf::Image colours, normals;
    paintPicture(colours, normals, side, {120, 90, 220, 2}, {0.3f, 0.2f, 0.5f});
    sf::Texture diffuse, normal;
    ASSERT_TRUE(diffuse.loadFromImage(colours));
    ASSERT_TRUE(normal.loadFromImage(normals));
    const std::vector<ReferenceLight> lights = {
        {{8.f, 8.f, 16.f}, {0.9f, 0.4f, 0.2f}, 70.f},   {{56.f, 12.f, 10.f}, {0.2f, 0.8f, 0.3f}, 50.f},
        {{32.f, 32.f, 20.f}, {0.5f, 0.1f, 0.7f}, 40.f}, {{20.f, 58.f, 12.f}, {0.3f, 0.3f, 1.f}, 60.f},
        {{60.f, 60.f, 30.f}, {0.6f, 0.6f, 0.6f}, 90.f}, {{32.f, 4.f, 6.f}, {1.f, 1.f, 0.5f}, 30.f},
    };
    ShaderResource::Lighting lighting;
    lighting.ambient = {0.15f, 0.12f, 0.2f};
    lighting.sunColour = {0.05f, 0.1f, 0.3f};
    // Not of unit length, about 53.9, so the program has to normalise it as the formula does.
    lighting.sunDirection = {20.f, -40.f, 30.f};
    const sf::Color vertex(200, 255, 120);
    ShaderResource shaders;
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(side, side));
    // Every count, then one count again with other lights: the program
    // takes the new ones.
    std::vector<std::vector<ReferenceLight>> cases;
    // Counts 0 to 6 give seven cases. With 0, ambient light and the sun are all that is left.
    for (std::size_t count = 0; count <= lights.size(); ++count)
        cases.emplace_back(lights.begin(), lights.begin() + static_cast<std::ptrdiff_t>(count));
    // Three lights again, but different ones in another order. A program kept from the earlier
    // case of three would draw the old lights if their values were not sent anew.
    cases.push_back({lights[4], lights[3], lights[0]});
    for (const std::vector<ReferenceLight>& inUse : cases)
    {
        const std::size_t count = inUse.size();
        SCOPED_TRACE(std::to_string(count) + " lights");
        // The slots past the count are not cleared. In the last case slots 3 to 5 still hold
        // lights from the case of six, so the count alone must keep them out of the picture.
        lighting.lightCount = count;
        for (std::size_t i = 0; i < count; ++i)
        {
            lighting.positions[i] = inUse[i].position;
            lighting.colours[i] = inUse[i].colour;
            lighting.inverseRanges[i] = 1.f / inUse[i].range;
        }
        sf::Shader* shader = shaders.getLit(ShaderResource::NormalMappedTinted, lighting);
        // The program for a given count has to be an object apart from the general one, or setting
        // it up would disturb whoever draws with get().
        ASSERT_NE(shader, shaders.get(ShaderResource::NormalMappedTinted));
        shader->setUniform("u_diffuseMap", diffuse);
        shader->setUniform("u_normalMap", normal);
        // With the identity, positions in the picture and light positions share one coordinate
        // system, as the formula assumes.
        shader->setUniform("u_inverseWorldViewMatrix", sf::Glsl::Mat4(sf::Transform::Identity));
        sf::Sprite sprite(diffuse);
        sprite.setColor(vertex);
        target.clear(sf::Color::Black);
        target.draw(sprite, shader);
        target.display();
        const sf::Image drawn = target.getTexture().copyToImage();
        int largest = 0;
        for (unsigned y = 0; y < side; y += 3)
            for (unsigned x = 0; x < side; x += 3)
            {
                // inUse may hold fewer than six lights; referenceColour treats the rest as black
                // slots that add nothing.
                const sf::Color expected =
                    referenceColour({x + 0.5f, y + 0.5f}, colours.getPixel(x, y), normals.getPixel(x, y), true, true,
                                    vertex, lighting.ambient, lighting.sunDirection, lighting.sunColour, inUse);
                const sf::Color got = drawn.getPixel(x, y);
                largest = std::max({largest, std::abs(got.r - expected.r), std::abs(got.g - expected.g),
                                    std::abs(got.b - expected.b)});
            }
        EXPECT_LE(largest, 2);
    }
}
} // namespace
