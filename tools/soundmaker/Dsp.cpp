#include "Dsp.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace Synth
{
namespace
{
// Values this small only cost time (denormals) and are never heard.
inline float flushTiny(float value)
{
    return std::fabs(value) < 1e-15f ? 0.f : value;
}

// Correction of a naive step at a phase wrap (polyBLEP).
double blep(double t, double dt)
{
    // Just after the wrap the correction climbs from -1 back to 0 within one phase step. With t =
    // 0.005 and dt = 0.01 it is -0.25. A dt of 0 takes neither branch, so nothing is divided by
    // zero.
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        // Mirror image for the last step before the wrap: 0 rising to 1, for example 0.25 at t =
        // 0.995 with dt = 0.01.
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

Random::Random(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull)
{
    // Zero is the one state the shifts can never leave, so it is replaced.
    if (m_state == 0)
        m_state = 0x2545F4914F6CDD1Dull;
    for (int i = 0; i < 4; ++i)
        next();
}

std::uint64_t Random::next()
{
    // These three steps can be undone, so a non-zero state never turns into zero. The final
    // product shapes the returned number and is not stored.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
}

float Random::uniform()
{
    // 24 bits fit a float exactly, which keeps the largest result, 16777215 / 16777216, below 1.
    // More bits could round up to 1.
    return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24);
}

float Random::bipolar()
{
    return uniform() * 2.f - 1.f;
}

float Random::range(float low, float high)
{
    return low + (high - low) * uniform();
}

int Random::below(int count)
{
    // Shifting by 33 leaves 31 bits, so the remainder fits an int. A count of zero or less gives 0
    // without advancing the generator.
    return count <= 0 ? 0 : static_cast<int>((next() >> 33) % static_cast<std::uint64_t>(count));
}

bool Random::chance(float probability)
{
    return uniform() < probability;
}

float midiToFrequency(float midi)
{
    return 440.f * std::pow(2.f, (midi - 69.f) / 12.f);
}

std::size_t secondsToFrames(float seconds, float sampleRate)
{
    // Rounds to the nearest frame: 0.03 s at 44100 Hz is 1323. The test keeps a negative time from
    // becoming a huge unsigned count.
    return seconds <= 0.f ? 0 : static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

float expSweep(float from, float to, float x)
{
    // Equal steps of x multiply by equal factors: 260 to 780 passes 450 at x = 0.5, not 520. Both
    // ends must be non-zero and of the same sign.
    return from * std::pow(to / from, std::clamp(x, 0.f, 1.f));
}

const float* sineTable()
{
    static const std::array<float, SineTableSize + 1> table = [] {
        std::array<float, SineTableSize + 1> values{};
        for (std::size_t i = 0; i <= SineTableSize; ++i)
            values[i] = static_cast<float>(std::sin(TwoPi * static_cast<double>(i) / SineTableSize));
        return values;
    }();
    return table.data();
}

Oscillator::Oscillator(Wave wave, double phase) : m_wave(wave), m_phase(phase - std::floor(phase))
{
}

float Oscillator::next(float frequency, float sampleRate, float pulseWidth)
{
    const double dt = std::min(0.5, std::fabs(static_cast<double>(frequency)) / sampleRate);
    const double t = m_phase;
    double value = 0.0;
    switch (m_wave)
    {
    case Wave::Sine: value = sineTurns(t); break;
    case Wave::Triangle: value = 1.0 - 4.0 * std::fabs(t - 0.5); break;
    case Wave::Saw: value = 2.0 * t - 1.0 - blep(t, dt); break;
    case Wave::Square:
    case Wave::Pulse:
    {
        const double width = m_wave == Wave::Square ? 0.5 : std::clamp(static_cast<double>(pulseWidth), 0.05, 0.95);
        value = t < width ? 1.0 : -1.0;
        value += blep(t, dt);
        double shifted = t + 1.0 - width;
        shifted -= std::floor(shifted);
        value -= blep(shifted, dt);
        break;
    }
    }
    m_phase += dt;
    if (m_phase >= 1.0)
        m_phase -= 1.0;
    return static_cast<float>(value);
}

Envelope::Envelope(std::initializer_list<std::pair<float, float>> points) : m_points(points)
{
}

float Envelope::at(float time) const
{
    if (m_points.empty())
        return 0.f;
    if (time <= m_points.front().first)
        return m_points.front().second;
    for (std::size_t i = 1; i < m_points.size(); ++i)
    {
        // Points must be in rising time order, since the first one later than the time ends the
        // search. Between {0, 0} and {0.1, 1} a time of 0.05 gives 0.5.
        const auto& [t1, v1] = m_points[i];
        if (time < t1)
        {
            const auto& [t0, v0] = m_points[i - 1];
            const float span = t1 - t0;
            return span <= 0.f ? v1 : v0 + (v1 - v0) * (time - t0) / span;
        }
    }
    return m_points.back().second;
}

float Envelope::length() const
{
    return m_points.empty() ? 0.f : m_points.back().first;
}

Envelope Envelope::adsr(float attack, float decay, float sustain, float gate, float release)
{
    const float decayEnd = attack + decay;
    const float releaseStart = std::max(gate, decayEnd);
    return Envelope{
        {0.f, 0.f}, {attack, 1.f}, {decayEnd, sustain}, {releaseStart, sustain}, {releaseStart + release, 0.f}};
}

float percussive(float time, float attack, float decay)
{
    // Negative times are silent, so a voice can pass t minus an offset to start late.
    if (time < 0.f)
        return 0.f;
    const float rise = attack > 0.f ? std::min(1.f, time / attack) : 1.f;
    return rise * std::exp(-time / decay);
}

void Svf::set(float cutoff, float q, float sampleRate)
{
    // The tangent below runs to infinity at half the sample rate, so the cutoff stops just short
    // of it. The integrator states are left alone, which lets callers move the cutoff while sound
    // runs.
    const float limited = std::clamp(cutoff, 10.f, sampleRate * 0.49f);
    m_g = static_cast<float>(std::tan(Pi * limited / sampleRate));
    m_k = 1.f / std::max(0.05f, q);
    m_a1 = 1.f / (1.f + m_g * (m_g + m_k));
    m_a2 = m_g * m_a1;
    m_a3 = m_g * m_a2;
}

Svf::Output Svf::process(float input)
{
    // v1 is the band output and v2 the low one; high is what remains of the input. A call to
    // lowPass, bandPass or highPass also steps the filter, so use one of them per sample.
    const float v3 = input - m_ic2;
    const float v1 = m_a1 * m_ic1 + m_a2 * v3;
    const float v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
    m_ic1 = flushTiny(2.f * v1 - m_ic1);
    m_ic2 = flushTiny(2.f * v2 - m_ic2);
    return {v2, v1, input - m_k * v1 - v2};
}

void OnePole::set(float cutoff, float sampleRate)
{
    m_coefficient = 1.f - static_cast<float>(std::exp(-TwoPi * std::max(1.f, cutoff) / sampleRate));
}

float OnePole::lowPass(float input)
{
    m_state = flushTiny(m_state + m_coefficient * (input - m_state));
    return m_state;
}

Reverb::Reverb(float sampleRate, float roomSize, float damping)
    : m_feedback(0.7f + 0.28f * std::clamp(roomSize, 0.f, 1.f))
    , m_damping(0.4f * std::clamp(damping, 0.f, 1.f))
{
    // Mutually prime delays, tuned at 44.1 kHz and scaled to the rate.
    static const int combDelays[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int passDelays[] = {556, 441, 341, 225};
    const float ratio = sampleRate / 44100.f;
    for (int side = 0; side < 2; ++side)
    {
        const int spread = side == 0 ? 0 : 23;
        for (int delay : combDelays)
        {
            Comb comb;
            comb.buffer.assign(std::max<std::size_t>(1, static_cast<std::size_t>((delay + spread) * ratio)), 0.f);
            m_combs[side].push_back(std::move(comb));
        }
        for (int delay : passDelays)
        {
            AllPass pass;
            pass.buffer.assign(std::max<std::size_t>(1, static_cast<std::size_t>((delay + spread) * ratio)), 0.f);
            m_passes[side].push_back(std::move(pass));
        }
    }
}

float Reverb::comb(Comb& comb, float input, float feedback, float damping)
{
    const float output = comb.buffer[comb.index];
    // The low-pass sits inside the feedback path, so high tones fade faster with each pass round
    // the buffer.
    comb.filter = flushTiny(output * (1.f - damping) + comb.filter * damping);
    comb.buffer[comb.index] = input + comb.filter * feedback;
    if (++comb.index == comb.buffer.size())
        comb.index = 0;
    return output;
}

float Reverb::allPass(AllPass& pass, float input)
{
    const float delayed = pass.buffer[pass.index];
    pass.buffer[pass.index] = flushTiny(input + delayed * 0.5f);
    if (++pass.index == pass.buffer.size())
        pass.index = 0;
    return delayed - input;
}

std::pair<float, float> Reverb::process(float left, float right)
{
    // Both sides hear the same sum. It is scaled far down because eight ringing combs add up on
    // it.
    const float input = (left + right) * 0.015f;
    float out[2] = {0.f, 0.f};
    for (int side = 0; side < 2; ++side)
    {
        float sum = 0.f;
        for (Comb& c : m_combs[side])
            sum += comb(c, input, m_feedback, m_damping);
        for (AllPass& p : m_passes[side])
            sum = allPass(p, sum);
        out[side] = sum * 3.f;
    }
    return {out[0], out[1]};
}

float peak(const Mono& samples)
{
    float value = 0.f;
    for (float s : samples)
        value = std::max(value, std::fabs(s));
    return value;
}

float peak(const Stereo& samples)
{
    return std::max(peak(samples.left), peak(samples.right));
}

float rms(const Mono& samples)
{
    if (samples.empty())
        return 0.f;
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

void scale(Mono& samples, float gain)
{
    for (float& s : samples)
        s *= gain;
}

void normalise(Mono& samples, float targetPeak)
{
    const float current = peak(samples);
    if (current > 0.f)
        scale(samples, targetPeak / current);
}

void fadeEdges(Mono& samples, std::size_t fadeIn, std::size_t fadeOut)
{
    const std::size_t n = samples.size();
    if (n == 0)
        return;
    // A fade of at least one sample forces the end samples to zero even when 0 is passed. In short
    // buffers the two fades may overlap and multiply.
    fadeIn = std::clamp<std::size_t>(fadeIn, 1, n);
    fadeOut = std::clamp<std::size_t>(fadeOut, 1, n);
    for (std::size_t i = 0; i < fadeIn; ++i)
        samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(Pi * static_cast<double>(i) / fadeIn));
    for (std::size_t j = 0; j < fadeOut; ++j)
        samples[n - 1 - j] *= static_cast<float>(0.5 - 0.5 * std::cos(Pi * static_cast<double>(j) / fadeOut));
}

void removeMean(Mono& samples)
{
    float mean = 0.f;
    for (float s : samples)
        mean += s / static_cast<float>(samples.size());
    for (float& s : samples)
        s -= mean;
}

void mixInto(Mono& destination, const Mono& source, std::size_t offset, float gain)
{
    if (destination.size() < offset + source.size())
        destination.resize(offset + source.size(), 0.f);
    for (std::size_t i = 0; i < source.size(); ++i)
        destination[offset + i] += source[i] * gain;
}

void mixCircular(Mono& destination, const Mono& source, std::size_t offset, float gain)
{
    const std::size_t n = destination.size();
    if (n == 0)
        return;
    std::size_t position = offset % n;
    for (float s : source)
    {
        destination[position] += s * gain;
        if (++position == n)
            position = 0;
    }
}

Stereo circularReverb(const Stereo& samples, float sampleRate, float roomSize, float damping)
{
    const std::size_t n = samples.frames();
    Stereo wet(n);
    Reverb reverb(sampleRate, roomSize, damping);
    for (int lap = 0; lap < 2; ++lap)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            const auto [l, r] = reverb.process(samples.left[i], samples.right[i]);
            wet.left[i] = l;
            wet.right[i] = r;
        }
    }
    return wet;
}

void addReverb(Mono& samples, float sampleRate, float roomSize, float damping, float wet, float tailSeconds)
{
    if (wet <= 0.f)
        return;
    const std::size_t dryFrames = samples.size();
    samples.resize(dryFrames + secondsToFrames(tailSeconds, sampleRate), 0.f);
    Reverb reverb(sampleRate, roomSize, damping);
    for (float& s : samples)
    {
        const auto [l, r] = reverb.process(s, s);
        s += 0.5f * (l + r) * wet;
    }
    // The tail dies away smoothly instead of stopping where the buffer ends.
    const std::size_t tail = samples.size() - dryFrames;
    for (std::size_t i = 0; i < tail; ++i)
    {
        const double x = static_cast<double>(i) / static_cast<double>(tail);
        samples[dryFrames + i] *= static_cast<float>((1.0 - x) * (1.0 - x));
    }
}

float softLimit(float sample, float knee)
{
    const float magnitude = std::fabs(sample);
    if (magnitude <= knee)
        return sample;
    // With the default knee of 0.7 an input of 1.0 becomes 0.7 + 0.3 * tanh(1), about 0.93.
    const float room = 1.f - knee;
    const float limited = knee + room * std::tanh((magnitude - knee) / room);
    return sample < 0.f ? -limited : limited;
}

namespace
{
std::int16_t toPcmSample(float sample)
{
    // Clamping before the narrowing cast stops loud samples from wrapping round. The range is
    // symmetric, so -1.2 gives -32767.
    const long value = std::lround(static_cast<double>(sample) * 32767.0);
    return static_cast<std::int16_t>(std::clamp(value, -32767L, 32767L));
}
} // namespace

std::vector<std::int16_t> toPcm16(const Mono& samples)
{
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), toPcmSample);
    return pcm;
}

std::vector<std::int16_t> toPcm16(const Stereo& samples)
{
    std::vector<std::int16_t> pcm(samples.frames() * 2);
    for (std::size_t i = 0; i < samples.frames(); ++i)
    {
        pcm[2 * i] = toPcmSample(samples.left[i]);
        pcm[2 * i + 1] = toPcmSample(samples.right[i]);
    }
    return pcm;
}
} // namespace Synth
