#include "UICheckBox.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace ui
{
namespace
{
constexpr unsigned CheckBoxFrames = 4;
constexpr unsigned CheckBoxTextSize = 28;
constexpr float TextGap = 8.f;
constexpr unsigned UncheckedFrame = 0;
constexpr unsigned CheckedFrame = 2;
} // namespace

CheckBox::CheckBox(const sf::Font& font, const sf::Texture& texture)
    : m_texture(&texture)
    , m_text("", font, CheckBoxTextSize)
    , m_checked(false)
    , m_alignment(TopLeft)
{
    for (unsigned k = 0; k < CheckBoxFrames; ++k)
        m_frames[k] = stackedFrame(texture.getSize(), CheckBoxFrames, k);
    m_sprite.setTexture(*m_texture);
    m_sprite.setTextureRect(m_frames[UncheckedFrame]);
    m_text.setPosition(static_cast<float>(m_frames[0].width) + TextGap, 0.f);
}

void CheckBox::showFrame(bool selected)
{
    // The selected look of a state sits right below its normal look.
    const unsigned base = m_checked ? CheckedFrame : UncheckedFrame;
    m_sprite.setTextureRect(m_frames[base + (selected ? 1 : 0)]);
}

void CheckBox::setChecked(bool checked)
{
    m_checked = checked;
    m_isSelected = false;
    showFrame(false);
}

void CheckBox::select()
{
    Control::select();
    showFrame(true);
}

void CheckBox::deselect()
{
    Control::deselect();
    showFrame(false);
}

void CheckBox::activate()
{
    // A flip, never left active: the box takes no events of its own.
    m_isSelected = true;
    m_checked = !m_checked;
    showFrame(true);
    m_isActive = false;
}

void CheckBox::setAlignment(int code)
{
    m_alignment = code;
    const sf::Vector2f extent(m_text.getLocalBounds().width + static_cast<float>(m_frames[0].width) + TextGap,
                              static_cast<float>(m_frames[0].height));
    sf::Vector2f origin;
    if (alignedOrigin(code, extent, origin))
        setOrigin(origin);
}

bool CheckBox::contains(sf::Vector2f point) const
{
    return inside(m_sprite.getGlobalBounds(), point);
}

void CheckBox::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform *= getTransform();
    target.draw(m_sprite, states);
    target.draw(m_text, states);
}
} // namespace ui
