#include "MessageBoxChoice.hpp"

#include "Assert.hpp"

#include <SFML/Window/Event.hpp>

namespace
{
// As on the screens' pages: the hat's positions run from -100 to 100, and
// buttons 0 and 8 press.
constexpr float PovThreshold = 40.f;
constexpr unsigned JoystickConfirmButton = 0;
constexpr unsigned JoystickStartButton = 8;

bool isConfirmButton(unsigned button)
{
    return button == JoystickConfirmButton || button == JoystickStartButton;
}

// The hat moves the focus as it moves a page's selection: 1 to the next
// button, -1 to the one before, 0 at rest or on another axis.
int hatStep(const sf::Event::JoystickMoveEvent& move)
{
    const float position = move.position;
    if (move.axis == sf::Joystick::PovY)
        return position > PovThreshold ? -1 : (position < -PovThreshold ? 1 : 0);
    if (move.axis == sf::Joystick::PovX)
        return position > PovThreshold ? 1 : (position < -PovThreshold ? -1 : 0);
    return 0;
}

sf::Vector2f pointOf(const sf::Event::MouseButtonEvent& button)
{
    return {static_cast<float>(button.x), static_cast<float>(button.y)};
}
} // namespace

MessageBoxChoice::MessageBoxChoice(MessageBoxButtons buttons)
    : m_answers(buttons == MessageBoxButtons::YesNo
                    ? std::vector<MessageBoxAnswer>{MessageBoxAnswer::Yes, MessageBoxAnswer::No}
                    : std::vector<MessageBoxAnswer>{MessageBoxAnswer::Ok})
    , m_focus(0)
    , m_hovered(m_answers.size())
    , m_pressedButton(m_answers.size())
    , m_returnDown(false)
    , m_escapeDown(false)
    , m_joystickDown(false)
    , m_answered(false)
    , m_answer(m_answers.back())
{
}

void MessageBoxChoice::setButtonAreas(std::vector<sf::FloatRect> areas)
{
    GAME_ASSERT(areas.size() == m_answers.size());
    m_areas = std::move(areas);
}

std::size_t MessageBoxChoice::buttonAt(sf::Vector2f point) const
{
    for (std::size_t i = 0; i < m_areas.size(); ++i)
        if (m_areas[i].contains(point))
            return i;
    return m_answers.size();
}

void MessageBoxChoice::answer(MessageBoxAnswer answer)
{
    m_answer = answer;
    m_answered = true;
}

void MessageBoxChoice::handleEvent(const sf::Event& event)
{
    if (m_answered)
        return;
    switch (event.type)
    {
    case sf::Event::Closed: answer(getCancelAnswer()); break;
    case sf::Event::KeyPressed: onKeyPressed(event.key.code); break;
    case sf::Event::KeyReleased: onKeyReleased(event.key.code); break;
    case sf::Event::JoystickButtonPressed:
        if (isConfirmButton(event.joystickButton.button))
            m_joystickDown = true;
        break;
    case sf::Event::JoystickButtonReleased:
        if (isConfirmButton(event.joystickButton.button) && m_joystickDown)
            answer(m_answers[m_focus]);
        break;
    case sf::Event::JoystickMoved: moveFocus(hatStep(event.joystickMove)); break;
    case sf::Event::MouseMoved:
        m_hovered = buttonAt({static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y)});
        break;
    case sf::Event::MouseButtonPressed:
        if (event.mouseButton.button == sf::Mouse::Left)
            onMousePressed(pointOf(event.mouseButton));
        break;
    case sf::Event::MouseButtonReleased:
        if (event.mouseButton.button == sf::Mouse::Left)
            onMouseReleased(pointOf(event.mouseButton));
        break;
    default: break;
    }
}

void MessageBoxChoice::onKeyPressed(sf::Keyboard::Key key)
{
    switch (key)
    {
    case sf::Keyboard::Return: m_returnDown = true; break;
    case sf::Keyboard::Escape: m_escapeDown = true; break;
    case sf::Keyboard::Left:
    case sf::Keyboard::Up: moveFocus(-1); break;
    case sf::Keyboard::Right:
    case sf::Keyboard::Down: moveFocus(1); break;
    default: break;
    }
}

void MessageBoxChoice::onKeyReleased(sf::Keyboard::Key key)
{
    if (key == sf::Keyboard::Return && m_returnDown)
        answer(m_answers[m_focus]);
    else if (key == sf::Keyboard::Escape && m_escapeDown)
        answer(getCancelAnswer());
}

void MessageBoxChoice::onMousePressed(sf::Vector2f point)
{
    m_pressedButton = buttonAt(point);
    if (m_pressedButton < m_answers.size())
        m_focus = m_pressedButton;
}

void MessageBoxChoice::onMouseReleased(sf::Vector2f point)
{
    const std::size_t released = buttonAt(point);
    // Like any push button: pressed and released on the same one.
    if (released < m_answers.size() && released == m_pressedButton)
        answer(m_answers[released]);
    m_pressedButton = m_answers.size();
}

void MessageBoxChoice::moveFocus(int step)
{
    const std::size_t count = m_answers.size();
    if (step > 0)
        m_focus = (m_focus + 1) % count;
    else if (step < 0)
        m_focus = (m_focus + count - 1) % count;
}
