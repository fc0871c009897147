// Pictures of the screens around the game: title, menus, options and
// game-over backgrounds, the widgets' stacked frames, the inventory panel
// with the amulet, the window icon and the two large figures of the
// heroine for the end of a run. None of them is lit.

#include "Assets.hpp"
#include "Figure.hpp"
#include "Materials.hpp"

namespace
{
using namespace Material;

// Size of the full-screen pictures. mountains() and vignette() use it directly, so they suit only
// canvases of this size at scale 1.
const int kW = 1920, kH = 1080;

// ---------------------------------------------------------------- scenery

void nightSky(Canvas& c, std::uint32_t seed, Vec moon, Colour top, Colour horizon)
{
    c.each([=](Vec p, Colour& col, float&) {
        const float t = clamp01(p.y / 900.f);
        col = mix(top, horizon, t * t);
        const float cloud = Noise::fbm(p.x / 260.f, p.y / 70.f, seed, 5);
        col = mix(col, shade(horizon, 1.3f), smoothstep(0.5f, 0.8f, cloud) * 0.45f);
        const float h = Noise::hashUnit(static_cast<int>(p.x / 2.f), static_cast<int>(p.y / 2.f), seed + 1);
        if (h > 0.9985f && cloud < 0.55f)
            col = mix(col, rgb(240, 240, 255), 0.6f + 0.4f * Noise::hashUnit(static_cast<int>(p.x), 7, seed));
        const float d = length(p - moon);
        col = mix(col, rgb(200, 210, 240), 0.45f * clamp01(1.f - d / 320.f) * clamp01(1.f - d / 320.f));
        if (d < 70.f)
            col = mix(rgb(250, 246, 226), rgb(200, 196, 180),
                      clamp01(Noise::fbm(p.x / 18.f, p.y / 18.f, seed + 2, 3) * 1.4f - 0.4f));
        col.a = 1.f;
    });
}

void mountains(Canvas& c, float base, float amplitude, Colour colour, std::uint32_t seed)
{
    // The outline starts and ends 10 pixels outside the lower corners, so the fill reaches the
    // bottom and its side edges stay out of view.
    std::vector<Vec> ridge{{-10.f, static_cast<float>(kH) + 10.f}};
    // A fixed second coordinate makes the noise a single curve along x. It is subtracted because y
    // grows downwards: larger values mean higher peaks above base.
    for (int x = -10; x <= kW + 10; x += 10)
        ridge.push_back({static_cast<float>(x), base - amplitude * Noise::fbm(x / 300.f, 0.5f, seed, 4)});
    ridge.push_back({static_cast<float>(kW) + 10.f, static_cast<float>(kH) + 10.f});
    c.fill(polygon(ridge), solid(colour));
}

void tower(Canvas& c, float x, float w, float top, float bottom, Colour wall, Rng& rng, bool roof)
{
    c.fill(rect(x, top, w, bottom - top), grainy(wall, 3.f, 0.f, 0.f, 8.f, 0.06f, 5));
    const int merlons = std::max(2, static_cast<int>(w / 18.f));
    for (int k = 0; k < merlons; k += 2)
        c.fill(rect(x + k * w / merlons, top - 12.f, w / merlons, 13.f), solid(wall));
    if (roof)
        c.fill(polygon({{x - 8.f, top - 10.f}, {x + w / 2, top - w * 1.2f}, {x + w + 8.f, top - 10.f}}),
               solid(shade(wall, 0.8f)));
    for (float y = top + 30.f; y < bottom - 40.f; y += rng.range(50.f, 90.f))
        if (rng.chance(0.6f))
        {
            const float wx = x + rng.range(6.f, std::max(7.f, w - 16.f));
            Brush glow;
            glow.colour = [](Vec, float inside) {
                return mix(rgb(255, 150, 60), rgb(255, 230, 150), clamp01(inside / 3.f));
            };
            c.fill(unite(rect(wx, y + 5.f, 8.f, 14.f), circle({wx + 4.f, y + 5.f}, 4.f)), glow);
            Brush halo;
            halo.colour = [wx, y](Vec p, float) {
                return withAlpha(rgb(255, 170, 80), 0.25f * clamp01(1.f - length(p - Vec{wx + 4.f, y + 10.f}) / 30.f));
            };
            c.fill(circle({wx + 4.f, y + 10.f}, 30.f), halo);
        }
}

void castle(Canvas& c, float cx, float ground, float scale, Colour wall, std::uint32_t seed)
{
    Rng rng(seed);
    c.fill(rect(cx - 420.f * scale, ground - 180.f * scale, 840.f * scale, 200.f * scale),
           grainy(wall, 3.f, 0.f, 0.f, 8.f, 0.06f, 6));
    for (int k = 0; k < 20; ++k)
        c.fill(rect(cx - 420.f * scale + k * 42.f * scale, ground - 196.f * scale, 22.f * scale, 17.f * scale),
               solid(wall));
    const float towers[][4] = {{-450, 60, 380, 1}, {-260, 70, 520, 1}, {-60, 110, 700, 1},
                               {120, 80, 560, 0},  {300, 70, 450, 1},  {420, 50, 320, 1}};
    for (const auto& t : towers)
        tower(c, cx + t[0] * scale, t[1] * scale, ground - t[2] * scale, ground + 10.f, wall, rng, t[3] > 0.f);
    c.fill(unite(rect(cx - 30.f * scale, ground - 110.f * scale, 60.f * scale, 110.f * scale),
                 circle({cx, ground - 110.f * scale}, 30.f * scale)),
           solid(rgb(30, 16, 12)));
}

void fog(Canvas& c, float from, float to, Colour tone, std::uint32_t seed)
{
    c.each([=](Vec p, Colour& col, float&) {
        if (p.y < from)
            return;
        // The fog thickens from nothing at from to full at to, with noise making it patchy. The
        // two must differ, and the pass has to follow the scenery it is meant to veil.
        const float t = clamp01((p.y - from) / (to - from));
        const float n = Noise::fbm(p.x / 200.f, p.y / 40.f, seed, 4);
        col = mix(col, tone, clamp01(t * (0.5f + 0.6f * n)));
    });
}

void vignette(Canvas& c, float strength)
{
    c.each([=](Vec p, Colour& col, float&) {
        // Both offsets run from -1 to 1. With strength 0.5 the centre keeps its brightness, the
        // middle of the left edge drops to 0.7 and a corner, where the sum is cut to 1, to 0.5.
        const float dx = (p.x - kW / 2.f) / (kW / 2.f), dy = (p.y - kH / 2.f) / (kH / 2.f);
        col = shade(col, 1.f - strength * clamp01(dx * dx * 0.6f + dy * dy * 0.7f));
    });
}

// A dark wall of large blocks, for the menu-like screens.
void darkWall(Canvas& c, Colour stoneColour, std::uint32_t seed)
{
    c.each([=](Vec p, Colour& col, float&) {
        const float row = std::floor(p.y / 60.f);
        // Each row is shifted by its own hashed amount, so that upright joints don't line up from
        // row to row.
        const float off = Noise::hashUnit(static_cast<int>(row), 0, seed) * 120.f;
        const float bw = 120.f;
        const float lx = std::fmod(p.x + off, bw), ly = std::fmod(p.y, 60.f);
        // Distance to the nearest joint of the block. At lx = 118 and ly = 30 it is 2, which makes
        // joint about 0.26 and the last factor below about 0.52; right on a joint that factor is
        // 0.35.
        const float edge = std::min({lx, bw - lx, ly, 60.f - ly});
        const int id = static_cast<int>(std::floor((p.x + off) / bw));
        // The hash takes block and row number, so a whole block shares one tone.
        const float tone = 0.8f + 0.3f * Noise::hashUnit(id, static_cast<int>(row), seed + 1);
        const float n = Noise::fbm(p.x / 12.f, p.y / 12.f, seed + 2, 4);
        const float joint = smoothstep(1.f, 4.f, edge);
        col = shade(stoneColour, tone * (0.7f + 0.45f * n) * (0.35f + 0.65f * joint));
        col.a = 1.f;
    });
}

// Painted from far to near: the nearer ridge comes after the castle and can cover its foot. The
// fog tints everything so far, and the vignette comes last so that it darkens the fog too.
Picture titleBackground()
{
    Picture p(kW, kH);
    Canvas c(p, 1.f);
    nightSky(c, 11, {1450.f, 230.f}, rgb(8, 12, 34), rgb(60, 60, 100));
    mountains(c, 760.f, 260.f, rgb(26, 28, 46), 12);
    castle(c, 900.f, 800.f, 0.95f, rgb(32, 28, 38), 13);
    mountains(c, 900.f, 160.f, rgb(16, 14, 22), 14);
    fog(c, 700.f, 1080.f, rgb(60, 60, 86), 15);
    vignette(c, 0.5f);
    return p;
}

Picture menuBackground()
{
    Picture p(kW, kH);
    Canvas c(p, 1.f);
    darkWall(c, rgb(92, 84, 82), 21);
    // An arch framing the column of buttons, darker inside.
    const Shape arch = unite(rect(660.f, 320.f, 600.f, 760.f), circle({960.f, 320.f}, 300.f));
    c.fill(inflate(arch, 36.f), bevel(rgb(120, 110, 100), 10.f, 0.f, 0.f, 0.08f, 22));
    Brush inner;
    inner.colour = [](Vec p, float inside) {
        return shade(rgb(40, 30, 28), 0.5f + 0.5f * clamp01(1.f - inside / 200.f) + 0.1f * std::sin(p.y / 40.f));
    };
    c.fill(arch, inner);
    for (float x : {260.f, 1500.f})
    {
        c.fill(rect(x, 120.f, 160.f, 560.f, 6.f), grainy(rgb(140, 34, 38), 6.f, 0.f, 0.f, 6.f, 0.08f, 23));
        c.fill(polygon({{x, 680.f}, {x + 80.f, 620.f}, {x + 160.f, 680.f}}), solid(rgb(40, 34, 34)));
        c.fill(rect(x - 10.f, 110.f, 180.f, 14.f, 6.f), wood(rgb(120, 80, 46), 6.f, 0.f, 0.f, false, 24));
        c.fill(circle({x + 80.f, 330.f}, 46.f), metal(rgb(222, 178, 80), 10.f, 0.f, 0.f));
        c.fill(circle({x + 80.f, 330.f}, 30.f), solid(rgb(140, 34, 38)));
    }
    for (float x : {560.f, 1360.f})
    {
        Brush glow;
        glow.colour = [x](Vec p, float) {
            return withAlpha(rgb(255, 170, 80), 0.4f * clamp01(1.f - length(p - Vec{x, 560.f}) / 240.f));
        };
        c.fill(circle({x, 560.f}, 240.f), glow);
        c.fill(rect(x - 10.f, 560.f, 20.f, 40.f, 4.f), metal(rgb(80, 80, 90), 6.f, 0.f, 0.f));
        c.fill(unite(circle({x, 552.f}, 14.f), polygon({{x - 14.f, 552.f}, {x + 2.f, 490.f}, {x + 14.f, 552.f}})),
               gem(rgb(255, 170, 60), 14.f, 0.f));
    }
    vignette(c, 0.55f);
    return p;
}

Picture pageBackground(std::uint32_t seed, Colour tone)
{
    Picture p(kW, kH);
    Canvas c(p, 1.f);
    darkWall(c, tone, seed);
    // Dims the wall to 45 percent before the vignette. The two multiply, so a corner ends at 0.225
    // of the wall's colour.
    c.each([](Vec, Colour& col, float&) { col = shade(col, 0.45f); });
    vignette(c, 0.5f);
    return p;
}

Picture diedBackground()
{
    Picture p(kW, kH);
    Canvas c(p, 1.f);
    darkWall(c, rgb(110, 60, 56), 31);
    c.each([](Vec p, Colour& col, float&) {
        const float n = Noise::fbm(p.x / 300.f, p.y / 300.f, 32, 3);
        col = shade(mix(col, rgb(90, 10, 12), 0.35f), 0.45f + 0.2f * n);
    });
    Rng rng(33);
    for (int k = 0; k < 7; ++k)
    {
        const float x = 80.f + k * 290.f + rng.range(-30.f, 30.f);
        const float len = rng.range(120.f, 420.f);
        for (float y = 0.f; y < len; y += 18.f)
            c.fill(ring({x, y + 9.f}, 7.f, 4.f), metal(rgb(70, 66, 70), 2.f, 0.f, 0.f));
        c.fill(subtract(circle({x - 8.f, len + 14.f}, 14.f),
                        unite(circle({x - 8.f, len + 10.f}, 9.f), rect(x - 30.f, len - 10.f, 22.f, 24.f))),
               metal(rgb(90, 80, 80), 3.f, 0.f, 0.f));
    }
    for (float x : {150.f, 1770.f})
    {
        c.fill(unite(circle({x, 900.f}, 60.f), rect(x - 36.f, 930.f, 72.f, 50.f, 10.f)),
               grainy(rgb(150, 140, 124), 20.f, 0.f, 0.f, 4.f, 0.06f, 34));
        c.fill(circle({x - 22.f, 905.f}, 15.f), solid(rgb(20, 8, 8)));
        c.fill(circle({x + 22.f, 905.f}, 15.f), solid(rgb(20, 8, 8)));
    }
    vignette(c, 0.6f);
    return p;
}

Picture endBackground()
{
    Picture p(kW, kH);
    Canvas c(p, 1.f);
    c.each([](Vec p, Colour& col, float&) {
        const float t = clamp01(p.y / 760.f);
        col = mix(rgb(70, 110, 170), rgb(250, 190, 120), t * t);
        const float cloud = Noise::fbm(p.x / 280.f, p.y / 60.f, 41, 5);
        col = mix(col, rgb(255, 220, 190), smoothstep(0.55f, 0.8f, cloud) * 0.5f);
        const float d = length(p - Vec{1300.f, 720.f});
        col = mix(col, rgb(255, 244, 200), clamp01(1.f - d / 420.f) * 0.7f);
        // Inside 80 pixels the sun has one flat colour that replaces sky, cloud and glow.
        if (d < 80.f)
            col = rgb(255, 250, 225);
        col.a = 1.f;
    });
    // Each nearer ridge has a lower base line and less height, so parts of the ones behind stay
    // visible above it.
    mountains(c, 760.f, 200.f, rgb(110, 100, 130), 42);
    mountains(c, 860.f, 160.f, rgb(70, 90, 70), 43);
    mountains(c, 980.f, 120.f, rgb(40, 60, 40), 44);
    // The castle left behind, dark against the dawn.
    castle(c, 260.f, 880.f, 0.45f, rgb(50, 40, 50), 45);
    // Darkens sky, hills and castle together, so it has to come after all of them.
    c.each([](Vec, Colour& col, float&) { col = shade(col, 0.75f); });
    vignette(c, 0.4f);
    return p;
}

// ---------------------------------------------------------------- widgets

// A face with a rim; frame 1 glows gold for the selected look.
void buttonFace(Canvas& c, float y, float w, float h, Colour face, bool selected, bool pressed)
{
    const Colour rim = selected ? rgb(250, 206, 90) : rgb(70, 60, 56);
    c.fill(rect(1.f, y + 1.f, w - 2.f, h - 2.f, h * 0.22f), metal(rim, 4.f, 0.f, 0.f));
    Brush b = grainy(pressed ? shade(face, 0.8f) : face, h * 0.5f, 0.f, 0.f, 6.f, 0.05f, 51);
    auto base = b.colour;
    b.colour = [base, y, h](Vec p, float inside) {
        const float t = (p.y - y) / h;
        return shade(base(p, inside), 1.12f - 0.3f * t);
    };
    c.fill(rect(6.f, y + 6.f, w - 12.f, h - 12.f, h * 0.18f), b);
    if (selected)
    {
        Brush glow;
        glow.colour = [](Vec, float inside) {
            return withAlpha(rgb(255, 236, 150), 0.35f * clamp01(1.f - inside / 10.f));
        };
        c.fill(rect(6.f, y + 6.f, w - 12.f, h - 12.f, h * 0.18f), glow);
    }
}

// The pause toolbar shows this button at half size, one every 200 pixels,
// and its fourth one must end before the screen's title (x 845 at the
// earliest): 180 at that scale leaves a gap between each two. The longest
// captions ("Reanudar juego", "Generar nuevo mapa") still fit the face.
constexpr int MenuButtonWidth = 360;

Picture stackedButton(int w, int h, Colour face)
{
    return supersampled(w, h * 3, 2, [=](Canvas& c) {
        for (int k = 0; k < 3; ++k)
            buttonFace(c, static_cast<float>(k * h), static_cast<float>(w), static_cast<float>(h), face, k == 1,
                       k == 2);
    });
}

Picture checkbox()
{
    return supersampled(40, 160, 4, [](Canvas& c) {
        for (int k = 0; k < 4; ++k)
        {
            const float y = k * 40.f;
            const bool selected = k % 2 == 1, checked = k >= 2;
            c.fill(rect(2.f, y + 2.f, 36.f, 36.f, 6.f),
                   metal(selected ? rgb(250, 206, 90) : rgb(110, 100, 96), 3.f, 0.f, 0.f));
            c.fill(rect(6.f, y + 6.f, 28.f, 28.f, 4.f), solid(rgb(30, 26, 28)));
            if (checked)
            {
                const Shape tick = unite(capsule({11.f, y + 21.f}, {18.f, y + 28.f}, 2.6f, 2.6f),
                                         capsule({18.f, y + 28.f}, {30.f, y + 11.f}, 2.6f, 2.6f));
                c.fill(tick, gem(rgb(120, 230, 110), 2.6f, 0.f));
            }
        }
    });
}

// Centred at x 900 on the video page, it must end before the label that
// starts at x 1010: at most 220 wide, less a gap.
constexpr int ComboBoxWidth = 200;

Picture combobox()
{
    return supersampled(ComboBoxWidth, 36, 4, [](Canvas& c) {
        constexpr float w = static_cast<float>(ComboBoxWidth);
        c.fill(rect(0.5f, 0.5f, w - 1.f, 35.f, 6.f), metal(rgb(110, 100, 96), 3.f, 0.f, 0.f));
        c.fill(rect(3.f, 3.f, w - 6.f, 30.f, 4.f), solid(rgb(44, 40, 44)));
        c.fill(rect(w - 38.f, 3.f, 35.f, 30.f, 4.f), metal(rgb(90, 84, 84), 4.f, 0.f, 0.f));
        c.fill(polygon({{w - 29.f, 14.f}, {w - 12.f, 14.f}, {w - 20.5f, 24.f}}), solid(rgb(250, 206, 90)));
    });
}

Picture sliderKnob()
{
    return supersampled(24, 72, 4, [](Canvas& c) {
        for (int k = 0; k < 2; ++k)
        {
            const float y = k * 36.f;
            c.fill(rect(3.f, y + 2.f, 18.f, 32.f, 6.f),
                   metal(k ? rgb(250, 206, 90) : rgb(170, 170, 180), 6.f, 0.f, 0.f));
            for (int g = 0; g < 3; ++g)
                c.fill(rect(7.f, y + 12.f + g * 5.f, 10.f, 1.5f), tint(rgb(60, 56, 60), 0.8f));
        }
    });
}

// ---------------------------------------------------------------- inventory

Picture inventoryPanel()
{
    return supersampled(646, 640, 2, [](Canvas& c) {
        c.fill(rect(2.f, 2.f, 642.f, 636.f, 18.f), metal(rgb(150, 120, 70), 8.f, 0.f, 0.f));
        Brush inside = grainy(rgb(40, 34, 40, 0.93f), 20.f, 0.f, 0.f, 10.f, 0.06f, 61);
        c.fill(rect(10.f, 10.f, 626.f, 620.f, 12.f), inside);
        c.fill(rect(24.f, 52.f, 598.f, 2.f), tint(rgb(245, 193, 102, 0.6f)));
        // Slots behind the icon rows (two rows of eight from (36, 63)).
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 8; ++k)
                c.fill(rect(34.f + k * 73.f, 61.f + r * 75.f, 68.f, 68.f, 8.f), solid(rgb(24, 20, 24, 0.8f)));
        // The third slot row ends at 61 + 2 * 75 + 68 = 279, so this line runs 7 pixels below it.
        // Changing the slot spacing means moving both lines.
        c.fill(rect(24.f, 286.f, 598.f, 2.f), tint(rgb(245, 193, 102, 0.5f)));
        c.fill(rect(24.f, 364.f, 598.f, 2.f), tint(rgb(245, 193, 102, 0.5f)));
    });
}

Picture xpBarBack()
{
    return supersampled(396, 54, 4, [](Canvas& c) {
        c.fill(rect(0.5f, 0.5f, 395.f, 53.f, 10.f), metal(rgb(120, 100, 70), 4.f, 0.f, 0.f));
        // The dark trough is 306 x 36, leaving 3 pixels at the sides and 2 above and below for the
        // 300 x 32 picture from xpBar(). Change the two together.
        c.fill(rect(46.f, 9.f, 306.f, 36.f, 6.f), solid(rgb(20, 16, 20)));
    });
}

Picture xpBar()
{
    Picture p(300, 32);
    Canvas c(p, 1.f);
    c.each([](Vec v, Colour& col, float&) {
        const float t = v.y / 32.f;
        // A bell curve across the height: full gloss at 30 percent from the top, down to about
        // 0.37 at 45 percent.
        const float gloss = std::exp(-std::pow((t - 0.3f) / 0.15f, 2.f));
        col = mix(mix(rgb(120, 200, 60), rgb(250, 230, 100), v.x / 300.f), rgb(255, 255, 240), 0.4f * gloss);
        // Rounds the bar: full brightness half way down, 80 percent at the upper and lower edges.
        col = shade(col, 0.8f + 0.2f * std::sin(t * kPi));
    });
    return p;
}

// The amulet as five wedges round a gem; each shard picture holds one wedge
// in its place, so the collected ones stack into the whole.
const Vec amuletCentre{160.f, 112.f};

Shape wedge(int k)
{
    // Clockwise from the top: I, II, III, IV, V.
    const float a0 = -k * 72.f, a1 = a0 - 72.f;
    // The outline runs from the centre along 13 arc points, 6 degrees apart, and back. The hole of
    // radius 34 is cut afterwards to make room for the gem.
    std::vector<Vec> pts{amuletCentre};
    for (int s = 0; s <= 12; ++s)
        pts.push_back(amuletCentre + polar(180.f + a0 + (a1 - a0) * s / 12.f, 92.f));
    return subtract(polygon(pts), circle(amuletCentre, 34.f));
}

void wedgePicture(Canvas& c, int k)
{
    const Shape w = wedge(k);
    // Shrinking each wedge by 2 leaves a narrow gap between neighbours. The metal border is the
    // strip between shrinking by 2 and by 8, so it lies on the gem's edge.
    c.fill(inflate(w, -2.f), gem(rgb(40, 196, 176), 20.f, 0.f));
    c.fill(subtract(inflate(w, -2.f), inflate(w, -8.f)), metal(rgb(232, 186, 80), 3.f, 0.f, 0.f));
    static const char* romans[] = {"I", "II", "III", "IV", "V"};
    // Half a wedge further than its starting angle, and at radius 64, about midway between the
    // hole at 34 and the rim at 92. The text is then shifted by half its size to sit centred
    // there.
    const Vec at = amuletCentre + polar(180.f - k * 72.f - 36.f, 64.f);
    const std::string text = romans[k];
    const float tw = textWidth(text, 20.f);
    c.fill(textShape(text, at - Vec{tw / 2, 10.f}, 20.f, 3.f), metal(rgb(250, 220, 120), 1.5f, 0.f, 0.f));
}

// Uses the same picture size and centre as amuletComplete(); that is what makes the shards line up
// when drawn on top of each other.
Picture amuletShard(int k)
{
    return supersampled(320, 224, 2, [k](Canvas& c) { wedgePicture(c, k); });
}

Picture amuletComplete()
{
    return supersampled(320, 224, 2, [](Canvas& c) {
        Brush halo;
        halo.colour = [](Vec p, float) {
            return withAlpha(rgb(120, 255, 230), 0.4f * clamp01(1.f - length(p - amuletCentre) / 112.f));
        };
        c.fill(circle(amuletCentre, 112.f), halo);
        c.fill(ring(amuletCentre, 96.f, 8.f), metal(rgb(232, 186, 80), 4.f, 0.f, 0.f));
        for (int k = 0; k < 5; ++k)
            wedgePicture(c, k);
        c.fill(circle(amuletCentre, 32.f), gem(rgb(90, 255, 220), 32.f, 0.f));
        c.fill(ring(amuletCentre, 33.f, 5.f), metal(rgb(232, 186, 80), 3.f, 0.f, 0.f));
        c.fill(circle(amuletCentre + Vec{-10.f, -10.f}, 7.f), tint(rgb(240, 255, 250, 0.8f)));
    });
}

Picture windowIcon()
{
    return supersampled(32, 32, 8, [](Canvas& c) {
        c.fill(circle({16.f, 16.f}, 15.5f), gem(rgb(40, 120, 140), 15.f, 0.f));
        c.fill(rect(10.f, 9.f, 12.f, 17.f), solid(rgb(40, 30, 36)));
        for (int k = 0; k < 3; ++k)
            c.fill(rect(10.f + k * 4.5f, 6.f, 3.f, 4.f), solid(rgb(40, 30, 36)));
        c.fill(rect(14.5f, 13.f, 3.f, 5.f), solid(rgb(255, 200, 90)));
        c.fill(rect(6.f, 24.f, 20.f, 3.f), solid(rgb(40, 30, 36)));
    });
}

// ---------------------------------------------------------------- figures

void heroine(Canvas& c, const Pose& pose);

Picture heroineLarge(const Pose& pose, float scale)
{
    const int ss = 2;
    // The size is cut to whole pixels before multiplying by ss, so that downsample() divides
    // evenly: scale 4.4 gives 176 x 281, drawn at 352 x 562.
    Picture big(static_cast<int>(40 * scale) * ss, static_cast<int>(64 * scale) * ss);
    Canvas c(big, scale * ss);
    heroine(c, pose);
    Picture p = big.downsample(ss);
    // Outlining after the reduction keeps the line one pixel wide in the finished picture; done
    // before, it would be averaged away to half.
    p.outline(rgb(18, 12, 10, 0.95f));
    return p;
}

// A quarter turn counter-clockwise: the right edge becomes the top and the top edge the left side.
// Only colour is carried over, the heights stay 0, which is enough for diffuseImage().
Picture rotatedLeft(const Picture& in)
{
    Picture out(in.height(), in.width());
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x)
            out.at(y, in.width() - 1 - x) = in.at(x, y);
    return out;
}
} // namespace

// The heroine's drawing, shared with her game sprite.
void drawHeroineFigure(Canvas& c, Pose pose);

namespace
{
// Defined down here because drawHeroineFigure() must be declared outside the unnamed namespace to
// refer to the shared drawing; heroineLarge() relies on the earlier declaration. The pose is
// passed on as a copy.
void heroine(Canvas& c, const Pose& pose)
{
    drawHeroineFigure(c, pose);
}

Pose triumph()
{
    Pose p;
    // Opposite signs for the two legs put them in a stride. Fields not set here keep the defaults
    // of Pose.
    p.thigh[1] = 8.f;
    p.shin[1] = 4.f;
    p.thigh[0] = -10.f;
    p.shin[0] = -6.f;
    // Near arm thrust up and forward, clear of the face; far arm waving behind.
    p.upper[1] = 128.f;
    p.fore[1] = 150.f;
    p.upper[0] = -135.f;
    p.fore[0] = -160.f;
    p.hair = 0.6f;
    p.head = -10.f;
    return p;
}

// Posed upright with slack arms and closed eyes; the figure only comes to lie down when
// addScreenJobs() turns the finished picture.
Pose fallen()
{
    Pose p;
    p.thigh[1] = 6.f;
    p.shin[1] = 0.f;
    p.thigh[0] = -4.f;
    p.shin[0] = 0.f;
    p.upper[1] = 30.f;
    p.fore[1] = 50.f;
    p.upper[0] = -20.f;
    p.fore[0] = -10.f;
    p.hair = 0.f;
    p.head = 8.f;
    p.blink = true;
    return p;
}
} // namespace

void addScreenJobs(std::vector<Job>& jobs, const std::string& data)
{
    const std::string ui = data + "textures/ui/";
    const std::string characters = data + "textures/characters/";
    jobs.push_back(
        {"screens/title", [ui] { saveImage(titleBackground().diffuseImage(), ui + "background_title.jpg"); }});
    jobs.push_back(
        {"screens/menu", [ui] { saveImage(menuBackground().diffuseImage(), ui + "background_main_menu.jpg"); }});
    jobs.push_back({"screens/pages", [ui] {
                        saveImage(pageBackground(71, rgb(70, 80, 100)).diffuseImage(), ui + "background_help_menu.jpg");
                        saveImage(pageBackground(72, rgb(90, 80, 74)).diffuseImage(),
                                  ui + "background_settings_menu.jpg");
                    }});
    jobs.push_back({"screens/game_over", [ui] {
                        saveImage(diedBackground().diffuseImage(), ui + "background_game_over_died.jpg");
                        saveImage(endBackground().diffuseImage(), ui + "background_game_over_end.jpg");
                    }});
    jobs.push_back(
        {"screens/widgets", [ui] {
             saveImage(stackedButton(MenuButtonWidth, 100, rgb(214, 196, 160)).diffuseImage(), ui + "button.png");
             saveImage(stackedButton(220, 70, rgb(70, 64, 80)).diffuseImage(), ui + "button_ok.png");
             saveImage(stackedButton(76, 76, rgb(70, 130, 210)).diffuseImage(), ui + "button_blue_square.png");
             saveImage(checkbox().diffuseImage(), ui + "checkbox.png");
             saveImage(combobox().diffuseImage(), ui + "combobox.png");
             saveImage(sliderKnob().diffuseImage(), ui + "slider_handle.png");
             saveImage(windowIcon().diffuseImage(), ui + "IconApp.png");
         }});
    jobs.push_back({"screens/inventory", [ui] {
                        saveImage(inventoryPanel().diffuseImage(), ui + "inventory_background.png");
                        saveImage(xpBarBack().diffuseImage(), ui + "inventory_xp_bar_back.png");
                        saveImage(xpBar().diffuseImage(), ui + "inventory_xp_bar.png");
                        for (int k = 0; k < 5; ++k)
                            saveImage(amuletShard(k).diffuseImage(),
                                      ui + "Amulet_shard_" + std::to_string(19 + k) + ".png");
                        saveImage(amuletComplete().diffuseImage(), ui + "Amulet_complete.png");
                    }});
    jobs.push_back({"screens/figures", [characters] {
                        saveImage(heroineLarge(triumph(), 12.f).diffuseImage(), characters + "playerOne_end.png");
                        saveImage(rotatedLeft(heroineLarge(fallen(), 4.4f)).diffuseImage(),
                                  characters + "playerOne_dead.png");
                    }});
}
