#ifndef QUARROWIND_MESSAGEBOX_HPP
#define QUARROWIND_MESSAGEBOX_HPP

#include "MessageBoxChoice.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <functional>
#include <string>
#include <vector>

namespace sf
{
class Font;
class RenderWindow;
}

// A modal question or notice drawn in the game's window over the frozen
// screen: a title bar, the question icon, the text and its buttons.
class MessageBox : public sf::Drawable
{
public:
    // What the boxes open in. The game registers itself once; without a
    // window a box cannot be asked and answers with its "no".
    struct Host
    {
        sf::RenderWindow* window = nullptr;
        const sf::Font* font = nullptr;
        // Draws the screens as they stand (no display); the box freezes that.
        std::function<void()> drawScreens;
        // Called when a box has closed: the time it stood open must not count
        // as game time.
        std::function<void()> closed;
        // Called after that when the pointer moved while the box stood, with
        // where it stands now (window pixels): the screens below did not see
        // it go, and still highlight what lay under it before.
        std::function<void(sf::Vector2i pointer)> pointerMoved;
    };

    // The game registers itself once it has a window; tests register their own.
    static void setHost(Host host);

    // Texts are the game's bytes. Blocks until the box is answered; every
    // event meanwhile goes to the box alone. The button captions follow the
    // language given.
    static MessageBoxAnswer show(const std::string& title, const std::string& text, MessageBoxButtons buttons,
                                 bool english);

    MessageBox(const std::string& title, const std::string& text, MessageBoxButtons buttons, bool english,
               const sf::Font& font);

    // Places the box in the middle of a window of this size (pixels).
    void layout(sf::Vector2u windowSize);
    MessageBoxChoice& getChoice() { return m_choice; }
    const std::vector<sf::FloatRect>& getButtonAreas() const { return m_buttonAreas; }
    sf::FloatRect getArea() const { return m_frame.getGlobalBounds(); }

    // The text broken into lines no wider than maxWidth, at blanks where it
    // can; a line break in the text always breaks.
    static std::vector<std::string> wrapLines(const std::string& text, float maxWidth,
                                              const std::function<float(const std::string&)>& width);

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    float textWidth(const std::string& line, unsigned size) const;

    const sf::Font* m_font;
    MessageBoxChoice m_choice;
    std::string m_textBytes;
    std::vector<std::string> m_captions;
    sf::RectangleShape m_frame;
    sf::RectangleShape m_titleBar;
    sf::Text m_title;
    sf::CircleShape m_icon;
    sf::Text m_iconMark;
    std::vector<sf::Text> m_lines;
    std::vector<sf::FloatRect> m_buttonAreas;
    std::vector<sf::Text> m_buttonTexts;
};

#endif
