#include "AudioController.hpp"

#include "Assert.hpp"
#include "Category.hpp"
#include "DataFolder.hpp"
#include "ItemType.hpp"
#include "Node.hpp"
#include "Notification.hpp"

namespace
{
// Load order of the effect files.
const SoundId loadOrder[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 24, 25,
                             26, 23, 27, 28, 29, 30, 31, 32, 33, 35, 34, 36, 37, 38, 39, 40, 41, 22};

// Node Died of an Item with this sub-type: a timed power-up taken away.
const std::int32_t powerUpRemoved = 650;

SoundCue at(SoundId id, sf::Vector2f position)
{
    return {SoundCue::PlayAt, id, position};
}

SoundCue nodeCue(const Notification& n)
{
    const Notification::NodeEvent& e = n.payload.node;
    const std::uint32_t c = e.category;
    switch (e.action)
    {
    case Notification::NodeAction::Added:
        if (c & (Category::PlayerOne | Category::PlayerTwo))
            return at(7, e.position);
        if (c & Category::Item)
            return at(8, e.position);
        if (c & Category::HatDropped)
            return at(18, e.position);
        break;
    case Notification::NodeAction::Died:
        if (c & Category::Npc)
            return at(13, e.position);
        if (c & Category::Item)
            return at(e.subType == powerUpRemoved ? 27 : 9, e.position);
        if (c & (Category::HatDropped | Category::HatHeld))
            return at(19, e.position);
        break;
    case Notification::NodeAction::Request:
        if (n.payload.request.category & Category::Sound)
            return {SoundCue::AtListener, n.payload.request.soundId, Sounds::listenerPoint};
        break;
    default:
        break;
    }
    return {};
}

SoundCue playerCue(const Notification& n)
{
    const Notification::PlayerEvent& e = n.payload.player;
    using A = Notification::PlayerAction;
    switch (e.action)
    {
    case A::DragStarted: return at(4, e.position);
    case A::Died: return at(6, e.position);
    case A::DiedGameOver: return at(40, e.position);
    case A::BlockGrabbed:
    case A::HatTaken: return at(2, e.position);
    case A::BlockDropped: return at(3, e.position);
    case A::PickUp:
        if (e.value == PickUpCode::ExtraLife)
            return at(11, e.position);
        if (e.value == PickUpCode::SuperJump)
            return at(12, e.position);
        break;
    case A::Jumped: return at(1, e.position);
    case A::Splashed:
        if (n.itemType >= 1 && n.itemType <= 3)
            return at(15, e.position);
        break;
    case A::Hurt: return {SoundCue::AtListener, 24, Sounds::listenerPoint};
    case A::HealthLow: return {SoundCue::AtListener, 25, Sounds::listenerPoint};
    case A::Sprung: return at(34, e.position);
    default: break;
    }
    return {};
}

SoundCue blockCue(const Notification& n)
{
    const Notification::BlockEvent& e = n.payload.block;
    switch (e.sound)
    {
    case Notification::BlockSound::SlideStart: return {SoundCue::Loop, 17, e.position};
    case Notification::BlockSound::SlideStop: return {SoundCue::StopOwner, 17, e.position};
    case Notification::BlockSound::Landed: return at(16, e.position);
    case Notification::BlockSound::Splash: return at(15, e.position);
    }
    return {};
}
} // namespace

AudioController::AudioController()
{
    for (SoundId id : loadOrder)
        m_player.load(id, DataFolder::path("sound/fx/") + Sounds::fileName(id) + ".wav");
    SoundPlayer::placeListener();
}

SoundCue AudioController::cueFor(const Notification& n)
{
    switch (n.type)
    {
    case Notification::Type::Node: return nodeCue(n);
    case Notification::Type::Player: return playerCue(n);
    case Notification::Type::Block: return blockCue(n);
    case Notification::Type::Sprite:
        if (n.payload.sprite.state == Notification::SpriteState::Jump)
            return at(14, n.payload.sprite.position);
        if (n.payload.sprite.state == Notification::SpriteState::UpsideDown)
            return at(15, n.payload.sprite.position);
        return {};
    default: return {};
    }
}

void AudioController::onNotify(const Subject* sender, const Notification& notification)
{
    const Node* owner = dynamic_cast<const Node*>(sender);
    // A node that dies takes its looping sounds with it, so no link is left
    // pointing at a node that is about to go.
    if (owner && notification.isNode(Notification::NodeAction::Died))
        m_player.stopOwner(owner);

    const SoundCue cue = cueFor(notification);
    switch (cue.action)
    {
    case SoundCue::None: break;
    case SoundCue::PlayAt: m_player.playAt(cue.id, cue.position); break;
    case SoundCue::AtListener: m_player.play(cue.id); break;
    case SoundCue::Loop: m_player.playAt(cue.id, cue.position, true, owner); break;
    case SoundCue::StopOwner:
        GAME_ASSERT(owner);
        m_player.stopOwner(owner);
        break;
    }
}
