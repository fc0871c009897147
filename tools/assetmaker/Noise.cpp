#include "Noise.hpp"

namespace
{
int wrap(int v, int period)
{
    if (period <= 0)
        return v;
    v %= period;
    return v < 0 ? v + period : v;
}

float fade(float t)
{
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}
} // namespace

namespace Noise
{
std::uint32_t hash(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float hashUnit(int x, int y, std::uint32_t seed)
{
    return static_cast<float>(hash(x, y, seed) >> 8) / 16777216.f;
}

float value(float x, float y, std::uint32_t seed, int periodX, int periodY)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = fade(x - fx), ty = fade(y - fy);
    const int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
    const int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    const float a = hashUnit(x0, y0, seed), b = hashUnit(x1, y0, seed);
    const float c = hashUnit(x0, y1, seed), d = hashUnit(x1, y1, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float fbm(float x, float y, std::uint32_t seed, int octaves, int periodX, int periodY)
{
    float sum = 0.f, amplitude = 0.5f, norm = 0.f;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amplitude * value(x, y, seed + static_cast<std::uint32_t>(o) * 1013u, periodX, periodY);
        norm += amplitude;
        amplitude *= 0.5f;
        x *= 2.f;
        y *= 2.f;
        periodX *= 2;
        periodY *= 2;
    }
    return sum / norm;
}

Cell worley(float x, float y, std::uint32_t seed, int periodX, int periodY)
{
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    Cell cell{1e9f, 1e9f, 0u, 0.f, 0.f};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const int cx = ix + dx, cy = iy + dy;
            const int wx = wrap(cx, periodX), wy = wrap(cy, periodY);
            const std::uint32_t h = hash(wx, wy, seed);
            const float px = static_cast<float>(cx) + 0.1f + 0.8f * static_cast<float>(h & 0xFFFF) / 65536.f;
            const float py = static_cast<float>(cy) + 0.1f + 0.8f * static_cast<float>(h >> 16) / 65536.f;
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < cell.first)
            {
                cell.second = cell.first;
                cell.first = d;
                cell.id = hash(wx, wy, seed ^ 0xABCDu);
                cell.cx = px;
                cell.cy = py;
            }
            else if (d < cell.second)
                cell.second = d;
        }
    return cell;
}
} // namespace Noise
