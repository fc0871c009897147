#include "Effects.hpp"

#include <algorithm>
#include <cmath>

namespace Synth
{
namespace
{
// An effect's voices need only the time.
template <class Voice>
Mono synthesise(float seconds, float sampleRate, Voice voice)
{
    // The wrapper refers to the voice instead of copying it, so a mutable voice runs on one set of
    // phases and filter states from the first sample to the last. The last 0.03 s fade out, or a
    // quarter of the sound if that is shorter.
    return renderVoice(seconds, sampleRate, 0.03f, [&voice](std::size_t, float t) { return voice(t); });
}

void applyEnvelope(Mono& samples, const Envelope& shape, float sampleRate)
{
    // Samples past the shape's last point are multiplied by its last level, so a shape that ends
    // at 0 silences the rest.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] *= shape.at(static_cast<float>(i) / sampleRate);
}

void addAt(Mono& destination, const Mono& source, float time, float sampleRate, float gain = 1.f)
{
    // mixInto grows the destination, so layers may be added in any order of time and an empty
    // buffer can start a sound.
    mixInto(destination, source, secondsToFrames(time, sampleRate), gain);
}

// Chooses which output of one filter step is kept. Svf works out the three together, so the choice
// does not alter its state.
enum class Pass
{
    Low,
    Band,
    High
};

float filtered(Svf::Output output, Pass pass)
{
    switch (pass)
    {
    case Pass::Low: return output.low;
    case Pass::Band: return output.band;
    case Pass::High: return output.high;
    }
    return output.low;
}

// Filtered noise whose cutoff slides exponentially over the sound.
Mono noiseBurst(float seconds, float sampleRate, std::uint64_t seed, Pass pass, float cutoffFrom, float cutoffTo,
                float q, float attack, float decay)
{
    Random random(seed);
    Svf filter;
    // Long enough for the decay to reach -60 dB.
    const float length = std::max(seconds, attack + 6.9f * decay);
    // The generator and filter are copied into the voice, which is mutable so that they advance
    // there. For seconds 0.15, attack 0.01 and decay 0.04 the buffer lasts 0.286 s.
    return synthesise(length, sampleRate, [=](float t) mutable {
        // The slide is timed by seconds, not by the longer buffer; past that point expSweep holds
        // cutoffTo while the decay runs out.
        filter.set(expSweep(cutoffFrom, cutoffTo, t / seconds), q, sampleRate);
        return filtered(filter.process(random.bipolar()), pass) * percussive(t, attack, decay);
    });
}

// Sine whose pitch falls (or rises) exponentially: kicks, thuds, pops.
Mono thud(float from, float to, float sweep, float decay, float seconds, float sampleRate)
{
    // Phase in turns, summed sample by sample. Computing it as frequency times time would be wrong
    // while the frequency moves.
    double phase = 0.0;
    return synthesise(std::max(seconds, 6.9f * decay), sampleRate, [=](float t) mutable {
        const float value = sineTurns(phase);
        phase += expSweep(from, to, t / sweep) / sampleRate;
        return value * percussive(t, 0.001f, decay);
    });
}

// Two-operator FM bell; an inharmonic ratio gives the metallic shimmer.
Mono bell(float frequency, float seconds, float sampleRate, float decay, float ratio = 3.5f, float index = 2.5f)
{
    double carrier = 0.0;
    double modulator = 0.0;
    return synthesise(std::max(seconds, 6.9f * decay), sampleRate, [=](float t) mutable {
        // The modulation dies twice as fast as the loudness, so a bright strike settles into a
        // nearly pure tone.
        const float depth = index * std::exp(-t / (decay * 0.5f));
        // The index is in radians and sineTurns wants turns: 2.5 becomes about 0.4.
        const float value = sineTurns(carrier + sineTurns(modulator) * depth / TwoPi);
        carrier += frequency / sampleRate;
        modulator += frequency * ratio / sampleRate;
        return value * percussive(t, 0.002f, decay);
    });
}

// Struck metal: inharmonic partials, the high ones dying first.
Mono metal(float base, float seconds, float sampleRate, float decay)
{
    static const float ratios[] = {1.f, 2.32f, 4.25f, 6.63f, 9.38f};
    static const float gains[] = {1.f, 0.7f, 0.5f, 0.35f, 0.2f};
    double phases[5] = {0.0, 0.1, 0.3, 0.6, 0.8};
    return synthesise(std::max(seconds, 6.9f * decay), sampleRate, [=](float t) mutable {
        float sum = 0.f;
        for (int k = 0; k < 5; ++k)
        {
            const float frequency = base * ratios[k];
            // Partials close to half the sample rate are left out, since they would fold back as
            // false tones. At 44100 Hz a base of 2600 loses its fifth partial at 24388 Hz. The
            // factor 1 + 0.8k makes that one die 4.2 times as fast as the first.
            if (frequency < sampleRate * 0.45f)
                sum += sineTurns(phases[k]) * gains[k] * std::exp(-t * (1.f + k * 0.8f) / decay);
            phases[k] += frequency / sampleRate;
        }
        return sum * std::min(1.f, t / 0.0005f);
    });
}

// A held tone with vibrato and an ADSR shape; the workhorse of the jingles.
Mono note(Wave wave, float midi, float seconds, float sampleRate, float attack, float decay, float sustain,
          float release, float vibratoDepth = 0.f, float cutoff = 6000.f)
{
    Oscillator oscillator(wave);
    Svf filter;
    filter.set(cutoff, 0.7f, sampleRate);
    // The gate lasts seconds and the release comes on top, hence the longer buffer below. Attack
    // plus decay should fit inside seconds, or adsr puts the release off and the buffer ends
    // first.
    const Envelope shape = Envelope::adsr(attack, decay, sustain, seconds, release);
    const float frequency = midiToFrequency(midi);
    return synthesise(seconds + release, sampleRate, [=](float t) mutable {
        // Vibrato grows over the first 0.15 s, so the note starts in tune. A depth of 0.006 swings
        // the pitch by 0.6 percent, 5.5 times a second.
        const float vibrato = 1.f + vibratoDepth * std::min(1.f, t / 0.15f) * sineTurns(5.5 * t);
        return filter.lowPass(oscillator.next(frequency * vibrato, sampleRate, 0.3f)) * shape.at(t);
    });
}

// Arcade power-up: a pulse climbing (or falling) in semitone steps.
Mono stepSweep(float fromMidi, float stepSemitones, float stepSeconds, float seconds, float sampleRate,
               float cutoffFrom, float cutoffTo)
{
    Oscillator pulse(Wave::Pulse);
    Oscillator octave(Wave::Triangle);
    Svf filter;
    return synthesise(seconds, sampleRate, [=](float t) mutable {
        const float step = std::floor(t / stepSeconds);
        const float frequency = midiToFrequency(fromMidi + step * stepSemitones);
        filter.set(expSweep(cutoffFrom, cutoffTo, t / seconds), 1.2f, sampleRate);
        const float width = 0.3f + 0.15f * sineTurns(3.0 * t);
        const float value =
            pulse.next(frequency, sampleRate, width) * 0.7f + octave.next(frequency * 2.f, sampleRate) * 0.3f;
        const float gate = std::min(1.f, (t - step * stepSeconds) / 0.002f);
        return filter.lowPass(value) * (0.6f + 0.4f * gate);
    });
}

Mono playerJump(float sr)
{
    Oscillator pulse(Wave::Pulse);
    Svf filter;
    filter.set(3200.f, 0.7f, sr);
    Mono out = synthesise(0.26f, sr, [=](float t) mutable {
        const float value = pulse.next(expSweep(260.f, 780.f, t / 0.16f), sr, 0.25f);
        return filter.lowPass(value) * percussive(t, 0.004f, 0.08f);
    });
    // The numbers from 101 up are noise seeds. They differ from one use to the next, so layers
    // played together are not copies of the same noise.
    addAt(out, noiseBurst(0.15f, sr, 101, Pass::Band, 1500.f, 4500.f, 1.f, 0.01f, 0.04f), 0.f, sr, 0.5f);
    // Reverb goes last: it needs the finished mix, and it lengthens the buffer by the tail.
    addReverb(out, sr, 0.3f, 0.5f, 0.12f, 0.15f);
    return out;
}

Mono playerPickup(float sr)
{
    Oscillator low(Wave::Triangle);
    Oscillator high(Wave::Sine);
    Mono out = synthesise(0.3f, sr, [=](float t) mutable {
        const float a = low.next(expSweep(180.f, 360.f, t / 0.12f), sr) * percussive(t, 0.005f, 0.09f);
        const float b =
            high.next(expSweep(360.f, 720.f, (t - 0.05f) / 0.12f), sr) * percussive(t - 0.05f, 0.005f, 0.08f);
        return a + 0.6f * b;
    });
    addAt(out, noiseBurst(0.12f, sr, 102, Pass::Low, 900.f, 500.f, 0.8f, 0.003f, 0.04f), 0.f, sr, 0.8f);
    addReverb(out, sr, 0.3f, 0.5f, 0.12f, 0.15f);
    return out;
}

Mono playerDrop(float sr)
{
    Oscillator tone(Wave::Triangle);
    Mono out = synthesise(0.28f, sr, [=](float t) mutable {
        return tone.next(expSweep(440.f, 160.f, t / 0.18f), sr) * percussive(t, 0.004f, 0.1f);
    });
    addAt(out, thud(120.f, 60.f, 0.08f, 0.07f, 0.25f, sr), 0.06f, sr, 0.8f);
    addAt(out, noiseBurst(0.2f, sr, 103, Pass::Band, 2500.f, 600.f, 0.9f, 0.02f, 0.05f), 0.f, sr, 0.4f);
    addReverb(out, sr, 0.3f, 0.5f, 0.12f, 0.15f);
    return out;
}

// Stone grinding on stone: band-limited noise broken into rough grains.
float grind(Random& random, Svf& band, Svf& body, float& grain, float t)
{
    // A new grain starts with odds of 0.004 per sample, about 176 a second at 44100 Hz, and the
    // decay below halves it in some 1400 samples. Both count samples, so another rate changes the
    // texture.
    if (random.chance(0.004f))
        grain = random.range(0.4f, 1.f);
    grain *= 0.9995f;
    const float n = random.bipolar();
    // Two slow sines multiplied give an uneven flutter between 0.1 and 1.
    const float roughness = 0.55f + 0.45f * sineTurns(23.0 * t) * sineTurns(7.0 * t + 0.25);
    return (band.bandPass(n) * 0.8f + body.lowPass(n) * 0.5f) * (roughness * 0.7f + grain * 0.6f);
}

Mono playerGrab(float sr)
{
    Random random(104);
    Svf band;
    Svf body;
    band.set(420.f, 1.4f, sr);
    body.set(160.f, 0.7f, sr);
    float grain = 0.f;
    Mono out = synthesise(
        0.5f, sr, [&](float t) { return grind(random, band, body, grain, t) * percussive(t, 0.03f, 0.08f) * 1.6f; });
    addAt(out, noiseBurst(0.02f, sr, 105, Pass::High, 2500.f, 2500.f, 0.7f, 0.0005f, 0.004f), 0.f, sr, 0.9f);
    addAt(out, thud(110.f, 80.f, 0.05f, 0.06f, 0.2f, sr), 0.f, sr, 0.6f);
    addReverb(out, sr, 0.3f, 0.5f, 0.1f, 0.12f);
    return out;
}

Mono playerRelease(float sr)
{
    Mono out = noiseBurst(0.22f, sr, 106, Pass::Band, 2000.f, 600.f, 1.2f, 0.02f, 0.06f);
    addAt(out, thud(200.f, 140.f, 0.05f, 0.04f, 0.12f, sr), 0.f, sr, 0.4f);
    return out;
}

Mono playerDie(float sr)
{
    Mono out;
    const float notes[] = {76.f, 72.f, 69.f, 64.f};
    for (int i = 0; i < 3; ++i)
        addAt(out, note(Wave::Square, notes[i], 0.12f, sr, 0.004f, 0.05f, 0.7f, 0.05f, 0.f, 2500.f), i * 0.13f, sr,
              0.5f);
    // The last note sags a semitone while its vibrato widens.
    Oscillator last(Wave::Square);
    Oscillator under(Wave::Triangle);
    Svf filter;
    filter.set(2000.f, 0.7f, sr);
    const Envelope shape{{0.f, 0.f}, {0.01f, 1.f}, {0.3f, 0.8f}, {0.8f, 0.f}};
    Mono tail = synthesise(0.8f, sr, [=](float t) mutable {
        const float bend = midiToFrequency(notes[3] - std::min(1.f, t / 0.6f));
        const float vibrato = 1.f + 0.012f * std::min(1.f, t / 0.4f) * sineTurns(6.0 * t);
        const float value = last.next(bend * vibrato, sr) * 0.6f + under.next(bend * 0.5f * vibrato, sr) * 0.5f;
        return filter.lowPass(value) * shape.at(t);
    });
    addAt(out, tail, 0.39f, sr, 0.55f);
    addAt(out, thud(90.f, 45.f, 0.1f, 0.18f, 0.5f, sr), 0.f, sr, 0.7f);
    addReverb(out, sr, 0.5f, 0.5f, 0.25f, 0.4f);
    return out;
}

Mono playerSpawn(float sr)
{
    Mono out = noiseBurst(0.5f, sr, 107, Pass::Band, 400.f, 6000.f, 1.5f, 0.25f, 0.1f);
    // Scaled before the bells are mixed in, so the noise alone gets quieter.
    scale(out, 0.25f);
    const float notes[] = {72.f, 76.f, 79.f, 84.f, 88.f};
    for (int i = 0; i < 5; ++i)
        addAt(out, bell(midiToFrequency(notes[i]), 0.55f, sr, 0.25f, 2.f, 1.5f), 0.08f + i * 0.06f, sr, 0.45f);
    addReverb(out, sr, 0.6f, 0.4f, 0.35f, 0.5f);
    return out;
}

Mono itemSpawn(float sr)
{
    Mono out = thud(600.f, 1300.f, 0.04f, 0.05f, 0.15f, sr);
    scale(out, 0.6f);
    addAt(out, bell(midiToFrequency(91.f), 0.4f, sr, 0.18f), 0.04f, sr, 0.5f);
    addAt(out, bell(midiToFrequency(98.f), 0.4f, sr, 0.16f), 0.11f, sr, 0.4f);
    addAt(out, noiseBurst(0.3f, sr, 108, Pass::High, 6000.f, 9000.f, 0.7f, 0.02f, 0.07f), 0.03f, sr, 0.15f);
    addReverb(out, sr, 0.5f, 0.4f, 0.25f, 0.35f);
    return out;
}

Mono itemDespawn(float sr)
{
    Mono out = noiseBurst(0.25f, sr, 109, Pass::Band, 1600.f, 700.f, 1.f, 0.005f, 0.07f);
    scale(out, 0.6f);
    Oscillator fall(Wave::Sine);
    addAt(out,
          synthesise(0.35f, sr,
                     [=](float t) mutable {
                         return fall.next(expSweep(1300.f, 380.f, t / 0.3f), sr) * percussive(t, 0.005f, 0.1f);
                     }),
          0.f, sr, 0.5f);
    addAt(out, bell(midiToFrequency(98.f), 0.3f, sr, 0.12f), 0.f, sr, 0.3f);
    addAt(out, bell(midiToFrequency(91.f), 0.3f, sr, 0.12f), 0.07f, sr, 0.3f);
    addReverb(out, sr, 0.4f, 0.5f, 0.2f, 0.3f);
    return out;
}

Mono itemExtraLife(float sr)
{
    Mono out;
    const float run[] = {72.f, 76.f, 79.f, 84.f};
    for (int i = 0; i < 4; ++i)
        addAt(out, note(Wave::Square, run[i], 0.07f, sr, 0.003f, 0.03f, 0.8f, 0.03f, 0.f, 4000.f), i * 0.08f, sr,
              0.35f);
    for (float midi : {84.f, 88.f, 91.f})
        addAt(out, note(Wave::Pulse, midi, 0.4f, sr, 0.005f, 0.1f, 0.6f, 0.25f, 0.006f, 3500.f), 0.33f, sr, 0.25f);
    addReverb(out, sr, 0.5f, 0.4f, 0.25f, 0.4f);
    return out;
}

Mono itemSuperJump(float sr)
{
    Mono out = stepSweep(55.f, 2.f, 0.035f, 0.7f, sr, 600.f, 6000.f);
    const Envelope shape{{0.f, 0.f}, {0.01f, 1.f}, {0.55f, 0.9f}, {0.7f, 0.f}};
    // stepSweep has no decay of its own, so the fall comes from this shape. It is applied before
    // the noise goes in, which brings its own decay.
    applyEnvelope(out, shape, sr);
    addAt(out, noiseBurst(0.6f, sr, 110, Pass::Band, 500.f, 7000.f, 2.f, 0.3f, 0.15f), 0.f, sr, 0.2f);
    addReverb(out, sr, 0.4f, 0.4f, 0.2f, 0.3f);
    return out;
}

Mono npcDie(float sr)
{
    Mono out = noiseBurst(0.2f, sr, 111, Pass::Low, 2500.f, 400.f, 0.9f, 0.002f, 0.05f);
    Oscillator squeal(Wave::Saw);
    Svf filter;
    filter.set(2200.f, 0.9f, sr);
    addAt(out,
          synthesise(0.35f, sr,
                     [=](float t) mutable {
                         const float wobble = 1.f + 0.04f * sineTurns(18.0 * t);
                         return filter.lowPass(squeal.next(expSweep(700.f, 110.f, t / 0.3f) * wobble, sr))
                                * percussive(t, 0.01f, 0.1f);
                     }),
          0.02f, sr, 0.5f);
    addAt(out, thud(90.f, 40.f, 0.1f, 0.1f, 0.3f, sr), 0.f, sr, 0.8f);
    addReverb(out, sr, 0.3f, 0.5f, 0.12f, 0.2f);
    return out;
}

Mono npcJump(float sr)
{
    Oscillator tone(Wave::Sine);
    Oscillator edge(Wave::Triangle);
    Mono out = synthesise(0.2f, sr, [=](float t) mutable {
        const float frequency = expSweep(170.f, 420.f, t / 0.1f) * (1.f + 0.03f * sineTurns(25.0 * t));
        return (tone.next(frequency, sr) * 0.7f + edge.next(frequency, sr) * 0.3f) * percussive(t, 0.003f, 0.06f);
    });
    addAt(out, noiseBurst(0.03f, sr, 112, Pass::Band, 1800.f, 1800.f, 1.f, 0.001f, 0.008f), 0.f, sr, 0.4f);
    addReverb(out, sr, 0.3f, 0.5f, 0.1f, 0.12f);
    return out;
}

Mono hitWater(float sr)
{
    Mono out = noiseBurst(0.4f, sr, 113, Pass::Low, 3500.f, 500.f, 0.9f, 0.004f, 0.09f);
    addAt(out, noiseBurst(0.3f, sr, 114, Pass::Band, 2500.f, 4000.f, 0.8f, 0.01f, 0.06f), 0.f, sr, 0.3f);
    addAt(out, thud(150.f, 320.f, 0.06f, 0.06f, 0.2f, sr), 0.f, sr, 0.6f);
    // Bubbles: tiny rising chirps after the impact.
    Random random(115);
    for (int i = 0; i < 14; ++i)
    {
        // Start, pitch and gain are drawn in this order from one generator. Another draw in
        // between would change all bubbles after it.
        const float start = random.range(0.04f, 0.55f);
        const float base = random.range(500.f, 1400.f);
        addAt(out, thud(base, base * 1.7f, 0.025f, 0.025f, 0.08f, sr), start, sr, random.range(0.15f, 0.35f));
    }
    addReverb(out, sr, 0.5f, 0.5f, 0.2f, 0.3f);
    return out;
}

Mono blockDrop(float sr)
{
    Mono out = thud(95.f, 42.f, 0.12f, 0.2f, 0.6f, sr);
    addAt(out, noiseBurst(0.08f, sr, 116, Pass::Low, 2500.f, 1200.f, 0.7f, 0.0005f, 0.02f), 0.f, sr, 0.7f);
    addAt(out, thud(230.f, 160.f, 0.05f, 0.04f, 0.15f, sr), 0.f, sr, 0.4f);
    // Grit settling after the hit.
    Random random(117);
    Svf filter;
    filter.set(700.f, 0.8f, sr);
    addAt(out,
          synthesise(0.3f, sr,
                     [&](float t) {
                         const float crackle = random.chance(0.02f) ? random.bipolar() * 3.f : random.bipolar() * 0.4f;
                         return filter.lowPass(crackle) * percussive(t, 0.005f, 0.08f);
                     }),
          0.01f, sr, 0.6f);
    addReverb(out, sr, 0.5f, 0.6f, 0.22f, 0.3f);
    return out;
}

// One second of stone scraping that repeats without a seam: the noise is
// filtered as if it had been playing in a loop, and every slow wobble runs a
// whole number of times per lap.
Mono blockDrag(float sr)
{
    const std::size_t frames = secondsToFrames(1.f, sr);
    const float lap = static_cast<float>(frames) / sr;
    Random random(118);
    Mono noise(frames);
    for (float& n : noise)
        n = random.bipolar();
    // Grains of grit, wrapped around the loop point.
    Mono grit(frames, 0.f);
    for (int i = 0; i < 40; ++i)
    {
        const std::size_t start = static_cast<std::size_t>(random.below(static_cast<int>(frames)));
        const float strength = random.range(0.3f, 1.f);
        const std::size_t length = secondsToFrames(random.range(0.01f, 0.04f), sr);
        Mono grain(length);
        for (std::size_t k = 0; k < length; ++k)
            grain[k] = strength * static_cast<float>(std::sin(Pi * static_cast<double>(k) / length));
        mixCircular(grit, grain, start);
    }
    Svf band;
    Svf body;
    Svf top;
    band.set(380.f, 1.2f, sr);
    body.set(140.f, 0.7f, sr);
    top.set(2200.f, 0.7f, sr);
    Mono out(frames);
    for (int pass = 0; pass < 2; ++pass)
    {
        for (std::size_t i = 0; i < frames; ++i)
        {
            const float t = static_cast<float>(i) / sr;
            // 23, 7 and 3 whole cycles per lap.
            const float roughness = 0.6f + 0.25f * sineTurns(23.0 * t / lap) + 0.15f * sineTurns(7.0 * t / lap + 0.3)
                                    + 0.1f * sineTurns(3.0 * t / lap);
            const float n = noise[i];
            out[i] = top.lowPass((band.bandPass(n) * 0.9f + body.lowPass(n) * 0.6f) * (roughness + grit[i] * 0.8f));
        }
    }
    // No offset: a loop cannot be faded, and an offset would thump at start and stop.
    removeMean(out);
    return out;
}

Mono exitUnlocked(float sr)
{
    Random random(119);
    Svf rumble;
    rumble.set(220.f, 0.8f, sr);
    const Envelope shape{{0.f, 0.f}, {0.1f, 1.f}, {0.7f, 0.8f}, {0.95f, 0.f}};
    Mono out = synthesise(0.95f, sr, [&](float t) {
        const float roughness = 0.6f + 0.4f * sineTurns(17.0 * t);
        return rumble.lowPass(random.bipolar()) * roughness * shape.at(t) * 2.5f;
    });
    addAt(out, thud(110.f, 45.f, 0.1f, 0.15f, 0.5f, sr), 0.f, sr, 0.8f);
    // Heavier than the first and set at 0.8 s, inside the rumble's fade, so the movement seems to
    // stop with it.
    addAt(out, thud(100.f, 40.f, 0.1f, 0.2f, 0.6f, sr), 0.8f, sr, 0.9f);
    const float chime[] = {79.f, 83.f, 86.f, 91.f};
    for (int i = 0; i < 4; ++i)
        addAt(out, bell(midiToFrequency(chime[i]), 0.8f, sr, 0.35f, 2.f, 1.2f), 0.55f + i * 0.09f, sr, 0.35f);
    addReverb(out, sr, 0.7f, 0.5f, 0.3f, 0.6f);
    return out;
}

Mono itemNoUse(float sr)
{
    Mono out;
    for (int i = 0; i < 2; ++i)
    {
        Oscillator a(Wave::Square);
        Oscillator b(Wave::Saw);
        Svf filter;
        filter.set(1800.f, 0.8f, sr);
        addAt(out,
              synthesise(0.13f, sr,
                         [=](float t) mutable {
                             const Envelope gate{{0.f, 0.f}, {0.005f, 1.f}, {0.11f, 1.f}, {0.13f, 0.f}};
                             return filter.lowPass(a.next(110.f, sr) * 0.6f + b.next(117.f, sr) * 0.5f) * gate.at(t);
                         }),
              i * 0.18f, sr);
    }
    addReverb(out, sr, 0.3f, 0.5f, 0.08f, 0.1f);
    return out;
}

Mono playerDamage(float sr)
{
    Oscillator saw(Wave::Saw);
    Svf filter;
    filter.set(2500.f, 0.8f, sr);
    Mono out = synthesise(0.3f, sr, [=](float t) mutable {
        const float wobble = 1.f + 0.08f * sineTurns(30.0 * t);
        return filter.lowPass(saw.next(expSweep(620.f, 190.f, t / 0.22f) * wobble, sr)) * percussive(t, 0.003f, 0.09f);
    });
    scale(out, 0.6f);
    addAt(out, noiseBurst(0.08f, sr, 120, Pass::Band, 1200.f, 800.f, 0.8f, 0.001f, 0.025f), 0.f, sr, 0.8f);
    addAt(out, thud(130.f, 60.f, 0.08f, 0.07f, 0.25f, sr), 0.f, sr, 0.7f);
    addReverb(out, sr, 0.3f, 0.5f, 0.12f, 0.15f);
    return out;
}

Mono playerHealthLow(float sr)
{
    Mono out = thud(62.f, 45.f, 0.08f, 0.07f, 0.3f, sr);
    // Second beat 0.2 s later and softer, like the pair in a heartbeat; the two notes below share
    // these start times.
    addAt(out, thud(58.f, 42.f, 0.08f, 0.08f, 0.3f, sr), 0.2f, sr, 0.7f);
    addAt(out, note(Wave::Triangle, 81.f, 0.1f, sr, 0.005f, 0.04f, 0.6f, 0.06f), 0.f, sr, 0.3f);
    addAt(out, note(Wave::Triangle, 76.f, 0.1f, sr, 0.005f, 0.04f, 0.6f, 0.08f), 0.2f, sr, 0.25f);
    addReverb(out, sr, 0.4f, 0.5f, 0.15f, 0.2f);
    return out;
}

Mono playerIncreaseHealth(float sr)
{
    Oscillator sine(Wave::Sine);
    Oscillator tri(Wave::Triangle);
    const Envelope shape{{0.f, 0.f}, {0.03f, 1.f}, {0.35f, 0.8f}, {0.6f, 0.f}};
    Mono out = synthesise(0.6f, sr, [=](float t) mutable {
        const float frequency = expSweep(440.f, 880.f, t / 0.4f) * (1.f + 0.006f * sineTurns(6.0 * t));
        return (sine.next(frequency, sr) * 0.7f + tri.next(frequency * 2.f, sr) * 0.15f) * shape.at(t);
    });
    scale(out, 0.6f);
    const float chime[] = {84.f, 88.f, 91.f};
    for (int i = 0; i < 3; ++i)
        addAt(out, bell(midiToFrequency(chime[i]), 0.5f, sr, 0.25f, 2.f, 1.f), 0.1f + i * 0.1f, sr, 0.3f);
    addReverb(out, sr, 0.5f, 0.4f, 0.3f, 0.4f);
    return out;
}

Mono powerUpDespawn(float sr)
{
    // Counterpart of itemSuperJump: the steps go down, from 79 to 45, and the filter closes from
    // 4000 to 400 Hz.
    Mono out = stepSweep(79.f, -2.f, 0.04f, 0.7f, sr, 4000.f, 400.f);
    const Envelope shape{{0.f, 0.f}, {0.01f, 1.f}, {0.4f, 0.7f}, {0.7f, 0.f}};
    applyEnvelope(out, shape, sr);
    addReverb(out, sr, 0.4f, 0.5f, 0.2f, 0.3f);
    return out;
}

Mono pickUpKey(float sr)
{
    Mono out;
    Random random(121);
    // Uneven gaps of 0.05, 0.07 and 0.05 s, with a random pitch per hit, keep the jingle from
    // sounding mechanical.
    const float hits[] = {0.f, 0.05f, 0.12f, 0.17f};
    for (float start : hits)
        addAt(out, metal(random.range(1900.f, 2600.f), 0.3f, sr, 0.12f), start, sr, random.range(0.25f, 0.4f));
    addAt(out, bell(midiToFrequency(88.f), 0.5f, sr, 0.22f, 2.f, 1.2f), 0.22f, sr, 0.35f);
    addAt(out, bell(midiToFrequency(95.f), 0.5f, sr, 0.25f, 2.f, 1.2f), 0.3f, sr, 0.35f);
    addReverb(out, sr, 0.5f, 0.4f, 0.25f, 0.3f);
    return out;
}

Mono playerNeedObject(float sr)
{
    Mono out = note(Wave::Triangle, 67.f, 0.12f, sr, 0.01f, 0.05f, 0.7f, 0.06f, 0.f, 2500.f);
    // The second note rises like a question.
    Oscillator tone(Wave::Triangle);
    Oscillator body(Wave::Sine);
    const Envelope shape{{0.f, 0.f}, {0.015f, 1.f}, {0.2f, 0.7f}, {0.3f, 0.f}};
    addAt(out,
          synthesise(0.3f, sr,
                     [=](float t) mutable {
                         const float frequency = midiToFrequency(70.f + 3.f * std::min(1.f, t / 0.2f));
                         return (tone.next(frequency, sr) * 0.6f + body.next(frequency * 0.5f, sr) * 0.4f)
                                * shape.at(t);
                     }),
          0.2f, sr);
    addReverb(out, sr, 0.3f, 0.5f, 0.15f, 0.2f);
    return out;
}

Mono megaImmunity(float sr)
{
    const float chord[] = {72.f, 79.f, 84.f, 88.f};
    // Twelve saws, three per chord note. Their start phases differ so that their jumps do not pile
    // up at the start.
    Oscillator voices[12] = {Oscillator(Wave::Saw, 0.0),  Oscillator(Wave::Saw, 0.31), Oscillator(Wave::Saw, 0.67),
                             Oscillator(Wave::Saw, 0.12), Oscillator(Wave::Saw, 0.45), Oscillator(Wave::Saw, 0.83),
                             Oscillator(Wave::Saw, 0.27), Oscillator(Wave::Saw, 0.59), Oscillator(Wave::Saw, 0.91),
                             Oscillator(Wave::Saw, 0.05), Oscillator(Wave::Saw, 0.38), Oscillator(Wave::Saw, 0.72)};
    Svf filter;
    const Envelope shape{{0.f, 0.f}, {0.15f, 1.f}, {0.9f, 0.8f}, {1.3f, 0.f}};
    Mono out = synthesise(1.3f, sr, [&](float t) {
        filter.set(expSweep(500.f, 6000.f, t / 0.6f), 1.5f, sr);
        float sum = 0.f;
        for (int i = 0; i < 12; ++i)
        {
            // i / 3 picks the chord note and i % 3 the detuning of -0.6, 0 or +0.6 percent. Voice
            // 5 plays 79 slightly sharp.
            const float detune = 1.f + (static_cast<float>(i % 3) - 1.f) * 0.006f;
            sum += voices[i].next(midiToFrequency(chord[i / 3]) * detune, sr);
        }
        return filter.lowPass(sum / 12.f) * shape.at(t);
    });
    addAt(out, stepSweep(72.f, 1.f, 0.03f, 0.5f, sr, 2000.f, 8000.f), 0.f, sr, 0.15f);
    addReverb(out, sr, 0.7f, 0.4f, 0.4f, 0.6f);
    return out;
}

Mono ghostPower(float sr)
{
    Oscillator voice(Wave::Sine);
    Oscillator shadow(Wave::Sine);
    Random random(122);
    Svf air;
    const Envelope shape{{0.f, 0.f}, {0.25f, 1.f}, {0.8f, 0.8f}, {1.2f, 0.f}};
    const Envelope glide{{0.f, 600.f}, {0.4f, 900.f}, {1.2f, 480.f}};
    Mono out = synthesise(1.2f, sr, [&](float t) {
        const float vibrato = std::pow(2.f, 0.5f / 12.f * sineTurns(6.0 * t));
        const float frequency = glide.at(t) * vibrato;
        air.set(2000.f + 800.f * sineTurns(1.5 * t), 2.f, sr);
        const float value = voice.next(frequency, sr) * 0.7f + shadow.next(frequency * 1.414f, sr) * 0.2f
                            + air.bandPass(random.bipolar()) * 0.3f;
        return value * shape.at(t);
    });
    addReverb(out, sr, 0.85f, 0.3f, 0.45f, 0.8f);
    return out;
}

Mono pickUpFragment(float sr)
{
    Mono out;
    const float chime[] = {88.f, 92.f, 95.f, 100.f};
    for (int i = 0; i < 4; ++i)
        addAt(out, bell(midiToFrequency(chime[i]), 0.5f, sr, 0.25f, 3.5f, 1.5f), i * 0.07f, sr, 0.4f);
    addAt(out, noiseBurst(0.4f, sr, 123, Pass::High, 7000.f, 9000.f, 0.7f, 0.05f, 0.1f), 0.f, sr, 0.1f);
    addReverb(out, sr, 0.6f, 0.3f, 0.35f, 0.5f);
    return out;
}

Mono completedAmulet(float sr)
{
    Mono out;
    const float run[] = {72.f, 76.f, 79.f, 84.f};
    for (int i = 0; i < 4; ++i)
        addAt(out, bell(midiToFrequency(run[i]), 0.6f, sr, 0.3f, 2.f, 1.5f), i * 0.1f, sr, 0.4f);
    // Brass-like chord: saws whose filter opens with the swell.
    const float chord[] = {60.f, 64.f, 67.f, 72.f};
    for (int i = 0; i < 4; ++i)
    {
        Oscillator a(Wave::Saw, 0.1 * i);
        Oscillator b(Wave::Saw, 0.5 + 0.1 * i);
        Svf filter;
        const float frequency = midiToFrequency(chord[i]);
        const Envelope shape{{0.f, 0.f}, {0.08f, 1.f}, {1.1f, 0.8f}, {1.6f, 0.f}};
        addAt(out,
              synthesise(1.6f, sr,
                         [=](float t) mutable {
                             filter.set(frequency * (1.5f + 4.f * std::min(1.f, t / 0.3f)), 0.8f, sr);
                             const float vibrato = 1.f + 0.004f * sineTurns(5.0 * t);
                             return filter.lowPass(a.next(frequency * vibrato, sr) + b.next(frequency * 1.004f, sr))
                                    * shape.at(t);
                         }),
              0.4f, sr, 0.18f);
    }
    const float sparkle[] = {96.f, 100.f, 103.f, 108.f, 103.f, 100.f};
    for (int i = 0; i < 6; ++i)
        addAt(out, bell(midiToFrequency(sparkle[i]), 0.3f, sr, 0.12f, 3.5f, 1.f), 0.5f + i * 0.12f, sr, 0.12f);
    addReverb(out, sr, 0.7f, 0.4f, 0.35f, 0.6f);
    return out;
}

Mono playerSpring(float sr)
{
    Oscillator tone(Wave::Sine);
    Oscillator twang(Wave::Saw);
    Svf band;
    band.set(900.f, 3.f, sr);
    Mono out = synthesise(0.5f, sr, [=](float t) mutable {
        const float base = expSweep(250.f, 520.f, t / 0.3f);
        const float frequency = base * (1.f + 0.35f * std::exp(-t / 0.15f) * sineTurns(14.0 * t));
        return (tone.next(frequency, sr) * 0.8f + band.bandPass(twang.next(frequency, sr)) * 0.4f)
               * percussive(t, 0.003f, 0.18f);
    });
    addReverb(out, sr, 0.3f, 0.5f, 0.12f, 0.15f);
    return out;
}

Mono playerTeleport(float sr)
{
    Oscillator up(Wave::Sine);
    Oscillator down(Wave::Triangle);
    const Envelope shape{{0.f, 0.f}, {0.05f, 1.f}, {0.7f, 0.8f}, {0.9f, 0.f}};
    Mono dry = synthesise(0.9f, sr, [=](float t) mutable {
        const float tremolo = 0.6f + 0.4f * sineTurns(30.0 * t);
        const float value = up.next(expSweep(300.f, 2400.f, t / 0.8f), sr) * 0.5f
                            + down.next(expSweep(1800.f, 250.f, t / 0.8f), sr) * 0.35f;
        return value * tremolo * shape.at(t);
    });
    addAt(dry, noiseBurst(0.9f, sr, 124, Pass::Band, 300.f, 5000.f, 2.f, 0.3f, 0.25f), 0.f, sr, 0.35f);
    // Flanger: a copy on a slowly swept short delay.
    Mono out(dry.size(), 0.f);
    for (std::size_t i = 0; i < dry.size(); ++i)
    {
        const float t = static_cast<float>(i) / sr;
        const float delay = (0.001f + 0.004f * (0.5f + 0.5f * sineTurns(1.2 * t))) * sr;
        const float position = static_cast<float>(i) - delay;
        float delayed = 0.f;
        if (position >= 0.f)
        {
            const std::size_t j = static_cast<std::size_t>(position);
            const float fraction = position - static_cast<float>(j);
            delayed = dry[j] + (j + 1 < dry.size() ? dry[j + 1] - dry[j] : 0.f) * fraction;
        }
        out[i] = dry[i] + delayed * 0.7f;
    }
    addReverb(out, sr, 0.7f, 0.4f, 0.35f, 0.5f);
    return out;
}

Mono alarmLastLife(float sr)
{
    Mono out;
    // Alternates 83 and 78. A note lasts 0.15 s with its release and the next comes after 0.155 s,
    // so they stay apart.
    for (int i = 0; i < 6; ++i)
        addAt(out, note(Wave::Square, i % 2 == 0 ? 83.f : 78.f, 0.13f, sr, 0.003f, 0.02f, 0.9f, 0.02f, 0.f, 3500.f),
              i * 0.155f, sr, 0.5f);
    addReverb(out, sr, 0.3f, 0.5f, 0.12f, 0.15f);
    return out;
}

Mono levelUp(float sr)
{
    Mono out;
    const float scaleRun[] = {72.f, 74.f, 76.f, 77.f, 79.f, 81.f, 83.f, 84.f};
    // Notes come every 0.055 s but last 0.09 s, so they run into each other. The bells at 0.45 s
    // catch the last one as it fades.
    for (int i = 0; i < 8; ++i)
        addAt(out, note(Wave::Pulse, scaleRun[i], 0.05f, sr, 0.002f, 0.02f, 0.7f, 0.04f, 0.f, 4000.f), i * 0.055f, sr,
              0.3f);
    for (float midi : {84.f, 88.f, 91.f, 96.f})
        addAt(out, bell(midiToFrequency(midi), 0.8f, sr, 0.35f, 2.f, 1.2f), 0.45f, sr, 0.25f);
    addAt(out, note(Wave::Triangle, 60.f, 0.3f, sr, 0.01f, 0.1f, 0.6f, 0.3f), 0.45f, sr, 0.3f);
    addReverb(out, sr, 0.5f, 0.4f, 0.28f, 0.4f);
    return out;
}

Mono buttonLight(float sr)
{
    Mono out = noiseBurst(0.01f, sr, 125, Pass::High, 3000.f, 3000.f, 0.7f, 0.0003f, 0.002f);
    addAt(out, metal(1500.f, 0.05f, sr, 0.01f), 0.f, sr, 0.3f);
    // Flame catching: noise whose filter flares open then settles.
    Random random(126);
    Svf filter;
    // Levels are cutoffs in hertz. The filter opens to 3200 Hz by 0.12 s, then settles at 900.
    const Envelope cutoff{{0.f, 300.f}, {0.12f, 3200.f}, {0.45f, 900.f}};
    Mono flame = synthesise(0.5f, sr, [&](float t) {
        filter.set(cutoff.at(t), 0.9f, sr);
        const float crackle = random.chance(0.008f) ? random.bipolar() * 4.f : random.bipolar();
        return filter.lowPass(crackle) * percussive(t, 0.06f, 0.15f);
    });
    addAt(out, flame, 0.04f, sr, 0.9f);
    addReverb(out, sr, 0.3f, 0.5f, 0.12f, 0.15f);
    return out;
}

Mono buttonForceField(float sr)
{
    Oscillator hum(Wave::Saw);
    Oscillator harmonic(Wave::Square);
    Oscillator whine(Wave::Sine);
    Svf band;
    Random random(127);
    const Envelope shape{{0.f, 0.f}, {0.1f, 0.7f}, {0.5f, 1.f}, {0.9f, 0.f}};
    Mono out = synthesise(0.9f, sr, [&](float t) {
        const float base = expSweep(60.f, 120.f, t / 0.5f);
        band.set(expSweep(300.f, 1800.f, t / 0.6f), 2.f, sr);
        const float buzz = 0.6f + 0.4f * sineTurns(50.0 * t);
        const float zap = random.chance(0.003f) ? random.bipolar() * 3.f : 0.f;
        const float value = band.bandPass(hum.next(base, sr) + harmonic.next(base * 2.f, sr) * 0.5f + zap) * buzz
                            + whine.next(expSweep(2000.f, 3000.f, t / 0.9f), sr) * 0.08f;
        return value * shape.at(t);
    });
    addAt(out, noiseBurst(0.15f, sr, 128, Pass::High, 2000.f, 6000.f, 0.8f, 0.002f, 0.04f), 0.f, sr, 0.5f);
    addReverb(out, sr, 0.5f, 0.5f, 0.2f, 0.3f);
    return out;
}

// A soft organ tone: a few harmonics with a touch of vibrato.
Mono organ(float midi, float seconds, float release, float sr)
{
    // The weights sum to 2.25, and the factor 0.4 in the voice keeps the peak at 0.9 or less.
    static const float weights[] = {1.f, 0.6f, 0.3f, 0.25f, 0.1f};
    static const float harmonics[] = {1.f, 2.f, 3.f, 4.f, 6.f};
    const float frequency = midiToFrequency(midi);
    double phases[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    const Envelope shape = Envelope::adsr(0.03f, 0.2f, 0.8f, seconds, release);
    return synthesise(seconds + release, sr, [=](float t) mutable {
        const float vibrato = 1.f + 0.003f * sineTurns(5.0 * t);
        float sum = 0.f;
        for (int k = 0; k < 5; ++k)
        {
            sum += sineTurns(phases[k]) * weights[k];
            phases[k] += frequency * harmonics[k] * vibrato / sr;
        }
        return sum * 0.4f * shape.at(t);
    });
}

Mono gameOver(float sr)
{
    Mono out;
    const float motif[] = {69.f, 67.f, 65.f, 64.f};
    // Three notes 0.38 s apart, 0.47 s long with their release, so they overlap as on an organ.
    for (int i = 0; i < 3; ++i)
        addAt(out, organ(motif[i], 0.32f, 0.15f, sr), i * 0.38f, sr, 0.5f);
    // Starts at 1.14 s, the fourth beat, and is held; note 52 and the thud below join it at the
    // same moment.
    addAt(out, organ(motif[3], 1.1f, 0.6f, sr), 3 * 0.38f, sr, 0.5f);
    addAt(out, organ(45.f, 2.2f, 0.6f, sr), 0.f, sr, 0.4f);
    addAt(out, organ(52.f, 1.2f, 0.6f, sr), 1.14f, sr, 0.25f);
    addAt(out, thud(70.f, 40.f, 0.2f, 0.4f, 1.2f, sr), 1.14f, sr, 0.5f);
    addReverb(out, sr, 0.8f, 0.5f, 0.35f, 0.8f);
    return out;
}

Mono screenshot(float sr)
{
    Mono out = noiseBurst(0.012f, sr, 129, Pass::High, 3500.f, 3500.f, 0.7f, 0.0003f, 0.003f);
    addAt(out, metal(1400.f, 0.04f, sr, 0.012f), 0.f, sr, 0.4f);
    Oscillator motor(Wave::Saw);
    Svf filter;
    filter.set(1200.f, 1.f, sr);
    const Envelope shape{{0.f, 0.f}, {0.01f, 1.f}, {0.08f, 1.f}, {0.1f, 0.f}};
    addAt(out,
          synthesise(0.1f, sr,
                     [=](float t) mutable {
                         return filter.bandPass(motor.next(expSweep(180.f, 260.f, t / 0.1f), sr)) * shape.at(t);
                     }),
          0.02f, sr, 0.3f);
    addAt(out, noiseBurst(0.015f, sr, 130, Pass::High, 3000.f, 3000.f, 0.7f, 0.0003f, 0.004f), 0.13f, sr, 0.9f);
    addAt(out, metal(1250.f, 0.05f, sr, 0.015f), 0.13f, sr, 0.35f);
    addReverb(out, sr, 0.2f, 0.5f, 0.08f, 0.1f);
    return out;
}

// Removes any DC offset without touching the ends (the fades come after).
void removeDc(Mono& samples, float sampleRate)
{
    OnePole filter;
    // 20 Hz is about the lower edge of hearing, so this takes away the offset and leaves the
    // audible part nearly as it was.
    filter.set(20.f, sampleRate);
    for (float& s : samples)
        s = filter.highPass(s);
}
} // namespace

const std::vector<EffectSpec>& effectCatalogue()
{
    static const std::vector<EffectSpec> catalogue = {
        {"player_jump", 0.6f, false, playerJump},
        {"player_pickup", 0.6f, false, playerPickup},
        {"player_drop", 0.6f, false, playerDrop},
        {"player_grab", 0.75f, false, playerGrab},
        {"player_release", 0.5f, false, playerRelease},
        {"player_die", 0.8f, false, playerDie},
        {"player_spawn", 0.7f, false, playerSpawn},
        {"item_spawn", 0.6f, false, itemSpawn},
        {"item_despawn", 0.55f, false, itemDespawn},
        {"item_extra_life", 0.75f, false, itemExtraLife},
        {"item_superjump_superspeed", 0.7f, false, itemSuperJump},
        {"npc_die", 0.75f, false, npcDie},
        {"npc_jump", 0.5f, false, npcJump},
        {"hit_water", 0.8f, false, hitWater},
        {"block_drop", 0.85f, false, blockDrop},
        {"block_drag", 0.6f, true, blockDrag},
        {"exit_unlocked", 0.85f, false, exitUnlocked},
        {"ItemNoUse", 0.55f, false, itemNoUse},
        {"player_damage_01", 0.75f, false, playerDamage},
        {"PlayerHealthLow", 0.7f, false, playerHealthLow},
        {"PlayerIncreaseHealth", 0.65f, false, playerIncreaseHealth},
        {"PowerUpDespawnSound", 0.6f, false, powerUpDespawn},
        {"PickUpKey", 0.7f, false, pickUpKey},
        {"PlayerNeedObject", 0.55f, false, playerNeedObject},
        {"MegaImmunitySound", 0.75f, false, megaImmunity},
        {"GhostPowerSound", 0.7f, false, ghostPower},
        {"PickUpFragmentAmulet", 0.7f, false, pickUpFragment},
        {"CompletedAmulet", 0.8f, false, completedAmulet},
        {"Player_spring", 0.65f, false, playerSpring},
        {"PlayerTeleport", 0.7f, false, playerTeleport},
        {"AlarmLastLife", 0.6f, false, alarmLastLife},
        {"LevelExperienceUp", 0.75f, false, levelUp},
        {"ButtonLight", 0.6f, false, buttonLight},
        {"ButtonForceField", 0.65f, false, buttonForceField},
        {"GameOver", 0.8f, false, gameOver},
        {"screenshot_fx", 0.55f, false, screenshot},
    };
    return catalogue;
}

Mono renderEffect(const EffectSpec& spec, float sampleRate)
{
    Mono samples = spec.make(sampleRate);
    // A loop keeps its full length and edges: trimming or fading would open a gap at the seam.
    if (!spec.loops)
    {
        // Comes before the trim, since an offset would hold the tail above the floor and nothing
        // would be cut.
        removeDc(samples, sampleRate);
        // Reverb tails end where they fall below hearing (-54 dB).
        const float floor = peak(samples) * 0.002f;
        std::size_t end = samples.size();
        // In silence the floor is 0 and no sample lies below it, so the buffer keeps its length.
        while (end > 0 && std::fabs(samples[end - 1]) < floor)
            --end;
        // Keeps 10 ms past the last audible sample, never more than the buffer holds. The 20 ms
        // fade below covers those and the 10 ms before.
        samples.resize(std::min(samples.size(), end + secondsToFrames(0.01f, sampleRate)));
        fadeEdges(samples, secondsToFrames(0.0015f, sampleRate), secondsToFrames(0.02f, sampleRate));
    }
    // Last, because the steps above change the peak. A silent buffer stays silent.
    normalise(samples, spec.level);
    return samples;
}
} // namespace Synth
