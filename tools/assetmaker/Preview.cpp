// Contact sheet of the finished pictures: every animation strip drawn plain
// and lit by a warm point light from the upper left (the lighting formula of
// the game's shaders, done on the CPU), plus tiled bricks and backgrounds.

#include "Assets.hpp"

#include "Scrambler.hpp"

#include <filesystem>
#include <iostream>

namespace
{
namespace fs = std::filesystem;

struct Sheet
{
    sf::Image image;
    unsigned x = 0, y = 0, rowHeight = 0;

    void place(const sf::Image& part)
    {
        const unsigned w = part.getSize().x, h = part.getSize().y;
        if (x + w > image.getSize().x)
            newline();
        if (y + h > image.getSize().y)
            return;
        for (unsigned j = 0; j < h; ++j)
            for (unsigned i = 0; i < w; ++i)
            {
                const sf::Color s = part.getPixel(i, j);
                const sf::Color d = image.getPixel(x + i, y + j);
                const float a = s.a / 255.f;
                image.setPixel(x + i, y + j,
                               sf::Color(static_cast<sf::Uint8>(s.r * a + d.r * (1 - a)),
                                         static_cast<sf::Uint8>(s.g * a + d.g * (1 - a)),
                                         static_cast<sf::Uint8>(s.b * a + d.b * (1 - a))));
            }
        x += w + 6;
        rowHeight = std::max(rowHeight, h);
    }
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
            out.setPixel(x, y, in.getPixel(std::min(in.getSize().x - 1, static_cast<unsigned>(x / s)),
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
    const bool hasNormal = normal.getSize() == diffuse.getSize();
    for (unsigned y = 0; y < diffuse.getSize().y; ++y)
        for (unsigned x = 0; x < diffuse.getSize().x; ++x)
        {
            const sf::Color d = diffuse.getPixel(x, y);
            float nx = 0, ny = 0, nz = 1;
            if (hasNormal)
            {
                const sf::Color n = normal.getPixel(x, y);
                nx = n.r / 255.f * 2 - 1;
                ny = n.g / 255.f * 2 - 1;
                nz = n.b / 255.f * 2 - 1;
            }
            const float ox = cellW ? static_cast<float>(x / cellW * cellW) : 0.f;
            const float oy = cellH ? static_cast<float>(y / cellH * cellH) : 0.f;
            const float vx = lx + ox - x, vy = ly + oy - y, vz = lz;
            const float len = std::sqrt(vx * vx + vy * vy + vz * vz);
            const float dd = len / range;
            const float fall = clamp01(1 - dd * dd);
            const float diff = std::max(0.f, (nx * vx + ny * vy + nz * vz) / len) * fall;
            const float spec = std::pow(clamp01((nx * vx + ny * vy + nz * vz) / len), 96.f) * fall * 0.5f;
            auto ch = [&](float c, float light, float amb) {
                return static_cast<sf::Uint8>(std::min(255.f, c * (amb + light * diff) + 255.f * spec));
            };
            out.setPixel(x, y, sf::Color(ch(d.r, 1.f, 0.22f), ch(d.g, 0.8f, 0.22f), ch(d.b, 0.6f, 0.25f), d.a));
        }
    return out;
}

sf::Image load(const std::string& path)
{
    sf::Image image;
    if (!image.loadFromFile(path))
        image.create(8, 8, sf::Color::Magenta);
    return image;
}

std::string normalName(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    return path.substr(0, dot) + "_normal" + path.substr(dot);
}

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
    const sf::Image n = file.normalMap.empty() ? sf::Image() : load(file.folder + file.normalMap);
    const float fw = static_cast<float>(file.frameWidth), fh = static_cast<float>(file.frameHeight);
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
            if (!Scrambler::restoreFile(name) || !Scrambler::restoreFile(normalName(Scrambler::plainPath(name)) + ".vqy"))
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
    used.copy(sheet.image, 0, 0, sf::IntRect(0, 0, static_cast<int>(used.getSize().x), static_cast<int>(used.getSize().y)));
    std::cout << "preview: " << out << std::endl;
    return used.saveToFile(out) ? 0 : 1;
}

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
        w = std::max(w, parts.back().getSize().x);
        h += parts.back().getSize().y + 4;
    }
    Sheet sheet;
    sheet.image.create(w, h, sf::Color(40, 36, 44));
    for (const sf::Image& p : parts)
    {
        sheet.place(p);
        sheet.newline();
        sheet.y -= 4;
    }
    return sheet.image.saveToFile(out) ? 0 : 1;
}

// A picture repeated n x n and lit, to see its seams.
int tiledPreview(const std::string& in, const std::string& out, int n)
{
    const sf::Image d = load(in), nm = load(normalName(in));
    const unsigned w = d.getSize().x * static_cast<unsigned>(n), h = d.getSize().y * static_cast<unsigned>(n);
    return lit(tiled(d, w, h), tiled(nm, w, h), w * 0.3f, h * 0.3f, 80.f, static_cast<float>(w + h)).saveToFile(out) ? 0 : 1;
}
