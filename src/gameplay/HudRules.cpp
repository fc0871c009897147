#include "HudRules.hpp"

#include "CastleGrid.hpp"
#include "Category.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "HudEvents.hpp"
#include "ItemTable.hpp"
#include "ItemType.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
const sf::Color gameOverYellow(254, 241, 102, 255);
const sf::Color lastLifeOrange(241, 96, 0, 255);

constexpr float firstSlotX = 1870.f;
constexpr float slotWidth = 40.f;
constexpr std::int32_t healthMarkWidth = 30; // per health upgrade

struct PickUpRow
{
    const char* english; // Windows-1252
    const char* spanish;
    std::int32_t points;
    bool countsAsPowerUp;
};

// Index = pick-up code; codes outside score like "any other".
const PickUpRow pickUpRows[] = {
    {"", "", 100, false},                                   // 0: any other
    {" Extra lifes ", " Vidas extra ", 200, true},          // ExtraLife: the count goes first
    {"Super Jump ", "Super Salto ", 50, true},              // SuperJump
    {"Reduced Jump ", "Reducci\xF3n Salto ", 0, true},      // ReducedJump
    {"Reduced Speed ", "Reducci\xF3n Velocidad ", 0, true}, // ReducedSpeed
    {"Super Strength ", "Super Fuerza ", 100, true},        // SuperStrength
    {"Health ", "Salud ", 40, true},                        // Health
    {"Health ", "Salud ", 80, true},                        // Health2
    {"Invincible ", "Invencible ", 150, true},              // Invincible
    {"Picked up item ", "Objeto recogido ", 1000, false},   // Item: the name follows
    {"", "", 100, false},                                   // Teleporter
    {"Dead ", "Muerta ", 0, true},                          // LoseLife
    {"Dead enemies ", "Enemigos muertos ", 200, true},      // KillEnemies
    {"Ghost Power ", "Poder Fantasma ", 500, true},         // GhostPower
    {"Mega-Invincible ", "Mega-Invencible ", 500, true},    // MegaImmunity
    {"Lever actuated ", "Palanca accionada ", 300, false},  // Lever
    {"Congratulations !! ", "\xA1\xA1 Felicidades !! ", HudRules::EscapePoints, true}, // Escape
};

// Rows are found by position, so a new code needs its row at the same index. Code 17 or -1 falls
// back to row 0, which gives 100 points and a message of just "+100".
const PickUpRow& pickUpRow(std::int32_t code)
{
    if (code < 0 || code >= static_cast<std::int32_t>(std::size(pickUpRows)))
        return pickUpRows[0];
    return pickUpRows[code];
}

const char* text(bool english, const char* englishText, const char* spanishText)
{
    return english ? englishText : spanishText;
}

CastleCell* cellAt(sf::Vector2u room)
{
    return castleGrid.find(room.x, room.y);
}

// A text that fills the whole array has no terminator, so the length is capped at TextSize.
std::string requestText(const char (&text)[Notification::TextSize])
{
    return std::string(text, strnlen(text, Notification::TextSize));
}
} // namespace

// Room counters start from zero, while lives and score are carried over from GameProgress. The
// events object may be called before the constructor returns: with player one inactive the lives
// are -1, and refreshStatus() then settles the score and requests the end of the run.
HudRules::HudRules(GameData& data, HudEvents& events, sf::Vector2u room, bool english)
    : m_data(data)
    , m_events(events)
    , m_english(english)
    , m_livesShown(-1)
    , m_playerTwoLives(-1)
    , m_score(0)
    , m_playerTwoScore(0)
    , m_playerOneOut(true)
    , m_playerTwoOut(false)
    , m_enemyTotal(0)
    , m_enemiesAdded(0)
    , m_enemiesKilled(0)
    , m_room(room)
    , m_levelUpTime(0.f)
    , m_gameOverTime(0.f)
    , m_bloodTime(0.f)
    , m_levelUpLevel(GameProgress::level)
    , m_gameOverAlpha(0)
    , m_gameOverScale(0.f)
    , m_bloodAlpha(0)
    , m_healthBarWidth(0)
    , m_runEndRequested(false)
    , m_runEndScored(false)
    , m_spawningOffSent(false)
    , m_lastEnemyDeathCounted(false)
{
    GameProgress::killedInRoom = 0;
    GameProgress::roomNpcTotal = 0;
    GameProgress::cleanArmed = false;
    GameProgress::extraLifeTakenInRoom = false;
    GameProgress::mutantKillsInRoom = 0;

    const PlayerSettings& playerOne = m_data.players[0];
    m_playerOneOut = !playerOne.active;
    m_livesShown = playerOne.active ? GameProgress::lives : std::int16_t(-1);
    m_score = static_cast<std::uint32_t>(GameProgress::runningScore);

    refreshStatus(1);
}

// Slots run from right to left, 40 apart, and an item that is unknown or has an extraFlag of 0
// takes no place. Of three items with the second skipped, the first lands at x 1870 and the third
// at 1830.
std::vector<HudRules::InventorySlot> HudRules::inventorySlots(const std::vector<HeldItem>& items)
{
    std::vector<InventorySlot> slots;
    float x = firstSlotX;
    for (const HeldItem& item : items)
    {
        const ItemInfo* info = findItemInfo(item.itemId);
        if (!info || info->extraFlag == 0)
            continue;
        slots.push_back({item.itemId, x, item.count});
        x -= slotWidth;
    }
    return slots;
}

// ---------------------------------------------------------------- game flow

void HudRules::notifyGameStart()
{
    if (!m_playerOneOut)
        m_events.sendGameFlow(Notification::GameAction::PlayerOneIn);
}

// Set the total before the last enemy is added: onNodeEvent() compares the two only when an enemy
// arrives. With a total of 0, cleanArmed is left as it was.
void HudRules::setEnemyCount(std::uint8_t total)
{
    m_enemyTotal = total;
    GameProgress::roomNpcTotal = total;
    if (total != 0)
        GameProgress::cleanArmed = true;
    if (m_livesShown < 0)
        requestRunEnd();
}

void HudRules::notifyGameOver()
{
    m_events.sendGameFlow(Notification::GameAction::PlayerOneOut);
    m_playerOneOut = true;
}

// A category of 1 stands for player one and may settle the score; any other value only checks the
// lives. Lives and m_playerOneOut have to be updated before the call, since both are read here.
void HudRules::refreshStatus(std::int32_t category)
{
    if (category == 1)
    {
        // The run has ended by death: the score moves into the final score,
        // once, however many refreshes follow under the game-over screen.
        if (m_livesShown < 0 && m_playerOneOut && !m_runEndScored)
        {
            m_runEndScored = true;
            GameProgress::finalScore = GameProgress::runningScore;
            GameProgress::runningScore = 0;
            m_score = 0;
            if (m_gameOverTime == 0.f)
                m_gameOverTime = GameOverSeconds;
        }
    }
    if (m_livesShown < 0)
        requestRunEnd();
}

// The flag is set first, so the settings are copied once and keep the values of that moment.
// m_playerOneOut decides the active field, so the order of calls counts: a death calls
// notifyGameOver() before reaching here and stores false, while escape() calls it afterwards and
// leaves a player who was still in marked active.
void HudRules::requestRunEnd()
{
    if (m_runEndRequested)
        return;
    m_runEndRequested = true;
    m_events.requestGameOver();
    PlayerSettings& one = m_data.players[0];
    one.active = !m_playerOneOut;
    one.lives = m_livesShown;
    one.score = m_score;
    PlayerSettings& two = m_data.players[1];
    two.active = !m_playerTwoOut;
    two.lives = m_playerTwoLives;
    two.score = m_playerTwoScore;
}

// ------------------------------------------------------------------- update

std::int32_t HudRules::livesValue() const
{
    return std::max<std::int32_t>(GameProgress::lives, 0);
}

std::int32_t HudRules::levelValue() const
{
    return GameProgress::level;
}

std::int32_t HudRules::enemiesLeft() const
{
    return static_cast<std::int32_t>(GameProgress::roomNpcTotal)
           - static_cast<std::int32_t>(GameProgress::killedInRoom);
}

std::int32_t HudRules::healthValue() const
{
    return GameProgress::health;
}

bool HudRules::isHealthLow() const
{
    return GameProgress::health < LowHealth;
}

std::int32_t HudRules::healthMaximumWidth() const
{
    return GameProgress::healthUpgrades * healthMarkWidth;
}

void HudRules::update(float dt)
{
    // A crushed enemy's death and its kill report arrive back to back; a
    // kill report in a later step belongs to no counted death.
    m_lastEnemyDeathCounted = false;

    if (GameProgress::levelUp)
    {
        GameProgress::levelUp = false;
        m_levelUpTime = LevelUpSeconds;
    }

    GameProgress::health = std::min(GameProgress::health, GameProgress::maxHealth);
    // A maximum of 0 (no run started yet) would divide by zero.
    const int width = GameProgress::maxHealth > 0 ? GameProgress::health * HealthBarWidth / GameProgress::maxHealth : 0;
    m_healthBarWidth = std::max(width, 0);

    countDownTimers(dt);

    if (GameProgress::itemTakenInRoom)
    {
        GameProgress::itemTakenInRoom = false;
        recordItemTaken();
    }
    if (GameProgress::exitUnblockedInRoom)
    {
        GameProgress::exitUnblockedInRoom = false;
        recordExitUnblocked();
    }
}

// A timer of exactly 0 means idle. Each countdown is clamped at 0, so it ends on that exact value
// and the comparisons with 0, here and in the drawing code, switch the overlay off.
void HudRules::countDownTimers(float dt)
{
    if (m_levelUpTime != 0.f)
    {
        m_levelUpTime = std::max(m_levelUpTime - dt, 0.f);
        m_levelUpLevel = GameProgress::level;
    }

    if (m_gameOverTime != 0.f)
    {
        // The picture grows and fades in; full size comes before full opacity.
        m_gameOverTime = std::max(m_gameOverTime - dt, 0.f);
        // Just after the start alpha is near 300 - 255 = 45 and the scale 0.225; at half time they
        // are about 172 and 0.86. Scale 1 comes at alpha 200, with some 39% of the time left, and
        // alpha 255 with some 18% left.
        const float alpha = std::clamp(300.f - m_gameOverTime * 255.f / GameOverSeconds, 0.f, 255.f);
        m_gameOverAlpha = static_cast<sf::Uint8>(alpha);
        m_gameOverScale = std::min(1.f, alpha / 200.f);
    }

    if (GameProgress::damageFlash)
    {
        GameProgress::damageFlash = false;
        m_bloodTime = BloodSeconds;
    }
    if (m_bloodTime != 0.f)
    {
        m_bloodTime = std::max(m_bloodTime - dt, 0.f);
        // Half a second left gives alpha 127. The product has to fit a byte, so BloodSeconds must
        // not be above 1.
        m_bloodAlpha = static_cast<sf::Uint8>(m_bloodTime * 255.f);
    }
}

void HudRules::recordItemTaken()
{
    if (CastleCell* cell = cellAt(m_room))
    {
        cell->itemTaken = 1;
        cell->typeItemObject = 0;
    }
}

void HudRules::recordExitUnblocked()
{
    CastleCell* cell = cellAt(m_room);
    if (!cell)
        return;
    const sf::Vector2i step = Direction::offset(cell->blockedExit);
    const long long x = static_cast<long long>(m_room.x) + step.x;
    const long long y = static_cast<long long>(m_room.y) + step.y;
    // The lock sits between two rooms: both sides of it open.
    for (CastleCell* side : {cell, castleGrid.find(x, y)})
    {
        if (!side)
            continue;
        side->blockRemoved = 1;
        side->typeBlock = LockCode::None;
        side->blockedExit = 0;
        if (side->typeItemObject == ItemType::Lever)
        {
            side->itemTaken = 1;
            side->typeItemObject = 0;
        }
    }
}

// ------------------------------------------------------------ notifications

void HudRules::onNotify(const Subject* sender, const Notification& notification)
{
    switch (notification.type)
    {
    case Notification::Type::Player:
        if (notification.payload.player.action == Notification::PlayerAction::PickUp)
            onPickUp(notification.payload.player, notification.itemType);
        GameProgress::runningScore = static_cast<std::int32_t>(m_score);
        break;
    case Notification::Type::Node: onNodeEvent(sender, notification); break;
    default: break;
    }
}

void HudRules::onPickUp(const Notification::PlayerEvent& event, std::int32_t itemType)
{
    // Once the run is over nothing player one touches scores: the running
    // score must stay 0 for the next run, and the final score must stand.
    if (event.player == 1 && m_playerOneOut)
        return;
    if (event.value == PickUpCode::Escape)
    {
        escape(event);
        return;
    }
    const PickUpRow& row = pickUpRow(event.value);
    std::string label = text(m_english, row.english, row.spanish);
    switch (event.value)
    {
    case PickUpCode::ExtraLife:
    {
        const std::int16_t lives = GameProgress::extraLivesPerPickUp;
        label = std::to_string(lives) + label;
        m_livesShown = static_cast<std::int16_t>(m_livesShown + lives);
        GameProgress::lives = m_livesShown;
        if (CastleCell* cell = cellAt(m_room))
            cell->extraLifeTaken = 1;
        GameProgress::extraLifeTakenInRoom = true;
        break;
    }
    case PickUpCode::Item:
    {
        const ItemInfo* info = findItemInfo(itemType);
        label += (info ? info->name : std::string()) + " ";
        break;
    }
    case PickUpCode::Lever: ++GameProgress::exitsUnblocked; break;
    default: break;
    }
    if (row.countsAsPowerUp)
        ++GameProgress::powerUpsPicked;
    if (event.player == 1)
        m_score += static_cast<std::uint32_t>(row.points);
    else
        m_playerTwoScore += static_cast<std::uint32_t>(row.points);
    addMessage(label + "+" + std::to_string(row.points), event.position, sf::Color::Yellow);
    refreshStatus(event.player);
}

// The order matters. requestRunEnd() copies the score and the active state before notifyGameOver()
// takes player one out and before the score is cleared, and runningScore is read for the bonus
// before it becomes 0. An escape after the run has ended, by death or by an earlier escape, is
// ignored by the first test.
void HudRules::escape(const Notification::PlayerEvent& event)
{
    if (m_runEndRequested)
        return;
    GameProgress::escaped = true;
    requestRunEnd();
    notifyGameOver();
    // Marks the score as settled, so that refreshStatus() below neither replaces the final score
    // with 0 nor starts the game-over picture.
    m_runEndScored = true;
    // The bonus counts once, in the final score; the next run starts from 0.
    GameProgress::finalScore = GameProgress::runningScore + EscapePoints;
    GameProgress::runningScore = 0;
    m_score = 0;
    const PickUpRow& row = pickUpRow(PickUpCode::Escape);
    addMessage(std::string(text(m_english, row.english, row.spanish)) + "+" + std::to_string(EscapePoints),
               event.position, sf::Color::Yellow);
    ++GameProgress::powerUpsPicked;
    refreshStatus(event.player);
}

bool HudRules::isDuplicateDeath(const Subject* sender)
{
    // A node reports its death once; a second report from the same node
    // (a kill-all power-up or the end-life key meeting a world kill in one
    // step) is the same death. A node built later at the same address is
    // announced by the scene first, which clears the mark.
    if (!sender)
        return false;
    // insert() marks the sender as well as testing it, so ask once for each report: a second call
    // for the same death would answer true.
    return !m_deadSenders.insert(sender).second;
}

void HudRules::onNodeEvent(const Subject* sender, const Notification& notification)
{
    using Action = Notification::NodeAction;
    const Notification::NodeEvent& event = notification.payload.node;
    switch (event.action)
    {
    case Action::Added:
        m_deadSenders.erase(sender);
        if (event.category == Category::Npc)
        {
            ++m_enemiesAdded;
            refreshStatus(Category::Npc);
            if (m_enemiesAdded == m_enemyTotal)
            {
                m_spawningOffSent = true;
                m_events.sendGameFlow(Notification::GameAction::SpawningOff);
            }
        }
        break;
    case Action::Died:
        if (event.category == Category::PlayerOne)
        {
            if (!isDuplicateDeath(sender) && !m_playerOneOut)
                onPlayerOneDied(event.position);
        }
        else if (event.category == Category::Npc)
        {
            if (isDuplicateDeath(sender))
                m_lastEnemyDeathCounted = false;
            else
                onEnemyDied();
        }
        break;
    case Action::Killed:
        if (event.category == Category::Block)
            onBlockKill(event);
        else
            refreshStatus(static_cast<std::int32_t>(event.category));
        break;
    case Action::Request: onRequest(notification.payload.request); break;
    default: break;
    }
}

// From 1 life the player drops to 0 and gets the last-life warning; from 0 to -1 the run is over.
// notifyGameOver() has to come before refreshStatus(), which settles the score only when
// m_playerOneOut is set.
void HudRules::onPlayerOneDied(sf::Vector2f position)
{
    m_livesShown = static_cast<std::int16_t>(m_livesShown - 1);
    GameProgress::lives = m_livesShown;
    ++GameProgress::deaths;
    if (m_livesShown < 0)
    {
        notifyGameOver();
        addMessage("Game Over", position, gameOverYellow);
    }
    else if (m_livesShown == 0)
    {
        addMessage(text(m_english, "Last life !!!", "\xA1\xA1\xA1 \xDAltima vida !!!"), position, lastLifeOrange);
    }
    refreshStatus(1);
}

// killedInRoom is set from the room's own counter, which starts at 0 with each HudRules. The
// cell's count and GameProgress::enemiesKilled are raised by one instead, because the constructor
// does not reset them.
void HudRules::onEnemyDied()
{
    ++m_enemiesKilled;
    GameProgress::killedInRoom = m_enemiesKilled;
    refreshStatus(Category::Npc);
    if (CastleCell* cell = cellAt(m_room))
        ++cell->killedEnemies;
    ++GameProgress::enemiesKilled;
    m_lastEnemyDeathCounted = true;
}

void HudRules::onBlockKill(const Notification::NodeEvent& event)
{
    const bool enemyVictim = event.otherCategory == Category::Npc;
    switch (event.detail)
    {
    case 1:
        if (event.otherCategory == Category::PlayerOne)
            addMessage(text(m_english, "Suicide", "Suicidio"), event.position);
        else if (enemyVictim)
        {
            if (!m_playerOneOut)
                m_score += 500;
            addMessage("500", event.position);
        }
        else if (event.otherCategory == Category::PlayerTwo && !m_playerOneOut)
        {
            // Crushing the other player wins a life, but not an enemy's points.
            m_livesShown = static_cast<std::int16_t>(m_livesShown + 1);
            GameProgress::lives = m_livesShown;
            m_score += 100;
            addMessage("100", event.position);
        }
        GameProgress::runningScore = static_cast<std::int32_t>(m_score);
        refreshStatus(1);
        break;
    case 0:
        addMessage("-", event.position);
        // An enemy crushed without credit counts neither as a kill nor as
        // added, so the spawner's replacement fills its place. Only the death
        // reported just before can be taken back, and only while enemies are
        // still being replaced; otherwise the room could never be cleaned.
        if (enemyVictim && m_lastEnemyDeathCounted && !m_spawningOffSent)
        {
            if (m_enemiesKilled > 0)
                --m_enemiesKilled;
            if (m_enemiesAdded > 0)
                --m_enemiesAdded;
            GameProgress::killedInRoom = m_enemiesKilled;
            CastleCell* cell = cellAt(m_room);
            if (cell && cell->killedEnemies > 0)
                --cell->killedEnemies;
        }
        GameProgress::runningScore = static_cast<std::int32_t>(m_score);
        refreshStatus(0);
        break;
    default: refreshStatus(event.detail); break;
    }
    if (enemyVictim)
        m_lastEnemyDeathCounted = false;
}

void HudRules::onRequest(const Notification::RequestEvent& request)
{
    switch (request.category)
    {
    case Category::RoomExit:
        // After the run has ended the room stays, or the game-over screen
        // would be cleared away.
        if (!m_runEndRequested)
            m_events.changeRoom(request);
        break;
    case Category::FloatingText: addMessage(requestText(request.text), request.at); break;
    case Category::CentreText: m_events.showCentredMessage(requestText(request.text)); break;
    default: break;
    }
}

void HudRules::refuseGhost(sf::Vector2f at)
{
    addMessage(text(m_english, "You cannot enter with the Ghost Power", "No puedes entrar con el Poder Fantasma"), at);
}

void HudRules::addMessage(const std::string& text, sf::Vector2f position, sf::Color colour, bool grow)
{
    m_events.showMessage(text, position, colour, grow);
}
