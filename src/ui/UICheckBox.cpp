#include "UICheckBox.hpp"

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
    : FramedControl(font, texture, CheckBoxFrames, CheckBoxTextSize)
    , m_checked(false)
    , m_alignment(TopLeft)
{
    m_text.setPosition(static_cast<float>(frame(UncheckedFrame).width) + TextGap, 0.f);
}

void CheckBox::showLook(bool selected)
{
    // The selected look of a state sits right below its normal look.
    const unsigned base = m_checked ? CheckedFrame : UncheckedFrame;
    showFrame(base + (selected ? 1 : 0));
}

void CheckBox::setChecked(bool checked)
{
    m_checked = checked;
    m_isSelected = false;
    showLook(false);
}

void CheckBox::select()
{
    Control::select();
    showLook(true);
}

void CheckBox::deselect()
{
    Control::deselect();
    showLook(false);
}

void CheckBox::activate()
{
    // A flip, never left active: the box takes no events of its own.
    m_isSelected = true;
    m_checked = !m_checked;
    showLook(true);
    m_isActive = false;
}

void CheckBox::setAlignment(int code)
{
    m_alignment = code;
    const sf::Vector2f extent(m_text.getLocalBounds().width + static_cast<float>(frame(UncheckedFrame).width) + TextGap,
                              static_cast<float>(frame(UncheckedFrame).height));
    sf::Vector2f origin;
    if (alignedOrigin(code, extent, origin))
        setOrigin(origin);
}
} // namespace ui
