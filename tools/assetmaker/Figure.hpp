#ifndef QUARROWIND_ASSETMAKER_FIGURE_HPP
#define QUARROWIND_ASSETMAKER_FIGURE_HPP

// A jointed figure for the characters: a pose of angles becomes joint
// positions, and limbs are painted as rounded capsules with relief.
// Angles are degrees from straight down, positive swinging forward (+x);
// figures are drawn facing right.

#include "Canvas.hpp"
#include "Noise.hpp"

struct Pose
{
    Vec hip{20.f, 39.f};
    float lean = 0.f;        // torso, positive = forward
    float thigh[2] = {0, 0}; // [0] far leg, [1] near leg
    float shin[2] = {0, 0};
    float foot[2] = {0, 0};  // toes pointing down by, degrees
    float upper[2] = {0, 0}; // [0] far arm, [1] near arm
    float fore[2] = {0, 0};
    float head = 0.f;    // head tilt
    float hair = 0.f;    // hair and cloth swing
    float breathe = 0.f; // chest rise in units
    bool blink = false;
};

struct Proportions
{
    float torso = 17.f;
    float shoulder = 15.f; // hip to shoulder
    float neck = 19.f;     // hip to neck base
    float headRadius = 6.2f;
    float thigh = 11.5f;
    float shin = 11.f;
    float footLength = 4.5f;
    float upperArm = 8.f;
    float foreArm = 7.5f;
};

struct Joints
{
    Vec hip, shoulder, neck, headCentre;
    Vec knee[2], ankle[2], toe[2];
    Vec elbow[2], hand[2];
    Vec up;      // unit vector along the torso, hip to neck
    Vec forward; // unit vector across the torso, towards the face
};

Joints solve(const Pose& pose, const Proportions& body);
// Moves the pose up or down so the lowest foot touches ground y.
Pose grounded(Pose pose, const Proportions& body, float ground, float footRadius);

// Fabric or skin: rim shading, a faint grain and a rounded profile.
Brush part(Colour c, float radius, float base, float lift, float grain = 0.07f, std::uint32_t seed = 1);
void limb(Canvas& canvas, Vec a, Vec b, float ra, float rb, Colour c, float base, float grain = 0.06f);

// Standard cycles shared by the characters.
Pose runPose(float phase); // phase 0..1
Pose walkPose(float phase, float stride = 25.f);

#endif
