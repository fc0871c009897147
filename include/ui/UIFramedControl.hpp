#ifndef QUARROWIND_UIFRAMEDCONTROL_HPP
#define QUARROWIND_UIFRAMEDCONTROL_HPP

#include "UIControl.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <vector>

namespace sf
{
class Font;
class Texture;
}

namespace ui
{
// A widget drawn as one look of a texture that stacks its looks top to
// bottom, with a text over it. Clicks count on the picture only.
class FramedControl : public Control
{
public:
    // The caption over the picture; callers set its string, size and colour.
    sf::Text& getText() { return m_text; }
    const sf::Sprite& getSprite() const { return m_sprite; }

    bool contains(sf::Vector2f point) const override;

protected:
    // Shows the first look.
    FramedControl(const sf::Font& font, const sf::Texture& texture, unsigned frameCount, unsigned textSize);

    void showFrame(unsigned index);
    const sf::IntRect& frame(unsigned index) const { return m_frames[index]; }

    sf::Sprite m_sprite;
    sf::Text m_text;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    std::vector<sf::IntRect> m_frames;
};
} // namespace ui

#endif
