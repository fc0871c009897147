#include "UILabel.hpp"

#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace ui
{
namespace
{
constexpr unsigned LabelTextSize = 20;
} // namespace

Label::Label(const std::string& text, const sf::Font& font)
    : m_text(Util::String::fromWindows1252(text), font, LabelTextSize)
    , m_alignment(TopLeft)
{
}

void Label::setAlignment(int code)
{
    m_alignment = code;
    const sf::FloatRect bounds = m_text.getLocalBounds();
    sf::Vector2f origin;
    if (alignedOrigin(code, {bounds.width, bounds.height}, origin))
        setOrigin(origin);
}

void Label::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform *= getTransform();
    target.draw(m_text, states);
}
} // namespace ui
