#ifndef QUARROWIND_UICOMBOBOX_HPP
#define QUARROWIND_UICOMBOBOX_HPP

#include "UIControl.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace sf
{
class Font;
class Texture;
}

namespace ui
{
// A box showing the chosen item; activated, it opens a list below itself
// and takes the input until an item is chosen or the list is closed.
class ComboBox : public Control
{
public:
    // The box is the texture's size and shows it as its face.
    ComboBox(const sf::Font& font, const sf::Texture& texture);
    // A plain box of that size, without a face picture.
    ComboBox(const sf::Font& font, sf::Vector2f boxSize);

    // The new item becomes the chosen one.
    void addItem(const std::string& text, std::int32_t value);
    void setSelectedIndex(std::size_t index);
    std::int32_t getSelectedValue() const;
    std::size_t getItemCount() const { return m_items.size(); }
    std::size_t getSelectedIndex() const { return m_selectedIndex; }
    std::size_t getHighlightedIndex() const { return m_highlightedIndex; }
    bool isOpen() const { return m_isOpen; }
    // The chosen item's row in local coordinates.
    sf::FloatRect getItemArea(std::size_t index) const { return m_items.at(index).area; }
    const sf::RectangleShape& getList() const { return m_list; }

    bool isSelectable() const override { return true; }
    void select() override;
    void deselect() override;
    // An empty box has nothing to choose from and stays closed.
    void activate() override;
    void deactivate() override;
    void handleEvent(const sf::Event& event, sf::Vector2f mouse) override;
    void setAlignment(int code) override;
    // The box only, not the open list.
    bool contains(sf::Vector2f point) const override;

private:
    struct Item
    {
        std::string text;
        std::int32_t value;
        sf::FloatRect area;
        sf::Text label;
    };

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void highlight(std::size_t index);
    void choose();
    void close();

    std::vector<Item> m_items;
    bool m_isOpen;
    sf::RectangleShape m_box;
    sf::RectangleShape m_list;
    sf::RectangleShape m_highlight;
    std::uint16_t m_selectedIndex;
    std::uint16_t m_highlightedIndex;
    sf::Text m_text;
    const sf::Font* m_font;
};
} // namespace ui

#endif
