#include "Picture.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>

Picture::Picture(int width, int height, Colour fill, float level)
    : m_width(width)
    , m_height(height)
    , m_colour(static_cast<std::size_t>(width) * height, fill)
    , m_heights(static_cast<std::size_t>(width) * height, level)
{
}

float Picture::wrappedHeight(int x, int y) const
{
    // The remainder of a negative number is negative or zero in C++, hence the correction below:
    // in a width of 64, x = -1 stays -1 and becomes 63.
    x %= m_width;
    y %= m_height;
    return heightAt(x < 0 ? x + m_width : x, y < 0 ? y + m_height : y);
}

// Lays c over the pixel. Red at alpha 0.5 over blue at alpha 0.5 gives alpha 0.75 and a colour of
// two thirds red, one third blue. Height is left alone, and x and y must lie inside the picture.
void Picture::blend(int x, int y, const Colour& c, float coverage)
{
    Colour& d = at(x, y);
    const float sa = clamp01(c.a * coverage);
    const float outA = sa + d.a * (1.f - sa);
    // Nearly nothing is visible here, and dividing by outA would blow up or fail.
    if (outA <= 1e-6f)
    {
        d = {c.r, c.g, c.b, 0.f};
        return;
    }
    const float keep = d.a * (1.f - sa);
    d.r = (c.r * sa + d.r * keep) / outA;
    d.g = (c.g * sa + d.g * keep) / outA;
    d.b = (c.b * sa + d.b * keep) / outA;
    d.a = outA;
}

// Replaces colour and height outright, so clear source pixels erase what was there. The offset may
// be negative; whatever falls outside is dropped.
void Picture::blit(const Picture& source, int x, int y)
{
    for (int sy = 0; sy < source.m_height; ++sy)
        for (int sx = 0; sx < source.m_width; ++sx)
        {
            const int tx = x + sx, ty = y + sy;
            if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height)
                continue;
            at(tx, ty) = source.at(sx, sy);
            heightAt(tx, ty) = source.heightAt(sx, sy);
        }
}

void Picture::over(const Picture& source, int x, int y)
{
    for (int sy = 0; sy < source.m_height; ++sy)
        for (int sx = 0; sx < source.m_width; ++sx)
        {
            const int tx = x + sx, ty = y + sy;
            if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height)
                continue;
            const Colour& c = source.at(sx, sy);
            float& h = heightAt(tx, ty);
            // Height follows the source by its alpha: 8 laid over 4 at alpha 0.25 gives 5. Clear
            // source pixels leave the relief as it was.
            h += (source.heightAt(sx, sy) - h) * c.a;
            blend(tx, ty, c, 1.f);
        }
}

// Averages blocks of factor by factor pixels. The size is divided as integers, so leftover columns
// and rows are dropped: width 130 at factor 4 gives 32 and ignores the last two.
Picture Picture::downsample(int factor) const
{
    Picture out(m_width / factor, m_height / factor);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.m_height; ++y)
        for (int x = 0; x < out.m_width; ++x)
        {
            float r = 0, g = 0, b = 0, a = 0, h = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                {
                    const Colour& c = at(x * factor + i, y * factor + j);
                    // Weighting by alpha keeps clear pixels from tinting the edge. One opaque red
                    // pixel among three clear ones stays pure red at alpha 0.25. Height is a plain
                    // average, whatever the alpha.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    h += heightAt(x * factor + i, y * factor + j);
                }
            Colour& o = out.at(x, y);
            if (a > 1e-6f)
                o = {r / a, g / a, b / a, a / n};
            else
                o = {0, 0, 0, 0};
            out.heightAt(x, y) = h / n;
        }
    return out;
}

void Picture::outline(const Colour& colour, float threshold)
{
    // The ring is measured in full before any pixel changes; otherwise freshly outlined pixels
    // would count as shape and the outline would creep onwards.
    std::vector<float> ring(m_colour.size(), 0.f);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            if (at(x, y).a >= threshold)
                continue;
            float best = 0.f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height)
                        continue;
                    // Diagonal neighbours count less, which softens corners: beside an opaque
                    // pixel the ring is 1, at its corner 0.6, which the factor 1.4 below turns
                    // into 0.84 of the outline's alpha.
                    const float weight = (dx != 0 && dy != 0) ? 0.6f : 1.f;
                    best = std::max(best, at(nx, ny).a * weight);
                }
            ring[index(x, y)] = best;
        }
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            const float r = ring[index(x, y)];
            if (r <= 0.f)
                continue;
            // Under what is already there, so soft edges keep their colour.
            Colour& d = at(x, y);
            // Has to be a copy, as d is overwritten by the outline before the old colour is laid
            // back on top.
            const Colour keep = d;
            d = withAlpha(colour, colour.a * clamp01(r * 1.4f));
            blend(x, y, keep, 1.f);
        }
}

// Darkens low places: height 0 is multiplied by 1 - strength, while depth and above stay as they
// are. With depth 2 and strength 0.5, height 1 gives 0.75. Each call darkens further, and depth
// must not be zero.
void Picture::occlusion(float depth, float strength)
{
    for (std::size_t i = 0; i < m_colour.size(); ++i)
    {
        const float f = 1.f - strength * (1.f - clamp01(m_heights[i] / depth));
        m_colour[i].r *= f;
        m_colour[i].g *= f;
        m_colour[i].b *= f;
    }
}

namespace
{
sf::Uint8 toByte(float v)
{
    return static_cast<sf::Uint8>(std::lround(clamp01(v) * 255.f));
}
} // namespace

sf::Image Picture::diffuseImage() const
{
    sf::Image image;
    image.create(static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            const Colour& c = at(x, y);
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                           sf::Color(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)));
        }
    return image;
}

sf::Image Picture::normalImage(float strength, bool wrap) const
{
    sf::Image image;
    image.create(static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    auto h = [&](int x, int y) {
        if (wrap)
            return wrappedHeight(x, y);
        x = std::clamp(x, 0, m_width - 1);
        y = std::clamp(y, 0, m_height - 1);
        return heightAt(x, y);
    };
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            // Sobel slopes; x grows right and y grows down, as on screen,
            // which is the frame the lighting shader reads normals in.
            const float gx = (h(x + 1, y - 1) + 2.f * h(x + 1, y) + h(x + 1, y + 1) - h(x - 1, y - 1)
                              - 2.f * h(x - 1, y) - h(x - 1, y + 1))
                             / 8.f;
            const float gy = (h(x - 1, y + 1) + 2.f * h(x, y + 1) + h(x + 1, y + 1) - h(x - 1, y - 1)
                              - 2.f * h(x, y - 1) - h(x + 1, y - 1))
                             / 8.f;
            float nx = -gx * strength, ny = -gy * strength, nz = 1.f;
            const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= len;
            ny /= len;
            nz /= len;
            auto enc = [](float v) { return static_cast<sf::Uint8>(std::floor((v * 0.5f + 0.5f) * 255.f)); };
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                           sf::Color(enc(nx), enc(ny), enc(nz), 255));
        }
    return image;
}

void saveImage(const sf::Image& image, const std::string& path)
{
    std::error_code error;
    // The error code only keeps this from throwing on a file system error; a folder that could not
    // be made shows up when the save below fails, which ends the program.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (!image.saveToFile(path))
    {
        std::cerr << "assetmaker: cannot write " << path << std::endl;
        std::exit(1);
    }
}

void savePair(const Picture& picture, const std::string& diffusePath, const std::string& normalPath, float strength,
              bool wrap)
{
    saveImage(picture.diffuseImage(), diffusePath);
    if (!normalPath.empty())
        saveImage(picture.normalImage(strength, wrap), normalPath);
}
