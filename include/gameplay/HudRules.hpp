#ifndef QUARROWIND_HUDRULES_HPP
#define QUARROWIND_HUDRULES_HPP

#include "Notification.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class HudEvents;
class Subject;
struct GameData;

// What the HUD decides, without a window or a state stack: the room's score,
// lives and kill counts, the run's end, the timers of the level-up banner,
// the game-over picture and the damage overlay, and the room's progress in
// the castle cells. Everything it wants shown or done goes out through
// HudEvents; the drawing reads its answers after every step.
class HudRules
{
public:
    // The strip is this wide at full health (before scaling).
    static constexpr int HealthBarWidth = 200;
    static constexpr float LevelUpSeconds = 8.f;
    static constexpr float GameOverSeconds = 10.f;
    static constexpr float BloodSeconds = 1.f;
    static constexpr std::int32_t EscapePoints = 5000;
    // Below this health the bar shows its own warning colours.
    static constexpr std::int32_t LowHealth = 20;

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

    // Starts the room at these grid coordinates; the run's records come
    // from GameProgress and from player one's record in data.
    HudRules(GameData& data, HudEvents& events, sf::Vector2u room, bool english);

    // The strip's slots for these carried items.
    static std::vector<InventorySlot> inventorySlots(const std::vector<HeldItem>& items);

    // PlayerOneIn, unless player one is out.
    void notifyGameStart();
    // The room's enemy total, once after construction.
    void setEnemyCount(std::uint8_t total);
    // Once per logic step, after the world and the scene have reported.
    void update(float dt);
    void onNotify(const Subject* sender, const Notification& notification);
    // A room exit refused to a ghost: only the message says so.
    void refuseGhost(sf::Vector2f at);
    // Ends the run on a death or with player one inactive (category 1).
    void refreshStatus(std::int32_t category);
    // Player one leaves the game.
    void notifyGameOver();

    // The run's points as the strip shows them; 0 once a death has ended the run.
    std::uint32_t getScore() const { return m_score; }
    // Lives in reserve; -1 when the run is lost or player one is out.
    std::int16_t getLivesShown() const { return m_livesShown; }
    std::uint8_t getEnemyTotal() const { return m_enemyTotal; }
    // Enemies that have appeared in this room so far; the spawning stops at the
    // total.
    std::uint8_t getEnemiesAdded() const { return m_enemiesAdded; }
    std::uint8_t getEnemiesKilled() const { return m_enemiesKilled; }
    sf::Vector2u getRoom() const { return m_room; }
    bool isEnglish() const { return m_english; }
    bool isPlayerOneOut() const { return m_playerOneOut; }
    // The game-over screen has been asked for; it is asked once.
    bool isRunEndRequested() const { return m_runEndRequested; }
    // Seconds left of the level-up picture; 0 when it is not shown. The same for
    // the game-over picture and the damage overlay below.
    float getLevelUpTime() const { return m_levelUpTime; }
    float getGameOverTime() const { return m_gameOverTime; }
    float getBloodTime() const { return m_bloodTime; }

    // What the strip shows, as of the last step.
    std::int32_t livesValue() const;
    std::int32_t levelValue() const;
    std::int32_t enemiesLeft() const;
    std::int32_t healthValue() const;
    int healthBarWidth() const { return m_healthBarWidth; }
    bool isHealthLow() const;
    std::int32_t healthMaximumWidth() const;
    std::int32_t levelUpLevel() const { return m_levelUpLevel; }
    sf::Uint8 gameOverAlpha() const { return m_gameOverAlpha; }
    float gameOverScale() const { return m_gameOverScale; }
    sf::Uint8 bloodAlpha() const { return m_bloodAlpha; }

private:
    void onPickUp(const Notification::PlayerEvent& event, std::int32_t itemType);
    void escape(const Notification::PlayerEvent& event);
    void onNodeEvent(const Subject* sender, const Notification& notification);
    void onPlayerOneDied(sf::Vector2f position);
    void onEnemyDied();
    void onBlockKill(const Notification::NodeEvent& event);
    void onRequest(const Notification::RequestEvent& request);
    void requestRunEnd();
    void addMessage(const std::string& text, sf::Vector2f position, sf::Color colour = sf::Color::White,
                    bool grow = false);
    void countDownTimers(float dt);
    void recordItemTaken();
    void recordExitUnblocked();
    bool isDuplicateDeath(const Subject* sender);

    GameData& m_data;
    HudEvents& m_events;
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
    float m_levelUpTime;
    float m_gameOverTime;
    float m_bloodTime;

    // What the timers last showed; each changes only in a step its timer ran.
    std::int32_t m_levelUpLevel;
    sf::Uint8 m_gameOverAlpha;
    float m_gameOverScale;
    sf::Uint8 m_bloodAlpha;
    int m_healthBarWidth;

    // Guards that keep one event from being counted twice.
    bool m_runEndRequested; // the game-over screen was asked for
    bool m_runEndScored;    // the running score went into the final score
    bool m_spawningOffSent;
    bool m_lastEnemyDeathCounted; // the enemy death just reported was counted
    std::unordered_set<const Subject*> m_deadSenders;
};

#endif
