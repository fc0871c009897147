#include "UIFramedControl.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace ui
{
FramedControl::FramedControl(const sf::Font& font, const sf::Texture& texture, unsigned frameCount, unsigned textSize)
    : m_sprite(texture)
    , m_text("", font, textSize)
{
    for (unsigned k = 0; k < frameCount; ++k)
        m_frames.push_back(stackedFrame(texture.getSize(), frameCount, k));
    showFrame(0);
}

void FramedControl::showFrame(unsigned index)
{
    m_sprite.setTextureRect(m_frames.at(index));
}

bool FramedControl::contains(sf::Vector2f point) const
{
    return inside(m_sprite.getGlobalBounds(), point);
}

void FramedControl::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform *= getTransform();
    target.draw(m_sprite, states);
    target.draw(m_text, states);
}
} // namespace ui
