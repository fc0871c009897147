#include "UIComboBox.hpp"

#include "Assert.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

namespace ui
{
namespace
{
constexpr unsigned RowTextSize = 18;
constexpr unsigned BoxTextSize = 20;
constexpr float SelectedOutline = 2.f;
constexpr float RowTextLeft = 2.f;
constexpr float PovThreshold = 40.f;
constexpr unsigned ChooseButton = 0;
constexpr unsigned CloseButton = 1;
const sf::Color ListColour(90, 90, 90, 255);
const sf::Color HighlightColour(120, 120, 120, 255);
} // namespace

ComboBox::ComboBox(const sf::Font& font, const sf::Texture& texture) : ComboBox(font, sf::Vector2f(texture.getSize()))
{
    m_box.setTexture(&texture, true);
}

ComboBox::ComboBox(const sf::Font& font, sf::Vector2f boxSize)
    : m_isOpen(false)
    , m_box(boxSize)
    , m_highlight(boxSize)
    , m_selectedIndex(0)
    , m_highlightedIndex(0)
    , m_text("", font, BoxTextSize)
    , m_font(&font)
{
    m_box.setOutlineThickness(0.f);
    m_list.setFillColor(ListColour);
    m_list.setPosition(0.f, m_box.getSize().y);
    m_list.setSize({m_box.getSize().x, 0.f});
    m_highlight.setFillColor(HighlightColour);
}

void ComboBox::addItem(const std::string& text, std::int32_t value)
{
    // Rows hang below the box, one box height each.
    const sf::Vector2f box = m_box.getSize();
    const float top = static_cast<float>(m_items.size() + 1) * box.y;
    Item item{
        text, value, {0.f, top, box.x, box.y}, sf::Text(Util::String::fromWindows1252(text), *m_font, RowTextSize)};
    item.label.setPosition(RowTextLeft, top);
    m_list.setSize({box.x, top});
    m_items.push_back(std::move(item));
    setSelectedIndex(m_items.size() - 1);
}

void ComboBox::setSelectedIndex(std::size_t index)
{
    GAME_ASSERT(index < m_items.size());
    m_selectedIndex = static_cast<std::uint16_t>(index);
    m_text.setString(Util::String::fromWindows1252(m_items[index].text));
}

std::int32_t ComboBox::getSelectedValue() const
{
    GAME_ASSERT(m_items.size());
    return m_items[m_selectedIndex].value;
}

void ComboBox::select()
{
    Control::select();
    m_box.setOutlineThickness(SelectedOutline);
}

void ComboBox::deselect()
{
    Control::deselect();
    m_box.setOutlineThickness(0.f);
}

void ComboBox::activate()
{
    if (m_items.empty())
        return;
    m_isActive = true;
    m_isOpen = true;
    highlight(m_selectedIndex);
}

void ComboBox::deactivate()
{
    close();
}

void ComboBox::highlight(std::size_t index)
{
    m_highlightedIndex = static_cast<std::uint16_t>(index);
    m_highlight.setPosition(0.f, m_items[index].area.top);
}

void ComboBox::choose()
{
    setSelectedIndex(m_highlightedIndex);
    close();
}

void ComboBox::close()
{
    m_isOpen = false;
    m_isActive = false;
}

void ComboBox::handleEvent(const sf::Event& event, sf::Vector2f mouse)
{
    if (m_items.empty())
        return;
    const std::size_t count = m_items.size();
    const auto up = [&] { highlight((m_highlightedIndex + count - 1) % count); };
    const auto down = [&] { highlight((m_highlightedIndex + 1) % count); };

    switch (event.type)
    {
    case sf::Event::KeyReleased:
        if (event.key.code == sf::Keyboard::Return)
            choose();
        else if (event.key.code == sf::Keyboard::Up)
            up();
        else if (event.key.code == sf::Keyboard::Down)
            down();
        break;
    case sf::Event::MouseButtonPressed:
        if (event.mouseButton.button == sf::Mouse::Left)
            choose();
        break;
    case sf::Event::MouseMoved:
    {
        const sf::Vector2f local = getInverseTransform().transformPoint(mouse);
        for (std::size_t i = 0; i < count; ++i)
            if (m_items[i].area.contains(local))
                highlight(i);
        break;
    }
    case sf::Event::JoystickButtonReleased:
        if (event.joystickButton.button == ChooseButton)
            choose();
        else if (event.joystickButton.button == CloseButton)
            close();
        break;
    case sf::Event::JoystickMoved:
        if (event.joystickMove.axis == sf::Joystick::PovY)
        {
            if (event.joystickMove.position > PovThreshold)
                up();
            else if (event.joystickMove.position < -PovThreshold)
                down();
        }
        break;
    default: break;
    }
}

void ComboBox::setAlignment(int code)
{
    sf::Vector2f origin;
    if (alignedOrigin(code, m_box.getSize(), origin))
        setOrigin(origin);
}

bool ComboBox::contains(sf::Vector2f point) const
{
    return inside(m_box.getGlobalBounds(), point);
}

void ComboBox::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform *= getTransform();
    target.draw(m_box, states);
    target.draw(m_text, states);
    if (!m_isOpen)
        return;
    target.draw(m_list, states);
    target.draw(m_highlight, states);
    for (const Item& item : m_items)
        target.draw(item.label, states);
}
} // namespace ui
