#ifndef QUARROWIND_UISLIDER_HPP
#define QUARROWIND_UISLIDER_HPP

#include "UIControl.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <array>
#include <functional>
#include <string>

namespace sf
{
class Font;
class Texture;
}

namespace ui
{
// A knob on a bar choosing a number from 0 to a maximum. Activated, it takes
// the input: the arrow keys and the joystick step one unit, the mouse drags.
class Slider : public Control
{
public:
    using Callback = std::function<void(const Slider*)>;

    Slider(const sf::Font& font, const sf::Texture& knob, float length, float maxValue);
    // A slider whose knob has no picture yet; it still moves and reports.
    Slider(const sf::Font& font, float length, float maxValue);

    // Moves the knob; runs no callback.
    void setValue(float value);
    float getValue() const;
    // The label above the bar's start.
    void setText(const std::string& text);
    sf::Text& getText() { return m_text; }
    float getKnobX() const { return m_sprite.getPosition().x; }

    // Steps by key or joystick only; a drag runs no change callback.
    void setOnChange(Callback callback) { m_onChange = std::move(callback); }
    void setOnActivate(Callback callback) { m_onActivate = std::move(callback); }
    void setOnRelease(Callback callback) { m_onRelease = std::move(callback); }

    bool isSelectable() const override { return true; }
    void select() override;
    void deselect() override;
    void activate() override;
    void deactivate() override;
    void handleEvent(const sf::Event& event, sf::Vector2f mouse) override;
    void setAlignment(int code) override;
    // The knob only.
    bool contains(sf::Vector2f point) const override;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void step(float pixels);

    float m_maxValue;
    float m_length;
    sf::Sprite m_sprite;
    sf::RectangleShape m_bar;
    std::array<sf::IntRect, 2> m_frames;
    sf::Text m_text;
    sf::Color m_idleColour;
    sf::Color m_activeColour;
    Callback m_onChange;
    Callback m_onActivate;
    Callback m_onRelease;
};
} // namespace ui

#endif
