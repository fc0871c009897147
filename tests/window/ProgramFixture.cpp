#include "ProgramFixture.hpp"

#include "NeedsDisplay.hpp"

#include <cstdlib>
#include <utility>

namespace fs = std::filesystem;

ProgramFixture::ProgramFixture(std::string picture, std::string folder)
    : neededPicture(std::move(picture))
    , artefactFolder(std::move(folder))
{
}

void ProgramFixture::SetUp()
{
    QW_SKIP_WITHOUT_DISPLAY();
    if (!fs::exists(fs::path(QW_SOURCE_DIR) / "Data" / neededPicture))
        GTEST_SKIP() << "the build has not made the pictures";
    display = GameProcess::openDisplay();
    ASSERT_NE(display, nullptr);
}

void ProgramFixture::TearDown()
{
    // TearDown also runs after a skip or a failure in SetUp, so each resource is checked before it
    // is released.
    if (pid > 0)
    {
        GameProcess::requestClose(display, window);
        GameProcess::waitForExit(pid, 20.0);
    }
    if (display)
        GameProcess::closeDisplay(display);
    if (!root.empty())
        fs::remove_all(root);
}

void ProgramFixture::makeRoot(const std::string& name)
{
    root = GameProcess::makeGameRoot(name);
}

void ProgramFixture::start(const fs::path& output)
{
    GameProcess::Launch launch;
    launch.output = output;
    start(launch);
}

void ProgramFixture::start(const GameProcess::Launch& launch)
{
    pid = GameProcess::start(root, launch);
    window = GameProcess::findWindow(display, "Quarrowind", 20.0);
    ASSERT_NE(window, 0u);
    GameProcess::placeAtOrigin(display, window);
    ::usleep(ScreenPause);
}

void ProgramFixture::startAndLeaveTitle(useconds_t pause, const fs::path& output)
{
    // A fatal assertion returns from start alone, so its failure is checked here before Space is
    // sent.
    ASSERT_NO_FATAL_FAILURE(start(output));
    ASSERT_TRUE(GameProcess::pressKey(window, "space"));
    ::usleep(pause);
}

int ProgramFixture::closeAndWait()
{
    GameProcess::requestClose(display, window);
    const int code = GameProcess::waitForExit(pid, 20.0);
    // Zero tells TearDown that the program has already been waited for.
    pid = 0;
    return code;
}

void ProgramFixture::press(const std::string& key, int times)
{
    for (int i = 0; i < times; ++i)
    {
        ASSERT_TRUE(GameProcess::pressKey(window, key)) << key;
        ::usleep(KeyPause);
    }
}

void ProgramFixture::click(int x, int y)
{
    const std::string command = "xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " "
                                + std::to_string(y) + " sleep 0.2 click 1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

void ProgramFixture::click(sf::Vector2i at)
{
    click(at.x, at.y);
}

fs::path ProgramFixture::artefacts() const
{
    return fs::path(QW_ARTEFACT_DIR) / artefactFolder;
}

sf::Image ProgramFixture::shot(const std::string& name)
{
    const fs::path png = artefacts() / name;
    // EXPECT is used because gtest's ASSERT macros need a function returning void; a failed load
    // gives back an empty image.
    EXPECT_TRUE(GameProcess::screenshot(display, window, png));
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile(png.string()));
    return image;
}
