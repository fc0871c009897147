#ifndef QUARROWIND_SCOREBOARD_HPP
#define QUARROWIND_SCOREBOARD_HPP

#include "GameData.hpp"
#include "HudEvents.hpp"
#include "HudMessage.hpp"
#include "HudRules.hpp"
#include "HudView.hpp"
#include "Notification.hpp"
#include "Observer.hpp"
#include "RoomTransfer.hpp"
#include "State.hpp"
#include "Subject.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class StateStack;

// The in-game HUD and the keeper of the score, as the rest of the game sees
// it. One lives with every room's GameState; what must outlast the room goes
// to GameProgress and the castle grid. It listens to the player, enemy,
// block and hat nodes and to the scene and hands what it hears to its rules
// (HudRules), which keep score and end the run; its pictures (HudView) show
// what the rules decided, and a room exit goes to RoomTransfer. Through its
// own subject it tells the players and the enemy spawner about game flow.
//
// Built without a Game in its context (tests of the rules), it keeps score
// exactly the same but loads no font or picture and draws nothing.
class ScoreBoard : public Observer, public Subject, public sf::Drawable, private sf::NonCopyable, private HudEvents
{
public:
    // findRoomIndex's answer for a room without a file.
    static constexpr std::uint16_t NoRoom = NoRoomFile;

    using Message = HudMessage;
    using TextElement = HudView::TextElement;
    using SpriteElement = HudView::SpriteElement;
    using HeldItem = HudRules::HeldItem;
    using InventorySlot = HudRules::InventorySlot;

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

    // Frees what all HUDs share (message font copy, item icons), so that a
    // test can drop the Game those came from.
    static void releaseSharedResources();

    // The rules the HUD follows; the getters below read them.
    const HudRules& getRules() const { return m_rules; }
    std::uint32_t getScore() const { return m_rules.getScore(); }
    std::int16_t getLivesShown() const { return m_rules.getLivesShown(); }
    std::uint8_t getEnemyTotal() const { return m_rules.getEnemyTotal(); }
    std::uint8_t getEnemiesAdded() const { return m_rules.getEnemiesAdded(); }
    std::uint8_t getEnemiesKilled() const { return m_rules.getEnemiesKilled(); }
    sf::Vector2u getRoom() const { return m_rules.getRoom(); }
    bool isPlayerOneOut() const { return m_rules.isPlayerOneOut(); }
    // This room has been left; the next one is on its way.
    bool isLeavingRoom() const { return m_transfer.isLeavingRoom(); }
    const std::list<Message>& getMessages() const { return m_view.getMessages(); }
    float getLevelUpTime() const { return m_rules.getLevelUpTime(); }
    float getGameOverTime() const { return m_rules.getGameOverTime(); }
    float getBloodTime() const { return m_rules.getBloodTime(); }
    const sf::Text& getText(TextElement element) const { return m_view.getText(element); }
    const sf::Sprite& getSprite(SpriteElement element) const { return m_view.getSprite(element); }

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    // What the rules ask for.
    void showMessage(const std::string& text, sf::Vector2f position, sf::Color colour, bool grow) override;
    void showCentredMessage(const std::string& text) override;
    void requestGameOver() override;
    void changeRoom(const Notification::RequestEvent& request) override;
    void sendGameFlow(Notification::GameAction action) override;

    StateStack& m_stack;
    State::Context m_context;
    RoomTransfer m_transfer;
    HudRules m_rules;
    HudView m_view;
};

#endif
