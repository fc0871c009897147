#ifndef QUARROWIND_HUDMESSAGE_HPP
#define QUARROWIND_HUDMESSAGE_HPP

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>

namespace sf
{
class Font;
}

// A text of the HUD that rises (or grows in place) and fades over 3.25 seconds.
class HudMessage : public sf::Drawable
{
public:
    // A null font leaves the text without glyphs (a HUD without a Game).
    HudMessage(const std::string& text, sf::Vector2f position, const sf::Font* font,
               sf::Color colour = sf::Color::White, bool grow = false);

    // Fades the text and moves it up, faster and faster, or grows it in place.
    void update(float dt);

    // 1 when new, 0 or less when it is to go.
    float getLife() const { return m_life; }
    bool isGrowing() const { return m_grow; }
    const sf::Text& getText() const { return m_text; }

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    sf::Color m_colour;
    float m_life;
    bool m_grow;
    sf::Text m_text;
    float m_speed;
};

#endif
