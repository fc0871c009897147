#include "Icons.hpp"

#include "Materials.hpp"
#include "Number.hpp"

#include <map>
#include <string_view>

namespace
{
using namespace Material;

const Colour goldColour = rgb(232, 186, 80);
const Colour steel = rgb(196, 202, 214);
const Colour woodColour = rgb(150, 100, 58);

// ---------------------------------------------------------------- items

void potion(Canvas& c, Colour liquid)
{
    // The bulb's top is at y = 26 and the neck runs from 14 to 30, so the two overlap and unite
    // into one outline.
    const Vec centre{32.f, 41.f};
    const Shape flask = unite(circle(centre, 15.f), rect(26.f, 14.f, 12.f, 16.f, 2.f));
    c.fill(flask, gem(rgb(200, 220, 230, 0.9f), 15.f, 1.f));
    Brush fluid = gem(liquid, 13.f, 2.f);
    // Shrinking the flask by 2 leaves a glass wall round the liquid, and the rectangle cuts the
    // liquid off above y = 33. The ellipse that follows is the surface, so it has to sit at the
    // same 33.
    c.fill(intersect(inflate(flask, -2.f), rect(0, 33.f, 64, 40)), fluid);
    c.fill(ellipse({32.f, 33.f}, {11.f, 2.f}), gem(mix(liquid, rgb(255, 255, 255), 0.4f), 2.f, 3.f));
    for (Vec b : {Vec{27, 44}, Vec{35, 48}, Vec{31, 39}})
        c.fill(circle(b, 1.3f), tint(rgb(255, 255, 255, 0.7f)));
    c.fill(rect(24.5f, 12.f, 15.f, 4.f, 1.5f), gem(rgb(210, 225, 235), 2.f, 4.f));
    c.fill(rect(27.f, 5.f, 10.f, 9.f, 2.f), wood(rgb(170, 120, 70), 3.f, 4.f, 3.f, true, 3));
    c.fill(ellipse({25.f, 36.f}, {2.5f, 6.f}, 20.f), tint(rgb(255, 255, 255, 0.6f)));
}

void book(Canvas& c, Colour cover, bool moon)
{
    // Each box turns about its own centre, so the tilt is passed to the pages, cover, spine and
    // corners separately.
    const float tilt = -8.f;
    c.fill(box({34.f, 36.f}, {17.f, 21.f}, 2.f, tilt), bevel(rgb(236, 226, 196), 2.f, 1.f, 2.f));
    for (int k = 0; k < 5; ++k)
        c.fill(box({34.f + 15.5f, 36.f + (k - 2) * 7.f}, {0.3f, 2.5f}, 0.f, tilt), tint(rgb(180, 170, 140)));
    // The cover sits 3 units left of the page block and is slightly narrower, so a strip of page
    // edges stays visible on the right.
    c.fill(box({31.f, 35.f}, {16.f, 21.f}, 2.5f, tilt), bevel(cover, 3.f, 3.f, 3.f, 0.06f, 5));
    c.fill(box({16.5f, 37.f}, {3.f, 21.f}, 2.f, tilt), bevel(shade(cover, 0.7f), 2.f, 4.f, 2.f));
    for (Vec corner : {Vec{44, 16}, Vec{47, 53}})
        c.fill(box(corner, {3.5f, 3.5f}, 1.f, 45.f + tilt), metal(goldColour, 2.f, 5.f, 2.f));
    const Vec e{32.f, 34.f};
    if (moon)
    {
        // A circle with a smaller, shifted circle cut out of it leaves a crescent.
        c.fill(subtract(circle(e, 8.f), circle(e + Vec{4.f, -2.f}, 7.f)), metal(goldColour, 2.f, 5.f, 2.f));
        c.fill(circle(e + Vec{5.f, 5.f}, 1.5f), metal(goldColour, 1.5f, 5.f, 1.f));
    }
    else
    {
        std::vector<Vec> star;
        for (int k = 0; k < 10; ++k)
            star.push_back(e + polar(180.f + k * 36.f + 8.f, k % 2 ? 4.f : 9.f));
        c.fill(polygon(star), metal(goldColour, 2.f, 5.f, 2.f));
    }
}

void sword(Canvas& c)
{
    const Vec hilt{18.f, 48.f}, tip{52.f, 12.f};
    const Vec d = (tip - hilt) * (1.f / length(tip - hilt));
    const Vec n{-d.y, d.x};
    c.fill(polygon({hilt + d * 5.f + n * 3.2f, tip - d * 5.f + n * 2.6f, tip, tip - d * 5.f - n * 2.6f,
                    hilt + d * 5.f - n * 3.2f}),
           metal(steel, 3.f, 2.f, 3.f));
    c.fill(capsule(hilt + d * 7.f, tip - d * 8.f, 0.7f, 0.5f), tint(rgb(120, 130, 150), 0.8f));
    c.fill(capsule(hilt + d * 4.f + n * 9.f, hilt + d * 4.f - n * 9.f, 2.f, 2.f), metal(goldColour, 2.f, 4.f, 2.f));
    c.fill(capsule(hilt - d * 6.f, hilt + d * 3.f, 2.f, 2.f), wood(rgb(100, 60, 40), 2.f, 3.f, 2.f, false, 7));
    c.fill(circle(hilt - d * 8.f, 3.2f), gem(rgb(220, 40, 60), 3.2f, 4.f));
}

void hammer(Canvas& c)
{
    const Vec end{18.f, 54.f}, head{42.f, 20.f};
    c.fill(capsule(end, head, 2.4f, 2.2f), wood(woodColour, 2.4f, 2.f, 2.f, false, 8));
    c.fill(capsule(end, end + (head - end) * 0.25f, 2.8f, 2.8f), wood(rgb(90, 56, 36), 2.8f, 3.f, 2.f, false, 9));
    c.fill(box(head, {13.f, 8.f}, 2.5f, 35.f), metal(rgb(150, 154, 166), 5.f, 4.f, 5.f));
    // The gold bands are a little deeper than the head, 8.6 and 8.5 against 8, so they stick out
    // on both sides as if wrapped round it.
    c.fill(box(head, {3.f, 8.6f}, 1.f, 35.f), metal(goldColour, 2.f, 6.f, 1.5f));
    c.fill(box(head + polar(125.f, 9.f), {1.5f, 8.5f}, 0.5f, 35.f), metal(goldColour, 1.f, 6.f, 1.f));
    c.fill(box(head - polar(125.f, 9.f), {1.5f, 8.5f}, 0.5f, 35.f), metal(goldColour, 1.f, 6.f, 1.f));
}

void key(Canvas& c)
{
    const Vec bow{20.f, 24.f};
    c.fill(ring(bow, 8.f, 5.f), metal(goldColour, 2.5f, 3.f, 3.f));
    for (int k = 0; k < 4; ++k)
        c.fill(circle(bow + polar(45.f + 90.f * k, 10.5f), 2.4f), metal(goldColour, 2.f, 3.f, 2.f));
    c.fill(circle(bow, 3.f), gem(rgb(80, 200, 255), 3.f, 4.f));
    const Vec a = bow + Vec{7.f, 7.f}, b{48.f, 50.f};
    c.fill(capsule(a, b, 2.8f, 2.4f), metal(goldColour, 2.5f, 3.f, 2.5f));
    // The shaft runs close to 45 degrees. This offset and the next lie about 8.5 units back from
    // its end and 4.2 to either side, so the two teeth face each other across it.
    c.fill(box(b + Vec{-3.f, -9.f} + Vec{0.f, 0.f}, {2.5f, 5.f}, 0.8f, -45.f), metal(goldColour, 2.f, 3.f, 2.f));
    c.fill(box(b + Vec{-9.f, -3.f}, {2.5f, 5.f}, 0.8f, -45.f), metal(goldColour, 2.f, 3.f, 2.f));
    c.fill(box(lerp(a, b, 0.3f), {5.f, 1.5f}, 0.5f, 45.f), metal(goldColour, 1.f, 4.f, 1.f));
}

void flameShape(Canvas& c, Vec base, float size, int frame, int count)
{
    const float t = frame * 2.f * kPi / std::max(1, count);
    const float sway = 2.f * std::sin(t * 2.f);
    c.fill(unite(circle(base, size * 0.55f),
                 polygon({base + Vec{-size * 0.55f, 0}, base + Vec{sway, -size * 1.8f}, base + Vec{size * 0.55f, 0}})),
           gem(rgb(255, 150, 50), size * 0.5f, 6.f));
    c.fill(unite(circle(base + Vec{0, size * 0.1f}, size * 0.3f),
                 polygon({base + Vec{-size * 0.3f, 0}, base + Vec{sway * 0.5f, -size}, base + Vec{size * 0.3f, 0}})),
           solid(rgb(255, 246, 180)));
}

void torch(Canvas& c, int frame, int count)
{
    c.fill(capsule({24.f, 58.f}, {36.f, 26.f}, 2.6f, 3.2f), wood(woodColour, 3.f, 2.f, 2.5f, false, 11));
    c.fill(box({37.f, 24.f}, {5.5f, 5.f}, 2.f, 20.f), grainy(rgb(150, 120, 90), 3.f, 3.f, 3.f, 1.5f, 0.15f, 12));
    for (int k = -1; k <= 1; ++k)
        c.fill(capsule(Vec{33.f, 22.f + k * 3.f}, Vec{42.f, 25.f + k * 3.f}, 0.6f, 0.6f), tint(rgb(90, 70, 50), 0.8f));
    // With size 9 the tip reaches y = 19 - 16.2 = 2.8, just inside the top of the icon.
    flameShape(c, {38.5f, 19.f}, 9.f, frame, count);
}

void amulet(Canvas& c)
{
    c.fill(subtract(ellipse({32.f, 22.f}, {14.f, 14.f}), ellipse({32.f, 22.f}, {11.5f, 11.5f})),
           metal(rgb(200, 170, 90), 1.f, 1.f, 1.f));
    const Vec g{32.f, 40.f};
    std::vector<Vec> setting;
    for (int k = 0; k < 12; ++k)
        setting.push_back(g + polar(k * 30.f, k % 2 ? 14.f : 16.f));
    c.fill(polygon(setting), metal(goldColour, 4.f, 2.f, 4.f));
    c.fill(circle(g, 10.f), gem(rgb(40, 200, 180), 10.f, 5.f));
    c.fill(circle(g + Vec{-3.f, -3.f}, 2.5f), tint(rgb(230, 255, 250, 0.85f)));
    c.fill(circle({32.f, 25.f}, 3.f), metal(goldColour, 2.f, 3.f, 2.f));
}

void ringItem(Canvas& c, Colour stone)
{
    c.fill(subtract(ellipse({32.f, 40.f}, {16.f, 12.f}), ellipse({32.f, 40.f}, {11.f, 7.5f})),
           metal(goldColour, 2.5f, 2.f, 3.f));
    c.fill(polygon({{24.f, 30.f}, {40.f, 30.f}, {37.f, 22.f}, {27.f, 22.f}}), metal(goldColour, 2.f, 4.f, 2.f));
    std::vector<Vec> cut;
    for (int k = 0; k < 8; ++k)
        cut.push_back(Vec{32.f, 19.f} + polar(k * 45.f + 22.5f, 8.f));
    c.fill(polygon(cut), gem(stone, 8.f, 6.f));
    c.fill(circle({29.f, 16.f}, 2.f), tint(rgb(255, 255, 255, 0.85f)));
}

void treasure(Canvas& c)
{
    // Open chest: the lid stands up behind a heap of coins and gems.
    c.fill(polygon({{13.f, 30.f}, {51.f, 30.f}, {48.f, 10.f}, {16.f, 10.f}}),
           wood(shade(woodColour, 0.8f), 3.f, 0.f, 2.f, false, 15));
    c.fill(rect(16.f, 12.f, 32.f, 3.f), metal(goldColour, 1.5f, 2.f, 1.f));
    for (Vec g : {Vec{18, 34}, Vec{26, 31}, Vec{34, 33}, Vec{42, 31}, Vec{47, 34}, Vec{22, 28}, Vec{38, 27},
                  Vec{30, 25}, Vec{33, 29}})
        c.fill(ellipse(g, {5.f, 3.f}), metal(goldColour, 2.f, 4.f, 2.f));
    c.fill(circle({28.f, 27.f}, 3.f), gem(rgb(220, 40, 60), 3.f, 6.f));
    c.fill(circle({40.f, 28.f}, 2.6f), gem(rgb(60, 120, 240), 2.6f, 6.f));
    c.fill(rect(12.f, 34.f, 40.f, 22.f, 2.f), wood(woodColour, 3.f, 1.f, 3.f, false, 14));
    c.fill(rect(10.f, 33.f, 44.f, 4.f, 1.f), metal(goldColour, 2.f, 5.f, 2.f));
    for (float x : {15.f, 47.f})
        c.fill(rect(x, 34.f, 3.f, 22.f), metal(goldColour, 1.5f, 5.f, 1.5f));
    c.fill(rect(28.f, 37.f, 8.f, 8.f, 1.5f), metal(goldColour, 2.f, 6.f, 2.f));
}

void jumper(Canvas& c, int frame, int count)
{
    std::vector<Vec> crystal{{32, 10}, {44, 24}, {40, 50}, {32, 56}, {24, 50}, {20, 24}};
    c.fill(polygon(crystal), gem(rgb(170, 100, 240), 10.f, 2.f));
    c.fill(polygon({{32, 10}, {44, 24}, {32, 30}}), tint(rgb(230, 200, 255, 0.5f)));
    c.fill(polygon({{20, 24}, {32, 30}, {24, 50}}), tint(rgb(80, 30, 140, 0.4f)));
    const float a = frame * 360.f / std::max(1, count);
    for (int k = 0; k < 3; ++k)
    {
        const Vec p =
            Vec{32.f, 34.f}
            + Vec{std::sin((a + k * 120.f) * kPi / 180.f) * 20.f, std::cos((a + k * 120.f) * kPi / 180.f) * 6.f};
        c.fill(circle(p, 2.f), tint(rgb(255, 240, 255, 0.9f)));
    }
    c.fill(polygon({{32, 18}, {38, 26}, {34, 26}, {34, 34}, {30, 34}, {30, 26}, {26, 26}}),
           tint(rgb(255, 255, 255, 0.8f)));
}

void battery(Canvas& c)
{
    c.fill(subtract(circle({32.f, 30.f}, 18.f), unite(circle({32.f, 30.f}, 9.f), rect(0.f, 30.f, 64.f, 30.f))),
           metal(rgb(210, 50, 50), 4.f, 2.f, 4.f));
    c.fill(rect(14.f, 30.f, 9.f, 14.f), metal(rgb(210, 50, 50), 3.f, 2.f, 3.f));
    c.fill(rect(41.f, 30.f, 9.f, 14.f), metal(rgb(210, 50, 50), 3.f, 2.f, 3.f));
    c.fill(rect(14.f, 44.f, 9.f, 8.f), metal(steel, 3.f, 2.f, 3.f));
    c.fill(rect(41.f, 44.f, 9.f, 8.f), metal(steel, 3.f, 2.f, 3.f));
    c.fill(polygon({{34, 34}, {27, 46}, {32, 46}, {29, 58}, {38, 43}, {33, 43}, {37, 34}}),
           gem(rgb(255, 230, 80), 3.f, 6.f));
}

void numeral(Canvas& c, int n, Vec at, float h)
{
    static const char* romans[] = {"I", "II", "III", "IV", "V"};
    const std::string text = romans[std::clamp(n, 1, 5) - 1];
    const float w = textWidth(text, h);
    // Half the measured width and half the height are subtracted so that at is the centre of the
    // numeral, not its corner.
    c.fill(textShape(text, at - Vec{w / 2, h / 2}, h, 2.2f), metal(goldColour, 1.1f, 7.f, 1.f));
}

void shard(Canvas& c, int n)
{
    static const std::vector<Vec> shapes[] = {
        {{20, 14}, {44, 10}, {48, 30}, {36, 54}, {18, 40}}, {{16, 20}, {40, 8}, {50, 26}, {44, 52}, {22, 50}},
        {{24, 8}, {48, 18}, {46, 44}, {30, 56}, {14, 34}},  {{14, 16}, {36, 12}, {52, 36}, {32, 56}, {20, 46}},
        {{22, 10}, {46, 14}, {52, 40}, {26, 54}, {12, 30}},
    };
    const auto& shape = shapes[std::clamp(n, 1, 5) - 1];
    c.fill(inflate(polygon(shape), 1.5f), metal(goldColour, 2.f, 1.f, 2.f));
    c.fill(polygon(shape), gem(rgb(40, 200, 180), 10.f, 2.f));
    c.fill(polygon({shape[0], shape[1], lerp(shape[0], shape[2], 0.5f)}), tint(rgb(200, 255, 245, 0.4f)));
    numeral(c, n, {33.f, 33.f}, 14.f);
}

void exitDoor(Canvas& c, int frame, int count)
{
    const float pulse = 0.5f + 0.5f * std::sin(frame * 2.f * kPi / std::max(1, count));
    c.fill(circle({32.f, 34.f}, 30.f), tint(rgb(255, 230, 150, 0.15f + 0.15f * pulse)));
    const Shape arch = unite(rect(16.f, 24.f, 32.f, 34.f), circle({32.f, 24.f}, 16.f));
    c.fill(inflate(arch, 4.f), stone(rgb(160, 150, 140), 4.f, 1.f, 4.f, 16));
    Brush light;
    light.colour = [pulse](Vec p, float) {
        const float t = clamp01((p.y - 10.f) / 48.f);
        return mix(rgb(255, 255, 230), mix(rgb(255, 210, 120), rgb(255, 240, 200), pulse), t);
    };
    light.height = [](Vec, float) { return 0.f; };
    c.fill(arch, light);
    for (int k = 0; k < 5; ++k)
    {
        const float a = -60.f + k * 30.f;
        c.fill(capsule({32.f, 40.f}, Vec{32.f, 40.f} + polar(180.f + a, 18.f + 4.f * pulse), 1.2f, 0.3f),
               tint(rgb(255, 255, 255, 0.7f)));
    }
    c.fill(rect(12.f, 56.f, 40.f, 5.f, 1.f), stone(rgb(140, 130, 120), 2.f, 3.f, 2.f, 17));
}

void lever(Canvas& c)
{
    c.fill(rect(14.f, 44.f, 36.f, 14.f, 3.f), stone(rgb(140, 136, 130), 4.f, 1.f, 4.f, 18));
    // Cutting away everything below y = 45 leaves a half dome standing on the base.
    c.fill(subtract(circle({32.f, 45.f}, 9.f), rect(0, 45.f, 64, 20)), metal(rgb(110, 110, 120), 3.f, 4.f, 3.f));
    c.fill(capsule({32.f, 44.f}, {44.f, 14.f}, 2.2f, 2.f), metal(steel, 2.f, 5.f, 2.f));
    c.fill(circle({44.f, 13.f}, 5.f), gem(rgb(220, 40, 40), 5.f, 6.f));
    for (float x : {19.f, 45.f})
        c.fill(circle({x, 51.f}, 1.5f), metal(rgb(90, 90, 100), 1.5f, 5.f, 1.f));
}

void megaShield(Canvas& c, int frame, int count)
{
    const float t = frame * 2.f * kPi / std::max(1, count);
    const std::vector<Vec> outline{{14, 12}, {50, 12}, {50, 32}, {32, 58}, {14, 32}};
    Brush rim;
    rim.colour = [t](Vec p, float) {
        // The angle round the centre becomes a value from -0.5 to 0.5, and t adds one full turn
        // per loop. The jump where atan2 wraps is exactly 1, a whole period of the cosines, so no
        // seam shows in the rim.
        const float h = std::atan2(p.y - 32.f, p.x - 32.f) / (2.f * kPi) + t / (2.f * kPi);
        // The three channels follow the same wave about a third of a period apart, each between
        // 0.3 and 1, which runs through the hues without reaching black.
        return Colour{0.65f + 0.35f * std::cos(2.f * kPi * h), 0.65f + 0.35f * std::cos(2.f * kPi * (h - 0.33f)),
                      0.65f + 0.35f * std::cos(2.f * kPi * (h - 0.67f)), 1.f};
    };
    rim.height = [](Vec, float inside) { return 2.f + 2.f * clamp01(inside / 3.f); };
    // The gold shield painted next covers the middle, so 3 units of this moving rim stay visible.
    c.fill(inflate(polygon(outline), 3.f), rim);
    c.fill(polygon(outline), bevel(goldColour, 4.f, 3.f, 4.f));
    std::vector<Vec> star;
    for (int k = 0; k < 10; ++k)
        star.push_back(Vec{32.f, 31.f} + polar(180.f + k * 36.f, k % 2 ? 5.f : 12.f));
    c.fill(polygon(star), metal(rgb(255, 250, 220), 3.f, 7.f, 3.f));
}

void portal(Canvas& c, int frame, int count)
{
    const float turn = frame * 360.f / std::max(1, count);
    Brush swirl;
    swirl.colour = [turn](Vec p, float) {
        const Vec q = p - Vec{32.f, 34.f};
        const float r = length(q) / 26.f;
        const float a = std::atan2(q.y, q.x) * 180.f / kPi;
        // Adding 300 degrees from centre to rim bends the arms into a spiral, and the factor 3
        // makes three of them. Because it is a whole number, the pattern meets itself where atan2
        // wraps.
        const float arms = 0.5f + 0.5f * std::sin((a + turn + r * 300.f) * 3.f * kPi / 180.f);
        const Colour base = mix(rgb(250, 250, 255), rgb(90, 60, 220), clamp01(r));
        // The swirl is solid out to about 11.6 units and thins to 0.2 at 26, where the ring covers
        // its edge.
        return withAlpha(mix(base, rgb(60, 200, 255), arms * 0.6f), clamp01(1.2f - r * r));
    };
    // Negative heights make a bowl, 3 deep at the centre and level at the rim.
    swirl.height = [](Vec p, float) { return -3.f * clamp01(1.f - length(p - Vec{32.f, 34.f}) / 26.f); };
    c.fill(circle({32.f, 34.f}, 27.f), swirl);
    c.fill(ring({32.f, 34.f}, 26.f, 4.f), metal(rgb(170, 160, 200), 2.f, 2.f, 3.f));
    // The studs turn at half speed, 180 degrees per loop. They are 60 degrees apart, so after half
    // a turn they land on each other's places and the loop still closes.
    for (int k = 0; k < 6; ++k)
        c.fill(circle(Vec{32.f, 34.f} + polar(k * 60.f + turn * 0.5f, 26.f), 2.2f), gem(rgb(120, 230, 255), 2.2f, 5.f));
}

// ---------------------------------------------------------------- power-ups

void orb(Canvas& c, Colour tone, int frame, int count)
{
    // Background for the power-ups: a halo of radius 27, pulsing between 0.12 and 0.24 opacity,
    // behind a ball of radius 22. It must be painted before the symbol that goes on it.
    const float pulse = 0.5f + 0.5f * std::sin(frame * 2.f * kPi / std::max(1, count));
    c.fill(circle({32.f, 33.f}, 27.f), tint(withAlpha(tone, 0.12f + 0.12f * pulse)));
    c.fill(circle({32.f, 33.f}, 22.f), gem(tone, 22.f, 0.f));
    c.fill(ellipse({24.f, 23.f}, {6.f, 4.f}, -35.f), tint(rgb(255, 255, 255, 0.55f)));
}

Shape heart(Vec at, float s)
{
    return unite(
        unite(circle(at + Vec{-s * 0.5f, -s * 0.2f}, s * 0.55f), circle(at + Vec{s * 0.5f, -s * 0.2f}, s * 0.55f)),
        polygon({at + Vec{-s * 1.03f, 0.f}, at + Vec{s * 1.03f, 0.f}, at + Vec{0.f, s * 1.1f}}));
}

Shape arrow(Vec tip, float s, bool up)
{
    const float d = up ? 1.f : -1.f;
    return polygon({tip, tip + Vec{s, d * s}, tip + Vec{s * 0.4f, d * s}, tip + Vec{s * 0.4f, d * s * 2.f},
                    tip + Vec{-s * 0.4f, d * s * 2.f}, tip + Vec{-s * 0.4f, d * s}, tip + Vec{-s, d * s}});
}

Shape cross(Vec at, float s)
{
    return unite(rect(at.x - s * 0.33f, at.y - s, s * 0.66f, s * 2.f, 1.f),
                 rect(at.x - s, at.y - s * 0.33f, s * 2.f, s * 0.66f, 1.f));
}

// The dark copy, grown by 1.2, goes first and remains as an outline that separates the symbol from
// the orb. The symbol's base of 6 lifts its relief.
void symbol(Canvas& c, const Shape& s, Colour colour)
{
    c.fill(inflate(s, 1.2f), solid(rgb(30, 20, 30, 0.8f)));
    c.fill(s, bevel(colour, 2.f, 6.f, 3.f));
}

void powerUp(const std::string& kind, Canvas& c, int frame, int count)
{
    const Colour white = rgb(250, 248, 240);
    if (kind == "extraLife")
    {
        orb(c, rgb(240, 90, 130), frame, count);
        symbol(c, heart({30.f, 31.f}, 11.f), rgb(250, 60, 80));
        symbol(c, cross({44.f, 44.f}, 5.f), white);
    }
    else if (kind == "loseLife")
    {
        orb(c, rgb(110, 60, 130), frame, count);
        const Shape h = heart({32.f, 31.f}, 12.f);
        symbol(
            c,
            subtract(
                h, polygon({{32, 16}, {36, 26}, {29, 33}, {35, 42}, {31, 48}, {28, 42}, {25, 33}, {31, 25}, {28, 16}})),
            rgb(120, 30, 50));
    }
    else if (kind == "increaseHealth")
    {
        orb(c, rgb(90, 200, 110), frame, count);
        symbol(c, cross({32.f, 33.f}, 12.f), rgb(240, 60, 60));
    }
    else if (kind == "increaseHealth2")
    {
        orb(c, rgb(60, 220, 170), frame, count);
        symbol(c, cross({25.f, 30.f}, 8.f), rgb(240, 60, 60));
        symbol(c, cross({39.f, 38.f}, 8.f), rgb(240, 60, 60));
    }
    else if (kind == "killEnemies")
    {
        orb(c, rgb(250, 140, 50), frame, count);
        symbol(c, circle({30.f, 37.f}, 10.f), rgb(50, 46, 56));
        c.fill(capsule({36.f, 28.f}, {42.f, 20.f}, 1.2f, 1.f), solid(rgb(160, 120, 80)));
        flameShape(c, {43.f, 20.f}, 4.f, frame, count);
        c.fill(circle({26.f, 33.f}, 2.5f), tint(rgb(255, 255, 255, 0.5f)));
    }
    else if (kind == "ghostPower")
    {
        orb(c, rgb(90, 220, 240), frame, count);
        symbol(c,
               unite(circle({32.f, 28.f}, 10.f),
                     polygon({{22, 28}, {42, 28}, {42, 46}, {38, 42}, {34, 46}, {30, 42}, {26, 46}, {22, 42}})),
               white);
        c.fill(circle({28.f, 27.f}, 2.f), solid(rgb(30, 40, 70)));
        c.fill(circle({36.f, 27.f}, 2.f), solid(rgb(30, 40, 70)));
    }
    else if (kind == "increaseJump")
    {
        orb(c, rgb(110, 230, 90), frame, count);
        symbol(c, arrow({32.f, 14.f}, 9.f, true), white);
        symbol(c, arrow({32.f, 32.f}, 7.f, true), rgb(255, 240, 120));
    }
    else if (kind == "reductionJump")
    {
        orb(c, rgb(150, 150, 160), frame, count);
        symbol(c, arrow({32.f, 52.f}, 9.f, false), rgb(60, 60, 70));
        symbol(c, rect(20.f, 14.f, 24.f, 6.f, 2.f), rgb(90, 90, 100));
    }
    else if (kind == "reductionSpeed")
    {
        orb(c, rgb(180, 140, 90), frame, count);
        symbol(c, unite(rect(18.f, 40.f, 30.f, 5.f, 2.5f), circle({40.f, 37.f}, 2.f)), rgb(200, 190, 150));
        symbol(c, circle({30.f, 33.f}, 9.f), rgb(150, 100, 60));
        c.fill(ring({30.f, 33.f}, 5.f, 1.5f), tint(rgb(90, 60, 36)));
        c.fill(capsule({42.f, 36.f}, {45.f, 28.f}, 0.7f, 0.7f), solid(rgb(200, 190, 150)));
    }
    else if (kind == "immunity")
    {
        orb(c, rgb(80, 140, 250), frame, count);
        symbol(c, polygon({{20, 18}, {44, 18}, {44, 32}, {32, 48}, {20, 32}}), rgb(220, 230, 250));
        c.fill(polygon({{32, 18}, {44, 18}, {44, 32}, {32, 48}}), tint(rgb(120, 160, 240, 0.5f)));
    }
    else if (kind == "surprise")
    {
        Brush rainbow;
        rainbow.colour = [frame, count](Vec p, float inside) {
            const float h = (p.x + p.y) / 90.f + static_cast<float>(frame) / std::max(1, count);
            const Colour c{0.6f + 0.4f * std::cos(2.f * kPi * h), 0.6f + 0.4f * std::cos(2.f * kPi * (h - 0.33f)),
                           0.6f + 0.4f * std::cos(2.f * kPi * (h - 0.67f)), 1.f};
            return shade(c, 0.6f + 0.4f * clamp01(inside / 10.f));
        };
        rainbow.height = [](Vec, float inside) { return 22.f * std::sqrt(clamp01(inside / 22.f)); };
        c.fill(circle({32.f, 33.f}, 22.f), rainbow);
        c.fill(ellipse({24.f, 23.f}, {6.f, 4.f}, -35.f), tint(rgb(255, 255, 255, 0.55f)));
        const float w = textWidth("?", 22.f);
        symbol(c, textShape("?", {32.f - w / 2, 22.f}, 22.f, 4.f), white);
    }
    else if (kind == "strength")
    {
        orb(c, rgb(230, 70, 60), frame, count);
        // A clenched fist.
        symbol(c, rect(20.f, 22.f, 22.f, 20.f, 5.f), rgb(240, 196, 160));
        for (int k = 0; k < 4; ++k)
            c.fill(rect(21.f + k * 5.2f, 22.f, 0.8f, 9.f), tint(rgb(150, 100, 80)));
        symbol(c, rect(38.f, 28.f, 8.f, 10.f, 3.f), rgb(240, 196, 160));
        symbol(c, rect(23.f, 42.f, 16.f, 8.f, 2.f), rgb(200, 60, 50));
    }
}

void none(Canvas& c, int frame, int count)
{
    const float pulse = 0.5f + 0.5f * std::sin(frame * 2.f * kPi / std::max(1, count));
    c.fill(circle({32.f, 34.f}, 10.f + 2.f * pulse), tint(rgb(220, 220, 255, 0.25f)));
    c.fill(circle({32.f, 34.f}, 5.f), gem(rgb(220, 224, 255), 5.f, 2.f));
}
// The NN of "itemObjectNN"; 0 for any other name.
int itemNumber(const std::string& name)
{
    if (name.size() != 12 || name.compare(0, 10, "itemObject") != 0)
        return 0;
    return Util::Number::readInteger<int>(std::string_view(name).substr(10), Util::Number::WholeText).value;
}
} // namespace

// centre and size are in the caller's units; size is the side the 64-unit icon should cover and
// must not be 0. With 2 pixels per unit, size 32 and centre (20, 16), the scale is 1 and the
// offset (-8, 0), so pixel (40, 32), where the centre falls, becomes icon point (32, 32).
Canvas iconCanvas(Picture& picture, float pixelsPerUnit, Vec centre, float size)
{
    const float scale = pixelsPerUnit * size / 64.f;
    return Canvas(picture, scale, {32.f - centre.x * 64.f / size, 32.f - centre.y * 64.f / size});
}

bool drawIcon(const std::string& name, Canvas& c, int frame, int count)
{
    static const std::map<std::string, Colour> potions = {{"itemObject01", rgb(230, 40, 50)},
                                                          {"itemObject02", rgb(70, 210, 70)},
                                                          {"itemObject03", rgb(60, 110, 240)},
                                                          {"itemObject04", rgb(170, 70, 220)}};
    static const std::map<std::string, Colour> rings = {
        {"itemObject13", rgb(230, 40, 50)}, {"itemObject14", rgb(60, 110, 240)}, {"itemObject15", rgb(60, 200, 80)}};
    if (potions.count(name))
        potion(c, potions.at(name));
    else if (rings.count(name))
        ringItem(c, rings.at(name));
    else if (name == "itemObject05" || name == "itemObject06")
        book(c, name == "itemObject05" ? rgb(170, 36, 40) : rgb(44, 76, 170), name == "itemObject06");
    else if (name == "itemObject07")
        sword(c);
    else if (name == "itemObject08")
        hammer(c);
    else if (name == "itemObject10")
        key(c);
    else if (name == "itemObject11")
        torch(c, frame, count);
    else if (name == "itemObject12")
        amulet(c);
    else if (name == "itemObject16")
        treasure(c);
    else if (name == "itemObject17")
        jumper(c, frame, count);
    else if (name == "itemObject18")
        battery(c);
    else if (const int number = itemNumber(name); number >= 19 && number <= 23)
        shard(c, number - 18);
    else if (name == "itemObject_GameOver")
        exitDoor(c, frame, count);
    else if (name == "itemObject_Lever")
        lever(c);
    else if (name == "itemObject_MegaImmunity")
        megaShield(c, frame, count);
    else if (name == "itemObject_Teleporter")
        portal(c, frame, count);
    else if (name.compare(0, 19, "itemObject_PowerUp_") == 0)
        powerUp(name.substr(19), c, frame, count);
    else if (name == "none")
        none(c, frame, count);
    else
        return false;
    return true;
}
