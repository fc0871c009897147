// Room backgrounds: the castle's inner walls behind the play area, 1920 x
// 1080, with a normal map so torches and the heroine's light rake across
// the stones. They ship only scrambled: the plain JPEG pair is written,
// scrambled next to itself, and removed.

#include "Masonry.hpp"
#include "Materials.hpp"

#include "Scrambler.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace
{
using namespace Material;

const int kW = 1920, kH = 1080;

enum class Hall
{
    Windows,   // arched windows onto the night sky
    Colonnade, // pillars with banners between them
    Alcoves,   // niches with urns and candles
    Ruin,      // broken masonry with cave rock behind
    Gate,      // a great arch with a portcullis
    Exit,      // the castle's way out: daylight through an open gate on the right
    Temple     // sandstone sanctuary with a golden frieze
};

// The full recipe for one background. The random choices start from seed, so the same values lead
// to the same picture.
struct Look
{
    Hall hall;
    // Index into palettes; the Temple hall ignores it and takes entry 1.
    int palette;
    Pattern pattern;
    std::uint32_t seed;
    float moss;
};

// Night sky with a few stars and, now and then, the moon.
Brush sky(std::uint32_t seed, bool moon, Vec moonAt)
{
    Brush b;
    b.colour = [=](Vec p, float) {
        const float t = clamp01(p.y / 900.f);
        Colour c = mix(rgb(20, 34, 70), rgb(70, 90, 130), t);
        const float cloud = Noise::fbm(p.x / 90.f, p.y / 40.f, seed, 4);
        c = mix(c, rgb(110, 120, 150), smoothstep(0.55f, 0.8f, cloud) * 0.5f);
        if (Noise::hashUnit(static_cast<int>(p.x / 3.f), static_cast<int>(p.y / 3.f), seed) > 0.996f)
            c = rgb(230, 235, 255);
        if (moon)
        {
            const float d = length(p - moonAt);
            if (d < 38.f)
                c = mix(rgb(250, 246, 220), rgb(210, 206, 190),
                        clamp01(Noise::fbm(p.x / 8.f, p.y / 8.f, seed + 3, 3) * 1.2f - 0.3f));
            else
                c = mix(c, rgb(150, 160, 190), 0.5f * clamp01(1.f - (d - 38.f) / 60.f));
        }
        return c;
    };
    b.height = [](Vec, float) { return -14.f; };
    return b;
}

// A deep opening: the masonry inside stays visible but falls into shadow
// away from the rim.
Brush recess(Colour tone, float depth)
{
    Brush b;
    // Opacity climbs from 0.35 at the rim to 0.75 once inside reaches 70, so even the darkest part
    // lets some of the wall through.
    b.colour = [=](Vec, float inside) { return withAlpha(shade(tone, 0.25f), 0.35f + 0.4f * clamp01(inside / 70.f)); };
    b.height = [=](Vec, float inside) { return -depth * clamp01(inside / 12.f); };
    b.addHeight = true;
    return b;
}

// Round-headed opening: a half circle as wide as the opening on top of a rectangle. The last
// argument is the y of the lower edge, not a height, and must lie more than w / 2 below top. With
// top 260 and w 190 the curve is centred at y 355 and the straight sides start there.
Shape archShape(float x, float top, float w, float bottom)
{
    const float r = w / 2.f;
    return unite(rect(x, top + r, w, bottom - top - r), circle({x + r, top + r}, r));
}

// Moulded frame round an opening: voussoirs on the curve, jambs below.
void archFrame(Canvas& c, float x, float top, float w, float bottom, const Palette& pal, std::uint32_t seed)
{
    const float r = w / 2.f, band = 22.f;
    const Shape outer = archShape(x - band, top - band, w + 2 * band, bottom);
    c.fill(subtract(outer, archShape(x, top, w, bottom)), bevel(shade(pal.stone, 1.08f), 6.f, 1.f, 5.f, 0.1f, seed));
    for (int k = 0; k <= 8; ++k)
    {
        const float a = -90.f + 180.f * k / 8.f;
        const Vec centre{x + r, top + r};
        const Vec in = centre + polar(180.f + a, r), out = centre + polar(180.f + a, r + band);
        c.fill(capsule(in, out, 1.2f, 1.2f), emboss(1.2f, -2.5f));
    }
    c.fill(box({x + r, top - band + 14.f}, {12.f, 16.f}, 3.f),
           bevel(shade(pal.stone, 1.15f), 4.f, 4.f, 4.f, 0.1f, seed + 1));
}

void banner(Canvas& c, float x, float y, float w, float h, Colour cloth, std::uint32_t seed)
{
    c.fill(rect(x - 8.f, y - 6.f, w + 16.f, 10.f, 4.f), wood(rgb(120, 80, 46), 5.f, 6.f, 5.f, false, seed));
    Brush folds = grainy(cloth, 6.f, 4.f, 4.f, 6.f, 0.06f, seed);
    auto fc = folds.colour;
    auto fh = folds.height;
    folds.colour = [fc, x, w](Vec p, float in) {
        return shade(fc(p, in), 0.82f + 0.22f * std::sin((p.x - x) / w * 3.14159f * 5.f));
    };
    folds.height = [fh, x, w](Vec p, float in) { return fh(p, in) + 3.f * std::sin((p.x - x) / w * 3.14159f * 5.f); };
    c.fill(polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x + w / 2, y + h - 40.f}, {x, y + h}}), folds);
    c.fill(rect(x, y + 20.f, w, 8.f), tint(rgb(220, 180, 90), 0.9f));
    c.fill(rect(x, y + h - 70.f, w, 6.f), tint(rgb(220, 180, 90), 0.8f));
    const Vec e{x + w / 2, y + h * 0.42f};
    c.fill(polygon({e + Vec{-24, -26}, e + Vec{24, -26}, e + Vec{20, 10}, e + Vec{0, 34}, e + Vec{-20, 10}}),
           bevel(rgb(220, 180, 90), 3.f, 6.f, 3.f));
    c.fill(polygon({e + Vec{-15, -18}, e + Vec{15, -18}, e + Vec{12, 6}, e + Vec{0, 22}, e + Vec{-12, 6}}),
           plate(shade(cloth, 0.8f), 7.f));
}

void sconce(Canvas& c, Vec at)
{
    c.fill(rect(at.x - 10.f, at.y, 20.f, 30.f, 4.f), metal(rgb(80, 80, 88), 5.f, 2.f, 5.f));
    c.fill(polygon({at + Vec{-16, -6}, at + Vec{16, -6}, at + Vec{8, 10}, at + Vec{-8, 10}}),
           metal(rgb(90, 88, 94), 6.f, 6.f, 6.f));
    // A burnt-out torch: the room's own lights do the lighting.
    c.fill(rect(at.x - 6.f, at.y - 34.f, 12.f, 30.f, 3.f), wood(rgb(110, 76, 50), 5.f, 8.f, 5.f, true, 41));
    c.fill(ellipse(at + Vec{0, -36}, {8.f, 6.f}), grainy(rgb(50, 40, 36), 5.f, 10.f, 4.f, 3.f, 0.2f, 42));
    // Soot on the stones above.
    Brush soot;
    soot.colour = [at](Vec p, float) {
        const Vec q = p - (at + Vec{0, -90});
        const float d = length({q.x * 1.6f, q.y});
        return withAlpha(rgb(20, 16, 14), 0.45f * clamp01(1.f - d / 90.f));
    };
    c.fill(circle(at + Vec{0, -90}, 90.f), soot);
}

void pillar(Canvas& c, float x, float w, float top, float bottom, const Palette& pal, std::uint32_t seed)
{
    Brush shaft = stone(shade(pal.stone, 1.05f), w / 2, 2.f, w * 0.25f, seed);
    c.fill(rect(x, top, w, bottom - top), shaft);
    for (int k = 1; k < 5; ++k)
        c.fill(rect(x + w * k / 5.f - 1.5f, top + 30.f, 3.f, bottom - top - 60.f), emboss(1.5f, -2.f));
    c.fill(rect(x - 14.f, top - 4.f, w + 28.f, 34.f, 4.f),
           bevel(shade(pal.stone, 1.12f), 6.f, 4.f, 6.f, 0.1f, seed + 1));
    c.fill(rect(x - 18.f, bottom - 40.f, w + 36.f, 40.f, 4.f),
           bevel(shade(pal.stone, 1.1f), 6.f, 4.f, 6.f, 0.1f, seed + 2));
}

void cracks(Canvas& c, Rng& rng, int count)
{
    for (int k = 0; k < count; ++k)
    {
        Vec at{rng.range(60.f, kW - 60.f), rng.range(60.f, kH - 60.f)};
        float a = rng.range(0.f, 360.f);
        for (int s = 0; s < 10; ++s)
        {
            const Vec next = at + polar(a, rng.range(10.f, 26.f));
            c.fill(capsule(at, next, 1.3f, 1.f),
                   Brush{[](Vec, float) { return rgb(30, 26, 24, 0.7f); }, [](Vec, float) { return -2.f; }, true});
            at = next;
            a += rng.range(-40.f, 40.f);
        }
    }
}

Picture wall(const Look& look)
{
    Style s;
    s.pattern = look.pattern;
    s.palette = palettes[look.palette];
    s.seed = look.seed;
    s.moss = look.moss;
    s.damage = 0.5f;
    s.grime = 0.2f;
    s.scale = 1.5f;
    s.bevel = 4.f;
    s.mortar = 3.f;
    // background() makes the same exception for the Temple; both must agree or the wall and the
    // stonework on it would differ in colour.
    if (look.hall == Hall::Temple)
        s.palette = palettes[1];
    Picture p = brick(kW, kH, s, 3.f);
    // The wall stands back from the play area: a little darker and cooler
    // than the bricks in front, darker still towards the top.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            // Brightness is 0.58 at the top and rises smoothly to 0.72 at y 700, where it stays.
            const float v = 0.58f + 0.14f * smoothstep(0.f, 700.f, static_cast<float>(y));
            Colour& c = p.at(x, y);
            // Pull each channel towards the grey of the pixel: less contrast
            // and colour than the bricks, so the play area reads first.
            const float grey = (c.r + c.g + c.b) / 3.f;
            c = shade(mix(c, Colour{grey, grey, grey, 1.f}, 0.25f), v);
            // A fifth of the palette's own stone colour, at nearly the same brightness, evens out
            // the differences between single bricks.
            c = mix(c, shade(s.palette.stone, v * 0.9f), 0.2f);
            c.b = std::min(1.f, c.b * 1.04f);
        }
    return p;
}

void skirting(Canvas& c, const Palette& pal, std::uint32_t seed)
{
    c.fill(rect(-10.f, kH - 120.f, kW + 20.f, 130.f), bevel(shade(pal.stone, 0.9f), 8.f, 3.f, 6.f, 0.1f, seed));
    c.fill(rect(-10.f, kH - 128.f, kW + 20.f, 14.f, 4.f),
           bevel(shade(pal.stone, 1.1f), 5.f, 6.f, 5.f, 0.08f, seed + 1));
    c.fill(rect(-10.f, 70.f, kW + 20.f, 26.f, 4.f), bevel(shade(pal.stone, 1.05f), 6.f, 6.f, 6.f, 0.08f, seed + 2));
    for (int k = 0; k < 48; ++k)
        c.fill(rect(k * 40.f + 8.f, 96.f, 24.f, 18.f, 3.f),
               bevel(shade(pal.stone, 0.95f), 4.f, 4.f, 5.f, 0.08f, seed + 3));
}

Picture background(const Look& look)
{
    Picture p = wall(look);
    Canvas c(p, 1.f);
    Rng rng(look.seed);
    const Palette& pal = look.hall == Hall::Temple ? palettes[1] : palettes[look.palette];
    switch (look.hall)
    {
    case Hall::Windows:
    {
        const int count = 3 + static_cast<int>(look.seed % 2);
        const float gap = kW / static_cast<float>(count);
        for (int k = 0; k < count; ++k)
        {
            const float w = 190.f, x = gap * (k + 0.5f) - w / 2;
            archFrame(c, x, 260.f, w, 760.f, pal, look.seed + k);
            c.fill(archShape(x, 260.f, w, 760.f), sky(look.seed + 10, k == 1, {x + 120.f, 380.f}));
            // Leaded panes.
            for (int i = 1; i < 3; ++i)
                c.fill(rect(x + w * i / 3.f - 3.f, 260.f, 6.f, 500.f), metal(rgb(50, 50, 56), 3.f, -8.f, 3.f));
            c.fill(rect(x, 520.f, w, 6.f), metal(rgb(50, 50, 56), 3.f, -8.f, 3.f));
            c.fill(rect(x - 30.f, 760.f, w + 60.f, 24.f, 4.f),
                   bevel(shade(pal.stone, 1.12f), 5.f, 5.f, 6.f, 0.1f, look.seed));
        }
        for (int k = 1; k < count; ++k)
            sconce(c, {gap * k, 560.f});
        break;
    }
    case Hall::Colonnade:
    {
        const int count = 5;
        const float gap = kW / static_cast<float>(count);
        const Colour cloth = look.seed % 2 ? rgb(150, 36, 40) : rgb(40, 70, 140);
        for (int k = 0; k < count; ++k)
        {
            const float x = gap * k + gap / 2 - 50.f;
            c.fill(rect(x - 40.f, 200.f, 180.f, 760.f), recess(shade(pal.stone, 0.6f), 10.f));
            pillar(c, x - 80.f, 60.f, 180.f, kH - 120.f, pal, look.seed + k);
            if (k % 2 == 0)
                banner(c, x + 5.f, 240.f, 90.f, 380.f, cloth, look.seed + k);
            else
                sconce(c, {x + 50.f, 520.f});
        }
        break;
    }
    case Hall::Alcoves:
    {
        for (int k = 0; k < 6; ++k)
        {
            const float w = 150.f, x = 160.f + k * 300.f - w / 2;
            const float top = 340.f + (k % 2) * 60.f;
            c.fill(archShape(x, top, w, top + 300.f), recess(shade(pal.stone, 0.7f), 18.f));
            archFrame(c, x, top, w, top + 300.f, pal, look.seed + k);
            c.fill(rect(x - 20.f, top + 300.f, w + 40.f, 20.f, 3.f),
                   bevel(shade(pal.stone, 1.1f), 4.f, 5.f, 5.f, 0.1f, look.seed));
            const Vec base{x + w / 2, top + 300.f};
            if (k % 3 == 1)
            {
                // A bust on a plinth.
                c.fill(rect(base.x - 30.f, base.y - 60.f, 60.f, 60.f, 3.f),
                       bevel(shade(pal.stone, 1.15f), 5.f, 4.f, 5.f, 0.1f, look.seed + k));
                c.fill(ellipse(base + Vec{0, -90}, {34.f, 24.f}),
                       stone(rgb(190, 186, 178), 20.f, 4.f, 14.f, look.seed + k));
                c.fill(circle(base + Vec{0, -135}, 24.f),
                       stone(rgb(196, 192, 184), 20.f, 6.f, 18.f, look.seed + k + 1));
            }
            else
            {
                const Colour clay = k % 2 ? rgb(170, 100, 64) : rgb(150, 140, 120);
                c.fill(unite(ellipse(base + Vec{0, -50}, {38.f, 46.f}),
                             rect(base.x - 18.f, base.y - 128.f, 36.f, 40.f, 4.f)),
                       grainy(clay, 26.f, 4.f, 16.f, 8.f, 0.06f, look.seed + k));
                c.fill(rect(base.x - 26.f, base.y - 132.f, 52.f, 10.f, 4.f),
                       grainy(shade(clay, 1.1f), 5.f, 8.f, 4.f, 8.f, 0.06f, look.seed + k));
            }
        }
        break;
    }
    case Hall::Ruin:
    {
        // Holes through the masonry show rough cave rock behind.
        for (int k = 0; k < 4; ++k)
        {
            const Vec at{rng.range(200.f, kW - 200.f), rng.range(260.f, 760.f)};
            std::vector<Vec> hole;
            const float r = rng.range(110.f, 200.f);
            for (int i = 0; i < 14; ++i)
                hole.push_back(at + polar(i * 360.f / 14.f, r * rng.range(0.65f, 1.1f)));
            const std::uint32_t seed = look.seed + k;
            Brush rock;
            // Rough rock far behind the broken wall: darker towards the
            // middle, a lighter broken rim where the masonry ends.
            rock.colour = [seed](Vec p, float inside) {
                const float n = Noise::fbm(p.x / 30.f, p.y / 30.f, seed, 4);
                const float depth = clamp01(inside / 90.f);
                const float rim = 1.f - clamp01(inside / 8.f);
                return shade(mix(rgb(70, 62, 56), rgb(130, 120, 108), rim), (0.45f + 0.6f * n) * (1.f - 0.6f * depth));
            };
            rock.height = [seed](Vec p, float inside) {
                return -20.f * clamp01(inside / 30.f) + 10.f * Noise::fbm(p.x / 30.f, p.y / 30.f, seed, 4);
            };
            c.fill(polygon(hole), rock);
            for (int i = 0; i < 8; ++i)
            {
                const Vec r0 = hole[static_cast<std::size_t>(rng.between(0, 13))];
                Vec at2 = r0;
                float a = rng.range(-20.f, 20.f);
                for (int s = 0; s < 12; ++s)
                {
                    const Vec next = at2 + polar(a, 14.f);
                    c.fill(capsule(at2, next, 4.f - s * 0.25f, 3.8f - s * 0.25f),
                           wood(rgb(100, 76, 52), 4.f, 2.f, 4.f, true, seed + i));
                    at2 = next;
                    a += rng.range(-25.f, 25.f);
                }
            }
        }
        cracks(c, rng, 14);
        break;
    }
    case Hall::Gate:
    {
        const float w = 520.f, x = kW / 2 - w / 2;
        archFrame(c, x, 240.f, w, kH - 120.f, pal, look.seed);
        c.fill(archShape(x, 240.f, w, kH - 120.f), recess(rgb(60, 56, 60), 30.f));
        for (int k = 1; k < 9; ++k)
            c.fill(rect(x + k * w / 9.f - 6.f, 240.f, 12.f, kH - 360.f), metal(rgb(70, 66, 64), 6.f, -14.f, 6.f));
        for (int k = 0; k < 7; ++k)
            c.fill(intersect(archShape(x, 240.f, w, kH - 120.f), rect(x, 330.f + k * 90.f, w, 10.f)),
                   metal(rgb(74, 70, 68), 5.f, -12.f, 5.f));
        sconce(c, {x - 120.f, 560.f});
        sconce(c, {x + w + 120.f, 560.f});
        banner(c, 200.f, 220.f, 110.f, 420.f, rgb(150, 36, 40), look.seed);
        banner(c, kW - 310.f, 220.f, 110.f, 420.f, rgb(150, 36, 40), look.seed + 1);
        break;
    }
    case Hall::Exit:
    {
        // An open door low in the right wall, daylight and hills beyond it.
        // The exit room's chamber stands in front of it: the room's tiles
        // wall in x 1720 to 1880 below y 520, so the door fills that gap.
        const float w = 120.f, x = kW - w - 40.f, top = 560.f, bottom = kH - 40.f;
        archFrame(c, x, top, w, bottom, pal, look.seed);
        Brush day;
        day.colour = [](Vec p, float) {
            Colour c = mix(rgb(150, 200, 240), rgb(240, 230, 200), clamp01((p.y - 560.f) / 300.f));
            const float hill = 840.f + 40.f * std::sin(p.x / 90.f) + 30.f * std::sin(p.x / 37.f);
            if (p.y > hill)
                c = mix(rgb(110, 160, 80), rgb(70, 110, 50), clamp01((p.y - hill) / 200.f));
            return c;
        };
        day.height = [](Vec, float) { return -20.f; };
        c.fill(archShape(x, top, w, bottom), day);
        // Raised portcullis at the top of the opening.
        for (int k = 1; k < 4; ++k)
            c.fill(intersect(archShape(x, top, w, bottom), rect(x + k * w / 4.f - 5.f, top, 10.f, 90.f)),
                   metal(rgb(70, 66, 64), 6.f, -10.f, 6.f));
        c.fill(intersect(archShape(x, top, w, bottom), rect(x, top + 80.f, w, 10.f)),
               metal(rgb(74, 70, 68), 6.f, -10.f, 6.f));
        Brush light;
        light.colour = [x, w](Vec p, float) {
            const float d = std::abs(p.x - (x + w / 2)) / (w * 1.6f);
            return withAlpha(rgb(255, 236, 190), 0.3f * clamp01(1.f - d) * clamp01((p.y - 300.f) / 600.f));
        };
        c.fill(rect(x - 3.f * w, top, w * 4.f, kH - top), light);
        sconce(c, {x - 120.f, 640.f});
        banner(c, 300.f, 220.f, 110.f, 420.f, rgb(40, 70, 140), look.seed);
        banner(c, 800.f, 220.f, 110.f, 420.f, rgb(40, 70, 140), look.seed + 1);
        break;
    }
    case Hall::Temple:
    {
        // Gilded frieze, fluted columns and a shrine niche in the middle.
        c.fill(rect(-10.f, 150.f, kW + 20.f, 70.f, 4.f), bevel(rgb(210, 170, 90), 6.f, 6.f, 6.f, 0.08f, look.seed));
        for (int k = 0; k < 40; ++k)
        {
            const Vec at{k * 48.f + 24.f, 185.f};
            c.fill(ring(at, 14.f, 4.f), emboss(2.f, 3.f));
            c.fill(polygon({at + Vec{0, -8}, at + Vec{7, 0}, at + Vec{0, 8}, at + Vec{-7, 0}}), emboss(3.f, 3.f));
        }
        for (int k = 0; k < 6; ++k)
            pillar(c, 110.f + k * 330.f - (k >= 3 ? 0.f : 0.f), 70.f, 250.f, kH - 120.f, pal, look.seed + k);
        const float w = 260.f, x = kW / 2 - w / 2;
        c.fill(archShape(x, 330.f, w, 800.f), recess(rgb(150, 110, 70), 24.f));
        archFrame(c, x, 330.f, w, 800.f, {rgb(214, 176, 96), rgb(120, 90, 50)}, look.seed);
        c.fill(circle({kW / 2, 540.f}, 60.f), gem(rgb(120, 220, 200), 60.f, -8.f));
        c.fill(ring({kW / 2, 540.f}, 64.f, 10.f), metal(rgb(220, 178, 80), 5.f, 0.f, 6.f));
        for (int k = 0; k < 5; ++k)
            c.fill(polygon({{kW / 2 + (k - 2) * 30.f, 470.f},
                            {kW / 2 + (k - 2) * 44.f, 400.f},
                            {kW / 2 + (k - 2) * 30.f + 10.f, 470.f}}),
                   tint(rgb(250, 230, 160), 0.5f));
        c.fill(rect(x - 40.f, 800.f, w + 80.f, 40.f, 4.f), bevel(rgb(200, 170, 110), 6.f, 5.f, 6.f, 0.08f, look.seed));
        sconce(c, {x - 140.f, 600.f});
        sconce(c, {x + w + 140.f, 600.f});
        break;
    }
    }
    skirting(c, pal, look.seed + 99);
    return p;
}

// Saves the colour and normal pictures under one base name and leaves only their scrambled forms.
// Both plain files are complete before the first is scrambled.
void ship(const Picture& p, const std::string& folder, const std::string& name)
{
    const std::string diffuse = folder + name + ".jpg", normal = folder + name + "_normal.jpg";
    saveImage(p.diffuseImage(), diffuse);
    saveImage(p.normalImage(0.5f, false), normal);
    for (const std::string& plain : {diffuse, normal})
    {
        // The plain file is removed only once this has succeeded. A failure ends the whole tool
        // and leaves that file on disk; if it is the normal map that fails, the colour picture has
        // already been dealt with.
        if (!Scrambler::scrambleFile(plain))
        {
            std::cerr << "assetmaker: cannot scramble " << plain << std::endl;
            std::exit(1);
        }
        std::remove(plain.c_str());
    }
}

// Derives a room's look from its number alone, counted from 1; 0 would index before the tables.
// Room 7 gets halls[1], the Colonnade, palette (1 * 3 + 6 * 5) % 8 = 1, patterns[2], which is
// Blocks, and little moss since 7 is not a multiple of 3.
Look roomLook(int n)
{
    static const Hall halls[] = {Hall::Windows, Hall::Colonnade, Hall::Alcoves, Hall::Ruin, Hall::Gate};
    static const Pattern patterns[] = {Pattern::Ashlar, Pattern::Bond, Pattern::Blocks, Pattern::Ashlar};
    Look l;
    l.hall = halls[(n - 1) % 5];
    // The integer division comes first and adds 3 for each full group of five rooms. Results run
    // from 0 to 7, so palettes needs at least eight entries.
    l.palette = ((n - 1) / 5 * 3 + (n - 1) * 5) % 8;
    l.pattern = patterns[(n - 1) % 4];
    // Besides noise, the seed decides window counts and banner colours, so a different string here
    // would rearrange the room.
    l.seed = seedOf("room_background_" + std::to_string(n));
    l.moss = (n % 3 == 0 || l.hall == Hall::Ruin) ? 0.6f : 0.1f;
    return l;
}
} // namespace

void addBackgroundJobs(std::vector<Job>& jobs, const std::string& data)
{
    const std::string folder = data + "textures/map/backgrounds/";
    for (int n = 1; n <= 20; ++n)
        jobs.push_back({"backgrounds/room_background_" + std::to_string(n), [folder, n] {
                            ship(background(roomLook(n)), folder, "room_background_" + std::to_string(n));
                        }});
    jobs.push_back({"backgrounds/exit_room", [folder] {
                        ship(background({Hall::Exit, 0, Pattern::Blocks, seedOf("exit_room"), 0.2f}), folder,
                             "exit_room_1010_1_background");
                    }});
    for (const char* pattern : {"1010", "0101"})
    {
        const std::string name = std::string("temple_room_") + pattern + "_1_background";
        jobs.push_back({"backgrounds/" + name, [folder, name] {
                            ship(background({Hall::Temple, 1, Pattern::Ashlar, seedOf(name), 0.f}), folder, name);
                        }});
    }
}
