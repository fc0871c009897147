#ifndef QUARROWIND_HUDVIEW_HPP
#define QUARROWIND_HUDVIEW_HPP

#include "AnimatedSprite.hpp"
#include "HudMessage.hpp"
#include "HudRules.hpp"
#include "State.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/NonCopyable.hpp>

#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace sf
{
class Font;
}

// The HUD's pictures: the strip along the top of the view, the carried
// items, the room label, the floating messages and the timed pictures, as
// the HUD's rules decide them. Built without a Game in its context it
// loads no font or picture and draws nothing.
class HudView : public sf::Drawable, private sf::NonCopyable
{
public:
    // Value texts of the strip, for readers of what the HUD shows.
    enum class TextElement
    {
        Room,
        Lives,
        Health,
        Points,
        Level,
        Enemies,
        LevelUpValue,
    };

    enum class SpriteElement
    {
        HealthBar,
        HealthMaximum,
        GameOver,
        DamageOverlay,
    };

    HudView(State::Context context, const HudRules& rules);

    // A floating message at a room point, in the game's text bytes; grow makes it
    // swell in place instead of rising.
    void addMessage(const std::string& text, sf::Vector2f position, sf::Color colour, bool grow);
    // A growing message in the middle of the view.
    void showCentredMessage(const std::string& text);
    // Drops the messages whose life ran out and moves the others.
    void updateMessages(float dt);
    // Shows what the rules decided in this step.
    void update(float dt);

    // Frees what all HUDs share (message font copy, item icons), so that a
    // test can drop the Game those came from.
    static void releaseSharedResources();

    const std::list<HudMessage>& getMessages() const { return m_messages; }
    const sf::Text& getText(TextElement element) const;
    const sf::Sprite& getSprite(SpriteElement element) const;

    // The counted items (torches, batteries) at the strip's right end.
    void drawInventory(sf::RenderTarget& target, sf::RenderStates states) const;
    // The strip's icons and values, then the timed pictures that are running.
    void drawHud(sf::RenderTarget& target, sf::RenderStates states) const;

private:
    // A number of the strip. The strip is refreshed every step; the text is
    // rebuilt only when its number changes.
    struct NumberText
    {
        sf::Text text;
        std::int64_t number = std::numeric_limits<std::int64_t>::min(); // nothing shown yet

        void show(std::int64_t value);
    };

    // The carried items as the strip last drew them, with the slots and
    // count texts made for them; made again only when the items change.
    struct InventoryStrip
    {
        std::vector<HudRules::HeldItem> items;
        std::vector<HudRules::InventorySlot> slots;
        std::vector<sf::Text> counts; // one per slot; empty where no number shows
    };

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void refreshInventoryStrip() const;
    void buildElements();

    State::Context m_context;
    const HudRules& m_rules; // what to show; the timed pictures show while their timers run
    sf::Text m_roomText;
    sf::Sprite m_livesIcon;
    NumberText m_livesValue;
    sf::Sprite m_healthIcon;
    sf::Sprite m_healthBarBack;
    sf::Sprite m_healthBar;
    sf::Sprite m_healthMaximum;
    NumberText m_healthValue;
    sf::Sprite m_pointsIcon;
    NumberText m_pointsValue;
    sf::Sprite m_levelIcon;
    NumberText m_levelValue;
    sf::Sprite m_enemiesIcon;
    NumberText m_enemiesValue;
    std::unique_ptr<AnimatedSprite> m_levelUpAnimation; // only with a Game: sprites need GL
    sf::Text m_levelUpLabel;
    NumberText m_levelUpValue;
    sf::Sprite m_damageOverlay;
    sf::Sprite m_gameOverPicture;
    std::list<HudMessage> m_messages;
    mutable InventoryStrip m_inventoryStrip; // a cache of the drawing
    const sf::Font* m_hudFont;
};

#endif
