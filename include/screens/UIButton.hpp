#ifndef QUARROWIND_UIBUTTON_HPP
#define QUARROWIND_UIBUTTON_HPP

#include "UIControl.hpp"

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
// A push button whose texture stacks three looks: normal, selected, unused.
class Button : public Control
{
public:
    using Callback = std::function<void()>;

    Button(const sf::Font& font, const sf::Texture& texture);

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // The game's text bytes; the text stays centred on the button face.
    void setText(const std::string& text);
    sf::Text& getText() { return m_text; }
    const sf::Sprite& getSprite() const { return m_sprite; }

    bool isSelectable() const override { return true; }
    void select() override;
    void deselect() override;
    // Runs the callback. The button is never left active.
    void activate() override;
    void setAlignment(int code) override;
    bool contains(sf::Vector2f point) const override;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    Callback m_callback;
    const sf::Texture* m_texture;
    sf::Sprite m_sprite;
    sf::Text m_text;
    std::array<sf::IntRect, 3> m_frames;
};
} // namespace ui

#endif
