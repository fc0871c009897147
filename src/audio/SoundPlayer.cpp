#include "SoundPlayer.hpp"

#include "Assert.hpp"
#include "AudioOutput.hpp"
#include "Settings.hpp"
#include "SoundIds.hpp"
#include "Util.hpp"

#include <SFML/Audio/Listener.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
// About 1140 units, within which a sound plays at full volume. The listener stands 900 units in
// front of the world plane, so on the plane this reaches sqrt(1300000 - 810000) = 700 units from
// the view's centre.
const float minimumDistance = std::sqrt(1300000.f);
const float pitchFloor = 0.9f;
const float pitchDivisor = 430000.f;

const struct
{
    SoundId id;
    const char* name;
} soundNames[] = {
    {SoundIds::PlayerJump, "player_jump"},
    {SoundIds::PlayerPickUp, "player_pickup"},
    {SoundIds::PlayerDrop, "player_drop"},
    {SoundIds::PlayerGrab, "player_grab"},
    {SoundIds::PlayerRelease, "player_release"},
    {SoundIds::PlayerDie, "player_die"},
    {SoundIds::PlayerSpawn, "player_spawn"},
    {SoundIds::ItemSpawn, "item_spawn"},
    {SoundIds::ItemDespawn, "item_despawn"},
    {SoundIds::ItemExtraLife, "item_extra_life"},
    {SoundIds::ItemSuperJump, "item_superjump_superspeed"},
    {SoundIds::NpcDie, "npc_die"},
    {SoundIds::NpcJump, "npc_jump"},
    {SoundIds::HitWater, "hit_water"},
    {SoundIds::BlockDrop, "block_drop"},
    {SoundIds::BlockDrag, "block_drag"},
    {SoundIds::ExitUnlocked, "exit_unlocked"},
    {SoundIds::ItemNoUse, "ItemNoUse"},
    {SoundIds::PlayerDamage, "player_damage_01"},
    {SoundIds::PlayerHealthLow, "PlayerHealthLow"},
    {SoundIds::PlayerIncreaseHealth, "PlayerIncreaseHealth"},
    {SoundIds::PowerUpDespawn, "PowerUpDespawnSound"},
    {SoundIds::PickUpKey, "PickUpKey"},
    {SoundIds::PlayerNeedObject, "PlayerNeedObject"},
    {SoundIds::MegaImmunity, "MegaImmunitySound"},
    {SoundIds::GhostPower, "GhostPowerSound"},
    {SoundIds::PickUpFragmentAmulet, "PickUpFragmentAmulet"},
    {SoundIds::CompletedAmulet, "CompletedAmulet"},
    {SoundIds::PlayerSpring, "Player_spring"},
    {SoundIds::PlayerTeleport, "PlayerTeleport"},
    {SoundIds::AlarmLastLife, "AlarmLastLife"},
    {SoundIds::LevelExperienceUp, "LevelExperienceUp"},
    {SoundIds::ButtonLight, "ButtonLight"},
    {SoundIds::ButtonForceField, "ButtonForceField"},
    {SoundIds::GameOver, "GameOver"},
    {SoundIds::Screenshot, "screenshot_fx"},
};

// Decoded files by path, and the silence of ids without one. A buffer is an
// OpenAL object: none is made while the game runs silent.
struct DecodedFiles
{
    std::map<std::string, sf::SoundBuffer> byPath;
    std::unique_ptr<sf::SoundBuffer> silence;
    int players = 0;
};

DecodedFiles& decodedFiles()
{
    static DecodedFiles files;
    return files;
}

// The library's WAV reader asks its stream for one sample at a time, which
// from memory is cheap and from a file is not.
void decode(sf::SoundBuffer& buffer, const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes;
    if (file && !Util::File::readWhole(file, bytes))
        bytes.clear();
    // From the file again when that fails, so the library names the path.
    if (bytes.empty() || !buffer.loadFromMemory(bytes.data(), bytes.size()))
        buffer.loadFromFile(path);
}
} // namespace

namespace Sounds
{
std::string fileName(SoundId id)
{
    for (const auto& entry : soundNames)
        if (entry.id == id)
            return entry.name;
    return std::string();
}

// A speed of 700 gives 490000 / 430000, a pitch of about 1.14; below a speed of about 622 the
// floor of 0.9 holds, so an owner at rest never gets pitch 0.
float dragPitch(sf::Vector2f velocity)
{
    return std::max(pitchFloor, (velocity.x * velocity.x + velocity.y * velocity.y) / pitchDivisor);
}
} // namespace Sounds

SoundPlayer::SoundPlayer()
{
    ++decodedFiles().players;
}

SoundPlayer::~SoundPlayer()
{
    // The sounds stop before the count says no player is left.
    m_attached.clear();
    m_sounds.clear();
    --decodedFiles().players;
}

void SoundPlayer::load(SoundId id, const std::string& path)
{
    if (!AudioOutput::available())
        return;
    std::map<std::string, sf::SoundBuffer>& byPath = decodedFiles().byPath;
    auto found = byPath.find(path);
    if (found == byPath.end())
    {
        found = byPath.emplace(path, sf::SoundBuffer()).first;
        decode(found->second, path);
    }
    m_buffers[id] = &found->second;
}

const sf::SoundBuffer* SoundPlayer::buffer(SoundId id) const
{
    auto found = m_buffers.find(id);
    return found == m_buffers.end() ? nullptr : found->second;
}

void SoundPlayer::playAt(SoundId id, sf::Vector2f position, bool loop, const Trackable* owner)
{
    if (!AudioOutput::available())
        return;
    const sf::SoundBuffer*& buffer = m_buffers[id];
    if (!buffer)
    {
        std::unique_ptr<sf::SoundBuffer>& silence = decodedFiles().silence;
        if (!silence)
            silence = std::make_unique<sf::SoundBuffer>();
        buffer = silence.get();
    }
    m_sounds.emplace_back();
    sf::Sound& sound = m_sounds.back();
    sound.setBuffer(*buffer);
    sound.setPosition(position.x, -position.y, 0.f);
    sound.setAttenuation(1.f);
    sound.setMinDistance(minimumDistance);
    sound.setLoop(loop);
    sound.setVolume(sfxVolume);
    sound.play();
    if (owner)
        m_attached.push_back({owner, &sound});
}

void SoundPlayer::play(SoundId id)
{
    playAt(id, Sounds::listenerPoint);
}

// Only the link goes here; the stopped sound stays in m_sounds until the next update().
void SoundPlayer::stopOwner(const Trackable* owner)
{
    for (auto it = m_attached.begin(); it != m_attached.end();)
    {
        if (it->owner == owner)
        {
            it->sound->stop();
            it = m_attached.erase(it);
        }
        else
            ++it;
    }
}

void SoundPlayer::update()
{
    for (const Link& link : m_attached)
    {
        const sf::Vector2f position = link.owner->getTrackedPosition();
        link.sound->setPosition(position.x, -position.y, 0.f);
        sf::Vector2f velocity;
        if (link.owner->getTrackedVelocity(velocity))
            link.sound->setPitch(Sounds::dragPitch(velocity));
    }
    // Links before sounds: the other way round, a link's sound would already be destroyed when its
    // status is read.
    m_attached.remove_if([](const Link& link) { return link.sound->getStatus() == sf::Sound::Stopped; });
    m_sounds.remove_if([](const sf::Sound& sound) { return sound.getStatus() == sf::Sound::Stopped; });
}

void SoundPlayer::forgetDecodedFiles()
{
    GAME_ASSERT(decodedFiles().players == 0);
    decodedFiles().byPath.clear();
}

void SoundPlayer::placeListener()
{
    // Looks straight at the plane z = 0, where playAt() puts its sounds, from in front of the
    // world point (960, 540).
    sf::Listener::setDirection(0.f, 0.f, -1.f);
    sf::Listener::setPosition(960.f, -540.f, 900.f);
}
