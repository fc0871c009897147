#include "Canvas.hpp"

#include <algorithm>
#include <limits>

namespace
{
// Pairs a distance function with its box. The basic shapes pad the box by 1 unit because coverage
// reaches half a pixel beyond the edge, and a tight box would cut that off.
Shape bounded(float x0, float y0, float x1, float y1, std::function<float(Vec)> f)
{
    Shape s;
    s.x0 = x0;
    s.y0 = y0;
    s.x1 = x1;
    s.y1 = y1;
    s.sdf = std::move(f);
    return s;
}
} // namespace

Shape circle(Vec c, float r)
{
    return bounded(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1, [c, r](Vec p) { return length(p - c) - r; });
}

Shape ellipse(Vec c, Vec radii, float angle)
{
    const float m = std::max(radii.x, radii.y) + 1;
    return bounded(c.x - m, c.y - m, c.x + m, c.y + m, [c, radii, angle](Vec p) {
        Vec q = rotated(p - c, -angle);
        // Scaled-circle distance, corrected by the gradient length: good
        // enough near the edge, which is all the coverage needs.
        const float k0 = length({q.x / radii.x, q.y / radii.y});
        const float k1 = length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
        // At the centre both lengths go to zero and the quotient is undefined, so the depth to the
        // nearest side is returned.
        if (k1 < 1e-6f)
            return -std::min(radii.x, radii.y);
        return k0 * (k0 - 1.f) / k1;
    });
}

Shape box(Vec c, Vec half, float round, float angle)
{
    const float m = length(half) + 1;
    return bounded(c.x - m, c.y - m, c.x + m, c.y + m, [c, half, round, angle](Vec p) {
        Vec q = rotated(p - c, -angle);
        // Measures against a box shrunk by round; the final subtraction grows it back, which
        // rounds the corners. Half {5, 3}, round 1 and q = {7, 0} give qx = 3, qy = -2, outside =
        // 3 and a distance of 2.
        const float qx = std::abs(q.x) - half.x + round;
        const float qy = std::abs(q.y) - half.y + round;
        const float outside = length({std::max(qx, 0.f), std::max(qy, 0.f)});
        return outside + std::min(std::max(qx, qy), 0.f) - round;
    });
}

Shape rect(float x, float y, float w, float h, float round)
{
    return box({x + w / 2, y + h / 2}, {w / 2, h / 2}, round);
}

Shape capsule(Vec a, Vec b, float ra, float rb)
{
    const float m = std::max(ra, rb) + 1;
    return bounded(std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m, std::max(a.y, b.y) + m,
                   [a, b, ra, rb](Vec p) {
                       const Vec pa = p - a, ba = b - a;
                       const float len2 = dot(ba, ba);
                       const float t = len2 > 1e-9f ? std::clamp(dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
                       return length(pa - ba * t) - (ra + (rb - ra) * t);
                   });
}

Shape polygon(const std::vector<Vec>& points)
{
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (Vec v : points)
    {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return bounded(x0 - 1, y0 - 1, x1 + 1, y1 + 1, [points](Vec p) {
        float d = dot(p - points[0], p - points[0]);
        float s = 1.f;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i)
        {
            const Vec e = points[j] - points[i];
            const Vec w = p - points[i];
            const float t = std::clamp(dot(w, e) / std::max(dot(e, e), 1e-9f), 0.f, 1.f);
            const Vec b = w - e * t;
            d = std::min(d, dot(b, b));
            const bool c1 = p.y >= points[i].y, c2 = p.y<points[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                s = -s;
        }
        return s * std::sqrt(d);
    });
}

Shape ring(Vec c, float r, float thickness)
{
    const float m = r + thickness + 1;
    return bounded(c.x - m, c.y - m, c.x + m, c.y + m,
                   [c, r, thickness](Vec p) { return std::abs(length(p - c) - r) - thickness / 2; });
}

Shape unite(const Shape& a, const Shape& b)
{
    auto fa = a.sdf, fb = b.sdf;
    return bounded(std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1),
                   [fa, fb](Vec p) { return std::min(fa(p), fb(p)); });
}

Shape subtract(const Shape& a, const Shape& b)
{
    auto fa = a.sdf, fb = b.sdf;
    return bounded(a.x0, a.y0, a.x1, a.y1, [fa, fb](Vec p) { return std::max(fa(p), -fb(p)); });
}

Shape intersect(const Shape& a, const Shape& b)
{
    auto fa = a.sdf, fb = b.sdf;
    // Boxes that lie apart give a start beyond the end, which fillOnce() accepts: its loops then
    // have nothing to visit.
    return bounded(std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1),
                   [fa, fb](Vec p) { return std::max(fa(p), fb(p)); });
}

Shape inflate(const Shape& s, float amount)
{
    auto f = s.sdf;
    const float m = std::max(amount, 0.f);
    return bounded(s.x0 - m, s.y0 - m, s.x1 + m, s.y1 + m, [f, amount](Vec p) { return f(p) - amount; });
}

Shape moved(const Shape& s, Vec by)
{
    auto f = s.sdf;
    return bounded(s.x0 + by.x, s.y0 + by.y, s.x1 + by.x, s.y1 + by.y, [f, by](Vec p) { return f(p - by); });
}

Brush solid(Colour c)
{
    Brush b;
    b.colour = [c](Vec, float) { return c; };
    return b;
}

Brush rounded(Colour c, float radius, float base, float lift, float rimDark)
{
    Brush b;
    // With rimDark 0.35 the rim gets a factor of 0.65, and the full colour returns at depth
    // radius. Pixels just outside the edge pass a negative inside, hence the clamp before the
    // square root.
    b.colour = [c, radius, rimDark](Vec, float inside) {
        const float t = clamp01(inside / radius);
        return shade(c, 1.f - rimDark * (1.f - std::sqrt(t)));
    };
    // Quarter-circle profile from base at the rim to base + lift at depth radius. Halfway in it
    // has already risen by sqrt(0.75), about 0.87 of lift.
    b.height = [radius, base, lift](Vec, float inside) {
        const float t = clamp01(inside / radius);
        return base + lift * std::sqrt(1.f - (1.f - t) * (1.f - t));
    };
    return b;
}

Brush plate(Colour c, float level)
{
    Brush b;
    b.colour = [c](Vec, float) { return c; };
    b.height = [level](Vec, float) { return level; };
    return b;
}

Brush tint(Colour c, float opacity)
{
    Brush b;
    b.colour = [c](Vec, float) { return c; };
    b.opacity = opacity;
    return b;
}

// Sets no colour function, so fill() changes the relief alone. It adds to the height that earlier
// fills left and so has to come after the fill it carves.
Brush emboss(float radius, float lift)
{
    Brush b;
    b.height = [radius, lift](Vec, float inside) {
        const float t = clamp01(inside / radius);
        return lift * std::sqrt(1.f - (1.f - t) * (1.f - t));
    };
    b.addHeight = true;
    return b;
}

Picture supersampled(int w, int h, int ss, const std::function<void(Canvas&)>& draw)
{
    Picture big(w * ss, h * ss);
    Canvas canvas(big, static_cast<float>(ss));
    draw(canvas);
    return big.downsample(ss);
}

Canvas::Canvas(Picture& picture, float scale, Vec origin, bool wrap)
    : m_picture(picture)
    , m_scale(scale)
    , m_origin(origin)
    , m_wrap(wrap)
{
}

void Canvas::fill(const Shape& shape, const Brush& brush)
{
    if (!m_wrap)
    {
        fillOnce(shape, brush, {});
        return;
    }
    // Nine copies, one picture size apart, let a shape that crosses an edge continue on the
    // opposite side. Copies off the picture are clipped away in fillOnce().
    const float w = designWidth(), h = designHeight();
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            fillOnce(shape, brush, {i * w, j * h});
}

void Canvas::fillOnce(const Shape& shape, const Brush& brush, Vec shift)
{
    const int px0 = std::max(0, static_cast<int>(std::floor((shape.x0 + shift.x - m_origin.x) * m_scale)));
    const int py0 = std::max(0, static_cast<int>(std::floor((shape.y0 + shift.y - m_origin.y) * m_scale)));
    const int px1 =
        std::min(m_picture.width(), static_cast<int>(std::ceil((shape.x1 + shift.x - m_origin.x) * m_scale)));
    const int py1 =
        std::min(m_picture.height(), static_cast<int>(std::ceil((shape.y1 + shift.y - m_origin.y) * m_scale)));
    for (int py = py0; py < py1; ++py)
        for (int px = px0; px < px1; ++px)
        {
            const Vec screen{m_origin.x + (px + 0.5f) / m_scale, m_origin.y + (py + 0.5f) / m_scale};
            const Vec p = screen - shift;
            const float d = shape.sdf(p);
            const float coverage = clamp01(0.5f - d * m_scale) * brush.opacity;
            if (coverage <= 0.f)
                continue;
            if (brush.colour)
                m_picture.blend(px, py, brush.colour(p, -d), coverage);
            if (brush.height)
            {
                float& h = m_picture.heightAt(px, py);
                const float v = brush.height(p, -d);
                h = brush.addHeight ? h + v * coverage : h + (v - h) * coverage;
            }
        }
}

void Canvas::each(const std::function<void(Vec p, Colour& c, float& h)>& f)
{
    for (int py = 0; py < m_picture.height(); ++py)
        for (int px = 0; px < m_picture.width(); ++px)
            f({m_origin.x + (px + 0.5f) / m_scale, m_origin.y + (py + 0.5f) / m_scale}, m_picture.at(px, py),
              m_picture.heightAt(px, py));
}

// An inner list is a line through its points; O closes by repeating its first one. Characters
// without a case yield no strokes, so textShape() leaves a gap for them, as for a space.
std::vector<std::vector<Vec>> glyphStrokes(char c)
{
    // Grid: x 0..4, y 0..6 (top to bottom).
    switch (c)
    {
    case 'A': return {{{0, 6}, {0, 2}, {2, 0}, {4, 2}, {4, 6}}, {{0, 3.5f}, {4, 3.5f}}};
    case 'C': return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}}};
    case 'E': return {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}};
    case 'G': return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 3.5f}, {2.3f, 3.5f}}};
    case 'I': return {{{2, 0}, {2, 6}}, {{0.8f, 0}, {3.2f, 0}}, {{0.8f, 6}, {3.2f, 6}}};
    case 'L': return {{{0, 0}, {0, 6}, {4, 6}}};
    case 'M': return {{{0, 6}, {0, 0}, {2, 3}, {4, 0}, {4, 6}}};
    case 'O': return {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}};
    case 'P': return {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2.5f}, {3, 3.5f}, {0, 3.5f}}};
    case 'R': return {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2.5f}, {3, 3.5f}, {0, 3.5f}}, {{2, 3.5f}, {4, 6}}};
    case 'S': return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}};
    case 'U': return {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}};
    case 'V': return {{{0, 0}, {2, 6}, {4, 0}}};
    case 'X': return {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}};
    case 'Z': return {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}};
    case '1': return {{{1, 1}, {2, 0}, {2, 6}}, {{1, 6}, {3, 6}}};
    case '2': return {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}}};
    case '+': return {{{2, 1}, {2, 5}}, {{0, 3}, {4, 3}}};
    case '-': return {{{0.5f, 3}, {3.5f, 3}}};
    case '?': return {{{0, 1.5f}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {2, 3.3f}, {2, 4.2f}}, {{2, 5.7f}, {2, 6}}};
    case '!': return {{{2, 0}, {2, 4.2f}}, {{2, 5.7f}, {2, 6}}};
    default: return {};
    }
}

float textWidth(const std::string& text, float h)
{
    const float unit = h / 6.f;
    // A letter takes 4 units plus a gap of 1.5, and the last gap is dropped: 3 letters at h = 12
    // give (16.5 - 1.5) * 2 = 30.
    return text.empty() ? 0.f : (static_cast<float>(text.size()) * 5.5f - 1.5f) * unit;
}

Shape textShape(const std::string& text, Vec topLeft, float h, float thickness)
{
    const float unit = h / 6.f;
    Shape all;
    bool first = true;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const Vec at = topLeft + Vec{static_cast<float>(i) * 5.5f * unit, 0.f};
        for (const auto& stroke : glyphStrokes(text[i]))
            for (std::size_t k = 0; k + 1 < stroke.size(); ++k)
            {
                const Shape piece =
                    capsule(at + stroke[k] * unit, at + stroke[k + 1] * unit, thickness / 2, thickness / 2);
                all = first ? piece : unite(all, piece);
                first = false;
            }
    }
    return all;
}
