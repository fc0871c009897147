// The thirteen enemy kinds. Each is drawn facing right on the shared
// figure and stored mirrored, because the game shows enemies facing left
// unless it flips them. Colours stay light: the game tints immortal enemies
// red and mutants yellow by multiplying.

#include "Assets.hpp"
#include "Figure.hpp"

#include <algorithm>

namespace
{
// The head decides more than the head. Legs, arms, torso, tail and pose all test it to pick claws,
// wraps, stone blocks or clothing, so giving a kind another head changes its whole build.
enum class Head
{
    Skull,
    Goblin,
    Helmet,
    Imp,
    Rat,
    Mummy,
    Zombie,
    Hood,
    Golem,
    Lizard
};

// Only the near hand holds a weapon. Any value but None also makes enemyPose() replace the walking
// swing of that arm with a carrying pose.
enum class Weapon
{
    None,
    Sword,
    Club,
    Spear,
    Staff,
    Dagger
};

// Everything that sets one walking kind apart from another. look() fills it, enemyPose() picks the
// movement from it and the part functions read it while drawing. bones takes effect before the
// head is tested in the limbs and torso, and robe replaces the legs.
struct Look
{
    Proportions body;
    Head head = Head::Skull;
    Weapon weapon = Weapon::None;
    // Not every kind needs all five. A figure with bones is drawn from skin and shirt alone, and
    // one with a robe does not use pants, so look() leaves those unset.
    Colour skin, shirt, sleeve, pants, boots;
    Colour accent = rgb(255, 200, 80); // eyes, gems, trims
    float limb = 1.f;                  // limb thickness
    float chest = 1.f;                 // torso width
    bool bones = false;
    bool tail = false;
    bool wings = false;
    bool robe = false;
    bool armsForward = false;
    // Replaces the horizontal hip position of the pose, so the figure walks on the spot in its
    // frame.
    float hipX = 21.f;
};

// ---------------------------------------------------------------- parts

void boneLimb(Canvas& c, Vec a, Vec b, Colour bone, float base)
{
    // The shaft goes first and the round joint ends after it, slightly higher and wider, so that
    // two bones meeting at a knee or elbow share one knob.
    limb(c, a, b, 1.05f, 0.95f, bone, base, 0.1f);
    c.fill(circle(a, 1.55f), part(bone, 1.5f, base + 0.3f, 1.2f));
    c.fill(circle(b, 1.45f), part(bone, 1.4f, base + 0.3f, 1.2f));
}

void leg(Canvas& c, const Joints& j, const Look& l, int s, float base, float depth)
{
    if (l.bones)
    {
        boneLimb(c, j.hip, j.knee[s], shade(l.skin, depth), base);
        boneLimb(c, j.knee[s], j.ankle[s], shade(l.skin, depth), base);
        limb(c, j.ankle[s], j.toe[s], 1.4f, 0.9f, shade(l.skin, depth), base);
        return;
    }
    const float r = l.limb;
    if (l.head == Head::Golem)
    {
        c.fill(box(lerp(j.hip, j.knee[s], 0.5f), {3.6f, 5.8f}, 1.2f,
                   -std::atan2(j.knee[s].x - j.hip.x, j.knee[s].y - j.hip.y) * 180.f / kPi),
               part(shade(l.pants, depth), 2.f, base, 2.f, 0.25f, 21));
        c.fill(box(lerp(j.knee[s], j.ankle[s], 0.5f), {3.3f, 5.6f}, 1.2f,
                   -std::atan2(j.ankle[s].x - j.knee[s].x, j.ankle[s].y - j.knee[s].y) * 180.f / kPi),
               part(shade(l.pants, depth * 0.95f), 2.f, base + 0.3f, 2.f, 0.25f, 22));
        c.fill(box(j.ankle[s] + Vec{1.5f, 0.6f}, {4.2f, 2.f}, 0.8f),
               part(shade(l.boots, depth), 1.5f, base + 0.5f, 1.5f, 0.25f, 23));
        return;
    }
    limb(c, j.hip, j.knee[s], 3.f * r, 2.6f * r, shade(l.pants, depth), base);
    limb(c, j.knee[s], j.ankle[s], 2.5f * r, 2.1f * r, shade(l.pants, depth), base);
    limb(c, lerp(j.knee[s], j.ankle[s], 0.45f), j.ankle[s], 2.6f * r, 2.4f * r, shade(l.boots, depth), base + 0.4f);
    limb(c, j.ankle[s], j.toe[s], 2.2f * r, 1.6f * r, shade(l.boots, depth), base + 0.4f);
    if (l.head == Head::Mummy)
        for (int k = 0; k < 4; ++k)
        {
            const Vec at = lerp(j.hip, j.ankle[s], 0.15f + 0.22f * k);
            c.fill(capsule(at + Vec{-2.6f, -0.6f}, at + Vec{2.6f, 0.7f}, 0.35f, 0.35f),
                   tint(shade(l.pants, depth * 0.72f), 0.8f));
        }
}

void weapon(Canvas& c, const Joints& j, const Look& l, float base)
{
    const Vec hand = j.hand[1];
    const Vec dir = j.hand[1] - j.elbow[1];
    const float len = std::max(0.001f, length(dir));
    const Vec d = dir * (1.f / len);
    const Vec across{-d.y, d.x};
    const Colour steel = rgb(196, 200, 210), wood = rgb(132, 88, 50), rust = rgb(168, 110, 74);
    switch (l.weapon)
    {
    case Weapon::None: break;
    case Weapon::Sword:
    {
        // Held up and forward, whatever the arm does.
        const Vec blade = Vec{0.42f, -0.91f};
        const Vec side{-blade.y, blade.x};
        const Vec tip = hand + blade * 15.f;
        c.fill(polygon({hand + blade * 2.f + side * 1.1f, tip - blade * 1.5f + side * 0.9f, tip,
                        tip - blade * 1.5f - side * 0.9f, hand + blade * 2.f - side * 1.1f}),
               part(l.bones ? rust : steel, 0.9f, base + 1.f, 0.9f, 0.15f, 31));
        c.fill(capsule(hand + blade * 2.5f, tip - blade * 2.f, 0.25f, 0.2f), tint(rgb(240, 244, 250), 0.7f));
        c.fill(capsule(hand + blade * 1.8f - side * 2.6f, hand + blade * 1.8f + side * 2.6f, 0.7f, 0.7f),
               part(rgb(150, 120, 60), 0.7f, base + 1.5f, 0.6f));
        c.fill(capsule(hand - blade * 1.6f, hand + blade * 1.4f, 0.7f, 0.7f),
               part(rgb(90, 60, 40), 0.7f, base + 1.f, 0.5f));
        break;
    }
    case Weapon::Club:
    {
        const Vec up = Vec{-across.x, -across.y};
        const Vec end = hand + up * 12.f + d * 2.f;
        c.fill(capsule(hand - up * 1.5f, end, 1.f, 2.6f), part(wood, 2.f, base + 1.f, 1.6f, 0.2f, 33));
        for (int k = 0; k < 3; ++k)
            c.fill(circle(lerp(hand, end, 0.6f + 0.15f * k) + across * (k % 2 ? 2.2f : -2.2f), 0.6f),
                   part(rgb(90, 90, 96), 0.6f, base + 2.f, 0.6f));
        break;
    }
    case Weapon::Spear:
    {
        const Vec up = Vec{-across.x, -across.y};
        const Vec top = hand + up * 17.f, bottom = hand - up * 9.f;
        c.fill(capsule(bottom, top, 0.65f, 0.65f), part(wood, 0.65f, base + 1.f, 0.6f, 0.15f, 34));
        c.fill(polygon({top + across * 1.5f, top + up * 5.f, top - across * 1.5f}), part(steel, 1.f, base + 1.5f, 1.f));
        break;
    }
    case Weapon::Staff:
    {
        const Vec up{0.f, -1.f};
        const Vec top = hand + up * 16.f, bottom = hand - up * 8.f;
        c.fill(capsule(bottom, top, 0.7f, 0.8f), part(shade(wood, 0.8f), 0.8f, base + 1.f, 0.6f, 0.15f, 35));
        c.fill(ring(top + up * 1.5f, 2.3f, 0.8f), part(rgb(170, 150, 90), 0.5f, base + 1.5f, 0.5f));
        c.fill(circle(top + up * 1.5f, 1.8f), part(l.accent, 1.8f, base + 2.f, 1.6f, 0.f));
        break;
    }
    case Weapon::Dagger:
    {
        const Vec blade = Vec{-across.x, -across.y} * 0.4f + d * 0.9f;
        const float bl = length(blade);
        const Vec b = blade * (1.f / bl);
        c.fill(
            polygon({hand + b * 1.f + Vec{-b.y, b.x} * 0.8f, hand + b * 7.f, hand + b * 1.f - Vec{-b.y, b.x} * 0.8f}),
            part(steel, 0.7f, base + 1.f, 0.7f));
        break;
    }
    }
}

void arm(Canvas& c, const Joints& j, const Look& l, int s, float base, float depth)
{
    if (l.bones)
    {
        boneLimb(c, j.shoulder, j.elbow[s], shade(l.skin, depth), base);
        boneLimb(c, j.elbow[s], j.hand[s], shade(l.skin, depth), base);
        c.fill(circle(j.hand[s], 1.6f), part(shade(l.skin, depth), 1.5f, base + 0.5f, 1.2f));
    }
    else if (l.head == Head::Golem)
    {
        const Vec sh = j.shoulder + j.forward * (s ? 2.5f : -2.5f);
        c.fill(circle(sh, 4.2f), part(shade(l.sleeve, depth * 1.05f), 3.f, base + 0.5f, 3.f, 0.3f, 25));
        limb(c, sh, j.elbow[s], 3.4f, 3.f, shade(l.sleeve, depth), base, 0.25f);
        limb(c, j.elbow[s], j.hand[s], 3.1f, 3.5f, shade(l.sleeve, depth * 0.95f), base, 0.25f);
        c.fill(box(j.hand[s], {3.6f, 3.4f}, 1.2f, 20.f), part(shade(l.skin, depth), 2.f, base + 0.5f, 2.5f, 0.25f, 24));
    }
    else
    {
        const float r = l.limb;
        limb(c, j.shoulder, j.elbow[s], 2.5f * r, 2.1f * r, shade(l.sleeve, depth), base);
        limb(c, j.elbow[s], j.hand[s], 2.f * r, 1.7f * r, shade(l.robe ? l.sleeve : l.skin, depth), base);
        c.fill(circle(j.hand[s], 1.9f * r), part(shade(l.skin, depth), 1.9f, base + 0.4f, 1.4f));
        if (l.head == Head::Imp || l.head == Head::Lizard || l.head == Head::Rat)
            for (int k = -1; k <= 1; ++k)
                c.fill(capsule(j.hand[s], j.hand[s] + polar(90.f + k * 35.f, 2.6f), 0.45f, 0.2f),
                       solid(rgb(240, 230, 210)));
    }
    if (s == 1)
        weapon(c, j, l, base);
}

void torso(Canvas& c, const Joints& j, const Look& l, float swing)
{
    const Vec up = j.up, fw = j.forward;
    const float w = 5.2f * l.chest;
    if (l.bones)
    {
        c.fill(capsule(j.hip, j.neck, 1.1f, 1.1f), part(l.skin, 1.1f, 1.f, 1.f));
        for (int k = 0; k < 4; ++k)
        {
            const Vec at = j.shoulder - up * (1.2f + 2.5f * k);
            const float rw = 4.6f - 0.5f * k;
            c.fill(
                subtract(ellipse(at + fw * 0.6f, {rw, 1.5f}), ellipse(at + fw * 0.6f + up * 0.4f, {rw - 1.1f, 0.6f})),
                part(l.skin, 0.8f, 2.f, 1.f, 0.08f));
        }
        c.fill(ellipse(j.hip + up * 0.5f, {4.f, 2.2f}), part(l.skin, 1.5f, 2.f, 1.4f, 0.1f));
        c.fill(ellipse(j.hip + up * 0.8f, {1.6f, 0.9f}), solid(rgb(70, 60, 56)));
        // Torn loincloth.
        c.fill(polygon({j.hip - fw * 3.f, j.hip + fw * 3.f, j.hip + fw * 2.f - up * 6.f, j.hip + fw * 0.5f - up * 4.5f,
                        j.hip - fw * 1.f - up * 6.5f, j.hip - fw * 2.5f - up * 4.f}),
               part(l.shirt, 1.5f, 2.5f, 1.f, 0.2f, 41));
        return;
    }
    if (l.robe)
    {
        const Vec hem = j.hip - up * 22.f;
        const float sway = 1.2f * std::sin(swing);
        const float flare = 7.5f;
        c.fill(polygon({j.shoulder - fw * (w - 0.5f), j.shoulder + fw * (w - 0.5f), hem + fw * (flare + sway),
                        hem + fw * 2.f + up * 0.6f, hem - fw * 2.f - up * 0.4f, hem - fw * (flare - sway)}),
               part(l.shirt, 4.f, 1.5f, 3.f, 0.12f, 42));
        c.fill(capsule(j.shoulder - up * 1.f, hem + up * 1.f, 0.7f, 1.6f), tint(shade(l.shirt, 0.7f), 0.7f));
        c.fill(box(j.hip + up * 2.f, {w, 1.f}, 0.5f, 0.f), part(l.accent, 1.f, 4.f, 0.6f));
        c.fill(capsule(j.hip + up * 2.f + fw * 1.f, j.hip - up * 6.f + fw * 1.6f, 0.5f, 0.5f),
               part(l.accent, 0.5f, 4.f, 0.4f));
        return;
    }
    if (l.head == Head::Golem)
    {
        // Boulders with dark seams between them, glowing where they crack.
        c.fill(box(j.hip + up * 9.f, {8.f, 10.f}, 3.5f, 0.f), part(shade(l.shirt, 0.45f), 2.f, 0.5f, 1.f, 0.2f, 43));
        const Vec stones[] = {{-4.f, 3.f}, {3.5f, 3.5f}, {-3.f, 10.f}, {4.f, 10.5f}, {0.f, 16.5f}};
        const Vec halves[] = {{4.f, 3.2f}, {4.f, 3.4f}, {4.5f, 3.6f}, {3.8f, 3.5f}, {8.5f, 3.f}};
        for (int k = 0; k < 5; ++k)
            c.fill(box(j.hip + fw * stones[k].x + up * stones[k].y, halves[k], 1.6f, (k % 2 ? 6.f : -5.f)),
                   part(shade(l.shirt, 0.92f + 0.05f * k), 2.f, 2.f, 2.5f, 0.3f, 43 + k));
        c.fill(capsule(j.hip + up * 13.5f - fw * 4.f, j.hip + up * 12.f + fw * 0.5f, 0.55f, 0.45f), solid(l.accent));
        c.fill(capsule(j.hip + up * 12.f + fw * 0.5f, j.hip + up * 13.f + fw * 5.f, 0.45f, 0.35f), solid(l.accent));
        c.fill(capsule(j.hip + up * 6.5f - fw * 1.f, j.hip + up * 7.5f + fw * 3.f, 0.5f, 0.35f), solid(l.accent));
        c.fill(circle(j.hip + up * 9.5f + fw * 0.3f, 1.6f), tint(withAlpha(l.accent, 0.5f)));
        // Moss on the shoulders.
        c.fill(ellipse(j.shoulder + up * 2.f - fw * 3.f, {3.5f, 1.3f}),
               part(rgb(110, 150, 80), 1.f, 4.5f, 0.8f, 0.3f, 49));
        return;
    }
    c.fill(capsule(j.hip + up * 1.f, j.shoulder, w, w * 1.08f), part(l.shirt, w, 1.5f, 3.2f, 0.1f, 45));
    switch (l.head)
    {
    case Head::Helmet: // tabard over mail
        c.fill(polygon({j.shoulder - fw * 3.2f - up * 1.f, j.shoulder + fw * 3.2f - up * 1.f,
                        j.hip + fw * 3.4f - up * 7.f, j.hip - fw * 3.4f - up * 7.f}),
               part(rgb(168, 44, 48), 2.f, 3.5f, 1.2f, 0.08f, 46));
        c.fill(polygon({j.hip + up * 10.f, j.hip + up * 7.f + fw * 2.f, j.hip + up * 4.f, j.hip + up * 7.f - fw * 2.f}),
               part(l.accent, 1.f, 4.5f, 0.6f));
        c.fill(box(j.hip + up * 1.2f, {w + 0.3f, 1.1f}, 0.5f, 0.f), part(rgb(92, 64, 40), 1.f, 5.f, 0.6f));
        break;
    case Head::Goblin:
    case Head::Rat:
        c.fill(polygon({j.hip - fw * w, j.hip + fw * w, j.hip + fw * (w + 1.f) - up * 6.f, j.hip + fw * 1.f - up * 4.f,
                        j.hip - fw * 1.5f - up * 6.5f, j.hip - fw * (w + 1.f) - up * 5.f}),
               part(l.pants, 1.5f, 2.5f, 1.f, 0.2f, 47));
        c.fill(box(j.hip + up * 1.5f, {w + 0.2f, 1.f}, 0.5f, 0.f), part(rgb(70, 46, 30), 1.f, 4.f, 0.6f));
        break;
    case Head::Zombie:
        // Torn shirt showing the belly.
        c.fill(polygon({j.hip + fw * 1.f + up * 2.f, j.hip + fw * 4.f + up * 5.f, j.hip + fw * 2.f + up * 8.f,
                        j.hip - fw * 1.f + up * 4.f}),
               part(l.skin, 1.5f, 2.5f, 1.f, 0.1f));
        c.fill(box(j.hip + up * 1.2f, {w + 0.2f, 0.9f}, 0.4f, 0.f), part(rgb(70, 50, 36), 1.f, 4.f, 0.6f));
        break;
    case Head::Mummy:
        for (int k = 0; k < 6; ++k)
        {
            const Vec at = j.hip + up * (1.f + 2.8f * k);
            c.fill(capsule(at - fw * w + up * 0.6f, at + fw * w - up * 0.5f, 0.4f, 0.4f),
                   tint(shade(l.shirt, 0.72f), 0.8f));
        }
        break;
    case Head::Lizard:
    case Head::Imp:
        c.fill(ellipse(j.hip + up * 8.f + fw * 2.6f, {2.6f, 6.5f}), part(l.accent, 2.f, 2.5f, 1.f, 0.15f, 48));
        for (int k = 0; k < 4; ++k)
            c.fill(capsule(j.hip + up * (4.f + 2.2f * k) + fw * 0.8f, j.hip + up * (4.f + 2.2f * k) + fw * 4.4f, 0.25f,
                           0.25f),
                   tint(shade(l.accent, 0.7f), 0.8f));
        c.fill(box(j.hip + up * 1.f, {w + 0.2f, 1.f}, 0.5f, 0.f), part(l.pants, 1.f, 4.f, 0.6f));
        break;
    default: break;
    }
}

// The optional halo is twice as wide as the eye and must come first, otherwise it would tint the
// eye itself.
void eyes(Canvas& c, Vec at, Colour colour, float r, bool glow)
{
    if (glow)
        c.fill(circle(at, r * 2.f), tint(withAlpha(colour, 0.35f)));
    c.fill(circle(at, r), solid(colour));
}

void head(Canvas& c, const Joints& j, const Look& l, float swing, int frame)
{
    const Vec h = j.headCentre;
    const float r = l.body.headRadius;
    switch (l.head)
    {
    case Head::Skull:
    {
        c.fill(capsule(j.neck, h, 1.f, 1.f), part(l.skin, 1.f, 2.f, 0.8f));
        c.fill(unite(circle(h + Vec{-0.3f, -0.5f}, r), box(h + Vec{1.6f, 3.4f}, {3.4f, 2.4f}, 1.2f)),
               part(l.skin, 4.f, 3.f, 3.5f, 0.1f, 51));
        const float jaw = 0.6f + 0.6f * std::sin(frame * 0.8f);
        c.fill(box(h + Vec{2.f, 6.f + jaw}, {3.f, 1.3f}, 0.8f), part(shade(l.skin, 0.9f), 1.f, 2.5f, 1.f));
        c.fill(ellipse(h + Vec{2.5f, 0.2f}, {1.8f, 2.f}), solid(rgb(30, 22, 26)));
        eyes(c, h + Vec{2.6f, 0.3f}, l.accent, 0.55f, true);
        c.fill(ellipse(h + Vec{4.8f, 2.5f}, {0.6f, 1.f}), solid(rgb(40, 30, 30)));
        for (int k = 0; k < 4; ++k)
            c.fill(capsule(h + Vec{0.2f + 1.3f * k, 4.6f}, h + Vec{0.2f + 1.3f * k, 5.7f}, 0.22f, 0.22f),
                   solid(rgb(90, 80, 70)));
        c.fill(capsule(h + Vec{-3.f, -3.5f}, h + Vec{-1.f, -1.f}, 0.25f, 0.2f), solid(rgb(120, 110, 96)));
        break;
    }
    case Head::Goblin:
    {
        const float ear = 2.f * std::sin(swing * 3.f);
        c.fill(polygon({h + Vec{-2.f, -1.f}, h + Vec{-11.f, -5.f + ear}, h + Vec{-3.f, 3.f}}),
               part(shade(l.skin, 0.85f), 1.5f, 2.f, 1.2f, 0.1f, 52));
        c.fill(circle(h, r), part(l.skin, 4.f, 3.f, 3.5f, 0.12f, 53));
        c.fill(polygon({h + Vec{3.f, -1.f}, h + Vec{9.5f, 2.5f}, h + Vec{3.5f, 3.5f}}),
               part(shade(l.skin, 1.05f), 1.5f, 5.f, 1.3f));
        c.fill(polygon({h + Vec{-1.f, -3.f}, h + Vec{-9.f, -7.f + ear}, h + Vec{-2.f, 2.f}}),
               part(l.skin, 1.5f, 4.f, 1.2f, 0.1f, 52));
        c.fill(ellipse(h + Vec{-4.f, -3.f}, {1.6f, 0.8f}, 20.f), solid(rgb(200, 120, 110, 0.8f)));
        eyes(c, h + Vec{2.6f, -1.5f}, rgb(250, 220, 60), 1.f, false);
        c.fill(circle(h + Vec{3.f, -1.5f}, 0.45f), solid(rgb(20, 20, 10)));
        c.fill(capsule(h + Vec{1.f, -3.2f}, h + Vec{4.2f, -2.3f}, 0.4f, 0.3f), solid(shade(l.skin, 0.5f)));
        c.fill(capsule(h + Vec{2.f, 4.2f}, h + Vec{5.2f, 4.f}, 0.4f, 0.4f), solid(rgb(60, 30, 20)));
        c.fill(polygon({h + Vec{3.f, 4.1f}, h + Vec{3.6f, 2.9f}, h + Vec{4.1f, 4.1f}}), solid(rgb(240, 240, 220)));
        break;
    }
    case Head::Helmet:
    {
        c.fill(circle(h, r + 0.4f), part(l.skin, 4.f, 3.f, 3.6f, 0.05f, 54));
        c.fill(box(h + Vec{3.f, 0.2f}, {3.6f, 0.7f}, 0.3f), solid(rgb(20, 18, 24)));
        eyes(c, h + Vec{4.2f, 0.2f}, l.accent, 0.45f, true);
        c.fill(box(h + Vec{0.f, -r + 0.4f}, {r + 0.4f, 0.8f}, 0.4f), part(shade(l.skin, 1.1f), 0.8f, 5.f, 0.6f));
        for (int k = 0; k < 3; ++k)
            c.fill(circle(h + Vec{2.5f + 1.2f * k, 3.f}, 0.35f), solid(rgb(30, 28, 34)));
        // Plume streaming back.
        const Vec root = h + Vec{-0.5f, -r};
        for (int k = 0; k < 5; ++k)
        {
            const Vec tip = root + polar(-130.f - 12.f * k + 8.f * std::sin(swing * 4.f + k), 6.f + k * 0.6f);
            c.fill(capsule(root, tip, 1.3f, 0.5f), part(rgb(210, 50, 46), 1.f, 4.f, 1.f, 0.15f, 55));
        }
        break;
    }
    case Head::Imp:
    {
        c.fill(circle(h, r), part(l.skin, 4.f, 3.f, 3.5f, 0.1f, 56));
        c.fill(polygon({h + Vec{-1.f, -4.5f}, h + Vec{-4.f, -11.f}, h + Vec{-3.5f, -4.f}}),
               part(rgb(236, 220, 190), 1.f, 5.f, 1.f));
        c.fill(polygon({h + Vec{2.f, -5.f}, h + Vec{2.f, -11.5f}, h + Vec{-0.5f, -5.2f}}),
               part(rgb(246, 232, 200), 1.f, 5.f, 1.f));
        c.fill(polygon({h + Vec{-4.f, 0.f}, h + Vec{-8.f, -3.f}, h + Vec{-4.f, 2.5f}}),
               part(shade(l.skin, 0.9f), 1.f, 4.f, 1.f));
        eyes(c, h + Vec{2.8f, -0.8f}, rgb(255, 240, 120), 0.9f, true);
        c.fill(capsule(h + Vec{1.f, 3.f}, h + Vec{5.5f, 2.3f}, 0.5f, 0.5f), solid(rgb(50, 10, 10)));
        c.fill(polygon({h + Vec{2.f, 2.9f}, h + Vec{2.6f, 4.2f}, h + Vec{3.2f, 2.8f}}), solid(rgb(250, 250, 240)));
        break;
    }
    case Head::Rat:
    {
        c.fill(circle(h + Vec{-2.5f, -4.5f}, 2.6f), part(l.skin, 1.5f, 2.f, 1.5f, 0.1f, 57));
        c.fill(circle(h + Vec{-2.5f, -4.5f}, 1.4f), part(rgb(230, 160, 170), 1.4f, 3.f, 0.8f));
        c.fill(unite(circle(h, r), polygon({h + Vec{1.f, -3.5f}, h + Vec{10.5f, 2.f}, h + Vec{1.f, 4.5f}})),
               part(l.skin, 3.f, 3.f, 3.f, 0.18f, 58));
        c.fill(circle(h + Vec{10.f, 2.f}, 1.f), part(rgb(240, 150, 160), 1.f, 5.f, 0.8f));
        eyes(c, h + Vec{3.5f, -1.2f}, rgb(240, 60, 50), 0.8f, true);
        for (int k = -1; k <= 1; ++k)
            c.fill(capsule(h + Vec{8.5f, 2.5f}, h + Vec{12.f, 2.5f + k * 1.6f}, 0.15f, 0.1f),
                   solid(rgb(230, 230, 220)));
        c.fill(polygon({h + Vec{7.5f, 3.3f}, h + Vec{8.2f, 5.f}, h + Vec{8.8f, 3.2f}}), solid(rgb(250, 245, 220)));
        break;
    }
    case Head::Mummy:
    {
        c.fill(circle(h, r), part(l.skin, 4.f, 3.f, 3.5f, 0.12f, 59));
        for (int k = 0; k < 5; ++k)
        {
            const float y = -r + 1.6f + 2.4f * k;
            c.fill(intersect(circle(h, r), capsule(h + Vec{-r, y + 0.6f}, h + Vec{r, y - 0.6f}, 0.35f, 0.35f)),
                   tint(shade(l.skin, 0.7f), 0.85f));
        }
        c.fill(box(h + Vec{3.f, -0.5f}, {3.2f, 1.1f}, 0.5f, -5.f), solid(rgb(30, 24, 20)));
        eyes(c, h + Vec{3.8f, -0.5f}, rgb(120, 255, 140), 0.6f, true);
        // A loose bandage end.
        c.fill(capsule(h + Vec{-r + 1.f, 1.f}, h + Vec{-r - 3.f, 4.f + 1.5f * std::sin(swing * 3.f)}, 0.7f, 0.5f),
               part(l.skin, 0.7f, 2.f, 0.6f));
        break;
    }
    case Head::Zombie:
    {
        c.fill(capsule(j.neck, h, 1.8f, 1.8f), part(shade(l.skin, 0.9f), 1.8f, 2.f, 1.5f));
        c.fill(circle(h, r), part(l.skin, 4.f, 3.f, 3.5f, 0.18f, 60));
        c.fill(subtract(circle(h + Vec{-0.8f, -1.2f}, r + 0.3f), ellipse(h + Vec{3.f, 2.2f}, {4.6f, 5.4f}, -10.f)),
               part(rgb(70, 60, 50), 1.5f, 4.f, 1.2f, 0.3f, 61));
        eyes(c, h + Vec{3.f, -0.3f}, rgb(250, 250, 200), 0.9f, false);
        c.fill(circle(h + Vec{3.2f, -0.2f}, 0.35f), solid(rgb(150, 20, 20)));
        c.fill(ellipse(h + Vec{4.2f, 3.6f}, {1.4f, 0.8f}), solid(rgb(50, 20, 20)));
        c.fill(circle(h + Vec{-1.f, 2.f}, 0.9f), tint(rgb(90, 120, 60), 0.6f));
        break;
    }
    case Head::Hood:
    {
        const Shape hood = unite(circle(h + Vec{-0.5f, -0.5f}, r + 1.5f),
                                 polygon({h + Vec{-r - 1.f, 0.f}, h + Vec{-r - 3.5f, 9.f}, h + Vec{0.f, 6.f}}));
        c.fill(hood, part(shade(l.shirt, 1.05f), 3.f, 3.f, 3.f, 0.12f, 62));
        c.fill(ellipse(h + Vec{2.2f, 1.f}, {3.6f, 4.6f}), part(rgb(24, 16, 30), 2.f, 1.f, -1.f, 0.f));
        eyes(c, h + Vec{2.2f, 0.4f}, l.accent, 0.55f, true);
        eyes(c, h + Vec{4.2f, 0.5f}, l.accent, 0.5f, true);
        break;
    }
    case Head::Golem:
    {
        c.fill(box(h + Vec{0.5f, 1.f}, {r, r - 0.5f}, 2.f, 4.f), part(l.skin, 2.5f, 3.f, 3.f, 0.3f, 63));
        c.fill(box(h + Vec{2.5f, 0.f}, {3.4f, 0.8f}, 0.4f), solid(rgb(40, 30, 26)));
        eyes(c, h + Vec{4.f, 0.f}, l.accent, 0.7f, true);
        c.fill(capsule(h + Vec{-3.f, -4.f}, h + Vec{-1.f, -1.f}, 0.3f, 0.25f), solid(l.accent));
        break;
    }
    case Head::Lizard:
    {
        c.fill(unite(circle(h, r), capsule(h + Vec{1.f, 0.5f}, h + Vec{9.5f, 2.f}, 3.6f, 2.f)),
               part(l.skin, 3.f, 3.f, 3.f, 0.15f, 64));
        c.fill(capsule(h + Vec{2.f, 3.6f}, h + Vec{9.5f, 3.f}, 0.4f, 0.3f), solid(rgb(40, 50, 30)));
        for (int k = 0; k < 4; ++k)
            c.fill(polygon({h + Vec{-4.f + k * 2.f, -r + 0.5f + k * 0.2f}, h + Vec{-5.f + k * 2.f, -r - 2.f + k * 0.3f},
                            h + Vec{-2.5f + k * 2.f, -r + 0.8f}}),
                   part(rgb(220, 120, 60), 0.8f, 4.f, 0.8f));
        eyes(c, h + Vec{2.8f, -1.6f}, rgb(250, 210, 40), 1.f, false);
        c.fill(ellipse(h + Vec{3.f, -1.6f}, {0.25f, 0.8f}), solid(rgb(20, 20, 10)));
        break;
    }
    }
}

void backExtras(Canvas& c, const Joints& j, const Look& l, float swing, int frame)
{
    if (l.tail)
    {
        Vec at = j.hip - j.forward * 2.f + Vec{0.f, 1.f};
        float angle = -55.f + 10.f * std::sin(swing * 2.f + frame);
        float r = l.head == Head::Rat ? 1.f : 2.2f;
        const Colour col = l.head == Head::Rat ? rgb(226, 150, 150) : l.skin;
        for (int k = 0; k < 6; ++k)
        {
            const Vec next = at + polar(angle, 2.6f);
            c.fill(capsule(at, next, r, r * 0.8f), part(shade(col, 0.85f), r, 0.f, r * 0.8f, 0.1f, 71));
            at = next;
            r *= 0.82f;
            angle += l.head == Head::Imp ? -12.f : 8.f;
        }
        if (l.head == Head::Imp)
            c.fill(polygon({at + Vec{-1.5f, -1.5f}, at + Vec{-1.f, -4.5f}, at + Vec{1.5f, -1.f}}),
                   part(shade(l.skin, 0.7f), 1.f, 1.f, 1.f));
    }
    if (l.wings)
    {
        const float flap = 14.f * std::sin(frame * 2.f * kPi / 8.f);
        const Vec root = j.shoulder - j.forward * 1.5f;
        for (int side = 0; side < 2; ++side)
        {
            const float a = -130.f - flap + side * 18.f;
            const Vec tip = root + polar(a, 13.f);
            const Vec mid = root + polar(a + 35.f, 9.f);
            const Vec low = root + polar(a + 70.f, 7.f);
            const Colour membrane = shade(rgb(110, 40, 60), side ? 0.75f : 1.f);
            c.fill(polygon({root, tip, mid + polar(a + 50.f, 1.5f), low}), part(membrane, 2.f, 0.f, 1.f, 0.1f, 72));
            c.fill(capsule(root, tip, 0.7f, 0.3f), part(shade(l.skin, 0.7f), 0.7f, 0.5f, 0.6f));
        }
    }
}

// Draws a walking figure from back to front: extras, far arm, far leg, torso, near leg, head and
// near arm. Later fills cover earlier ones, so the order of the calls is what puts the near limbs
// in front.
void drawHumanoid(Canvas& c, Pose pose, const Look& l, int frame, float swing)
{
    pose.hip.x = l.hipX;
    // Grounding must come before solve(), since the joints are worked out from the corrected pose.
    // 2.2 times limb is also the ankle radius of the boots in leg(); change both together or the
    // soles will not meet the floor.
    pose = grounded(pose, l.body, 63.4f, 2.2f * l.limb);
    const Joints j = solve(pose, l.body);
    backExtras(c, j, l, swing, frame);
    arm(c, j, l, 0, 0.5f, 0.75f);
    if (!l.robe)
        leg(c, j, l, 0, 0.5f, 0.75f);
    else
    {
        // Under a robe only the feet are drawn, both of them before the torso, so that the hem
        // falls over them.
        limb(c, j.ankle[0], j.toe[0], 2.f, 1.5f, shade(l.boots, 0.75f), 0.5f);
        limb(c, j.ankle[1], j.toe[1], 2.f, 1.5f, l.boots, 0.5f);
    }
    torso(c, j, l, swing);
    if (!l.robe)
        leg(c, j, l, 1, 2.5f, 1.f);
    head(c, j, l, swing, frame);
    arm(c, j, l, 1, 5.f, 1.f);
}

// ---------------------------------------------------------------- floating kinds

void drawGhost(Canvas& c, int frame, int count)
{
    const float t = frame * 2.f * kPi / count;
    const float bob = 1.6f * std::sin(t);
    const Colour body = rgb(214, 232, 244, 0.88f);
    const Vec h{22.f, 18.f + bob};
    std::vector<Vec> sheet{h + Vec{-8.5f, 0.f}, h + Vec{8.5f, 0.f}, h + Vec{10.5f, 26.f}};
    for (int k = 0; k <= 8; ++k)
    {
        const float x = 10.5f - 21.f * k / 8.f;
        const float y = 38.f + 3.f * std::sin(t * 2.f + k * 1.4f) + (k % 2 ? -3.f : 1.5f);
        sheet.push_back(h + Vec{x, y});
    }
    sheet.push_back(h + Vec{-10.5f, 26.f});
    c.fill(unite(circle(h, 9.f), polygon(sheet)), part(body, 5.f, 1.f, 4.f, 0.06f, 81));
    // Arms as trailing sleeves.
    const Vec shoulder = h + Vec{3.f, 11.f};
    c.fill(capsule(shoulder, shoulder + polar(60.f + 12.f * std::sin(t), 9.f), 2.6f, 1.4f),
           part(shade(body, 0.95f), 2.f, 4.f, 2.f));
    c.fill(ellipse(h + Vec{2.f, 0.f}, {1.7f, 2.6f}), solid(rgb(40, 50, 80)));
    c.fill(ellipse(h + Vec{6.5f, 0.f}, {1.5f, 2.4f}), solid(rgb(40, 50, 80)));
    c.fill(ellipse(h + Vec{4.6f, 5.5f}, {1.5f, 2.f + 0.5f * std::sin(t)}), solid(rgb(50, 60, 90)));
    c.fill(circle(h + Vec{2.4f, -0.6f}, 0.5f), solid(rgb(200, 240, 255)));
    c.fill(circle(h + Vec{6.8f, -0.6f}, 0.5f), solid(rgb(200, 240, 255)));
}

void drawSlime(Canvas& c, int frame, int count)
{
    const float t = frame * 2.f * kPi / count;
    const float squash = std::sin(t);
    // Height and width work against each other, as if the volume stayed the same: 46 tall and 13.5
    // wide at one extreme, 38 and 17.5 at the other. Everything is measured up from base, so the
    // slime stretches from the floor.
    const float hgt = 42.f + 4.f * squash, w = 15.5f - 2.f * squash;
    const Vec base{21.5f + 1.5f * std::sin(t + 1.f), 63.5f};
    const Colour goo = rgb(132, 214, 96, 0.92f);
    // The ellipse ends slightly above the floor, so the flat box, 10 pixels high, fills the gap
    // and gives the slime a broad foot.
    const Shape blob = unite(ellipse(base + Vec{0.f, -hgt * 0.55f}, {w * 0.8f, hgt * 0.5f}),
                             box(base + Vec{0.f, -5.f}, {w + 2.f, 5.f}, 4.f));
    Brush b = part(goo, 8.f, 1.f, 7.f, 0.05f, 82);
    c.fill(blob, b);
    for (int k = 0; k < 4; ++k)
    {
        // Higher bubbles are larger, from 1.2 to 2.4 in radius, and each has its own phase so that
        // they do not bob together.
        const float bx = std::sin(k * 2.3f + t) * 6.f, by = -6.f - k * 6.f - 3.f * std::sin(t + k);
        c.fill(circle(base + Vec{bx, by}, 1.2f + 0.4f * k), tint(rgb(200, 255, 170, 0.5f)));
    }
    // Eyes on stalks of goo, and a glossy highlight.
    const Vec eye = base + Vec{4.f, -hgt * 0.8f};
    c.fill(circle(eye, 3.f), part(rgb(250, 250, 240), 3.f, 8.f, 2.f, 0.f));
    c.fill(circle(eye + Vec{1.2f, 0.5f}, 1.4f), solid(rgb(30, 40, 20)));
    c.fill(circle(eye + Vec{-6.f, 1.f}, 2.4f), part(rgb(250, 250, 240), 2.4f, 8.f, 1.8f, 0.f));
    c.fill(circle(eye + Vec{-5.2f, 1.4f}, 1.1f), solid(rgb(30, 40, 20)));
    c.fill(ellipse(base + Vec{-6.f, -hgt * 0.62f}, {1.6f, 4.f}, 20.f), tint(rgb(240, 255, 230, 0.7f)));
    c.fill(ellipse(base + Vec{1.f, -hgt * 0.45f}, {4.f, 1.2f + 0.4f * squash}), solid(rgb(40, 80, 30)));
}

void drawFlame(Canvas& c, int frame, int count)
{
    const float t = frame * 2.f * kPi / count;
    const Vec base{21.5f, 56.f + 1.2f * std::sin(t)};
    auto tongue = [&](float dx, float width, float height, float phase, Colour col, float level) {
        const float sway = 2.5f * std::sin(t * 2.f + phase);
        const Vec root = base + Vec{dx, 0.f};
        const Vec tip = root + Vec{sway - 3.f, -height};
        c.fill(unite(circle(root + Vec{0.f, -width * 0.6f}, width),
                     polygon({root + Vec{-width, -width * 0.6f}, tip, root + Vec{width, -width * 0.6f}})),
               part(col, width, level, width * 0.7f, 0.f));
    };
    tongue(-8.f, 5.5f, 30.f + 4.f * std::sin(t), 0.f, rgb(236, 84, 40, 0.95f), 0.f);
    tongue(8.f, 5.5f, 28.f + 4.f * std::sin(t + 2.f), 2.f, rgb(236, 84, 40, 0.95f), 0.f);
    tongue(0.f, 10.f, 46.f + 3.f * std::sin(t + 1.f), 1.f, rgb(246, 130, 44), 1.f);
    tongue(0.f, 6.f, 32.f + 2.f * std::sin(t + 3.f), 3.f, rgb(255, 200, 70), 3.f);
    tongue(0.5f, 3.5f, 18.f, 4.f, rgb(255, 246, 170), 5.f);
    // A glowing ember bed and a face in the fire.
    c.fill(ellipse(base + Vec{0.f, 2.5f}, {11.f, 3.f}), part(rgb(120, 50, 36), 2.f, 0.f, 1.5f, 0.3f, 83));
    for (int k = 0; k < 5; ++k)
        c.fill(circle(base + Vec{-8.f + k * 4.f, 2.f + (k % 2) * 1.2f}, 1.3f),
               part(rgb(255, 170, 60), 1.3f, 1.f, 1.f, 0.f));
    c.fill(ellipse(base + Vec{-0.5f, -20.f}, {1.3f, 2.1f}, 10.f), solid(rgb(110, 24, 10)));
    c.fill(ellipse(base + Vec{4.5f, -20.f}, {1.2f, 2.f}, -10.f), solid(rgb(110, 24, 10)));
    c.fill(ellipse(base + Vec{2.f, -14.5f}, {2.2f, 1.f + 0.6f * std::sin(t * 2.f)}), solid(rgb(130, 34, 12)));
    for (int k = 0; k < 3; ++k)
    {
        const float y = std::fmod(frame * 4.f + k * 13.f, 40.f);
        c.fill(circle(base + Vec{-8.f + k * 8.f + 2.f * std::sin(k + t), -42.f - y * 0.3f}, 0.9f),
               solid(rgb(255, 220, 120, 0.9f)));
    }
}

// ---------------------------------------------------------------- kinds

Look look(int kind)
{
    Look l;
    switch (kind)
    {
    case 1: // skeleton warrior
        l.head = Head::Skull;
        l.bones = true;
        l.weapon = Weapon::Sword;
        l.skin = rgb(236, 228, 206);
        l.shirt = rgb(120, 96, 80);
        l.accent = rgb(120, 230, 255);
        break;
    case 2: // goblin with a club
        l.head = Head::Goblin;
        l.weapon = Weapon::Club;
        l.skin = rgb(150, 196, 90);
        l.shirt = rgb(170, 124, 84);
        l.sleeve = l.skin;
        l.pants = rgb(150, 110, 76);
        l.boots = rgb(120, 86, 56);
        l.body.thigh = 9.5f;
        l.body.shin = 9.f;
        l.body.headRadius = 6.4f;
        l.chest = 1.1f;
        break;
    case 3: // knight
        l.head = Head::Helmet;
        l.weapon = Weapon::Sword;
        l.skin = rgb(196, 202, 214);
        l.shirt = rgb(176, 182, 196);
        l.sleeve = rgb(184, 190, 204);
        l.pants = rgb(170, 176, 190);
        l.boots = rgb(150, 156, 170);
        l.accent = rgb(255, 210, 90);
        l.limb = 1.12f;
        l.chest = 1.15f;
        break;
    case 5: // winged imp
        l.head = Head::Imp;
        l.tail = true;
        l.wings = true;
        l.skin = rgb(222, 92, 74);
        l.shirt = l.skin;
        l.sleeve = l.skin;
        l.pants = rgb(120, 60, 60);
        l.boots = rgb(200, 80, 64);
        l.accent = rgb(250, 190, 120);
        l.limb = 0.85f;
        l.chest = 0.9f;
        break;
    case 7: // rat man
        l.head = Head::Rat;
        l.tail = true;
        l.weapon = Weapon::Dagger;
        l.skin = rgb(176, 156, 140);
        l.shirt = rgb(190, 170, 150);
        l.sleeve = l.skin;
        l.pants = rgb(130, 110, 150);
        l.boots = rgb(176, 156, 140);
        l.limb = 0.9f;
        break;
    case 8: // mummy
        l.head = Head::Mummy;
        l.armsForward = true;
        l.skin = rgb(228, 214, 176);
        l.shirt = l.skin;
        l.sleeve = l.skin;
        l.pants = l.skin;
        l.boots = rgb(210, 196, 160);
        break;
    case 10: // zombie
        l.head = Head::Zombie;
        l.armsForward = true;
        l.skin = rgb(156, 184, 128);
        l.shirt = rgb(110, 140, 190);
        l.sleeve = rgb(104, 132, 180);
        l.pants = rgb(130, 110, 90);
        l.boots = rgb(110, 90, 70);
        break;
    case 11: // cultist with a staff
        l.head = Head::Hood;
        l.robe = true;
        l.weapon = Weapon::Staff;
        l.skin = rgb(210, 180, 160);
        l.shirt = rgb(134, 90, 170);
        l.sleeve = rgb(124, 84, 160);
        l.boots = rgb(80, 60, 50);
        l.accent = rgb(250, 120, 255);
        break;
    case 12: // stone golem
        l.head = Head::Golem;
        l.skin = rgb(176, 168, 156);
        l.shirt = rgb(168, 160, 148);
        l.sleeve = rgb(172, 164, 150);
        l.pants = rgb(164, 156, 144);
        l.boots = rgb(156, 148, 136);
        l.accent = rgb(255, 170, 60);
        l.body.headRadius = 4.6f;
        l.body.neck = 16.5f;
        l.body.upperArm = 9.f;
        l.body.foreArm = 10.f;
        l.chest = 1.4f;
        break;
    case 13: // lizard man with a spear
        l.head = Head::Lizard;
        l.tail = true;
        l.weapon = Weapon::Spear;
        l.skin = rgb(104, 182, 132);
        l.shirt = l.skin;
        l.sleeve = l.skin;
        l.pants = rgb(160, 110, 70);
        l.boots = rgb(96, 170, 120);
        l.accent = rgb(236, 226, 150);
        break;
    default: break;
    }
    if (l.sleeve.a == 0.f)
        l.sleeve = l.shirt;
    return l;
}

// Starts from the shared walk and then overwrites parts of it. The blocks run in order and a later
// one wins: a weapon would replace the near arm of armsForward, and the golem replaces both arms
// again.
Pose enemyPose(const Look& l, int frame, int count)
{
    // The cast matters: dividing two whole numbers would give 0 for every frame and freeze the
    // walk.
    const float phase = static_cast<float>(frame) / count;
    // Golem and robed figures get a smaller value than the usual 24, 16 and 14, for a heavier or
    // shorter walk.
    Pose p = walkPose(phase, l.head == Head::Golem ? 16.f : (l.robe ? 14.f : 24.f));
    const float a = phase * 2.f * kPi;
    if (l.armsForward)
    {
        p.lean = 6.f;
        // The raised arms bob against each other around 72 and 80 degrees: a quarter into the
        // cycle they stand at 78 and 74. Each forearm is set from its upper arm, so the two move
        // together.
        p.upper[0] = 72.f + 6.f * std::sin(a);
        p.upper[1] = 80.f - 6.f * std::sin(a);
        p.fore[0] = p.upper[0] + 12.f;
        p.fore[1] = p.upper[1] + 10.f;
        p.head = -6.f + 4.f * std::sin(a);
    }
    if (l.weapon != Weapon::None)
    {
        // Only index 1, the hand that weapon() uses, is held in front; the far arm keeps its
        // walking swing. The upper arm moves between 14 and 30 and the forearm between 62 and 78.
        p.upper[1] = 22.f + 8.f * std::sin(a);
        p.fore[1] = 70.f + 8.f * std::sin(a);
    }
    if (l.head == Head::Goblin)
        p.lean = 14.f;
    if (l.head == Head::Golem)
    {
        p.lean = 4.f;
        p.upper[0] = 10.f - 10.f * std::sin(a);
        p.upper[1] = 10.f + 10.f * std::sin(a);
        p.fore[0] = p.upper[0] + 15.f;
        p.fore[1] = p.upper[1] + 15.f;
    }
    if (l.wings)
        p.lean = 10.f;
    return p;
}

void drawEnemy(int kind, Canvas& c, int frame, int count)
{
    // These three have no joints, so they are drawn directly and skip look() and enemyPose(). A
    // new floating kind needs a case here, and a new walking one a case in look().
    switch (kind)
    {
    case 4: drawGhost(c, frame, count); return;
    case 6: drawSlime(c, frame, count); return;
    case 9: drawFlame(c, frame, count); return;
    default: break;
    }
    const Look l = look(kind);
    // swing is the same angle that enemyPose() calculates from the frame, so ears, plume and robe
    // keep time with the steps.
    drawHumanoid(c, enemyPose(l, frame, count), l, frame, static_cast<float>(frame) / count * 2.f * kPi);
}
} // namespace

void addEnemyJobs(std::vector<Job>& jobs, const std::string& data)
{
    const std::string folder = data + "textures/characters/";
    // One job per kind. The numbers must agree with drawEnemy() and look(), and each needs its own
    // animation file. folder and kind are captured by value, because neither outlives this
    // function.
    for (int kind = 1; kind <= 13; ++kind)
        jobs.push_back({"characters/enemy_" + std::to_string(kind), [folder, kind] {
                            const AnimationFile file = readAnimation(folder + "enemy_" + std::to_string(kind) + ".vqa");
                            StripStyle style;
                            // Turns the finished drawing to face left. All offsets above are
                            // therefore written for a figure facing right, and a part must not be
                            // flipped by hand.
                            style.mirror = true;
                            // The frame count comes from the animation file and is passed on as
                            // count, so a walking cycle spans exactly the frames of the strip,
                            // however many the file asks for.
                            renderStrip(file, style, [&](int i, Canvas& c) { drawEnemy(kind, c, i, file.frameCount); });
                        }});
}
