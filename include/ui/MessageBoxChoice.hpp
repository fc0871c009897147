#ifndef QUARROWIND_MESSAGEBOXCHOICE_HPP
#define QUARROWIND_MESSAGEBOXCHOICE_HPP

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <vector>

namespace sf
{
class Event;
}

enum class MessageBoxButtons
{
    Ok,
    YesNo,
};

enum class MessageBoxAnswer
{
    Ok,
    Yes,
    No,
};

// How a message box is answered, apart from how it looks: by the keys, the
// mouse, or a joystick's hat and buttons 0 and 8, as a page is. A key or a
// button answers on its release, and only when its press reached the box as
// well: the release of the key, click or button that opened the box answers
// nothing, and no release of an answer is left over for the screens below.
class MessageBoxChoice
{
public:
    explicit MessageBoxChoice(MessageBoxButtons buttons);

    // Where each button lies, in the same coordinates as the mouse events.
    void setButtonAreas(std::vector<sf::FloatRect> areas);

    // Enter answers the focused button, Escape and a close request the "no";
    // the arrows and the hat move the focus. Events after the answer are ignored.
    void handleEvent(const sf::Event& event);

    bool isAnswered() const { return m_answered; }
    // Meaningful once isAnswered.
    MessageBoxAnswer getAnswer() const { return m_answer; }
    std::size_t getButtonCount() const { return m_answers.size(); }
    // The answer of the button at index, left to right.
    MessageBoxAnswer getButtonAnswer(std::size_t index) const { return m_answers[index]; }
    // The button that Enter answers with; the first one at the start.
    std::size_t getFocus() const { return m_focus; }
    // The button under the mouse, or the count when none.
    std::size_t getHovered() const { return m_hovered; }
    // What Escape and closing the window answer: the box's "no".
    MessageBoxAnswer getCancelAnswer() const { return m_answers.back(); }

private:
    void answer(MessageBoxAnswer answer);
    void onKeyPressed(sf::Keyboard::Key key);
    void onKeyReleased(sf::Keyboard::Key key);
    void onMousePressed(sf::Vector2f point);
    void onMouseReleased(sf::Vector2f point);
    // 1 to the next button, -1 to the one before (both wrap), 0 stays.
    void moveFocus(int step);
    std::size_t buttonAt(sf::Vector2f point) const;

    std::vector<MessageBoxAnswer> m_answers;
    std::vector<sf::FloatRect> m_areas;
    std::size_t m_focus;
    std::size_t m_hovered;
    std::size_t m_pressedButton;
    bool m_returnDown;
    bool m_escapeDown;
    bool m_joystickDown;
    bool m_answered;
    MessageBoxAnswer m_answer;
};

#endif
