#include "UIInputSelect.hpp"

#include "InputMapping.hpp"
#include "Settings.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>

namespace ui
{
namespace
{
constexpr unsigned TextSize = 18;
constexpr float Outline = 2.f;
const sf::Vector2f BoxSize(160.f, 28.f);
const sf::Vector2f TextPosition(4.f, 4.f);

// A key the system could not tell apart would bind "unknown", which leaves
// the control without any key.
bool capturable(sf::Keyboard::Key key)
{
    return key != sf::Keyboard::Escape && key != sf::Keyboard::Unknown
           && std::any_of(InputMapping::keyMap.begin(), InputMapping::keyMap.end(),
                          [key](const InputMapping::NameTable::value_type& entry) { return entry.second == key; });
}
} // namespace

InputSelect::InputSelect(const sf::Font& font, const std::string& name, sf::Color outline)
    : m_idleColour(outline)
    , m_selectedColour(outline.r >> 1, outline.g >> 1, outline.b >> 1, outline.a)
    , m_box(BoxSize)
    , m_text("", font, TextSize)
    , m_name(name)
{
    m_box.setFillColor(sf::Color::Black);
    m_box.setOutlineColor(m_idleColour);
    m_box.setOutlineThickness(Outline);
    m_text.setPosition(TextPosition);
}

void InputSelect::setText(const std::string& keyName)
{
    m_keyName = keyName;
    m_text.setString(m_keyName);
}

void InputSelect::select()
{
    Control::select();
    m_box.setOutlineColor(m_selectedColour);
}

void InputSelect::deselect()
{
    Control::deselect();
    m_box.setOutlineColor(m_idleColour);
}

void InputSelect::activate()
{
    m_isActive = true;
    m_text.setString(englishLanguage ? "Press any key" : "Pulsa tecla");
}

void InputSelect::deactivate()
{
    m_isActive = false;
    if (m_callback)
        m_callback();
}

void InputSelect::endCapture()
{
    m_text.setString(m_keyName);
    m_isActive = false;
    if (m_callback)
        m_callback();
}

void InputSelect::handleEvent(const sf::Event& event, sf::Vector2f)
{
    if (event.type == sf::Event::KeyReleased)
    {
        if (!capturable(event.key.code))
            return;
        m_keyName = InputMapping::getKeyName(event.key.code);
        endCapture();
    }
    else if (event.type == sf::Event::JoystickButtonReleased)
        endCapture();
}

void InputSelect::setAlignment(int code)
{
    sf::Vector2f origin;
    if (alignedOrigin(code, BoxSize, origin))
        setOrigin(origin);
}

bool InputSelect::contains(sf::Vector2f point) const
{
    return inside(m_box.getGlobalBounds(), point);
}

void InputSelect::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform *= getTransform();
    target.draw(m_box, states);
    target.draw(m_text, states);
}
} // namespace ui
