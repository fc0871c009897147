#include "UIContainer.hpp"

#include "Assert.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/Event.hpp>

namespace ui
{
namespace
{
// Joystick hat positions run from -100 to 100.
constexpr float PovThreshold = 40.f;
constexpr unsigned JoystickConfirmButton = 0;
constexpr unsigned JoystickStartButton = 8;
} // namespace

Container::Container() : m_selected(-1), m_background({1920.f, 1080.f})
{
    m_background.setFillColor(sf::Color::Transparent);
}

void Container::pack(Control::Ptr child)
{
    GAME_ASSERT(child);
    m_children.push_back(std::move(child));
    if (!hasSelection() && m_children.back()->isSelectable())
        select(m_children.size() - 1);
}

void Container::select(std::size_t index)
{
    GAME_ASSERT(index < m_children.size());
    if (!m_children[index]->isSelectable())
        return;
    if (hasSelection())
        m_children[static_cast<std::size_t>(m_selected)]->deselect();
    m_children[index]->select();
    m_selected = static_cast<std::int16_t>(index);
}

void Container::selectNext()
{
    if (!hasSelection())
        return;
    std::size_t index = static_cast<std::size_t>(m_selected);
    do
        index = (index + 1) % m_children.size();
    while (!m_children[index]->isSelectable());
    select(index);
}

void Container::selectPrevious()
{
    if (!hasSelection())
        return;
    std::size_t index = static_cast<std::size_t>(m_selected);
    do
        index = (index + m_children.size() - 1) % m_children.size();
    while (!m_children[index]->isSelectable());
    select(index);
}

void Container::activateSelected()
{
    if (!hasSelection())
        return;
    // The widget's callback may destroy the page and this container with it:
    // the local handle keeps the widget alive until its activate returns, and
    // nothing here is touched afterwards.
    const Control::Ptr child = m_children[static_cast<std::size_t>(m_selected)];
    child->activate();
}

sf::Vector2f Container::pointerInView(const sf::RenderWindow& window, const sf::Event& event)
{
    sf::Vector2i pixel;
    if (event.type == sf::Event::MouseMoved)
        pixel = {event.mouseMove.x, event.mouseMove.y};
    else if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased)
        pixel = {event.mouseButton.x, event.mouseButton.y};
    else
        pixel = sf::Mouse::getPosition(window);
    return window.mapPixelToCoords(pixel, window.getView());
}

void Container::handleEvent(const sf::Event& event, sf::Vector2f mouse)
{
    if (hasSelection())
    {
        const Control::Ptr& selected = m_children[static_cast<std::size_t>(m_selected)];
        if (selected->isActive())
        {
            const Control::Ptr child = selected;
            child->handleEvent(event, mouse);
            return;
        }
    }

    switch (event.type)
    {
    case sf::Event::KeyReleased:
        if (event.key.code == sf::Keyboard::Left || event.key.code == sf::Keyboard::Up)
            selectPrevious();
        else if (event.key.code == sf::Keyboard::Right || event.key.code == sf::Keyboard::Down)
            selectNext();
        else if (event.key.code == sf::Keyboard::Return)
            activateSelected();
        break;
    case sf::Event::MouseButtonPressed:
        if (event.mouseButton.button == sf::Mouse::Left && hasSelection()
            && m_children[static_cast<std::size_t>(m_selected)]->contains(mouse))
            activateSelected();
        break;
    case sf::Event::MouseMoved:
        for (std::size_t i = 0; i < m_children.size(); ++i)
        {
            if (m_children[i]->contains(mouse))
            {
                m_children[i]->select();
                m_selected = static_cast<std::int16_t>(i);
            }
            else
                m_children[i]->deselect();
        }
        break;
    case sf::Event::JoystickButtonReleased:
        if (event.joystickButton.button == JoystickConfirmButton || event.joystickButton.button == JoystickStartButton)
            activateSelected();
        break;
    case sf::Event::JoystickMoved:
        if (event.joystickMove.axis == sf::Joystick::PovY)
        {
            if (event.joystickMove.position > PovThreshold)
                selectPrevious();
            else if (event.joystickMove.position < -PovThreshold)
                selectNext();
        }
        else if (event.joystickMove.axis == sf::Joystick::PovX)
        {
            if (event.joystickMove.position > PovThreshold)
                selectNext();
            else if (event.joystickMove.position < -PovThreshold)
                selectPrevious();
        }
        break;
    default: break;
    }
}

void Container::update(float dt)
{
    for (const Control::Ptr& child : m_children)
        child->update(dt);
}

void Container::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform *= getTransform();
    target.draw(m_background, states);
    for (const Control::Ptr& child : m_children)
        target.draw(*child, states);
}
} // namespace ui
