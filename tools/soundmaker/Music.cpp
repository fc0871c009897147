#include "Music.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace Synth
{
namespace
{
// Filters are retuned every few frames, not every frame: tan() is dear.
constexpr std::size_t ControlStep = 16;

template <class Voice>
Mono synthesise(float seconds, float sampleRate, Voice voice)
{
    return renderVoice(seconds, sampleRate, 0.01f, voice);
}

// A linear ramp to silence over the last `fade` seconds before `end`.
float endRamp(float t, float end, float fade)
{
    return t > end - fade ? (end - t) / fade : 1.f;
}

// Equal-power fades at both ends of a long note: two such notes laid end on
// end (or one wrapping round the loop) keep a steady level.
float longNoteShape(float t, float gate, float fade)
{
    if (t < fade)
        return static_cast<float>(std::sin(0.5 * Pi * t / fade));
    if (t > gate)
        return t >= gate + fade ? 0.f : static_cast<float>(std::cos(0.5 * Pi * (t - gate) / fade));
    return 1.f;
}

Mono pluck(float frequency, float gate, float velocity, float sr, Random& random)
{
    // Karplus-Strong: a noise burst circulating in a tuned, damped delay line.
    const float period = sr / frequency;
    const std::size_t length = std::max<std::size_t>(2, static_cast<std::size_t>(period - 0.5f));
    const float fraction = period - 0.5f - static_cast<float>(length);
    const float allPass = (1.f - fraction) / (1.f + fraction);
    const float ringSeconds = std::clamp(2.5f - frequency / 600.f, 0.6f, 2.5f);
    const float loss = std::pow(0.001f, 1.f / (frequency * ringSeconds));
    // A soft, rounded excitation: the noise through two low-passes, its
    // mean removed (no thump) and its level fixed.
    Mono line(length);
    OnePole tone;
    OnePole smooth;
    tone.set(700.f + 2000.f * velocity, sr);
    smooth.set(900.f + 2500.f * velocity, sr);
    for (float& s : line)
        s = smooth.lowPass(tone.lowPass(random.bipolar()));
    removeMean(line);
    normalise(line, 0.5f);
    const float release = 0.15f;
    // A plucked string rings on after a short note.
    const float seconds = std::max(gate, std::min(ringSeconds, 1.5f)) + release;
    std::size_t index = 0;
    float previous = 0.f;
    float apIn = 0.f;
    float apOut = 0.f;
    return synthesise(seconds, sr, [&](std::size_t, float t) {
        const float current = line[index];
        const float averaged = 0.5f * (current + previous) * loss;
        previous = current;
        const float tuned = allPass * averaged + apIn - allPass * apOut;
        apIn = averaged;
        apOut = tuned;
        line[index] = tuned;
        if (++index == length)
            index = 0;
        const float end = seconds - release;
        const float damp = t < end ? 1.f : 1.f - (t - end) / release;
        return current * damp * std::min(1.f, t / 0.002f) * velocity;
    });
}

Mono bell(float frequency, float gate, float velocity, float sr)
{
    const float decay = std::clamp(1.8f - frequency / 1500.f, 0.5f, 1.8f);
    const float seconds = std::max(gate, decay * 2.5f);
    double carrier = 0.0;
    double modulator = 0.0;
    double second = 0.0;
    return synthesise(seconds, sr, [&](std::size_t, float t) {
        const float depth = (1.2f + 2.f * velocity) * std::exp(-t / (decay * 0.4f));
        const float value = sineTurns(carrier + sineTurns(modulator) * depth / TwoPi) + 0.25f * sineTurns(second);
        carrier += frequency / sr;
        modulator += frequency * 3.5f / sr;
        second += frequency * 2.01f / sr;
        const float tail = endRamp(t, seconds, 0.05f);
        return value * percussive(t, 0.002f, decay) * tail * velocity * 0.6f;
    });
}

Mono marimba(float frequency, float velocity, float sr, Random& random)
{
    const float decay = std::clamp(0.7f - frequency / 3000.f, 0.25f, 0.7f);
    const float seconds = decay * 4.f;
    double a = 0.0;
    double b = 0.0;
    return synthesise(seconds, sr, [&](std::size_t, float t) {
        const float strike = t < 0.004f ? random.bipolar() * (1.f - t / 0.004f) * 0.3f : 0.f;
        const float value = sineTurns(a) * percussive(t, 0.001f, decay)
                            + 0.35f * sineTurns(b) * percussive(t, 0.001f, decay * 0.25f) + strike;
        a += frequency / sr;
        b += frequency * 3.93f / sr;
        const float tail = endRamp(t, seconds, 0.05f);
        return value * tail * velocity * 0.7f;
    });
}

Mono pad(float frequency, float gate, float velocity, float sr, Random& random)
{
    const float release = 1.2f;
    const Envelope shape = Envelope::adsr(0.6f, 0.6f, 0.8f, gate, release);
    Oscillator saws[3] = {Oscillator(Wave::Saw, random.uniform()), Oscillator(Wave::Saw, random.uniform()),
                          Oscillator(Wave::Saw, random.uniform())};
    Oscillator sub(Wave::Sine);
    Svf filter;
    const double lfoPhase = random.uniform();
    return synthesise(gate + release, sr, [&](std::size_t i, float t) {
        if (i % ControlStep == 0)
            filter.set(700.f + 500.f * sineTurns(0.15 * t + lfoPhase) + 300.f * velocity, 0.8f, sr);
        const float value = saws[0].next(frequency * 0.9954f, sr) + saws[1].next(frequency, sr)
                            + saws[2].next(frequency * 1.0046f, sr) + sub.next(frequency * 0.5f, sr) * 0.6f;
        return filter.lowPass(value) * shape.at(t) * velocity * 0.3f;
    });
}

Mono strings(float frequency, float gate, float velocity, float sr, Random& random)
{
    const float release = 0.7f;
    const Envelope shape = Envelope::adsr(0.3f, 0.4f, 0.85f, gate, release);
    static const float detune[4] = {0.9977f, 0.9994f, 1.0008f, 1.0025f};
    Oscillator saws[4] = {Oscillator(Wave::Saw, random.uniform()), Oscillator(Wave::Saw, random.uniform()),
                          Oscillator(Wave::Saw, random.uniform()), Oscillator(Wave::Saw, random.uniform())};
    Svf filter;
    filter.set(std::min(2600.f, frequency * 6.f), 0.6f, sr);
    Svf body;
    body.set(frequency * 0.6f, 0.7f, sr);
    return synthesise(gate + release, sr, [&](std::size_t, float t) {
        const float vibrato = 1.f + 0.003f * std::min(1.f, t / 0.5f) * sineTurns(5.2 * t);
        float sum = 0.f;
        for (int k = 0; k < 4; ++k)
            sum += saws[k].next(frequency * detune[k] * vibrato, sr);
        const float low = filter.lowPass(sum);
        return (low - body.lowPass(low) * 0.5f) * shape.at(t) * velocity * 0.25f;
    });
}

Mono organ(float frequency, float gate, float velocity, float sr)
{
    static const float harmonics[] = {0.5f, 1.f, 2.f, 3.f, 4.f, 6.f};
    static const float weights[] = {0.4f, 1.f, 0.6f, 0.3f, 0.25f, 0.12f};
    const float release = 0.15f;
    const Envelope shape = Envelope::adsr(0.025f, 0.1f, 0.9f, gate, release);
    double phases[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    return synthesise(gate + release, sr, [&](std::size_t, float t) {
        const float vibrato = 1.f + 0.002f * sineTurns(6.0 * t);
        float sum = 0.f;
        for (int k = 0; k < 6; ++k)
        {
            const float f = frequency * harmonics[k];
            if (f < sr * 0.45f)
                sum += sineTurns(phases[k]) * weights[k];
            phases[k] += f * vibrato / sr;
        }
        return sum * shape.at(t) * velocity * 0.3f;
    });
}

Mono choir(float frequency, float gate, float velocity, float sr, Random& random)
{
    const float release = 0.9f;
    const Envelope shape = Envelope::adsr(0.4f, 0.3f, 0.9f, gate, release);
    Oscillator voices[3] = {Oscillator(Wave::Saw, random.uniform()), Oscillator(Wave::Saw, random.uniform()),
                            Oscillator(Wave::Saw, random.uniform())};
    // Formants of an open "ah".
    static const float formants[3] = {700.f, 1150.f, 2600.f};
    static const float gains[3] = {1.f, 0.6f, 0.3f};
    static const float q = 6.f;
    Svf filters[3];
    for (int k = 0; k < 3; ++k)
        filters[k].set(formants[k], q, sr);
    const double vibratoPhase = random.uniform();
    return synthesise(gate + release, sr, [&](std::size_t, float t) {
        const float vibrato = 1.f + 0.004f * sineTurns(5.0 * t + vibratoPhase);
        const float source = voices[0].next(frequency * vibrato, sr) + voices[1].next(frequency * 1.004f * vibrato, sr)
                             + voices[2].next(frequency * 0.996f, sr);
        float sum = 0.f;
        for (int k = 0; k < 3; ++k)
            sum += filters[k].bandPass(source) * gains[k] / q;
        return sum * shape.at(t) * velocity * 0.9f;
    });
}

Mono bass(float frequency, float gate, float velocity, float sr)
{
    const float release = 0.08f;
    const Envelope shape = Envelope::adsr(0.005f, 0.3f, 0.75f, gate, release);
    Oscillator saw(Wave::Saw);
    Oscillator sub(Wave::Sine);
    Svf filter;
    return synthesise(gate + release, sr, [&](std::size_t i, float t) {
        if (i % ControlStep == 0)
            filter.set(std::min(3000.f, frequency * (2.5f + 8.f * velocity * std::exp(-t / 0.12f))), 1.1f, sr);
        const float value = saw.next(frequency, sr) * 0.6f + sub.next(frequency, sr) * 0.7f;
        return filter.lowPass(value) * shape.at(t) * velocity * 0.55f;
    });
}

Mono lead(float frequency, float gate, float velocity, float sr)
{
    const float release = 0.18f;
    const Envelope shape = Envelope::adsr(0.012f, 0.2f, 0.7f, gate, release);
    Oscillator pulse(Wave::Pulse);
    Oscillator saw(Wave::Saw);
    Svf filter;
    return synthesise(gate + release, sr, [&](std::size_t i, float t) {
        if (i % ControlStep == 0)
            filter.set(std::min(4000.f, frequency * (3.f + 5.f * std::exp(-t / 0.2f))), 0.9f, sr);
        const float vibrato = 1.f + 0.005f * std::clamp((t - 0.25f) / 0.3f, 0.f, 1.f) * sineTurns(5.5 * t);
        const float value =
            pulse.next(frequency * vibrato, sr, 0.35f) * 0.7f + saw.next(frequency * vibrato, sr) * 0.3f;
        return filter.lowPass(value) * shape.at(t) * velocity * 0.3f;
    });
}

Mono flute(float frequency, float gate, float velocity, float sr, Random& random)
{
    const float release = 0.15f;
    const Envelope shape = Envelope::adsr(0.07f, 0.15f, 0.85f, gate, release);
    Svf breath;
    breath.set(std::min(frequency * 2.f, sr * 0.4f), 2.f, sr);
    double phase = 0.0;
    return synthesise(gate + release, sr, [&](std::size_t, float t) {
        const float vibrato = 1.f + 0.004f * std::clamp((t - 0.2f) / 0.3f, 0.f, 1.f) * sineTurns(5.0 * t);
        const float tone = sineTurns(phase) + 0.2f * sineTurns(2.0 * phase) + 0.06f * sineTurns(3.0 * phase);
        phase += frequency * vibrato / sr;
        const float air = breath.bandPass(random.bipolar()) * (0.12f + 0.3f * std::exp(-t / 0.05f));
        return (tone + air) * shape.at(t) * velocity * 0.4f;
    });
}

Mono brass(float frequency, float gate, float velocity, float sr)
{
    const float release = 0.15f;
    const Envelope shape = Envelope::adsr(0.04f, 0.25f, 0.8f, gate, release);
    const Envelope brightness{{0.f, 0.2f}, {0.06f, 1.f}, {0.4f, 0.65f}};
    Oscillator a(Wave::Saw);
    Oscillator b(Wave::Saw, 0.37);
    Svf filter;
    return synthesise(gate + release, sr, [&](std::size_t i, float t) {
        if (i % ControlStep == 0)
            filter.set(std::min(5000.f, frequency * (1.f + 5.f * brightness.at(t) * (0.5f + 0.5f * velocity))), 0.8f,
                       sr);
        const float vibrato = 1.f + 0.003f * std::clamp((t - 0.2f) / 0.3f, 0.f, 1.f) * sineTurns(5.0 * t);
        const float value = a.next(frequency * vibrato, sr) + b.next(frequency * 1.003f * vibrato, sr);
        return filter.lowPass(value) * shape.at(t) * velocity * 0.28f;
    });
}

Mono kick(float velocity, float sr, Random& random)
{
    double phase = 0.0;
    return synthesise(0.4f, sr, [&](std::size_t, float t) {
        const float value = sineTurns(phase);
        phase += expSweep(120.f, 44.f, t / 0.09f) / sr;
        const float click = t < 0.003f ? random.bipolar() * 0.3f : 0.f;
        const float tail = endRamp(t, 0.4f, 0.05f);
        return (value * percussive(t, 0.001f, 0.14f) + click) * tail * velocity;
    });
}

Mono snare(float velocity, float sr, Random& random)
{
    Svf band;
    band.set(1900.f, 0.7f, sr);
    Svf high;
    high.set(std::min(5000.f, sr * 0.35f), 0.7f, sr);
    double phase = 0.0;
    return synthesise(0.3f, sr, [&](std::size_t, float t) {
        const float n = random.bipolar();
        const float tone = sineTurns(phase) * percussive(t, 0.001f, 0.05f) * 0.6f;
        phase += expSweep(230.f, 180.f, t / 0.05f) / sr;
        const float rattle = (band.bandPass(n) * 0.8f + high.highPass(n) * 0.4f) * percussive(t, 0.001f, 0.07f);
        const float tail = endRamp(t, 0.3f, 0.05f);
        return (tone + rattle) * tail * velocity * 0.8f;
    });
}

Mono hiHat(float velocity, float gate, float sr, Random& random)
{
    Svf filter;
    filter.set(std::min(8000.f, sr * 0.38f), 0.7f, sr);
    const float decay = gate > 0.3f ? 0.12f : 0.035f;
    const float seconds = decay * 5.f;
    return synthesise(seconds, sr, [&](std::size_t, float t) {
        const float tail = endRamp(t, seconds, 0.02f);
        return filter.highPass(random.bipolar()) * percussive(t, 0.0005f, decay) * tail * velocity * 0.35f;
    });
}

Mono tom(float frequency, float decay, float velocity, float sr, Random& random)
{
    const float seconds = decay * 4.f;
    double phase = 0.0;
    double overtone = 0.0;
    Svf skin;
    skin.set(frequency * 4.f, 0.8f, sr);
    return synthesise(seconds, sr, [&](std::size_t, float t) {
        const float f = expSweep(frequency * 1.25f, frequency, t / 0.12f);
        const float value = sineTurns(phase) + 0.3f * sineTurns(overtone) * std::exp(-t / (decay * 0.5f));
        phase += f / sr;
        overtone += f * 1.5f / sr;
        const float hit = skin.lowPass(random.bipolar()) * percussive(t, 0.001f, 0.03f);
        const float tail = endRamp(t, seconds, 0.05f);
        return (value * percussive(t, 0.002f, decay) + hit * 0.6f) * tail * velocity * 0.8f;
    });
}

Mono shaker(float velocity, float sr, Random& random)
{
    Svf filter;
    filter.set(std::min(5500.f, sr * 0.35f), 1.2f, sr);
    return synthesise(0.15f, sr, [&](std::size_t, float t) {
        const float tail = endRamp(t, 0.15f, 0.03f);
        return filter.bandPass(random.bipolar()) * percussive(t, 0.012f, 0.04f) * tail * velocity * 0.4f;
    });
}

Mono clank(float frequency, float velocity, float sr)
{
    static const float ratios[] = {1.f, 2.32f, 4.25f, 6.63f};
    static const float weights[] = {1.f, 0.6f, 0.4f, 0.25f};
    double phases[4] = {0.0, 0.2, 0.4, 0.7};
    const float seconds = 0.9f;
    return synthesise(seconds, sr, [&](std::size_t, float t) {
        float sum = 0.f;
        for (int k = 0; k < 4; ++k)
        {
            const float f = frequency * ratios[k];
            if (f < sr * 0.45f)
                sum += sineTurns(phases[k]) * weights[k] * std::exp(-t * (1.f + k) / 0.3f);
            phases[k] += f / sr;
        }
        const float tail = endRamp(t, seconds, 0.05f);
        return sum * std::min(1.f, t / 0.0005f) * tail * velocity * 0.35f;
    });
}

Mono drip(float frequency, float velocity, float sr)
{
    double phase = 0.0;
    return synthesise(0.2f, sr, [&](std::size_t, float t) {
        const float value = sineTurns(phase);
        phase += expSweep(frequency, frequency * 1.9f, t / 0.035f) / sr;
        const float tail = endRamp(t, 0.2f, 0.05f);
        return value * percussive(t, 0.001f, 0.035f) * tail * velocity * 0.5f;
    });
}

Mono wind(float gate, float velocity, float sr, Random& random)
{
    const float fade = std::min(2.f, gate * 0.25f);
    Svf filter;
    const double a = random.uniform();
    const double b = random.uniform();
    return synthesise(gate + fade, sr, [&](std::size_t i, float t) {
        if (i % ControlStep == 0)
            filter.set(550.f + 300.f * sineTurns(0.07 * t + a) + 150.f * sineTurns(0.19 * t + b), 1.6f, sr);
        const float gust = 0.65f + 0.35f * sineTurns(0.11 * t + b);
        return filter.bandPass(random.bipolar()) * gust * longNoteShape(t, gate, fade) * velocity * 0.5f;
    });
}

Mono drone(float frequency, float gate, float velocity, float sr, Random& random)
{
    const float fade = std::min(2.f, gate * 0.25f);
    Oscillator voices[4] = {Oscillator(Wave::Saw, random.uniform()), Oscillator(Wave::Saw, random.uniform()),
                            Oscillator(Wave::Saw, random.uniform()), Oscillator(Wave::Sine)};
    Svf filter;
    const double lfo = random.uniform();
    return synthesise(gate + fade, sr, [&](std::size_t i, float t) {
        if (i % ControlStep == 0)
            filter.set(300.f + 150.f * sineTurns(0.05 * t + lfo), 0.9f, sr);
        const float value = voices[0].next(frequency, sr) + voices[1].next(frequency * 1.003f, sr)
                            + voices[2].next(frequency * 1.5f, sr) * 0.5f + voices[3].next(frequency * 0.5f, sr);
        return filter.lowPass(value) * longNoteShape(t, gate, fade) * velocity * 0.25f;
    });
}
} // namespace

namespace
{
Mono renderRawNote(Instrument instrument, float midi, float seconds, float velocity, float sampleRate, Random& random)
{
    const float f = midiToFrequency(midi);
    const float sr = sampleRate;
    switch (instrument)
    {
    case Instrument::Pluck: return pluck(f, seconds, velocity, sr, random);
    case Instrument::Bell: return bell(f, seconds, velocity, sr);
    case Instrument::Marimba: return marimba(f, velocity, sr, random);
    case Instrument::Pad: return pad(f, seconds, velocity, sr, random);
    case Instrument::Strings: return strings(f, seconds, velocity, sr, random);
    case Instrument::Organ: return organ(f, seconds, velocity, sr);
    case Instrument::Choir: return choir(f, seconds, velocity, sr, random);
    case Instrument::Bass: return bass(f, seconds, velocity, sr);
    case Instrument::Lead: return lead(f, seconds, velocity, sr);
    case Instrument::Flute: return flute(f, seconds, velocity, sr, random);
    case Instrument::Brass: return brass(f, seconds, velocity, sr);
    case Instrument::Kick: return kick(velocity, sr, random);
    case Instrument::Snare: return snare(velocity, sr, random);
    case Instrument::HiHat: return hiHat(velocity, seconds, sr, random);
    case Instrument::Tom: return tom(f, 0.25f, velocity, sr, random);
    case Instrument::Timpani: return tom(f, 0.8f, velocity, sr, random);
    case Instrument::HandDrum: return tom(f, 0.12f, velocity, sr, random);
    case Instrument::Shaker: return shaker(velocity, sr, random);
    case Instrument::Clank: return clank(f, velocity, sr);
    case Instrument::Drip: return drip(f, velocity, sr);
    case Instrument::Wind: return wind(seconds, velocity, sr, random);
    case Instrument::Drone: return drone(f, seconds, velocity, sr, random);
    }
    return {};
}

// Evens out the instruments: one held note of each is about as loud as one
// of any other, so a style's gains say how loud a part is.
float instrumentLevel(Instrument instrument)
{
    switch (instrument)
    {
    case Instrument::Pluck: return 1.3f;
    case Instrument::Bell: return 0.55f;
    case Instrument::Marimba: return 0.6f;
    case Instrument::Strings: return 0.7f;
    case Instrument::Organ: return 0.8f;
    case Instrument::Choir: return 1.f;
    case Instrument::Pad: return 0.7f;
    case Instrument::Wind: return 1.5f;
    case Instrument::Lead: return 1.5f;
    case Instrument::Flute: return 0.85f;
    case Instrument::Brass: return 1.2f;
    case Instrument::Timpani: return 0.55f;
    case Instrument::Tom: return 0.8f;
    case Instrument::Snare: return 1.5f;
    case Instrument::HiHat:
    case Instrument::Shaker: return 2.f;
    default: return 1.f;
    }
}
} // namespace

Mono renderNote(Instrument instrument, float midi, float seconds, float velocity, float sampleRate, Random& random)
{
    Mono sound = renderRawNote(instrument, midi, seconds, velocity, sampleRate, random);
    scale(sound, instrumentLevel(instrument));
    return sound;
}

Stereo renderSong(const Song& song, float sampleRate)
{
    const float secondsPerBeat = 60.f / song.bpm;
    const std::size_t frames = secondsToFrames(song.seconds(), sampleRate);
    Stereo mix(frames);
    Stereo send(frames);
    for (std::size_t t = 0; t < song.tracks.size(); ++t)
    {
        const Track& track = song.tracks[t];
        Random random(song.seed * 1000003ull + t);
        Mono dry(frames, 0.f);
        for (const Note& n : track.notes)
        {
            const Mono sound =
                renderNote(track.instrument, n.midi, n.length * secondsPerBeat, n.velocity, sampleRate, random);
            mixCircular(dry, sound, secondsToFrames(n.beat * secondsPerBeat, sampleRate));
        }
        const double angle = (std::clamp(track.pan, -1.f, 1.f) + 1.0) * Pi * 0.25;
        const float left = static_cast<float>(std::cos(angle)) * track.gain;
        const float right = static_cast<float>(std::sin(angle)) * track.gain;
        for (std::size_t i = 0; i < frames; ++i)
        {
            mix.left[i] += dry[i] * left;
            mix.right[i] += dry[i] * right;
            send.left[i] += dry[i] * left * track.reverb;
            send.right[i] += dry[i] * right * track.reverb;
        }
    }
    // The room: sends of 0.3 or so give a clear hall, not a wash.
    const Stereo wet = circularReverb(send, sampleRate, song.reverbRoom, song.reverbDamping);
    for (std::size_t i = 0; i < frames; ++i)
    {
        mix.left[i] += wet.left[i] * 0.55f;
        mix.right[i] += wet.right[i] * 0.55f;
    }
    // Master: set the loudness, then round off the rare peaks, leaving room
    // below the ceiling for the encoder's overshoot.
    constexpr float masterPeak = 0.85f;
    const float level = std::sqrt(0.5f * (rms(mix.left) * rms(mix.left) + rms(mix.right) * rms(mix.right)));
    if (level > 0.f)
    {
        // Below the limiter's knee the finished mix has the song's loudness.
        const float gain = song.loudness / (level * masterPeak);
        for (std::size_t i = 0; i < frames; ++i)
        {
            mix.left[i] = softLimit(mix.left[i] * gain) * masterPeak;
            mix.right[i] = softLimit(mix.right[i] * gain) * masterPeak;
        }
    }
    return mix;
}

float parsePitch(const std::string& name)
{
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2)
        throw std::invalid_argument("bad pitch: " + name);
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G')
        throw std::invalid_argument("bad pitch: " + name);
    int semitone = letters[letter - 'A'];
    std::size_t position = 1;
    while (position < name.size() && (name[position] == '#' || name[position] == 'b'))
        semitone += name[position++] == '#' ? 1 : -1;
    std::size_t used = 0;
    int octave = 0;
    try
    {
        octave = std::stoi(name.substr(position), &used);
    }
    catch (const std::exception&)
    {
        throw std::invalid_argument("bad pitch: " + name);
    }
    if (position + used != name.size())
        throw std::invalid_argument("bad pitch: " + name);
    return static_cast<float>(12 * (octave + 1) + semitone);
}

std::vector<Note> parseNotes(const std::string& text, float startBeat, float velocity)
{
    std::vector<Note> notes;
    std::istringstream words(text);
    std::string word;
    float beat = startBeat;
    while (words >> word)
    {
        float noteVelocity = velocity;
        if (word.back() == '!')
        {
            noteVelocity = std::min(1.f, velocity * 1.3f);
            word.pop_back();
        }
        const std::size_t colon = word.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == word.size())
            throw std::invalid_argument("bad note: " + word);
        std::size_t used = 0;
        const float length = std::stof(word.substr(colon + 1), &used);
        if (colon + 1 + used != word.size() || !(length > 0.f))
            throw std::invalid_argument("bad note length: " + word);
        const std::string pitches = word.substr(0, colon);
        if (pitches != "r")
        {
            std::size_t from = 0;
            while (from <= pitches.size())
            {
                const std::size_t plus = std::min(pitches.find('+', from), pitches.size());
                notes.push_back({beat, length, parsePitch(pitches.substr(from, plus - from)), noteVelocity});
                from = plus + 1;
            }
        }
        beat += length;
    }
    return notes;
}
} // namespace Synth
