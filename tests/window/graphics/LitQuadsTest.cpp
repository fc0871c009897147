// Quads drawn per light set, each set's quads cut to the strips those lights
// reach, must give the picture that one draw with every light slot gives:
// upright quads, quads whose picture is turned a quarter within them, quads
// of another shape (drawn strip by strip instead), and a layer of opaque
// tiles laid from a copy lit once where no light reaches.

#include "LitCells.hpp"
#include "Scene.hpp"
#include "ShaderResource.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
sf::Image ramp(unsigned side, bool normals, bool opaque = false)
{
    sf::Image image;
    image.create(side, side);
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x)
        {
            const auto v = [&](unsigned n) { return static_cast<sf::Uint8>(n % 256); };
            image.setPixel(x, y,
                           normals ? sf::Color(v(96 + x * 2), v(96 + y * 2), 230)
                                   : sf::Color(v(40 + x * 3), v(60 + y * 3), v(200 - x),
                                               opaque ? 255 : v(120 + (x + y) * 2)));
        }
    return image;
}

sf::Vertex corner(float x, float y, float u, float v)
{
    return sf::Vertex(sf::Vector2f(x, y), sf::Color::White, sf::Vector2f(u, v));
}

TEST(LitQuadsTest, CutPerLightSetLooksAsOneDrawWithEverySlot)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    ShaderResource shaders;
    Scene scene;
    scene.addShader(shaders.get(ShaderResource::NormalMapped));
    scene.setAmbientColour({0.25f, 0.2f, 0.3f});
    scene.getSun().setColour({0.1f, 0.1f, 0.3f});
    const struct
    {
        sf::Vector3f position, colour;
        float range;
    } lamps[] = {{{400.f, 300.f, 30.f}, {1.f, 0.7f, 0.4f}, 380.f},
                 {{1300.f, 700.f, 50.f}, {0.3f, 0.9f, 0.5f}, 520.f},
                 {{900.f, 500.f, 20.f}, {0.6f, 0.6f, 1.f}, 250.f}};
    for (const auto& lamp : lamps)
        scene.addLight(lamp.colour, lamp.range)->setPosition(lamp.position);
    scene.update();

    sf::Texture picture, normals, opaque;
    ASSERT_TRUE(picture.loadFromImage(ramp(64, false)));
    ASSERT_TRUE(opaque.loadFromImage(ramp(64, false, true)));
    opaque.setRepeated(true);
    ASSERT_TRUE(normals.loadFromImage(ramp(64, true)));
    picture.setRepeated(true);
    normals.setRepeated(true);
    // Smooth: where a pixel's centre falls exactly between two texels (a
    // window half the view's size puts every other one there), the nearest
    // texel is either, however the quad is cut.
    for (sf::Texture* texture : {&picture, &normals, &opaque})
        texture->setSmooth(true);

    // Upright tiles whose picture repeats in room coordinates, tiles that
    // show it turned a quarter, and a slanted quad among them.
    std::vector<sf::Vertex> upright, turned, slanted;
    for (float x = 100.f; x < 1800.f; x += 230.f)
        for (const sf::Vertex& v : {corner(x, 150.f, x, 150.f), corner(x + 200.f, 150.f, x + 200.f, 150.f),
                                    corner(x + 200.f, 950.f, x + 200.f, 950.f), corner(x, 950.f, x, 950.f)})
            upright.push_back(v);
    for (const sf::Vertex& v : {corner(300.f, 400.f, 0.f, 64.f), corner(1500.f, 400.f, 0.f, 0.f),
                                corner(1500.f, 560.f, 64.f, 0.f), corner(300.f, 560.f, 64.f, 64.f)})
        turned.push_back(v);
    slanted = turned;
    for (const sf::Vertex& v : {corner(700.f, 600.f, 0.f, 0.f), corner(1200.f, 650.f, 64.f, 0.f),
                                corner(1150.f, 1000.f, 64.f, 64.f), corner(650.f, 950.f, 0.f, 64.f)})
        slanted.push_back(v);

    const sf::Glsl::Mat4 identity(sf::Transform::Identity);
    const LitCells::Prepare prepare = [&](sf::Shader& program, std::size_t) {
        program.setUniform("u_diffuseMap", sf::Shader::CurrentTexture);
        program.setUniform("u_normalMap", normals);
        program.setUniform("u_xNormMultiplier", 1.f);
        program.setUniform("u_inverseWorldViewMatrix", identity);
    };
    const auto render = [&](const std::vector<LitCells::Quads>& sets, const Scene* lit, sf::Vector2u size,
                            const LitCells::Still* still) {
        LitCells cells(shaders, ShaderResource::NormalMapped);
        cells.setScene(lit);
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(size.x, size.y));
        target.setView(sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f)));
        // Twice: the second frame lays the tiles from the copy made in the first.
        for (int frame = 0; frame < 2; ++frame)
        {
            target.clear(sf::Color(20, 30, 40));
            cells.drawQuads(target, sf::RenderStates::Default, sets, prepare, still);
        }
        target.display();
        return target.getTexture().copyToImage();
    };

    // A layer of opaque tiles laid from a copy lit once where no lamp reaches.
    LitCells::Still layer;
    layer.diffuse = &upright;
    layer.blendMode = sf::BlendAlpha;
    layer.layer = true;
    const struct
    {
        const char* what;
        const std::vector<sf::Vertex>* quads;
        const sf::Texture* texture;
        const LitCells::Still* still;
    } cases[] = {{"upright", &upright, &picture, nullptr},
                 {"turned", &turned, &picture, nullptr},
                 {"with a slanted one", &slanted, &picture, nullptr},
                 {"opaque tiles laid from a copy", &upright, &opaque, &layer}};
    for (const sf::Vector2u size : {sf::Vector2u(960, 540), sf::Vector2u(1366, 768)})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(size.x));
            const std::vector<LitCells::Quads> sets = {{c.quads->data(), c.quads->size(), c.texture}};
            const sf::Image strips = render(sets, &scene, size, c.still);
            const sf::Image whole = render(sets, nullptr, size, c.still);
            const sf::Uint8* a = strips.getPixelsPtr();
            const sf::Uint8* b = whole.getPixelsPtr();
            int largest = 0;
            std::size_t lit = 0;
            for (std::size_t i = 0; i < std::size_t(size.x) * size.y * 4; ++i)
                largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
            for (std::size_t i = 0; i < std::size_t(size.x) * size.y * 4; i += 4)
                lit += a[i] + a[i + 1] + a[i + 2] > 200;
            EXPECT_LE(largest, 1);
            EXPECT_GT(lit, 1000u) << "the lamps show";
        }
}
} // namespace
