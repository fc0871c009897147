// The combo box, slider and key selector driven by events, without a
// window: the widgets are built without pictures, which the logic never needs.

#include "InputMapping.hpp"
#include "Settings.hpp"
#include "UIComboBox.hpp"
#include "UIContainer.hpp"
#include "UIInputSelect.hpp"
#include "UISlider.hpp"

#include "TestEvents.hpp"
#include "TestFont.hpp"

#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using testevents::joystickButton;
using testevents::mouse;
const auto pressed = &testevents::keyPressed;
const auto released = &testevents::keyReleased;
const auto pov = &testevents::joystickMoved;

class ComboBoxTest : public testing::Test
{
protected:
    const sf::Vector2f boxSize{200.f, 30.f};
    ui::ComboBox box{testFont(), boxSize};
};

TEST_F(ComboBoxTest, AddedItemBecomesTheChosenOne)
{
    box.addItem("a", 7);
    box.addItem("b", 8);
    box.addItem("c", 9);
    EXPECT_EQ(box.getSelectedIndex(), 2u);
    EXPECT_EQ(box.getSelectedValue(), 9);
    EXPECT_FALSE(box.isOpen());
}

TEST_F(ComboBoxTest, NavigationTable)
{
    struct Case
    {
        const char* name;
        std::vector<sf::Event> events;
        std::size_t highlighted;
        std::size_t chosen;
        bool open;
    };
    const std::vector<Case> cases = {
        {"opening highlights the chosen row", {}, 1, 1, true},
        {"Down then Return chooses the next row",
         {released(sf::Keyboard::Down), released(sf::Keyboard::Return)},
         2,
         2,
         false},
        {"Up wraps from the first row to the last",
         {released(sf::Keyboard::Up), released(sf::Keyboard::Up)},
         3,
         1,
         true},
        {"Down wraps from the last row to the first",
         {released(sf::Keyboard::Down), released(sf::Keyboard::Down), released(sf::Keyboard::Down)},
         0,
         1,
         true},
        {"joystick button 1 closes without choosing", {released(sf::Keyboard::Down), joystickButton(1)}, 2, 1, false},
        {"joystick button 0 chooses", {pov(sf::Joystick::PovY, -100.f), joystickButton(0)}, 2, 2, false},
        {"pov up moves the highlight up", {pov(sf::Joystick::PovY, 100.f)}, 0, 1, true},
        {"a small pov move does nothing", {pov(sf::Joystick::PovY, 40.f)}, 1, 1, true},
        {"Escape leaves the list open", {released(sf::Keyboard::Escape)}, 1, 1, true},
        {"a left click chooses the highlighted row",
         {released(sf::Keyboard::Down), mouse(sf::Event::MouseButtonPressed)},
         2,
         2,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ui::ComboBox fresh(testFont(), boxSize);
        for (int i = 0; i < 4; ++i)
            fresh.addItem("item " + std::to_string(i), 100 + i);
        fresh.setSelectedIndex(1);
        fresh.activate();
        for (const sf::Event& event : c.events)
            fresh.handleEvent(event, {});
        EXPECT_EQ(fresh.getHighlightedIndex(), c.highlighted);
        EXPECT_EQ(fresh.getSelectedIndex(), c.chosen);
        EXPECT_EQ(fresh.getSelectedValue(), 100 + static_cast<int>(c.chosen));
        EXPECT_EQ(fresh.isOpen(), c.open);
        EXPECT_EQ(fresh.isActive(), c.open);
    }
}

TEST_F(ComboBoxTest, RowsHangBelowTheBoxAndFollowTheMouse)
{
    for (int i = 0; i < 3; ++i)
        box.addItem("item " + std::to_string(i), i);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(box.getItemArea(i), sf::FloatRect(0.f, boxSize.y * static_cast<float>(i + 1), boxSize.x, boxSize.y));
    EXPECT_EQ(box.getList().getSize(), sf::Vector2f(boxSize.x, 3.f * boxSize.y));

    // Centred at (900, 600): the box spans y 585 to 615, row k starts at 585 + 30 (k + 1).
    box.setAlignment(ui::Centre);
    box.setPosition(900.f, 600.f);
    box.setSelectedIndex(0);
    box.activate();
    sf::Event moved;
    moved.type = sf::Event::MouseMoved;
    moved.mouseMove = {0, 0};
    box.handleEvent(moved, {850.f, 660.f});
    EXPECT_EQ(box.getHighlightedIndex(), 1u);
    // The bottom edge of a row belongs to the next one.
    box.handleEvent(moved, {850.f, 675.f});
    EXPECT_EQ(box.getHighlightedIndex(), 2u);
    // Off the list the highlight stays.
    box.handleEvent(moved, {1200.f, 675.f});
    EXPECT_EQ(box.getHighlightedIndex(), 2u);
    box.handleEvent(mouse(sf::Event::MouseButtonPressed), {1200.f, 675.f});
    EXPECT_EQ(box.getSelectedValue(), 2);
    EXPECT_FALSE(box.isOpen());

    EXPECT_TRUE(box.contains({851.f, 586.f}));
    EXPECT_FALSE(box.contains({851.f, 620.f})) << "the list is not the box";
}

TEST_F(ComboBoxTest, EmptyBoxStaysClosedAndLetsTheContainerNavigate)
{
    ui::Container page;
    auto empty = std::make_shared<ui::ComboBox>(testFont(), boxSize);
    auto other = std::make_shared<ui::ComboBox>(testFont(), boxSize);
    other->addItem("x", 1);
    page.pack(empty);
    page.pack(other);

    page.handleEvent(released(sf::Keyboard::Return), {});
    EXPECT_FALSE(empty->isActive());
    EXPECT_FALSE(empty->isOpen());
    empty->handleEvent(released(sf::Keyboard::Down), {});
    empty->handleEvent(released(sf::Keyboard::Return), {});
    EXPECT_EQ(empty->getItemCount(), 0u);

    page.handleEvent(released(sf::Keyboard::Down), {});
    EXPECT_EQ(page.getSelectedIndex(), 1);
}

TEST_F(ComboBoxTest, WhileOpenTheContainerPassesKeysToTheList)
{
    ui::Container page;
    auto list = std::make_shared<ui::ComboBox>(testFont(), boxSize);
    auto next = std::make_shared<ui::ComboBox>(testFont(), boxSize);
    list->addItem("a", 1);
    list->addItem("b", 2);
    list->setSelectedIndex(0);
    next->addItem("c", 3);
    page.pack(list);
    page.pack(next);

    page.handleEvent(released(sf::Keyboard::Return), {});
    page.handleEvent(released(sf::Keyboard::Down), {});
    page.handleEvent(released(sf::Keyboard::Return), {});
    EXPECT_EQ(page.getSelectedIndex(), 0);
    EXPECT_EQ(list->getSelectedValue(), 2);
    EXPECT_FALSE(list->isActive());
}

class SliderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        slider.setOnChange([this](const ui::Slider* s) { changes.push_back(s->getValue()); });
        slider.setOnRelease([this](const ui::Slider* s) { releases.push_back(s->getValue()); });
    }

    ui::Slider slider{testFont(), 250.f, 100.f};
    std::vector<float> changes;
    std::vector<float> releases;
};

TEST_F(SliderTest, ValueMapsToTheKnobAndBack)
{
    slider.setValue(40.f);
    EXPECT_FLOAT_EQ(slider.getKnobX(), 100.f);
    EXPECT_FLOAT_EQ(slider.getValue(), 40.f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, StepsStopAtTheBoundsAndReportEachPress)
{
    struct Case
    {
        float start;
        sf::Event event;
        int presses;
        float end;
        std::size_t changes;
    };
    const std::vector<Case> cases = {
        {98.f, pressed(sf::Keyboard::Right), 5, 100.f, 5},   {2.f, pressed(sf::Keyboard::Left), 5, 0.f, 5},
        {50.f, pressed(sf::Keyboard::Right), 3, 53.f, 3},    {50.f, pov(sf::Joystick::PovX, 100.f), 2, 52.f, 2},
        {50.f, pov(sf::Joystick::PovX, -100.f), 2, 48.f, 2}, {50.f, pov(sf::Joystick::PovY, 100.f), 2, 50.f, 0},
        {50.f, released(sf::Keyboard::Right), 2, 50.f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start);
        changes.clear();
        slider.setValue(c.start);
        slider.activate();
        for (int i = 0; i < c.presses; ++i)
            slider.handleEvent(c.event, {});
        EXPECT_FLOAT_EQ(slider.getValue(), c.end);
        EXPECT_EQ(changes.size(), c.changes);
        EXPECT_TRUE(slider.isActive());
        slider.handleEvent(released(sf::Keyboard::Return), {});
        EXPECT_FALSE(slider.isActive());
    }
}

TEST_F(SliderTest, DragIsClampedRunsNoChangeAndReleaseEndsOnce)
{
    slider.setPosition(835.f, 400.f);
    slider.activate();
    slider.handleEvent(mouse(sf::Event::MouseMoved), {2000.f, 400.f});
    EXPECT_FLOAT_EQ(slider.getValue(), 100.f);
    slider.handleEvent(mouse(sf::Event::MouseMoved), {0.f, 400.f});
    EXPECT_FLOAT_EQ(slider.getValue(), 0.f);
    slider.handleEvent(mouse(sf::Event::MouseMoved), {935.f, 10.f});
    EXPECT_FLOAT_EQ(slider.getValue(), 40.f);
    EXPECT_TRUE(changes.empty());

    slider.handleEvent(mouse(sf::Event::MouseButtonReleased), {});
    EXPECT_FALSE(slider.isActive());
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_FLOAT_EQ(releases[0], 40.f);
}

class InputSelectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        selector.setText("a");
        selector.setCallback([this] { captured.push_back(selector.getKeyName()); });
    }
    void TearDown() override { englishLanguage = true; }

    ui::InputSelect selector{testFont(), "player_one_left", sf::Color::White};
    std::vector<std::string> captured;
};

TEST_F(InputSelectTest, PromptFollowsTheLanguageAtActivation)
{
    englishLanguage = false;
    selector.activate();
    EXPECT_EQ(selector.getText().getString().toAnsiString(), "Pulsa tecla");
    englishLanguage = true;
    selector.activate();
    EXPECT_EQ(selector.getText().getString().toAnsiString(), "Press any key");
}

TEST_F(InputSelectTest, CaptureTable)
{
    struct Case
    {
        const char* name;
        std::vector<sf::Event> events;
        std::string shown;
        bool waiting;
        std::vector<std::string> callbacks;
    };
    const std::string w = InputMapping::getKeyName(sf::Keyboard::W);
    const std::vector<Case> cases = {
        {"a released key is captured", {released(sf::Keyboard::W)}, w, false, {w}},
        {"a pressed key is not", {pressed(sf::Keyboard::W)}, "Press any key", true, {}},
        {"Escape keeps waiting", {released(sf::Keyboard::Escape)}, "Press any key", true, {}},
        {"a key the system cannot tell keeps waiting", {released(sf::Keyboard::Unknown)}, "Press any key", true, {}},
        {"Escape then a key captures the key",
         {released(sf::Keyboard::Escape), released(sf::Keyboard::W)},
         w,
         false,
         {w}},
        {"a joystick button keeps the old key", {joystickButton(3)}, "a", false, {"a"}},
        {"mouse events are ignored", {mouse(sf::Event::MouseButtonPressed)}, "Press any key", true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        captured.clear();
        selector.setText("a");
        selector.activate();
        for (const sf::Event& event : c.events)
            selector.handleEvent(event, {});
        EXPECT_EQ(selector.getText().getString().toAnsiString(), c.shown);
        EXPECT_EQ(selector.isActive(), c.waiting);
        EXPECT_EQ(captured, c.callbacks);
        EXPECT_EQ(selector.getName(), "player_one_left");
    }
}

TEST_F(InputSelectTest, TheReturnThatOpensTheCaptureIsNotCaptured)
{
    ui::Container page;
    auto shared = std::make_shared<ui::InputSelect>(testFont(), "player_one_jump", sf::Color::White);
    shared->setText("up");
    page.pack(shared);
    page.handleEvent(released(sf::Keyboard::Return), {});
    EXPECT_TRUE(shared->isActive());
    page.handleEvent(released(sf::Keyboard::Down), {});
    EXPECT_FALSE(shared->isActive());
    EXPECT_EQ(shared->getKeyName(), InputMapping::getKeyName(sf::Keyboard::Down));
}
} // namespace
