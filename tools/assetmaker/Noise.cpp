#include "Noise.hpp"

using Noise::detail::wrap;

namespace Noise
{
Cell worley(float x, float y, std::uint32_t seed, int periodX, int periodY)
{
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    Cell cell{1e9f, 1e9f, 0u, 0.f, 0.f};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const int cx = ix + dx, cy = iy + dy;
            // Only the hash uses wrapped cells; positions keep the unwrapped ones, so distances
            // stay right across the seam. With period 4, cell -1 hashes as cell 3 but still lies
            // left of cell 0.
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
