#include "ScoreBoard.hpp"

#include "DataFolder.hpp"
#include "Inventory.hpp"

#include "CastleGrid.hpp"
#include "Category.hpp"
#include "Game.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "ItemTable.hpp"
#include "ItemType.hpp"
#include "Map.hpp"
#include "Settings.hpp"
#include "StateStack.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

namespace
{
const std::string uiFolder = DataFolder::path("textures/ui/");
const std::string hudFontPath = DataFolder::path("fonts/Righteous-Regular.ttf");
const std::string messageFontPath = FontResource::MonoFontFile;

const sf::Color hudWhite(255, 255, 255, 200);
const sf::Color hudOutline(0, 0, 0, 200);
const sf::Color levelUpWhite(255, 255, 255, 220);
const sf::Color levelUpOutline(0, 0, 0, 220);
const sf::Color gameOverYellow(254, 241, 102, 255);
const sf::Color lastLifeOrange(241, 96, 0, 255);

// Anchors of the strip along the top of the view.
const sf::Vector2f livesAnchor(10.f, 3.f);
const sf::Vector2f healthIconAnchor(120.f, 3.f);
const sf::Vector2f healthBarAnchor(166.f, 14.f);
const sf::Vector2f pointsAnchor(450.f, 3.f);
const sf::Vector2f levelAnchor(680.f, 3.f);
const sf::Vector2f enemiesAnchor(800.f, 3.f);
const sf::Vector2f levelUpAnchor(760.f, 2.f);
const sf::Vector2f gameOverAnchor(620.f, 482.f);

constexpr int healthBarWidth = 200;
constexpr float levelUpSeconds = 8.f;
constexpr float gameOverSeconds = 10.f;
constexpr std::int32_t escapePoints = 5000;

const std::string itemFolder = DataFolder::path("textures/itemObjects/");
const std::string noItemFile = itemFolder + "none.vqa";
constexpr std::int32_t itemIconCount = 31;
constexpr float firstSlotX = 1870.f;
constexpr float slotWidth = 40.f;

// Shared by every HUD: the message font is refreshed by each construction,
// the item icons are built by the first one and kept.
std::unique_ptr<sf::Font> sharedMessageFont;
std::vector<AnimatedSprite> itemIcons;
const TextureResource* itemIconTextures = nullptr; // the cache the icons come from

std::string itemIconFile(std::int32_t code)
{
    const std::string number = (code < 10 ? "0" : "") + std::to_string(code);
    const std::string path = itemFolder + "itemObject" + number + ".vqa";
    return std::ifstream(path).good() ? path : noItemFile;
}

void buildItemIcons(TextureResource& textures)
{
    if (itemIconTextures == &textures && itemIcons.size() == itemIconCount)
        return;
    itemIcons.clear();
    itemIcons.reserve(itemIconCount);
    itemIcons.emplace_back(noItemFile, textures);
    for (std::int32_t code = 1; code < itemIconCount; ++code)
    {
        itemIcons.emplace_back(itemIconFile(code), textures);
        AnimatedSprite& icon = itemIcons.back();
        icon.setLoop(true);
        icon.setScale(0.7f, 0.7f);
        icon.play();
    }
    itemIconTextures = &textures;
}

struct PickUpRow
{
    const char* english; // Windows-1252
    const char* spanish;
    std::int32_t points;
    bool countsAsPowerUp;
};

// Index = pick-up code; codes outside score like "any other".
const PickUpRow pickUpRows[] = {
    {"", "", 100, false},                                      // 0: any other
    {" Extra lifes ", " Vidas extra ", 200, true},              // ExtraLife: the count goes first
    {"Super Jump ", "Super Salto ", 50, true},                  // SuperJump
    {"Reduced Jump ", "Reducci\xF3n Salto ", 0, true},          // ReducedJump
    {"Reduced Speed ", "Reducci\xF3n Velocidad ", 0, true},     // ReducedSpeed
    {"Super Strength ", "Super Fuerza ", 100, true},            // SuperStrength
    {"Health ", "Salud ", 40, true},                            // Health
    {"Health ", "Salud ", 80, true},                            // Health2
    {"Invincible ", "Invencible ", 150, true},                  // Invincible
    {"Picked up item ", "Objeto recogido ", 1000, false},       // Item: the name follows
    {"", "", 100, false},                                       // Teleporter
    {"Dead ", "Muerta ", 0, true},                              // LoseLife
    {"Dead enemies ", "Enemigos muertos ", 200, true},          // KillEnemies
    {"Ghost Power ", "Poder Fantasma ", 500, true},             // GhostPower
    {"Mega-Invincible ", "Mega-Invencible ", 500, true},        // MegaImmunity
    {"Lever actuated ", "Palanca accionada ", 300, false},      // Lever
    {"Congratulations !! ", "\xA1\xA1 Felicidades !! ", escapePoints, true}, // Escape
};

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

// The items a ghost may not carry in through a side door: the chain items,
// the amulet shards and the castle exit.
bool barsGhosts(std::int32_t itemObject)
{
    return (itemObject >= 1 && itemObject <= 8) ||
           (itemObject >= ItemType::FirstShard && itemObject <= ItemType::LastShard) ||
           itemObject == ItemType::GameOver;
}

CastleCell* cellAt(sf::Vector2u room)
{
    return castleGrid.find(room.x, room.y);
}

std::string requestText(const char (&text)[Notification::TextSize])
{
    return std::string(text, strnlen(text, Notification::TextSize));
}

void setUpText(sf::Text& text, const sf::Font* font, unsigned size, sf::Color fill, sf::Color outline,
               float thickness, sf::Vector2f position)
{
    if (font)
        text.setFont(*font);
    text.setCharacterSize(size);
    text.setFillColor(fill);
    text.setOutlineColor(outline);
    text.setOutlineThickness(thickness);
    text.setPosition(position);
}
} // namespace

// ------------------------------------------------------------------ messages

ScoreBoard::Message::Message(const std::string& text, sf::Vector2f position, const sf::Font* font,
                             sf::Color colour, bool grow)
    : m_colour(colour)
    , m_life(1.f)
    , m_grow(grow)
    , m_speed(50.f)
{
    // Near a side the text would run off the screen: move it inwards.
    const float shift = 8.f * static_cast<float>(text.size());
    if (position.x < 500.f)
        position.x += shift;
    else if (position.x > 1420.f)
        position.x -= shift;
    if (font)
        m_text.setFont(*font);
    m_text.setString(Util::String::fromWindows1252(text));
    m_text.setCharacterSize(24);
    m_text.setStyle(sf::Text::Bold);
    m_text.setFillColor(m_colour);
    m_text.setOutlineColor(sf::Color(0, 0, 0, 200));
    m_text.setOutlineThickness(2.f);
    Util::Position::centreOrigin(m_text);
    m_text.setPosition(position);
}

void ScoreBoard::Message::update(float dt)
{
    m_life -= dt / 1.3f * 0.4f;
    if (m_life > 0.f)
    {
        m_colour.a = static_cast<sf::Uint8>(m_life * 255.f);
        m_text.setFillColor(m_colour);
    }
    if (m_grow)
    {
        const float factor = 1.f + 0.5f * dt;
        m_text.scale(factor, factor);
    }
    else
    {
        m_speed += 82.f * dt;
        m_text.move(0.f, -m_speed * dt);
    }
}

void ScoreBoard::Message::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(m_text, states);
}

// ------------------------------------------------------------ construction

void ScoreBoard::NumberText::show(std::int64_t value)
{
    if (value == number)
        return;
    number = value;
    text.setString(std::to_string(value));
}

ScoreBoard::ScoreBoard(StateStack& stack, State::Context context)
    : m_stack(stack)
    , m_context(context)
    , m_english(englishLanguage)
    , m_livesShown(-1)
    , m_playerTwoLives(-1)
    , m_score(0)
    , m_playerTwoScore(0)
    , m_playerOneOut(true)
    , m_playerTwoOut(false)
    , m_enemyTotal(0)
    , m_enemiesAdded(0)
    , m_enemiesKilled(0)
    , m_levelUpTime(0.f)
    , m_gameOverTime(0.f)
    , m_bloodTime(0.f)
    , m_runEndRequested(false)
    , m_runEndScored(false)
    , m_roomChangeUnderWay(false)
    , m_spawningOffSent(false)
    , m_lastEnemyDeathCounted(false)
    , m_hudFont(nullptr)
{
    GAME_ASSERT(m_context.data);

    GameProgress::killedInRoom = 0;
    GameProgress::roomNpcTotal = 0;
    GameProgress::cleanArmed = false;
    GameProgress::extraLifeTakenInRoom = false;
    GameProgress::mutantKillsInRoom = 0;

    const sf::Vector2i room = roomCoordinates(*m_context.data, m_context.data->currentRoom);
    m_room = {static_cast<unsigned>(room.x), static_cast<unsigned>(room.y)};

    buildElements();

    const PlayerSettings& playerOne = m_context.data->players[0];
    m_playerOneOut = !playerOne.active;
    m_livesShown = playerOne.active ? GameProgress::lives : std::int16_t(-1);
    m_score = static_cast<std::uint32_t>(GameProgress::runningScore);

    refreshStatus(1);

    if (m_context.game)
    {
        if (!sharedMessageFont)
            sharedMessageFont = std::make_unique<sf::Font>();
        *sharedMessageFont = m_context.game->getFonts().get(messageFontPath);
    }
}

void ScoreBoard::buildElements()
{
    const sf::Font* font = nullptr;
    auto texture = [this](const std::string& name) -> const sf::Texture* {
        if (!m_context.game)
            return nullptr;
        return &m_context.game->getTextures().get(uiFolder + name);
    };
    auto sprite = [&](sf::Sprite& s, const std::string& name, sf::Vector2f scale, sf::Color colour,
                      sf::Vector2f position) {
        if (const sf::Texture* t = texture(name))
            s.setTexture(*t, true);
        s.setScale(scale);
        s.setColor(colour);
        s.setPosition(position);
    };
    if (m_context.game)
        font = &m_context.game->getFonts().get(hudFontPath);
    m_hudFont = font;

    setUpText(m_roomText, font, 20, sf::Color::Yellow, hudOutline, 4.f, {5.f, 1050.f});
    // A HUD lives with one room: its label is written once.
    const std::string roomLabel = text(m_english, "Room  ", "Habitaci\xF3n  ");
    m_roomText.setString(Util::String::fromWindows1252(roomLabel + std::to_string(m_room.x) + " : " +
                                                       std::to_string(m_room.y)));

    sprite(m_livesIcon, "hud_lives_symbol.png", {0.8f, 0.8f}, hudWhite, livesAnchor);
    setUpText(m_livesValue.text, font, 25, hudWhite, hudOutline, 3.f, livesAnchor + sf::Vector2f(50.f, 12.f));

    sprite(m_healthIcon, "hud_health_symbol.png", {0.8f, 0.8f}, hudWhite, healthIconAnchor);
    sprite(m_healthBarBack, "hud_health_bar_back.png", {1.f, 0.6f}, hudWhite, healthBarAnchor);
    sprite(m_healthBar, "hud_health_bar.png", {1.f, 0.6f}, hudWhite, healthBarAnchor + sf::Vector2f(0.f, 3.f));
    sprite(m_healthMaximum, "hud_health_bar_max.png", {1.f, 0.6f}, sf::Color(255, 255, 255, 220),
           healthBarAnchor + sf::Vector2f(4.f, 28.f));
    setUpText(m_healthValue.text, font, 16, hudWhite, hudOutline, 3.f, healthBarAnchor);

    sprite(m_pointsIcon, "hud_points_symbol.png", {0.9f, 0.9f}, hudWhite, pointsAnchor);
    setUpText(m_pointsValue.text, font, 25, hudWhite, hudOutline, 3.f, pointsAnchor + sf::Vector2f(50.f, 12.f));

    sprite(m_levelIcon, "hud_xp_symbol.png", {1.f, 1.f}, hudWhite, levelAnchor);
    setUpText(m_levelValue.text, font, 25, hudWhite, hudOutline, 3.f, levelAnchor + sf::Vector2f(58.f, 12.f));

    sprite(m_enemiesIcon, "hud_enemies_symbol.png", {1.f, 1.f}, hudWhite, enemiesAnchor);
    setUpText(m_enemiesValue.text, font, 25, hudWhite, hudOutline, 3.f, enemiesAnchor + sf::Vector2f(56.f, 12.f));

    if (m_context.game)
    {
        m_levelUpAnimation = std::make_unique<AnimatedSprite>(uiFolder + "hud_xp_up_message.vqa",
                                                              m_context.game->getTextures());
        m_levelUpAnimation->setLoop(true);
        m_levelUpAnimation->play();
        m_levelUpAnimation->getSprite().setColor(levelUpWhite);
        m_levelUpAnimation->setPosition(levelUpAnchor);
        buildItemIcons(m_context.game->getTextures());
    }
    setUpText(m_levelUpLabel, font, 28, levelUpWhite, levelUpOutline, 3.f,
              levelUpAnchor + sf::Vector2f(75.f, 12.f));
    m_levelUpLabel.setString(text(m_english, "Level of Experience", "Nivel de Experiencia"));
    setUpText(m_levelUpValue.text, font, 28, sf::Color(174, 255, 149, 220), levelUpOutline, 3.f,
              levelUpAnchor + sf::Vector2f(350.f, 12.f));
    m_levelUpValue.show(GameProgress::level);

    sprite(m_damageOverlay, "player_damage_frame_blood.png", {1.f, 1.f}, sf::Color(255, 255, 255, 0), {0.f, 0.f});
    sprite(m_gameOverPicture, "hud_game_over.png", {0.f, 0.f}, sf::Color(255, 255, 255, 0), gameOverAnchor);

    for (NumberText* value : {&m_livesValue, &m_pointsValue, &m_levelValue, &m_enemiesValue})
        value->show(0);
}

void ScoreBoard::releaseSharedResources()
{
    sharedMessageFont.reset();
    itemIcons.clear();
    itemIconTextures = nullptr;
}


// ---------------------------------------------------------------- game flow

void ScoreBoard::notifyGameStart()
{
    if (!m_playerOneOut)
        notify(this, Notification::game(Notification::GameAction::PlayerOneIn));
}

void ScoreBoard::setEnemyCount(std::uint8_t total)
{
    m_enemyTotal = total;
    GameProgress::roomNpcTotal = total;
    if (total != 0)
        GameProgress::cleanArmed = true;
    if (m_livesShown < 0)
        requestRunEnd();
}

void ScoreBoard::notifyGameOver()
{
    notify(this, Notification::game(Notification::GameAction::PlayerOneOut));
    m_playerOneOut = true;
}

void ScoreBoard::refreshStatus(std::int32_t category)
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
                m_gameOverTime = gameOverSeconds;
        }
    }
    if (m_livesShown < 0)
        requestRunEnd();
}

void ScoreBoard::requestRunEnd()
{
    if (m_runEndRequested)
        return;
    m_runEndRequested = true;
    m_stack.pushState(StateId::GameOver);
    PlayerSettings& one = m_context.data->players[0];
    one.active = !m_playerOneOut;
    one.lives = m_livesShown;
    one.score = m_score;
    PlayerSettings& two = m_context.data->players[1];
    two.active = !m_playerTwoOut;
    two.lives = m_playerTwoLives;
    two.score = m_playerTwoScore;
}

// ------------------------------------------------------------------- update

void ScoreBoard::update(float dt)
{
    // A crushed enemy's death and its kill report arrive back to back; a
    // kill report in a later step belongs to no counted death.
    m_lastEnemyDeathCounted = false;

    m_messages.remove_if([](const Message& message) { return message.getLife() <= 0.f; });
    for (Message& message : m_messages)
        message.update(dt);

    if (GameProgress::levelUp)
    {
        GameProgress::levelUp = false;
        m_levelUpTime = levelUpSeconds;
    }

    m_livesValue.show(std::max<int>(GameProgress::lives, 0));
    m_pointsValue.show(m_score);
    m_levelValue.show(GameProgress::level);
    m_enemiesValue.show(static_cast<int>(GameProgress::roomNpcTotal) - static_cast<int>(GameProgress::killedInRoom));

    GameProgress::health = std::min(GameProgress::health, GameProgress::maxHealth);
    // A maximum of 0 (no run started yet) would divide by zero.
    int width = GameProgress::maxHealth > 0 ? GameProgress::health * healthBarWidth / GameProgress::maxHealth : 0;
    width = std::max(width, 0);
    m_healthBar.setTextureRect({0, 0, width, 33});
    // Low health shows the bar's own warning colours instead of the green tint.
    m_healthBar.setColor(GameProgress::health < 20 ? hudWhite : sf::Color(0, 255, 0, 200));
    m_healthMaximum.setTextureRect({0, 0, GameProgress::healthUpgrades * 30, 9});
    m_healthValue.show(GameProgress::health);
    m_healthValue.text.setPosition(healthBarAnchor + sf::Vector2f(5.f + static_cast<float>(width), 3.f));

    if (m_levelUpTime != 0.f)
    {
        m_levelUpTime = std::max(m_levelUpTime - dt, 0.f);
        m_levelUpValue.show(GameProgress::level);
        if (m_levelUpTime != 0.f && m_levelUpAnimation)
            m_levelUpAnimation->update(dt);
    }

    if (m_gameOverTime != 0.f)
    {
        m_gameOverTime = std::max(m_gameOverTime - dt, 0.f);
        const float alpha = std::clamp(300.f - m_gameOverTime * 255.f / gameOverSeconds, 0.f, 255.f);
        m_gameOverPicture.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(alpha)));
        const float scale = std::min(1.f, alpha / 200.f);
        m_gameOverPicture.setScale(scale, scale);
    }

    if (GameProgress::damageFlash)
    {
        GameProgress::damageFlash = false;
        m_bloodTime = 1.f;
    }
    if (m_bloodTime != 0.f)
    {
        m_bloodTime = std::max(m_bloodTime - dt, 0.f);
        m_damageOverlay.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(m_bloodTime * 255.f)));
    }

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

void ScoreBoard::recordItemTaken()
{
    if (CastleCell* cell = cellAt(m_room))
    {
        cell->itemTaken = 1;
        cell->typeItemObject = 0;
    }
}

void ScoreBoard::recordExitUnblocked()
{
    CastleCell* cell = cellAt(m_room);
    if (!cell)
        return;
    long long x = m_room.x;
    long long y = m_room.y;
    switch (cell->blockedExit)
    {
    case Direction::Top: --y; break;
    case Direction::Right: ++x; break;
    case Direction::Down: ++y; break;
    case Direction::Left: --x; break;
    default: break;
    }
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

void ScoreBoard::onNotify(const Subject* sender, const Notification& notification)
{
    switch (notification.type)
    {
    case Notification::Type::Player:
        if (notification.payload.player.action == Notification::PlayerAction::PickUp)
            onPickUp(notification.payload.player, notification.itemType);
        GameProgress::runningScore = static_cast<std::int32_t>(m_score);
        break;
    case Notification::Type::Node:
        onNodeEvent(sender, notification);
        break;
    default:
        break;
    }
}

void ScoreBoard::onPickUp(const Notification::PlayerEvent& event, std::int32_t itemType)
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
    case PickUpCode::Lever:
        ++GameProgress::exitsUnblocked;
        break;
    default:
        break;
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

void ScoreBoard::escape(const Notification::PlayerEvent& event)
{
    if (m_runEndRequested)
        return;
    GameProgress::escaped = true;
    requestRunEnd();
    notifyGameOver();
    m_runEndScored = true;
    // The bonus counts once, in the final score; the next run starts from 0.
    GameProgress::finalScore = GameProgress::runningScore + escapePoints;
    GameProgress::runningScore = 0;
    m_score = 0;
    const PickUpRow& row = pickUpRow(PickUpCode::Escape);
    addMessage(std::string(text(m_english, row.english, row.spanish)) + "+" + std::to_string(escapePoints),
               event.position, sf::Color::Yellow);
    ++GameProgress::powerUpsPicked;
    refreshStatus(event.player);
}

bool ScoreBoard::isDuplicateDeath(const Subject* sender)
{
    // A node reports its death once; a second report from the same node
    // (a kill-all power-up or the end-life key meeting a world kill in one
    // step) is the same death. A node built later at the same address is
    // announced by the scene first, which clears the mark.
    if (!sender)
        return false;
    return !m_deadSenders.insert(sender).second;
}

void ScoreBoard::onNodeEvent(const Subject* sender, const Notification& notification)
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
                notify(this, Notification::game(Notification::GameAction::SpawningOff));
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
    case Action::Request:
        onRequest(notification.payload.request);
        break;
    default:
        break;
    }
}

void ScoreBoard::onPlayerOneDied(sf::Vector2f position)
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

void ScoreBoard::onEnemyDied()
{
    ++m_enemiesKilled;
    GameProgress::killedInRoom = m_enemiesKilled;
    refreshStatus(Category::Npc);
    if (CastleCell* cell = cellAt(m_room))
        ++cell->killedEnemies;
    ++GameProgress::enemiesKilled;
    m_lastEnemyDeathCounted = true;
}

void ScoreBoard::onBlockKill(const Notification::NodeEvent& event)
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
    default:
        refreshStatus(event.detail);
        break;
    }
    if (enemyVictim)
        m_lastEnemyDeathCounted = false;
}

void ScoreBoard::onRequest(const Notification::RequestEvent& request)
{
    switch (request.category)
    {
    case Category::RoomExit:
        changeRoom(request);
        break;
    case Category::FloatingText:
        addMessage(requestText(request.text), request.at);
        break;
    case Category::CentreText:
        showCentredMessage(requestText(request.text));
        break;
    default:
        break;
    }
}

// ----------------------------------------------------------------- messages

void ScoreBoard::addMessage(const std::string& text, sf::Vector2f position, sf::Color colour, bool grow)
{
    m_messages.emplace_back(text, position, m_context.game ? sharedMessageFont.get() : nullptr, colour, grow);
}

void ScoreBoard::showCentredMessage(const std::string& text)
{
    const sf::View& view = m_context.window ? m_context.window->getView() : m_context.view;
    addMessage(text, view.getCenter(), sf::Color::Yellow, true);
}

// -------------------------------------------------------------- room change

void ScoreBoard::changeRoom(const Notification::RequestEvent& request)
{
    // One change per room: a second exit in the same pass (a teleporter at
    // an edge) would queue a second clear and push. After the run has ended
    // the room stays, or the game-over screen would be cleared away.
    if (m_roomChangeUnderWay || m_runEndRequested)
        return;

    sf::Vector2u target;
    sf::Vector2f spawn;
    switch (request.side)
    {
    case 1:
        target = {m_room.x - 1, m_room.y};
        spawn = {1850.f, request.at.y - 5.f};
        break;
    case 2:
        target = {m_room.x + 1, m_room.y};
        spawn = {50.f, request.at.y - 5.f};
        break;
    case 3:
        target = {m_room.x, m_room.y - 1};
        spawn = {request.at.x - 100.f, 970.f};
        break;
    case 4:
        target = {m_room.x, m_room.y + 1};
        spawn = {request.at.x, 35.f};
        break;
    default:
        if (request.room.x != 0 && request.room.y != 0)
            target = {static_cast<unsigned>(request.room.x), static_cast<unsigned>(request.room.y)};
        break;
    }

    // A room chosen on the pause screen wins over wherever the exit leads.
    if (GameProgress::pendingRoom != sf::Vector2u())
    {
        target = GameProgress::pendingRoom;
        GameProgress::pendingRoom = {};
        spawn = {};
    }

    if (target.x == 0 || target.y == 0)
        return;
    const std::uint16_t index = findRoomIndex(*m_context.data, target.x, target.y);
    if (index == NoRoom)
        return;
    std::cout << "New room exist " << target.x << ":" << target.y << std::endl;

    if (GameProgress::ghostPower && (request.side == 1 || request.side == 2))
    {
        const CastleCell* cell = castleGrid.find(target.x, target.y);
        if (cell && barsGhosts(cell->typeItemObject))
        {
            addMessage(text(m_english, "You cannot enter with the Ghost Power", "No puedes entrar con el Poder Fantasma"),
                       request.at);
            return;
        }
    }

    if (CastleCell* left = cellAt(m_room))
    {
        left->current = 0;
        left->killedMutants = GameProgress::mutantKillsInRoom;
    }
    GameProgress::spawnPosition = spawn;
    if (request.side != 5)
        GameProgress::spawnProtectionCancel = true;

    if (GameProgress::invincible && GameProgress::roomsVisited >= GameProgress::invincibleUntilRooms)
    {
        GameProgress::invincibleEnded = true;
        GameProgress::invincible = false;
        GameProgress::invincibleUntilRooms = 0;
    }
    if (GameProgress::ghostPower && GameProgress::roomsVisited >= GameProgress::ghostUntilRooms)
    {
        GameProgress::ghostPower = false;
        GameProgress::ghostUntilRooms = 0;
    }

    const double dx = static_cast<double>(request.at.x) - GameProgress::entryPosition.x;
    const double dy = static_cast<double>(request.at.y) - GameProgress::entryPosition.y;
    GameProgress::distance += 1.5 * std::sqrt(dx * dx + dy * dy);

    m_context.data->currentRoom = index;
    m_roomChangeUnderWay = true;
    m_stack.clearStates();
    m_stack.pushState(StateId::Game);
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

// ------------------------------------------------------------------ drawing

const sf::Text& ScoreBoard::getText(TextElement element) const
{
    switch (element)
    {
    case TextElement::Room: return m_roomText;
    case TextElement::Lives: return m_livesValue.text;
    case TextElement::Health: return m_healthValue.text;
    case TextElement::Points: return m_pointsValue.text;
    case TextElement::Level: return m_levelValue.text;
    case TextElement::Enemies: return m_enemiesValue.text;
    case TextElement::LevelUpValue: break;
    }
    return m_levelUpValue.text;
}

const sf::Sprite& ScoreBoard::getSprite(SpriteElement element) const
{
    switch (element)
    {
    case SpriteElement::HealthBar: return m_healthBar;
    case SpriteElement::HealthMaximum: return m_healthMaximum;
    case SpriteElement::GameOver: return m_gameOverPicture;
    case SpriteElement::DamageOverlay: break;
    }
    return m_damageOverlay;
}

void ScoreBoard::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (!m_context.game)
        return;
    for (const Message& message : m_messages)
        target.draw(message, states);
    target.draw(m_roomText, states);
    drawInventory(target, states);
    drawHud(target, states);
}

std::vector<ScoreBoard::InventorySlot> ScoreBoard::inventorySlots(const std::vector<HeldItem>& items)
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

void ScoreBoard::refreshInventoryStrip() const
{
    const std::vector<InventoryEntry>& carried = Inventory::items();
    InventoryStrip& strip = m_inventoryStrip;
    const bool unchanged = std::equal(carried.begin(), carried.end(), strip.items.begin(), strip.items.end(),
                                      [](const InventoryEntry& entry, const HeldItem& item) {
                                          return entry.itemId == item.itemId && entry.count == item.count;
                                      });
    if (unchanged)
        return;
    strip.items.clear();
    for (const InventoryEntry& entry : carried)
        strip.items.push_back({entry.itemId, entry.count});
    strip.slots = inventorySlots(strip.items);
    strip.counts.clear();
    for (const InventorySlot& slot : strip.slots)
    {
        sf::Text& count = strip.counts.emplace_back();
        if (slot.count <= 1)
            continue;
        count = sf::Text(std::to_string(slot.count), *m_hudFont, 14);
        count.setFillColor(sf::Color::White);
        count.setOutlineColor(sf::Color::Black);
        count.setOutlineThickness(3.f);
        count.setPosition(slot.x + 14.f, 30.f);
    }
}

void ScoreBoard::drawInventory(sf::RenderTarget& target, sf::RenderStates states) const
{
    refreshInventoryStrip();
    for (std::size_t i = 0; i < m_inventoryStrip.slots.size(); ++i)
    {
        const InventorySlot& slot = m_inventoryStrip.slots[i];
        if (slot.count > 0 && slot.itemId >= 0 && slot.itemId < static_cast<std::int32_t>(itemIcons.size()))
        {
            AnimatedSprite& icon = itemIcons[static_cast<std::size_t>(slot.itemId)];
            icon.setPosition(slot.x, 2.f);
            target.draw(icon, states);
        }
        if (slot.count > 1)
            target.draw(m_inventoryStrip.counts[i], states);
    }
}

void ScoreBoard::drawHud(sf::RenderTarget& target, sf::RenderStates states) const
{
    for (const sf::Drawable* element : std::initializer_list<const sf::Drawable*>{
             &m_livesIcon, &m_livesValue.text, &m_healthBarBack, &m_healthBar, &m_healthMaximum, &m_healthIcon,
             &m_healthValue.text, &m_pointsIcon, &m_pointsValue.text, &m_levelIcon, &m_levelValue.text,
             &m_enemiesIcon, &m_enemiesValue.text})
        target.draw(*element, states);
    if (m_levelUpTime != 0.f)
    {
        target.draw(*m_levelUpAnimation, states);
        target.draw(m_levelUpLabel, states);
        target.draw(m_levelUpValue.text, states);
    }
    if (m_gameOverTime != 0.f)
        target.draw(m_gameOverPicture, states);
    if (m_bloodTime != 0.f)
        target.draw(m_damageOverlay, states);
}
