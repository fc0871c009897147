#ifndef QUARROWIND_UIINPUTSELECT_HPP
#define QUARROWIND_UIINPUTSELECT_HPP

#include "UIControl.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <functional>
#include <string>

namespace sf
{
class Font;
}

namespace ui
{
// Shows the key bound to a control; activated, it waits for the next
// released key, shows its name and runs the callback that rebinds it.
class InputSelect : public Control
{
public:
    using Callback = std::function<void()>;

    InputSelect(const sf::Font& font, const std::string& name, sf::Color outline);

    // Shows a key's input name, the one bound now.
    void setText(const std::string& keyName);
    // Run once a key has been captured; getKeyName then gives its name.
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    const std::string& getKeyName() const { return m_keyName; }
    // The control it binds ("left", "jump", ...), as "set_key" takes it.
    const std::string& getName() const { return m_name; }
    const sf::Text& getText() const { return m_text; }

    bool isSelectable() const override { return true; }
    void select() override;
    void deselect() override;
    void activate() override;
    void deactivate() override;
    // Escape and a key the system cannot name do not end the capture.
    void handleEvent(const sf::Event& event, sf::Vector2f mouse) override;
    void setAlignment(int code) override;
    bool contains(sf::Vector2f point) const override;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void endCapture();

    sf::Color m_idleColour;
    sf::Color m_selectedColour;
    sf::RectangleShape m_box;
    sf::Text m_text;
    std::string m_name;
    std::string m_keyName;
    Callback m_callback;
};
} // namespace ui

#endif
