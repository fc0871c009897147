// Contact sheet of the finished pictures: every animation strip drawn plain
// and lit by a warm point light from the upper left (the lighting formula of
// the game's shaders, done on the CPU), plus tiled bricks and backgrounds.

#include "Assets.hpp"

#include "Scrambler.hpp"
#include "Util.hpp"

#include <SFML/System/Vector3.hpp>

#include <picojson.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// Packs pictures left to right in rows. x and y are the corner of the next free place and
// rowHeight is the tallest part placed in the current row, so newline() knows how far down to
// move. The image must be created before the first place().
struct Sheet
{
    sf::Image image;
    unsigned x = 0, y = 0, rowHeight = 0;

    void place(const sf::Image& part)
    {
        const unsigned w = part.getSize().x, h = part.getSize().y;
        if (x + w > image.getSize().x)
            newline();
        // Checked after a possible newline(): a part that would cross the bottom edge is left out
        // without a message, and the position stays where it is, so a lower part can still be
        // placed later.
        if (y + h > image.getSize().y)
            return;
        for (unsigned j = 0; j < h; ++j)
            for (unsigned i = 0; i < w; ++i)
            {
                const sf::Color s = part.getPixel(i, j);
                const sf::Color d = image.getPixel(x + i, y + j);
                const float a = s.a / 255.f;
                // The part is blended by its own alpha over the sheet. The three-argument
                // sf::Color sets alpha to 255, so the sheet stays opaque.
                image.setPixel(x + i, y + j,
                               sf::Color(static_cast<sf::Uint8>(s.r * a + d.r * (1 - a)),
                                         static_cast<sf::Uint8>(s.g * a + d.g * (1 - a)),
                                         static_cast<sf::Uint8>(s.b * a + d.b * (1 - a))));
            }
        x += w + 6;
        rowHeight = std::max(rowHeight, h);
    }
    // Leaves a gap of 8 below the tallest part. With nothing placed in the row, rowHeight is 0 and
    // the call still moves 8 pixels down.
    void newline()
    {
        x = 0;
        y += rowHeight + 8;
        rowHeight = 0;
    }
};

sf::Image scaled(const sf::Image& in, float s)
{
    sf::Image out;
    const unsigned w = std::max(1u, static_cast<unsigned>(in.getSize().x * s));
    const unsigned h = std::max(1u, static_cast<unsigned>(in.getSize().y * s));
    out.create(w, h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            out.setPixel(x, y,
                         in.getPixel(std::min(in.getSize().x - 1, static_cast<unsigned>(x / s)),
                                     std::min(in.getSize().y - 1, static_cast<unsigned>(y / s))));
    return out;
}

// Ambient plus one point light at (lx, ly, lz) in the picture's pixels; with
// a cell size every cell gets its own light at the same place in the cell.
sf::Image lit(const sf::Image& diffuse, const sf::Image& normal, float lx, float ly, float lz, float range,
              unsigned cellW = 0, unsigned cellH = 0)
{
    sf::Image out;
    out.create(diffuse.getSize().x, diffuse.getSize().y, sf::Color::Transparent);
    // A normal map counts only when its size matches exactly. Otherwise, as with the empty image
    // from addStrip(), each pixel keeps the flat normal (0, 0, 1) that faces the viewer.
    const bool hasNormal = normal.getSize() == diffuse.getSize();
    for (unsigned y = 0; y < diffuse.getSize().y; ++y)
        for (unsigned x = 0; x < diffuse.getSize().x; ++x)
        {
            const sf::Color d = diffuse.getPixel(x, y);
            float nx = 0, ny = 0, nz = 1;
            if (hasNormal)
            {
                const sf::Color n = normal.getPixel(x, y);
                // Bytes 0 to 255 are unpacked to -1 to 1. The vector is not normalised again.
                nx = n.r / 255.f * 2 - 1;
                ny = n.g / 255.f * 2 - 1;
                nz = n.b / 255.f * 2 - 1;
            }
            // The integer division drops to the left edge of the cell: with cellW = 40 and x = 95
            // this gives 80, so the light stands at lx + 80. A cell size of 0 means one light for
            // the whole picture.
            const float ox = cellW ? static_cast<float>(x / cellW * cellW) : 0.f;
            const float oy = cellH ? static_cast<float>(y / cellH * cellH) : 0.f;
            const float vx = lx + ox - x, vy = ly + oy - y, vz = lz;
            // lz must not be 0, because a pixel straight under the light would then have length 0
            // and the divisions by len below would fail.
            const float len = std::sqrt(vx * vx + vy * vy + vz * vz);
            const float dd = len / range;
            // Quadratic falloff: full at the light, 0.75 at half the range, and 0 from the full
            // range on.
            const float fall = clamp01(1 - dd * dd);
            const float diff = std::max(0.f, (nx * vx + ny * vy + nz * vz) / len) * fall;
            // The highlight uses the angle between normal and light, with no separate view
            // direction. Clamping comes before the power so its base is never negative; the
            // exponent 96 keeps the spot small.
            const float spec = std::pow(clamp01((nx * vx + ny * vy + nz * vz) / len), 96.f) * fall * 0.5f;
            auto ch = [&](float c, float light, float amb) {
                // Light and highlight together can exceed 255, and the limit has to come before
                // the cast to a byte.
                return static_cast<sf::Uint8>(std::min(255.f, c * (amb + light * diff) + 255.f * spec));
            };
            // The light weakens from red to blue, which makes it warm, while the ambient part is
            // slightly stronger in blue. Alpha is passed through so that Sheet::place() can still
            // blend the result.
            out.setPixel(x, y, sf::Color(ch(d.r, 1.f, 0.22f), ch(d.g, 0.8f, 0.22f), ch(d.b, 0.6f, 0.25f), d.a));
        }
    return out;
}

// A picture that can't be read turns into a magenta square, so a gap shows up in the preview and
// the run goes on.
sf::Image load(const std::string& path)
{
    sf::Image image;
    if (!image.loadFromFile(path))
        image.create(8, 8, sf::Color::Magenta);
    return image;
}

// Inserts the suffix before the last dot: "a/wall.png" becomes "a/wall_normal.png". The path needs
// a dot, since substr() throws when rfind() finds none.
std::string normalName(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    return path.substr(0, dot) + "_normal" + path.substr(dot);
}

// Repeats the picture from its top left corner by taking coordinates modulo its size, which
// therefore must not be 0.
sf::Image tiled(const sf::Image& in, unsigned w, unsigned h)
{
    sf::Image out;
    out.create(w, h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            out.setPixel(x, y, in.getPixel(x % in.getSize().x, y % in.getSize().y));
    return out;
}

void addStrip(Sheet& sheet, const std::string& vqa, float scale)
{
    const AnimationFile file = readAnimation(vqa);
    const sf::Image d = load(file.folder + file.texture);
    // The empty image has size 0 x 0, which lit() takes as "no normal map". Going through load()
    // would give a magenta square instead.
    const sf::Image n = file.normalMap.empty() ? sf::Image() : load(file.folder + file.normalMap);
    const float fw = static_cast<float>(file.frameWidth), fh = static_cast<float>(file.frameHeight);
    // Light position and range follow the frame size, so strips of different sizes are lit alike.
    // A 40 x 64 frame has its light at (6, -6.4), 36 above the plane, with a range of 256. Passing
    // the frame size as the cell lights each frame the same way.
    const sf::Image l = lit(d, n, fw * 0.15f, -fh * 0.1f, fw * 0.9f, fh * 4.f, static_cast<unsigned>(file.frameWidth),
                            static_cast<unsigned>(file.frameHeight));
    sheet.place(scaled(d, scale));
    sheet.place(scaled(l, scale));
}
} // namespace

int preview(const std::string& data, const std::string& out, const std::string& filter)
{
    Sheet sheet;
    sheet.image.create(2600, 4200, sf::Color(40, 36, 44));
    std::vector<std::string> strips;
    for (const auto& entry : fs::recursive_directory_iterator(data + "textures"))
        if (entry.path().extension() == ".vqa" && entry.path().string().find(filter) != std::string::npos)
            strips.push_back(entry.path().string());
    std::sort(strips.begin(), strips.end());
    for (const std::string& s : strips)
        addStrip(sheet, s, s.find("characters") != std::string::npos ? 2.f : 1.f);
    sheet.newline();
    const char* brickFolders[] = {"bricks", "bricks_ceiling", "bricks_floor", "bricks_column", "bricks_cave"};
    for (const char* folder : brickFolders)
    {
        const std::string dir = data + "textures/map/" + folder;
        if (!fs::exists(dir))
            continue;
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".png" && e.path().string().find("_normal") == std::string::npos)
                names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
        {
            const sf::Image d = tiled(load(name), 120, 120);
            const sf::Image n = tiled(load(normalName(name)), 120, 120);
            sheet.place(lit(d, n, 10.f, 10.f, 50.f, 300.f));
        }
        sheet.newline();
    }
    const std::string bg = data + "textures/map/backgrounds/";
    if (fs::exists(bg))
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(bg))
            if (e.path().string().find("_normal") == std::string::npos && e.path().extension() == ".vqy")
                names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
        {
            if (!Scrambler::restoreFile(name)
                || !Scrambler::restoreFile(normalName(Scrambler::plainPath(name)) + ".vqy"))
                continue;
            const std::string plain = Scrambler::plainPath(name);
            const sf::Image d = load(plain), n = load(normalName(plain));
            fs::remove(plain);
            fs::remove(normalName(plain));
            sheet.place(scaled(lit(d, n, 500.f, 300.f, 120.f, 1400.f), 0.25f));
        }
    }
    sheet.newline();
    sf::Image used;
    used.create(sheet.image.getSize().x, std::min(sheet.image.getSize().y, sheet.y + 1));
    used.copy(sheet.image, 0, 0,
              sf::IntRect(0, 0, static_cast<int>(used.getSize().x), static_cast<int>(used.getSize().y)));
    std::cout << "preview: " << out << std::endl;
    return used.saveToFile(out) ? 0 : 1;
}

// Cuts out the rectangle and enlarges it. The copy doesn't blend, so transparent pixels of the
// source stay transparent in the output instead of showing the grey fill.
int zoom(const std::string& in, const std::string& out, int x, int y, int w, int h, float scale)
{
    const sf::Image source = load(in);
    sf::Image part;
    part.create(static_cast<unsigned>(w), static_cast<unsigned>(h), sf::Color(40, 36, 44));
    part.copy(source, 0, 0, sf::IntRect(x, y, w, h));
    return scaled(part, scale).saveToFile(out) ? 0 : 1;
}

// Several pictures side by side, each enlarged: a quick look at a family.
int gallery(const std::vector<std::string>& files, const std::string& out, float scale)
{
    std::vector<sf::Image> parts;
    unsigned w = 0, h = 0;
    for (const std::string& f : files)
    {
        parts.push_back(scaled(load(f), scale));
        // The sheet gets the width of the widest picture and the sum of all heights with 4 pixels
        // each, so the pictures stand in one column.
        w = std::max(w, parts.back().getSize().x);
        h += parts.back().getSize().y + 4;
    }
    Sheet sheet;
    sheet.image.create(w, h, sf::Color(40, 36, 44));
    for (const sf::Image& p : parts)
    {
        sheet.place(p);
        sheet.newline();
        // newline() adds 8 pixels, but the height was reckoned with 4. Without taking 4 back,
        // three pictures of height 10 would need 46 of the 42 pixels and place() would drop the
        // last.
        sheet.y -= 4;
    }
    return sheet.image.saveToFile(out) ? 0 : 1;
}

// A picture repeated n x n and lit, to see its seams.
int tiledPreview(const std::string& in, const std::string& out, int n)
{
    const sf::Image d = load(in), nm = load(normalName(in));
    const unsigned w = d.getSize().x * static_cast<unsigned>(n), h = d.getSize().y * static_cast<unsigned>(n);
    return lit(tiled(d, w, h), tiled(nm, w, h), w * 0.3f, h * 0.3f, 80.f, static_cast<float>(w + h)).saveToFile(out)
               ? 0
               : 1;
}

namespace
{
// A made-up room put together from the finished pictures and lit the way
// the game's shaders light them: ambient plus point lights with the
// quadratic falloff, normals from the normal maps.
struct Light
{
    // Position in room pixels with z towards the viewer, then the strength per colour channel,
    // then the distance at which the light has faded to nothing.
    float x, y, z, r, g, b, range;
};

class Room
{
public:
    Room() { m_image.create(1920, 1080, sf::Color::Black); }

    // Applies to later put() calls only; what is already drawn isn't lit again.
    void lights(std::vector<Light> l, sf::Vector3f ambient)
    {
        m_lights = std::move(l);
        m_ambient = ambient;
    }

    // Draws part of a picture at (x, y), lit, optionally repeated over w x h.
    void put(const sf::Image& d, const sf::Image& n, int x, int y, sf::IntRect part, int w = 0, int h = 0,
             bool lit = true, bool add = false)
    {
        if (w == 0)
        {
            w = part.width;
            h = part.height;
        }
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
            {
                const int tx = x + i, ty = y + j;
                if (tx < 0 || ty < 0 || tx >= 1920 || ty >= 1080)
                    continue;
                const unsigned sx = static_cast<unsigned>(
                    part.left + (w == part.width ? i : (tx % part.width + part.width) % part.width));
                const unsigned sy = static_cast<unsigned>(
                    part.top + (h == part.height ? j : (ty % part.height + part.height) % part.height));
                const sf::Color c = d.getPixel(sx, sy);
                if (c.a == 0)
                    continue;
                float r = c.r / 255.f, g = c.g / 255.f, b = c.b / 255.f;
                if (lit)
                {
                    float nx = 0, ny = 0, nz = 1;
                    if (n.getSize() == d.getSize())
                    {
                        const sf::Color nc = n.getPixel(sx, sy);
                        nx = nc.r / 255.f * 2 - 1;
                        ny = nc.g / 255.f * 2 - 1;
                        nz = nc.b / 255.f * 2 - 1;
                    }
                    float lr = m_ambient.x, lg = m_ambient.y, lb = m_ambient.z, spec = 0.f;
                    for (const Light& l : m_lights)
                    {
                        const float vx = l.x - tx, vy = l.y - ty, vz = l.z;
                        const float dx = vx / l.range, dy = vy / l.range, dz = vz / l.range;
                        const float fall = clamp01(1.f - (dx * dx + dy * dy + dz * dz));
                        const float len = std::sqrt(vx * vx + vy * vy + vz * vz);
                        const float ndl = std::max(0.f, (nx * vx + ny * vy + nz * vz) / len);
                        lr += l.r * ndl * fall;
                        lg += l.g * ndl * fall;
                        lb += l.b * ndl * fall;
                        spec += std::pow(ndl, 96.f) * fall * 0.5f;
                    }
                    // Only the sprite shaders add highlights.
                    const float s = m_specular ? spec : 0.f;
                    r = r * lr + s;
                    g = g * lg + s;
                    b = b * lb + s;
                }
                const float a = c.a / 255.f;
                const sf::Color o = m_image.getPixel(static_cast<unsigned>(tx), static_cast<unsigned>(ty));
                auto mixc = [&](float v, sf::Uint8 under) {
                    const float out = add ? under / 255.f + v * a : v * a + under / 255.f * (1 - a);
                    return static_cast<sf::Uint8>(std::min(255.f, std::max(0.f, out * 255.f)));
                };
                m_image.setPixel(static_cast<unsigned>(tx), static_cast<unsigned>(ty),
                                 sf::Color(mixc(r, o.r), mixc(g, o.g), mixc(b, o.b)));
            }
    }
    void put(const std::string& path, int x, int y, sf::IntRect part = {}, int w = 0, int h = 0, bool lit = true,
             bool add = false)
    {
        const sf::Image d = load(path);
        const sf::Image n = lit ? loadQuiet(normalName(path)) : sf::Image();
        if (part.width == 0)
            part = {0, 0, static_cast<int>(d.getSize().x), static_cast<int>(d.getSize().y)};
        put(d, n, x, y, part, w, h, lit, add);
    }
    const sf::Image& image() const { return m_image; }

private:
    static sf::Image loadQuiet(const std::string& path)
    {
        sf::Image i;
        if (fs::exists(path))
            i.loadFromFile(path);
        return i;
    }

    sf::Image m_image;
    std::vector<Light> m_lights;
    sf::Vector3f m_ambient;

public:
    bool m_specular = false;
};
} // namespace

int scene(const std::string& data, const std::string& out)
{
    const std::string t = data + "textures/";
    Room room;
    room.lights({{300, 560, 50, 0.9f, 0.6f, 0.35f, 700},
                 {1500, 480, 50, 0.9f, 0.6f, 0.35f, 700},
                 {960, 860, 12, 0.7f, 0.5f, 0.5f, 240},
                 {1180, 900, 15, 1.f, 0.6f, 0.f, 160}},
                {0.16f, 0.16f, 0.18f});
    // Background, restored in memory.
    const std::string bg = t + "map/backgrounds/room_background_2";
    for (const std::string& f : {bg + ".jpg.vqy", bg + "_normal.jpg.vqy"})
        Scrambler::restoreFile(f);
    room.put(bg + ".jpg", 0, 0);
    fs::remove(bg + ".jpg");
    fs::remove(bg + "_normal.jpg");
    // Rear details from the atlas: a few ground props on the floor line.
    const std::string atlas = t + "map/rear_detail/rear_detail_ground.png";
    std::string image;
    std::ifstream sheetFile(t + "map/rear_detail/rear_detail_ground.json");
    std::stringstream text;
    text << sheetFile.rdbuf();
    picojson::value sheet;
    Util::Json::parse(sheet, text.str());
    auto frame = [&](const std::string& name) {
        for (const picojson::value& f : sheet.get("frames").get<picojson::array>())
            if (f.get("filename").to_str() == name)
            {
                const picojson::value& r = f.get("frame");
                return sf::IntRect(
                    static_cast<int>(r.get("x").get<double>()), static_cast<int>(r.get("y").get<double>()),
                    static_cast<int>(r.get("w").get<double>()), static_cast<int>(r.get("h").get<double>()));
            }
        return sf::IntRect();
    };
    int x = 120;
    for (const char* name : {"barrel", "crate", "pillar", "torch_stand", "bookshelf", "skull_pile", "knight_statue",
                             "urn", "candelabra", "brazier"})
    {
        const sf::IntRect r = frame(name);
        room.put(atlas, x, 1000 - r.height, r);
        x += r.width + 90;
    }
    // Walls, floor, a platform.
    room.put(t + "map/bricks/room_brick_std_6.png", 0, 0, {0, 0, 160, 160}, 40, 1080);
    room.put(t + "map/bricks/room_brick_std_6.png", 1880, 0, {0, 0, 160, 160}, 40, 1080);
    room.put(t + "map/bricks/room_brick_std_6.png", 0, 0, {0, 0, 160, 160}, 1920, 40);
    room.put(t + "map/bricks_floor/room_brick_floor_1.png", 40, 1000, {0, 0, 160, 80}, 1840, 80);
    room.put(t + "map/bricks_floor/room_brick_floor_2.png", 600, 760, {0, 0, 160, 80}, 400, 40);
    room.put(t + "map/bricks_column/room_brick_column_3.png", 1400, 600, {0, 0, 40, 160}, 40, 400);
    room.put(t + "map/bricks_ceiling/room_brick_ceiling_1.png", 40, 40, {0, 0, 160, 80}, 1840, 40);
    // Blocks, items, characters.
    room.put(t + "blocks/block_generic_diffuse.png", 700, 696, {64, 64, 64, 64});
    room.put(t + "blocks/block_generic_diffuse.png", 1100, 936, {0, 64, 64, 64});
    room.put(t + "blocks/block010.png", 1180, 936, {0, 0, 64, 64});
    room.put(t + "itemObjects/itemObject10.png", 800, 690, {0, 0, 64, 64});
    room.put(t + "itemObjects/itemObject_PowerUp_extraLife.png", 1600, 900, {0, 0, 64, 64});
    room.put(t + "characters/playerOne.png", 940, 936, {200, 0, 40, 64});
    room.put(t + "characters/enemy_1.png", 1300, 936, {43, 0, 43, 64});
    room.put(t + "characters/enemy_11.png", 500, 936, {86, 0, 43, 64});
    room.put(t + "map/ForceFieldFx.png", 960 - 64 + 20, 968 - 64, {}, 0, 0, false, true);
    room.put(t + "ui/hud_lives_symbol.png", 10, 3, {}, 0, 0, false);
    room.put(t + "ui/hud_health_symbol.png", 120, 3, {}, 0, 0, false);
    room.put(t + "ui/hud_health_bar_back.png", 166, 14, {}, 0, 0, false);
    room.put(t + "ui/hud_points_symbol.png", 450, 3, {}, 0, 0, false);
    room.put(t + "ui/hud_xp_symbol.png", 680, 3, {}, 0, 0, false);
    room.put(t + "ui/hud_enemies_symbol.png", 800, 3, {}, 0, 0, false);
    std::cout << "scene: " << out << std::endl;
    return room.image().saveToFile(out) ? 0 : 1;
}
