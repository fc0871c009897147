#include "Composer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Synth
{
namespace
{
// Rounds towards minus infinity, where plain division rounds towards zero: floorDiv(-1, 7) is -1
// and floorDiv(-8, 7) is -2. Degrees below the root depend on this to land in the octave beneath.
// The divisor must be positive.
int floorDiv(int value, int divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// The result lies in 0 to divisor - 1 even for negative values, so it can index a scale:
// floorMod(-1, 7) is 6.
int floorMod(int value, int divisor)
{
    return value - floorDiv(value, divisor) * divisor;
}

// The progression repeats for as long as the song lasts, so a bar past its end is fine; the bass
// relies on this when it looks one bar ahead. An empty progression means chord 0 throughout. The
// bar must not be negative.
int chordOf(const Style& style, int bar)
{
    return style.progression.empty() ? 0 : style.progression[static_cast<std::size_t>(bar) % style.progression.size()];
}

// Nearest degree that belongs to the triad built on chord.
int snapToChord(int degree, int chord)
{
    int best = degree;
    int bestDistance = 100;
    for (int candidate = degree - 3; candidate <= degree + 3; ++candidate)
    {
        // Triad tones lie 0, 2 and 4 degrees above the chord in a seven-note octave. The widest
        // gap between neighbours is 3 degrees, from 4 up to 7, so searching 3 each way is sure to
        // find one.
        const int relative = floorMod(candidate - chord, 7);
        if (relative != 0 && relative != 2 && relative != 4)
            continue;
        const int distance = std::abs(candidate - degree);
        // The strict comparison gives a tie to the lower tone, which is tried first: degree 3 over
        // chord 0 is one away from both 2 and 4 and becomes 2.
        if (distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// Strong slots (on a beat, or long) sit on a chord tone.
bool isStrong(int position, int length)
{
    return position % 4 == 0 || length >= 3;
}

// Mirrors an overshoot back into the range instead of stopping at the edge, so the line turns
// round: 9 with a high of 7 becomes 5. It mirrors only once, so the overshoot must be smaller than
// the range.
int reflect(int degree, int low, int high)
{
    if (degree < low)
        return low + (low - degree);
    if (degree > high)
        return high - (degree - high);
    return degree;
}

// A slot of the melody, measured in eighth notes from the phrase start.
struct Slot
{
    int position;
    int length;
    // A scale degree with 0 as the root; it may be negative or run past the octave.
    int degree;
    // A resting slot stays in the list and keeps its time, but gives no note when the phrase is
    // placed.
    bool rest;
};

using Rhythm = std::vector<int>;

const std::vector<Rhythm>& rhythms(int beatsPerBar, bool ending)
{
    static const std::vector<Rhythm> common = {{2, 2, 2, 2}, {3, 1, 2, 2},    {2, 1, 1, 4}, {1, 1, 2, 2, 2},
                                               {4, 2, 2},    {2, 2, 1, 1, 2}, {3, 3, 2},    {1, 1, 1, 1, 2, 2}};
    static const std::vector<Rhythm> commonEnd = {{2, 2, 4}, {4, 4}, {2, 6}, {3, 1, 4}};
    static const std::vector<Rhythm> waltz = {{2, 2, 2}, {3, 1, 2}, {4, 2}, {2, 1, 1, 2}, {1, 1, 2, 2}};
    static const std::vector<Rhythm> waltzEnd = {{2, 4}, {6}, {3, 1, 2}};
    if (beatsPerBar == 3)
        return ending ? waltzEnd : waltz;
    return ending ? commonEnd : common;
}

class MelodyWriter
{
public:
    MelodyWriter(const Style& style, Random& random) : m_style(style), m_random(random) {}

    // Eight bars: a motif, the motif moved to the next chords, a contrasting
    // pair of bars, and the motif again closing on the tonic.
    std::vector<Slot> phrase()
    {
        const int bar = 2 * m_style.beatsPerBar; // eighths per bar
        const Rhythm r0 = pick(false);
        const Rhythm r1 = pick(true);
        std::vector<Slot> a;
        int degree = snapToChord(2 + m_random.below(3), chordOf(m_style, 0));
        append(a, r0, 0, degree, 0, -2, 7, false);
        append(a, r1, bar, a.back().degree, 1, -2, 7, true);

        std::vector<Slot> slots = a;
        const int shift = chordOf(m_style, 2) - chordOf(m_style, 0);
        for (const Slot& s : a)
            slots.push_back(moved(s, 2 * bar, shift, 2 + s.position / bar));

        std::vector<Slot> b;
        append(b, pick(false), 4 * bar, snapToChord(4 + m_random.below(3), chordOf(m_style, 4)), 4, 0, 9, false);
        append(b, pick(false), 5 * bar, b.back().degree, 5, 0, 9, true);
        slots.insert(slots.end(), b.begin(), b.end());

        const int closeShift = chordOf(m_style, 6) - chordOf(m_style, 0);
        for (const Slot& s : a)
            if (s.position < bar)
                slots.push_back(moved(s, 6 * bar, closeShift, 6));
        std::vector<Slot> close;
        append(close, pick(true), 7 * bar, slots.back().degree, 7, -2, 7, true);
        // The last note lands on the tonic nearest to where the line is.
        Slot& last = close.back();
        last.degree = last.degree > 3 ? 7 : 0;
        last.rest = false;
        slots.insert(slots.end(), close.begin(), close.end());

        for (std::size_t i = 1; i + 1 < slots.size(); ++i)
            if (slots[i].position % 4 != 0 && !m_random.chance(m_style.melodyDensity))
                slots[i].rest = true;
        return slots;
    }

private:
    Rhythm pick(bool ending)
    {
        const auto& choices = rhythms(m_style.beatsPerBar, ending);
        return choices[static_cast<std::size_t>(m_random.below(static_cast<int>(choices.size())))];
    }

    int step()
    {
        // Repeated entries act as weights: 6 of the 14 are single steps, while 0, 3, -3 and 4
        // appear once each. The number passed to below must match the length of this table.
        static const int steps[] = {-2, -1, -1, -1, 0, 1, 1, 1, 2, 2, -2, 3, -3, 4};
        return steps[m_random.below(14)];
    }

    void append(std::vector<Slot>& slots, const Rhythm& rhythm, int start, int degree, int bar, int low, int high,
                bool stepFirst)
    {
        int position = start;
        bool first = !stepFirst;
        for (int length : rhythm)
        {
            // Without stepFirst the first slot keeps the degree it was given, which is how a
            // phrase part starts on a chosen chord tone.
            if (!first)
                degree = reflect(degree + step(), low, high);
            // Snapping comes after reflecting, so a note can end slightly outside the range: -2
            // over chord 0 becomes -3. The snapped degree is also where the next step starts.
            if (isStrong(position, length))
                degree = snapToChord(degree, chordOf(m_style, bar));
            slots.push_back({position, length, degree, false});
            position += length;
            first = false;
        }
    }

    Slot moved(const Slot& s, int offset, int shift, int bar) const
    {
        Slot copy = s;
        copy.position += offset;
        // A shifted degree can leave the range and is folded back, so the copy may change contour:
        // 7 shifted by 4 gives 11, which becomes 7. Length and rest are kept.
        copy.degree = reflect(s.degree + shift, -2, 9);
        if (isStrong(copy.position, copy.length))
            copy.degree = snapToChord(copy.degree, chordOf(m_style, bar));
        return copy;
    }

    const Style& m_style;
    // Shared with the other track builders, so each draw made here moves on the sequence they see.
    Random& m_random;
};

// Varies the loudness by up to 0.05 either way so that repeated notes differ. The clamp means a
// velocity of 1 can only get softer. Each call uses one draw.
float jitter(Random& random, float velocity)
{
    return std::clamp(velocity + random.range(-0.05f, 0.05f), 0.05f, 1.f);
}

Track harmonyTrack(const Style& style, Random& random)
{
    Track track{style.harmony, style.harmonyGain, -0.15f, 0.35f, {}};
    const float barBeats = static_cast<float>(style.beatsPerBar);
    const float centre = static_cast<float>(style.root + 12 * style.harmonyOctave + 5);
    for (int bar = 0; bar < style.bars; ++bar)
    {
        std::vector<float> chord;
        const int degree = chordOf(style, bar);
        for (int tone : {degree, degree + 2, degree + 4})
        {
            float midi = degreeToMidi(style, tone, style.harmonyOctave);
            while (midi > centre + 6.f)
                midi -= 12.f;
            while (midi < centre - 6.f)
                midi += 12.f;
            chord.push_back(midi);
        }
        std::vector<std::pair<float, float>> hits; // start, length
        const float start = bar * barBeats;
        switch (style.harmonyPattern)
        {
        case HarmonyPattern::None: break;
        case HarmonyPattern::Held: hits.push_back({start, barBeats}); break;
        case HarmonyPattern::Halves:
            hits.push_back({start, barBeats * 0.5f});
            hits.push_back({start + barBeats * 0.5f, barBeats * 0.5f});
            break;
        case HarmonyPattern::Beats:
            for (int beat = 0; beat < style.beatsPerBar; ++beat)
                hits.push_back({start + beat, 0.85f});
            break;
        case HarmonyPattern::Waltz:
            for (int beat = 1; beat < style.beatsPerBar; ++beat)
                hits.push_back({start + beat, 0.7f});
            break;
        case HarmonyPattern::OffBeats:
            for (int beat = 0; beat < style.beatsPerBar; ++beat)
                hits.push_back({start + beat + 0.5f, 0.35f});
            break;
        }
        for (const auto& [beat, length] : hits)
            for (float midi : chord)
                track.notes.push_back({beat, length, midi, jitter(random, beat == start ? 0.75f : 0.65f)});
    }
    return track;
}

Track bassTrack(const Style& style, Random& random)
{
    Track track{style.bass, style.bassGain, 0.f, 0.05f, {}};
    const int beats = style.beatsPerBar;
    for (int bar = 0; bar < style.bars; ++bar)
    {
        const int chord = chordOf(style, bar);
        const int next = chordOf(style, bar + 1);
        const float start = static_cast<float>(bar * beats);
        auto add = [&](float beat, float length, int degree, float velocity) {
            track.notes.push_back({start + beat, length, degreeToMidi(style, degree, 0), jitter(random, velocity)});
        };
        switch (style.bassPattern)
        {
        case BassPattern::None: break;
        case BassPattern::Held: add(0.f, static_cast<float>(beats), chord, 0.8f); break;
        case BassPattern::RootFifth:
            add(0.f, 1.9f, chord, 0.85f);
            add(2.f, beats == 3 ? 0.9f : 1.9f, chord + 4, 0.7f);
            break;
        case BassPattern::Eighths:
            for (int e = 0; e < 2 * beats; ++e)
                add(e * 0.5f, 0.42f, e == 2 * beats - 1 ? chord + 7 : chord, e % 2 == 0 ? 0.85f : 0.6f);
            break;
        case BassPattern::Walking:
        {
            const int line[] = {chord, chord + 2, chord + 4, next + (next > chord ? -1 : 1)};
            for (int b = 0; b < beats; ++b)
                add(static_cast<float>(b), 0.9f, b == beats - 1 ? line[3] : line[b], b == 0 ? 0.85f : 0.7f);
            break;
        }
        case BassPattern::Syncopated:
            if (beats == 3)
            {
                add(0.f, 1.4f, chord, 0.85f);
                add(1.5f, 1.4f, chord + 4, 0.7f);
            }
            else
            {
                add(0.f, 1.4f, chord, 0.85f);
                add(1.5f, 0.9f, chord, 0.65f);
                add(2.5f, 0.45f, chord + 4, 0.6f);
                add(3.f, 0.9f, chord + 7, 0.7f);
            }
            break;
        }
    }
    return track;
}

Track arpTrack(const Style& style, Random& random)
{
    Track track{style.arp, style.arpGain, 0.35f, 0.3f, {}};
    static const int up[] = {0, 1, 2, 3};
    static const int upDown[] = {0, 1, 2, 3, 2, 1};
    static const int broken[] = {0, 2, 1, 2, 3, 2, 1, 2};
    const int steps = static_cast<int>(std::lround(style.beatsPerBar / style.arpStep));
    int counter = 0;
    for (int bar = 0; bar < style.bars; ++bar)
    {
        const int chord = chordOf(style, bar);
        const int tones[] = {chord, chord + 2, chord + 4, chord + 7};
        for (int s = 0; s < steps; ++s, ++counter)
        {
            int index = 0;
            switch (style.arpPattern)
            {
            case ArpPattern::None: return track;
            case ArpPattern::Up: index = up[counter % 4]; break;
            case ArpPattern::UpDown: index = upDown[counter % 6]; break;
            case ArpPattern::Broken: index = broken[counter % 8]; break;
            case ArpPattern::Scattered:
                if (!random.chance(0.7f))
                    continue;
                index = random.below(4);
                break;
            }
            const float beat = bar * style.beatsPerBar + s * style.arpStep;
            const bool onBeat = std::fmod(s * style.arpStep, 1.f) < 0.01f;
            track.notes.push_back({beat, style.arpStep * 1.5f, degreeToMidi(style, tones[index], style.arpOctave),
                                   jitter(random, onBeat ? 0.75f : 0.6f)});
        }
    }
    return track;
}

void melodyTracks(const Style& style, Random& random, Song& song)
{
    Track main{style.melody, style.melodyGain, -0.1f, 0.3f, {}};
    Track answer{style.answer, style.melodyGain * 0.85f, 0.25f, 0.35f, {}};
    if (style.melodyGain <= 0.f)
        return;
    if (!style.melodyNotes.empty())
    {
        main.notes = style.melodyNotes;
        song.tracks.push_back(std::move(main));
        return;
    }
    MelodyWriter writer(style, random);
    const std::vector<Slot> phrase = writer.phrase();
    const int eighthsPerBar = 2 * style.beatsPerBar;
    auto place = [&](Track& track, int fromBar, int toBar, int atBar) {
        for (const Slot& s : phrase)
        {
            const int bar = s.position / eighthsPerBar;
            if (s.rest || bar < fromBar || bar >= toBar)
                continue;
            const float beat = static_cast<float>(atBar * style.beatsPerBar)
                               + 0.5f * static_cast<float>(s.position - fromBar * eighthsPerBar);
            const bool strong = s.position % 4 == 0;
            track.notes.push_back({beat, 0.5f * s.length * 0.92f, degreeToMidi(style, s.degree, style.melodyOctave),
                                   jitter(random, strong ? 0.85f : 0.7f)});
        }
    };
    const int phraseBars = std::min(8, style.bars - style.introBars);
    place(main, 0, phraseBars, style.introBars);
    // Whatever bars are left hear the second half of the phrase again.
    for (int bar = style.introBars + phraseBars; bar < style.bars; bar += 4)
        place(answer, 4, 4 + std::min(4, style.bars - bar), bar);
    song.tracks.push_back(std::move(main));
    if (!answer.notes.empty())
        song.tracks.push_back(std::move(answer));
}

void drumTracks(const Style& style, Random& random, Song& song)
{
    for (const DrumPart& part : style.drums)
    {
        const float reverb = part.instrument == Instrument::Kick ? 0.05f : 0.12f;
        Track track{part.instrument, part.gain, part.pan, reverb, {}};
        for (int bar = part.fromBar; bar < style.bars; ++bar)
        {
            const std::string& pattern = bar == style.bars - 1 && !part.fill.empty() ? part.fill : part.pattern;
            if (pattern.empty())
                continue;
            const float step = static_cast<float>(style.beatsPerBar) / static_cast<float>(pattern.size());
            for (std::size_t i = 0; i < pattern.size(); ++i)
            {
                float velocity = 0.f;
                float length = step;
                switch (pattern[i])
                {
                case 'X': velocity = 1.f; break;
                case 'x': velocity = 0.75f; break;
                case 'o': velocity = 0.45f; break;
                case 'O': // open hi-hat
                    velocity = 0.7f;
                    length = 1.f;
                    break;
                default: continue;
                }
                track.notes.push_back(
                    {bar * style.beatsPerBar + step * i, length, part.midi, jitter(random, velocity)});
            }
        }
        song.tracks.push_back(std::move(track));
    }
}

void ambienceTracks(const Style& style, Random& random, Song& song)
{
    const float total = static_cast<float>(style.bars * style.beatsPerBar);
    if (style.drips > 0.f)
    {
        Track sides[3] = {{Instrument::Drip, 0.5f, -0.6f, 0.7f, {}},
                          {Instrument::Drip, 0.5f, 0.1f, 0.7f, {}},
                          {Instrument::Drip, 0.5f, 0.7f, 0.7f, {}}};
        for (int bar = 0; bar < style.bars; ++bar)
        {
            const int count =
                static_cast<int>(style.drips) + (random.chance(style.drips - std::floor(style.drips)) ? 1 : 0);
            for (int i = 0; i < count; ++i)
            {
                const float beat = bar * style.beatsPerBar + random.range(0.f, static_cast<float>(style.beatsPerBar));
                sides[random.below(3)].notes.push_back(
                    {beat, 0.1f, random.range(86.f, 98.f), random.range(0.35f, 0.8f)});
            }
        }
        for (Track& side : sides)
            if (!side.notes.empty())
                song.tracks.push_back(std::move(side));
    }
    if (style.wind > 0.f)
        song.tracks.push_back({Instrument::Wind, style.wind, 0.f, 0.3f, {{0.f, total, 60.f, 0.8f}}});
    if (style.drone > 0.f)
        song.tracks.push_back(
            {Instrument::Drone, style.drone, 0.f, 0.3f, {{0.f, total, static_cast<float>(style.root - 12), 0.8f}}});
}
} // namespace

float degreeToMidi(const Style& style, int degree, int octave)
{
    const int size = static_cast<int>(style.scale.size());
    return static_cast<float>(style.root + 12 * octave + 12 * floorDiv(degree, size)
                              + style.scale[static_cast<std::size_t>(floorMod(degree, size))]);
}

Song compose(const Style& style)
{
    Song song;
    song.bpm = style.bpm;
    song.beatsPerBar = style.beatsPerBar;
    song.bars = style.bars;
    song.reverbRoom = style.reverbRoom;
    song.loudness = style.loudness;
    song.seed = style.seed;
    Random random(style.seed);
    // A part that is switched off draws nothing, so switching it on changes the random choices of
    // the parts built after it, but not of those before. Reordering these calls would alter
    // existing songs in the same way.
    if (style.harmonyPattern != HarmonyPattern::None)
        song.tracks.push_back(harmonyTrack(style, random));
    if (style.bassPattern != BassPattern::None)
        song.tracks.push_back(bassTrack(style, random));
    if (style.arpPattern != ArpPattern::None)
        song.tracks.push_back(arpTrack(style, random));
    melodyTracks(style, random, song);
    drumTracks(style, random, song);
    ambienceTracks(style, random, song);
    // The style's wet level scales every send.
    for (Track& track : song.tracks)
        track.reverb *= style.reverbWet / 0.25f;
    return song;
}
} // namespace Synth
