#ifndef QUARROWIND_SOUNDPLAYER_HPP
#define QUARROWIND_SOUNDPLAYER_HPP

#include "Trackable.hpp"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <string>

using SoundId = std::int32_t;

namespace Sounds
{
// The effect file's name without folder and extension; empty for the ids
// that have none (they play silence).
std::string fileName(SoundId id);
// Pitch of a sliding block's drag loop at this speed.
float dragPitch(sf::Vector2f velocity);

const sf::Vector2f listenerPoint(960.f, 540.f); // the room point under the listener
} // namespace Sounds

// Plays the room's effects in 3D so distance shades them a little; a looping
// sound may follow the thing that owns it, known only as something to track.
// Decoded files are kept for the life of the program, shared by every player:
// each room plays the same effects. Without a sound device nothing is decoded
// and nothing plays.
class SoundPlayer : private sf::NonCopyable
{
public:
    SoundPlayer();
    ~SoundPlayer();

    // A file already decoded in this run is not read again; one that failed
    // stays silent.
    void load(SoundId id, const std::string& path);
    // Starts a sound at a room point at the effects volume; an id never loaded
    // plays silence. With an owner the sound follows it until stopOwner.
    void playAt(SoundId id, sf::Vector2f position, bool loop = false, const Trackable* owner = nullptr);
    // At the room point under the listener, for sounds of no place in the room.
    void play(SoundId id);
    // Stops every sound that follows this owner; call it before the owner goes.
    void stopOwner(const Trackable* owner);
    // Once per step: followed sounds move with their owners (a dragged block's
    // loop also takes its pitch from the speed), and finished sounds are dropped.
    void update();

    std::size_t soundCount() const { return m_sounds.size(); }
    // Sounds that follow an owner.
    std::size_t linkCount() const { return m_attached.size(); }
    bool hasBuffer(SoundId id) const { return m_buffers.count(id) != 0; }
    // The decoded file of an id; null when it was never loaded.
    const sf::SoundBuffer* buffer(SoundId id) const;
    const std::list<sf::Sound>& sounds() const { return m_sounds; }

    // Where the listener stands: 900 units above the room's centre.
    static void placeListener();
    // Drops every decoded file, so the next load reads it again (measuring a
    // first room). Only while no player exists.
    static void forgetDecodedFiles();

private:
    struct Link
    {
        const Trackable* owner;
        sf::Sound* sound;
    };

    // The buffers outlive every player; links die first, then the sounds
    // (which stops them).
    std::map<SoundId, const sf::SoundBuffer*> m_buffers;
    std::list<sf::Sound> m_sounds;
    std::list<Link> m_attached;
};

#endif
