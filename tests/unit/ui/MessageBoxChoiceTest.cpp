// How a message box is answered by keys, mouse and joystick, and how its
// text breaks.

#include "MessageBox.hpp"
#include "MessageBoxChoice.hpp"

#include "TestEvents.hpp"

#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using testevents::mouse;
const auto press = &testevents::keyPressed;
const auto release = &testevents::keyReleased;

sf::Event closed()
{
    sf::Event event;
    event.type = sf::Event::Closed;
    return event;
}

sf::Event pad(unsigned button, bool pressed)
{
    return testevents::joystickButton(button,
                                      pressed ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased);
}

sf::Event hat(sf::Joystick::Axis axis, float position)
{
    return testevents::joystickMoved(axis, position);
}

sf::Event rightButton(sf::Event::EventType type, int x, int y)
{
    sf::Event event = mouse(type, x, y);
    event.mouseButton.button = sf::Mouse::Right;
    return event;
}

// Yes at x 0-100, No at x 110-210, both at y 0-30.
MessageBoxChoice yesNo()
{
    MessageBoxChoice choice(MessageBoxButtons::YesNo);
    choice.setButtonAreas({{0.f, 0.f, 100.f, 30.f}, {110.f, 0.f, 100.f, 30.f}});
    return choice;
}

TEST(MessageBoxChoice, KeysClicksAndJoystickAnswer)
{
    struct Case
    {
        const char* what;
        std::vector<sf::Event> events;
        bool answered;
        MessageBoxAnswer answer;
    };
    using K = sf::Keyboard;
    const Case cases[] = {
        {"Enter on the first button", {press(K::Return), release(K::Return)}, true, MessageBoxAnswer::Yes},
        {"Right, then Enter",
         {press(K::Right), release(K::Right), press(K::Return), release(K::Return)},
         true,
         MessageBoxAnswer::No},
        {"Down wraps back",
         {press(K::Down), press(K::Down), press(K::Return), release(K::Return)},
         true,
         MessageBoxAnswer::Yes},
        {"Left wraps to the last", {press(K::Left), press(K::Return), release(K::Return)}, true, MessageBoxAnswer::No},
        {"Escape says no", {press(K::Escape), release(K::Escape)}, true, MessageBoxAnswer::No},
        {"window closed says no", {closed()}, true, MessageBoxAnswer::No},
        {"the release of the key that opened the box", {release(K::Return)}, false, MessageBoxAnswer::No},
        {"a press alone", {press(K::Return)}, false, MessageBoxAnswer::No},
        {"other keys", {press(K::Space), release(K::Space), press(K::Y), release(K::Y)}, false, MessageBoxAnswer::No},
        {"click on No",
         {mouse(sf::Event::MouseButtonPressed, 150, 10), mouse(sf::Event::MouseButtonReleased, 150, 10)},
         true,
         MessageBoxAnswer::No},
        {"click on Yes",
         {mouse(sf::Event::MouseButtonPressed, 5, 5), mouse(sf::Event::MouseButtonReleased, 99, 29)},
         true,
         MessageBoxAnswer::Yes},
        {"the release of the click that opened the box",
         {mouse(sf::Event::MouseButtonReleased, 5, 5)},
         false,
         MessageBoxAnswer::No},
        {"pressed on Yes, released on No",
         {mouse(sf::Event::MouseButtonPressed, 5, 5), mouse(sf::Event::MouseButtonReleased, 150, 5)},
         false,
         MessageBoxAnswer::No},
        {"click between the buttons",
         {mouse(sf::Event::MouseButtonPressed, 105, 5), mouse(sf::Event::MouseButtonReleased, 105, 5)},
         false,
         MessageBoxAnswer::No},
        // A joystick-only player: the hat moves the focus as on a page,
        // buttons 0 and 8 press, each only once its press reached the box.
        {"joystick button 0 on the first button", {pad(0, true), pad(0, false)}, true, MessageBoxAnswer::Yes},
        {"hat right, then button 8",
         {hat(sf::Joystick::PovX, 100.f), pad(8, true), pad(8, false)},
         true,
         MessageBoxAnswer::No},
        {"hat down, then button 0",
         {hat(sf::Joystick::PovY, -100.f), pad(0, true), pad(0, false)},
         true,
         MessageBoxAnswer::No},
        {"hat up and left wrap",
         {hat(sf::Joystick::PovY, 100.f), hat(sf::Joystick::PovX, -100.f), hat(sf::Joystick::PovX, -100.f),
          pad(0, true), pad(0, false)},
         true,
         MessageBoxAnswer::No},
        {"the hat back at rest moves nothing",
         {hat(sf::Joystick::PovX, 100.f), hat(sf::Joystick::PovX, 0.f), hat(sf::Joystick::PovY, 30.f), pad(0, true),
          pad(0, false)},
         true,
         MessageBoxAnswer::No},
        {"the release of the joystick button that opened the box", {pad(0, false)}, false, MessageBoxAnswer::No},
        {"other joystick buttons",
         {pad(1, true), pad(1, false), pad(3, true), pad(3, false)},
         false,
         MessageBoxAnswer::No},
        {"Escape pressed, Enter released", {press(K::Escape), release(K::Return)}, false, MessageBoxAnswer::No},
        {"Enter pressed, Escape released", {press(K::Return), release(K::Escape)}, false, MessageBoxAnswer::No},
        {"a right click",
         {rightButton(sf::Event::MouseButtonPressed, 5, 5), rightButton(sf::Event::MouseButtonReleased, 5, 5)},
         false,
         MessageBoxAnswer::No},
        {"a right press does not undo a left one",
         {mouse(sf::Event::MouseButtonPressed, 150, 5), rightButton(sf::Event::MouseButtonReleased, 5, 5),
          mouse(sf::Event::MouseButtonReleased, 150, 5)},
         true,
         MessageBoxAnswer::No},
        {"a click between the buttons keeps the focus",
         {press(K::Right), mouse(sf::Event::MouseButtonPressed, 105, 5), mouse(sf::Event::MouseButtonReleased, 105, 5),
          press(K::Return), release(K::Return)},
         true,
         MessageBoxAnswer::No},
        {"the two joystick buttons are one", {pad(0, true), pad(8, false)}, true, MessageBoxAnswer::Yes},
        {"nothing after the answer counts",
         {press(K::Escape), release(K::Escape), press(K::Return), release(K::Return)},
         true,
         MessageBoxAnswer::No},
    };
    for (const Case& c : cases)
    {
        MessageBoxChoice choice = yesNo();
        for (const sf::Event& event : c.events)
            choice.handleEvent(event);
        EXPECT_EQ(choice.isAnswered(), c.answered) << c.what;
        if (c.answered)
        {
            EXPECT_EQ(choice.getAnswer(), c.answer) << c.what;
        }
    }
}

TEST(MessageBoxChoice, NoticeHasOneAnswer)
{
    MessageBoxChoice notice(MessageBoxButtons::Ok);
    notice.setButtonAreas({{0.f, 0.f, 100.f, 30.f}});
    notice.handleEvent(press(sf::Keyboard::Right));
    EXPECT_EQ(notice.getFocus(), 0u);
    notice.handleEvent(press(sf::Keyboard::Escape));
    notice.handleEvent(release(sf::Keyboard::Escape));
    ASSERT_TRUE(notice.isAnswered());
    EXPECT_EQ(notice.getAnswer(), MessageBoxAnswer::Ok);
}

TEST(MessageBoxChoice, MouseOverAndPressMoveHoverAndFocus)
{
    MessageBoxChoice choice = yesNo();
    EXPECT_EQ(choice.getHovered(), 2u) << "nothing under the mouse";
    choice.handleEvent(mouse(sf::Event::MouseMoved, 120, 10));
    EXPECT_EQ(choice.getHovered(), 1u);
    EXPECT_EQ(choice.getFocus(), 0u);
    choice.handleEvent(mouse(sf::Event::MouseButtonPressed, 120, 10));
    EXPECT_EQ(choice.getFocus(), 1u);
    choice.handleEvent(mouse(sf::Event::MouseMoved, 500, 10));
    EXPECT_EQ(choice.getHovered(), 2u);
    EXPECT_FALSE(choice.isAnswered());
}

TEST(MessageBoxText, BreaksAtBlanksAndAtLineBreaks)
{
    // One unit per byte.
    const auto width = [](const std::string& line) { return static_cast<float>(line.size()); };
    struct Case
    {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"short", 20.f, {"short"}},
        {"one two three four", 9.f, {"one two", "three", "four"}},
        {"Rooms: 312\nDifficulty level: Hard", 40.f, {"Rooms: 312", "Difficulty level: Hard"}},
        {"a\n\nb", 40.f, {"a", "", "b"}},
        {"averyveryverylongword fits", 5.f, {"averyveryverylongword", "fits"}},
        {"Enjoy!!\n", 40.f, {"Enjoy!!", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBox::wrapLines(c.text, c.maxWidth, width), c.lines) << c.text;
}
} // namespace
