// Quads drawn per light set, each set's quads cut to the strips those lights
// reach, must give the picture that one draw with every light slot gives:
// upright quads, quads whose picture is turned a quarter within them, quads
// of another shape (drawn strip by strip instead), and a layer of opaque
// tiles laid from a copy lit once where no light reaches; and a still
// picture laid from its copy frame after frame follows every light that
// moves and every change of the room's lighting.

#include "LitCells.hpp"
#include "NeedsDisplay.hpp"
#include "Scene.hpp"
#include "ShaderResource.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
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
            image.setPixel(
                x, y,
                normals ? sf::Color(v(96 + x * 2), v(96 + y * 2), 230)
                        : sf::Color(v(40 + x * 3), v(60 + y * 3), v(200 - x), opaque ? 255 : v(120 + (x + y) * 2)));
        }
    return image;
}

sf::Vertex corner(float x, float y, float u, float v)
{
    return sf::Vertex(sf::Vector2f(x, y), sf::Color::White, sf::Vector2f(u, v));
}

// A lit scene of one normal-mapped program, dim ambient light and a blue sun;
// made after the display check, as its programs need a window system.
class LitQuadsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        m_shaders.reset(new ShaderResource());
        m_scene.reset(new Scene());
        m_scene->addShader(m_shaders->get(ShaderResource::NormalMapped));
        m_scene->setAmbientColour({0.25f, 0.2f, 0.3f});
        m_scene->getSun().setColour({0.1f, 0.1f, 0.3f});
    }

    // Names the quads' pictures on the program, as a layer does.
    static LitCells::Prepare prepareWith(const sf::Texture& normals)
    {
        return [&normals](sf::Shader& program, std::size_t) {
            program.setUniform("u_diffuseMap", sf::Shader::CurrentTexture);
            program.setUniform("u_normalMap", normals);
            program.setUniform("u_xNormMultiplier", 1.f);
            program.setUniform("u_inverseWorldViewMatrix", sf::Glsl::Mat4(sf::Transform::Identity));
        };
    }

    std::unique_ptr<ShaderResource> m_shaders;
    std::unique_ptr<Scene> m_scene;
};

TEST_F(LitQuadsTest, CutPerLightSetLooksAsOneDrawWithEverySlot)
{
    ShaderResource& shaders = *m_shaders;
    Scene& scene = *m_scene;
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

    const LitCells::Prepare prepare = prepareWith(normals);
    const auto render = [&](const std::vector<LitCells::Quads>& sets, const Scene* lit, sf::Vector2u size,
                            const LitCells::Still* still) {
        LitCells cells(shaders, ShaderResource::NormalMapped);
        cells.setScene(lit);
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(size.x, size.y));
        target.setView(sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f)));
        // Twice: the first frame lights the tiles directly, the second lights
        // them into the copy and lays them from it.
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
TEST_F(LitQuadsTest, StillPictureFollowsLightsThatMoveAndStay)
{
    ShaderResource& shaders = *m_shaders;
    Scene& scene = *m_scene;
    Light* lamp = scene.addLight({1.f, 0.7f, 0.4f}, 300.f);
    Light* still = scene.addLight({0.3f, 0.9f, 0.5f}, 400.f);
    still->setPosition({1400.f, 700.f, 40.f});

    sf::Texture picture, normals;
    ASSERT_TRUE(picture.loadFromImage(ramp(64, false, true)));
    ASSERT_TRUE(normals.loadFromImage(ramp(64, true)));
    for (sf::Texture* texture : {&picture, &normals})
    {
        texture->setRepeated(true);
        texture->setSmooth(true);
    }
    // The whole view, as a room's background; tiles with gaps, as its bricks.
    std::vector<sf::Vertex> backdrop, tiles;
    for (const sf::Vertex& v : {corner(0.f, 0.f, 0.f, 0.f), corner(1920.f, 0.f, 1920.f, 0.f),
                                corner(1920.f, 1080.f, 1920.f, 1080.f), corner(0.f, 1080.f, 0.f, 1080.f)})
        backdrop.push_back(v);
    for (float x = 40.f; x < 1900.f; x += 300.f)
        for (const sf::Vertex& v : {corner(x, 100.f, x, 100.f), corner(x + 220.f, 100.f, x + 220.f, 100.f),
                                    corner(x + 220.f, 980.f, x + 220.f, 980.f), corner(x, 980.f, x, 980.f)})
            tiles.push_back(v);

    const LitCells::Prepare prepare = prepareWith(normals);
    const sf::Vector2u size(960, 540);
    const auto target = [&] {
        std::unique_ptr<sf::RenderTexture> made(new sf::RenderTexture());
        EXPECT_TRUE(made->create(size.x, size.y));
        made->setView(sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f)));
        return made;
    };
    const auto frame = [&](sf::RenderTexture& into, const LitCells& cells, const std::vector<LitCells::Quads>& sets,
                           const LitCells::Still& how) {
        into.clear(sf::Color(20, 30, 40));
        cells.drawQuads(into, sf::RenderStates::Default, sets, prepare, &how);
        into.display();
        return into.getTexture().copyToImage();
    };

    LitCells::Still opaque, layer;
    opaque.diffuse = &backdrop;
    opaque.blendMode = sf::BlendAlpha;
    layer.diffuse = &tiles;
    layer.blendMode = sf::BlendAlpha;
    layer.layer = true;
    const struct
    {
        const char* what;
        const std::vector<sf::Vertex>* quads;
        const LitCells::Still* still;
    } cases[] = {{"a background", &backdrop, &opaque}, {"a layer of tiles", &tiles, &layer}};
    // The lamp stays for a few frames (so cells are laid from the copy),
    // moves, moves again, stays; then the room's ambient colour changes.
    const struct
    {
        sf::Vector3f lamp;
        sf::Vector3f ambient;
    } frames[] = {{{400.f, 300.f, 30.f}, {0.25f, 0.2f, 0.3f}},  {{400.f, 300.f, 30.f}, {0.25f, 0.2f, 0.3f}},
                  {{400.f, 300.f, 30.f}, {0.25f, 0.2f, 0.3f}},  {{900.f, 500.f, 30.f}, {0.25f, 0.2f, 0.3f}},
                  {{1300.f, 600.f, 30.f}, {0.25f, 0.2f, 0.3f}}, {{1300.f, 600.f, 30.f}, {0.25f, 0.2f, 0.3f}},
                  {{1300.f, 600.f, 30.f}, {0.25f, 0.2f, 0.3f}}, {{1300.f, 600.f, 30.f}, {0.5f, 0.1f, 0.1f}},
                  {{1300.f, 600.f, 30.f}, {0.5f, 0.1f, 0.1f}},  {{400.f, 300.f, 30.f}, {0.5f, 0.1f, 0.1f}}};
    for (const auto& c : cases)
    {
        const std::vector<LitCells::Quads> sets = {{c.quads->data(), c.quads->size(), &picture}};
        LitCells kept(shaders, ShaderResource::NormalMapped);
        kept.setScene(&scene);
        const std::unique_ptr<sf::RenderTexture> shown = target();
        for (std::size_t f = 0; f < sizeof(frames) / sizeof(frames[0]); ++f)
        {
            SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(f));
            lamp->setPosition(frames[f].lamp);
            scene.setAmbientColour(frames[f].ambient);
            scene.update();
            const sf::Image drawn = frame(*shown, kept, sets, *c.still);
            // The same lighting in one draw with every slot, from nothing kept.
            LitCells whole(shaders, ShaderResource::NormalMapped);
            const std::unique_ptr<sf::RenderTexture> fresh = target();
            const sf::Image expected = frame(*fresh, whole, sets, *c.still);
            const sf::Uint8* a = drawn.getPixelsPtr();
            const sf::Uint8* b = expected.getPixelsPtr();
            int largest = 0;
            for (std::size_t i = 0; i < std::size_t(size.x) * size.y * 4; ++i)
                largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
            EXPECT_LE(largest, 1);
        }
    }
}

// A target the driver cannot give a copy of its size (here one wider than
// its largest texture; on a player's machine a driver without the memory)
// is lit directly, and the driver is asked once, not at every frame.
TEST_F(LitQuadsTest, ACopyTheDriverRefusesIsAskedForOnce)
{
    // Reports a size above the driver's limit; draws into a small picture.
    class OversizedTarget : public sf::RenderTarget
    {
    public:
        OversizedTarget()
        {
            m_inner.create(64, 64);
            initialize();
        }
        sf::Vector2u getSize() const override { return {sf::Texture::getMaximumSize() + 1, 64}; }
        bool setActive(bool active = true) override { return m_inner.setActive(active); }

    private:
        sf::RenderTexture m_inner;
    };

    LitCells::forgetSparePictures();
    sf::Texture picture, normals;
    ASSERT_TRUE(picture.loadFromImage(ramp(64, false, true)));
    ASSERT_TRUE(normals.loadFromImage(ramp(64, true)));
    std::vector<sf::Vertex> tiles;
    for (const sf::Vertex& v : {corner(0.f, 0.f, 0.f, 0.f), corner(400.f, 0.f, 400.f, 0.f),
                                corner(400.f, 300.f, 400.f, 300.f), corner(0.f, 300.f, 0.f, 300.f)})
        tiles.push_back(v);
    LitCells::Still layer;
    layer.diffuse = &tiles;
    layer.blendMode = sf::BlendAlpha;
    layer.layer = true;
    const std::vector<LitCells::Quads> sets = {{tiles.data(), tiles.size(), &picture}};

    LitCells cells(*m_shaders, ShaderResource::NormalMapped);
    cells.setScene(m_scene.get());
    OversizedTarget target;
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f)));
    std::ostringstream complaints;
    std::streambuf* const errors = sf::err().rdbuf(complaints.rdbuf());
    // The lights stay as they are: from the second frame on, every frame
    // would make the copy.
    for (int frame = 0; frame < 4; ++frame)
        cells.drawQuads(target, sf::RenderStates::Default, sets, prepareWith(normals), &layer);
    sf::err().rdbuf(errors);
    LitCells::forgetSparePictures();

    const std::string said = complaints.str();
    const std::string refusal = "Impossible to create render texture";
    const std::size_t first = said.find(refusal);
    ASSERT_NE(first, std::string::npos) << "the copy was asked for: " << said;
    EXPECT_EQ(said.find(refusal, first + 1), std::string::npos) << "asked once: " << said;
}
} // namespace
