#include "Materials.hpp"

namespace
{
// A brush asks for colour and then height at the same point; the noise of
// that point is kept so it is worked out once.
struct Sample
{
    // Starts far outside any drawing, so the first lookup misses and fills the slot.
    float x = 1e30f, y = 1e30f;
    std::uint32_t seed = 0;
    float n = 0.f, pit = 0.f;
};

// The reference points at the thread's only slot, and a call for another point or seed overwrites
// it. Read what is needed before asking again.
const Sample& stoneSample(Vec p, std::uint32_t seed)
{
    thread_local Sample s;
    if (s.x != p.x || s.y != p.y || s.seed != seed)
    {
        s.x = p.x;
        s.y = p.y;
        s.seed = seed;
        s.n = Noise::fbm(p.x / 3.f, p.y / 3.f, seed, 4);
        s.pit = Noise::worley(p.x / 2.5f, p.y / 2.5f, seed + 7).first;
    }
    return s;
}

// The same for plain noise: the last question and its answer.
float cachedFbm(float x, float y, std::uint32_t seed, int octaves)
{
    // One slot serves every brush on the thread, so all four arguments are compared. The noise
    // depends on nothing else, so a hit gives exactly what a fresh calculation would.
    thread_local float lastX = 1e30f, lastY = 1e30f, last = 0.f;
    thread_local std::uint32_t lastSeed = 0;
    thread_local int lastOctaves = 0;
    if (x != lastX || y != lastY || seed != lastSeed || octaves != lastOctaves)
    {
        lastX = x;
        lastY = y;
        lastSeed = seed;
        lastOctaves = octaves;
        last = Noise::fbm(x, y, seed, octaves);
    }
    return last;
}

// Quarter-circle profile: 0 at the edge, about 0.87 at half the radius, 1 from the full radius
// inwards. The radius divides, so it must not be zero.
float dome(float inside, float radius)
{
    const float t = clamp01(inside / radius);
    return std::sqrt(1.f - (1.f - t) * (1.f - t));
}
} // namespace

namespace Material
{
Brush grainy(Colour c, float radius, float base, float lift, float feature, float amount, std::uint32_t seed)
{
    Brush b;
    b.colour = [=](Vec p, float inside) {
        // Centred on zero, so that amount 0.1 varies the brightness by at most 10 percent either
        // way without shifting its average much.
        const float n = cachedFbm(p.x / feature, p.y / feature, seed, 3) - 0.5f;
        return shade(c, (1.f - 0.4f * (1.f - dome(inside, radius))) * (1.f + amount * 2.f * n));
    };
    b.height = [=](Vec p, float inside) {
        const float n = cachedFbm(p.x / feature, p.y / feature, seed, 3) - 0.5f;
        return base + lift * dome(inside, radius) + amount * 2.f * n;
    };
    return b;
}

Brush wood(Colour c, float radius, float base, float lift, bool vertical, std::uint32_t seed)
{
    Brush b;
    b.colour = [=](Vec p, float inside) {
        const float along = vertical ? p.y : p.x, across = vertical ? p.x : p.y;
        const float streak = cachedFbm(along / 9.f, across / 0.9f, seed, 3);
        const float ring =
            0.5f + 0.5f * std::sin(across * 2.2f + 3.f * Noise::value(along / 6.f, across / 3.f, seed + 1));
        return shade(c, (1.f - 0.4f * (1.f - dome(inside, radius))) * (0.8f + 0.3f * streak + 0.08f * ring));
    };
    b.height = [=](Vec p, float inside) {
        const float along = vertical ? p.y : p.x, across = vertical ? p.x : p.y;
        return base + lift * dome(inside, radius) + 0.35f * cachedFbm(along / 9.f, across / 0.9f, seed, 3);
    };
    return b;
}

Brush stone(Colour c, float radius, float base, float lift, std::uint32_t seed)
{
    Brush b;
    b.colour = [=](Vec p, float inside) {
        const Sample& s = stoneSample(p, seed);
        return shade(c, (1.f - 0.35f * (1.f - dome(inside, radius))) * (0.78f + 0.38f * s.n)
                            * (s.pit < 0.12f ? 0.75f : 1.f));
    };
    b.height = [=](Vec p, float inside) {
        const Sample& s = stoneSample(p, seed);
        return base + lift * dome(inside, radius) + 1.2f * s.n - (s.pit < 0.12f ? 0.6f : 0.f);
    };
    return b;
}

Brush metal(Colour c, float radius, float base, float lift)
{
    Brush b;
    b.colour = [=](Vec, float inside) {
        const float t = dome(inside, radius);
        // The highlight peaks where the dome reaches 0.75, about a third of the radius in from the
        // edge.
        const float band = std::exp(-std::pow((t - 0.75f) / 0.2f, 2.f));
        return mix(shade(c, 0.55f + 0.45f * t), rgb(255, 255, 255), 0.25f * band);
    };
    b.height = [=](Vec, float inside) { return base + lift * dome(inside, radius); };
    return b;
}

Brush gem(Colour c, float radius, float base)
{
    Brush b;
    b.colour = [=](Vec, float inside) {
        const float t = clamp01(inside / radius);
        // The square root keeps the dark rim narrow: a quarter of the radius in, the mix is
        // already halfway to the bright core.
        return mix(shade(c, 0.45f), mix(c, rgb(255, 255, 255), 0.35f * t * t), std::sqrt(t));
    };
    b.height = [=](Vec, float inside) { return base + radius * dome(inside, radius); };
    return b;
}

Brush bevel(Colour c, float width, float base, float lift, float amount, std::uint32_t seed)
{
    Brush b;
    b.colour = [=](Vec p, float inside) {
        const float t = clamp01(inside / width);
        const float n = amount > 0.f ? cachedFbm(p.x / 2.5f, p.y / 2.5f, seed, 3) - 0.5f : 0.f;
        return shade(c, (0.72f + 0.28f * t) * (1.f + amount * 2.f * n));
    };
    b.height = [=](Vec p, float inside) {
        // With amount 0 the noise is skipped and the plate beyond the bevel is perfectly flat.
        const float n = amount > 0.f ? cachedFbm(p.x / 2.5f, p.y / 2.5f, seed, 3) - 0.5f : 0.f;
        return base + lift * clamp01(inside / width) + amount * 3.f * n;
    };
    return b;
}
} // namespace Material
