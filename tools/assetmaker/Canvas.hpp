#ifndef QUARROWIND_ASSETMAKER_CANVAS_HPP
#define QUARROWIND_ASSETMAKER_CANVAS_HPP

// Shapes as signed distance functions and a canvas that paints them with
// coverage-based edges. Coordinates are design units (final pixels); the
// canvas may hold several pixels per unit and is shrunk afterwards.

#include "Picture.hpp"

#include <functional>
#include <string>
#include <vector>

constexpr float kPi = 3.14159265f;

struct Vec
{
    float x = 0.f, y = 0.f;
};
inline Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float s)
{
    return {a.x * s, a.y * s};
}
inline float dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y;
}
inline float length(Vec a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}
inline Vec lerp(Vec a, Vec b, float t)
{
    return a + (b - a) * t;
}
// Unit vector at an angle in degrees, 0 pointing down the screen (+y), 90 to +x.
inline Vec polar(float degrees, float len = 1.f)
{
    const float r = degrees * kPi / 180.f;
    return {std::sin(r) * len, std::cos(r) * len};
}
inline Vec rotated(Vec v, float degrees)
{
    const float r = degrees * kPi / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Shape
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // bounds in design units
    std::function<float(Vec)> sdf;        // negative inside, in design units
};

Shape circle(Vec c, float r);
Shape ellipse(Vec c, Vec radii, float angle = 0.f);
// Box by centre and half size, corner radius, turned by angle degrees.
Shape box(Vec c, Vec half, float round = 0.f, float angle = 0.f);
Shape rect(float x, float y, float w, float h, float round = 0.f);
// Rounded segment with a radius at each end.
Shape capsule(Vec a, Vec b, float ra, float rb);
Shape polygon(const std::vector<Vec>& points);
Shape ring(Vec c, float r, float thickness);
Shape unite(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
// Grows (positive) or shrinks a shape.
Shape inflate(const Shape& s, float amount);
Shape moved(const Shape& s, Vec by);

struct Brush
{
    // Colour at a point; inside = distance from the edge into the shape.
    std::function<Colour(Vec p, float inside)> colour;
    // Height at a point; an empty function leaves the height alone.
    std::function<float(Vec p, float inside)> height;
    bool addHeight = false; // add to the height below instead of replacing it
    float opacity = 1.f;
};

Brush solid(Colour c);
// Solid colour, darker towards the rim, with a rounded height.
Brush rounded(Colour c, float radius, float base, float lift, float rimDark = 0.35f);
// Flat colour at one height.
Brush plate(Colour c, float level);
// Colour change only (height kept).
Brush tint(Colour c, float opacity = 1.f);
// Height only: adds a rounded bump or a groove (negative lift).
Brush emboss(float radius, float lift);

class Canvas;

// Draws at ss pixels per design unit and shrinks to w x h, for clean edges.
Picture supersampled(int w, int h, int ss, const std::function<void(Canvas&)>& draw);

class Canvas
{
public:
    // scale = pixels per design unit; origin = design point of the top-left pixel.
    Canvas(Picture& picture, float scale, Vec origin = {}, bool wrap = false);

    void fill(const Shape& shape, const Brush& brush);
    // Runs a function on every pixel (design point, colour, height).
    void each(const std::function<void(Vec p, Colour& c, float& h)>& f);

    float designWidth() const { return m_picture.width() / m_scale; }
    float designHeight() const { return m_picture.height() / m_scale; }
    Picture& picture() { return m_picture; }

private:
    void fillOnce(const Shape& shape, const Brush& brush, Vec shift);

    Picture& m_picture;
    float m_scale;
    Vec m_origin;
    bool m_wrap;
};

// Strokes of block capitals and digits in a 4 x 6 box, for the few words
// and numerals drawn into pictures.
std::vector<std::vector<Vec>> glyphStrokes(char c);
// Lays out text from a top-left corner with letter height h; returns the shapes.
Shape textShape(const std::string& text, Vec topLeft, float h, float thickness);
float textWidth(const std::string& text, float h);

#endif
