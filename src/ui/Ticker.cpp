#include "Ticker.hpp"

#include "Assert.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>

namespace
{
constexpr float CharacterShare = 0.8f; // of the band's height
constexpr float TopShare = 0.1f;
const sf::Color OutlineColour(255, 255, 255, 180);
constexpr float OutlineThickness = 2.f;
} // namespace

Ticker::Ticker(const sf::Font* font) : m_font(font), m_startX(0.f), m_height(0.f), m_speed(Speed), m_totalWidth(0.f)
{
    GAME_ASSERT(m_font);
}

void Ticker::add(const std::string& text)
{
    sf::Text line(Util::String::fromWindows1252(text), *m_font, static_cast<unsigned>(m_height * CharacterShare));
    line.setPosition(m_startX, m_height * TopShare);
    m_totalWidth += line.getLocalBounds().width;
    line.setFillColor(sf::Color::Black);
    line.setOutlineColor(OutlineColour);
    line.setOutlineThickness(OutlineThickness);
    m_texts.push_back(line);
}

void Ticker::update(float dt)
{
    for (std::size_t i = 0; i < m_texts.size(); ++i)
    {
        sf::Text& text = m_texts[i];
        // A text waits until the one before it has cleared the entry point.
        if (i == 0 || !text.getGlobalBounds().intersects(m_texts[i - 1].getGlobalBounds()))
            text.move(-m_speed * dt, 0.f);
        const float width = text.getLocalBounds().width;
        if (text.getPosition().x + width < 0.f)
            text.move(width + std::max(m_totalWidth, m_startX), 0.f);
    }
}

void Ticker::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform *= getTransform();
    for (const sf::Text& text : m_texts)
        target.draw(text, states);
}
