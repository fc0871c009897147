#ifndef QUARROWIND_UICONTROL_HPP
#define QUARROWIND_UICONTROL_HPP

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>

namespace sf
{
class Event;
}

namespace ui
{
// Alignment codes shared by every widget: the point of the widget's extent
// that its position names.
enum Alignment : int
{
    TopLeft = 0,
    BottomLeft = 1,
    Centre = 2,
    TopRight = 3,
    BottomRight = 4,
};

// Base of every widget. A widget is selected when it is the one under the
// selection, and active while it owns the input (a list open, a knob moving).
class Control : public sf::Drawable, public sf::Transformable, private sf::NonCopyable
{
public:
    using Ptr = std::shared_ptr<Control>;

    Control() = default;
    ~Control() override = default;

    // Whether the page's selection stops on it; labels are passed over.
    virtual bool isSelectable() const = 0;
    bool isSelected() const { return m_isSelected; }
    // Under the selection: the widget shows its highlighted look.
    virtual void select();
    virtual void deselect();

    // While active the widget owns the input: the page hands it every event.
    virtual bool isActive() const;
    // Enter, a click or a joystick button on the selected widget.
    virtual void activate();
    virtual void deactivate();

    // The mouse position is in view coordinates.
    virtual void handleEvent(const sf::Event& event, sf::Vector2f mouse);
    virtual void update(float dt);
    virtual void setAlignment(int code);
    virtual bool contains(sf::Vector2f point) const;

    // Frame index of a picture holding frameCount looks stacked top to
    // bottom, each of the full width and height div frameCount.
    static sf::IntRect stackedFrame(sf::Vector2u textureSize, unsigned frameCount, unsigned index);

protected:
    // The origin that makes the position name the aligned point of an
    // extent; false for a code that names no point.
    static bool alignedOrigin(int code, sf::Vector2f extent, sf::Vector2f& origin);
    // Bounds in the widget's local coordinates, moved by its own transform:
    // left and top edges inside, right and bottom outside.
    bool inside(const sf::FloatRect& localBounds, sf::Vector2f point) const;

    bool m_isSelected = false;
    bool m_isActive = false;
};
} // namespace ui

#endif
