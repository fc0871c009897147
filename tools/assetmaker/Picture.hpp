#ifndef QUARROWIND_ASSETMAKER_PICTURE_HPP
#define QUARROWIND_ASSETMAKER_PICTURE_HPP

// A picture as the asset tool works on it: straight-alpha colour in floats
// and, per pixel, a height in pixels above the picture plane. The normal map
// is derived from the height at the very end, so relief and colour always
// come from the same strokes.

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

struct Colour
{
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
};

inline Colour rgb(int r, int g, int b, float a = 1.f)
{
    return {r / 255.f, g / 255.f, b / 255.f, a};
}
inline Colour mix(const Colour& x, const Colour& y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// Scales brightness, keeps alpha.
inline Colour shade(const Colour& c, float f)
{
    return {c.r * f, c.g * f, c.b * f, c.a};
}
inline Colour withAlpha(Colour c, float a)
{
    c.a = a;
    return c;
}
inline float clamp01(float v)
{
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
inline float smoothstep(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

class Picture
{
public:
    Picture() = default;
    Picture(int width, int height, Colour fill = {}, float level = 0.f);

    int width() const { return m_width; }
    int height() const { return m_height; }

    Colour& at(int x, int y) { return m_colour[index(x, y)]; }
    const Colour& at(int x, int y) const { return m_colour[index(x, y)]; }
    float& heightAt(int x, int y) { return m_heights[index(x, y)]; }
    float heightAt(int x, int y) const { return m_heights[index(x, y)]; }
    // Wrapping read, for pictures that tile.
    float wrappedHeight(int x, int y) const;

    // "Over" compositing of one pixel; the height moves towards h by the
    // coverage when h is given.
    void blend(int x, int y, const Colour& c, float coverage);

    // Puts another picture (colour and height) at (x, y) as it is.
    void blit(const Picture& source, int x, int y);
    // The same, composited over what is there.
    void over(const Picture& source, int x, int y);

    // Box filter by an integer factor (the tool draws large and shrinks for
    // clean edges); colour is averaged with alpha weights.
    Picture downsample(int factor) const;

    // Dark line one pixel wide around everything opaque.
    void outline(const Colour& colour, float threshold = 0.35f);

    // Multiplies colour by a factor from the height (deep = darker): cheap
    // ambient occlusion baked into the diffuse picture.
    void occlusion(float depth, float strength);

    // Both pictures: "Texture" and "NormalMap" images. strength scales the
    // slopes; wrap treats the picture as tileable.
    sf::Image diffuseImage() const;
    sf::Image normalImage(float strength, bool wrap) const;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }

    int m_width = 0;
    int m_height = 0;
    std::vector<Colour> m_colour;
    std::vector<float> m_heights;
};

// Writes an image, creating its folder; stops the tool on failure.
void saveImage(const sf::Image& image, const std::string& path);
void savePair(const Picture& picture, const std::string& diffusePath, const std::string& normalPath, float strength,
              bool wrap);

#endif
