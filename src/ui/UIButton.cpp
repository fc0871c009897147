#include "UIButton.hpp"

#include "Util.hpp"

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
    : FramedControl(font, texture, ButtonFrames, ButtonTextSize)
{
    m_text.setPosition(frame(NormalFrame).width / 2.f, frame(NormalFrame).height / 2.f);
}

void Button::setText(const std::string& text)
{
    m_text.setString(Util::String::fromWindows1252(text));
    Util::Position::centreOrigin(m_text);
}

void Button::select()
{
    Control::select();
    showFrame(SelectedFrame);
}

void Button::deselect()
{
    Control::deselect();
    showFrame(NormalFrame);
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
    const int w = frame(NormalFrame).width;
    const int h = frame(NormalFrame).height;
    switch (code)
    {
    case TopLeft: setOrigin(0.f, 0.f); break;
    case BottomLeft: setOrigin(0.f, static_cast<float>(h)); break;
    case Centre: setOrigin(static_cast<float>(w / 2), static_cast<float>(h / 2)); break;
    case TopRight: setOrigin(static_cast<float>(w), 0.f); break;
    case BottomRight: setOrigin(static_cast<float>(w), static_cast<float>(h)); break;
    default: break;
    }
}
} // namespace ui
