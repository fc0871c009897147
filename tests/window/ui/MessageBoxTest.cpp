// The game's own message boxes in a real window, answered through the X
// server by key presses and clicks as a player would.

#include "GameProcess.hpp"
#include "MessageBox.hpp"
#include "NeedsDisplay.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace
{
namespace fs = std::filesystem;

const char* const WindowTitle = "Message box test";
const sf::Color Screen(0, 160, 0);

class MessageBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE(font.loadFromFile("/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf"));
        display = GameProcess::openDisplay();
        ASSERT_NE(display, nullptr);
        window.emplace(sf::VideoMode(800, 600), WindowTitle, sf::Style::Close);
        window->setFramerateLimit(60);
        xWindow = GameProcess::findWindow(display, WindowTitle, 10.0);
        ASSERT_NE(xWindow, 0u);
        GameProcess::placeAtOrigin(display, xWindow);

        MessageBox::Host host;
        host.window = &*window;
        host.font = &font;
        host.drawScreens = [this] {
            ++screensDrawn;
            window->clear(Screen);
        };
        host.closed = [this] { ++closedCalls; };
        MessageBox::setHost(std::move(host));
    }

    void TearDown() override
    {
        MessageBox::setHost({});
        if (window && window->isOpen())
            window->close();
        if (display)
            GameProcess::closeDisplay(display);
    }

    // Shows a box while a second thread acts on it like a player; a box that
    // is never answered is closed after a while so the test cannot hang.
    MessageBoxAnswer answerWith(MessageBoxButtons buttons, const std::function<void()>& player)
    {
        std::atomic<bool> done{false};
        std::thread driver([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400)); // a few frames of the box
            player();
            for (int i = 0; i < 200 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!done)
                GameProcess::requestClose(display, xWindow);
        });
        const MessageBoxAnswer answer =
            MessageBox::show("Generate new game map",
                             "Do you want to delete current game map and generate a new game map ?", buttons, true);
        done = true;
        driver.join();
        return answer;
    }

    // Events left in the window once the box has gone: nothing of the
    // answer may reach the screens.
    int leftOverInput()
    {
        int count = 0;
        sf::Event event;
        while (window->pollEvent(event))
            if (event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased
                || event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased)
                ++count;
        return count;
    }

    // Where the buttons of the box just shown lie: the same box laid out in
    // the same window.
    MessageBox sameBox(MessageBoxButtons buttons)
    {
        MessageBox box("Generate new game map", "Do you want to delete current game map and generate a new game map ?",
                       buttons, true, font);
        box.layout(window->getSize());
        return box;
    }

    sf::Font font;
    Display* display = nullptr;
    Window xWindow = 0;
    // Made in SetUp: a window opens a GL context, which needs the X server.
    std::optional<sf::RenderWindow> window;
    int screensDrawn = 0;
    int closedCalls = 0;
};

bool near(sf::Color a, sf::Color b, int tolerance = 12)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(MessageBoxTest, DrawnOverTheFrozenScreenAndAnsweredByKeys)
{
    const fs::path picture = fs::path(QW_ARTEFACT_DIR) / "message_box.png";
    fs::remove(picture);
    const MessageBoxAnswer answer = answerWith(MessageBoxButtons::YesNo, [&] {
        EXPECT_TRUE(GameProcess::screenshot(display, xWindow, picture));
        EXPECT_TRUE(GameProcess::pressKey(xWindow, "Right"));
        EXPECT_TRUE(GameProcess::pressKey(xWindow, "Return"));
    });
    EXPECT_EQ(answer, MessageBoxAnswer::No);
    EXPECT_EQ(screensDrawn, 1) << "the screens are drawn once and frozen";
    EXPECT_EQ(closedCalls, 1) << "the game hears once that the box has gone";
    EXPECT_EQ(leftOverInput(), 0);
    EXPECT_TRUE(window->isOpen());

    sf::Image shot;
    ASSERT_TRUE(shot.loadFromFile(picture.string()));
    ASSERT_EQ(shot.getSize(), sf::Vector2u(800, 600));
    MessageBox box = sameBox(MessageBoxButtons::YesNo);
    const sf::FloatRect area = box.getArea();
    const auto at = [&](float x, float y) { return shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)); };

    // The frozen screen shows dimmed around the box.
    const sf::Color corner = at(5.f, 5.f);
    EXPECT_TRUE(corner.g > 60 && corner.g < 140 && corner.r < 20 && corner.b < 20) << int(corner.g);
    EXPECT_TRUE(near(at(area.left + area.width - 4.f, area.top + 4.f), sf::Color(44, 62, 104))) << "title bar";
    EXPECT_TRUE(near(at(area.left + 4.f, area.top + area.height - 4.f), sf::Color(236, 236, 232))) << "body";
    for (const sf::FloatRect& button : box.getButtonAreas())
        EXPECT_TRUE(near(at(button.left + 4.f, button.top + 4.f), sf::Color(212, 212, 208))) << "button face";

    // Some title, text, icon and captions: pixels of their colours.
    int white = 0, icon = 0, dark = 0;
    for (unsigned y = static_cast<unsigned>(area.top); y < static_cast<unsigned>(area.top + area.height); ++y)
        for (unsigned x = static_cast<unsigned>(area.left); x < static_cast<unsigned>(area.left + area.width); ++x)
        {
            const sf::Color pixel = shot.getPixel(x, y);
            white += near(pixel, sf::Color::White, 30);
            icon += near(pixel, sf::Color(40, 96, 200), 10);
            dark += near(pixel, sf::Color(20, 20, 24), 30);
        }
    EXPECT_GT(white, 100) << "the title and the question mark";
    EXPECT_GT(icon, 400) << "the question icon";
    EXPECT_GT(dark, 400) << "the text and the captions";
}

TEST_F(MessageBoxTest, AnsweredByAClickOnItsButton)
{
    MessageBox box = sameBox(MessageBoxButtons::YesNo);
    const sf::FloatRect yes = box.getButtonAreas()[0];
    const std::string click = "xdotool mousemove --window " + std::to_string(xWindow) + " "
                              + std::to_string(static_cast<int>(yes.left + yes.width / 2.f)) + " "
                              + std::to_string(static_cast<int>(yes.top + yes.height / 2.f))
                              + " click 1 >/dev/null 2>&1";
    const MessageBoxAnswer answer =
        answerWith(MessageBoxButtons::YesNo, [&] { EXPECT_EQ(std::system(click.c_str()), 0); });
    EXPECT_EQ(answer, MessageBoxAnswer::Yes);
    EXPECT_EQ(leftOverInput(), 0);
}

TEST_F(MessageBoxTest, EscapeAndClosingTheWindowTakeTheSafeAnswer)
{
    EXPECT_EQ(answerWith(MessageBoxButtons::YesNo, [&] { EXPECT_TRUE(GameProcess::pressKey(xWindow, "Escape")); }),
              MessageBoxAnswer::No);
    EXPECT_EQ(answerWith(MessageBoxButtons::Ok, [&] { EXPECT_TRUE(GameProcess::pressKey(xWindow, "Return")); }),
              MessageBoxAnswer::Ok);

    EXPECT_EQ(answerWith(MessageBoxButtons::YesNo, [&] { GameProcess::requestClose(display, xWindow); }),
              MessageBoxAnswer::No);
    EXPECT_FALSE(window->isOpen()) << "the close request still ends the program";
}

TEST(MessageBoxWithoutWindow, TakesTheSafeAnswer)
{
    MessageBox::setHost({});
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox::show("No game map", "Use 'Generate new map' option.", MessageBoxButtons::YesNo, true),
              MessageBoxAnswer::No);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No game map: Use 'Generate new map' option.\n");
}
} // namespace
