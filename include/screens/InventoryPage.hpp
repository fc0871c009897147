#ifndef QUARROWIND_INVENTORYPAGE_HPP
#define QUARROWIND_INVENTORYPAGE_HPP

#include "AnimatedSprite.hpp"
#include "DataFolder.hpp"
#include "Inventory.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace sf
{
class Font;
}
class TextureResource;

// The pause screen's panel over the castle map: the held items as icons in
// rows with their counts, the amulet's shards or the whole amulet, and the
// experience level as a bar and a number. Built once from the inventory of
// the moment: nothing it shows can change while the game is paused, except
// the level, which update() reads again.
class InventoryPage : public sf::Drawable
{
public:
    static inline const std::string UiFolder = DataFolder::path("textures/ui/");
    static inline const std::string ItemFolder = DataFolder::path("textures/itemObjects/");
    static inline const std::string NumberFontFile = DataFolder::path("fonts/Righteous-Regular.ttf");

    static constexpr float IconStep = 73.f;
    static constexpr float RowStep = 75.f;
    static constexpr float IconSide = 64.f; // what the tooltip answers to
    static inline const sf::Vector2f FirstIcon{673.f, 243.f};
    static constexpr float RowEnd = 1233.f;

    // Where one held item goes on the page.
    struct IconPlace
    {
        std::int32_t itemId = 0;
        sf::Vector2f position;
        std::string countText; // empty for a single item
    };

    // The icons of a list of held items in order. An entry whose code has no
    // item in the table takes no place and is reported on standard error.
    static std::vector<IconPlace> layoutIcons(const std::vector<InventoryEntry>& items);

    // The amulet line and where it starts, in the language given.
    struct AmuletLine
    {
        std::string text; // Windows-1252
        float x = 0.f;
    };
    // The shards held out of five, or the amulet's name once it is whole.
    static AmuletLine amuletLine(bool english, bool amuletComplete, std::uint32_t shards);

    // The tooltip's text for an item code; empty for a code the table lacks.
    static std::string tooltipText(std::int32_t itemId);

    // Uses the held items and the level of the moment; the level's number
    // has a font of its own.
    InventoryPage(const sf::Font& font, const sf::Font& numberFont, TextureResource& textures, bool english);

    // The bar and the number follow the experience level.
    void refreshExperience(std::uint32_t level);
    // Shows the name of the item under the mouse (view coordinates), or
    // nothing when no icon is under it.
    void updateTooltip(sf::Vector2f mouse);

    const std::vector<IconPlace>& getIcons() const { return m_places; }
    const sf::Text& getAmuletText() const { return m_amuletText; }
    const sf::Text& getTooltip() const { return m_tooltip; }
    // The mouse is over an icon and its name is shown.
    bool isTooltipShown() const { return m_tooltipShown; }
    const sf::Sprite& getExperienceBar() const { return m_bar; }
    const sf::Text& getExperienceNumber() const { return m_number; }

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    sf::Sprite m_background;
    sf::Text m_title;
    sf::Text m_amuletText;
    sf::Text m_tooltip;
    bool m_tooltipShown;
    sf::Text m_caption;
    sf::Sprite m_barBack;
    sf::Sprite m_bar;
    sf::Text m_number;
    std::vector<sf::Sprite> m_amuletImages;
    std::vector<IconPlace> m_places;
    std::vector<AnimatedSprite> m_icons; // one per place
    std::vector<sf::Text> m_counts;      // one per place with a count
};

#endif
