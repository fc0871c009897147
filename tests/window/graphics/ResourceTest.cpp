// Caches and shader programs need a GL context, so they live with the
// window tests.

#include "FontResource.hpp"
#include "ShaderResource.hpp"
#include "TextureResource.hpp"
#include "Util.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

class GlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server";
    }
};

using ResourceTest = GlTest;
using ShaderTest = GlTest;

TEST_F(ResourceTest, FontsAreSharedAndMissingOnesFallBack)
{
    FontResource fonts;
    const std::string vera = "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf";
    EXPECT_EQ(&fonts.get(vera), &fonts.get(vera));
    sf::Font& missing = fonts.get("/nonexistent/font.ttf");
    EXPECT_EQ(&missing, &fonts.get("/nonexistent/font.ttf"));
    EXPECT_NE(&missing, &fonts.get(vera));
    // The built-in font really draws.
    EXPECT_GT(missing.getGlyph('A', 30, false).advance, 0.f);
}

TEST_F(ResourceTest, MissingTextureIsFlatNormalAndNotRetried)
{
    TextureResource textures;
    const fs::path path = fs::temp_directory_path() / ("qw_late_" + std::to_string(::getpid()) + ".png");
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

TEST_F(ResourceTest, CentreOriginSnapsToWholePixels)
{
    FontResource fonts;
    sf::Text text("Loading ...", fonts.get("/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf"), 31);
    Util::Position::centreOrigin(text);
    const sf::FloatRect bounds = text.getLocalBounds();
    EXPECT_EQ(text.getOrigin(), sf::Vector2f(std::floor(bounds.width / 2.f), std::floor(bounds.height / 2.f)));
}

TEST_F(ShaderTest, EveryProgramCompiles)
{
    ASSERT_TRUE(sf::Shader::isAvailable());
    for (int type = 0; type <= 5; ++type)
    {
        sf::Shader shader;
        EXPECT_TRUE(shader.loadFromMemory(ShaderResource::vertexSource(type), ShaderResource::fragmentSource(type)))
            << "type " << type;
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
        white.create(64, 64, sf::Color::White);
        diffuse.loadFromImage(white);
        sf::Image flat;
        flat.create(64, 64, sf::Color(127, 127, 255));
        normal.loadFromImage(flat);
        target.create(64, 64);
    }

    sf::Color centre(ShaderResource& shaders, int type, sf::Color vertexColour, const sf::Glsl::Vec3& ambient,
                     const sf::Glsl::Vec3& lightPosition, const sf::Glsl::Vec3& lightColour, float range)
    {
        sf::Shader& shader = *shaders.get(type);
        shader.setUniform("u_diffuseMap", diffuse);
        shader.setUniform("u_normalMap", normal);
        shader.setUniform("u_ambientColour", ambient);
        shader.setUniform("u_directionalLightColour", sf::Glsl::Vec3(0.f, 0.f, 0.f));
        shader.setUniform("u_directionalLightDirection", sf::Glsl::Vec3(0.f, 0.f, 1.f));
        shader.setUniform("u_inverseWorldViewMatrix", sf::Glsl::Mat4(sf::Transform::Identity));
        // Light 0 sits in row 0 of the first matrices.
        const sf::Transform positions(lightPosition.x, lightPosition.y, lightPosition.z, 0, 0, 0, 0, 0, 0);
        const sf::Transform colours(lightColour.x, lightColour.y, lightColour.z, 0, 0, 0, 0, 0, 0);
        shader.setUniform("u_pointLightPositionsFirst", sf::Glsl::Mat4(positions));
        shader.setUniform("u_pointLightPositionsSecond", sf::Glsl::Mat4(sf::Transform(0, 0, 0, 0, 0, 0, 0, 0, 0)));
        shader.setUniform("u_pointLightColoursFirst", sf::Glsl::Mat4(colours));
        shader.setUniform("u_pointLightColoursSecond", sf::Glsl::Mat4(sf::Transform(0, 0, 0, 0, 0, 0, 0, 0, 0)));
        shader.setUniform("u_inverseRangesFirst", sf::Glsl::Vec3(1.f / range, 1.f, 1.f));
        shader.setUniform("u_inverseRangesSecond", sf::Glsl::Vec3(1.f, 1.f, 1.f));
        shader.setUniform("u_textureOffset", 0.f);

        sf::Sprite sprite(diffuse);
        sprite.setColor(vertexColour);
        target.clear(sf::Color::Black);
        target.draw(sprite, &shader);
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
    EXPECT_EQ(c, sf::Color::White);
    // With VERTEX_MULTIPLY the vertex colour scales it.
    c = quad.centre(shaders, 2, sf::Color(128, 255, 255), white, {cx, cy, 10.f}, black, 100.f);
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 255);

    // A white light at half its range straight above: falloff 0.75.
    c = quad.centre(shaders, 1, sf::Color::White, black, {cx, cy, 50.f}, white, 100.f);
    EXPECT_NEAR(c.r, 191, 3);
    // At or beyond its range it adds nothing.
    c = quad.centre(shaders, 1, sf::Color::White, black, {cx, cy, 100.f}, white, 100.f);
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
    sf::Shader* const tinted = shaders.get(2);
    EXPECT_EQ(quad.centre(shaders, 2, sf::Color(128, 255, 255), black, {0.f, 0.f, 10.f}, black, 100.f),
              sf::Color::Black)
        << "lit: no light, no ambient";

    shaders.setLighting(false);
    EXPECT_FALSE(shaders.isLit());
    EXPECT_EQ(shaders.get(2), tinted);
    const sf::Color plain = quad.centre(shaders, 2, sf::Color(128, 255, 255), black, {0.f, 0.f, 10.f}, black, 100.f);
    EXPECT_NEAR(plain.r, 128, 2);
    EXPECT_EQ(plain.g, 255);
    // Built while off: plain too.
    EXPECT_EQ(quad.centre(shaders, 1, sf::Color::White, black, {0.f, 0.f, 10.f}, black, 100.f), sf::Color::White);

    shaders.setLighting(true);
    EXPECT_EQ(quad.centre(shaders, 2, sf::Color(128, 255, 255), black, {0.f, 0.f, 10.f}, black, 100.f),
              sf::Color::Black);
    EXPECT_NE(shaders.get(6)->getNativeHandle(), 0u) << "the blur is not a lighting program";
}
} // namespace
