#ifndef QUARROWIND_UICHECKBOX_HPP
#define QUARROWIND_UICHECKBOX_HPP

#include "UIControl.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <array>

namespace sf
{
class Font;
class Texture;
}

namespace ui
{
// A box that flips a flag the screen reads later, with its text to the
// right. The texture stacks four looks: unchecked, unchecked and selected,
// checked, checked and selected.
class CheckBox : public Control
{
public:
    CheckBox(const sf::Font& font, const sf::Texture& texture);

    // Also clears the selection look.
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // After changing its string, call setAlignment again with getAlignment.
    sf::Text& getText() { return m_text; }
    int getAlignment() const { return m_alignment; }
    const sf::Sprite& getSprite() const { return m_sprite; }

    bool isSelectable() const override { return true; }
    void select() override;
    void deselect() override;
    void activate() override;
    void setAlignment(int code) override;
    // The box only; a click on the text does not count.
    bool contains(sf::Vector2f point) const override;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void showFrame(bool selected);

    const sf::Texture* m_texture;
    sf::Sprite m_sprite;
    sf::Text m_text;
    std::array<sf::IntRect, 4> m_frames;
    bool m_checked;
    int m_alignment;
};
} // namespace ui

#endif
