#ifndef QUARROWIND_ASSETMAKER_NOISE_HPP
#define QUARROWIND_ASSETMAKER_NOISE_HPP

// Deterministic randomness for the asset tool. The standard distributions
// may differ between library versions, so every draw is made here: two
// builds on any machine give byte-identical pictures.

#include <cmath>
#include <cstdint>

class Rng
{
public:
    explicit Rng(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    std::uint32_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 8) / 16777216.f; }
    float range(float a, float b) { return a + (b - a) * unit(); }
    // Uniform integer in [a, b].
    int between(int a, int b) { return a + static_cast<int>(next() % static_cast<std::uint32_t>(b - a + 1)); }
    bool chance(float p) { return unit() < p; }

private:
    std::uint64_t m_state;
};

namespace Noise
{
inline std::uint32_t hash(int x, int y, std::uint32_t seed);
// Hash as a float in [0, 1).
inline float hashUnit(int x, int y, std::uint32_t seed);

// Smooth value noise in [0, 1]; with a period (in lattice cells) it tiles.
inline float value(float x, float y, std::uint32_t seed, int periodX = 0, int periodY = 0);
// Sum of octaves, result in about [0, 1]. Periods double with each octave.
inline float fbm(float x, float y, std::uint32_t seed, int octaves, int periodX = 0, int periodY = 0);

struct Cell
{
    float first;  // distance to the nearest feature point
    float second; // distance to the second nearest
    std::uint32_t id;
    float cx, cy; // the nearest feature point
};
// Cellular noise with one feature point per lattice cell; tiles with a period.
Cell worley(float x, float y, std::uint32_t seed, int periodX = 0, int periodY = 0);
} // namespace Noise

// Inline: these run for every pixel of every picture.
namespace Noise
{
namespace detail
{
inline int wrap(int v, int period)
{
    if (period <= 0)
        return v;
    v %= period;
    return v < 0 ? v + period : v;
}

inline float fade(float t)
{
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}
} // namespace detail

inline std::uint32_t hash(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

inline float hashUnit(int x, int y, std::uint32_t seed)
{
    return static_cast<float>(hash(x, y, seed) >> 8) / 16777216.f;
}

inline float value(float x, float y, std::uint32_t seed, int periodX, int periodY)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = detail::fade(x - fx), ty = detail::fade(y - fy);
    const int x0 = detail::wrap(ix, periodX), x1 = detail::wrap(ix + 1, periodX);
    const int y0 = detail::wrap(iy, periodY), y1 = detail::wrap(iy + 1, periodY);
    const float a = hashUnit(x0, y0, seed), b = hashUnit(x1, y0, seed);
    const float c = hashUnit(x0, y1, seed), d = hashUnit(x1, y1, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

inline float fbm(float x, float y, std::uint32_t seed, int octaves, int periodX, int periodY)
{
    float sum = 0.f, amplitude = 0.5f, norm = 0.f;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amplitude * value(x, y, seed + static_cast<std::uint32_t>(o) * 1013u, periodX, periodY);
        norm += amplitude;
        amplitude *= 0.5f;
        x *= 2.f;
        y *= 2.f;
        periodX *= 2;
        periodY *= 2;
    }
    return sum / norm;
}

} // namespace Noise

#endif
