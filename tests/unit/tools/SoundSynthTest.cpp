#include "Composer.hpp"
#include "Dsp.hpp"
#include "Effects.hpp"
#include "Music.hpp"
#include "SoundFile.hpp"
#include "TestFiles.hpp"
#include "Tunes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace
{
using namespace Synth;

// Largest step between neighbouring samples, ignoring the first and last.
float largestStep(const Mono& samples)
{
    // The step from the last sample back to the first is not included, which is what lets the song
    // test compare the loop's seam with this value. Fewer than two samples give 0.
    float step = 0.f;
    for (std::size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
    return step;
}

// Sorts the step sizes and picks the one at the given fraction: with 10000 samples there are 9999
// steps, and 0.99 selects index 9898. Needs at least two samples, so that there is a step to pick.
float stepPercentile(const Mono& samples, double fraction)
{
    std::vector<float> steps;
    for (std::size_t i = 1; i < samples.size(); ++i)
        steps.push_back(std::fabs(samples[i] - samples[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps[static_cast<std::size_t>(fraction * static_cast<double>(steps.size() - 1))];
}

// Energy of one frequency (Goertzel).
double energyAt(const Mono& samples, double frequency, double sampleRate)
{
    // The recurrence resonates at the wanted frequency and carries only its last two values, from
    // which the final expression gives the squared magnitude. It is not normalised and grows with
    // the length of the buffer, so results are only meaningful as ratios over the same samples.
    const double coefficient = 2.0 * std::cos(TwoPi * frequency / sampleRate);
    double previous = 0.0;
    double older = 0.0;
    for (float s : samples)
    {
        const double current = s + coefficient * previous - older;
        older = previous;
        previous = current;
    }
    return previous * previous + older * older - coefficient * previous * older;
}

// Computes each sample from its index rather than by adding up a phase, so rounding errors do not
// build up over long buffers.
Mono sine(double frequency, double sampleRate, std::size_t frames)
{
    Mono out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = static_cast<float>(std::sin(TwoPi * frequency * static_cast<double>(i) / sampleRate));
    return out;
}

TEST(SynthEnvelope, AdsrShape)
{
    const Envelope shape = Envelope::adsr(0.1f, 0.2f, 0.5f, 1.f, 0.4f);
    struct Case
    {
        float time;
        float level;
    };
    const Case cases[] = {{-1.f, 0.f},  {0.f, 0.f},  {0.05f, 0.5f}, {0.1f, 1.f}, {0.2f, 0.75f},
                          {0.3f, 0.5f}, {1.f, 0.5f}, {1.2f, 0.25f}, {1.4f, 0.f}, {9.f, 0.f}};
    for (const Case& c : cases)
        EXPECT_NEAR(shape.at(c.time), c.level, 1e-5f) << "at " << c.time;
    EXPECT_FLOAT_EQ(shape.length(), 1.4f);
}

TEST(SynthEnvelope, GateShorterThanAttackAndDecayStillReleasesToZero)
{
    // The gate of 0.05 ends inside the attack, yet the peak at 0.1 must still be reached. Attack
    // and decay take 0.3 together, so with a release of 0.1 the envelope has to be at zero by 0.4.
    const Envelope shape = Envelope::adsr(0.1f, 0.2f, 0.5f, 0.05f, 0.1f);
    EXPECT_NEAR(shape.at(0.1f), 1.f, 1e-5f);
    EXPECT_NEAR(shape.at(0.4f), 0.f, 1e-5f);
}

TEST(SynthBuffers, FadeEdgesZeroesBothEndsAndKeepsTheMiddle)
{
    Mono samples(100, 0.8f);
    fadeEdges(samples, 10, 20);
    EXPECT_EQ(samples.front(), 0.f);
    EXPECT_EQ(samples.back(), 0.f);
    EXPECT_FLOAT_EQ(samples[50], 0.8f);
    EXPECT_LT(samples[5], 0.8f);
    EXPECT_LT(samples[90], 0.8f);
    // Fades never amplify.
    for (float s : samples)
        EXPECT_LE(s, 0.8f);
    // Buffers shorter than the fades themselves must still begin and end at zero; with one sample,
    // front and back are the same element.
    for (std::size_t size : {1u, 2u, 3u})
    {
        Mono tiny(size, 1.f);
        fadeEdges(tiny, 10, 10);
        EXPECT_EQ(tiny.front(), 0.f);
        EXPECT_EQ(tiny.back(), 0.f);
    }
}

TEST(SynthBuffers, MixCircularWrapsPastTheEnd)
{
    Mono loop(10, 0.f);
    // Six samples from offset 7 in a loop of ten land on indices 7, 8, 9, 0, 1 and 2, each scaled
    // by 0.5.
    mixCircular(loop, Mono(6, 1.f), 7, 0.5f);
    const Mono expected = {0.5f, 0.5f, 0.5f, 0.f, 0.f, 0.f, 0.f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(loop, expected);
    // An offset beyond the loop starts at the same place one lap later.
    Mono again(10, 0.f);
    mixCircular(again, Mono(6, 1.f), 17, 0.5f);
    EXPECT_EQ(again, expected);
}

TEST(SynthBuffers, MixIntoGrowsTheDestination)
{
    Mono destination(2, 1.f);
    // Three samples from offset 1 need indices 1 to 3, so two elements grow to four. Index 1
    // becomes 1 + 1 * 2 = 3, and the new ones start from zero and become 2.
    mixInto(destination, Mono(3, 1.f), 1, 2.f);
    EXPECT_EQ(destination, (Mono{1.f, 3.f, 2.f, 2.f}));
}

TEST(SynthBuffers, PcmRoundsClampsAndInterleaves)
{
    const std::vector<std::int16_t> mono = toPcm16(Mono{0.f, 0.5f, -0.5f, 1.f, -1.f, 3.f, -3.f});
    // Full scale is 32767 in both directions, so -1 gives -32767 and not -32768. Half scale is
    // 16383.5, which rounds away from zero to 16384. The outer parentheses are needed because the
    // preprocessor would split the braced list at its commas.
    EXPECT_EQ(mono, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767}));
    Stereo stereo(2);
    stereo.left = {1.f, 0.f};
    stereo.right = {0.f, -1.f};
    // Frames are written left then right, so the first frame gives 32767, 0 and the second 0,
    // -32767.
    EXPECT_EQ(toPcm16(stereo), (std::vector<std::int16_t>{32767, 0, 0, -32767}));
}

TEST(SynthBuffers, SoftLimitIsTransparentBelowTheKneeAndBoundedAbove)
{
    EXPECT_FLOAT_EQ(softLimit(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(softLimit(-0.7f), -0.7f);
    float previous = 0.7f;
    for (float x = 0.71f; x < 50.f; x *= 1.3f)
    {
        const float y = softLimit(x);
        EXPECT_GE(y, previous); // never folds back
        EXPECT_LE(y, 1.f);
        EXPECT_FLOAT_EQ(softLimit(-x), -y);
        previous = y;
    }
    EXPECT_LT(softLimit(1.f), 0.95f); // a full-scale peak is rounded off
}

TEST(SynthRandom, SameSeedSameSequenceAndValuesInRange)
{
    Random a(7);
    Random b(7);
    Random c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i)
    {
        const float x = a.uniform();
        EXPECT_EQ(x, b.uniform());
        differs = differs || x != c.uniform();
        EXPECT_GE(x, 0.f);
        EXPECT_LT(x, 1.f);
        const int k = a.below(5);
        // The result is not needed, but the draw keeps b level with a. Without it the two
        // generators would be at different points in their sequence and the next comparison would
        // fail.
        b.below(5);
        EXPECT_GE(k, 0);
        EXPECT_LT(k, 5);
    }
    EXPECT_TRUE(differs);
}

TEST(SynthOscillator, EveryWaveHasTheRequestedPitchAndStaysBounded)
{
    const float rate = 44100.f;
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square, Wave::Pulse})
    {
        Oscillator oscillator(wave);
        // One second at 44100 Hz holds exactly 441 cycles of 100 samples each, so the measured
        // tone fills a whole number of periods.
        Mono out(44100);
        for (float& s : out)
            s = oscillator.next(441.f, rate, 0.3f);
        const double at = energyAt(out, 441.0, rate);
        // The factor 1.06 is about one semitone, so the requested pitch must carry a hundred times
        // the energy of either neighbouring semitone. An oscillator running slightly sharp or flat
        // would fail here.
        EXPECT_GT(at, 100.0 * energyAt(out, 441.0 * 1.06, rate)) << static_cast<int>(wave);
        EXPECT_GT(at, 100.0 * energyAt(out, 441.0 / 1.06, rate)) << static_cast<int>(wave);
        EXPECT_LE(peak(out), 1.2f) << static_cast<int>(wave);
    }
}

TEST(SynthFilter, LowPassKeepsTheLowsAndCutsTheHighs)
{
    const float rate = 22050.f;
    // The cutoff is 500 Hz: the 100 Hz tone lies well below it and must keep its level, while the
    // 6000 Hz tone lies far above and must almost vanish. Both a mild and a more resonant setting
    // have to manage this.
    for (float q : {0.7f, 2.f})
    {
        Svf low;
        low.set(500.f, q, rate);
        Mono slow = sine(100.0, rate, 22050);
        Mono fast = sine(6000.0, rate, 22050);
        for (float& s : slow)
            s = low.lowPass(s);
        // A second filter is used because a filter carries state from sample to sample, and what
        // the slow tone left behind would colour the fast one.
        Svf again;
        again.set(500.f, q, rate);
        for (float& s : fast)
            s = again.lowPass(s);
        // Past the first moments, once the filter has settled.
        EXPECT_NEAR(peak(Mono(slow.begin() + 11025, slow.end())), 1.f, 0.1f);
        EXPECT_LT(peak(Mono(fast.begin() + 11025, fast.end())), 0.02f);
    }
}

TEST(SynthFilter, SweptCutoffStaysStable)
{
    Svf filter;
    Random random(3);
    float loudest = 0.f;
    for (int i = 0; i < 44100; ++i)
    {
        // The cutoff climbs 70 Hz per sample from 50 to just over 10000 Hz and then drops back, a
        // far harsher sweep than a steady setting. The high resonance makes a filter that gains
        // energy from such changes show it.
        filter.set(50.f + 10000.f * static_cast<float>((i * 7) % 1000) / 1000.f, 5.f, 44100.f);
        loudest = std::max(loudest, std::fabs(filter.bandPass(random.bipolar())));
    }
    EXPECT_TRUE(std::isfinite(loudest));
    EXPECT_LT(loudest, 10.f);
}

TEST(SynthReverb, TailDecaysAndWrapsRoundALoop)
{
    const float rate = 22050.f;
    Stereo loop(22050 * 2);
    loop.left[loop.frames() - 100] = 1.f; // a click just before the loop point
    loop.right[loop.frames() - 100] = 1.f;
    const Stereo wet = circularReverb(loop, rate, 0.5f, 0.5f);
    // The tail of the click is heard at the start of the next lap...
    const Mono head(wet.left.begin(), wet.left.begin() + 2205);
    EXPECT_GT(rms(head), 1e-4f);
    // ...and has died away a second later.
    const Mono later(wet.left.begin() + 22050, wet.left.begin() + 22050 + 2205);
    EXPECT_LT(rms(later), rms(head) * 0.05f);
}

TEST(SynthReverb, OneShotTailFadesToSilence)
{
    Mono click(1000, 0.f);
    click[10] = 1.f;
    addReverb(click, 22050.f, 0.9f, 0.2f, 0.5f, 0.5f);
    // A one-shot has no next lap to carry its tail, so the buffer must grow by the tail length,
    // here half a second. Its last sample must be practically zero, or playback would stop with a
    // click.
    EXPECT_EQ(click.size(), 1000u + secondsToFrames(0.5f, 22050.f));
    EXPECT_NEAR(click.back(), 0.f, 1e-6f);
}

// The names the game loads, in the order of its sound ids.
const char* const GameSoundNames[] = {"player_jump",
                                      "player_pickup",
                                      "player_drop",
                                      "player_grab",
                                      "player_release",
                                      "player_die",
                                      "player_spawn",
                                      "item_spawn",
                                      "item_despawn",
                                      "item_extra_life",
                                      "item_superjump_superspeed",
                                      "npc_die",
                                      "npc_jump",
                                      "hit_water",
                                      "block_drop",
                                      "block_drag",
                                      "exit_unlocked",
                                      "ItemNoUse",
                                      "player_damage_01",
                                      "PlayerHealthLow",
                                      "PlayerIncreaseHealth",
                                      "PowerUpDespawnSound",
                                      "PickUpKey",
                                      "PlayerNeedObject",
                                      "MegaImmunitySound",
                                      "GhostPowerSound",
                                      "PickUpFragmentAmulet",
                                      "CompletedAmulet",
                                      "Player_spring",
                                      "PlayerTeleport",
                                      "AlarmLastLife",
                                      "LevelExperienceUp",
                                      "ButtonLight",
                                      "ButtonForceField",
                                      "GameOver",
                                      "screenshot_fx"};

TEST(SynthEffects, CatalogueHoldsExactlyTheGamesSoundNames)
{
    const auto& catalogue = effectCatalogue();
    // Fatal, because the loop below indexes both lists together. The order matters as well as the
    // names, since the position is compared with the game's list.
    ASSERT_EQ(catalogue.size(), std::size(GameSoundNames));
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        EXPECT_EQ(catalogue[i].name, GameSoundNames[i]);
}

TEST(SynthEffects, EveryEffectIsCleanAudibleAndUnclipped)
{
    for (const EffectSpec& spec : effectCatalogue())
    {
        SCOPED_TRACE(spec.name);
        const Mono samples = renderEffect(spec);
        const float seconds = static_cast<float>(samples.size()) / EffectSampleRate;
        EXPECT_GT(seconds, 0.1f);
        EXPECT_LT(seconds, 5.f);
        EXPECT_NEAR(peak(samples), spec.level, 1e-4f);
        EXPECT_LT(peak(samples), PeakCeiling);
        EXPECT_GT(rms(samples), 0.02f);
        for (float s : samples)
            ASSERT_TRUE(std::isfinite(s));
        if (!spec.loops)
        {
            // Starts and stops at silence: no click when it is played or cut.
            EXPECT_EQ(samples.front(), 0.f);
            EXPECT_EQ(samples.back(), 0.f);
            const Mono tail(samples.end() - secondsToFrames(0.005f, EffectSampleRate), samples.end());
            EXPECT_LT(peak(tail), 0.05f * spec.level);
        }
    }
}

TEST(SynthEffects, RenderingIsRepeatable)
{
    for (const char* name : {"hit_water", "block_drag", "PickUpKey"})
    {
        const auto& catalogue = effectCatalogue();
        const auto spec =
            std::find_if(catalogue.begin(), catalogue.end(), [&](const EffectSpec& s) { return s.name == name; });
        ASSERT_NE(spec, catalogue.end());
        EXPECT_EQ(renderEffect(*spec), renderEffect(*spec)) << name;
    }
}

TEST(SynthEffects, DragLoopJoinsItsEndToItsStart)
{
    const auto& catalogue = effectCatalogue();
    const auto drag =
        std::find_if(catalogue.begin(), catalogue.end(), [](const EffectSpec& s) { return s.name == "block_drag"; });
    ASSERT_NE(drag, catalogue.end());
    ASSERT_TRUE(drag->loops);
    const Mono samples = renderEffect(*drag);
    // The only loop of the game: its seam must look like any other step.
    const float seam = std::fabs(samples.front() - samples.back());
    EXPECT_LE(seam, stepPercentile(samples, 0.99));
    // Not faded: a fade to silence at the seam would be heard as a pulse.
    const Mono head(samples.begin(), samples.begin() + 220);
    const Mono end(samples.end() - 220, samples.end());
    EXPECT_GT(rms(head), 0.3f * rms(samples));
    EXPECT_GT(rms(end), 0.3f * rms(samples));
}

TEST(SynthInstruments, PitchedInstrumentsSoundAtTheWrittenPitch)
{
    const float rate = 22050.f;
    const Instrument pitched[] = {Instrument::Pluck,   Instrument::Bell,  Instrument::Marimba, Instrument::Pad,
                                  Instrument::Strings, Instrument::Organ, Instrument::Choir,   Instrument::Bass,
                                  Instrument::Lead,    Instrument::Flute, Instrument::Brass,   Instrument::Drone};
    for (Instrument instrument : pitched)
    {
        for (float midi : {57.f, 69.f})
        {
            Random random(1);
            Mono note = renderNote(instrument, midi, 1.f, 0.8f, rate, random);
            note.resize(secondsToFrames(1.f, rate));
            const double f = midiToFrequency(midi);
            const double quarterTone = std::pow(2.0, 0.5 / 12.0);
            const double at = energyAt(note, f, rate);
            EXPECT_GT(at, 4.0 * energyAt(note, f * quarterTone, rate)) << static_cast<int>(instrument) << " " << midi;
            EXPECT_GT(at, 4.0 * energyAt(note, f / quarterTone, rate)) << static_cast<int>(instrument) << " " << midi;
        }
    }
}

TEST(SynthInstruments, EveryNoteEndsInSilence)
{
    // Walks the enumeration by number, which relies on its values running from 0 without gaps and
    // on Drone being the last. An instrument added after Drone would not be tested until this
    // bound is moved.
    for (int i = 0; i <= static_cast<int>(Instrument::Drone); ++i)
    {
        Random random(2);
        const Mono note = renderNote(static_cast<Instrument>(i), 60.f, 0.5f, 1.f, 22050.f, random);
        ASSERT_FALSE(note.empty()) << i;
        EXPECT_NEAR(note.back(), 0.f, 1e-6f) << i;
        EXPECT_GT(peak(note), 0.01f) << i;
        EXPECT_LT(peak(note), 2.f) << i;
    }
}

TEST(SynthSong, LoopJoinsSeamlesslyAndCarriesTailsRound)
{
    Song song;
    song.bpm = 120.f;
    song.bars = 1;
    song.loudness = 0.1f;
    // A held note that runs past the loop point, and a plain one.
    song.tracks.push_back({Instrument::Organ, 1.f, 0.f, 0.3f, {{3.f, 2.f, 60.f, 0.8f}}});
    song.tracks.push_back({Instrument::Flute, 1.f, 0.5f, 0.3f, {{0.5f, 1.f, 72.f, 0.8f}}});
    const Stereo loop = renderSong(song, 22050.f);
    ASSERT_EQ(loop.frames(), secondsToFrames(2.f, 22050.f));
    for (const Mono* channel : {&loop.left, &loop.right})
    {
        // The organ's second beat sounds at the start of the loop.
        const Mono head(channel->begin(), channel->begin() + 2205);
        EXPECT_GT(rms(head), 0.02f);
        EXPECT_LE(std::fabs(channel->front() - channel->back()), largestStep(*channel));
        EXPECT_LT(peak(*channel), PeakCeiling);
    }
    const float level = std::sqrt(0.5f * (rms(loop.left) * rms(loop.left) + rms(loop.right) * rms(loop.right)));
    EXPECT_NEAR(level, 0.1f, 0.01f);
}

TEST(SynthNotes, ParsePitchNames)
{
    struct Case
    {
        const char* name;
        float midi;
    };
    const Case cases[] = {{"C4", 60.f}, {"A4", 69.f}, {"F#3", 54.f}, {"Bb2", 46.f},
                          {"c5", 72.f}, {"C-1", 0.f}, {"B#3", 60.f}, {"Ebb4", 62.f}};
    for (const Case& c : cases)
        EXPECT_EQ(parsePitch(c.name), c.midi) << c.name;
    for (const char* bad : {"", "H4", "C", "C4x", "4"})
        EXPECT_THROW(parsePitch(bad), std::invalid_argument) << bad;
}

TEST(SynthNotes, ParseNotesAdvancesByLengthsWithRestsChordsAndAccents)
{
    // Starts at beat 4 with velocity 0.5. C4 takes one beat, the rest moves on to 5.5 without
    // adding a note, and E4 and G4 share that beat as a chord. Its length of 2 is counted once,
    // which puts A4 at 7.5. The exclamation mark raises the velocity of the chord only.
    const std::vector<Note> notes = parseNotes("C4:1 r:0.5 E4+G4:2! A4:0.5", 4.f, 0.5f);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].beat, 4.f);
    EXPECT_EQ(notes[0].midi, 60.f);
    EXPECT_EQ(notes[1].beat, 5.5f);
    EXPECT_EQ(notes[2].beat, 5.5f);
    EXPECT_EQ(notes[1].midi, 64.f);
    EXPECT_EQ(notes[2].midi, 67.f);
    EXPECT_EQ(notes[2].length, 2.f);
    EXPECT_GT(notes[1].velocity, 0.5f);
    EXPECT_EQ(notes[3].beat, 7.5f);
    EXPECT_EQ(notes[3].velocity, 0.5f);
    // A note needs both a pitch and a positive, fully numeric length; leaving out either, or
    // adding stray text, must throw rather than be skipped.
    for (const char* bad : {"C4", "C4:", ":1", "C4:0", "C4:x", "C4:1y", "Q4:1"})
        EXPECT_THROW(parseNotes(bad), std::invalid_argument) << bad;
}

bool isPercussion(Instrument instrument)
{
    switch (instrument)
    {
    case Instrument::Kick:
    case Instrument::Snare:
    case Instrument::HiHat:
    case Instrument::Tom:
    case Instrument::Timpani:
    case Instrument::HandDrum:
    case Instrument::Shaker:
    case Instrument::Clank:
    case Instrument::Drip:
    case Instrument::Wind: return true;
    default: return false;
    }
}

bool inScale(const Style& style, float midi)
{
    // The remainder in C++ keeps the sign of the dividend, so a note below the root needs the
    // extra 12: midi 36 with root 38 gives -2, then 10. The scale lists offsets from 0 to 11, and
    // a negative offset would not be found there.
    const int offset = ((static_cast<int>(midi) - style.root) % 12 + 12) % 12;
    return std::find(style.scale.begin(), style.scale.end(), offset) != style.scale.end();
}

TEST(SynthComposer, DegreesMapOntoTheScaleInBothDirections)
{
    Style style;
    style.root = 38; // D
    style.scale = Scales::Minor;
    struct Case
    {
        int degree;
        int octave;
        float midi;
    };
    const Case cases[] = {{0, 0, 38.f},  {2, 0, 41.f},  {6, 0, 48.f},  {7, 0, 50.f},
                          {-1, 0, 36.f}, {-7, 0, 26.f}, {-8, 1, 36.f}, {9, 1, 65.f}};
    for (const Case& c : cases)
        EXPECT_EQ(degreeToMidi(style, c.degree, c.octave), c.midi) << c.degree << " " << c.octave;
}

TEST(SynthComposer, EveryTuneStaysInItsKeyAndInsideItsLoop)
{
    for (const TuneSpec& tune : tuneCatalogue())
    {
        SCOPED_TRACE(tune.path);
        const Style style = tune.style();
        const Song song = compose(style);
        EXPECT_GE(song.seconds(), 25.f);
        EXPECT_LE(song.seconds(), 60.f);
        ASSERT_FALSE(song.tracks.empty());
        for (const Track& track : song.tracks)
        {
            for (const Note& note : track.notes)
            {
                EXPECT_GE(note.beat, 0.f);
                EXPECT_LT(note.beat, song.beats());
                EXPECT_GT(note.length, 0.f);
                EXPECT_GT(note.velocity, 0.f);
                EXPECT_LE(note.velocity, 1.f);
            }
        }
        // Every pitched part keeps to the scale; a written tune may leave it
        // on purpose.
        for (const Track& track : song.tracks)
        {
            if (isPercussion(track.instrument) || (!style.melodyNotes.empty() && track.instrument == style.melody))
                continue;
            for (const Note& note : track.notes)
                EXPECT_TRUE(inScale(style, note.midi))
                    << static_cast<int>(track.instrument) << " " << note.midi << " at beat " << note.beat;
        }
    }
}

TEST(SynthComposer, GeneratedPhraseEndsOnTheTonic)
{
    Style style;
    style.bars = 12;
    style.introBars = 4;
    // Twenty seeds are tried because the melody is generated from the seed, and a single one might
    // end on the tonic by chance.
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
    {
        style.seed = seed;
        const Song song = compose(style);
        const auto melody = std::find_if(song.tracks.begin(), song.tracks.end(),
                                         [&](const Track& t) { return t.instrument == style.melody; });
        ASSERT_NE(melody, song.tracks.end());
        ASSERT_FALSE(melody->notes.empty());
        const Note& last = melody->notes.back();
        // The melody may lie in whichever octave it likes; only the distance to the root in whole
        // octaves counts. A note below the root works too, as a negative multiple of 12 also
        // leaves 0.
        EXPECT_EQ((static_cast<int>(last.midi) - style.root) % 12, 0) << "seed " << seed;
        // The first four bars are the intro, in which the melody must stay silent.
        EXPECT_GE(melody->notes.front().beat, 4.f * style.beatsPerBar);
    }
}

TEST(SynthComposer, DrumsFollowTheirPatternAndFill)
{
    Style style;
    style.bars = 2;
    // With harmony, bass and melody switched off, the snare is the only part left, so the test can
    // expect exactly one track.
    style.harmonyPattern = HarmonyPattern::None;
    style.bassPattern = BassPattern::None;
    style.melodyGain = 0.f;
    DrumPart snare;
    snare.instrument = Instrument::Snare;
    snare.pattern = "....X.......X...";
    snare.fill = "XXXX............";
    style.drums = {snare};
    const Song song = compose(style);
    ASSERT_EQ(song.tracks.size(), 1u);
    std::vector<float> beats;
    for (const Note& note : song.tracks[0].notes)
        beats.push_back(note.beat);
    // Sixteen characters make a bar of four beats, so each is a quarter of a beat: positions 4 and
    // 12 give beats 1 and 3. In the second and last bar the fill replaces the pattern, giving 4 to
    // 4.75 and no hits on beats 5 and 7.
    EXPECT_EQ(beats, (std::vector<float>{1.f, 3.f, 4.f, 4.25f, 4.5f, 4.75f}));
}

TEST(SynthTunes, CatalogueHoldsTheMenuGameOverAndFifteenThemes)
{
    std::set<std::string> paths;
    for (const TuneSpec& tune : tuneCatalogue())
        paths.insert(tune.path);
    std::set<std::string> expected = {"sound/music/main_menu.ogg", "sound/music/game_over_died.ogg",
                                      "sound/music/game_over_end.ogg"};
    for (int i = 1; i <= 15; ++i)
        expected.insert("sound/themes/theme_" + std::to_string(i) + "/main.ogg");
    EXPECT_EQ(paths, expected);
    // The set above merges equal paths, so a tune listed twice would go unnoticed there. Comparing
    // the catalogue's own size with the 18 expected paths catches it.
    EXPECT_EQ(tuneCatalogue().size(), expected.size());
}

class SynthFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = tempPathForTest("quarrowind-sound-");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path m_folder;
};

TEST_F(SynthFiles, WavRoundTripKeepsEverySample)
{
    Mono samples = sine(440.0, 22050.0, 5000);
    scale(samples, 0.5f);
    const std::string path = (m_folder / "tone.wav").string();
    ASSERT_TRUE(writeSoundFile(path, samples, 22050));
    const SoundFileInfo info = inspectSoundFile(path);
    ASSERT_TRUE(info.opened);
    EXPECT_EQ(info.channels, 1u);
    EXPECT_EQ(info.sampleRate, 22050u);
    EXPECT_EQ(info.frames, 5000u);
    EXPECT_NEAR(info.peak, 0.5f, 1e-4f);
    // A sine's RMS is its amplitude divided by the root of two, here about 0.354. The 5000 frames
    // hold 99.77 cycles, not a whole number, so the tolerance is wider than the one for the peak.
    EXPECT_NEAR(info.rms, 0.5f / std::sqrt(2.f), 1e-3f);
}

TEST_F(SynthFiles, OggRoundTripKeepsLengthAndLevelAndIsRepeatable)
{
    Stereo samples(22050);
    samples.left = sine(440.0, 22050.0, 22050);
    samples.right = sine(660.0, 22050.0, 22050);
    scale(samples.left, 0.6f);
    scale(samples.right, 0.3f);
    const std::string first = (m_folder / "one" / "theme" / "main.ogg").string();
    const std::string second = (m_folder / "two" / "theme" / "main.ogg").string();
    // The folders have to exist beforehand, since writeSoundFile fails when its target folder is
    // missing. Both paths end in theme/main.ogg and differ only above that.
    std::filesystem::create_directories(m_folder / "one" / "theme");
    std::filesystem::create_directories(m_folder / "two" / "theme");
    ASSERT_TRUE(writeSoundFile(first, samples, 22050));
    ASSERT_TRUE(writeSoundFile(second, samples, 22050));
    const SoundFileInfo info = inspectSoundFile(first);
    ASSERT_TRUE(info.opened);
    EXPECT_EQ(info.channels, 2u);
    EXPECT_EQ(info.frames, 22050u);
    // Ogg Vorbis is lossy, so the peak gets a generous tolerance while the frame count must match
    // exactly. The expected 0.6 is that of the louder left channel.
    EXPECT_NEAR(info.peak, 0.6f, 0.05f);
    // The same sound under the same name gives the same bytes, whichever
    // folder the data lives in.
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    const std::string bytesA{std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>()};
    const std::string bytesB{std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(bytesA.empty());
    // Comparing inside EXPECT_TRUE keeps a failure message from printing the binary contents of
    // both files.
    EXPECT_TRUE(bytesA == bytesB);
}

TEST_F(SynthFiles, MissingFileIsReportedAsNotOpened)
{
    EXPECT_FALSE(inspectSoundFile((m_folder / "none.wav").string()).opened);
    EXPECT_FALSE(writeSoundFile((m_folder / "no-such-folder" / "x.wav").string(), Mono(10, 0.f), 22050));
}

// What the build wrote into the data folder, read back as the game reads it:
// every effect and tune peaks below -1 dBFS, so that effects over music stay
// below full scale.
TEST(SynthData, EveryGeneratedFilePeaksBelowTheCeiling)
{
    const std::filesystem::path data = std::filesystem::path(QW_TEST_FIXTURES).parent_path().parent_path() / "Data";
    if (!std::filesystem::exists(data / ".generated-sounds"))
        GTEST_SKIP() << "the build has not made the sounds";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "sound"))
    {
        const std::string extension = entry.path().extension().string();
        if (extension != ".wav" && extension != ".ogg")
            continue;
        ++files;
        const SoundFileInfo info = inspectSoundFile(entry.path().string());
        ASSERT_TRUE(info.opened) << entry.path();
        EXPECT_LT(info.peak, PeakCeiling) << entry.path();
    }
    EXPECT_EQ(files, effectCatalogue().size() + tuneCatalogue().size());
}
} // namespace
