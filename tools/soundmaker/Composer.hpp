#ifndef QUARROWIND_COMPOSER_HPP
#define QUARROWIND_COMPOSER_HPP

// Writes a song from a description of its mood: key, tempo, chord
// progression, which instruments play which part, drum grooves and
// ambience. The melody is generated from a seed unless one is written out.

#include "Music.hpp"

#include <string>
#include <vector>

namespace Synth
{
namespace Scales
{
inline const std::vector<int> Major = {0, 2, 4, 5, 7, 9, 11};
inline const std::vector<int> Minor = {0, 2, 3, 5, 7, 8, 10};
inline const std::vector<int> Dorian = {0, 2, 3, 5, 7, 9, 10};
inline const std::vector<int> Phrygian = {0, 1, 3, 5, 7, 8, 10};
inline const std::vector<int> HarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
inline const std::vector<int> Lydian = {0, 2, 4, 6, 7, 9, 11};
inline const std::vector<int> Mixolydian = {0, 2, 4, 5, 7, 9, 10};
} // namespace Scales

enum class HarmonyPattern
{
    None,
    Held,    // one chord per bar
    Halves,  // twice per bar
    Beats,   // a chord on every beat
    Waltz,   // rests on the first beat, chords on the others
    OffBeats // short chords between the beats
};

enum class BassPattern
{
    None,
    Held,
    RootFifth,
    Eighths,
    Walking,
    Syncopated
};

enum class ArpPattern
{
    None,
    Up,
    UpDown,
    Broken,
    Scattered
};

struct DrumPart
{
    Instrument instrument = Instrument::Kick;
    std::string pattern; // sixteenth steps of one bar: 'X' accent, 'x' hit, 'o' soft, '.' rest
    std::string fill;    // replaces the pattern in the last bar when not empty
    float midi = 45.f;   // pitch of toms and the like
    float gain = 1.f;
    float pan = 0.f;
    int fromBar = 0;
};

struct Style
{
    std::uint64_t seed = 1;
    float bpm = 100.f;
    int beatsPerBar = 4;
    int bars = 16;
    int root = 38; // the tonic in the bass register (MIDI)
    std::vector<int> scale = Scales::Minor;
    std::vector<int> progression = {0, 5, 3, 4}; // scale degree of each bar's chord, repeated

    Instrument harmony = Instrument::Pad;
    HarmonyPattern harmonyPattern = HarmonyPattern::Held;
    int harmonyOctave = 2; // octaves above the root
    float harmonyGain = 0.45f;

    Instrument bass = Instrument::Bass;
    BassPattern bassPattern = BassPattern::RootFifth;
    float bassGain = 0.8f;

    Instrument arp = Instrument::Pluck;
    ArpPattern arpPattern = ArpPattern::None;
    float arpStep = 0.5f; // beats between notes
    int arpOctave = 3;
    float arpGain = 0.5f;

    Instrument melody = Instrument::Flute;
    Instrument answer = Instrument::Flute; // plays the closing half of the phrase again
    int melodyOctave = 3;
    float melodyGain = 0.9f;
    float melodyDensity = 0.85f;   // chance that a slot of the rhythm sounds
    int introBars = 4;             // bars before the melody enters
    std::vector<Note> melodyNotes; // a written tune; replaces the generated one

    std::vector<DrumPart> drums;

    float drips = 0.f; // water drops per bar
    float wind = 0.f;  // level of the wind through the halls
    float drone = 0.f; // level of a low drone on the tonic

    float reverbRoom = 0.6f;
    float reverbWet = 0.25f;
    float loudness = 0.14f;
};

Song compose(const Style& style);

// MIDI pitch of a scale degree (0 = tonic) some octaves above the root.
float degreeToMidi(const Style& style, int degree, int octave);
} // namespace Synth

#endif // QUARROWIND_COMPOSER_HPP
