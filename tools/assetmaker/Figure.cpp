#include "Figure.hpp"

#include <algorithm>

Joints solve(const Pose& pose, const Proportions& body)
{
    // Each joint builds on its parent, so the order matters: knee before ankle before toe, elbow
    // before hand.
    Joints j;
    j.hip = pose.hip;
    j.up = polar(180.f - pose.lean);
    j.forward = {std::cos(pose.lean * kPi / 180.f), std::sin(pose.lean * kPi / 180.f)};
    j.shoulder = j.hip + j.up * (body.shoulder + pose.breathe);
    j.neck = j.hip + j.up * (body.neck + pose.breathe);
    j.headCentre = j.neck + polar(180.f - pose.lean - pose.head, body.headRadius * 0.95f);
    for (int s = 0; s < 2; ++s)
    {
        j.knee[s] = j.hip + polar(pose.thigh[s], body.thigh);
        j.ankle[s] = j.knee[s] + polar(pose.shin[s], body.shin);
        j.toe[s] = j.ankle[s] + polar(90.f - pose.foot[s], body.footLength);
        j.elbow[s] = j.shoulder + polar(pose.upper[s], body.upperArm);
        j.hand[s] = j.elbow[s] + polar(pose.fore[s], body.foreArm);
    }
    return j;
}

Pose grounded(Pose pose, const Proportions& body, float ground, float footRadius)
{
    const Joints j = solve(pose, body);
    float lowest = -1e9f;
    // The largest y is the lowest point. Since solve offsets every joint from the hip, one shift
    // moves the whole figure: lowest 97 with ground 100 adds 3.
    for (int s = 0; s < 2; ++s)
        lowest = std::max({lowest, j.ankle[s].y + footRadius, j.toe[s].y + footRadius * 0.7f});
    pose.hip.y += ground - lowest;
    return pose;
}

Brush part(Colour c, float radius, float base, float lift, float grain, std::uint32_t seed)
{
    Brush b;
    // Brightness falls to 0.62 at the outline and reaches full at depth radius, before grain;
    // radius must be non-zero.
    b.colour = [c, radius, grain, seed](Vec p, float inside) {
        const float t = clamp01(inside / radius);
        const float n = Noise::fbm(p.x * 0.9f, p.y * 0.9f, seed, 2) - 0.5f;
        return shade(c, (1.f - 0.38f * (1.f - std::sqrt(t))) * (1.f + grain * 2.f * n));
    };
    b.height = [radius, base, lift](Vec, float inside) {
        const float t = clamp01(inside / radius);
        // Quarter-circle profile: base at the edge, base + lift from depth radius inward.
        return base + lift * std::sqrt(1.f - (1.f - t) * (1.f - t));
    };
    return b;
}

void limb(Canvas& canvas, Vec a, Vec b, float ra, float rb, Colour c, float base, float grain)
{
    const float r = std::max(ra, rb);
    canvas.fill(capsule(a, b, ra, rb), part(c, r, base, r * 0.9f, grain));
}

Pose runPose(float phase)
{
    const float a = phase * 6.2831853f;
    Pose p;
    p.lean = 10.f;
    for (int s = 0; s < 2; ++s)
    {
        const float ph = a + (s == 1 ? 0.f : kPi);
        p.thigh[s] = 42.f * std::sin(ph) + 6.f;
        const float bend =
            12.f + 85.f * std::max(0.f, std::cos(ph)) * (0.6f + 0.4f * std::max(0.f, std::sin(ph + 0.6f)));
        p.shin[s] = p.thigh[s] - bend;
        p.foot[s] = std::max(0.f, -std::sin(ph)) * 25.f;
        p.upper[s] = -48.f * std::sin(ph) + 5.f;
        p.fore[s] = p.upper[s] + 85.f;
    }
    p.breathe = 0.4f * std::cos(2.f * a);
    p.hair = 0.6f + 0.25f * std::sin(2.f * a);
    p.head = -4.f;
    return p;
}

Pose walkPose(float phase, float stride)
{
    const float a = phase * 6.2831853f;
    Pose p;
    p.lean = 3.f;
    for (int s = 0; s < 2; ++s)
    {
        const float ph = a + (s == 1 ? 0.f : kPi);
        p.thigh[s] = stride * std::sin(ph);
        const float bend = 4.f + stride * 1.4f * std::max(0.f, std::cos(ph));
        p.shin[s] = p.thigh[s] - bend;
        p.foot[s] = 0.f;
        // Arms counter the same-side leg: stride 20 at its peak gives thigh 20, upper arm -14.
        p.upper[s] = -stride * 0.7f * std::sin(ph);
        p.fore[s] = p.upper[s] + 18.f;
    }
    p.breathe = 0.3f * std::cos(2.f * a);
    p.hair = 0.15f * std::sin(a);
    return p;
}
