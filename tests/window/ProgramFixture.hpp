#ifndef QUARROWIND_TESTS_PROGRAMFIXTURE_HPP
#define QUARROWIND_TESTS_PROGRAMFIXTURE_HPP

// The real program on a throw-away data folder under the test X server: one
// start, its window found and placed, keys, clicks and screenshots, and the
// program closed and the folder removed whatever the test left.

#include "GameProcess.hpp"
#include "PixelCount.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <unistd.h>

class ProgramFixture : public testing::Test
{
protected:
    // Time for a few frames after a start or a change of screen.
    static constexpr useconds_t ScreenPause = 700000;
    // Between two key presses that each move a widget.
    static constexpr useconds_t KeyPause = 250000;

    // The test is skipped without an X server or without this picture of
    // the build's data folder (the build has not made the pictures). Its
    // screenshots go to this folder of the test artefacts.
    explicit ProgramFixture(std::string neededPicture = "textures/ui/button.png", std::string artefactFolder = {});

    void SetUp() override;
    void TearDown() override;

    // The throw-away project root the program runs in.
    void makeRoot(const std::string& name);
    // Starts the program on the root and waits until its window shows; its
    // standard output goes to the file given, when one is.
    void start(const std::filesystem::path& output = {});
    void start(const GameProcess::Launch& launch);
    // Starts it and leaves the title screen by Space, then waits this long.
    void startAndLeaveTitle(useconds_t pause = ScreenPause, const std::filesystem::path& output = {});
    // Closes the window as a window manager does; the exit code.
    int closeAndWait();
    void press(const std::string& key, int times = 1);
    void click(int x, int y);
    void click(sf::Vector2i at);
    // Where this test's artefacts go.
    std::filesystem::path artefacts() const;
    // The window's contents, also kept as a test artefact under this name.
    sf::Image shot(const std::string& name);

    std::string neededPicture;
    std::string artefactFolder;
    Display* display = nullptr;
    Window window = 0;
    pid_t pid = 0;
    std::filesystem::path root;
};

#endif
