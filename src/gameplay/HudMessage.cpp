/*
 * Shows one short text that fades over about 3.25 seconds, rising ever faster or, when asked to
 * grow, swelling in place. The owner calls update() each step, draws the message, and drops it
 * once its life is spent.
 */
#include "HudMessage.hpp"

#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

HudMessage::HudMessage(const std::string& text, sf::Vector2f position, const sf::Font* font, sf::Color colour,
                       bool grow)
    : m_colour(colour)
    , m_life(1.f)
    , m_grow(grow)
    , m_speed(50.f)
{
    // Near a side the text would run off the screen: move it inwards.
    const float shift = 8.f * static_cast<float>(text.size());
    if (position.x < 500.f)
        position.x += shift;
    else if (position.x > 1420.f)
        position.x -= shift;
    if (font)
        m_text.setFont(*font);
    m_text.setString(Util::String::fromWindows1252(text));
    m_text.setCharacterSize(24);
    m_text.setStyle(sf::Text::Bold);
    m_text.setFillColor(m_colour);
    m_text.setOutlineColor(sf::Color(0, 0, 0, 200));
    m_text.setOutlineThickness(2.f);
    Util::Position::centreOrigin(m_text);
    m_text.setPosition(position);
}

void HudMessage::update(float dt)
{
    m_life -= dt / 1.3f * 0.4f;
    // At 0 or below the last alpha stays, since a negative product would not fit the byte.
    if (m_life > 0.f)
    {
        m_colour.a = static_cast<sf::Uint8>(m_life * 255.f);
        m_text.setFillColor(m_colour);
    }
    if (m_grow)
    {
        // The factors multiply from step to step: with small steps, one second grows the text to
        // about 1.65 times its size.
        const float factor = 1.f + 0.5f * dt;
        m_text.scale(factor, factor);
    }
    else
    {
        m_speed += 82.f * dt;
        m_text.move(0.f, -m_speed * dt);
    }
}

void HudMessage::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(m_text, states);
}
