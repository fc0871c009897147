// Particles, liquids and harmful tiles, and the glows drawn over the
// heroine. Glows and most particles are blended additively, so what is
// dark in them simply shows nothing.

#include "Assets.hpp"
#include "Noise.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace
{
// ---------------------------------------------------------------- particles

Picture dustPuff()
{
    // The puff fades with distance: d is 0 at the centre and 1 at 15 pixels, one pixel short of
    // the border, so the edge of the picture stays clear. The factor 1.6 with the clamp keeps full
    // strength out to d = 0.375, about 5.6 pixels, before the fall begins. Noise then thins that
    // disc unevenly.
    Picture p(32, 32);
    Canvas c(p, 1.f);
    c.each([](Vec v, Colour& col, float& h) {
        const float d = length(v - Vec{16.f, 16.f}) / 15.f;
        const float n = Noise::fbm(v.x / 6.f, v.y / 6.f, 11, 3);
        const float a = clamp01((1.f - d) * 1.6f) * (0.45f + 0.8f * n);
        col = withAlpha(rgb(214, 204, 188), clamp01(a) * 0.8f);
        h = a * 3.f;
    });
    return p;
}

// Four tapered strokes pass through the centre at 20, 65, 110 and 155 degrees. Each reaches 7
// pixels both ways, so they read as eight rays. The faint disc goes first and the pale core last,
// which hides the crossing of the strokes.
Picture spark()
{
    return supersampled(16, 16, 4, [](Canvas& c) {
        c.fill(circle({8, 8}, 7.f), tint(rgb(255, 150, 50, 0.25f)));
        for (int k = 0; k < 4; ++k)
        {
            const Vec d = polar(45.f * k + 20.f, 7.f);
            c.fill(capsule(Vec{8, 8} - d, Vec{8, 8} + d, 1.1f, 0.1f), rounded(rgb(255, 200, 90), 1.f, 0.5f, 1.f, 0.2f));
        }
        c.fill(circle({8, 8}, 2.8f), rounded(rgb(255, 244, 200), 2.8f, 1.f, 2.5f, 0.1f));
    });
}

Picture waterSplash()
{
    return supersampled(16, 32, 4, [](Canvas& c) {
        // The drop is a circle with a triangle on top. At y = 20 the circle is about 6.2 wide to
        // each side and the triangle only 5.8, so the lower corners of the triangle stay hidden
        // inside the circle.
        const Shape drop = unite(circle({8, 22}, 6.5f), polygon({{2.2f, 20.f}, {8.f, 1.5f}, {13.8f, 20.f}}));
        Brush b = rounded(rgb(240, 248, 255, 0.9f), 6.f, 0.f, 5.f, 0.15f);
        c.fill(drop, b);
        c.fill(ellipse({5.5f, 19.f}, {1.3f, 3.f}, 15.f), tint(rgb(255, 255, 255, 0.9f)));
    });
}

Picture soul()
{
    Picture p(32, 32);
    Canvas c(p, 1.f);
    c.each([](Vec v, Colour& col, float&) {
        const Vec q = v - Vec{16.f, 18.f};
        // Distances above the centre count for only 0.7, which stretches the glow upwards into a
        // flame shape. The halo would reach about 21 pixels up, past the top edge, but it is
        // squared below: at the top edge d is 12.6 and the halo adds only about 0.02, so no cut
        // line shows.
        const float d = length({q.x, q.y * (q.y < 0 ? 0.7f : 1.f)});
        const float core = clamp01(1.f - d / 5.f);
        const float halo = clamp01(1.f - d / 15.f);
        const float a = clamp01(core + halo * halo * 0.8f);
        col = withAlpha(mix(rgb(90, 200, 220), rgb(255, 250, 230), core), a);
    });
    return p;
}

Picture sparkle()
{
    Picture p(32, 32);
    Canvas c(p, 1.f);
    c.each([](Vec v, Colour& col, float&) {
        const Vec q = v - Vec{16.f, 16.f};
        const float ax = std::abs(q.x), ay = std::abs(q.y);
        // The product ax * ay is zero along both axes, so the arms of the star fade only with
        // length, out to 16 pixels. Off the axes it falls quickly: at (2, 2) the value is 1 - 0.67
        // - 0.18, about 0.16. The next line adds shorter diagonal rays at half strength, gone at 9
        // pixels.
        const float star = clamp01(1.f - (ax * ay) / 6.f - length(q) / 16.f);
        const float diag = clamp01(1.f - std::abs(ax - ay) / 1.5f) * clamp01(1.f - length(q) / 9.f) * 0.5f;
        const float core = clamp01(1.f - length(q) / 4.f);
        const float a = clamp01(star + diag + core);
        col = withAlpha(mix(rgb(255, 210, 90), rgb(255, 255, 240), core), a);
    });
    return p;
}

// ---------------------------------------------------------------- liquids

// Waves that tile both ways, for the scrolling water normal map.
Picture waterNormal()
{
    Picture p(256, 128);
    Canvas c(p, 1.f);
    c.each([](Vec v, Colour& col, float& h) {
        // u and w make one full turn across the picture, so waves built from whole multiples of
        // them meet at the edges. The noise tiles for another reason: 256 / 16 and 128 / 16 give
        // 16 and 8 cells, the last two arguments. Change a divisor and its cell count together,
        // and keep the multipliers whole.
        const float u = v.x / 256.f * 2.f * kPi, w = v.y / 128.f * 2.f * kPi;
        h = 1.6f * std::sin(u * 3.f + std::sin(w) * 1.5f) + 1.1f * std::sin(u * 7.f - w * 2.f)
            + 0.7f * std::sin(u * 13.f + w * 3.f) + 3.f * Noise::fbm(v.x / 16.f, v.y / 16.f, 21, 3, 16, 8);
        // Only the heights matter here, because the job takes just the normal image from this
        // picture. The colour is a flat fill.
        col = rgb(127, 127, 255);
    });
    return p;
}

Picture springSurface()
{
    return supersampled(80, 40, 4, [](Canvas& c) {
        // Coils below a padded top, both in light tones: the game shades
        // the surface with a white gradient.
        for (int k = 0; k < 2; ++k)
        {
            const float x = 20.f + 40.f * k;
            for (int t = 0; t < 5; ++t)
            {
                const float y = 15.f + 5.f * t;
                c.fill(capsule({x - 9.f, y}, {x + 9.f, y + 2.5f}, 1.4f, 1.4f),
                       rounded(rgb(200, 204, 214), 1.4f, 1.f, 1.5f));
            }
            c.fill(rect(x - 11.f, 36.f, 22.f, 4.f, 1.f), rounded(rgb(150, 150, 160), 1.5f, 1.f, 1.f));
        }
        c.fill(rect(-2.f, 1.f, 84.f, 12.f, 3.f), rounded(rgb(236, 190, 60), 4.f, 2.f, 4.f, 0.3f));
        for (int k = 0; k < 5; ++k)
            c.fill(
                polygon({{k * 16.f + 2.f, 2.f}, {k * 16.f + 9.f, 2.f}, {k * 16.f + 4.f, 12.f}, {k * 16.f - 3.f, 12.f}}),
                tint(rgb(60, 50, 40), 0.85f));
    });
}

// The order is part of the file numbering: hazard() casts a remainder from 0 to 7 straight to this
// type. Moving an entry would change which picture every numbered file gets.
enum class Hazard
{
    Spikes,
    Lava,
    Poison,
    Acid,
    Thorns,
    Embers,
    Ice,
    Tar
};

Picture hazard(int kind)
{
    const Hazard type = static_cast<Hazard>((kind - 9) % 8);
    const std::uint32_t seed = seedOf("hazard" + std::to_string(kind));
    Rng rng(seed);
    const int variant = (kind - 9) / 8;
    const int w = 80, h = 40;
    switch (type)
    {
    case Hazard::Spikes:
    case Hazard::Ice:
    case Hazard::Thorns:
        return supersampled(w, h, 4, [&](Canvas& c) {
            const int count = 4 + variant % 3;
            const float step = static_cast<float>(w) / count;
            const Colour base = type == Hazard::Spikes
                                    ? rgb(176, 180, 190)
                                    : (type == Hazard::Ice ? rgb(190, 236, 255, 0.92f) : rgb(150, 108, 70));
            if (type == Hazard::Thorns)
            {
                c.fill(rect(-2.f, 28.f, w + 4.f, 12.f, 4.f), rounded(rgb(96, 120, 60), 4.f, 1.f, 3.f, 0.3f));
                for (int k = 0; k < 8; ++k)
                    c.fill(capsule({k * 10.f, 32.f + 3.f * std::sin(k * 1.7f)},
                                   {k * 10.f + 12.f, 31.f + 3.f * std::sin(k * 1.7f + 1.7f)}, 2.f, 2.f),
                           rounded(rgb(120, 86, 52), 2.f, 2.f, 2.f, 0.3f));
            }
            for (int k = 0; k < count; ++k)
            {
                const float x = step * (k + 0.5f);
                const float top = 4.f + rng.range(0.f, 6.f);
                const float half = step * (type == Hazard::Thorns ? 0.22f : 0.42f);
                const Shape spike = polygon({{x - half, 40.5f}, {x, top}, {x + half, 40.5f}});
                Brush b;
                b.colour = [base, x, half](Vec p, float inside) {
                    const float side = (p.x - x) / half;
                    return shade(base, 1.05f - 0.35f * side - 0.3f * (1.f - clamp01(inside / 2.f)));
                };
                b.height = [x, half](Vec p, float) { return 6.f * (1.f - std::abs(p.x - x) / half); };
                c.fill(spike, b);
                if (type == Hazard::Spikes)
                    c.fill(capsule({x, top + 1.f}, {x, top + 6.f}, 0.6f, 0.3f), tint(rgb(150, 40, 30, 0.7f)));
            }
            if (type == Hazard::Spikes)
                c.fill(rect(-2.f, 34.f, w + 4.f, 7.f, 1.f), rounded(rgb(110, 110, 120), 2.f, 1.f, 2.f));
        });
    case Hazard::Embers:
        return supersampled(w, h, 2, [&](Canvas& c) {
            c.fill(rect(-2.f, 24.f, w + 4.f, 17.f, 3.f), rounded(rgb(90, 40, 30), 3.f, 0.f, 2.f, 0.2f));
            for (int k = 0; k < 7; ++k)
            {
                const float x = k * w / 7.f + 6.f, ht = 14.f + rng.range(0.f, 12.f);
                c.fill(unite(circle({x, 30.f}, 6.f),
                             polygon({{x - 6.f, 29.f}, {x + rng.range(-3.f, 3.f), 30.f - ht - 6.f}, {x + 6.f, 29.f}})),
                       rounded(rgb(255, 150, 50, 0.95f), 5.f, 1.f, 3.f, 0.f));
                c.fill(
                    unite(circle({x, 31.f}, 3.f), polygon({{x - 3.f, 31.f}, {x, 31.f - ht * 0.6f}, {x + 3.f, 31.f}})),
                    rounded(rgb(255, 236, 150), 3.f, 2.f, 2.f, 0.f));
            }
            for (int k = 0; k < 10; ++k)
                c.fill(circle({rng.range(0.f, 80.f), rng.range(28.f, 39.f)}, rng.range(1.f, 2.2f)),
                       solid(rgb(255, 200, 90)));
        });
    default: break;
    }
    // Liquids: a bubbling opaque surface.
    Colour deep, bright;
    switch (type)
    {
    case Hazard::Lava:
        deep = rgb(200, 50, 20);
        bright = rgb(255, 200, 70);
        break;
    case Hazard::Poison:
        deep = rgb(70, 150, 50);
        bright = rgb(190, 255, 120);
        break;
    case Hazard::Acid:
        deep = rgb(170, 190, 30);
        bright = rgb(250, 255, 150);
        break;
    default:
        deep = rgb(50, 40, 60);
        bright = rgb(150, 110, 190);
        break;
    }
    Picture p(w, h);
    Canvas c(p, 1.f, {}, true);
    c.each([&](Vec v, Colour& col, float& ht) {
        const float n = Noise::fbm(v.x / 10.f, v.y / 10.f, seed, 4, 8, 4);
        // Warped noise gives slow swirls; thin bright veins follow its ridges.
        const float wx = v.x / 20.f + 1.5f * Noise::fbm(v.x / 20.f, v.y / 20.f, seed + 2, 2, 4, 2);
        const float wy = v.y / 20.f + 1.5f * Noise::fbm(v.x / 20.f + 5.f, v.y / 20.f, seed + 3, 2, 4, 2);
        const float swirl = Noise::fbm(wx, wy, seed + 1, 3, 4, 2);
        const float vein = 1.f - smoothstep(0.f, 0.06f, std::abs(swirl - 0.5f));
        const float t = clamp01(0.2f + 0.55f * n + 0.45f * vein - 0.3f * (v.y / h));
        col = mix(deep, bright, t);
        ht = 2.f * n - 2.f * vein;
    });
    for (int k = 0; k < 7; ++k)
    {
        const Vec at{rng.range(0.f, 80.f), rng.range(4.f, 34.f)};
        const float r = rng.range(1.5f, 3.5f);
        c.fill(circle(at, r), rounded(mix(deep, bright, 0.7f), r, 0.f, r, 0.3f));
        c.fill(circle(at + Vec{-r * 0.35f, -r * 0.35f}, r * 0.3f), tint(withAlpha(bright, 0.9f)));
    }
    return p;
}

// ---------------------------------------------------------------- glows

Picture powerGlow()
{
    Picture p(128, 128);
    Canvas c(p, 1.f);
    c.each([](Vec v, Colour& col, float&) {
        const Vec q = v - Vec{64.f, 64.f};
        const float d = length(q) / 62.f;
        const float angle = std::atan2(q.y, q.x);
        // Twelve whole waves fit in one turn, so the rays join without a step where atan2 jumps
        // from pi to -pi. Squaring the value below narrows the bright rays.
        const float rays = 0.5f + 0.5f * std::sin(angle * 12.f);
        const float a = clamp01(1.f - d) * (0.35f + 0.4f * rays * rays) + clamp01(1.f - d * 2.2f) * 0.4f;
        col = withAlpha(mix(rgb(255, 190, 60), rgb(255, 250, 210), clamp01(1.f - d * 1.5f)), clamp01(a));
    });
    return p;
}

Picture megaGlow()
{
    Picture p(160, 160);
    Canvas c(p, 1.f);
    Rng rng(77);
    c.each([](Vec v, Colour& col, float&) {
        const Vec q = v - Vec{80.f, 80.f};
        const float d = length(q) / 78.f;
        const float angle = std::atan2(q.y, q.x);
        const float hue = angle / (2.f * kPi) + 0.5f;
        const Colour rainbow{0.6f + 0.4f * std::cos(2.f * kPi * hue), 0.6f + 0.4f * std::cos(2.f * kPi * (hue - 0.33f)),
                             0.6f + 0.4f * std::cos(2.f * kPi * (hue - 0.67f)), 1.f};
        const float ringA = std::exp(-std::pow((d - 0.62f) / 0.12f, 2.f));
        const float a = clamp01(ringA * 0.9f + clamp01(1.f - d) * 0.3f);
        col = withAlpha(mix(rgb(255, 236, 170), rainbow, ringA * 0.55f), a);
    });
    for (int k = 0; k < 9; ++k)
    {
        const Vec at = Vec{80.f, 80.f} + polar(40.f * k + rng.range(0.f, 20.f), rng.range(40.f, 62.f));
        const float s = rng.range(3.f, 6.f);
        c.fill(unite(capsule(at - Vec{s, 0}, at + Vec{s, 0}, 0.9f, 0.9f),
                     capsule(at - Vec{0, s}, at + Vec{0, s}, 0.9f, 0.9f)),
               solid(rgb(255, 255, 230)));
    }
    return p;
}

Picture forceField()
{
    Picture p(128, 128);
    Canvas c(p, 1.f);
    c.each([](Vec v, Colour& col, float&) {
        const Vec q = v - Vec{64.f, 64.f};
        const float d = length(q) / 60.f;
        // Hexagonal cells over a bubble that is brightest at its rim.
        const float hx = v.x / 9.f, hy = v.y / 7.8f;
        const float row = std::floor(hy);
        const float off = std::fmod(row, 2.f) == 0.f ? 0.f : 0.5f;
        const float fx = hx + off - std::floor(hx + off) - 0.5f, fy = hy - row - 0.5f;
        const float edge =
            1.f - smoothstep(0.32f, 0.45f, std::max(std::abs(fx), std::abs(fy) * 0.9f + std::abs(fx) * 0.5f));
        const float rim = std::pow(clamp01(d), 6.f) * (d <= 1.f ? 1.f : 0.f);
        const float inside = d <= 1.f ? 1.f : clamp01(1.f - (d - 1.f) * 20.f);
        const float a = inside * clamp01(0.03f + 0.8f * rim + (1.f - edge) * 0.3f * d * d);
        col = withAlpha(mix(rgb(80, 170, 255), rgb(210, 245, 255), rim), a);
    });
    return p;
}

void oneFrameAnimation(const std::string& path, const std::string& texture, const Picture& picture)
{
    // The frame is the whole picture; the animation file is committed and
    // must agree with it.
    const AnimationFile file = readAnimation(path);
    // A mismatch ends the whole tool with status 1 before anything is written for this picture.
    // Resizing a glow therefore means changing its animation file as well; megaGlow(), for
    // example, needs a 160 by 160 frame.
    if (file.frameWidth != picture.width() || file.frameHeight != picture.height() || file.texture != texture)
    {
        std::cerr << "assetmaker: " << path << " does not match its picture" << std::endl;
        std::exit(1);
    }
    saveImage(picture.diffuseImage(), file.folder + file.texture);
}
} // namespace

void addEffectJobs(std::vector<Job>& jobs, const std::string& data)
{
    const std::string particles = data + "textures/particles/";
    jobs.push_back({"particles", [particles] {
                        saveImage(dustPuff().diffuseImage(), particles + "dust_puff.png");
                        savePair(spark(), particles + "particle2.png", particles + "particle2_normal.png", 1.5f, false);
                        savePair(waterSplash(), particles + "water_splash.png", particles + "water_splash_normal.png",
                                 1.2f, false);
                        saveImage(soul().diffuseImage(), particles + "player_one_particle.png");
                        saveImage(sparkle().diffuseImage(), particles + "sparkle.png");
                    }});
    const std::string liquids = data + "textures/map/bricks_damage/";
    jobs.push_back({"liquids/water", [data, liquids] {
                        const sf::Image normals = waterNormal().normalImage(0.6f, true);
                        saveImage(normals, liquids + "water_normal.png");
                        saveImage(normals, data + "textures/map/water_normal.png");
                        saveImage(springSurface().diffuseImage(), liquids + "block_spring_diffuse.png");
                    }});
    jobs.push_back({"liquids/hazards", [liquids] {
                        for (int kind = 9; kind <= 96; ++kind)
                            saveImage(hazard(kind).diffuseImage(),
                                      liquids + "block_damage_" + std::to_string(kind) + "_diffuse.png");
                    }});
    const std::string map = data + "textures/map/";
    jobs.push_back({"glows", [map] {
                        oneFrameAnimation(map + "item_collected.vqa", "item_collected.png", powerGlow());
                        oneFrameAnimation(map + "megaPowerUpFx.vqa", "megaPowerUpFx.png", megaGlow());
                        oneFrameAnimation(map + "ForceFieldFx.vqa", "ForceFieldFx.png", forceField());
                    }});
}
