#include "Player.hpp"

#include "Assert.hpp"
#include "Category.hpp"
#include "CollisionWorld.hpp"
#include "CommandQueue.hpp"
#include "Experience.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemTable.hpp"
#include "ItemType.hpp"
#include "Node.hpp"
#include "Notification.hpp"
#include "RoomCleaning.hpp"
#include "SoundIds.hpp"
#include "Util.hpp"

#include <SFML/Graphics/BlendMode.hpp>

#include <algorithm>
#include <memory>

using Body = CollisionWorld::Body;

namespace
{
constexpr std::int32_t MegaImmunityUsed = 651; // sub-type of the removed item's Died

const char* const PowerGlowName = "PowerUpfx";
const char* const MegaGlowName = "MegaPowerUpfx";
const char* const ForceFieldGlowName = "ForceFieldfx";

Body& bodyOf(Node& nodePlayer)
{
    GAME_ASSERT(nodePlayer.getCollisionBody());
    return *nodePlayer.getCollisionBody();
}

void sendRequest(Node& node, std::uint32_t category, const std::string& text, std::int32_t soundId = SoundIds::None)
{
    Notification request = Notification::request(category);
    request.payload.request.soundId = soundId;
    if (!text.empty())
        request.payload.request.setText(text);
    node.notify(request);
}

// Twenty seconds of protection from now, as a fresh spawn has.
void protectForPowerTime(Node& nodePlayer)
{
    Body& body = bodyOf(nodePlayer);
    body.setSpawnProtection(true);
    body.setLongProtection(true);
    body.setProtectionTime(0.f);
}

void askForTeleport(Node& nodePlayer, sf::Vector2f at)
{
    Notification exit = Notification::request(Category::RoomExit);
    exit.payload.request.at = at;
    exit.payload.request.side = RoomExitSide::Teleport;
    exit.payload.request.room = {static_cast<int>(GameProgress::teleportTarget.x),
                                 static_cast<int>(GameProgress::teleportTarget.y)};
    nodePlayer.notify(exit);
}

// A silent death, reported through the node alone (the body's report would
// bring the death sounds). The body is marked dead: a world kill in the
// same step finds it dead and says nothing more.
void loseLifeSilently(Node& nodePlayer)
{
    Body& body = bodyOf(nodePlayer);
    if (body.isProtected() || body.hasSpawnProtection() || !body.markDead())
        return;
    Player::reportPlayerOneDeath(nodePlayer);
}

Command killMortalEnemies()
{
    return {[](Node& nodes, float) {
                GAME_ASSERT(nodes.getCollisionBody());
                Body& enemy = *nodes.getCollisionBody();
                if (!enemy.isImmortal())
                    enemy.forceKill(); // reports nothing for one already dead
            },
            Category::Npc};
}

std::int32_t takeGhostPower()
{
    GameProgress::ghostPower = true;
    GameProgress::ghostUntilRooms =
        GameProgress::roomsVisited + static_cast<std::uint32_t>(GameProgress::ghostPowerRooms);
    return SoundIds::GhostPower;
}

// The room's mega-immunity items go once one is taken.
Command useUpMegaImmunityItems()
{
    return {[](Node& nodes, float) {
                if (nodes.getSubType() != ItemType::MegaImmunity)
                    return;
                GAME_ASSERT(nodes.getCollisionBody());
                Notification used = Notification::node(Notification::NodeAction::Died);
                used.payload.node.category = Category::Item;
                used.payload.node.subType = MegaImmunityUsed;
                used.payload.node.position = nodes.getCollisionBody()->getCentre();
                nodes.notify(used);
            },
            Category::Item};
}

// Protected for its rooms, once a room: a second one in the same step finds
// the room's item taken.
std::int32_t takeMegaImmunity(CommandQueue& commandQueue, std::uint32_t playerCategory)
{
    if (GameProgress::itemTakenInRoom)
        return SoundIds::None;
    commandQueue.push({[](Node& nodePlayer, float) { bodyOf(nodePlayer).setProtected(true); }, playerCategory});
    GameProgress::invincible = true;
    GameProgress::invincibleUntilRooms =
        GameProgress::roomsVisited + static_cast<std::uint32_t>(GameProgress::megaImmunityRooms);
    GameProgress::itemTakenInRoom = true;
    commandQueue.push(useUpMegaImmunityItems());
    return SoundIds::MegaImmunity;
}

// The room's one item: a second lever in the same step finds it taken.
void operateLever(CommandQueue& commandQueue, const std::string& exitRemoved)
{
    if (GameProgress::itemTakenInRoom)
        return;
    GameProgress::leverOperated = true;
    GameProgress::exitUnblockedInRoom = true;
    GameProgress::itemTakenInRoom = true;
    commandQueue.push(RoomCleaning::makeExitUnlockedCommand(exitRemoved));
}
} // namespace

void Player::seedRandom(std::uint32_t seed)
{
    Util::Random::seed(seed);
}

void Player::reportPlayerOneDeath(Node& nodePlayer)
{
    Notification died = Notification::node(Notification::NodeAction::Died);
    died.payload.node.category = Category::PlayerOne;
    died.payload.node.position = bodyOf(nodePlayer).getCentre();
    nodePlayer.notify(died);
}

// Brings the player in at once, without the wait, blinking or health refill of updateRespawn.
// Clearing m_awaitingRespawn stops that method from spawning the player a second time.
void Player::revive()
{
    GAME_ASSERT(m_spawn);
    m_active = true;
    m_spawn(m_spawnPosition, *this);
    m_awaitingRespawn = false;
}

// ------------------------------------------------------- per-step powers

void Player::updatePowerTime(float dt)
{
    if (m_powerFlags == 0)
        return;
    // One clock for all powers: a later pick-up does not restart it.
    m_powerTime += dt;
    m_looks.fade(PlayerLooks::Glow::Power, m_powerTime, PowerSeconds);
    if (m_powerTime > PowerSeconds)
    {
        // All powers end together, and the clock returns to 0 so that the next power gets its full
        // time.
        m_powerFlags = 0;
        m_powerTime = 0.f;
        m_jumpSpeed = JumpSpeed;
        removeEffect(PowerGlowName);
    }
}

void Player::updateRespawn()
{
    if (!m_awaitingRespawn || m_deathClock.getElapsedSeconds() <= RespawnSeconds)
        return;
    GAME_ASSERT(m_spawn);
    m_blinking = true;
    m_spawn(m_spawnPosition, *this);
    m_awaitingRespawn = false;
    // With m_megaShown cleared, updateEffects attaches the mega glow again if invincible still
    // holds; with the field marked off, the next request attaches its glow afresh.
    m_megaShown = false;
    m_forceFieldOn = false;
    GameProgress::health = GameProgress::maxHealth;
}

void Player::updateEffects(float dt)
{
    // A new random alpha each step makes the player flicker until ProtectionEnded arrives in
    // onNodeEvent.
    if (m_blinking)
        m_looks.setColour(sf::Color(255, 255, 255, static_cast<sf::Uint8>(Util::Random::value(1, 255))));

    // m_megaShown remembers what was last queued, so the glow is attached or removed once per
    // change and not every step.
    if (GameProgress::invincible && !m_megaShown)
    {
        m_megaShown = true;
        addEffect(MegaGlowName, PlayerLooks::Glow::Mega);
    }
    else if (!GameProgress::invincible && m_megaShown)
    {
        m_megaShown = false;
        removeEffect(MegaGlowName);
    }

    if (GameProgress::forceFieldRequest)
    {
        // A new battery while the field runs starts its time again.
        GameProgress::forceFieldRequest = false;
        m_forceFieldTime = 0.f;
        if (!m_forceFieldOn)
            addEffect(ForceFieldGlowName, PlayerLooks::Glow::ForceField);
        m_forceFieldOn = true;
    }
    if (m_forceFieldOn)
    {
        m_forceFieldTime += dt;
        m_looks.fade(PlayerLooks::Glow::ForceField, m_forceFieldTime, GameProgress::forceFieldSeconds);
        if (m_forceFieldTime > GameProgress::forceFieldSeconds)
        {
            m_forceFieldOn = false;
            m_forceFieldTime = 0.f;
            removeEffect(ForceFieldGlowName);
            // The body has to hear of the end too, since its force field is what makes the ground
            // behaviour throw enemies back instead of taking damage.
            queueForSelf([](Node& nodePlayer) { bodyOf(nodePlayer).setForceField(false); });
        }
    }

    // Comes after the blinking so that the solid cyan wins when both are on.
    if (GameProgress::ghostPower)
        m_looks.setColour(sf::Color(0, 255, 255, 255));

    if (GameProgress::experienceDirty)
    {
        GameProgress::experienceDirty = false;
        updateExperience(*this);
    }
}

// The level only rises here: at level 3 a value of 3 or less changes nothing, while 5 applies that
// band and moves straight to 5 with one sound.
void Player::updateExperience(Player& player)
{
    const std::uint32_t value = Experience::value();
    if (value <= GameProgress::level)
        return;
    Experience::applyBand(value);
    GameProgress::level = value;
    GameProgress::levelUp = true;
    player.queueSound(SoundIds::LevelExperienceUp);
}

// ------------------------------------------------------------- effects

void Player::addEffect(const std::string& name, PlayerLooks::Glow kind)
{
    // The command holds a bare pointer to a sprite that m_looks owns, or null without textures, so
    // m_looks must outlive the node that draws it. The name is the key removeEffect searches by.
    const AnimatedSprite* glow = m_looks.getGlow(kind);
    const sf::Vector2f middle = m_size / 2.f;
    queueForSelf([name, glow, middle](Node& nodePlayer) {
        auto effect = std::make_unique<Node>(name);
        effect->setDrawable(glow);
        effect->setBlendMode(sf::BlendAdd);
        effect->setPosition(middle);
        nodePlayer.attachChild(std::move(effect));
    });
}

void Player::removeEffect(const std::string& name)
{
    queueForSelf([name](Node& nodePlayer) {
        if (Node* effect = nodePlayer.findChild(name))
            nodePlayer.detachChild(*effect);
    });
}

void Player::queueSound(std::int32_t soundId)
{
    queueForSelf([soundId](Node& nodePlayer) { sendRequest(nodePlayer, Category::Sound, std::string(), soundId); });
}

void Player::queueCentreText(const std::string& text)
{
    queueForSelf([text](Node& nodePlayer) { sendRequest(nodePlayer, Category::CentreText, text); });
}

// -------------------------------------------------------- notifications

void Player::onNodeEvent(const Notification& notification)
{
    // Died and ProtectionEnded count only for this player's own category, while the end of a held
    // hat is not tied to a player.
    const Notification::NodeEvent& event = notification.payload.node;
    if (event.action == Notification::NodeAction::Died && event.category == m_category)
    {
        onDeath();
    }
    else if (event.action == Notification::NodeAction::ProtectionEnded && event.category == m_category)
    {
        m_blinking = false;
        m_looks.setColour(sf::Color::White);
    }
    else if (event.action == Notification::NodeAction::Died && event.category == Category::HatHeld)
    {
        m_hatHeld = false;
    }
}

void Player::onGameEvent(const Notification& notification)
{
    using Action = Notification::GameAction;
    const bool one = m_category == Category::PlayerOne;
    switch (notification.payload.game.action)
    {
    case Action::PlayerOneIn:
        if (one)
            revive();
        break;
    case Action::PlayerTwoIn:
        if (!one)
            revive();
        break;
    case Action::PlayerOneOut:
        if (one)
            m_active = false;
        break;
    case Action::PlayerTwoOut:
        if (!one)
            m_active = false;
        break;
    default: break;
    }
}

void Player::onDeath()
{
    m_awaitingRespawn = true;
    m_deathClock.restart();
    // The powers go, but their clock keeps its time for the next ones.
    m_powerFlags = 0;
    // Must be put back here: with the flags at 0, updatePowerTime returns early and would not
    // restore it.
    m_jumpSpeed = JumpSpeed;
    dropBlock(true);
    releaseDrag();
    m_carrying = false;
    dropHat(true);
}

void Player::onPickUp(std::int32_t code, std::int32_t itemType)
{
    // The health codes glow too, though they start no power time.
    const bool glows = code >= PickUpCode::SuperJump && code <= PickUpCode::Invincible;
    const std::int32_t sound = glows ? takePower(code) : takeOtherPickUp(code, itemType);
    if (glows)
        addEffect(PowerGlowName, PlayerLooks::Glow::Power);
    if (sound != SoundIds::None)
        queueSound(sound);
}

std::int32_t Player::takeOtherPickUp(std::int32_t code, std::int32_t itemType)
{
    switch (code)
    {
    case PickUpCode::Item: return takeItem(itemType);
    case PickUpCode::Teleporter:
        // Where she stands when the request goes, in the next step.
        queueForSelf([this](Node& nodePlayer) { askForTeleport(nodePlayer, m_centre); });
        break;
    case PickUpCode::LoseLife: queueForSelf(loseLifeSilently); break;
    case PickUpCode::KillEnemies: m_commandQueue.push(killMortalEnemies()); break;
    case PickUpCode::GhostPower: return takeGhostPower();
    case PickUpCode::MegaImmunity: return takeMegaImmunity(m_commandQueue, m_category);
    case PickUpCode::Lever: operateLever(m_commandQueue, s_texts.exitRemoved); break;
    default: // ExtraLife and Escape belong to the HUD
        break;
    }
    return SoundIds::None;
}

std::int32_t Player::takePower(std::int32_t code)
{
    switch (code)
    {
    case PickUpCode::SuperJump:
        m_powerFlags |= SuperJumpPower;
        m_jumpSpeed = SuperJumpSpeed;
        break;
    case PickUpCode::ReducedJump:
        m_jumpSpeed = ReducedJumpSpeed;
        m_powerFlags |= ReducedJumpPower;
        break;
    case PickUpCode::ReducedSpeed: m_powerFlags |= ReducedSpeedPower; break;
    case PickUpCode::SuperStrength: m_powerFlags |= SuperStrengthPower; break;
    case PickUpCode::Health: GameProgress::health += 40; return SoundIds::PlayerIncreaseHealth;
    case PickUpCode::Health2: GameProgress::health += 80; return SoundIds::PlayerIncreaseHealth;
    case PickUpCode::Invincible:
        queueForSelf(protectForPowerTime);
        m_powerFlags |= InvinciblePower;
        break;
    default: break;
    }
    return SoundIds::None;
}

std::int32_t Player::takeItem(std::int32_t itemType)
{
    std::int32_t sound = SoundIds::None;
    Inventory::add(itemType);
    GameProgress::itemTakenInRoom = true;

    if (ItemType::isShard(itemType))
    {
        sound = SoundIds::PickUpFragmentAmulet;
        // Counted after the new shard is added, so the one that brings the count to five completes
        // the set, and one of each shard is then taken away. The amulet is added only if the item
        // table reaches its index.
        if (Inventory::countShards() >= 5)
        {
            for (std::int32_t shard = ItemType::FirstShard; shard <= ItemType::LastShard; ++shard)
                Inventory::takeOne(shard);
            if (itemTable.size() > static_cast<std::size_t>(ItemType::Amulet))
                Inventory::add(ItemType::Amulet);
            queueCentreText(s_texts.amuletDone);
            sound = SoundIds::CompletedAmulet;
        }
    }
    if (ItemType::isMainItem(itemType))
        sound = SoundIds::PickUpKey;

    // Makes updateEffects work out the experience again, which may raise the level.
    GameProgress::experienceDirty = true;
    return sound;
}
