#include "SoundPlayer.hpp"

#include "Assert.hpp"
#include "Settings.hpp"

#include <SFML/Audio/Listener.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
const float minimumDistance = std::sqrt(1300000.f);
const float pitchFloor = 0.9f;
const float pitchDivisor = 430000.f;

const struct
{
    SoundId id;
    const char* name;
} soundNames[] = {
    {1, "player_jump"},
    {2, "player_pickup"},
    {3, "player_drop"},
    {4, "player_grab"},
    {5, "player_release"},
    {6, "player_die"},
    {7, "player_spawn"},
    {8, "item_spawn"},
    {9, "item_despawn"},
    {11, "item_extra_life"},
    {12, "item_superjump_superspeed"},
    {13, "npc_die"},
    {14, "npc_jump"},
    {15, "hit_water"},
    {16, "block_drop"},
    {17, "block_drag"},
    {22, "exit_unlocked"},
    {23, "ItemNoUse"},
    {24, "player_damage_01"},
    {25, "PlayerHealthLow"},
    {26, "PlayerIncreaseHealth"},
    {27, "PowerUpDespawnSound"},
    {28, "PickUpKey"},
    {29, "PlayerNeedObject"},
    {30, "MegaImmunitySound"},
    {31, "GhostPowerSound"},
    {32, "PickUpFragmentAmulet"},
    {33, "CompletedAmulet"},
    {34, "Player_spring"},
    {35, "PlayerTeleport"},
    {36, "AlarmLastLife"},
    {37, "LevelExperienceUp"},
    {38, "ButtonLight"},
    {39, "ButtonForceField"},
    {40, "GameOver"},
    {41, "screenshot_fx"},
};

// Decoded files by path, and the silence of ids without one.
struct DecodedFiles
{
    std::map<std::string, sf::SoundBuffer> byPath;
    sf::SoundBuffer silence;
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
    if (file)
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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
    const sf::SoundBuffer*& buffer = m_buffers[id];
    if (!buffer)
        buffer = &decodedFiles().silence;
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
    sf::Listener::setDirection(0.f, 0.f, -1.f);
    sf::Listener::setPosition(960.f, -540.f, 900.f);
}
