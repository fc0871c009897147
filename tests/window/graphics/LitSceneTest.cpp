// One small room drawn the way the game draws it: a normal-mapped stone
// block under a warm point light and a cold ambient colour, a water surface
// and a burst of particles. The picture is kept for people to look at.

#include "AnimatedSprite.hpp"
#include "Camera.hpp"
#include "Category.hpp"
#include "NeedsDisplay.hpp"
#include "ParticleController.hpp"
#include "Scene.hpp"
#include "ShaderResource.hpp"
#include "TextureResource.hpp"
#include "WaterDrawable.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cmath>
#include <filesystem>
#include <functional>

namespace
{
namespace fs = std::filesystem;

// Normals of a height field, y pointing down as in the picture.
sf::Image normalsOf(unsigned width, unsigned height, const std::function<float(float, float)>& h, float strength)
{
    // Takes the slope at each pixel from its two neighbours on either axis and stores the unit
    // normal (-dx, -dy, 1) as a colour. h is also called one step outside the picture, at -1 and
    // at width or height, so it must accept those values.
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
        {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float dx = (h(fx + 1.f, fy) - h(fx - 1.f, fy)) * 0.5f * strength;
            const float dy = (h(fx, fy + 1.f) - h(fx, fy - 1.f)) * 0.5f * strength;
            const float length = std::sqrt(dx * dx + dy * dy + 1.f);
            // Maps -1..1 to 0..255. Flat ground gives (127, 127, 255); a slope of 1 along x gives
            // a normal x of about -0.71 and so a red of 37.
            const auto channel = [](float v) { return static_cast<sf::Uint8>((v * 0.5f + 0.5f) * 255.f); };
            image.setPixel(x, y, sf::Color(channel(-dx / length), channel(-dy / length), channel(1.f / length)));
        }
    return image;
}

// Stones of 128 x 64 in a running bond, bevelled into the mortar.
float stoneHeight(float x, float y)
{
    const float row = std::floor(y / 64.f);
    // Every second row is shifted by half a stone, which staggers the vertical joints.
    const float shifted = x + (static_cast<int>(row) % 2 == 0 ? 0.f : 64.f);
    const float u = std::fmod(shifted, 128.f), v = std::fmod(y, 64.f);
    // Distance to the nearest edge of the stone. At x = -1 in an unshifted row u is -1 and so is
    // the distance, which carries the bevel on past the picture's border.
    const float edge = std::min(std::min(u, 128.f - u), std::min(v, 64.f - v));
    // The height rises one unit per pixel for the first 10 pixels and is then level; the sine
    // product adds a roughness of at most 1.
    return std::min(edge, 10.f) + std::sin(x * 0.21f) * std::sin(y * 0.17f);
}

// Each stone its own shade, the mortar darker.
sf::Image stonePicture(unsigned size)
{
    sf::Image image;
    image.create(size, size);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
        {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const int row = static_cast<int>(y / 64);
            // Uses the same shift as stoneHeight, so that colours change exactly at the joints of
            // the relief.
            const int column = static_cast<int>((x + (row % 2 == 0 ? 0 : 64)) / 128);
            // Gives 160 to 199. Row 1, column 2 makes 37 + 118 = 155, which leaves 35 and a base
            // of 195.
            const int stone = 160 + (row * 37 + column * 59) % 40;
            const float grain = 6.f * std::sin(fx * 0.31f + fy * 0.07f) * std::sin(fy * 0.23f - fx * 0.05f);
            // A height below 2 counts as mortar. Shades run from 80 to about 205, so the
            // subtractions for green and blue below cannot leave the range of a colour channel.
            const int shade = stoneHeight(fx, fy) < 2.f ? 80 : stone + static_cast<int>(grain);
            image.setPixel(x, y, sf::Color(shade, shade - 14, shade - 34));
        }
    return image;
}

// The colour is the same everywhere and only alpha falls, from nearly opaque at the centre to zero
// at the radius.
sf::Image softDot(unsigned size, sf::Color colour)
{
    sf::Image image;
    image.create(size, size, sf::Color::Transparent);
    const float r = size / 2.f;
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
        {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            sf::Color c = colour;
            // In a corner d is about 1.37 for size 32, which makes 1 - d * d negative. The max
            // keeps that from being cast to an unsigned byte.
            c.a = static_cast<sf::Uint8>(255.f * std::max(0.f, 1.f - d * d));
            image.setPixel(x, y, c);
        }
    return image;
}

// The weights add up to 1, so the result stays on the 0 to 255 scale of the channels.
float luminance(sf::Color c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

class LitSceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        // The particle pictures come from the data folder one level up.
        root = tempPath("qw_lit");
        const fs::path particles = root / "Data/textures/particles";
        fs::create_directories(particles);
        fs::create_directories(root / "bin");
        softDot(32, sf::Color(255, 230, 160)).saveToFile((particles / "particle2.png").string());
        normalsOf(
            32, 32, [](float x, float y) { return -std::hypot(x - 16.f, y - 16.f); }, 0.5f)
            .saveToFile((particles / "particle2_normal.png").string());
        softDot(32, sf::Color(200, 190, 170)).saveToFile((particles / "dust_puff.png").string());
        previous = fs::current_path();
        fs::current_path(root / "bin");
        savedView = defaultCamera.view;
        defaultCamera.view = sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f));
    }
    void TearDown() override
    {
        if (previous.empty())
            return;
        defaultCamera.view = savedView;
        fs::current_path(previous);
        fs::remove_all(root);
    }

    fs::path root;
    fs::path previous;
    sf::View savedView;
};

TEST_F(LitSceneTest, LightsWaterAndParticlesInOnePicture)
{
    TextureResource textures;
    ShaderResource shaders;
    Scene scene;
    for (const int type : {0, 2, 1, 5, 3, 4})
        scene.addShader(shaders.get(type));
    // Blue is by far the strongest part, which the check on the far patch relies on.
    scene.setAmbientColour({0.1f, 0.14f, 0.38f});
    scene.getSun().setColour({0.02f, 0.03f, 0.08f});

    // The stone block, its relief in the normal map.
    sf::Texture stone, stoneNormals;
    ASSERT_TRUE(stone.loadFromImage(stonePicture(512)));
    ASSERT_TRUE(stoneNormals.loadFromImage(normalsOf(512, 512, stoneHeight, 1.f)));
    AnimatedSprite block(stone);
    block.setFrameSize({512, 512});
    block.setFrameCount(1);
    block.setNormalMap(stoneNormals);
    block.setShader(shaders.get(ShaderResource::NormalMapped));
    // A range of one frame stands still, so the block shows its whole texture throughout.
    block.play(0, 0);
    auto blockNode = std::make_unique<Node>("block");
    // The block covers x from 300 to 812 and y from 200 to 712, and the three patches measured
    // later lie inside it.
    blockNode->setPosition(300.f, 200.f);
    blockNode->setDrawable(&block);
    scene.addNode(std::move(blockNode), Scene::Dynamic);

    // A warm lamp near the block's top-left corner.
    Light* lamp = scene.addLight({1.f, 0.8f, 0.55f}, 450.f);
    // The pointer is used on the next line, so a null one has to end the test here.
    ASSERT_NE(lamp, nullptr);
    lamp->setPosition({430.f, 330.f, 60.f});

    // Water in front of a pale sky.
    sf::Image skyPicture;
    skyPicture.create(4, 64);
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 4; ++x)
            skyPicture.setPixel(x, y, sf::Color(180 + y, 210 + y / 2, 255));
    sf::Texture sky, ripples;
    ASSERT_TRUE(sky.loadFromImage(skyPicture));
    // The two waves repeat after about 64 and 126 pixels, so roughly two and one of them fit
    // across the 128 pixels.
    ASSERT_TRUE(ripples.loadFromImage(normalsOf(
        128, 128, [](float x, float y) { return 3.f * std::sin(x * 0.098f) + 2.f * std::sin((x + y) * 0.05f); }, 1.f)));
    // SFML keeps a pointer to the texture and does not copy it, so sky must stay alive for as long
    // as the shader draws with it.
    shaders.get(ShaderResource::Sky)->setUniform("u_reflectMap", sky);
    WaterDrawable water(ripples, shaders.get(ShaderResource::Sky), {20.f, 1.f});
    water.setSize({800.f, 300.f});
    auto waterNode = std::make_unique<Node>();
    waterNode->setPosition(1000.f, 700.f);
    waterNode->setDrawable(&water);
    scene.addNode(std::move(waterNode), Scene::Water);
    Light* moon = scene.addLight({0.5f, 0.6f, 0.9f}, 600.f);
    moon->setPosition({1400.f, 650.f, 80.f});

    // An enemy dies above the water; a dust puff where an item appears.
    ParticleController particles(textures, shaders);
    Notification died = Notification::node(Notification::NodeAction::Died);
    died.payload.node.category = Category::Npc;
    died.payload.node.position = {1300.f, 500.f};
    // The notifications are handed over directly, so no enemy or item has to exist in the scene.
    particles.onNotify(nullptr, died);
    Notification added = Notification::node(Notification::NodeAction::Added);
    added.payload.node.category = Category::Item;
    added.payload.node.position = {1000.f, 300.f};
    particles.onNotify(nullptr, added);
    // Twelve steps are 0.2 s, time for the burst to spread before the picture is taken.
    for (int i = 0; i < 12; ++i)
    {
        particles.update(1.f / 60.f);
        water.update(1.f / 60.f);
    }
    scene.update();

    sf::RenderTexture target;
    // Half the width and height of the view, so one picture pixel covers 2 by 2 world units.
    ASSERT_TRUE(target.create(960, 540));
    const auto render = [&] {
        target.clear(sf::Color::Black);
        target.draw(scene);
        target.draw(particles);
        target.display();
        return target.getTexture().copyToImage();
    };
    const sf::Image first = render();
    fs::create_directories(QW_ARTEFACT_DIR);
    EXPECT_TRUE(first.saveToFile(QW_ARTEFACT_DIR "/lit_scene.png"));

    // World pixels map to half-size picture pixels.
    const auto at = [](const sf::Image& image, float x, float y) {
        // World (450, 350) is read from picture pixel (225, 175).
        return image.getPixel(static_cast<unsigned>(x / 2.f), static_cast<unsigned>(y / 2.f));
    };
    // Average over a small patch of stone, so mortar lines do not decide.
    const auto patch = [&](float x, float y) {
        float r = 0.f, g = 0.f, b = 0.f, l = 0.f;
        for (int dy = -8; dy <= 8; dy += 2)
            for (int dx = -8; dx <= 8; dx += 2)
            {
                const sf::Color c = at(first, x + dx, y + dy);
                r += c.r, g += c.g, b += c.b, l += luminance(c);
            }
        // Offsets from -8 to 8 in steps of 2 make 9 by 9 samples. This number has to change with
        // the loops.
        const float n = 81.f;
        return std::array<float, 4>{r / n, g / n, b / n, l / n};
    };
    // The patches lie about 28, 236 and 488 units from the lamp, measured in the picture plane, so
    // brightness has to fall from one to the next.
    const std::array<float, 4> near = patch(450.f, 350.f);
    const std::array<float, 4> middle = patch(620.f, 470.f);
    const std::array<float, 4> far = patch(770.f, 680.f);
    EXPECT_GT(near[3], middle[3] + 20.f) << "light falls off with distance";
    EXPECT_GT(middle[3], far[3] + 10.f);
    EXPECT_GT(near[0], near[2]) << "the lamp is warm";
    EXPECT_GT(far[2], far[0] + 8.f) << "beyond the lamp the ambient colour tints the stone blue";
    EXPECT_GT(far[3], 5.f) << "the dark side is not black";

    // The burst shows above the water.
    int bright = 0;
    // Steps of 2 visit each picture pixel once, 10500 in all. The target is cleared to black, so a
    // bright pixel here comes from something drawn above the water.
    for (float y = 380.f; y < 520.f; y += 2.f)
        for (float x = 1150.f; x < 1450.f; x += 2.f)
            bright += luminance(at(first, x, y)) > 40.f ? 1 : 0;
    EXPECT_GT(bright, 10);

    // The surface moves between two frames.
    for (int i = 0; i < 10; ++i)
        water.update(1.f / 60.f);
    scene.update();
    // The particles are not updated between the two pictures, so differences in the band come from
    // the water.
    const sf::Image second = render();
    int changed = 0, waterPixels = 0;
    for (float y = 690.f; y < 1000.f; y += 2.f)
        for (float x = 1000.f; x < 1800.f; x += 2.f)
        {
            waterPixels += at(first, x, y) != sf::Color::Black ? 1 : 0;
            changed += at(first, x, y) != at(second, x, y) ? 1 : 0;
        }
    // The loops take 62000 samples, of which the first five rows lie above the water's top edge at
    // 700. That leaves 60000 on the surface, and two thirds of them must be drawn.
    EXPECT_GT(waterPixels, 40000) << "the band is drawn";
    EXPECT_GT(changed, 1000);
}
} // namespace
