#ifndef QUARROWIND_UIBUTTON_HPP
#define QUARROWIND_UIBUTTON_HPP

#include "UIFramedControl.hpp"

#include <functional>
#include <string>

namespace ui
{
// A push button whose texture stacks three looks: normal, selected, unused.
class Button : public FramedControl
{
public:
    using Callback = std::function<void()>;

    Button(const sf::Font& font, const sf::Texture& texture);

    // What activate runs.
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // The game's text bytes; the text stays centred on the button face.
    void setText(const std::string& text);

    bool isSelectable() const override { return true; }
    void select() override;
    void deselect() override;
    // Runs the callback. The button is never left active.
    void activate() override;
    void setAlignment(int code) override;

private:
    Callback m_callback;
};
} // namespace ui

#endif
