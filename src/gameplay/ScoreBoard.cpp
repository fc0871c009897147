/*
 * Joins the game rules behind the score board with their display and with the change of rooms, and
 * forwards work between them. Notifications go to the rules; what the rules want shown, sent or
 * pushed comes back through this class and is passed to the view, the observers or the state
 * stack. The room in hand is derived from the index of the current room file when the object is
 * built.
 */
#include "ScoreBoard.hpp"

#include "Assert.hpp"
#include "Map.hpp"
#include "Settings.hpp"
#include "StateStack.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace
{
sf::Vector2u currentRoom(const State::Context& context)
{
    GAME_ASSERT(context.data);
    const sf::Vector2i room = ScoreBoard::roomCoordinates(*context.data, context.data->currentRoom);
    return {static_cast<unsigned>(room.x), static_cast<unsigned>(room.y)};
}
} // namespace

// The rules get this object to call back, and the view is built on the rules, so the rules must be
// constructed before the view.
ScoreBoard::ScoreBoard(StateStack& stack, State::Context context)
    : m_stack(stack)
    , m_context(context)
    , m_transfer(stack, *context.data)
    , m_rules(*context.data, *this, currentRoom(context), englishLanguage)
    , m_view(context, m_rules)
{
}

std::vector<ScoreBoard::InventorySlot> ScoreBoard::inventorySlots(const std::vector<HeldItem>& items)
{
    return HudRules::inventorySlots(items);
}

void ScoreBoard::releaseSharedResources()
{
    HudView::releaseSharedResources();
}

void ScoreBoard::notifyGameStart()
{
    m_rules.notifyGameStart();
}

void ScoreBoard::setEnemyCount(std::uint8_t total)
{
    m_rules.setEnemyCount(total);
}

void ScoreBoard::update(float dt)
{
    // Existing messages are advanced before the rules run, so one added in this step keeps its
    // full time; the view comes last and sees the new state of the rules.
    m_view.updateMessages(dt);
    m_rules.update(dt);
    m_view.update(dt);
}

void ScoreBoard::onNotify(const Subject* sender, const Notification& notification)
{
    m_rules.onNotify(sender, notification);
}

void ScoreBoard::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(m_view, states);
}

// ------------------------------------------------------ what the rules ask

void ScoreBoard::showMessage(const std::string& text, sf::Vector2f position, sf::Color colour, bool grow)
{
    m_view.addMessage(text, position, colour, grow);
}

void ScoreBoard::showCentredMessage(const std::string& text)
{
    m_view.showCentredMessage(text);
}

void ScoreBoard::requestGameOver()
{
    m_stack.pushState(StateId::GameOver);
}

void ScoreBoard::sendGameFlow(Notification::GameAction action)
{
    notify(this, Notification::game(action));
}

// -------------------------------------------------------------- room change

void ScoreBoard::changeRoom(const Notification::RequestEvent& request)
{
    // The other outcomes need nothing here: on Leaving the transfer has already changed the state
    // stack.
    if (m_transfer.changeRoom(request, m_rules.getRoom()) == RoomTransfer::Outcome::GhostRefused)
        m_rules.refuseGhost(request.at);
}

std::uint16_t ScoreBoard::findRoomIndex(const GameData& data, std::uint32_t x, std::uint32_t y)
{
    return findRoomFile(data, x, y);
}

sf::Vector2i ScoreBoard::roomCoordinates(const GameData& data, std::uint16_t index)
{
    // The room file's reader parses the names; there is one parser of them.
    if (index >= data.roomFiles.size())
        return {};
    return RoomFile::roomCoordinates(data.roomFiles[index]);
}
