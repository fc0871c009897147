// Rear details: the props standing on floors and hanging from ceilings,
// packed into two atlases. The committed sprite-sheet files say where each
// named frame lies; this file draws the frame of each name into its place.

#include "Assets.hpp"
#include "Materials.hpp"

#include "Util.hpp"

#include <picojson.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace
{
using namespace Material;

// One entry of a sheet. The name picks the recipe in drawDetail(); x and y place the result in the
// atlas, while w and h are both its pixel size and the design size the recipe draws in.
struct Frame
{
    std::string name;
    int x, y, w, h;
};

// Returns the frames in sheet order and passes the atlas file name back through image. It expects
// meta.image and a frames array whose entries hold a filename and a frame with x, y, w and h; the
// numbers arrive as doubles and are cut to int.
std::vector<Frame> readSheet(const std::string& path, std::string& image)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    picojson::value root;
    const std::string error = Util::Json::parse(root, text.str());
    // Reading through rdbuf() leaves the state of in alone, so !in still reports a file that did
    // not open. Ending the program here means the lookups below start from a parsed object.
    if (!in || !error.empty() || !root.is<picojson::object>())
    {
        std::cerr << "assetmaker: cannot read " << path << " " << error << std::endl;
        std::exit(1);
    }
    image = root.get("meta").get("image").to_str();
    std::vector<Frame> frames;
    for (const picojson::value& f : root.get("frames").get<picojson::array>())
    {
        const picojson::value& r = f.get("frame");
        frames.push_back({f.get("filename").to_str(), static_cast<int>(r.get("x").get<double>()),
                          static_cast<int>(r.get("y").get<double>()), static_cast<int>(r.get("w").get<double>()),
                          static_cast<int>(r.get("h").get<double>())});
    }
    return frames;
}

// Shared palette: changing iron, for example, recolours the barrel hoops, the chains, the cage and
// the torch stand together.
const Colour woodBrown = rgb(150, 100, 58);
const Colour iron = rgb(96, 98, 108);
const Colour stoneGrey = rgb(150, 146, 140);
const Colour boneWhite = rgb(226, 216, 190);
const Colour gold = rgb(222, 178, 80);
const Colour flameOrange = rgb(255, 170, 60);

void flame(Canvas& c, Vec base, float size)
{
    c.fill(unite(circle(base, size * 0.5f), polygon({base + Vec{-size * 0.5f, 0}, base + Vec{size * 0.1f, -size * 1.6f},
                                                     base + Vec{size * 0.5f, 0}})),
           gem(flameOrange, size * 0.5f, 2.f));
    c.fill(unite(circle(base + Vec{0, size * 0.1f}, size * 0.25f),
                 polygon({base + Vec{-size * 0.25f, 0}, base + Vec{0, -size * 0.8f}, base + Vec{size * 0.25f, 0}})),
           solid(rgb(255, 246, 190)));
}

void candle(Canvas& c, Vec bottom, float height, float r)
{
    c.fill(rect(bottom.x - r, bottom.y - height, 2 * r, height, r * 0.4f),
           grainy(rgb(236, 226, 200), r, 1.f, r, 2.f, 0.05f, 5));
    c.fill(capsule(bottom + Vec{r * 0.6f, -height}, bottom + Vec{r * 0.6f, -height + 3.f}, 0.5f, 0.4f),
           solid(rgb(246, 238, 214)));
    flame(c, bottom + Vec{0, -height - 1.f}, r * 1.6f);
}

// Alternates rings seen from the front with bars seen from the side, starting with a ring. The
// step of 1.6 * width is less than a link's height, so neighbours overlap by 0.3 * width and look
// joined. length limits where a link may start, not where it ends: length 28 and width 2 start the
// last link at 25.6, and that ring reaches down to 29.4.
void chainLinks(Canvas& c, Vec top, float length, float width)
{
    for (float y = 0; y < length; y += width * 1.6f)
    {
        const bool side = static_cast<int>(y / (width * 1.6f)) % 2;
        if (side)
            c.fill(box(top + Vec{0, y + width}, {width * 0.25f, width}, width * 0.25f), metal(iron, 0.8f, 1.f, 1.f));
        else
            c.fill(ring(top + Vec{0, y + width}, width * 0.7f, width * 0.4f), metal(iron, 0.5f, 1.f, 1.f));
    }
}

void drawDetail(const std::string& name, Canvas& c, float w, float h)
{
    const std::uint32_t seed = seedOf(name);
    Rng rng(seed);
    if (name == "barrel")
    {
        c.fill(box({w / 2, h / 2}, {w / 2 - 1, h / 2 - 0.5f}, 6.f), wood(woodBrown, 8.f, 1.f, 6.f, true, seed));
        for (float y : {5.f, h - 6.f, h / 2})
            c.fill(rect(1.f, y - 1.2f, w - 2.f, 2.4f, 1.f), metal(iron, 1.2f, 7.f, 0.8f));
        return;
    }
    if (name == "crate")
    {
        c.fill(rect(0.5f, 0.5f, w - 1, h - 1, 1.f), wood(woodBrown, 2.f, 1.f, 2.f, false, seed));
        c.fill(subtract(rect(0.5f, 0.5f, w - 1, h - 1, 1.f), rect(4.f, 4.f, w - 8, h - 8)),
               wood(shade(woodBrown, 1.1f), 1.5f, 3.f, 1.f, true, seed + 1));
        c.fill(capsule({5.f, h - 5.f}, {w - 5.f, 5.f}, 1.8f, 1.8f),
               wood(shade(woodBrown, 1.05f), 1.8f, 3.f, 1.f, false, seed + 2));
        for (Vec n : {Vec{3.f, 3.f}, Vec{w - 3, 3}, Vec{3, h - 3}, Vec{w - 3, h - 3}})
            c.fill(circle(n, 0.9f), metal(iron, 0.9f, 4.f, 0.6f));
        return;
    }
    if (name == "urn" || name == "broken_urn")
    {
        const Colour clay = rgb(184, 108, 70);
        Shape body = unite(ellipse({w / 2, h * 0.58f}, {w / 2 - 1.f, h * 0.38f}),
                           rect(w / 2 - w * 0.22f, 1.f, w * 0.44f, h * 0.3f, 1.f));
        body = unite(body, rect(w / 2 - w * 0.3f, 0.5f, w * 0.6f, 3.f, 1.f));
        if (name == "broken_urn")
        {
            body = intersect(ellipse({w / 2, h * 0.5f + 4.f}, {w / 2 - 1.f, h * 0.5f}), polygon({{0, h * 0.35f},
                                                                                                 {w * 0.3f, h * 0.15f},
                                                                                                 {w * 0.5f, h * 0.4f},
                                                                                                 {w * 0.75f, h * 0.05f},
                                                                                                 {w, h * 0.3f},
                                                                                                 {w, h},
                                                                                                 {0, h}}));
            c.fill(polygon({{w * 0.6f, h}, {w * 0.9f, h - 4.f}, {w, h}}), grainy(clay, 1.f, 1.f, 1.f, 2.f, 0.1f, seed));
        }
        c.fill(body, grainy(clay, 6.f, 1.f, 5.f, 3.f, 0.08f, seed));
        c.fill(intersect(body, rect(0, h * 0.5f, w, 2.f)), tint(rgb(230, 200, 120), 0.8f));
        return;
    }
    if (name == "skull_pile" || name == "bones")
    {
        for (int k = 0; k < (name == "bones" ? 5 : 3); ++k)
        {
            const Vec a{rng.range(3.f, w - 3.f), h - rng.range(1.5f, 4.f)};
            const Vec b = a + polar(rng.range(60.f, 120.f) * (rng.chance(0.5f) ? 1.f : -1.f), rng.range(8.f, 14.f));
            c.fill(capsule(a, b, 1.1f, 1.1f), grainy(boneWhite, 1.1f, 1.f, 1.f, 2.f, 0.05f, seed + k));
            c.fill(circle(a, 1.6f), grainy(boneWhite, 1.5f, 1.5f, 1.f, 2.f, 0.05f, seed));
            c.fill(circle(b, 1.6f), grainy(boneWhite, 1.5f, 1.5f, 1.f, 2.f, 0.05f, seed));
        }
        if (name == "skull_pile")
            for (Vec s : {Vec{9.f, h - 7.f}, Vec{24.f, h - 6.5f}, Vec{16.f, h - 13.f}})
            {
                c.fill(unite(circle(s, 6.f), rect(s.x - 3.5f, s.y + 2.f, 7.f, 4.5f, 1.5f)),
                       grainy(boneWhite, 4.f, 3.f, 3.f, 2.f, 0.06f, seed));
                c.fill(circle(s + Vec{-2.2f, 0.5f}, 1.6f), solid(rgb(40, 30, 30)));
                c.fill(circle(s + Vec{2.2f, 0.5f}, 1.6f), solid(rgb(40, 30, 30)));
                c.fill(polygon({s + Vec{0, 2.f}, s + Vec{-0.8f, 3.6f}, s + Vec{0.8f, 3.6f}}), solid(rgb(50, 40, 36)));
            }
        return;
    }
    if (name == "candles")
    {
        candle(c, {8.f, h}, 12.f, 2.6f);
        candle(c, {17.f, h}, 17.f, 3.f);
        candle(c, {25.f, h}, 9.f, 2.4f);
        c.fill(ellipse({w / 2, h - 1.f}, {w / 2 - 1.f, 1.5f}),
               grainy(rgb(230, 220, 196), 1.f, 0.5f, 1.f, 2.f, 0.05f, seed));
        return;
    }
    if (name == "candelabra" || name == "torch_stand")
    {
        const bool torch = name == "torch_stand";
        const Colour metalColour = torch ? iron : gold;
        c.fill(polygon({{w / 2 - 9.f, h}, {w / 2, h - 8.f}, {w / 2 + 9.f, h}}), metal(metalColour, 3.f, 1.f, 3.f));
        c.fill(capsule({w / 2, h - 6.f}, {w / 2, torch ? 22.f : 26.f}, 1.4f, 1.2f),
               metal(metalColour, 1.4f, 2.f, 1.4f));
        if (torch)
        {
            c.fill(polygon({{w / 2 - 8.f, 12.f}, {w / 2 + 8.f, 12.f}, {w / 2 + 4.f, 24.f}, {w / 2 - 4.f, 24.f}}),
                   metal(iron, 3.f, 3.f, 3.f));
            flame(c, {w / 2, 13.f}, 9.f);
            return;
        }
        c.fill(subtract(ellipse({w / 2, 26.f}, {12.f, 8.f}), ellipse({w / 2, 22.f}, {10.f, 7.f})),
               metal(gold, 1.5f, 2.f, 1.5f));
        for (float x : {w / 2 - 11.f, w / 2, w / 2 + 11.f})
        {
            const float top = x == w / 2 ? 12.f : 18.f;
            c.fill(rect(x - 2.f, top + 6.f, 4.f, 2.f, 0.5f), metal(gold, 1.f, 3.f, 1.f));
            candle(c, {x, top + 6.f}, 6.f, 1.6f);
        }
        return;
    }
    if (name == "brazier")
    {
        c.fill(polygon({{4.f, h}, {w / 2, h - 16.f}, {w - 4.f, h}}), metal(iron, 2.f, 1.f, 2.f));
        c.fill(polygon({{1.f, 16.f}, {w - 1.f, 16.f}, {w - 6.f, 28.f}, {6.f, 28.f}}), metal(iron, 4.f, 2.f, 4.f));
        c.fill(rect(0.f, 15.f, w, 3.f, 1.f), metal(shade(iron, 1.2f), 1.5f, 4.f, 1.5f));
        for (int k = 0; k < 3; ++k)
            flame(c, {8.f + k * 9.f, 17.f}, 7.f + (k == 1 ? 3.f : 0.f));
        return;
    }
    if (name == "knight_statue")
    {
        const Colour marble = rgb(170, 168, 162);
        c.fill(rect(2.f, h - 12.f, w - 4.f, 12.f, 1.f), bevel(shade(marble, 0.9f), 2.f, 1.f, 2.f, 0.08f, seed));
        c.fill(rect(8.f, h - 40.f, w - 16.f, 30.f, 3.f), stone(marble, 5.f, 1.f, 4.f, seed));
        c.fill(polygon({{10.f, h - 40.f}, {w - 10.f, h - 40.f}, {w - 8.f, h - 66.f}, {8.f, h - 66.f}}),
               stone(marble, 5.f, 2.f, 5.f, seed + 1));
        c.fill(circle({w / 2, h - 74.f}, 8.f), stone(marble, 5.f, 3.f, 5.f, seed + 2));
        c.fill(rect(w / 2 - 1.f, h - 78.f, 7.f, 2.f), solid(shade(marble, 0.4f)));
        c.fill(capsule({w / 2, h - 82.f}, {w / 2 - 4.f, 6.f}, 1.5f, 0.6f), stone(marble, 1.5f, 4.f, 1.f, seed + 3));
        // Sword held down before the body.
        c.fill(rect(w / 2 - 1.5f, h - 58.f, 3.f, 40.f, 1.f), metal(shade(marble, 1.1f), 1.5f, 6.f, 1.2f));
        c.fill(rect(w / 2 - 7.f, h - 60.f, 14.f, 3.f, 1.f), stone(marble, 1.5f, 6.f, 1.5f, seed + 4));
        c.fill(circle({w / 2, h - 62.f}, 2.6f), stone(marble, 2.5f, 6.f, 2.f, seed + 5));
        return;
    }
    if (name == "pillar" || name == "broken_pillar")
    {
        const bool broken = name == "broken_pillar";
        const float top = broken ? 8.f : 10.f;
        Shape shaft = rect(5.f, top, w - 10.f, h - top - 8.f);
        if (broken)
            shaft =
                intersect(shaft, polygon({{0, 14.f}, {w * 0.4f, 4.f}, {w * 0.55f, 12.f}, {w, 2.f}, {w, h}, {0, h}}));
        Brush fluted = stone(stoneGrey, 4.f, 1.f, 5.f, seed);
        auto baseColour = fluted.colour;
        fluted.colour = [baseColour, w](Vec p, float inside) {
            const float f = 0.85f + 0.15f * std::cos((p.x - 5.f) / (w - 10.f) * 3.14159f * 8.f);
            return shade(baseColour(p, inside), f);
        };
        auto baseHeight = fluted.height;
        fluted.height = [baseHeight, w](Vec p, float inside) {
            return baseHeight(p, inside) + 0.8f * std::cos((p.x - 5.f) / (w - 10.f) * 3.14159f * 8.f);
        };
        c.fill(shaft, fluted);
        c.fill(rect(1.f, h - 9.f, w - 2.f, 9.f, 1.f), bevel(stoneGrey, 2.f, 2.f, 3.f, 0.08f, seed));
        if (!broken)
            c.fill(rect(1.f, 1.f, w - 2.f, 10.f, 1.f), bevel(stoneGrey, 2.f, 2.f, 3.f, 0.08f, seed + 1));
        else
            for (int k = 0; k < 3; ++k)
                c.fill(circle({rng.range(4.f, w - 4.f), h - 10.f - rng.range(0.f, 2.f)}, rng.range(1.5f, 3.f)),
                       stone(stoneGrey, 2.f, 3.f, 2.f, seed + k));
        return;
    }
    if (name == "tombstone")
    {
        c.fill(unite(circle({w / 2, 12.f}, w / 2 - 2.f), rect(2.f, 12.f, w - 4.f, h - 16.f)),
               stone(rgb(140, 144, 146), 4.f, 1.f, 4.f, seed));
        c.fill(rect(0.f, h - 5.f, w, 5.f, 1.f), stone(rgb(110, 108, 100), 2.f, 1.f, 2.f, seed + 1));
        c.fill(unite(rect(w / 2 - 1.f, 7.f, 2.f, 12.f), rect(w / 2 - 4.5f, 10.f, 9.f, 2.f)), emboss(1.f, -1.2f));
        c.fill(rect(6.f, 23.f, w - 12.f, 1.2f), emboss(0.6f, -0.8f));
        c.fill(rect(8.f, 27.f, w - 16.f, 1.2f), emboss(0.6f, -0.8f));
        c.fill(ellipse({6.f, h - 7.f}, {5.f, 2.5f}), grainy(rgb(90, 130, 70), 2.f, 2.f, 1.f, 1.5f, 0.2f, seed));
        return;
    }
    if (name == "rocks" || name == "rubble")
    {
        const int count = name == "rocks" ? 4 : 7;
        for (int k = 0; k < count; ++k)
        {
            const float r = name == "rocks" ? rng.range(5.f, 8.f) : rng.range(2.5f, 5.f);
            const Vec at{rng.range(r, w - r), h - r * 0.8f};
            c.fill(ellipse(at, {r * 1.2f, r}, rng.range(-20.f, 20.f)),
                   stone(shade(stoneGrey, rng.range(0.8f, 1.05f)), r, 1.f, r, seed + k));
        }
        return;
    }
    if (name == "stalagmite" || name == "stalactite" || name == "stalactite_small")
    {
        const bool up = name == "stalagmite";
        const float base = up ? h : 0.f, tip = up ? 1.f : h - 1.f;
        const Colour rock = rgb(136, 124, 110);
        c.fill(polygon({{1.f, base},
                        {w * 0.35f, (base + tip) * 0.5f},
                        {w * 0.5f, tip},
                        {w * 0.65f, (base * 0.4f + tip * 0.6f)},
                        {w - 1.f, base}}),
               stone(rock, w * 0.25f, 1.f, w * 0.3f, seed));
        c.fill(polygon({{w * 0.2f, base}, {w * 0.45f, base * 0.6f + tip * 0.4f}, {w * 0.35f, base}}),
               tint(shade(rock, 1.2f), 0.5f));
        return;
    }
    if (name == "mushrooms")
    {
        for (int k = 0; k < 3; ++k)
        {
            const float x = 6.f + k * 9.f, top = h - rng.range(9.f, 17.f), r = rng.range(4.f, 6.f);
            c.fill(capsule({x, h}, {x, top}, 1.4f, 1.2f), grainy(rgb(226, 214, 190), 1.4f, 1.f, 1.f, 2.f, 0.05f, seed));
            c.fill(intersect(ellipse({x, top + 1.f}, {r, r * 0.7f}), rect(x - r - 1, top - r, 2 * r + 2, r + 1)),
                   grainy(k == 1 ? rgb(200, 70, 50) : rgb(170, 120, 200), r, 2.f, 2.5f, 2.f, 0.06f, seed + k));
            c.fill(circle({x - r * 0.4f, top - 1.5f}, 0.8f), solid(rgb(250, 240, 220)));
            c.fill(circle({x + r * 0.3f, top - 2.5f}, 0.6f), solid(rgb(250, 240, 220)));
        }
        return;
    }
    if (name == "grass" || name == "moss")
    {
        const bool hang = name == "moss";
        for (int k = 0; k < 22; ++k)
        {
            const float x = rng.range(1.f, w - 1.f), len = rng.range(4.f, h - 1.f);
            const Vec a{x, hang ? 0.f : h}, b = a + Vec{rng.range(-3.f, 3.f), hang ? len : -len};
            c.fill(capsule(a, b, 1.1f, 0.3f),
                   grainy(shade(rgb(100, 150, 70), rng.range(0.75f, 1.15f)), 1.f, 1.f, 0.8f, 2.f, 0.1f, seed));
        }
        return;
    }
    if (name == "weapon_rack")
    {
        c.fill(rect(2.f, 14.f, w - 4.f, 4.f, 1.f), wood(woodBrown, 2.f, 1.f, 2.f, false, seed));
        c.fill(rect(2.f, h - 8.f, w - 4.f, 4.f, 1.f), wood(woodBrown, 2.f, 1.f, 2.f, false, seed + 1));
        c.fill(rect(3.f, 10.f, 3.f, h - 10.f, 1.f), wood(shade(woodBrown, 0.9f), 1.5f, 2.f, 1.5f, true, seed + 2));
        c.fill(rect(w - 6.f, 10.f, 3.f, h - 10.f, 1.f), wood(shade(woodBrown, 0.9f), 1.5f, 2.f, 1.5f, true, seed + 3));
        for (int k = 0; k < 3; ++k)
        {
            const float x = 11.f + k * 9.f;
            c.fill(capsule({x, h - 4.f}, {x, 6.f}, 0.8f, 0.8f), wood(woodBrown, 0.8f, 3.f, 0.8f, true, seed + 4));
            if (k == 1)
                c.fill(polygon({{x - 5.f, 6.f}, {x, 1.f}, {x + 5.f, 6.f}, {x + 5.f, 12.f}, {x, 9.f}, {x - 5.f, 12.f}}),
                       metal(rgb(180, 184, 194), 2.f, 4.f, 1.5f));
            else
                c.fill(polygon({{x - 1.5f, 9.f}, {x, 1.f}, {x + 1.5f, 9.f}}), metal(rgb(190, 194, 204), 1.f, 4.f, 1.f));
        }
        return;
    }
    if (name == "shield_and_swords")
    {
        for (int s : {-1, 1})
        {
            const Vec a{w / 2 - s * 14.f, h - 2.f}, b{w / 2 + s * 14.f, 3.f};
            c.fill(capsule(a, b, 1.3f, 0.5f), metal(rgb(186, 190, 200), 1.3f, 1.f, 1.f));
            c.fill(capsule(lerp(a, b, 0.18f) + Vec{-3.f, -3.f * s}, lerp(a, b, 0.18f) + Vec{3.f, 3.f * s}, 0.9f, 0.9f),
                   metal(gold, 0.9f, 2.f, 0.8f));
        }
        c.fill(
            polygon(
                {{w / 2 - 11.f, 8.f}, {w / 2 + 11.f, 8.f}, {w / 2 + 10.f, 24.f}, {w / 2, 36.f}, {w / 2 - 10.f, 24.f}}),
            bevel(rgb(150, 40, 40), 2.f, 3.f, 3.f, 0.06f, seed));
        c.fill(
            polygon({{w / 2 - 2.f, 8.f}, {w / 2 + 2.f, 8.f}, {w / 2 + 2.f, 33.f}, {w / 2, 35.f}, {w / 2 - 2.f, 33.f}}),
            metal(gold, 1.5f, 6.f, 1.f));
        c.fill(rect(w / 2 - 10.f, 16.f, 20.f, 3.f), metal(gold, 1.5f, 6.f, 1.f));
        return;
    }
    if (name == "bookshelf")
    {
        c.fill(rect(0.5f, 0.5f, w - 1.f, h - 1.f, 1.f), wood(shade(woodBrown, 0.8f), 2.f, 1.f, 2.f, true, seed));
        c.fill(rect(3.f, 3.f, w - 6.f, h - 6.f), plate(rgb(40, 28, 20), 0.f));
        for (int shelf = 0; shelf < 3; ++shelf)
        {
            const float bottom = 3.f + (shelf + 1) * (h - 6.f) / 3.f;
            c.fill(rect(2.f, bottom - 2.f, w - 4.f, 3.f), wood(woodBrown, 1.5f, 3.f, 1.f, false, seed + shelf));
            float x = 4.f;
            while (x < w - 6.f)
            {
                const float bw = rng.range(2.5f, 4.5f), bh = rng.range(12.f, 17.f);
                const Colour cover =
                    mix(rgb(150, 40, 40), rng.chance(0.5f) ? rgb(50, 80, 140) : rgb(70, 120, 60), rng.unit());
                if (rng.chance(0.85f))
                    c.fill(rect(x, bottom - 2.f - bh, bw, bh, 0.5f), bevel(cover, 0.8f, 2.f, 1.5f));
                c.fill(rect(x, bottom - 2.f - bh * 0.75f, bw, 0.8f), tint(gold, 0.6f));
                x += bw + 0.4f;
            }
        }
        return;
    }
    if (name == "chest")
    {
        c.fill(rect(1.f, 10.f, w - 2.f, h - 10.f, 1.f), wood(woodBrown, 2.f, 1.f, 2.f, false, seed));
        c.fill(intersect(ellipse({w / 2, 11.f}, {w / 2 - 1.f, 10.f}), rect(0, 0, w, 11.f)),
               wood(shade(woodBrown, 1.1f), 3.f, 2.f, 3.f, false, seed + 1));
        for (float x : {5.f, w - 5.f})
            c.fill(rect(x - 1.5f, 2.f, 3.f, h - 2.f), metal(gold, 1.5f, 4.f, 1.f));
        c.fill(rect(1.f, 9.5f, w - 2.f, 2.f), metal(gold, 1.f, 4.f, 0.8f));
        c.fill(rect(w / 2 - 3.f, 10.f, 6.f, 7.f, 1.f), metal(gold, 2.f, 5.f, 2.f));
        c.fill(circle({w / 2, 13.f}, 1.f), solid(rgb(30, 20, 10)));
        return;
    }
    if (name == "cauldron")
    {
        c.fill(capsule({6.f, h}, {8.f, h - 6.f}, 1.5f, 1.5f), metal(iron, 1.5f, 1.f, 1.f));
        c.fill(capsule({w - 6.f, h}, {w - 8.f, h - 6.f}, 1.5f, 1.5f), metal(iron, 1.5f, 1.f, 1.f));
        c.fill(intersect(ellipse({w / 2, 12.f}, {w / 2 - 1.f, 15.f}), rect(0, 6.f, w, h - 9.f)),
               metal(rgb(70, 72, 80), 8.f, 1.f, 8.f));
        c.fill(ellipse({w / 2, 7.f}, {w / 2 - 2.f, 3.f}), metal(iron, 1.5f, 6.f, 1.f));
        c.fill(ellipse({w / 2, 7.f}, {w / 2 - 4.f, 2.f}), gem(rgb(120, 220, 80), 2.f, 4.f));
        for (int k = 0; k < 3; ++k)
            c.fill(circle({8.f + k * 8.f, 4.f - (k % 2) * 2.f}, 1.5f), gem(rgb(170, 255, 120), 1.5f, 5.f));
        return;
    }
    if (name == "sack")
    {
        c.fill(unite(ellipse({w / 2, h - 9.f}, {w / 2 - 1.f, 9.f}),
                     polygon({{w / 2 - 4.f, 6.f}, {w / 2 + 4.f, 6.f}, {w / 2 + 8.f, 14.f}, {w / 2 - 8.f, 14.f}})),
               grainy(rgb(190, 160, 110), 6.f, 1.f, 5.f, 1.2f, 0.12f, seed));
        c.fill(rect(w / 2 - 4.f, 5.f, 8.f, 2.f, 1.f), grainy(rgb(120, 90, 50), 1.f, 5.f, 0.8f, 1.f, 0.1f, seed));
        c.fill(polygon({{w / 2 - 3.f, 5.f}, {w / 2, 1.f}, {w / 2 + 3.f, 5.f}}),
               grainy(rgb(190, 160, 110), 1.5f, 2.f, 1.f, 1.2f, 0.12f, seed));
        return;
    }
    if (name == "banner_pole")
    {
        c.fill(capsule({6.f, h}, {6.f, 2.f}, 1.3f, 1.1f), wood(woodBrown, 1.3f, 1.f, 1.2f, true, seed));
        c.fill(circle({6.f, 2.f}, 2.f), metal(gold, 2.f, 2.f, 2.f));
        c.fill(polygon({{7.f, 6.f}, {w - 1.f, 8.f}, {w - 1.f, 40.f}, {12.f, 36.f}, {7.f, 42.f}}),
               grainy(rgb(170, 40, 40), 3.f, 2.f, 2.f, 2.f, 0.08f, seed));
        c.fill(circle({13.f, 20.f}, 3.f), tint(gold, 0.9f));
        return;
    }
    if (name == "bench")
    {
        c.fill(rect(0.5f, 4.f, w - 1.f, 5.f, 1.f), wood(woodBrown, 2.f, 2.f, 2.f, false, seed));
        c.fill(rect(4.f, 8.f, 4.f, h - 8.f), wood(shade(woodBrown, 0.85f), 1.5f, 1.f, 1.5f, true, seed + 1));
        c.fill(rect(w - 8.f, 8.f, 4.f, h - 8.f), wood(shade(woodBrown, 0.85f), 1.5f, 1.f, 1.5f, true, seed + 2));
        return;
    }
    if (name == "bucket")
    {
        c.fill(polygon({{2.f, 6.f}, {w - 2.f, 6.f}, {w - 4.f, h}, {4.f, h}}),
               wood(woodBrown, 3.f, 1.f, 3.f, true, seed));
        c.fill(rect(2.f, 9.f, w - 4.f, 1.5f), metal(iron, 0.8f, 4.f, 0.5f));
        c.fill(rect(3.f, h - 5.f, w - 6.f, 1.5f), metal(iron, 0.8f, 4.f, 0.5f));
        c.fill(ellipse({w / 2, 6.5f}, {w / 2 - 2.f, 2.2f}), metal(iron, 1.f, 4.f, 1.f));
        c.fill(ellipse({w / 2, 6.5f}, {w / 2 - 3.5f, 1.3f}), plate(rgb(40, 60, 80), 2.f));
        return;
    }
    // ------------------------------------------------ hanging from the ceiling
    if (name == "chain_long" || name == "chain_short")
    {
        chainLinks(c, {w / 2, 0.f}, h - 6.f, 2.4f);
        c.fill(unite(capsule({w / 2, h - 8.f}, {w / 2, h - 3.f}, 1.f, 1.f),
                     subtract(circle({w / 2 - 2.f, h - 4.f}, 3.f), circle({w / 2 - 2.f, h - 5.f}, 2.f))),
               metal(iron, 1.f, 2.f, 1.f));
        return;
    }
    if (name == "hook")
    {
        chainLinks(c, {w / 2, 0.f}, h - 12.f, 2.2f);
        c.fill(subtract(circle({w / 2 - 1.5f, h - 6.f}, 4.5f),
                        unite(circle({w / 2 - 1.5f, h - 6.f}, 2.6f), rect(0, h - 10.f, w / 2 - 1.f, 5.f))),
               metal(rgb(130, 110, 100), 1.f, 2.f, 1.f));
        return;
    }
    if (name == "cobweb" || name == "cobweb_left" || name == "cobweb_right")
    {
        const Colour silk = rgb(230, 230, 236, 0.7f);
        Vec anchor = name == "cobweb_left" ? Vec{0, 0} : (name == "cobweb_right" ? Vec{w, 0} : Vec{w / 2, 0});
        const float spread = name == "cobweb" ? 180.f : 90.f;
        const float start = name == "cobweb_left" ? 0.f : (name == "cobweb_right" ? -90.f : -90.f);
        std::vector<Vec> spokes;
        for (int k = 0; k <= 6; ++k)
            spokes.push_back(anchor + polar(start + spread * k / 6.f, name == "cobweb" ? h - 1.f : w - 1.f));
        for (Vec s : spokes)
            c.fill(capsule(anchor, s, 0.35f, 0.25f), tint(silk));
        for (int r = 1; r <= 4; ++r)
            for (std::size_t k = 0; k + 1 < spokes.size(); ++k)
            {
                const float t = r / 4.5f;
                c.fill(capsule(lerp(anchor, spokes[k], t), lerp(anchor, spokes[k + 1], t * 0.95f), 0.25f, 0.25f),
                       tint(silk));
            }
        return;
    }
    if (name == "lantern")
    {
        chainLinks(c, {w / 2, 0.f}, 28.f, 2.f);
        c.fill(polygon({{w / 2 - 5.f, 32.f}, {w / 2 + 5.f, 32.f}, {w / 2 + 2.f, 28.f}, {w / 2 - 2.f, 28.f}}),
               metal(iron, 2.f, 2.f, 2.f));
        c.fill(rect(w / 2 - 6.f, 32.f, 12.f, 20.f, 2.f), gem(rgb(255, 200, 100), 6.f, 2.f));
        flame(c, {w / 2, 47.f}, 5.f);
        for (float x : {w / 2 - 6.f, w / 2, w / 2 + 6.f})
            c.fill(rect(x - 0.8f, 32.f, 1.6f, 20.f), metal(iron, 0.8f, 5.f, 0.6f));
        c.fill(rect(w / 2 - 7.f, 51.f, 14.f, 3.f, 1.f), metal(iron, 1.5f, 4.f, 1.5f));
        c.fill(polygon({{w / 2 - 3.f, 54.f}, {w / 2 + 3.f, 54.f}, {w / 2, h - 1.f}}), metal(iron, 1.5f, 3.f, 1.f));
        return;
    }
    if (name == "chandelier")
    {
        chainLinks(c, {w / 2, 0.f}, 26.f, 2.2f);
        c.fill(subtract(ellipse({w / 2, 40.f}, {w / 2 - 3.f, 10.f}), ellipse({w / 2, 36.f}, {w / 2 - 6.f, 8.f})),
               metal(gold, 2.f, 2.f, 2.f));
        c.fill(capsule({w / 2, 26.f}, {w / 2, 50.f}, 2.f, 1.2f), metal(gold, 2.f, 3.f, 2.f));
        c.fill(circle({w / 2, 52.f}, 2.5f), metal(gold, 2.5f, 3.f, 2.5f));
        for (int k = 0; k < 5; ++k)
        {
            const float x = 6.f + k * (w - 12.f) / 4.f;
            const float y = 40.f + (k == 0 || k == 4 ? -4.f : (k == 2 ? 9.f : 6.f));
            c.fill(rect(x - 2.5f, y, 5.f, 2.f, 0.5f), metal(gold, 1.f, 4.f, 1.f));
            candle(c, {x, y}, 6.f, 1.5f);
        }
        return;
    }
    if (name == "banner_red" || name == "banner_blue")
    {
        const Colour cloth = name == "banner_red" ? rgb(176, 40, 40) : rgb(50, 80, 160);
        c.fill(rect(1.f, 1.f, w - 2.f, 3.f, 1.f), wood(woodBrown, 1.5f, 3.f, 1.5f, false, seed));
        Brush folds = grainy(cloth, 2.f, 1.f, 1.5f, 2.f, 0.05f, seed);
        auto fc = folds.colour;
        folds.colour = [fc, w](Vec p, float inside) {
            return shade(fc(p, inside), 0.85f + 0.2f * std::sin(p.x / w * 3.14159f * 4.f));
        };
        auto fh = folds.height;
        folds.height = [fh, w](Vec p, float inside) {
            return fh(p, inside) + 1.2f * std::sin(p.x / w * 3.14159f * 4.f);
        };
        c.fill(polygon({{3.f, 3.f}, {w - 3.f, 3.f}, {w - 3.f, h - 2.f}, {w / 2, h - 12.f}, {3.f, h - 2.f}}), folds);
        c.fill(polygon({{3.f, 8.f}, {w - 3.f, 8.f}, {w - 3.f, 10.f}, {3.f, 10.f}}), tint(gold, 0.9f));
        const Vec emblem{w / 2, 30.f};
        if (name == "banner_red")
            c.fill(polygon({emblem + Vec{-6.f, -7.f}, emblem + Vec{6.f, -7.f}, emblem + Vec{5.f, 3.f},
                            emblem + Vec{0, 9.f}, emblem + Vec{-5.f, 3.f}}),
                   bevel(gold, 1.f, 2.f, 1.f));
        else
        {
            c.fill(circle(emblem, 6.f), bevel(gold, 1.f, 2.f, 1.f));
            c.fill(circle(emblem + Vec{2.f, -1.f}, 5.f), plate(cloth, 2.f));
        }
        return;
    }
    if (name == "roots" || name == "vines")
    {
        const bool vines = name == "vines";
        for (int k = 0; k < (vines ? 4 : 6); ++k)
        {
            Vec at{rng.range(3.f, w - 3.f), 0.f};
            float r = vines ? 1.2f : rng.range(1.2f, 2.2f);
            float angle = rng.range(-10.f, 10.f);
            while (at.y < h - 3.f && r > 0.3f)
            {
                const Vec next = at + polar(angle, 3.f);
                c.fill(capsule(at, next, r, r * 0.92f), vines ? grainy(rgb(90, 140, 60), r, 1.f, r, 2.f, 0.1f, seed)
                                                              : wood(rgb(110, 80, 56), r, 1.f, r, true, seed + k));
                if (vines && rng.chance(0.5f))
                    c.fill(
                        ellipse(next + Vec{rng.chance(0.5f) ? 2.5f : -2.5f, 0.f}, {2.f, 1.2f}, rng.range(-40.f, 40.f)),
                        grainy(rgb(110, 170, 70), 1.2f, 2.f, 1.f, 2.f, 0.1f, seed));
                at = next;
                angle += rng.range(-25.f, 25.f);
                angle = std::clamp(angle, -35.f, 35.f);
                r *= vines ? 0.99f : 0.93f;
            }
        }
        return;
    }
    if (name == "cage")
    {
        chainLinks(c, {w / 2, 0.f}, 30.f, 2.2f);
        c.fill(intersect(ellipse({w / 2, 44.f}, {w / 2 - 1.f, 12.f}), rect(0, 32.f, w, 12.f)),
               metal(iron, 2.f, 2.f, 2.f));
        for (int k = 0; k < 5; ++k)
        {
            const float x = 2.f + k * (w - 4.f) / 4.f;
            c.fill(capsule({x, 40.f}, {x, h - 5.f}, 0.8f, 0.8f), metal(iron, 0.8f, 3.f, 0.8f));
        }
        c.fill(rect(1.f, h - 6.f, w - 2.f, 4.f, 1.f), metal(iron, 1.5f, 3.f, 1.5f));
        c.fill(circle({w / 2 + 4.f, h - 12.f}, 3.f), grainy(boneWhite, 2.f, 2.f, 2.f, 2.f, 0.05f, seed));
        c.fill(capsule({w / 2 - 6.f, h - 7.f}, {w / 2 + 2.f, h - 9.f}, 0.9f, 0.9f),
               grainy(boneWhite, 1.f, 2.f, 1.f, 2.f, 0.05f, seed));
        return;
    }
    if (name == "bat")
    {
        const Colour fur = rgb(80, 64, 72);
        c.fill(capsule({w / 2, 0.f}, {w / 2, 3.f}, 0.6f, 0.6f), solid(shade(fur, 0.8f)));
        c.fill(ellipse({w / 2, 8.f}, {3.5f, 5.5f}), grainy(fur, 3.f, 2.f, 2.f, 1.f, 0.1f, seed));
        c.fill(polygon({{w / 2 - 3.f, 3.f}, {1.f, 6.f}, {3.f, 14.f}, {w / 2 - 2.f, 13.f}}),
               grainy(shade(fur, 0.8f), 2.f, 1.f, 1.f, 1.f, 0.1f, seed));
        c.fill(polygon({{w / 2 + 3.f, 3.f}, {w - 1.f, 6.f}, {w - 3.f, 14.f}, {w / 2 + 2.f, 13.f}}),
               grainy(shade(fur, 0.8f), 2.f, 1.f, 1.f, 1.f, 0.1f, seed));
        c.fill(circle({w / 2 - 1.3f, 11.f}, 0.6f), solid(rgb(255, 80, 60)));
        c.fill(circle({w / 2 + 1.3f, 11.f}, 0.6f), solid(rgb(255, 80, 60)));
        return;
    }
    std::cerr << "assetmaker: no drawing for rear detail \"" << name << "\"" << std::endl;
    std::exit(1);
}

void renderAtlas(const std::string& folder, const std::string& sheetName)
{
    std::string image;
    const std::vector<Frame> frames = readSheet(folder + sheetName, image);
    int width = 0, height = 0;
    for (const Frame& f : frames)
    {
        width = std::max(width, f.x + f.w);
        height = std::max(height, f.y + f.h);
    }
    Picture atlas(width, height);
    sf::Image normals;
    normals.create(static_cast<unsigned>(width), static_cast<unsigned>(height), sf::Color(127, 127, 255));
    for (const Frame& f : frames)
    {
        Picture small = supersampled(
            f.w, f.h, 4, [&f](Canvas& c) { drawDetail(f.name, c, static_cast<float>(f.w), static_cast<float>(f.h)); });
        small.outline(rgb(20, 14, 12, 0.8f));
        atlas.blit(small, f.x, f.y);
        normals.copy(small.normalImage(1.4f, false), static_cast<unsigned>(f.x), static_cast<unsigned>(f.y));
    }
    const std::string stem = image.substr(0, image.rfind('.'));
    saveImage(atlas.diffuseImage(), folder + image);
    saveImage(normals, folder + stem + "_normal.png");
}
} // namespace

// Queues one job per atlas. data needs its trailing slash, and folder is captured by value so that
// a job can still run after this function has returned.
void addDetailJobs(std::vector<Job>& jobs, const std::string& data)
{
    const std::string folder = data + "textures/map/rear_detail/";
    jobs.push_back({"details/ground", [folder] { renderAtlas(folder, "rear_detail_ground.json"); }});
    jobs.push_back({"details/roof", [folder] { renderAtlas(folder, "rear_detail_roof.json"); }});
}
