#include "UIButton.hpp"

#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace ui
{
namespace
{
constexpr unsigned ButtonFrames = 3;
constexpr unsigned ButtonTextSize = 20;
constexpr unsigned NormalFrame = 0;
constexpr unsigned SelectedFrame = 1;
} // namespace

Button::Button(const sf::Font& font, const sf::Texture& texture)
    : m_texture(&texture)
    , m_text("", font, ButtonTextSize)
{
    for (unsigned k = 0; k < ButtonFrames; ++k)
        m_frames[k] = stackedFrame(texture.getSize(), ButtonFrames, k);
    m_sprite.setTexture(*m_texture);
    m_sprite.setTextureRect(m_frames[NormalFrame]);
    m_text.setPosition(m_frames[NormalFrame].width / 2.f, m_frames[NormalFrame].height / 2.f);
}

void Button::setText(const std::string& text)
{
    m_text.setString(Util::String::fromWindows1252(text));
    Util::Position::centreOrigin(m_text);
}

void Button::select()
{
    Control::select();
    m_sprite.setTextureRect(m_frames[SelectedFrame]);
}

void Button::deselect()
{
    Control::deselect();
    m_sprite.setTextureRect(m_frames[NormalFrame]);
}

void Button::activate()
{
    // The callback may destroy this button (a page change, a state change):
    // it runs from a copy, and nothing of the button is touched after it.
    m_isActive = false;
    const Callback callback = m_callback;
    if (callback)
        callback();
}

void Button::setAlignment(int code)
{
    // Whole pixels: the face is halved rounding down.
    const int w = m_frames[NormalFrame].width;
    const int h = m_frames[NormalFrame].height;
    switch (code)
    {
    case TopLeft:
        setOrigin(0.f, 0.f);
        break;
    case BottomLeft:
        setOrigin(0.f, static_cast<float>(h));
        break;
    case Centre:
        setOrigin(static_cast<float>(w / 2), static_cast<float>(h / 2));
        break;
    case TopRight:
        setOrigin(static_cast<float>(w), 0.f);
        break;
    case BottomRight:
        setOrigin(static_cast<float>(w), static_cast<float>(h));
        break;
    default:
        break;
    }
}

bool Button::contains(sf::Vector2f point) const
{
    return inside(m_sprite.getGlobalBounds(), point);
}

void Button::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform *= getTransform();
    target.draw(m_sprite, states);
    target.draw(m_text, states);
}
} // namespace ui
