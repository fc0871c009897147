#ifndef QUARROWIND_UILABEL_HPP
#define QUARROWIND_UILABEL_HPP

#include "UIControl.hpp"

#include <SFML/Graphics/Text.hpp>

#include <string>

namespace sf
{
class Font;
}

namespace ui
{
// A text that is never selected.
class Label : public Control
{
public:
    // The game's text bytes.
    Label(const std::string& text, const sf::Font& font);

    // After changing the string or the size, call setAlignment again with
    // getAlignment.
    sf::Text& getText() { return m_text; }
    int getAlignment() const { return m_alignment; }

    bool isSelectable() const override { return false; }
    void setAlignment(int code) override;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    sf::Text m_text;
    int m_alignment;
};
} // namespace ui

#endif
