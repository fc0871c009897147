// Selection, activation and event routing of a widget page, on stand-in
// widgets that need neither textures nor a window.

#include "UIContainer.hpp"

#include "TestEvents.hpp"

#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
static_assert(!std::is_copy_constructible<ui::Container>::value, "a page copy would lose its widgets");
static_assert(!std::is_copy_assignable<ui::Container>::value, "a page copy would lose its widgets");

// A widget covering a rectangle; it records what reaches it. When it
// captures, an activation makes it own the input until it is given Escape.
class Probe : public ui::Control
{
public:
    Probe(bool selectable, sf::FloatRect area = {}, bool captures = false)
        : m_selectable(selectable)
        , m_area(area)
        , m_captures(captures)
    {
    }

    bool isSelectable() const override { return m_selectable; }
    void activate() override
    {
        ++activations;
        m_isActive = m_captures;
    }
    void handleEvent(const sf::Event& event, sf::Vector2f) override
    {
        events.push_back(event.type);
        if (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::Escape)
            m_isActive = false;
    }
    bool contains(sf::Vector2f point) const override { return m_selectable && m_area.contains(point); }

    int activations = 0;
    std::vector<sf::Event::EventType> events;

private:
    void draw(sf::RenderTarget&, sf::RenderStates) const override {}

    bool m_selectable;
    sf::FloatRect m_area;
    bool m_captures;
};

using testevents::joystickButton;
using testevents::keyPressed;
using testevents::keyReleased;
using testevents::mouseMoved;
using testevents::mousePressed;
const auto joystickHat = &testevents::joystickMoved;

// A page of probes from a pattern: 'B' a selectable widget, 'L' a label-like
// one. Each selectable probe covers a 100 x 50 row, one under the other.
struct Page
{
    explicit Page(const std::string& pattern)
    {
        for (std::size_t i = 0; i < pattern.size(); ++i)
        {
            auto probe = std::make_shared<Probe>(pattern[i] == 'B',
                                                 sf::FloatRect(0.f, 100.f * static_cast<float>(i), 100.f, 50.f));
            probes.push_back(probe);
            container.pack(probe);
        }
    }

    std::vector<bool> selectedFlags() const
    {
        std::vector<bool> flags;
        for (const auto& probe : probes)
            flags.push_back(probe->isSelected());
        return flags;
    }

    ui::Container container;
    std::vector<std::shared_ptr<Probe>> probes;
};

TEST(UIContainer, FirstSelectableChildPackedIsSelected)
{
    Page page("LBB");
    EXPECT_EQ(page.container.getSelectedIndex(), 1);
    EXPECT_EQ(page.selectedFlags(), (std::vector<bool>{false, true, false}));

    Page none("LL");
    EXPECT_EQ(none.container.getSelectedIndex(), -1);
}

TEST(UIContainer, NavigationWrapsAndSkipsWhatCannotBeSelected)
{
    struct Case
    {
        const char* pattern;
        std::size_t from;
        sf::Event event;
        int expected;
    };
    const Case cases[] = {
        {"BBB", 2, keyReleased(sf::Keyboard::Right), 0},        {"BBB", 2, keyReleased(sf::Keyboard::Down), 0},
        {"BBB", 0, keyReleased(sf::Keyboard::Up), 2},           {"BBB", 0, keyReleased(sf::Keyboard::Left), 2},
        {"BLB", 0, keyReleased(sf::Keyboard::Down), 2},         {"BLB", 2, keyReleased(sf::Keyboard::Up), 0},
        {"LBL", 1, keyReleased(sf::Keyboard::Down), 1},         {"BBB", 1, keyPressed(sf::Keyboard::Down), 1},
        {"BBB", 1, keyReleased(sf::Keyboard::Space), 1},        {"BBB", 1, joystickHat(sf::Joystick::PovY, 100.f), 0},
        {"BBB", 1, joystickHat(sf::Joystick::PovY, -100.f), 2}, {"BBB", 1, joystickHat(sf::Joystick::PovX, 100.f), 2},
        {"BBB", 1, joystickHat(sf::Joystick::PovX, -100.f), 0}, {"BBB", 1, joystickHat(sf::Joystick::PovX, 40.f), 1},
        {"BBB", 1, joystickHat(sf::Joystick::X, 100.f), 1},
    };
    for (const Case& c : cases)
    {
        Page page(c.pattern);
        page.container.select(c.from);
        page.container.handleEvent(c.event, {});
        EXPECT_EQ(page.container.getSelectedIndex(), c.expected) << c.pattern << " from " << c.from;
        for (std::size_t i = 0; i < page.probes.size(); ++i)
            EXPECT_EQ(page.probes[i]->isSelected(), static_cast<int>(i) == c.expected) << c.pattern << " child " << i;
    }
}

TEST(UIContainer, ActivationReachesTheSelectedChildOnly)
{
    struct Case
    {
        const char* what;
        sf::Event event;
        sf::Vector2f mouse;
        int activations;
    };
    const Case cases[] = {
        {"Return released", keyReleased(sf::Keyboard::Return), {}, 1},
        {"Return pressed", keyPressed(sf::Keyboard::Return), {}, 0},
        {"joystick button 0", joystickButton(0), {}, 1},
        {"joystick button 8", joystickButton(8), {}, 1},
        {"joystick button 1", joystickButton(1), {}, 0},
        {"left click inside", mousePressed(sf::Mouse::Left), {10.f, 110.f}, 1},
        {"left click on the right edge", mousePressed(sf::Mouse::Left), {100.f, 110.f}, 0},
        {"left click elsewhere", mousePressed(sf::Mouse::Left), {10.f, 10.f}, 0},
        {"right click inside", mousePressed(sf::Mouse::Right), {10.f, 110.f}, 0},
    };
    for (const Case& c : cases)
    {
        Page page("BBB");
        page.container.select(1);
        page.container.handleEvent(c.event, c.mouse);
        EXPECT_EQ(page.probes[1]->activations, c.activations) << c.what;
        EXPECT_EQ(page.probes[0]->activations + page.probes[2]->activations, 0) << c.what;
    }
}

TEST(UIContainer, WithoutSelectableChildrenNothingHappens)
{
    Page page("LL");
    for (const sf::Event& event :
         {keyReleased(sf::Keyboard::Down), keyReleased(sf::Keyboard::Up), keyReleased(sf::Keyboard::Return),
          joystickButton(0), mouseMoved(10, 10), mousePressed(sf::Mouse::Left)})
        page.container.handleEvent(event, {10.f, 10.f});
    EXPECT_EQ(page.container.getSelectedIndex(), -1);
    for (const auto& probe : page.probes)
    {
        EXPECT_EQ(probe->activations, 0);
        EXPECT_FALSE(probe->isSelected());
    }
}

TEST(UIContainer, MouseSelectsWhatItIsOverAndForgetsNothingOverEmptySpace)
{
    Page page("BLB");
    page.container.handleEvent(mouseMoved(0, 0), {10.f, 210.f});
    EXPECT_EQ(page.container.getSelectedIndex(), 2);
    EXPECT_EQ(page.selectedFlags(), (std::vector<bool>{false, false, true}));

    // Over the label or over nothing: every child deselected, index kept.
    page.container.handleEvent(mouseMoved(0, 0), {10.f, 110.f});
    EXPECT_EQ(page.selectedFlags(), (std::vector<bool>{false, false, false}));
    page.container.handleEvent(mouseMoved(0, 0), {500.f, 500.f});
    EXPECT_EQ(page.container.getSelectedIndex(), 2);

    page.container.handleEvent(keyReleased(sf::Keyboard::Return), {500.f, 500.f});
    EXPECT_EQ(page.probes[2]->activations, 1) << "the child selected last still answers Return";
}

TEST(UIContainer, OverlappingChildrenUnderTheMouseAreAllSelectedTheLastOneCounts)
{
    ui::Container container;
    auto first = std::make_shared<Probe>(true, sf::FloatRect(0.f, 0.f, 100.f, 100.f));
    auto second = std::make_shared<Probe>(true, sf::FloatRect(50.f, 50.f, 100.f, 100.f));
    container.pack(first);
    container.pack(second);
    container.handleEvent(mouseMoved(0, 0), {75.f, 75.f});
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(container.getSelectedIndex(), 1);
}

TEST(UIContainer, ActiveChildTakesEveryEventAlone)
{
    ui::Container container;
    auto capturing = std::make_shared<Probe>(true, sf::FloatRect(0.f, 0.f, 100.f, 50.f), true);
    auto other = std::make_shared<Probe>(true, sf::FloatRect(0.f, 100.f, 100.f, 50.f));
    container.pack(capturing);
    container.pack(other);

    container.handleEvent(keyReleased(sf::Keyboard::Return), {});
    ASSERT_TRUE(capturing->isActive());
    container.handleEvent(keyReleased(sf::Keyboard::Down), {});
    container.handleEvent(mouseMoved(0, 0), {10.f, 110.f});
    container.handleEvent(keyReleased(sf::Keyboard::Return), {});
    EXPECT_EQ(container.getSelectedIndex(), 0);
    EXPECT_FALSE(other->isSelected());
    EXPECT_EQ(capturing->activations, 1);
    EXPECT_EQ(capturing->events.size(), 3u);

    // Once it lets go, navigation resumes.
    container.handleEvent(keyReleased(sf::Keyboard::Escape), {});
    container.handleEvent(keyReleased(sf::Keyboard::Down), {});
    EXPECT_EQ(container.getSelectedIndex(), 1);
}

TEST(UIControl, StackedFramesShareTheHeightRoundingDown)
{
    EXPECT_EQ(ui::Control::stackedFrame({300u, 200u}, 3, 0), sf::IntRect(0, 0, 300, 66));
    EXPECT_EQ(ui::Control::stackedFrame({300u, 200u}, 3, 2), sf::IntRect(0, 132, 300, 66));
    EXPECT_EQ(ui::Control::stackedFrame({40u, 160u}, 4, 3), sf::IntRect(0, 120, 40, 40));
}
} // namespace
