// The real program's first screen, under the test X server.

#include "ProgramFixture.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Where the prompt and the title stand in the 1024 x 576 window: the view's
// (960, 1020) and about 100 view pixels above it.
constexpr unsigned PromptTop = 535, PromptBottom = 553;
constexpr unsigned TitleTop = 470, TitleBottom = 525;

class TitleScreenTest : public ProgramFixture
{
protected:
    TitleScreenTest() : ProgramFixture("textures/ui/background_title.jpg") {}

    // The game root's texture folder becomes one of its own with an empty
    // "ui" folder; the other folders stay linked. Gives the repository's.
    fs::path emptyUiFolder()
    {
        const fs::path textures = root / "Data/textures";
        const fs::path repoTextures = fs::read_symlink(textures);
        fs::remove(textures);
        fs::create_directories(textures / "ui");
        for (const fs::directory_entry& entry : fs::directory_iterator(repoTextures))
            if (entry.path().filename() != "ui")
                fs::create_directory_symlink(entry.path(), textures / entry.path().filename());
        return repoTextures;
    }
};

// Pixels in a band of rows that pass a test, and the span of columns they
// cover.
struct Band
{
    int count = 0;
    int left = 100000;
    int right = -1;
};

template <typename Test>
Band scan(const sf::Image& image, unsigned top, unsigned bottom, Test test)
{
    Band band;
    for (unsigned y = top; y < bottom && y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            if (test(image.getPixel(x, y)))
            {
                ++band.count;
                band.left = std::min(band.left, static_cast<int>(x));
                band.right = std::max(band.right, static_cast<int>(x));
            }
    return band;
}

bool white(sf::Color c)
{
    return c.r > 235 && c.g > 235 && c.b > 235;
}

bool black(sf::Color c)
{
    return c.r < 12 && c.g < 12 && c.b < 12;
}

TEST_F(TitleScreenTest, ShowsTitleAndPromptThenSpaceHandsOverToTheMenu)
{
    makeRoot("title");
    start();
    EXPECT_EQ(GameProcess::iconSize(display, window), std::make_pair(32, 32)) << "the window icon is set";

    const sf::Image title = shot("title_screen.png");
    // The prompt in white, centred on the window, English length.
    const Band prompt = scan(title, PromptTop, PromptBottom, white);
    EXPECT_GT(prompt.count, 500);
    EXPECT_NEAR((prompt.left + prompt.right) / 2, 512, 12);
    EXPECT_LT(prompt.right - prompt.left, 560);
    // The title's black outline just above it, centred too.
    const Band name = scan(title, TitleTop, TitleBottom, black);
    EXPECT_GT(name.count, 300);
    EXPECT_NEAR((name.left + name.right) / 2, 512, 12);
    // The background picture, not the missing-picture square or black.
    const sf::Color sky = title.getPixel(512, 100);
    EXPECT_FALSE(black(sky));

    // A press alone stays; the release leaves.
    EXPECT_TRUE(GameProcess::pressKey(window, "space"));
    ::usleep(500000);
    const sf::Image menu = shot("title_handed_over.png");
    EXPECT_LT(scan(menu, PromptTop, PromptBottom, white).count, prompt.count / 4) << "the prompt has gone";
    EXPECT_EQ(closeAndWait(), 0);
}

TEST_F(TitleScreenTest, OtherKeysDoNotLeaveAnyMouseButtonDoes)
{
    makeRoot("title_keys");
    start();
    const int before = scan(shot("title_before_keys.png"), PromptTop, PromptBottom, white).count;
    EXPECT_TRUE(GameProcess::pressKey(window, "Return"));
    EXPECT_TRUE(GameProcess::pressKey(window, "a"));
    ::usleep(400000);
    const int after = scan(shot("title_after_keys.png"), PromptTop, PromptBottom, white).count;
    EXPECT_EQ(after, before);

    const std::string rightClick =
        "xdotool mousemove --window " + std::to_string(window) + " 500 300 click 3 >/dev/null 2>&1";
    EXPECT_EQ(std::system(rightClick.c_str()), 0);
    ::usleep(400000);
    EXPECT_LT(scan(shot("title_after_click.png"), PromptTop, PromptBottom, white).count, before / 4);
    EXPECT_EQ(closeAndWait(), 0);
}

TEST_F(TitleScreenTest, SpanishPromptFromTheSettingsScript)
{
    makeRoot("title_es");
    std::ofstream(root / "Data/default.con") << "set_english false\n";
    start();
    const Band prompt = scan(shot("title_screen_es.png"), PromptTop, PromptBottom, white);
    EXPECT_GT(prompt.right - prompt.left, 600) << "the Spanish prompt is the longer one";
    EXPECT_NEAR((prompt.left + prompt.right) / 2, 512, 12);
    EXPECT_EQ(closeAndWait(), 0);
}

TEST_F(TitleScreenTest, MissingPicturesLeaveNoIconAndTheScreenWorks)
{
    makeRoot("title_bare");
    // Every texture folder but the screens' pictures.
    emptyUiFolder();
    start();
    EXPECT_EQ(GameProcess::iconSize(display, window), std::make_pair(0, 0)) << "no empty icon is handed over";
    EXPECT_GT(scan(shot("title_screen_bare.png"), PromptTop, PromptBottom, white).count, 500);
    EXPECT_TRUE(GameProcess::pressKey(window, "space"));
    ::usleep(400000);
    EXPECT_EQ(closeAndWait(), 0);
}

// A damaged icon (a bit depth PNG does not allow, which ended the program in
// the decoder) and a title picture whose header declares 16384 x 16384 are
// refused: no icon, the default picture, and the screen works.
TEST_F(TitleScreenTest, DamagedPicturesAreRefusedAndTheScreenWorks)
{
    makeRoot("title_damaged");
    const fs::path repoTextures = emptyUiFolder();
    const fs::path textures = root / "Data/textures";
    for (const fs::directory_entry& entry : fs::directory_iterator(repoTextures / "ui"))
        fs::create_symlink(entry.path(), textures / "ui" / entry.path().filename());
    const fs::path found = fs::path(QW_SOURCE_DIR) / "tests/fuzz/seeds/picture_header";
    for (const auto& [damaged, name] : {std::make_pair("depth_4_colour_type_6.png", "IconApp.png"),
                                        std::make_pair("declares_16384_square.png", "background_title.jpg")})
    {
        fs::remove(textures / "ui" / name);
        fs::copy_file(found / damaged, textures / "ui" / name);
    }
    start();
    EXPECT_EQ(GameProcess::iconSize(display, window), std::make_pair(0, 0));
    EXPECT_GT(scan(shot("title_screen_damaged.png"), PromptTop, PromptBottom, white).count, 500);
    EXPECT_EQ(closeAndWait(), 0);
}
} // namespace
