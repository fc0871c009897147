// The heroine: the lit game sprite (run, jump, fall, idle) and the small
// unlit run cycle of the loading screen.

#include "Assets.hpp"
#include "Figure.hpp"

namespace
{
const Colour skin = rgb(238, 190, 152);
const Colour hair = rgb(172, 76, 36);
const Colour tunic = rgb(44, 118, 134);
const Colour trim = rgb(214, 172, 78);
const Colour belt = rgb(92, 56, 30);
const Colour trousers = rgb(78, 66, 88);
const Colour boots = rgb(104, 64, 36);
const Colour scarf = rgb(184, 42, 36);

// s picks the side, 0 far and 1 near. base is the relief height handed to the brushes and depth a
// brightness factor: the far leg gets 0.78, the near leg 1. The trousers go down first, then the
// boot 0.4 higher over the lower shin.
void leg(Canvas& c, const Joints& j, int s, float base, float depth)
{
    limb(c, j.hip, j.knee[s], 3.1f, 2.7f, shade(trousers, depth), base);
    limb(c, j.knee[s], j.ankle[s], 2.6f, 2.2f, shade(trousers, depth), base);
    // The boot starts 30% of the way down the shin with radius 2.8, where the trouser leg has
    // narrowed to about 2.5, so no cloth shows beside it.
    limb(c, lerp(j.knee[s], j.ankle[s], 0.3f), j.ankle[s], 2.8f, 2.5f, shade(boots, depth), base + 0.4f);
    limb(c, j.ankle[s], j.toe[s], 2.3f, 1.7f, shade(boots, depth), base + 0.4f);
    // Turned-down boot cuff.
    const Vec cuff = lerp(j.knee[s], j.ankle[s], 0.32f);
    c.fill(capsule(cuff + Vec{-2.8f, 0.f}, cuff + Vec{2.8f, 0.f}, 1.f, 1.f),
           part(shade(boots, depth * 1.2f), 1.f, base + 1.f, 0.8f));
}

// Takes the same side, height and brightness arguments as leg. The bracer covers 45% to 85% of the
// forearm, which leaves skin at both ends.
void arm(Canvas& c, const Joints& j, int s, float base, float depth)
{
    limb(c, j.shoulder, j.elbow[s], 2.5f, 2.1f, shade(tunic, depth * 0.92f), base);
    limb(c, j.elbow[s], j.hand[s], 1.9f, 1.6f, shade(skin, depth), base);
    // Leather bracer and the hand.
    limb(c, lerp(j.elbow[s], j.hand[s], 0.45f), lerp(j.elbow[s], j.hand[s], 0.85f), 1.95f, 1.8f,
         shade(belt, depth * 1.15f), base + 0.3f);
    c.fill(circle(j.hand[s], 1.9f), part(shade(skin, depth), 1.9f, base + 0.3f, 1.5f));
}

// Five capsules form a chain: each starts where the last one ended, with a start radius equal to
// the previous end radius, so the outline has no steps as it thins.
void ponytail(Canvas& c, const Joints& j, float swing)
{
    const Vec tie = j.headCentre + Vec{-5.f, -1.8f};
    Vec at = tie;
    // Negative angles point behind the figure. A swing of 0 starts at -18 degrees, 1 at -80, and
    // the falling pose's 1.4 at about -105, which is above the horizontal.
    float angle = -(18.f + 62.f * swing);
    float r = 2.1f;
    for (int k = 0; k < 5; ++k)
    {
        const Vec next = at + polar(angle, 2.5f);
        c.fill(capsule(at, next, r, r * 0.85f), part(hair, r, 1.f, r * 0.8f, 0.12f, 7));
        at = next;
        r *= 0.85f;
        angle += 7.f - 10.f * swing + 6.f * std::sin(swing * 5.f + k);
    }
    c.fill(circle(tie, 1.7f), part(shade(scarf, 0.9f), 1.7f, 2.f, 1.2f));
}

void torso(Canvas& c, const Joints& j, const Pose& pose)
{
    const Vec up = j.up, fw = j.forward;
    // Tunic skirt, flaring over the thighs.
    const float flap = pose.hair * 1.2f;
    const Vec waist = j.hip + up * 2.5f;
    const Vec hem = j.hip - up * 7.5f;
    c.fill(
        polygon({waist - fw * 5.2f, waist + fw * 5.2f, hem + fw * (6.6f - flap) - up * 0.5f, hem - fw * (6.8f + flap)}),
        part(shade(tunic, 0.93f), 3.f, 1.4f, 1.6f, 0.08f, 3));
    // Hem trim.
    c.fill(capsule(hem - fw * (6.4f + flap), hem + fw * (6.3f - flap) - up * 0.5f, 0.7f, 0.7f),
           part(trim, 0.7f, 2.6f, 0.5f));
    c.fill(capsule(j.hip + up * 1.f, j.shoulder, 5.2f, 5.6f), part(tunic, 5.f, 1.5f, 3.2f, 0.08f, 3));
    // Collar trim and belt with buckle.
    c.fill(capsule(j.neck - fw * 3.f + up * -1.2f, j.neck + fw * 3.4f - up * 1.2f, 0.9f, 0.9f),
           part(trim, 0.9f, 4.2f, 0.6f));
    c.fill(box(j.hip + up * 1.6f, {5.6f, 1.2f}, 0.6f, pose.lean), part(belt, 1.2f, 4.f, 0.8f));
    c.fill(box(j.hip + up * 1.6f + fw * 3.6f, {1.3f, 1.3f}, 0.3f, pose.lean), part(trim, 1.3f, 5.f, 0.8f));
}

void head(Canvas& c, const Joints& j, const Pose& pose)
{
    const Vec h = j.headCentre;
    limb(c, j.neck, h, 1.9f, 1.9f, shade(skin, 0.9f), 3.f);
    // Scarf around the neck, its end flying back.
    const Vec knot = j.neck + Vec{-0.5f, 0.3f};
    c.fill(capsule(knot - j.forward * 2.4f, knot + j.forward * 2.2f, 2.f, 2.f), part(scarf, 2.f, 4.5f, 1.5f, 0.1f, 5));
    // The first piece hangs at -55 degrees with hair 0 and at -111 with 1.4. The second starts at
    // e1 and bends away by between -35 and 5 degrees, which makes the ripple.
    const float a = -(55.f + 40.f * pose.hair);
    const Vec e1 = knot - j.forward * 2.f + polar(a, 3.5f);
    const Vec e2 = e1 + polar(a - 15.f + 20.f * std::sin(pose.hair * 9.f), 3.f);
    c.fill(capsule(knot - j.forward * 2.f, e1, 1.6f, 1.3f), part(shade(scarf, 0.9f), 1.6f, 3.f, 1.f, 0.1f, 5));
    c.fill(capsule(e1, e2, 1.3f, 0.9f), part(shade(scarf, 0.85f), 1.3f, 3.f, 0.8f, 0.1f, 5));

    // The radius repeats the default headRadius in Proportions, so keep the two equal. The
    // features below are fixed canvas offsets from h and do not turn with the torso.
    c.fill(circle(h, 6.2f), part(skin, 5.f, 3.f, 4.f, 0.03f));
    c.fill(circle(h + Vec{6.1f, 1.4f}, 0.9f), part(skin, 0.9f, 5.f, 0.8f, 0.f));
    // Hair: a cap over the top and the back of the head, leaving the face.
    const Shape cap = subtract(circle(h + Vec{-0.8f, -1.2f}, 6.6f), ellipse(h + Vec{3.4f, 2.0f}, {4.4f, 5.2f}, -12.f));
    c.fill(cap, part(hair, 2.5f, 4.f, 2.f, 0.14f, 9));
    c.fill(capsule(h + Vec{-1.f, -5.8f}, h + Vec{5.4f, -3.2f}, 1.7f, 1.1f), part(hair, 1.7f, 5.f, 1.2f, 0.14f, 9));
    // Eye, brow and mouth.
    if (pose.blink)
        c.fill(capsule(h + Vec{2.5f, 0.6f}, h + Vec{4.1f, 0.6f}, 0.35f, 0.35f), solid(rgb(60, 36, 30)));
    else
    {
        c.fill(ellipse(h + Vec{3.3f, 0.3f}, {0.85f, 1.25f}), solid(rgb(38, 28, 44)));
        c.fill(circle(h + Vec{3.55f, -0.2f}, 0.3f), solid(rgb(240, 240, 255)));
    }
    c.fill(capsule(h + Vec{2.3f, -1.6f}, h + Vec{4.3f, -1.9f}, 0.35f, 0.3f), solid(shade(hair, 0.7f)));
    c.fill(capsule(h + Vec{4.2f, 3.7f}, h + Vec{5.2f, 3.5f}, 0.3f, 0.3f), solid(rgb(150, 70, 60)));
}

// Parts are painted from back to front for a figure facing right: far arm and leg, torso, near
// leg, head, near arm. Changing the order changes what covers what. The far limbs are also darker
// and lower in relief.
void drawHeroine(Canvas& c, Pose pose)
{
    const Proportions body;
    // Must come before solve, since the joints are computed from the shifted hip. Jump and fall
    // poses are grounded too, so their lowest foot also rests at 63.4.
    pose = grounded(pose, body, 63.4f, 2.3f);
    const Joints j = solve(pose, body);
    ponytail(c, j, pose.hair);
    arm(c, j, 0, 0.5f, 0.78f);
    leg(c, j, 0, 0.5f, 0.78f);
    torso(c, j, pose);
    leg(c, j, 1, 2.5f, 1.f);
    head(c, j, pose);
    arm(c, j, 1, 5.f, 1.f);
}

Pose heroinePose(int frame)
{
    // Dividing by 15 makes frame 14 stop at phase 0.933, one step short of frame 0's pose, so the
    // loop does not show the same pose twice in a row.
    if (frame <= 14)
        return runPose(static_cast<float>(frame) / 15.f);
    Pose p;
    if (frame == 15) // rising: stretched up, one knee lifted, arm reaching
    {
        p.lean = 4.f;
        p.thigh[1] = 48.f;
        p.shin[1] = 2.f;
        p.foot[1] = 20.f;
        p.thigh[0] = -10.f;
        p.shin[0] = -32.f;
        p.foot[0] = 35.f;
        p.upper[1] = 158.f;
        p.fore[1] = 172.f;
        p.upper[0] = -35.f;
        p.fore[0] = -12.f;
        p.hair = 0.1f;
        p.head = -7.f;
        return p;
    }
    if (frame == 16) // falling: arms out for balance, hair blown up
    {
        p.lean = 2.f;
        p.thigh[1] = 16.f;
        p.shin[1] = -6.f;
        p.thigh[0] = -8.f;
        p.shin[0] = -26.f;
        p.foot[0] = 25.f;
        p.foot[1] = 15.f;
        p.upper[1] = 108.f;
        p.fore[1] = 132.f;
        p.upper[0] = -100.f;
        p.fore[0] = -122.f;
        p.hair = 1.4f;
        p.head = 5.f;
        return p;
    }
    // Standing still: breathing, a small sway, one blink.
    const float t = static_cast<float>(frame - 17) / 15.f * 6.2831853f;
    // Sway, arms and breathing share t, which makes one turn in 15 frames from frame 17. The hair
    // runs one radian out of step with them. breathe stays between 0 and 0.7.
    p.lean = 1.f + 0.8f * std::sin(t);
    p.thigh[1] = 6.f;
    p.shin[1] = 3.f;
    p.thigh[0] = -5.f;
    p.shin[0] = -4.f;
    p.upper[1] = 8.f + 3.f * std::sin(t);
    p.fore[1] = 18.f + 4.f * std::sin(t);
    p.upper[0] = -6.f - 2.f * std::sin(t);
    p.fore[0] = 4.f;
    p.breathe = 0.35f + 0.35f * std::sin(t);
    p.hair = 0.05f + 0.08f * std::sin(t + 1.f);
    p.head = 2.f * std::sin(t);
    p.blink = frame == 27;
    return p;
}
} // namespace

void addHeroineJobs(std::vector<Job>& jobs, const std::string& data)
{
    const std::string folder = data + "textures/characters/";
    // folder is captured by value because the job is stored and can run after this function has
    // returned.
    jobs.push_back({"characters/playerOne", [folder] {
                        const AnimationFile file = readAnimation(folder + "playerOne.vqa");
                        renderStrip(file, StripStyle{}, [](int i, Canvas& c) { drawHeroine(c, heroinePose(i)); });
                    }});
    jobs.push_back({"characters/playerOneRun", [folder] {
                        const AnimationFile file = readAnimation(folder + "playerOneRun.vqa");
                        renderStrip(file, StripStyle{}, [&file](int i, Canvas& c) {
                            // The cast keeps the division fractional. One run cycle is spread over
                            // the strip's own frame count, not over the 15 frames used in
                            // heroinePose.
                            drawHeroine(c, runPose(static_cast<float>(i) / file.frameCount));
                        });
                    }});
}

// Gives other source files access to the painter above. The pose is grounded there, so the
// caller's hip height does not decide where the feet end up.
void drawHeroineFigure(Canvas& c, Pose pose)
{
    drawHeroine(c, pose);
}
