#ifndef QUARROWIND_UICONTAINER_HPP
#define QUARROWIND_UICONTAINER_HPP

#include "UIControl.hpp"

#include <SFML/Graphics/RectangleShape.hpp>

namespace sf
{
class RenderWindow;
}

#include <cstdint>
#include <vector>

namespace ui
{
// One page of widgets. It moves the selection with the keys, the mouse and a
// joystick, activates the selected widget, and while that widget is active
// gives it every event alone. Not copyable (as every widget): a screen holds
// its pages so that they never need copying and never lose their widgets.
class Container : public Control
{
public:
    using Control::select;

    Container();

    // The first selectable child packed becomes the selected one.
    void pack(Control::Ptr child);
    // Ignored when the child there cannot be selected.
    void select(std::size_t index);
    void selectNext();
    void selectPrevious();

    // Where an event points, in the window's view: a mouse event carries
    // where it happened; anything else takes the pointer as it is now.
    static sf::Vector2f pointerInView(const sf::RenderWindow& window, const sf::Event& event);

    bool isSelectable() const override { return false; }
    void handleEvent(const sf::Event& event, sf::Vector2f mouse) override;
    void update(float dt) override;

    // -1 when nothing is selected.
    std::int16_t getSelectedIndex() const { return m_selected; }
    // Drawn behind the children; transparent unless a screen fills it.
    sf::RectangleShape& getBackground() { return m_background; }

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    bool hasSelection() const { return m_selected >= 0; }
    void activateSelected();

    std::vector<Control::Ptr> m_children;
    std::int16_t m_selected;
    sf::RectangleShape m_background;
};
} // namespace ui

#endif
