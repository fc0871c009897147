// The water surface holds its own copy of a normal map, so it needs a
// graphics context even for its spring columns.

#include "NeedsDisplay.hpp"
#include "ShaderResource.hpp"
#include "WaterDrawable.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <SFML/System/Err.hpp>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace
{
class WaterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE(normal.emplace().create(32, 48));
    }
    // Made in SetUp: a texture opens a GL context, which needs the X server.
    std::optional<sf::Texture> normal;
};

TEST_F(WaterTest, OneColumnPer15PixelsAndOneMore)
{
    struct Case
    {
        float width;
        std::size_t columns;
        float lastX;
    };
    const Case cases[] = {{20.f, 3, 20.f}, {300.f, 21, 300.f}, {301.f, 22, 301.f}, {15.f, 2, 15.f}, {0.f, 1, 0.f}};
    for (const Case& c : cases)
    {
        WaterDrawable water(*normal, nullptr, {20.f, 1.f});
        water.setSize({c.width, 90.f});
        ASSERT_EQ(water.getColumns().size(), c.columns) << c.width;
        const sf::VertexArray strip = water.makeStrip();
        ASSERT_EQ(strip.getVertexCount(), 2 * c.columns) << c.width;
        EXPECT_EQ(strip[2 * c.columns - 1].position.x, c.lastX) << c.width;
        if (c.columns > 2)
        {
            EXPECT_EQ(strip[2].position.x, 15.f) << c.width;
        }
    }
}

TEST_F(WaterTest, ColoursFollowTheLiquidsKind)
{
    struct Case
    {
        float kind;
        sf::Color top;
        sf::Color bottom;
    };
    const sf::Color dark(40, 40, 40, 100);
    const sf::Color white(255, 255, 255, 250);
    const sf::Color pale(230, 230, 230, 250);
    const Case cases[] = {
        {1.f, {96, 172, 222, 190}, dark},
        {2.f, {222, 85, 63, 190}, dark},
        {3.f, {86, 172, 55, 190}, dark},
        {4.f, white, pale},
        {6.f, white, pale},
        {0.f, {96, 172, 222, 190}, dark},
    };
    for (const Case& c : cases)
    {
        const WaterDrawable water(*normal, nullptr, {20.f, c.kind});
        EXPECT_EQ(water.getTopColour(), c.top) << c.kind;
        EXPECT_EQ(water.getBottomColour(), c.bottom) << c.kind;
        EXPECT_EQ(water.getSize(), sf::Vector2f(20.f, c.kind)) << "the first size is the vector given";
    }
}

TEST_F(WaterTest, StripRunsFromTheBandsBottomToTheRipplingTop)
{
    WaterDrawable water(*normal, nullptr, {20.f, 2.f});
    water.setSize({45.f, 90.f});
    water.update(1.f / 60.f);
    const sf::VertexArray strip = water.makeStrip();
    EXPECT_EQ(strip.getPrimitiveType(), sf::TriangleStrip);
    for (std::size_t i = 0; i < water.getColumns().size(); ++i)
    {
        const sf::Vertex& bottom = strip[2 * i];
        const sf::Vertex& top = strip[2 * i + 1];
        const float x = 15.f * static_cast<float>(i);
        EXPECT_EQ(bottom.position, sf::Vector2f(x, 90.f));
        EXPECT_EQ(bottom.texCoords, sf::Vector2f(x, 48.f)) << "down to the normal map's height";
        EXPECT_EQ(bottom.color, water.getBottomColour());
        EXPECT_EQ(top.position, sf::Vector2f(x, water.getColumns()[i].height));
        EXPECT_EQ(top.texCoords, sf::Vector2f(x, 0.f));
        EXPECT_EQ(top.color, water.getTopColour());
    }
}

TEST_F(WaterTest, EdgesFollowTheWaveTableAndTheWaveSpreadsSymmetrically)
{
    WaterDrawable::seedRandom(7);
    WaterDrawable water(*normal, nullptr, {20.f, 1.f});
    water.setSize({300.f, 100.f});
    const float dt = 1.f / 60.f;
    for (int step = 1; step <= 120; ++step)
    {
        water.update(dt);
        const std::vector<WaterDrawable::Column>& columns = water.getColumns();
        const float wave = WaterDrawable::waveTable[step % 24];
        const float first = columns.front().height;
        // Exactly (1.2 + 1.2 u) times the table's value, u in [0, 1).
        if (wave != 0.f)
        {
            EXPECT_GE(first / wave, 1.2f - 1e-5f) << step;
            EXPECT_LT(first / wave, 2.4f + 1e-5f) << step;
        }
        else
        {
            EXPECT_EQ(first, 0.f) << step;
        }
        EXPECT_LE(std::fabs(first), 2.4f);
        EXPECT_EQ(columns.back().height, -first) << step;
        // Opposite waves at the two ends keep the band antisymmetric.
        for (std::size_t i = 0; i < columns.size(); ++i)
            ASSERT_NEAR(columns[i].height, -columns[columns.size() - 1 - i].height, 1e-3f) << step << " " << i;
    }
    EXPECT_GT(std::fabs(water.getColumns()[3].height), 0.01f) << "the wave travels inwards";
    EXPECT_NEAR(water.getTextureOffset(), 0.1f * 120 * dt, 1e-5f);
}

TEST_F(WaterTest, SurfaceStaysCalmOverAMinute)
{
    for (const float width : {45.f, 300.f, 1920.f})
    {
        WaterDrawable water(*normal, nullptr, {20.f, 1.f});
        water.setSize({width, 100.f});
        float highest = 0.f;
        float inner = 0.f;
        for (int step = 0; step < 3600; ++step)
        {
            water.update(1.f / 60.f);
            const std::vector<WaterDrawable::Column>& columns = water.getColumns();
            for (const WaterDrawable::Column& column : columns)
                highest = std::max(highest, std::fabs(column.height));
            inner = std::max(inner, std::fabs(columns[1].height));
        }
        EXPECT_LE(highest, 2.4f) << width << ": no ripple outgrows the edge wave";
        EXPECT_GT(inner, 0.5f) << width << ": the wave reaches the next column";
    }
}
// The water program reads the normal map and its scrolling offset; the plain
// liquids' program reads neither, and naming them on it would have the
// graphics library complain at every room.
TEST_F(WaterTest, SetsOnlyTheUniformsItsProgramReads)
{
    struct Case
    {
        std::int32_t program;
        float kind;
        bool readsNormalMap;
    };
    const Case cases[] = {{ShaderResource::Sky, 1.f, true},
                          {ShaderResource::VertexColourSpecular, 6.f, false},
                          {ShaderResource::VertexColourSpecular, 9.f, false}};
    ShaderResource shaders;
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(64, 64));
    for (const Case& c : cases)
    {
        sf::Shader& program = *shaders.get(c.program);
        std::ostringstream complaints;
        std::streambuf* const errors = sf::err().rdbuf(complaints.rdbuf());
        WaterDrawable water(*normal, &program, {20.f, c.kind});
        water.setSize({60.f, 40.f});
        target.clear();
        for (int frame = 0; frame < 2; ++frame)
        {
            water.update(1.f / 60.f);
            target.draw(water);
        }
        target.display();
        sf::err().rdbuf(errors);
        EXPECT_EQ(complaints.str(), "") << c.kind;
        target.setActive(true);
        EXPECT_EQ(ShaderResource::hasUniform(program, "u_normalMap"), c.readsNormalMap) << c.kind;
        EXPECT_EQ(ShaderResource::hasUniform(program, "u_textureOffset"), c.readsNormalMap) << c.kind;
        EXPECT_TRUE(ShaderResource::hasUniform(program, "u_inverseWorldViewMatrix")) << c.kind;
    }
}
} // namespace
