#include "UISlider.hpp"

#include "Assert.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>

namespace ui
{
namespace
{
constexpr unsigned KnobFrames = 2;
constexpr unsigned TextSize = 20;
constexpr float BarThickness = 5.f;
constexpr float BarOutline = 3.f;
constexpr float PovThreshold = 40.f;
constexpr unsigned ReleaseButton = 1;
} // namespace

Slider::Slider(const sf::Font& font, const sf::Texture& knob, float length, float maxValue)
    : Slider(font, length, maxValue)
{
    for (unsigned k = 0; k < KnobFrames; ++k)
        m_frames[k] = stackedFrame(knob.getSize(), KnobFrames, k);
    m_sprite.setTexture(knob);
    m_sprite.setTextureRect(m_frames[m_isSelected ? 1 : 0]);
    m_sprite.setOrigin(static_cast<float>(m_frames[0].width / 2), static_cast<float>(m_frames[0].height / 2));
}

Slider::Slider(const sf::Font& font, float length, float maxValue)
    : m_maxValue(maxValue)
    , m_length(length)
    , m_bar({length, BarThickness})
    , m_text("", font, TextSize)
    , m_idleColour(160, 160, 160, 255)
    , m_activeColour(255, 208, 0, 255)
{
    GAME_ASSERT(length > 0.f && maxValue > 0.f);
    m_bar.setOrigin(0.f, BarThickness * 0.5f);
    m_bar.setFillColor(sf::Color::Black);
    m_bar.setOutlineColor(m_idleColour);
    m_bar.setOutlineThickness(BarOutline);
}

void Slider::setValue(float value)
{
    GAME_ASSERT(value <= m_maxValue && value >= 0);
    m_sprite.setPosition(m_length / m_maxValue * value, m_sprite.getPosition().y);
}

float Slider::getValue() const
{
    return m_sprite.getPosition().x / m_length * m_maxValue;
}

void Slider::setText(const std::string& text)
{
    m_text.setString(Util::String::fromWindows1252(text));
    Util::Position::centreOrigin(m_text);
    m_text.setPosition(m_text.getOrigin().x, -2.f * m_text.getLocalBounds().height);
}

void Slider::select()
{
    Control::select();
    m_sprite.setTextureRect(m_frames[1]);
}

void Slider::deselect()
{
    Control::deselect();
    m_sprite.setTextureRect(m_frames[0]);
}

void Slider::activate()
{
    m_isActive = true;
    m_bar.setOutlineColor(m_activeColour);
    if (m_onActivate)
        m_onActivate(this);
}

void Slider::deactivate()
{
    m_isActive = false;
    m_bar.setOutlineColor(m_idleColour);
    if (m_onRelease)
        m_onRelease(this);
}

void Slider::step(float pixels)
{
    const float x = std::clamp(m_sprite.getPosition().x + pixels, 0.f, m_length);
    m_sprite.setPosition(x, m_sprite.getPosition().y);
    if (m_onChange)
        m_onChange(this);
}

void Slider::handleEvent(const sf::Event& event, sf::Vector2f mouse)
{
    // One step is one unit of value.
    const float unit = m_length / m_maxValue;
    switch (event.type)
    {
    case sf::Event::KeyPressed:
        if (event.key.code == sf::Keyboard::Left)
            step(-unit);
        else if (event.key.code == sf::Keyboard::Right)
            step(unit);
        break;
    case sf::Event::KeyReleased:
        if (event.key.code == sf::Keyboard::Return)
            deactivate();
        break;
    case sf::Event::MouseMoved:
    {
        const sf::Vector2f local = getInverseTransform().transformPoint(mouse);
        m_sprite.setPosition(std::clamp(local.x, 0.f, m_length), m_sprite.getPosition().y);
        break;
    }
    case sf::Event::MouseButtonReleased: deactivate(); break;
    case sf::Event::JoystickButtonReleased:
        if (event.joystickButton.button == ReleaseButton)
            deactivate();
        break;
    case sf::Event::JoystickMoved:
        if (event.joystickMove.axis == sf::Joystick::PovX)
        {
            if (event.joystickMove.position > PovThreshold)
                step(unit);
            else if (event.joystickMove.position < -PovThreshold)
                step(-unit);
        }
        break;
    default: break;
    }
}

void Slider::setAlignment(int code)
{
    sf::Vector2f origin;
    if (alignedOrigin(code, {m_length, BarThickness}, origin))
        setOrigin(origin);
}

bool Slider::contains(sf::Vector2f point) const
{
    return inside(m_sprite.getGlobalBounds(), point);
}

void Slider::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform *= getTransform();
    sf::RenderStates barStates = states;
    barStates.blendMode = sf::BlendMultiply;
    target.draw(m_bar, barStates);
    states.blendMode = sf::BlendAlpha;
    target.draw(m_sprite, states);
    target.draw(m_text, states);
}
} // namespace ui
