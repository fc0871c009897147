#include "AudioController.hpp"

#include "Assert.hpp"
#include "Category.hpp"
#include "DataFolder.hpp"
#include "ItemType.hpp"
#include "Node.hpp"
#include "Notification.hpp"
#include "SoundIds.hpp"

namespace
{
// Load order of the effect files.
const SoundId loadOrder[] = {
    SoundIds::PlayerJump,
    SoundIds::PlayerPickUp,
    SoundIds::PlayerDrop,
    SoundIds::PlayerGrab,
    SoundIds::PlayerRelease,
    SoundIds::PlayerDie,
    SoundIds::PlayerSpawn,
    SoundIds::ItemSpawn,
    SoundIds::ItemDespawn,
    SoundIds::ItemExtraLife,
    SoundIds::ItemSuperJump,
    SoundIds::NpcDie,
    SoundIds::NpcJump,
    SoundIds::HitWater,
    SoundIds::BlockDrop,
    SoundIds::BlockDrag,
    SoundIds::PlayerDamage,
    SoundIds::PlayerHealthLow,
    SoundIds::PlayerIncreaseHealth,
    SoundIds::ItemNoUse,
    SoundIds::PowerUpDespawn,
    SoundIds::PickUpKey,
    SoundIds::PlayerNeedObject,
    SoundIds::MegaImmunity,
    SoundIds::GhostPower,
    SoundIds::PickUpFragmentAmulet,
    SoundIds::CompletedAmulet,
    SoundIds::PlayerTeleport,
    SoundIds::PlayerSpring,
    SoundIds::AlarmLastLife,
    SoundIds::LevelExperienceUp,
    SoundIds::ButtonLight,
    SoundIds::ButtonForceField,
    SoundIds::GameOver,
    SoundIds::Screenshot,
    SoundIds::ExitUnlocked,
};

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
            return at(SoundIds::PlayerSpawn, e.position);
        if (c & Category::Item)
            return at(SoundIds::ItemSpawn, e.position);
        if (c & Category::HatDropped)
            return at(SoundIds::HatDropped, e.position);
        break;
    case Notification::NodeAction::Died:
        if (c & Category::Npc)
            return at(SoundIds::NpcDie, e.position);
        if (c & Category::Item)
            return at(e.subType == powerUpRemoved ? SoundIds::PowerUpDespawn : SoundIds::ItemDespawn, e.position);
        if (c & (Category::HatDropped | Category::HatHeld))
            return at(SoundIds::HatGone, e.position);
        break;
    case Notification::NodeAction::Request:
        if (n.payload.request.category & Category::Sound)
            return {SoundCue::AtListener, n.payload.request.soundId, Sounds::listenerPoint};
        break;
    default: break;
    }
    return {};
}

SoundCue playerCue(const Notification& n)
{
    const Notification::PlayerEvent& e = n.payload.player;
    using A = Notification::PlayerAction;
    switch (e.action)
    {
    case A::DragStarted: return at(SoundIds::PlayerGrab, e.position);
    case A::Died: return at(SoundIds::PlayerDie, e.position);
    case A::DiedGameOver: return at(SoundIds::GameOver, e.position);
    case A::BlockGrabbed:
    case A::HatTaken: return at(SoundIds::PlayerPickUp, e.position);
    case A::BlockDropped: return at(SoundIds::PlayerDrop, e.position);
    case A::PickUp:
        if (e.value == PickUpCode::ExtraLife)
            return at(SoundIds::ItemExtraLife, e.position);
        if (e.value == PickUpCode::SuperJump)
            return at(SoundIds::ItemSuperJump, e.position);
        break;
    case A::Jumped: return at(SoundIds::PlayerJump, e.position);
    case A::Splashed:
        // itemType lies beside the payload, not in it: 1 to 3 splash, while 0 or 4 makes no sound.
        if (n.itemType >= 1 && n.itemType <= 3)
            return at(SoundIds::HitWater, e.position);
        break;
    // Hurt and HealthLow play at the listener's point, so they are equally loud wherever the
    // player is.
    case A::Hurt: return {SoundCue::AtListener, SoundIds::PlayerDamage, Sounds::listenerPoint};
    case A::HealthLow: return {SoundCue::AtListener, SoundIds::PlayerHealthLow, Sounds::listenerPoint};
    case A::Sprung: return at(SoundIds::PlayerSpring, e.position);
    default: break;
    }
    return {};
}

SoundCue blockCue(const Notification& n)
{
    const Notification::BlockEvent& e = n.payload.block;
    switch (e.sound)
    {
    // SlideStart has to be followed by SlideStop or the node's death, as a looping sound does not
    // end by itself.
    case Notification::BlockSound::SlideStart: return {SoundCue::Loop, SoundIds::BlockDrag, e.position};
    // Only the action counts for StopOwner: onNotify() ignores the id and position and stops
    // everything linked to the sender.
    case Notification::BlockSound::SlideStop: return {SoundCue::StopOwner, SoundIds::BlockDrag, e.position};
    case Notification::BlockSound::Landed: return at(SoundIds::BlockDrop, e.position);
    case Notification::BlockSound::Splash: return at(SoundIds::HitWater, e.position);
    }
    return {};
}
} // namespace

AudioController::AudioController()
{
    // Each id in loadOrder needs a name in Sounds::fileName(): PlayerJump becomes
    // sound/fx/player_jump.wav in the data folder, while an unnamed id would give sound/fx/.wav.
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
            return at(SoundIds::NpcJump, n.payload.sprite.position);
        if (n.payload.sprite.state == Notification::SpriteState::UpsideDown)
            return at(SoundIds::HitWater, n.payload.sprite.position);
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
    case SoundCue::PlayAt:
        if (startsThisStep(cue.id))
            m_player.playAt(cue.id, cue.position);
        break;
    case SoundCue::AtListener:
        if (startsThisStep(cue.id))
            m_player.play(cue.id);
        break;
    case SoundCue::Loop: m_player.playAt(cue.id, cue.position, true, owner); break;
    case SoundCue::StopOwner:
        GAME_ASSERT(owner);
        m_player.stopOwner(owner);
        break;
    }
}

void AudioController::update()
{
    m_startedThisStep.clear();
    m_player.update();
}

bool AudioController::startsThisStep(SoundId id)
{
    return m_startedThisStep.insert(id).second;
}
