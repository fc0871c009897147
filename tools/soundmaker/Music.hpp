#ifndef QUARROWIND_MUSIC_HPP
#define QUARROWIND_MUSIC_HPP

// Instruments, songs made of tracks of notes, and the renderer that turns a
// song into one seamless loop.

#include "Dsp.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Synth
{
enum class Instrument
{
    Pluck,
    Bell,
    Marimba,
    Pad,
    Strings,
    Organ,
    Choir,
    Bass,
    Lead,
    Flute,
    Brass,
    Kick,
    Snare,
    HiHat,
    Tom,
    Timpani,
    HandDrum,
    Shaker,
    Clank,
    Drip,
    Wind,
    Drone
};

struct Note
{
    float beat;     // start, in beats from the start of the song
    float length;   // in beats
    float midi;     // pitch (ignored by unpitched drums)
    float velocity; // 0 to 1
};

struct Track
{
    Instrument instrument = Instrument::Pluck;
    float gain = 1.f;
    float pan = 0.f;     // -1 left to 1 right
    float reverb = 0.2f; // send to the song's reverb
    std::vector<Note> notes;
};

struct Song
{
    float bpm = 100.f;
    int beatsPerBar = 4;
    int bars = 16;
    float reverbRoom = 0.6f;
    float reverbDamping = 0.5f;
    float loudness = 0.14f; // RMS of the finished mix
    std::uint64_t seed = 1;
    std::vector<Track> tracks;

    float beats() const { return static_cast<float>(bars * beatsPerBar); }
    float seconds() const { return beats() * 60.f / bpm; }
};

// One note, release included; it starts at once and ends at silence.
Mono renderNote(Instrument instrument, float midi, float seconds, float velocity, float sampleRate, Random& random);

// The whole song as a loop: whatever sounds past the end (releases, reverb)
// is folded back onto the start, so the last frame leads into the first.
Stereo renderSong(const Song& song, float sampleRate);

// Notes written as text: "C5:1 Eb5:0.5 r:0.5 C4+E4+G4:2 G5:1!" - pitch or
// chord, a colon, the length in beats; "r" rests and "!" accents.
std::vector<Note> parseNotes(const std::string& text, float startBeat = 0.f, float velocity = 0.75f);
float parsePitch(const std::string& name); // "C4" = 60, "F#3" = 54, "Bb2" = 46
} // namespace Synth

#endif // QUARROWIND_MUSIC_HPP
