#ifndef QUARROWIND_DSP_HPP
#define QUARROWIND_DSP_HPP

// Building blocks of the sound synthesiser: a seeded generator, oscillators,
// envelopes, filters, a reverb and buffer helpers. Everything is plain
// arithmetic on floats so that two runs give the same samples.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Synth
{
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

using Mono = std::vector<float>;

struct Stereo
{
    Mono left;
    Mono right;

    Stereo() = default;
    explicit Stereo(std::size_t frames) : left(frames, 0.f), right(frames, 0.f) {}
    std::size_t frames() const { return left.size(); }
};

// xorshift64*: small, fast and the same on every platform (unlike the
// distributions of <random>).
class Random
{
public:
    explicit Random(std::uint64_t seed);
    std::uint64_t next();
    float uniform(); // [0, 1)
    float bipolar(); // [-1, 1)
    float range(float low, float high);
    int below(int count); // [0, count)
    bool chance(float probability);

private:
    std::uint64_t m_state;
};

float midiToFrequency(float midi);
std::size_t secondsToFrames(float seconds, float sampleRate);
// From `from` to `to` along an exponential curve as x runs from 0 to 1;
// held at the ends outside that range.
float expSweep(float from, float to, float x);

// One period of a sine, SineTableSize steps and a guard point.
constexpr std::size_t SineTableSize = 4096;
const float* sineTable();

// Table sine of a phase in turns (1 = one period); cheaper than std::sin and
// exact enough for music.
inline float sineTurns(double turns)
{
    static const float* const table = sineTable();
    const double position = (turns - std::floor(turns)) * static_cast<double>(SineTableSize);
    std::size_t index = static_cast<std::size_t>(position);
    if (index >= SineTableSize)
        index = SineTableSize - 1;
    const float fraction = static_cast<float>(position - static_cast<double>(index));
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

enum class Wave
{
    Sine,
    Triangle,
    Saw,
    Square,
    Pulse
};

// Band-limited (polyBLEP) oscillator; the phase is kept in turns.
class Oscillator
{
public:
    explicit Oscillator(Wave wave, double phase = 0.0);
    float next(float frequency, float sampleRate, float pulseWidth = 0.5f);
    double phase() const { return m_phase; }

private:
    Wave m_wave;
    double m_phase;
};

// Breakpoint envelope: linear between points (time in seconds, level); the
// first level holds before the first point and the last one after the end.
class Envelope
{
public:
    Envelope(std::initializer_list<std::pair<float, float>> points);
    float at(float time) const;
    float length() const;

    // Attack, decay to sustain, hold the gate, release to zero.
    static Envelope adsr(float attack, float decay, float sustain, float gate, float release);

private:
    std::vector<std::pair<float, float>> m_points;
};

// exp(-time / decay) with a short linear attack so percussive notes do not click.
float percussive(float time, float attack, float decay);

// Topology-preserving state-variable filter: stays stable when the cutoff
// moves every sample.
class Svf
{
public:
    struct Output
    {
        float low;
        float band;
        float high;
    };

    void set(float cutoff, float q, float sampleRate);
    Output process(float input);
    float lowPass(float input) { return process(input).low; }
    float bandPass(float input) { return process(input).band; }
    float highPass(float input) { return process(input).high; }

private:
    float m_g = 0.f;
    float m_k = 1.f;
    float m_a1 = 0.f;
    float m_a2 = 0.f;
    float m_a3 = 0.f;
    float m_ic1 = 0.f;
    float m_ic2 = 0.f;
};

class OnePole
{
public:
    void set(float cutoff, float sampleRate);
    float lowPass(float input);
    float highPass(float input) { return input - lowPass(input); }

private:
    float m_coefficient = 1.f;
    float m_state = 0.f;
};

// Stereo room reverb: eight damped combs and four all-passes per side.
class Reverb
{
public:
    Reverb(float sampleRate, float roomSize, float damping);
    // Returns the wet signal only.
    std::pair<float, float> process(float left, float right);

private:
    struct Comb
    {
        std::vector<float> buffer;
        std::size_t index = 0;
        float filter = 0.f;
    };
    struct AllPass
    {
        std::vector<float> buffer;
        std::size_t index = 0;
    };
    static float comb(Comb& comb, float input, float feedback, float damping);
    static float allPass(AllPass& pass, float input);

    std::vector<Comb> m_combs[2];
    std::vector<AllPass> m_passes[2];
    float m_feedback;
    float m_damping;
};

// Buffer helpers.
float peak(const Mono& samples);
float peak(const Stereo& samples);
float rms(const Mono& samples);
void scale(Mono& samples, float gain);
void normalise(Mono& samples, float targetPeak);
// Raised-cosine fades; the first and the last sample end up at exactly zero.
void fadeEdges(Mono& samples, std::size_t fadeIn, std::size_t fadeOut);
// Takes away the buffer's mean (no offset).
void removeMean(Mono& samples);
// Adds source * gain at offset, growing the destination when needed.
void mixInto(Mono& destination, const Mono& source, std::size_t offset, float gain = 1.f);
// Adds source * gain at offset, wrapping past the end back to the start: a
// tail that runs past the loop point sounds at the start of the next lap.
void mixCircular(Mono& destination, const Mono& source, std::size_t offset, float gain = 1.f);
// The wet reverb of a buffer heard as a loop that has been playing for ever
// (one warm-up lap, then the lap that is kept), so its tail wraps round.
Stereo circularReverb(const Stereo& samples, float sampleRate, float roomSize, float damping);
// Adds a reverb tail to a one-shot sound; the buffer grows by tailSeconds,
// over which the sound fades to silence.
void addReverb(Mono& samples, float sampleRate, float roomSize, float damping, float wet, float tailSeconds);
// Soft limiter: transparent below the knee, approaches 1 but never passes it.
float softLimit(float sample, float knee = 0.7f);

// No file the maker writes peaks above -1 dBFS: several sounds at once, or
// a decoder's overshoot, must still find room below full scale.
constexpr float PeakCeiling = 0.891f;

// Seconds of voice(frame, time in seconds). Whatever still sounds at the end
// is faded over endFade seconds (at most a quarter of the sound), never cut.
template <class Voice>
Mono renderVoice(float seconds, float sampleRate, float endFade, Voice voice)
{
    Mono out(secondsToFrames(seconds, sampleRate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = voice(i, static_cast<float>(i) / sampleRate);
    fadeEdges(out, 1, std::min(out.size() / 4, secondsToFrames(endFade, sampleRate)));
    return out;
}

// 16-bit samples, rounded and clamped; stereo is interleaved.
std::vector<std::int16_t> toPcm16(const Mono& samples);
std::vector<std::int16_t> toPcm16(const Stereo& samples);
} // namespace Synth

#endif // QUARROWIND_DSP_HPP
