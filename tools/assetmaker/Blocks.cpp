// Blocks: the 36 looks of the movable blocks in one 6 x 6 grid, and the
// lock blocks, each marked with the thing that opens it and slowly pulsing.

#include "Assets.hpp"
#include "Icons.hpp"
#include "Materials.hpp"

#include <map>

namespace
{
using namespace Material;

// The inset runs to the centre of each stud and is mirrored on the 64-unit block: 4 puts the
// centres at 4 and 60. With a radius of 2.2, a smaller inset than that would push the studs over
// the edge.
void rivets(Canvas& c, float inset, Colour colour)
{
    for (Vec r : {Vec{inset, inset}, Vec{64 - inset, inset}, Vec{inset, 64 - inset}, Vec{64 - inset, 64 - inset}})
        c.fill(circle(r, 2.2f), metal(colour, 2.2f, 6.f, 2.f));
}

// One of the 36 movable block looks: six materials, six variants each.
void genericBlock(Canvas& c, int index)
{
    const int material = index / 6, variant = index % 6;
    const std::uint32_t seed = seedOf("block" + std::to_string(index));
    Rng rng(seed);
    const Shape body = rect(1.f, 1.f, 62.f, 62.f, 3.f);
    switch (material)
    {
    case 0: // dressed stone
    {
        static const Colour tones[] = {rgb(150, 146, 140), rgb(170, 150, 118), rgb(120, 122, 132),
                                       rgb(160, 160, 150), rgb(140, 128, 116), rgb(130, 140, 120)};
        c.fill(body, stone(tones[variant], 10.f, 1.f, 8.f, seed));
        c.fill(inflate(rect(10.f, 10.f, 44.f, 44.f), 0.f),
               bevel(shade(tones[variant], 1.08f), 5.f, 8.f, 3.f, 0.08f, seed + 1));
        if (variant % 2)
            for (int k = 0; k < 6; ++k)
            {
                const Vec a{rng.range(8.f, 56.f), rng.range(8.f, 56.f)};
                c.fill(capsule(a, a + polar(rng.range(0.f, 360.f), rng.range(5.f, 12.f)), 0.8f, 0.5f),
                       Brush{[](Vec, float) { return rgb(40, 36, 34, 0.8f); }, [](Vec, float) { return -2.f; }, true});
            }
        break;
    }
    case 1: // wooden crate
    {
        static const Colour woods[] = {rgb(160, 110, 64), rgb(140, 96, 56),  rgb(176, 132, 80),
                                       rgb(120, 84, 52),  rgb(150, 116, 76), rgb(168, 100, 60)};
        const Colour w = woods[variant];
        const bool vertical = variant % 2;
        for (int k = 0; k < 4; ++k)
        {
            const Shape plank =
                vertical ? rect(1.f + k * 15.5f, 1.f, 15.5f, 62.f, 1.f) : rect(1.f, 1.f + k * 15.5f, 62.f, 15.5f, 1.f);
            c.fill(plank, wood(shade(w, rng.range(0.9f, 1.08f)), 2.f, 1.f, 2.f, vertical, seed + k));
        }
        c.fill(subtract(body, rect(7.f, 7.f, 50.f, 50.f)), wood(shade(w, 0.85f), 3.f, 4.f, 3.f, !vertical, seed + 9));
        if (variant < 3)
            c.fill(capsule({9.f, 55.f}, {55.f, 9.f}, 3.f, 3.f), wood(shade(w, 0.9f), 3.f, 4.f, 3.f, false, seed + 10));
        else
        {
            c.fill(capsule({9.f, 55.f}, {55.f, 9.f}, 3.f, 3.f), wood(shade(w, 0.9f), 3.f, 4.f, 3.f, false, seed + 10));
            c.fill(capsule({9.f, 9.f}, {55.f, 55.f}, 3.f, 3.f), wood(shade(w, 0.9f), 3.f, 5.f, 3.f, false, seed + 11));
        }
        rivets(c, 4.f, rgb(90, 90, 96));
        break;
    }
    case 2: // iron-bound chest-like block
    {
        static const Colour woods[] = {rgb(120, 70, 44), rgb(100, 64, 40), rgb(140, 90, 50),
                                       rgb(90, 60, 44),  rgb(130, 80, 56), rgb(110, 76, 50)};
        c.fill(body, wood(woods[variant], 4.f, 1.f, 4.f, false, seed));
        const Colour band = variant % 2 ? rgb(110, 112, 122) : rgb(200, 160, 80);
        c.fill(rect(1.f, 8.f, 62.f, 7.f), metal(band, 3.f, 4.f, 2.f));
        c.fill(rect(1.f, 49.f, 62.f, 7.f), metal(band, 3.f, 4.f, 2.f));
        c.fill(rect(8.f, 1.f, 7.f, 62.f), metal(band, 3.f, 4.f, 2.f));
        c.fill(rect(49.f, 1.f, 7.f, 62.f), metal(band, 3.f, 4.f, 2.f));
        for (float x : {11.5f, 52.5f})
            for (float y : {11.5f, 52.5f})
                c.fill(circle({x, y}, 2.f), metal(shade(band, 0.8f), 2.f, 7.f, 1.5f));
        break;
    }
    case 3: // carved sandstone with a glyph
    {
        const Colour sand = shade(rgb(196, 166, 116), 0.9f + 0.04f * variant);
        c.fill(body, stone(sand, 8.f, 1.f, 7.f, seed));
        Brush groove = emboss(1.5f, -2.5f);
        groove.colour = [sand](Vec, float) { return withAlpha(shade(sand, 0.55f), 0.8f); };
        c.fill(ring({32.f, 32.f}, 17.f, 3.f), groove);
        std::vector<std::vector<Vec>> glyphs = {{{32, 18}, {32, 46}}, {{22, 24}, {42, 40}}, {{22, 40}, {42, 24}},
                                                {{20, 32}, {44, 32}}, {{26, 20}, {38, 44}}, {{24, 44}, {40, 20}}};
        for (int k = 0; k <= variant % 3 + 1; ++k)
        {
            const auto& g = glyphs[static_cast<std::size_t>((variant + k) % 6)];
            c.fill(capsule(g[0], g[1], 1.6f, 1.6f), groove);
        }
        c.fill(circle({32.f, 32.f}, 4.f), emboss(3.f, 2.f));
        break;
    }
    case 4: // brick block
    {
        static const Colour bricks[] = {rgb(160, 84, 62),  rgb(150, 96, 70), rgb(130, 70, 60),
                                        rgb(170, 110, 80), rgb(140, 80, 70), rgb(120, 110, 100)};
        c.fill(body, plate(rgb(80, 70, 64), 0.f));
        for (int r = 0; r < 4; ++r)
            for (int k = -1; k < 3; ++k)
            {
                const float x = k * 32.f + (r % 2) * 16.f + 2.f;
                c.fill(intersect(rect(x, 2.f + r * 15.f, 29.f, 13.f, 1.5f), body),
                       stone(shade(bricks[variant], rng.range(0.88f, 1.1f)), 3.f, 1.f, 3.f,
                             seed + static_cast<std::uint32_t>(r * 7 + k)));
            }
        if (variant >= 3)
            c.fill(ellipse({20.f, 8.f}, {16.f, 6.f}), grainy(rgb(90, 130, 64), 3.f, 4.f, 1.f, 1.5f, 0.2f, seed));
        break;
    }
    default: // polished marble or metal plate
    {
        if (variant < 3)
        {
            static const Colour marbles[] = {rgb(220, 216, 206), rgb(120, 124, 136), rgb(200, 180, 170)};
            const Colour m = marbles[variant];
            Brush veins = bevel(m, 6.f, 1.f, 5.f, 0.f);
            veins.colour = [m, seed](Vec p, float inside) {
                const float v = std::abs(
                    Noise::fbm(p.x / 14.f + 3.f * Noise::fbm(p.x / 20.f, p.y / 20.f, seed, 2), p.y / 14.f, seed + 1, 3)
                    - 0.5f);
                return shade(mix(m, shade(m, 0.6f), clamp01(1.f - v * 14.f)), 0.75f + 0.25f * clamp01(inside / 6.f));
            };
            c.fill(body, veins);
        }
        else
        {
            const Colour steelTone =
                variant == 3 ? rgb(150, 154, 166) : (variant == 4 ? rgb(170, 140, 100) : rgb(120, 130, 120));
            c.fill(body, bevel(steelTone, 5.f, 1.f, 5.f, 0.05f, seed));
            c.fill(rect(10.f, 10.f, 44.f, 44.f, 2.f), bevel(shade(steelTone, 0.9f), 3.f, 5.f, -2.f));
            for (int k = 0; k < 4; ++k)
                c.fill(rect(14.f, 16.f + k * 9.f, 36.f, 3.f, 1.f), emboss(1.5f, 1.5f));
            rivets(c, 5.f, shade(steelTone, 1.1f));
        }
        break;
    }
    }
}

// The heavy frame every lock block shares, with a pulse of its colour.
void lockFrame(Canvas& c, Colour glow, float pulse)
{
    c.fill(rect(1.f, 1.f, 62.f, 62.f, 3.f), stone(rgb(108, 104, 110), 8.f, 1.f, 8.f, 301));
    c.fill(subtract(rect(1.f, 1.f, 62.f, 62.f, 3.f), rect(8.f, 8.f, 48.f, 48.f, 3.f)),
           metal(rgb(90, 90, 100), 4.f, 4.f, 3.f));
    rivets(c, 4.5f, rgb(160, 160, 170));
    for (int k = 0; k < 4; ++k)
    {
        const float t = clamp01(pulse * 1.3f - k * 0.1f);
        const Vec at =
            k == 0 ? Vec{32.f, 4.5f} : (k == 1 ? Vec{59.5f, 32.f} : (k == 2 ? Vec{32.f, 59.5f} : Vec{4.5f, 32.f}));
        c.fill(circle(at, 2.2f), gem(mix(shade(glow, 0.4f), glow, t), 2.2f, 6.f));
    }
    Brush halo;
    halo.colour = [glow, pulse](Vec p, float) {
        const float d = length(p - Vec{32.f, 32.f}) / 24.f;
        return withAlpha(mix(rgb(40, 30, 30), glow, 0.5f + 0.5f * pulse), clamp01(1.f - d) * (0.35f + 0.4f * pulse));
    };
    halo.height = [](Vec, float) { return -1.f; };
    c.fill(rect(8.f, 8.f, 48.f, 48.f, 3.f), plate(rgb(46, 40, 44), -1.f));
    c.fill(rect(8.f, 8.f, 48.f, 48.f, 3.f), halo);
}

void skull(Canvas& c)
{
    c.fill(unite(circle({32.f, 29.f}, 12.f), rect(25.f, 33.f, 14.f, 10.f, 3.f)),
           grainy(rgb(232, 224, 204), 6.f, 4.f, 5.f, 2.f, 0.05f, 9));
    c.fill(circle({27.5f, 30.f}, 3.4f), solid(rgb(30, 20, 20)));
    c.fill(circle({36.5f, 30.f}, 3.4f), solid(rgb(30, 20, 20)));
    c.fill(polygon({{32, 34}, {30, 38}, {34, 38}}), solid(rgb(40, 30, 30)));
    for (int k = 0; k < 4; ++k)
        c.fill(rect(27.f + k * 3.f, 40.f, 0.8f, 3.f), solid(rgb(90, 80, 70)));
    c.fill(capsule({18.f, 46.f}, {46.f, 54.f}, 2.f, 2.f), grainy(rgb(232, 224, 204), 2.f, 3.f, 2.f, 2.f, 0.05f, 9));
    c.fill(capsule({18.f, 54.f}, {46.f, 46.f}, 2.f, 2.f), grainy(rgb(232, 224, 204), 2.f, 3.f, 2.f, 2.f, 0.05f, 9));
}

void keyhole(Canvas& c)
{
    c.fill(circle({32.f, 32.f}, 15.f), metal(rgb(222, 180, 80), 5.f, 2.f, 5.f));
    c.fill(unite(circle({32.f, 28.f}, 5.f), polygon({{29.f, 30.f}, {35.f, 30.f}, {37.f, 42.f}, {27.f, 42.f}})),
           plate(rgb(12, 10, 14), -2.f));
}

struct Lock
{
    // Turned by lockName into the name of the animation file and of the job, so it has to be
    // unique in the table.
    int code;
    std::string icon; // item picture shown on the block, or a built-in mark
    Colour glow;
};

const Lock locks[] = {
    {1, "itemObject01", rgb(255, 80, 70)},
    {2, "itemObject02", rgb(110, 255, 110)},
    {3, "itemObject03", rgb(110, 160, 255)},
    {4, "itemObject04", rgb(210, 120, 255)},
    {5, "itemObject05", rgb(255, 120, 90)},
    {6, "itemObject06", rgb(120, 150, 255)},
    {7, "itemObject07", rgb(230, 230, 255)},
    {8, "itemObject08", rgb(255, 210, 120)},
    {9, "skull", rgb(255, 60, 40)},
    {10, "keyhole", rgb(255, 220, 120)},
    {12, "itemObject12", rgb(80, 255, 220)},
    {13, "itemObject13", rgb(255, 80, 70)},
    {14, "itemObject14", rgb(110, 160, 255)},
    {15, "itemObject15", rgb(110, 255, 110)},
    {24, "itemObject_Lever", rgb(255, 160, 80)},
};

void lockBlock(const Lock& lock, Canvas& c, int frame, int count, float supersample)
{
    // The pulse is 0 at frame 0 and 1 halfway, and would be back at 0 at frame count, so the loop
    // closes without a jump. With 8 frames, frame 2 gives 0.5 and frame 4 gives 1.
    const float pulse = 0.5f - 0.5f * std::cos(frame * 2.f * kPi / count);
    lockFrame(c, lock.glow, pulse);
    if (lock.icon == "skull")
        skull(c);
    else if (lock.icon == "keyhole")
        keyhole(c);
    else
    {
        Canvas emblem = iconCanvas(c.picture(), supersample, {32.f, 32.f}, 44.f);
        // The fixed last arguments keep the emblem the same in all frames; only the lights and the
        // halo behind it change.
        drawIcon(lock.icon, emblem, 0, 1);
    }
}

std::string lockName(int code)
{
    std::string n = std::to_string(code);
    // Pads to three digits: 9 becomes block009 and 24 becomes block024. The count of zeros is
    // unsigned, so a code must not have more than three digits.
    return "block" + std::string(3 - n.size(), '0') + n;
}
} // namespace

// Only appends jobs; the drawing happens when a job is called. That can be after this function has
// returned, so the lambdas hold their own copies of the folder and the lock.
void addBlockJobs(std::vector<Job>& jobs, const std::string& data)
{
    const std::string folder = data + "textures/blocks/";
    jobs.push_back({"blocks/generic", [folder] {
                        // Laid out like a strip of 36 frames, six to a row.
                        AnimationFile grid;
                        grid.folder = folder;
                        grid.frameCount = 36;
                        grid.frameWidth = 64;
                        grid.frameHeight = 64;
                        grid.texture = "block_generic_diffuse.png";
                        grid.normalMap = "block_generic_normal.png";
                        StripStyle style;
                        style.normalStrength = 1.2f;
                        style.columns = 6;
                        renderStrip(grid, style, [](int i, Canvas& c) { genericBlock(c, i); });
                    }});
    jobs.push_back({"blocks/none", [folder] {
                        // Frame count and size come from the animation file, and each of its
                        // frames gets look 0.
                        const AnimationFile file = readAnimation(folder + "none.vqa");
                        StripStyle style;
                        style.normalStrength = 1.2f;
                        renderStrip(file, style, [](int, Canvas& c) { genericBlock(c, 0); });
                    }});
    for (const Lock& lock : locks)
        jobs.push_back({"blocks/" + lockName(lock.code), [folder, lock] {
                            const AnimationFile file = readAnimation(folder + lockName(lock.code) + ".vqa");
                            StripStyle style;
                            style.normalStrength = 1.2f;
                            // Passing the frame count of the file makes one pulse span the whole
                            // strip. The captures by reference need renderStrip to be done with
                            // the lambda when it returns.
                            renderStrip(file, style, [&](int i, Canvas& c) {
                                lockBlock(lock, c, i, file.frameCount, static_cast<float>(style.supersample));
                            });
                        }});
}
