#ifndef QUARROWIND_SCOREBOARD_HPP
#define QUARROWIND_SCOREBOARD_HPP

#include "AnimatedSprite.hpp"
#include "GameData.hpp"
#include "Notification.hpp"
#include "Observer.hpp"
#include "State.hpp"
#include "Subject.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class StateStack;
struct GameData;

namespace sf
{
class Font;
}

// The in-game HUD and the keeper of the score. One lives with every room's
// GameState; what must outlast the room goes to GameProgress and the castle
// grid. It listens to the player, enemy, block and hat nodes and to the
// scene, turns what it hears into points, lives, kill counts and floating
// messages, ends the run (last life lost or castle escaped) by asking once
// for the game-over screen, and answers room-exit and text requests. Through
// its own subject it tells the players and the enemy spawner about game flow.
//
// Built without a Game in its context (tests of the rules), it keeps score
// exactly the same but loads no font or picture and draws nothing.
class ScoreBoard : public Observer, public Subject, public sf::Drawable, private sf::NonCopyable
{
public:
    // findRoomIndex's answer for a room without a file.
    static constexpr std::uint16_t NoRoom = NoRoomFile;

    // A text that rises (or grows in place) and fades over 3.25 seconds.
    class Message : public sf::Drawable
    {
    public:
        // A null font leaves the text without glyphs (a HUD without a Game).
        Message(const std::string& text, sf::Vector2f position, const sf::Font* font,
                sf::Color colour = sf::Color::White, bool grow = false);

        void update(float dt);

        float getLife() const { return m_life; }
        bool isGrowing() const { return m_grow; }
        const sf::Text& getText() const { return m_text; }

    private:
        void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

        sf::Color m_colour;
        float m_life;
        bool m_grow;
        sf::Text m_text;
        float m_speed;
    };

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

    // One kind of carried item, as the strip on the right shows it.
    struct HeldItem
    {
        std::int32_t itemId = 0;
        std::int32_t count = 0;
    };

    // Where an item of the strip goes: only the items whose count the HUD
    // shows (torches, batteries) take a slot, right to left from x 1870.
    struct InventorySlot
    {
        std::int32_t itemId = 0;
        float x = 0.f;
        std::int32_t count = 0; // no icon at 0 (the slot stays empty), a number from 2 up
    };

    ScoreBoard(StateStack& stack, State::Context context);

    // The strip's slots for these carried items.
    static std::vector<InventorySlot> inventorySlots(const std::vector<HeldItem>& items);

    // PlayerOneIn to the observers, unless player one is out.
    void notifyGameStart();
    // The room's enemy total, once after construction.
    void setEnemyCount(std::uint8_t total);
    // Once per logic step, after the world and the scene have reported.
    void update(float dt);
    void onNotify(const Subject* sender, const Notification& notification) override;

    // Index of "room_<x>_<y>.vqm" in the room list, or NoRoom.
    static std::uint16_t findRoomIndex(const GameData& data, std::uint32_t x, std::uint32_t y);
    // Grid coordinates written in the name of a listed room file; (0, 0) for
    // an index past the list.
    static sf::Vector2i roomCoordinates(const GameData& data, std::uint16_t index);

    // Frees what all HUDs share (message font copy, item icons, the held
    // items reader), so that a test can drop the Game those came from.
    static void releaseSharedResources();

    std::uint32_t getScore() const { return m_score; }
    std::int16_t getLivesShown() const { return m_livesShown; }
    std::uint8_t getEnemyTotal() const { return m_enemyTotal; }
    std::uint8_t getEnemiesAdded() const { return m_enemiesAdded; }
    std::uint8_t getEnemiesKilled() const { return m_enemiesKilled; }
    sf::Vector2u getRoom() const { return m_room; }
    bool isPlayerOneOut() const { return m_playerOneOut; }
    // This room has been left; the next one is on its way.
    bool isLeavingRoom() const { return m_roomChangeUnderWay; }
    const std::list<Message>& getMessages() const { return m_messages; }
    float getLevelUpTime() const { return m_levelUpTime; }
    float getGameOverTime() const { return m_gameOverTime; }
    float getBloodTime() const { return m_bloodTime; }
    const sf::Text& getText(TextElement element) const;
    const sf::Sprite& getSprite(SpriteElement element) const;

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
        std::vector<HeldItem> items;
        std::vector<InventorySlot> slots;
        std::vector<sf::Text> counts; // one per slot; empty where no number shows
    };

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void drawInventory(sf::RenderTarget& target, sf::RenderStates states) const;
    void refreshInventoryStrip() const;
    void drawHud(sf::RenderTarget& target, sf::RenderStates states) const;

    void buildElements();
    void onPickUp(const Notification::PlayerEvent& event, std::int32_t itemType);
    void escape(const Notification::PlayerEvent& event);
    void onNodeEvent(const Subject* sender, const Notification& notification);
    void onPlayerOneDied(sf::Vector2f position);
    void onEnemyDied();
    void onBlockKill(const Notification::NodeEvent& event);
    void onRequest(const Notification::RequestEvent& request);
    void changeRoom(const Notification::RequestEvent& request);
    void refreshStatus(std::int32_t category);
    void requestRunEnd();
    void notifyGameOver();
    void showCentredMessage(const std::string& text);
    void addMessage(const std::string& text, sf::Vector2f position, sf::Color colour = sf::Color::White,
                    bool grow = false);
    void recordItemTaken();
    void recordExitUnblocked();
    bool isDuplicateDeath(const Subject* sender);

    StateStack& m_stack;
    State::Context m_context;
    bool m_english; // the language when the HUD was built
    std::int16_t m_livesShown;
    std::int16_t m_playerTwoLives;
    std::uint32_t m_score;
    std::uint32_t m_playerTwoScore;
    bool m_playerOneOut;
    bool m_playerTwoOut;
    std::uint8_t m_enemyTotal;
    std::uint8_t m_enemiesAdded;
    std::uint8_t m_enemiesKilled;
    sf::Vector2u m_room;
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
    float m_levelUpTime;
    float m_gameOverTime;
    float m_bloodTime;
    std::list<Message> m_messages;
    mutable InventoryStrip m_inventoryStrip; // a cache of the drawing

    // Guards that keep one event from being counted twice.
    bool m_runEndRequested;  // the game-over screen was asked for
    bool m_runEndScored;     // the running score went into the final score
    bool m_roomChangeUnderWay;
    bool m_spawningOffSent;
    bool m_lastEnemyDeathCounted; // the enemy death just reported was counted
    std::unordered_set<const Subject*> m_deadSenders;
    const sf::Font* m_hudFont;
};

#endif
