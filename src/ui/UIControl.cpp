#include "UIControl.hpp"

namespace ui
{
void Control::select()
{
    m_isSelected = true;
}

void Control::deselect()
{
    m_isSelected = false;
}

bool Control::isActive() const
{
    return m_isActive;
}

void Control::activate()
{
    m_isActive = true;
}

void Control::deactivate()
{
    m_isActive = false;
}

void Control::handleEvent(const sf::Event&, sf::Vector2f)
{
}

void Control::update(float)
{
}

void Control::setAlignment(int)
{
}

bool Control::contains(sf::Vector2f) const
{
    return false;
}

sf::IntRect Control::stackedFrame(sf::Vector2u textureSize, unsigned frameCount, unsigned index)
{
    const int height = static_cast<int>(textureSize.y / frameCount);
    return {0, static_cast<int>(index) * height, static_cast<int>(textureSize.x), height};
}

bool Control::alignedOrigin(int code, sf::Vector2f extent, sf::Vector2f& origin)
{
    switch (code)
    {
    case TopLeft: origin = {0.f, 0.f}; return true;
    case BottomLeft: origin = {0.f, extent.y}; return true;
    case Centre: origin = {extent.x * 0.5f, extent.y * 0.5f}; return true;
    case TopRight: origin = {extent.x, 0.f}; return true;
    case BottomRight: origin = extent; return true;
    default: return false;
    }
}

bool Control::inside(const sf::FloatRect& localBounds, sf::Vector2f point) const
{
    return getTransform().transformRect(localBounds).contains(point);
}
} // namespace ui
