#include "HudView.hpp"

#include "DataFolder.hpp"
#include "Game.hpp"
#include "Inventory.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <fstream>
#include <initializer_list>

namespace
{
const std::string uiFolder = DataFolder::path("textures/ui/");
const std::string hudFontPath = DataFolder::path("fonts/Righteous-Regular.ttf");
const std::string messageFontPath = FontResource::MonoFontFile;

const sf::Color hudWhite(255, 255, 255, 200);
const sf::Color hudOutline(0, 0, 0, 200);
const sf::Color healthGreen(0, 255, 0, 200);
const sf::Color levelUpWhite(255, 255, 255, 220);
const sf::Color levelUpOutline(0, 0, 0, 220);

// Anchors of the strip along the top of the view.
const sf::Vector2f livesAnchor(10.f, 3.f);
const sf::Vector2f healthIconAnchor(120.f, 3.f);
const sf::Vector2f healthBarAnchor(166.f, 14.f);
const sf::Vector2f pointsAnchor(450.f, 3.f);
const sf::Vector2f levelAnchor(680.f, 3.f);
const sf::Vector2f enemiesAnchor(800.f, 3.f);
const sf::Vector2f levelUpAnchor(760.f, 2.f);
const sf::Vector2f gameOverAnchor(620.f, 482.f);

constexpr int healthBarHeight = 33;
constexpr int healthMaximumHeight = 9;

const std::string itemFolder = DataFolder::path("textures/itemObjects/");
const std::string noItemFile = itemFolder + "none.vqa";
constexpr std::int32_t itemIconCount = 31;

// Shared by every HUD: the message font is a copy of the cache's, made
// again only when it comes from another cache (cached fonts never change,
// and copying one copies its glyph pictures too); the item icons are built
// by the first one and kept.
std::unique_ptr<sf::Font> sharedMessageFont;
const sf::Font* sharedMessageFontSource = nullptr;
// The index is the item id. Entry 0 is the placeholder, followed by ids 1 to 30.
std::vector<AnimatedSprite> itemIcons;
const TextureResource* itemIconTextures = nullptr; // the cache the icons come from

// Code 7 gives "itemObject07.vqa". The file is opened as a test, and a missing one is replaced by
// the placeholder, so the list has no gaps and an id stays a valid index.
std::string itemIconFile(std::int32_t code)
{
    const std::string number = (code < 10 ? "0" : "") + std::to_string(code);
    const std::string path = itemFolder + "itemObject" + number + ".vqa";
    return std::ifstream(path).good() ? path : noItemFile;
}

// The icons are built from the given cache, so another cache means building them anew. The cache
// is recognised by its address alone: call releaseSharedResources() before it is destroyed, since
// a later cache at the same address would pass for the old one.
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

const char* text(bool english, const char* englishText, const char* spanishText)
{
    return english ? englishText : spanishText;
}

void setUpText(sf::Text& text, const sf::Font* font, unsigned size, sf::Color fill, sf::Color outline, float thickness,
               sf::Vector2f position)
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

// update() calls this every frame; an unchanged value returns early and saves building the string
// and the text's geometry again.
void HudView::NumberText::show(std::int64_t value)
{
    if (value == number)
        return;
    number = value;
    text.setString(std::to_string(value));
}

HudView::HudView(State::Context context, const HudRules& rules) : m_context(context), m_rules(rules), m_hudFont(nullptr)
{
    buildElements();

    if (m_context.game)
    {
        const sf::Font& source = m_context.game->getFonts().get(messageFontPath);
        if (!sharedMessageFont || sharedMessageFontSource != &source)
        {
            sharedMessageFont = std::make_unique<sf::Font>(source);
            sharedMessageFontSource = &source;
        }
    }
}

void HudView::buildElements()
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
    const bool english = m_rules.isEnglish();
    const sf::Vector2u room = m_rules.getRoom();

    setUpText(m_roomText, font, 20, sf::Color::Yellow, hudOutline, 4.f, {5.f, 1050.f});
    // A HUD lives with one room: its label is written once.
    const std::string roomLabel = text(english, "Room  ", "Habitaci\xF3n  ");
    m_roomText.setString(
        Util::String::fromWindows1252(roomLabel + std::to_string(room.x) + " : " + std::to_string(room.y)));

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
        m_levelUpAnimation =
            std::make_unique<AnimatedSprite>(uiFolder + "hud_xp_up_message.vqa", m_context.game->getTextures());
        m_levelUpAnimation->setLoop(true);
        m_levelUpAnimation->play();
        m_levelUpAnimation->getSprite().setColor(levelUpWhite);
        m_levelUpAnimation->setPosition(levelUpAnchor);
        buildItemIcons(m_context.game->getTextures());
    }
    setUpText(m_levelUpLabel, font, 28, levelUpWhite, levelUpOutline, 3.f, levelUpAnchor + sf::Vector2f(75.f, 12.f));
    m_levelUpLabel.setString(text(english, "Level of Experience", "Nivel de Experiencia"));
    setUpText(m_levelUpValue.text, font, 28, sf::Color(174, 255, 149, 220), levelUpOutline, 3.f,
              levelUpAnchor + sf::Vector2f(350.f, 12.f));
    m_levelUpValue.show(m_rules.levelUpLevel());

    sprite(m_damageOverlay, "player_damage_frame_blood.png", {1.f, 1.f}, sf::Color(255, 255, 255, 0), {0.f, 0.f});
    sprite(m_gameOverPicture, "hud_game_over.png", {0.f, 0.f}, sf::Color(255, 255, 255, 0), gameOverAnchor);

    for (NumberText* value : {&m_livesValue, &m_pointsValue, &m_levelValue, &m_enemiesValue})
        value->show(0);
}

void HudView::releaseSharedResources()
{
    sharedMessageFont.reset();
    sharedMessageFontSource = nullptr;
    itemIcons.clear();
    itemIconTextures = nullptr;
}

// ----------------------------------------------------------------- messages

void HudView::addMessage(const std::string& text, sf::Vector2f position, sf::Color colour, bool grow)
{
    m_messages.emplace_back(text, position, m_context.game ? sharedMessageFont.get() : nullptr, colour, grow);
}

void HudView::showCentredMessage(const std::string& text)
{
    // The window's current view gives the centre; without a window the context's own view stands
    // in. The last argument below makes the message grow in place rather than rise.
    const sf::View& view = m_context.window ? m_context.window->getView() : m_context.view;
    addMessage(text, view.getCenter(), sf::Color::Yellow, true);
}

void HudView::updateMessages(float dt)
{
    // Spent messages are removed before the update, so one that runs out in this step can still be
    // drawn with its last alpha and goes in the next.
    m_messages.remove_if([](const HudMessage& message) { return message.getLife() <= 0.f; });
    for (HudMessage& message : m_messages)
        message.update(dt);
}

// ------------------------------------------------------------------- update

void HudView::update(float dt)
{
    m_livesValue.show(m_rules.livesValue());
    m_pointsValue.show(m_rules.getScore());
    m_levelValue.show(m_rules.levelValue());
    m_enemiesValue.show(m_rules.enemiesLeft());

    const int width = m_rules.healthBarWidth();
    // The bar is cropped, not squeezed: its rectangle is as wide as the health calls for, and a
    // width of 0 shows nothing.
    m_healthBar.setTextureRect({0, 0, width, healthBarHeight});
    // Low health shows the bar's own warning colours instead of the green tint.
    m_healthBar.setColor(m_rules.isHealthLow() ? hudWhite : healthGreen);
    m_healthMaximum.setTextureRect({0, 0, m_rules.healthMaximumWidth(), healthMaximumHeight});
    m_healthValue.show(m_rules.healthValue());
    // The number follows the end of the bar: at width 100 its x is 166 + 5 + 100 = 271.
    m_healthValue.text.setPosition(healthBarAnchor + sf::Vector2f(5.f + static_cast<float>(width), 3.f));

    m_levelUpValue.show(m_rules.levelUpLevel());
    if (m_rules.getLevelUpTime() != 0.f && m_levelUpAnimation)
        m_levelUpAnimation->update(dt);

    m_gameOverPicture.setColor(sf::Color(255, 255, 255, m_rules.gameOverAlpha()));
    m_gameOverPicture.setScale(m_rules.gameOverScale(), m_rules.gameOverScale());
    m_damageOverlay.setColor(sf::Color(255, 255, 255, m_rules.bloodAlpha()));
}

// ------------------------------------------------------------------ drawing

const sf::Text& HudView::getText(TextElement element) const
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

const sf::Sprite& HudView::getSprite(SpriteElement element) const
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

// Later calls cover earlier ones: messages lie under the room label, the inventory and the strip.
// The test for a game guards the calls below, which use the font and the animation without
// checking them.
void HudView::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (!m_context.game)
        return;
    for (const HudMessage& message : m_messages)
        target.draw(message, states);
    target.draw(m_roomText, states);
    drawInventory(target, states);
    drawHud(target, states);
}

// Rebuilds the strip only when the carried items differ from the copy kept from the last build, in
// ids, counts, order or length. The strip is a cache, which is why a const method may change it.
// Its slots and counts run in parallel, so both are refilled together.
void HudView::refreshInventoryStrip() const
{
    const std::vector<InventoryEntry>& carried = Inventory::items();
    InventoryStrip& strip = m_inventoryStrip;
    const bool unchanged = std::equal(carried.begin(), carried.end(), strip.items.begin(), strip.items.end(),
                                      [](const InventoryEntry& entry, const HudRules::HeldItem& item) {
                                          return entry.itemId == item.itemId && entry.count == item.count;
                                      });
    if (unchanged)
        return;
    strip.items.clear();
    for (const InventoryEntry& entry : carried)
        strip.items.push_back({entry.itemId, entry.count});
    strip.slots = HudRules::inventorySlots(strip.items);
    strip.counts.clear();
    for (const HudRules::InventorySlot& slot : strip.slots)
    {
        // Each slot gets a text, even an empty one for a single item, so that counts[i] belongs to
        // slots[i].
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

void HudView::drawInventory(sf::RenderTarget& target, sf::RenderStates states) const
{
    refreshInventoryStrip();
    for (std::size_t i = 0; i < m_inventoryStrip.slots.size(); ++i)
    {
        const HudRules::InventorySlot& slot = m_inventoryStrip.slots[i];
        // An id with no icon is skipped, which keeps the index inside itemIcons, also while that
        // list is empty; a count above 1 is still drawn.
        if (slot.count > 0 && slot.itemId >= 0 && slot.itemId < static_cast<std::int32_t>(itemIcons.size()))
        {
            AnimatedSprite& icon = itemIcons[static_cast<std::size_t>(slot.itemId)];
            // The shared icon is moved to the slot just before it is drawn, since an earlier draw
            // may have left it elsewhere.
            icon.setPosition(slot.x, 2.f);
            target.draw(icon, states);
        }
        if (slot.count > 1)
            target.draw(m_inventoryStrip.counts[i], states);
    }
}

void HudView::drawHud(sf::RenderTarget& target, sf::RenderStates states) const
{
    for (const sf::Drawable* element : std::initializer_list<const sf::Drawable*>{
             &m_livesIcon, &m_livesValue.text, &m_healthBarBack, &m_healthBar, &m_healthMaximum, &m_healthIcon,
             &m_healthValue.text, &m_pointsIcon, &m_pointsValue.text, &m_levelIcon, &m_levelValue.text, &m_enemiesIcon,
             &m_enemiesValue.text})
        target.draw(*element, states);
    if (m_rules.getLevelUpTime() != 0.f)
    {
        target.draw(*m_levelUpAnimation, states);
        target.draw(m_levelUpLabel, states);
        target.draw(m_levelUpValue.text, states);
    }
    if (m_rules.getGameOverTime() != 0.f)
        target.draw(m_gameOverPicture, states);
    if (m_rules.getBloodTime() != 0.f)
        target.draw(m_damageOverlay, states);
}
