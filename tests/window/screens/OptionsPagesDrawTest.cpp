// The options pages as they come out on a render texture with the pictures
// the build drew: nothing of a page may hide a label.

#include "NeedsDisplay.hpp"
#include "OptionsPages.hpp"
#include "PixelCount.hpp"

#include "unit/TestEvents.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>
#include <map>
#include <string>

namespace
{
namespace fs = std::filesystem;

constexpr unsigned ViewWidth = 1920;
constexpr unsigned ViewHeight = 1080;
const sf::Vector2f NextButton(1520.f, 1000.f);
constexpr std::size_t ResolutionLabel = 10;

bool white(sf::Color c)
{
    return c.r > 200 && c.g > 200 && c.b > 200;
}

class OptionsPagesDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        if (!fs::exists(dataFile("../Data/textures/ui/combobox.png")))
            GTEST_SKIP() << "the build has drawn no pictures";
        ASSERT_TRUE(font.loadFromFile("/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf"));
    }

    // The game's "../Data/" paths in the repository's data folder.
    static fs::path dataFile(const std::string& gamePath)
    {
        return fs::path(QW_SOURCE_DIR) / "Data" / gamePath.substr(std::string("../Data/").size());
    }

    const sf::Texture& texture(const std::string& gamePath)
    {
        auto found = textures.find(gamePath);
        if (found == textures.end())
        {
            found = textures.emplace(gamePath, sf::Texture()).first;
            EXPECT_TRUE(found->second.loadFromFile(dataFile(gamePath).string())) << gamePath;
        }
        return found->second;
    }

    OptionsPages::Start start(bool english) const
    {
        OptionsPages::Start values;
        values.english = english;
        values.fullscreenModes = {sf::VideoMode(1920, 1080, 32), sf::VideoMode(1280, 720, 32)};
        values.videoMode = values.fullscreenModes[0];
        return values;
    }

    static void click(OptionsPages& pages, sf::Vector2f point)
    {
        const int x = static_cast<int>(point.x);
        const int y = static_cast<int>(point.y);
        pages.handleEvent(testevents::mouseMoved(x, y), point);
        pages.handleEvent(testevents::mouse(sf::Event::MouseButtonPressed, x, y), point);
    }

    static sf::Image drawn(const OptionsPages& pages)
    {
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(ViewWidth, ViewHeight));
        target.clear(sf::Color::Black);
        target.draw(pages);
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::Font font;
    std::map<std::string, sf::Texture> textures;
};

TEST_F(OptionsPagesDrawTest, TheResolutionBoxLeavesItsLabelWhole)
{
    for (const bool english : {true, false})
    {
        OptionsPages pages(font, [this](const std::string& path) -> const sf::Texture& { return texture(path); },
                           start(english), {});
        click(pages, NextButton);
        click(pages, NextButton);
        ASSERT_EQ(pages.getCurrentPage(), OptionsPages::VideoPage);

        // The label's first letter, "S" or "R", shows whole in white.
        const sf::Text& label = pages.getText(ResolutionLabel);
        const sf::FloatRect bounds = label.getGlobalBounds();
        const sf::IntRect letter(static_cast<int>(bounds.left), static_cast<int>(bounds.top),
                                 static_cast<int>(label.findCharacterPos(1).x - bounds.left),
                                 static_cast<int>(bounds.height) + 1);
        const sf::Image shot = drawn(pages);
        EXPECT_GE(countPixels(shot, letter, white), 40) << (english ? "English" : "Spanish");
        fs::create_directories(fs::path(QW_ARTEFACT_DIR) / "options");
        shot.saveToFile(
            (fs::path(QW_ARTEFACT_DIR) / "options" / (english ? "video_english.png" : "video_spanish.png")).string());
    }
}
} // namespace
