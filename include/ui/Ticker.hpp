#ifndef QUARROWIND_TICKER_HPP
#define QUARROWIND_TICKER_HPP

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/System/NonCopyable.hpp>

#include <string>
#include <vector>

namespace sf
{
class Font;
}

// A one-line band of texts that enter on the right, scroll left one after
// another and come round again after leaving on the left.
class Ticker : public sf::Drawable, public sf::Transformable, private sf::NonCopyable
{
public:
    static constexpr float Speed = 100.f; // pixels per second

    explicit Ticker(const sf::Font* font);

    // Set both before the first add.
    void setStartX(float x) { m_startX = x; }
    void setHeight(float height) { m_height = height; }

    // The game's text bytes; the text waits at the entry point.
    void add(const std::string& text);
    void update(float dt);

    const std::vector<sf::Text>& getTexts() const { return m_texts; }
    // The texts' widths added up: past its own width, how far a text that left
    // on the left moves back (the start x when that is more).
    float getTotalWidth() const { return m_totalWidth; }

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    const sf::Font* m_font;
    std::vector<sf::Text> m_texts;
    float m_startX;
    float m_height;
    float m_speed;
    float m_totalWidth;
};

#endif
