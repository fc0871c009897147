// Tileable brick textures for walls, platforms, ceilings, floors, columns
// and caves. The game repeats them in room coordinates, so every picture
// wraps at its edges, and courses fall on the 40-pixel tile grid: a
// platform's top and bottom then meet a mortar line.

#include "Masonry.hpp"

#include <algorithm>
#include <unordered_map>

namespace
{
// A rectangle in tile pixels. It may reach past the right or lower edge, as Tile wraps the
// coordinates when it marks pixels.
struct Stone
{
    float x, y, w, h;
    // Brightness factor around 1, multiplied into the palette colour.
    float tone;
    // Source of the stone's own variation: shadeTile derives its lean, its plank grain and whether
    // it is cracked from these bits.
    std::uint32_t id;
};

class Tile
{
public:
    // m_inside takes its length from m_id, so m_id has to stay declared before it. The start depth
    // of -4 lets the first stone that reaches a pixel claim it, even with the edge pixels of its
    // joint.
    Tile(int w, int h) : m_w(w), m_h(h), m_id(static_cast<std::size_t>(w) * h, -1), m_inside(m_id.size(), -4.f) {}

    // Marks the pixels of a stone (wrapping), with the distance from its edge.
    void addStone(const Stone& s, float mortar)
    {
        const int index = static_cast<int>(m_stones.size());
        m_stones.push_back(s);
        for (int py = static_cast<int>(std::floor(s.y)); py < static_cast<int>(std::ceil(s.y + s.h)); ++py)
            for (int px = static_cast<int>(std::floor(s.x)); px < static_cast<int>(std::ceil(s.x + s.w)); ++px)
            {
                const float cx = px + 0.5f, cy = py + 0.5f;
                float d = std::min({cx - s.x, s.x + s.w - cx, cy - s.y, s.y + s.h - cy}) - mortar / 2.f;
                // Rounded corners.
                const float ex = std::min(cx - s.x, s.x + s.w - cx) - mortar / 2.f,
                            ey = std::min(cy - s.y, s.y + s.h - cy) - mortar / 2.f;
                const float r = 2.f;
                if (ex < r && ey < r)
                    d = std::min(d, r
                                        - std::sqrt((r - std::max(ex, 0.f)) * (r - std::max(ex, 0.f))
                                                    + (r - std::max(ey, 0.f)) * (r - std::max(ey, 0.f))));
                const std::size_t i = idx(px, py);
                if (d > m_inside[i])
                {
                    m_inside[i] = d;
                    m_id[i] = index;
                }
            }
    }
    // A stone given per pixel (cellular layouts).
    void setPixel(int x, int y, int stone, float inside)
    {
        m_id[idx(x, y)] = stone;
        m_inside[idx(x, y)] = inside;
    }
    int addFreeStone(float tone, std::uint32_t id)
    {
        m_stones.push_back({0, 0, 0, 0, tone, id});
        return static_cast<int>(m_stones.size()) - 1;
    }

    int width() const { return m_w; }
    int height() const { return m_h; }
    int stoneAt(int x, int y) const { return m_id[idx(x, y)]; }
    float insideAt(int x, int y) const { return m_inside[idx(x, y)]; }
    // The index must not be the -1 of an unowned pixel, and the reference can dangle once another
    // stone is added.
    const Stone& stone(int i) const { return m_stones[static_cast<std::size_t>(i)]; }

private:
    std::size_t idx(int x, int y) const
    {
        // The remainder keeps the sign in C++, hence the corrections below: in a tile 160 wide, x
        // = -3 stays -3 and then becomes 157, while 163 becomes 3.
        x %= m_w;
        y %= m_h;
        if (x < 0)
            x += m_w;
        if (y < 0)
            y += m_h;
        return static_cast<std::size_t>(y) * m_w + x;
    }

    int m_w, m_h;
    std::vector<int> m_id;
    std::vector<float> m_inside;
    std::vector<Stone> m_stones;
};

// Splits one course into stones of random widths that fill it exactly.
void course(Tile& t, float y, float h, float minW, float maxW, float offset, Rng& rng, float mortar)
{
    float x = offset;
    // The course runs one full tile width from its random start, and the part past the right edge
    // wraps round to the left.
    const float end = offset + t.width();
    // The half pixel of tolerance keeps rounding errors from adding a sliver at the end.
    while (x < end - 0.5f)
    {
        float w = rng.range(minW, maxW);
        // A stone takes the whole remainder when less than minW would be left after it. With
        // widths of 50 to 110 on 160 pixels, a first stone of 100 leaves 60; a second draw of 70
        // does not fit and becomes 60.
        if (end - x - w < minW)
            w = end - x;
        // A braced list is evaluated from left to right, so the tone is drawn before the id;
        // swapping them would change each layout.
        t.addStone({x, y, w, h, rng.range(0.86f, 1.12f), rng.next()}, mortar);
        x += w;
    }
}

void layout(Tile& t, const Style& s, Rng& rng)
{
    const float W = static_cast<float>(t.width()), H = static_cast<float>(t.height());
    switch (s.pattern)
    {
    case Pattern::Bond:
    {
        const float bh = 20.f * s.scale, bw = 40.f * s.scale;
        for (int r = 0; r * bh < H; ++r)
            for (int k = 0; k < static_cast<int>(W / bw); ++k)
                t.addStone({k * bw + (r % 2) * bw / 2, r * bh, bw, bh, rng.range(0.86f, 1.12f), rng.next()}, s.mortar);
        break;
    }
    case Pattern::SmallBricks:
        for (int r = 0; r * 10.f < H; ++r)
            for (int k = 0; k < static_cast<int>(W / 20.f); ++k)
                t.addStone({k * 20.f + (r % 2) * 10.f, r * 10.f, 20.f, 10.f, rng.range(0.8f, 1.15f), rng.next()},
                           s.mortar);
        break;
    case Pattern::Ashlar:
    {
        float y = 0.f;
        while (y < H - 0.5f)
        {
            const float tall = 40.f * s.scale, low = 20.f * s.scale;
            const float h = std::min(H - y, (H - y >= tall && rng.chance(0.55f)) ? tall : low);
            course(t, y, h, h * 1.1f, h * 2.4f, rng.range(0.f, W), rng, s.mortar);
            y += h;
        }
        break;
    }
    case Pattern::Blocks:
        for (int r = 0; r * 40.f * s.scale < H; ++r)
            course(t, r * 40.f * s.scale, 40.f * s.scale, 45.f * s.scale, 85.f * s.scale, rng.range(0.f, W), rng,
                   s.mortar);
        break;
    case Pattern::Planks:
        for (int r = 0; r * s.course < H; ++r)
            course(t, r * s.course, s.course, 50.f, 110.f, rng.range(0.f, W), rng, 1.f);
        break;
    case Pattern::Tiles:
        for (int r = 0; r * 40.f < H; ++r)
            for (int k = 0; k < static_cast<int>(W / 40.f); ++k)
                t.addStone({k * 40.f, r * 40.f, 40.f, 40.f, (k + r) % 2 ? 1.1f : 0.78f, rng.next()}, s.mortar);
        break;
    case Pattern::Plates:
        for (int r = 0; r * 40.f < H; ++r)
            for (int k = 0; k < static_cast<int>(W / 80.f); ++k)
                t.addStone({k * 80.f + (r % 2) * 40.f, r * 40.f, 80.f, 40.f, rng.range(0.92f, 1.06f), rng.next()},
                           s.mortar);
        break;
    case Pattern::Rubble:
    {
        // Cells of a tileable cellular noise; the gap to the second nearest
        // point is the distance to the joint.
        const int cells = static_cast<int>(W / 22.f);
        const float scale = W / cells;
        const int cellsY = std::max(1, static_cast<int>(std::round(H / scale)));
        std::unordered_map<std::uint32_t, int> ids;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
            {
                const Noise::Cell c =
                    Noise::worley((x + 0.5f) / scale, (y + 0.5f) / (H / cellsY), s.seed, cells, cellsY);
                auto found = ids.find(c.id);
                if (found == ids.end())
                    found = ids.emplace(c.id, t.addFreeStone(0.85f + 0.3f * (c.id % 1000) / 1000.f, c.id)).first;
                const int stone = found->second;
                t.setPixel(x, y, stone, (c.second - c.first) * scale * 0.5f - s.mortar / 2.f - 0.5f);
            }
        break;
    }
    }
}

// Colours and heights from the layout; wraps at the edges.
Picture shadeTile(const Tile& t, const Style& s, float depth)
{
    const int W = t.width(), H = t.height();
    Picture p(W, H);
    // Feature sizes divide 40, so every noise wraps with the tile.
    const int px = std::max(1, W / 20), py = std::max(1, H / 20);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float fine = Noise::fbm(fx / 4.f, fy / 4.f, s.seed + 1, 3, px * 5, py * 5);
            const float broad = Noise::fbm(fx / 20.f, fy / 20.f, s.seed + 2, 3, px, py);
            const float mossMask = Noise::fbm(fx / 20.f, fy / 20.f, s.seed + 3, 4, px, py);
            const float stain = Noise::fbm(fx / 10.f, fy / 40.f, s.seed + 4, 2, px * 2, std::max(1, H / 40));
            const int id = t.stoneAt(x, y);
            const float inside = t.insideAt(x, y);
            Colour c;
            float h;
            if (id < 0 || inside <= 0.f)
            {
                c = shade(s.palette.mortar, 0.8f + 0.4f * fine);
                h = -depth + 0.8f * fine;
            }
            else
            {
                const Stone& st = t.stone(id);
                const float bevel = std::pow(clamp01(inside / s.bevel), 0.7f);
                // Each stone leans a little, so light catches stones unevenly.
                const float tiltX = ((st.id & 0xFF) / 255.f - 0.5f) * 0.06f;
                const float tiltY = (((st.id >> 8) & 0xFF) / 255.f - 0.5f) * 0.06f;
                // Measured from the stone's own corner, unwrapped across the tile edge.
                const float lx = std::fmod(fx - st.x + 2.f * W, static_cast<float>(W));
                const float ly = std::fmod(fy - st.y + 2.f * H, static_cast<float>(H));
                const bool flat = s.pattern == Pattern::Planks || s.pattern == Pattern::Rubble;
                const float face = flat ? 0.f : tiltX * lx + tiltY * ly;
                h = 2.5f * bevel + 1.4f * (fine - 0.5f) + 1.2f * (broad - 0.5f) + face;
                float tone = st.tone * (0.84f + 0.3f * fine) * (0.9f + 0.2f * broad) * (0.7f + 0.3f * bevel);
                if (s.pattern == Pattern::Planks)
                {
                    const float grain = Noise::fbm(fx / 20.f, fy / 0.9f + (st.id % 97), s.seed + 5, 3, px, 0);
                    tone *= 0.75f + 0.4f * grain;
                    h += 0.6f * grain;
                }
                c = shade(s.palette.stone, tone);
                // Chips and cracks where the tile is worn.
                if (s.damage > 0.f)
                {
                    if (inside < 4.f
                        && Noise::worley(fx / 5.f, fy / 5.f, s.seed + 6, W / 5, H / 5).first < 0.3f * s.damage)
                    {
                        h -= 1.5f;
                        c = shade(c, 0.75f);
                    }
                    // Only some stones are cracked; the others skip the search.
                    const bool cracked = Noise::hashUnit(static_cast<int>(st.id & 0xFFFF), 1, s.seed) < 0.5f * s.damage;
                    const Noise::Cell crack = cracked ? Noise::worley(fx / 20.f, fy / 20.f, s.seed + 7, W / 20, H / 20)
                                                      : Noise::Cell{1.f, 2.f, 0u, 0.f, 0.f};
                    if (crack.second - crack.first < 0.025f * s.damage)
                    {
                        h -= 1.2f;
                        c = shade(c, 0.6f);
                    }
                }
            }
            if (s.moss > 0.f && mossMask > 1.f - 0.55f * s.moss)
            {
                const float m = smoothstep(1.f - 0.55f * s.moss, 1.f - 0.5f * s.moss, mossMask);
                c = mix(c, shade(rgb(84, 120, 60), 0.8f + 0.4f * fine), m * 0.85f);
                h += 0.8f * m * fine;
            }
            c = shade(c, 1.f - s.grime * smoothstep(0.55f, 0.8f, stain));
            p.at(x, y) = c;
            p.heightAt(x, y) = h;
        }
    return p;
}

} // namespace

// Lies outside the unnamed namespace so that other sources can call it. The generator serves the
// layout alone, so changes to the shading leave the stones where they are.
Picture brick(int w, int h, const Style& s, float depth)
{
    Tile t(w, h);
    Rng rng(s.seed);
    layout(t, s, rng);
    return shadeTile(t, s, depth);
}

namespace
{
// ---------------------------------------------------------------- families

Style wallStyle(int n)
{
    static const Pattern patterns[] = {Pattern::Bond, Pattern::Ashlar, Pattern::SmallBricks, Pattern::Rubble,
                                       Pattern::Blocks};
    Style s;
    s.pattern = patterns[(n - 1) % 5];
    s.palette = palettes[((n - 1) / 5 + (n - 1) * 3) % 8];
    s.seed = seedOf("room_brick_std_" + std::to_string(n));
    Rng rng(s.seed);
    s.moss = (n % 4 == 0) ? rng.range(0.4f, 0.9f) : 0.f;
    s.damage = (n % 3 == 0) ? rng.range(0.5f, 1.f) : rng.range(0.f, 0.3f);
    s.grime = rng.range(0.1f, 0.35f);
    s.bevel = s.pattern == Pattern::SmallBricks ? 2.f : rng.range(2.5f, 4.f);
    return s;
}

Picture ceiling(int n)
{
    static const Pattern patterns[] = {Pattern::Blocks, Pattern::Planks, Pattern::Plates, Pattern::Rubble,
                                       Pattern::Ashlar};
    Style s;
    s.pattern = patterns[(n - 1) % 5];
    s.palette = palettes[((n - 1) * 5 + 2) % 8];
    s.seed = seedOf("room_brick_ceiling_" + std::to_string(n));
    if (s.pattern == Pattern::Planks)
    {
        s.palette = {rgb(140, 98, 62), rgb(60, 40, 28)};
        s.course = 20.f;
    }
    if (s.pattern == Pattern::Plates)
        s.palette = {rgb(128, 130, 140), rgb(50, 50, 56)};
    Rng rng(s.seed);
    s.moss = n % 3 == 1 ? rng.range(0.3f, 0.7f) : 0.f;
    s.damage = rng.range(0.2f, 0.8f);
    s.grime = 0.35f;
    Picture p = brick(160, 80, s);
    // Soot and shadow gathering towards each course's lower edge, and rivets on plates.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
        {
            const float f = 1.f - 0.22f * smoothstep(24.f, 40.f, static_cast<float>(y % 40));
            p.at(x, y) = shade(p.at(x, y), f);
        }
    if (s.pattern == Pattern::Plates || s.pattern == Pattern::Planks)
    {
        Canvas c(p, 1.f, {}, true);
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 8; ++k)
            {
                const Vec at{k * 20.f + 6.f + (r % 2) * 10.f, r * 40.f + (s.pattern == Pattern::Planks ? 5.f : 6.f)};
                c.fill(circle(at, 1.6f), rounded(rgb(90, 92, 100), 1.6f, 2.f, 1.5f, 0.4f));
                c.fill(circle(at + Vec{0.f, 28.f}, 1.6f), rounded(rgb(90, 92, 100), 1.6f, 2.f, 1.5f, 0.4f));
            }
    }
    return p;
}

Picture floorTile(int n)
{
    static const Pattern patterns[] = {Pattern::Blocks, Pattern::Planks, Pattern::Tiles,
                                       Pattern::Rubble, Pattern::Bond,   Pattern::Ashlar};
    Style s;
    s.pattern = patterns[(n - 1) % 6];
    s.palette = palettes[((n - 1) * 3 + 1) % 8];
    s.seed = seedOf("room_brick_floor_" + std::to_string(n));
    if (s.pattern == Pattern::Planks)
        s.palette = {shade(rgb(156, 108, 66), 0.9f + 0.05f * (n % 4)), rgb(60, 40, 26)};
    if (s.pattern == Pattern::Tiles)
        s.palette = n % 2 ? Palette{rgb(190, 186, 176), rgb(80, 76, 70)} : Palette{rgb(170, 110, 80), rgb(70, 56, 46)};
    Rng rng(s.seed);
    s.moss = n % 5 == 2 ? rng.range(0.3f, 0.6f) : 0.f;
    s.damage = rng.range(0.1f, 0.7f);
    s.grime = 0.15f;
    Picture p = brick(160, 80, s);
    // Worn, lighter top edge of every 40-pixel course: the walking surface.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
        {
            const float edge = 1.f - smoothstep(1.f, 6.f, static_cast<float>(y % 40));
            p.at(x, y) = shade(p.at(x, y), 1.f + 0.18f * edge);
        }
    return p;
}

Picture column(int n)
{
    Style s;
    s.palette = palettes[(n * 5) % 8];
    s.seed = seedOf("room_brick_column_" + std::to_string(n));
    Rng rng(s.seed);
    s.damage = rng.range(0.f, 0.8f);
    s.moss = n % 4 == 3 ? 0.5f : 0.f;
    // Numbers cycle through three shafts: fluted at multiples of 3, banded one after them, and
    // plain otherwise.
    const bool fluted = n % 3 == 0;
    const bool banded = n % 3 == 1;
    // Builds the tile directly instead of calling brick: four drums, each 40 pixels high and as
    // wide as the picture.
    Tile t(40, 160);
    for (int r = 0; r < 4; ++r)
        t.addStone({0.f, r * 40.f, 40.f, 40.f, rng.range(0.9f, 1.1f), rng.next()}, 2.f);
    Picture p = shadeTile(t, s, 2.f);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
        {
            // A round shaft: height follows a half cylinder across the tile.
            const float u = (x + 0.5f - 20.f) / 20.f;
            // At the centre this adds about 6, and at the outermost pixel, where u is 0.975, about
            // 1.3. The maximum guards the root against a negative value.
            float h = 6.f * std::sqrt(std::max(0.f, 1.f - u * u));
            float f = 0.7f + 0.3f * std::sqrt(std::max(0.f, 1.f - u * u));
            if (fluted)
            {
                // The cosine runs through four periods across the shaft, and brightness follows
                // it, so the ridges are also lighter than the grooves.
                h += 0.8f * std::cos(u * 3.14159f * 4.f);
                f *= 0.92f + 0.08f * std::cos(u * 3.14159f * 4.f);
            }
            // Marks rows 17 to 21 of each drum, a raised ring near its middle.
            if (banded && (y % 40) > 16 && (y % 40) < 22)
            {
                h += 1.5f;
                f *= 1.1f;
            }
            // The curve is added to the stone relief, so joints and damage still show on the round
            // shaft.
            p.heightAt(x, y) += h;
            p.at(x, y) = shade(p.at(x, y), f);
        }
    return p;
}

// The order is fixed: the values index the name tables in cave and addBrickJobs, and the job casts
// 0 to 3 to this type.
enum class CaveSide
{
    Top,
    Down,
    Left,
    Right
};

Picture cave(CaveSide side, int n)
{
    const char* names[] = {"top", "down", "left", "right"};
    const std::uint32_t seed =
        seedOf(std::string("room_brick_cave_") + names[static_cast<int>(side)] + std::to_string(n));
    const bool vertical = side == CaveSide::Left || side == CaveSide::Right;
    const int W = vertical ? 40 : 160, H = vertical ? 160 : 40;
    static const Colour rocks[] = {rgb(132, 116, 98),  rgb(110, 104, 100), rgb(140, 112, 84),  rgb(96, 100, 92),
                                   rgb(150, 130, 104), rgb(118, 96, 86),   rgb(104, 112, 120), rgb(128, 122, 108)};
    const Colour rock = rocks[(n - 1) % 8];
    Picture p(W, H);
    const int px = W / 8, py = H / 8;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const Noise::Cell lump = Noise::worley(fx / 10.f, fy / 10.f, seed, W / 10, H / 10);
            const float n1 = Noise::fbm(fx / 8.f, fy / 8.f, seed + 1, 4, px, py);
            const float n2 = Noise::fbm(fx / 4.f, fy / 4.f, seed + 2, 2, W / 4, H / 4);
            const float edge = clamp01((lump.second - lump.first) * 3.f);
            float h = 4.f * (1.f - lump.first) + 2.f * n1 + 0.6f * n2 - 2.f * (1.f - edge);
            Colour c =
                shade(rock, (0.7f + 0.4f * n1) * (0.75f + 0.25f * edge) * (0.9f + 0.2f * (lump.id % 100) / 100.f));
            // The open face: grass on top, dripping crust below, a darker
            // weathered rim on the sides.
            float d = 0.f;
            switch (side)
            {
            case CaveSide::Top: d = fy; break;
            case CaveSide::Down: d = H - fy; break;
            case CaveSide::Left: d = fx; break;
            case CaveSide::Right: d = W - fx; break;
            }
            const float wobble =
                3.f * Noise::fbm((vertical ? fy : fx) / 8.f, 0.5f, seed + 3, 2, (vertical ? H : W) / 8, 0);
            if (side == CaveSide::Top && d < 6.f + wobble)
            {
                const float blade = 0.5f + 0.5f * std::sin(fx * 2.1f + 4.f * Noise::value(fx / 3.f, 0.f, seed + 4));
                c = shade(rgb(96, 146, 62), 0.7f + 0.4f * blade * (1.f - d / 9.f) + 0.2f * n2);
                h = 3.f + 1.5f * blade;
            }
            else if (side == CaveSide::Down && d < 5.f + wobble)
            {
                c = shade(mix(rock, rgb(60, 56, 60), 0.5f), 0.8f + 0.3f * n2);
                h = 1.f + 1.5f * n1;
            }
            else if (vertical && d < 4.f + wobble)
            {
                c = shade(mix(rock, rgb(80, 100, 70), 0.35f), 0.75f + 0.3f * n2);
                h += 1.f;
            }
            else if (d < 10.f)
                c = shade(c, 0.85f + 0.015f * d);
            p.at(x, y) = c;
            p.heightAt(x, y) = h;
        }
    return p;
}

void save(const Picture& p, const std::string& path)
{
    // Cuts at the last dot: wall.png gets the normal map wall_normal.png beside it.
    const std::string stem = path.substr(0, path.rfind('.'));
    savePair(p, path, stem + "_normal.png", 1.2f, true);
}
} // namespace

void addBrickJobs(std::vector<Job>& jobs, const std::string& data)
{
    const std::string map = data + "textures/map/";
    jobs.push_back({"bricks/std", [map] {
                        for (int n = 1; n <= 40; ++n)
                            save(brick(160, 160, wallStyle(n)),
                                 map + "bricks/room_brick_std_" + std::to_string(n) + ".png");
                    }});
    jobs.push_back({"bricks/ceiling", [map] {
                        for (int n = 1; n <= 22; ++n)
                            save(ceiling(n), map + "bricks_ceiling/room_brick_ceiling_" + std::to_string(n) + ".png");
                    }});
    jobs.push_back({"bricks/floor", [map] {
                        for (int n = 1; n <= 26; ++n)
                            save(floorTile(n), map + "bricks_floor/room_brick_floor_" + std::to_string(n) + ".png");
                    }});
    jobs.push_back({"bricks/column", [map] {
                        for (int n = 1; n <= 23; ++n)
                            save(column(n), map + "bricks_column/room_brick_column_" + std::to_string(n) + ".png");
                    }});
    jobs.push_back({"bricks/cave", [map] {
                        const char* names[] = {"top", "down", "left", "right"};
                        for (int side = 0; side < 4; ++side)
                            for (int n = 1; n <= 8; ++n)
                                save(cave(static_cast<CaveSide>(side), n), map + "bricks_cave/room_brick_cave_"
                                                                               + names[side] + "_" + std::to_string(n)
                                                                               + ".png");
                    }});
}
