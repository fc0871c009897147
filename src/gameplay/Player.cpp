#include "Player.hpp"

#include "Assert.hpp"
#include "BodyBehaviour.hpp"
#include "Category.hpp"
#include "CollisionWorld.hpp"
#include "CommandQueue.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemTable.hpp"
#include "MapController.hpp"
#include "Node.hpp"
#include "Notification.hpp"
#include "PlayerInput.hpp"
#include "Settings.hpp"
#include "SoundIds.hpp"

#include <cmath>

using Body = CollisionWorld::Body;

namespace
{
constexpr float RoomLeft = 10.f;
constexpr float RoomRight = 1900.f;
constexpr float RoomTop = 10.f;
constexpr float RoomBottom = 1070.f;

// Controls as the held bits know them: by their place in the buttons list.
constexpr std::uint8_t JumpControl = 0;
constexpr std::uint8_t DragControl = 1;
constexpr std::uint8_t PickUpControl = 2;

// Whole-pixel interval test: the middle of the overlap must lie in both
// intervals, ends included, so touching edges count.
bool overlaps(float aStart, float aLength, float bStart, float bLength)
{
    // Ends are cut to whole pixels first. Intervals 0 to 10 and 10 to 20 have middle 10, which
    // lies in both, so they overlap; 0 to 10 and 11 to 20 also give 10 by integer division, which
    // misses the second.
    const long a1 = static_cast<long>(aStart);
    const long a2 = static_cast<long>(aStart + aLength);
    const long b1 = static_cast<long>(bStart);
    const long b2 = static_cast<long>(bStart + bLength);
    const long middle = (std::max(a1, b1) + std::min(a2, b2)) / 2;
    return middle >= a1 && middle <= a2 && middle >= b1 && middle <= b2;
}

// The player's, a block's or the hat's: every node a command here reaches has one.
Body& bodyOf(Node& node)
{
    GAME_ASSERT(node.getCollisionBody());
    return *node.getCollisionBody();
}

void addVelocity(Body& body, sf::Vector2f impulse)
{
    // The body's behaviour filters the impulse before it is added, so pushes should come through
    // here and not through setVelocity directly.
    body.setVelocity(body.getVelocity() + body.getBehaviour().filterImpulse(impulse));
}
} // namespace

namespace
{
// The strings fill the fields of Texts by position, so both languages must keep the same order.
Player::Texts textsIn(bool english)
{
    if (english)
        return {"You need to use item ",
                "To kill, you need weapon ",
                "Kill all enemies to unlock",
                "You must operate the lever to unlock",
                "You get complete the Veltrisk amulet",
                "Exit block removed"};
    return {"Necesitas usar el objeto ",
            "Para matarlo, necesitas el arma ",
            "Mata a todos los enemigos para desbloquear",
            "Debes accionar la palanca para desbloquear",
            "Consigues completar el amuleto Veltrisk",
            "Bloque de salida eliminado"};
}
} // namespace

// Shared by both players; English serves until a constructor picks the language again.
Player::Texts Player::s_texts = textsIn(true);
void Player::resetAnimationRanges()
{
    PlayerLooks::resetRanges();
}

Player::Player(CommandQueue& commandQueue, std::uint32_t category, TextureResource& textures, sf::Shader* shader)
    : Player(commandQueue, category, &textures, shader, {})
{
}

Player::Player(CommandQueue& commandQueue, std::uint32_t category, sf::Vector2u frameSize)
    : Player(commandQueue, category, nullptr, nullptr, frameSize)
{
}

// Both public constructors end here. Members are initialised in the order the class declares them,
// so m_facingLeft has to be declared before m_facedLeft and m_looks, which read it.
Player::Player(CommandQueue& commandQueue, std::uint32_t type, TextureResource* textures, sf::Shader* shader,
               sf::Vector2u frameSize)
    : m_commandQueue(commandQueue)
    , m_category(type)
    , m_dragBit(type == Category::PlayerOne ? Category::DraggedByPlayerOne : Category::DraggedByPlayerTwo)
    , m_releasedBit(type == Category::PlayerOne ? Category::ReleasedByPlayerOne : Category::ReleasedByPlayerTwo)
    , m_carriedBit(type == Category::PlayerOne ? Category::CarriedByPlayerOne : Category::CarriedByPlayerTwo)
    , m_joystick(type == Category::PlayerOne ? 0 : 1)
    , m_keys(type == Category::PlayerOne ? Keys{{0, 3, 22, 57, 18, 15, 11, 5}} : Keys{{71, 72, 73, 42, 74, 15, 11, 5}})
    , m_facingLeft(type == Category::PlayerOne ? GameProgress::lastFacing : true)
    , m_facedLeft(m_facingLeft)
    , m_looks(textures, shader, m_facingLeft)
    , m_input(&PlayerInput::devices())
{
    GAME_ASSERT(type == Category::PlayerOne || type == Category::PlayerTwo);
    s_texts = textsIn(englishLanguage);

    const sf::Vector2u frame = m_looks.frameSize(frameSize);
    m_size = sf::Vector2f(static_cast<float>(frame.x), static_cast<float>(frame.y));
    // Half the player's width plus half of 64: for a 40-wide frame the reach is 52, the middle of
    // a 64-wide block touching her side.
    m_reach = {(m_size.x + 64.f) / 2.f, 0.f};

    // A new player re-arms the count in passesLock, which rewards just the first lock opened.
    GameProgress::leverOperated = false;
}

Player::~Player() = default;

bool Player::heldBit(std::uint8_t control) const
{
    // The held state is filed under the control's joystick button even when a key was pressed. The
    // mask keeps the shift below 32, so buttons 1 and 33 share a bit, as do two controls given the
    // same button.
    return (m_heldControls & (1u << (m_joystickButtons[control] & 31u))) != 0;
}

void Player::setHeldBit(std::uint8_t control, bool held)
{
    const std::uint32_t bit = 1u << (m_joystickButtons[control] & 31u);
    m_heldControls = held ? (m_heldControls | bit) : (m_heldControls & ~bit);
}

bool Player::controlPressed(std::size_t key, std::uint8_t control) const
{
    return m_input->isKeyPressed(m_keys[key]) || m_input->isButtonPressed(m_joystick, m_joystickButtons[control]);
}

sf::Vector2f Player::grabPoint() const
{
    // With the centre at (500, 300) and a reach of 52, facing left gives (448, 300). Inside a
    // queued command this is worked out when the command runs.
    return m_facingLeft ? m_centre - m_reach : m_centre + m_reach;
}

void Player::queueForSelf(std::function<void(Node&)> action)
{
    // The action is copied into the command and runs after this call has returned, so it must not
    // capture locals by reference.
    m_commandQueue.push({[action](Node& node, float) { action(node); }, m_category});
}

// ------------------------------------------------------------------ update

void Player::update(float dt)
{
    if (!m_active)
        return;
    // Movement comes first, so the facing is settled before drag and pick-up look for a block. It
    // sees the drag bit as the previous update left it.
    readMovement(dt);
    readJump();
    readDrag();
    readPickUp();
    queueStep();
    updatePowerTime(dt);
    updateRespawn();
    updateAnimation(dt);
    updateEffects(dt);
}

void Player::readMovement(float dt)
{
    // The stick overrides the direction pad, and the keys add to either. Axis values run to 100
    // and those within 25 of the centre are ignored. A stick at 50 with the right key held gives
    // 1.5 times the full impulse, or 0.75 under reduced speed.
    m_moveValue = 0.f;
    if (m_input->isJoystickConnected(m_joystick))
    {
        const float pov = m_input->getAxisPosition(m_joystick, sf::Joystick::PovX);
        if (pov < -25.f || pov > 25.f)
            m_moveValue = pov / 100.f * RunImpulse * dt;
        const float x = m_input->getAxisPosition(m_joystick, sf::Joystick::X);
        if (x < -25.f || x > 25.f)
            m_moveValue = x / 100.f * RunImpulse * dt;
    }
    if (m_input->isKeyPressed(m_keys[PlayerSettings::Left]))
        m_moveValue -= RunImpulse * dt;
    if (m_input->isKeyPressed(m_keys[PlayerSettings::Right]))
        m_moveValue += RunImpulse * dt;
    if (m_powerFlags & ReducedSpeedPower)
        m_moveValue *= 0.5f;
    // Opposite keys cancel to zero and end here too, which keeps the last facing and queues
    // nothing.
    if (m_moveValue == 0.f)
        return;

    // A dragged block is pulled backwards without turning round.
    if (!heldBit(DragControl))
        m_facingLeft = m_moveValue < 0.f;
    const bool turned = m_facingLeft != m_facedLeft;
    const float move = m_moveValue;
    // The dragged block gets the same impulse as the player, so the pair moves together. Turning
    // with a carried block swaps it to her other side. The impulse and the turn are copied, since
    // the next update may change the members before the command runs.
    m_commandQueue.push({[this, move, turned](Node& node, float) {
                             Body& body = bodyOf(node);
                             addVelocity(body, {move, 0.f});
                             if (m_carrying && turned)
                                 body.flipAttachedOffsets();
                         },
                         m_category | m_dragBit});

    m_facedLeft = m_facingLeft;
    // The first player's constructor reads this back, so she starts out facing the way last
    // stored.
    GameProgress::lastFacing = m_facingLeft;
    if (turned)
        m_looks.face(m_facingLeft);
}

bool Player::solidOverHead(const std::vector<Map::Node>& solids, sf::Vector2f centre)
{
    const sf::FloatRect head(centre.x - 15.f, centre.y - 50.f, 30.f, 20.f);
    for (const Map::Node& solid : solids)
    {
        if (solid.position.y < centre.y && overlaps(solid.position.x, solid.size.x, head.left, head.width)
            && overlaps(solid.position.y, solid.size.y, head.top, head.height))
            return true;
    }
    return false;
}

void Player::readJump()
{
    if (controlPressed(PlayerSettings::Jump, JumpControl))
    {
        // The held bit allows one jump per press. A press made while dragging does not set it, so
        // if the jump control is still down after the drag ends, the jump happens then.
        if (!heldBit(JumpControl) && !heldBit(DragControl))
        {
            // Measured at the press, while m_jumpSpeed is read when the command runs.
            const float divisor = solidOverHead(roomSolidNodes, m_centre) ? HeadroomJumpDivisor : 1.f;
            queueForSelf([this, divisor](Node& nodePlayer) {
                addVelocity(bodyOf(nodePlayer), {0.f, -m_jumpSpeed / divisor});
                Notification jumped = Notification::player(Notification::PlayerAction::Jumped);
                jumped.payload.player.position = m_centre;
                nodePlayer.notify(jumped);
            });
            setHeldBit(JumpControl, true);
        }
        m_looks.show(PlayerLooks::Pose::Jump);
    }
    else
    {
        setHeldBit(JumpControl, false);
    }
}

std::string Player::lockedMessage(std::int32_t lockCode)
{
    // Codes 9 and 24 have sentences of their own. Code 7 gives the weapon text, the item's name
    // and " (i7)"; an unknown code shows the lead and the number without a name.
    if (lockCode == 9)
        return s_texts.killAll;
    if (lockCode == 24)
        return s_texts.lever;
    // Codes beyond the item table have no name to show.
    const ItemInfo* info = findItemInfo(lockCode);
    const std::string& lead = (lockCode == 7 || lockCode == 8) ? s_texts.weaponNeeded : s_texts.itemNeeded;
    return lead + (info ? info->name : std::string()) + " (i" + std::to_string(lockCode) + ")";
}

bool Player::passesLock(Node& block) const
{
    // Code 0 means no lock. Test the reach before calling this: a refusal makes the block ask for
    // a floating text and a sound, and an accepted item may change the progress counters.
    const std::int32_t lockCode = block.getSubType();
    if (lockCode == 0)
        return true;
    if (Inventory::count(lockCode) >= 1)
    {
        // Only the first lock opened in a room counts; the item is kept.
        if (!GameProgress::leverOperated)
        {
            GameProgress::leverOperated = true;
            ++GameProgress::itemsUsedToUnblock;
            GameProgress::exitUnblockedInRoom = true;
            GameProgress::experienceDirty = true;
        }
        return true;
    }
    Notification text = Notification::request(Category::FloatingText);
    text.payload.request.at = block.getWorldPosition();
    text.payload.request.setText(lockedMessage(lockCode));
    block.notify(text);
    Notification sound = Notification::request(Category::Sound);
    sound.payload.request.soundId = SoundIds::PlayerNeedObject;
    block.notify(sound);
    return false;
}

void Player::readDrag()
{
    if (m_carrying)
        return;
    if (!controlPressed(PlayerSettings::Drag, DragControl))
    {
        if (heldBit(DragControl))
            releaseDrag();
        setHeldBit(DragControl, false);
        return;
    }
    if (heldBit(DragControl))
        return;
    m_commandQueue.push({[this](Node& block, float) {
                             Body& body = bodyOf(block);
                             if (!body.getRect().contains(grabPoint()) || !passesLock(block))
                                 return;
                             block.setCategory((block.getCategory() & ~std::uint32_t(Category::ReleasedBy))
                                               | m_dragBit);
                             // Blocks locked with a weapon are enemies in disguise: dragging kills them.
                             const std::int32_t lockCode = block.getSubType();
                             if (lockCode >= 5 && lockCode <= 8)
                             {
                                 Notification died = Notification::node(Notification::NodeAction::Died);
                                 died.payload.node.category = Category::Block;
                                 died.payload.node.position = body.getCentre();
                                 block.notify(died);
                             }
                         },
                         Category::Block});
    setHeldBit(DragControl, true);
}

void Player::releaseDrag()
{
    m_commandQueue.push(
        {[this](Node& block, float) { block.setCategory((block.getCategory() & ~m_dragBit) | m_releasedBit); },
         m_dragBit});
}

void Player::readPickUp()
{
    if (!controlPressed(PlayerSettings::PickUp, PickUpControl))
    {
        setHeldBit(PickUpControl, false);
        return;
    }
    if (heldBit(PickUpControl))
        return;
    setHeldBit(PickUpControl, true);
    if (m_carrying)
    {
        dropBlock(true);
        return;
    }

    m_carryOffset = {m_reach.x + 3.2f, 0.f};
    if (m_facingLeft)
        m_carryOffset.x = -m_carryOffset.x;

    m_commandQueue.push(
        {[this](Node& block, float) {
             if (block.getCategory() & (Category::DraggedBy | Category::CarriedBy))
                 return;
             Body& body = bodyOf(block);
             if (!body.getRect().contains(grabPoint()) || !passesLock(block))
                 return;
             block.setCategory((block.getCategory() & ~std::uint32_t(Category::ReleasedBy)) | m_carriedBit);
             Notification grabbed =
                 Notification::player(Notification::PlayerAction::BlockGrabbed, static_cast<std::int32_t>(m_category));
             grabbed.payload.player.position = m_centre;
             block.notify(grabbed);
             Body* lifted = &body;
             queueForSelf([this, lifted](Node& nodePlayer) {
                 Body& player = bodyOf(nodePlayer);
                 m_carryOffset.y = player.getSize().y - lifted->getSize().y - 14.f;
                 player.attachBody(*lifted, m_carryOffset);
                 player.setFriction(CarryingFriction);
             });
             m_carrying = true;
             m_jumpSpeed = CarryingJumpSpeed;
         },
         Category::Block});

    m_commandQueue.push({[this](Node& hat, float) {
                             Body* hatBody = &bodyOf(hat);
                             if (!hatBody->getRect().contains(grabPoint()))
                                 return;
                             hat.setCategory(Category::HatHeld);
                             Node* hatNode = &hat;
                             queueForSelf([this, hatBody, hatNode](Node& nodePlayer) {
                                 bodyOf(nodePlayer).attachBody(*hatBody, {0.f, -31.f});
                                 Notification taken = Notification::player(Notification::PlayerAction::HatTaken,
                                                                           static_cast<std::int32_t>(m_category));
                                 taken.payload.player.position = hatNode->getWorldPosition();
                                 nodePlayer.notify(taken);
                             });
                             m_hatHeld = true;
                         },
                         Category::HatDropped});
}

void Player::dropBlock(bool report)
{
    if (!m_carrying)
        return;
    // Carrying replaced the jump speed, so it is worked out again from the powers held now; the
    // super jump wins over the reduced one.
    m_jumpSpeed = (m_powerFlags & SuperJumpPower)     ? SuperJumpSpeed
                  : (m_powerFlags & ReducedJumpPower) ? ReducedJumpSpeed
                                                      : JumpSpeed;
    // Strength and facing are fixed at the moment of dropping, whatever changes before the command
    // runs.
    const bool thrown = (m_powerFlags & SuperStrengthPower) != 0;
    const bool left = m_facingLeft;
    m_commandQueue.push({[this, report, thrown, left](Node& block, float) {
                             block.setCategory((block.getCategory() & ~m_carriedBit) | m_releasedBit);
                             if (report)
                             {
                                 Notification dropped = Notification::player(Notification::PlayerAction::BlockDropped);
                                 dropped.payload.player.position = m_centre;
                                 block.notify(dropped);
                             }
                             Body* dropped = &bodyOf(block);
                             queueForSelf([dropped, thrown, left](Node& nodePlayer) {
                                 Body& player = bodyOf(nodePlayer);
                                 player.setFriction(WalkingFriction);
                                 // Detached before the throw, so the push acts on a body she no
                                 // longer carries.
                                 player.detachBody(*dropped);
                                 if (thrown)
                                     addVelocity(*dropped, {left ? -2500.f : 2500.f, -20.f});
                             });
                         },
                         m_carriedBit});
    // Cleared at once, so a BlockDropped notification that comes back from this drop returns early
    // instead of dropping again.
    m_carrying = false;
}

void Player::dropHat(bool report)
{
    if (!m_hatHeld)
        return;
    const std::int32_t player = static_cast<std::int32_t>(m_category);
    // Copies alone are captured, so this command does not depend on the Player object. A hat
    // without a body or carrier just changes category.
    m_commandQueue.push({[report, player](Node& hat, float) {
                             hat.setCategory(Category::HatDropped);
                             if (Body* body = hat.getCollisionBody())
                                 if (Body* carrier = body->getCarrier())
                                     carrier->detachBody(*body);
                             if (report)
                             {
                                 Notification lost = Notification::player(Notification::PlayerAction::HatLost, player);
                                 lost.payload.player.position = hat.getWorldPosition();
                                 hat.notify(lost);
                             }
                         },
                         Category::HatHeld});
    m_hatHeld = false;
}

std::int32_t Player::exitSide(sf::Vector2f centre)
{
    if (centre.x >= RoomLeft && centre.x <= RoomRight && centre.y >= RoomTop && centre.y <= RoomBottom)
        return RoomExitSide::None;
    if (centre.x > RoomRight)
        return RoomExitSide::Right;
    if (centre.y < RoomTop)
        return RoomExitSide::Top;
    if (centre.y > RoomBottom)
        return RoomExitSide::Bottom;
    return RoomExitSide::Left;
}

void Player::queueStep()
{
    queueForSelf([this](Node& nodePlayer) {
        Body& body = bodyOf(nodePlayer);
        m_centre = body.getCentre();
        const std::int32_t side = exitSide(m_centre);
        if (side == RoomExitSide::None)
            return;
        // Held back from the edge so the next room is entered, not skipped.
        if (m_centre.x > RoomRight)
            body.setPosition({m_centre.x - 32.f, m_centre.y - 32.f});
        else if (m_centre.x < RoomLeft)
            body.setPosition({m_centre.x + 25.f, m_centre.y - 32.f});
        Notification exit = Notification::request(Category::RoomExit);
        exit.payload.request.at = m_centre;
        exit.payload.request.side = side;
        exit.payload.request.room = {0, 0};
        nodePlayer.notify(exit);
    });
}

// A key alone gives a rate of 1 and a stick at 50 gives 0.5. A zero dt would divide by zero, so it
// counts as standing still.
void Player::updateAnimation(float dt)
{
    // The picture runs faster the faster she runs.
    m_looks.update(dt, dt > 0.f ? std::fabs(m_moveValue / (dt * RunImpulse)) : 0.f);
}

// ----------------------------------------------------------- notifications

void Player::onNotify(const Subject* sender, const Notification& notification)
{
    switch (notification.type)
    {
    case Notification::Type::Player:
        if (notification.payload.player.player == static_cast<std::int32_t>(m_category))
            onPlayerEvent(sender, notification);
        break;
    case Notification::Type::Node: onNodeEvent(notification); break;
    case Notification::Type::Game: onGameEvent(notification); break;
    default: break;
    }
}

void Player::onPlayerEvent(const Subject* sender, const Notification& notification)
{
    using Action = Notification::PlayerAction;
    switch (notification.payload.player.action)
    {
    case Action::Landed:
    case Action::Stopped:
        m_looks.show(PlayerLooks::Pose::IdleOk);
        if (m_carrying)
        {
            queueForSelf([](Node& nodePlayer) { bodyOf(nodePlayer).setFriction(CarryingFriction); });
            m_jumpSpeed = CarryingJumpSpeed;
        }
        break;
    case Action::Running: m_looks.show(PlayerLooks::Pose::Run); break;
    case Action::Falling: m_looks.show(PlayerLooks::Pose::Fall); break;
    case Action::DragStarted:
    {
        const Node* blockNode = dynamic_cast<const Node*>(sender);
        if (m_awaitingRespawn || !blockNode)
            break;
        GAME_ASSERT(blockNode->getCollisionBody());
        Body* block = blockNode->getCollisionBody();
        const float friction = block->getFriction();
        const bool left = m_facingLeft;
        queueForSelf([this, block, friction, left](Node& nodePlayer) {
            Body& player = bodyOf(nodePlayer);
            player.setFriction(friction);
            sf::Vector2f offset(0.53f * (block->getSize().x + m_size.x), player.getSize().y - block->getSize().y);
            if (left)
                offset.x = -offset.x;
            player.attachBody(*block, offset);
        });
        break;
    }
    case Action::DragEnded:
    {
        // Also sent by the player's own body when it loses the ground; then
        // nothing of it rides the player and only the release follows.
        const Node* senderNode = dynamic_cast<const Node*>(sender);
        const Body* sent = senderNode ? senderNode->getCollisionBody() : nullptr;
        queueForSelf([sent](Node& nodePlayer) {
            Body& player = bodyOf(nodePlayer);
            player.setFriction(WalkingFriction);
            // Found by address among the carried bodies, so a block whose
            // node has gone meanwhile is never touched.
            for (const auto& attached : player.getAttached())
            {
                if (attached.first == sent)
                {
                    player.detachBody(*attached.first);
                    break;
                }
            }
        });
        releaseDrag();
        break;
    }
    case Action::BlockDropped: dropBlock(false); break;
    case Action::PickUp: onPickUp(notification.payload.player.value, notification.itemType); break;
    case Action::HatLost: dropHat(false); break;
    default: break;
    }
}
