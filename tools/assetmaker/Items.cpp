// Items and power-ups lying in rooms: each a short loop in which the thing
// bobs and a glint runs over it. Frame 0 is the still icon the HUD and the
// inventory show.

#include "Assets.hpp"
#include "Icons.hpp"

#include <cstdlib>
#include <iostream>

namespace
{
// Frame 0 is left without bob or glint. In later frames the glint runs over c itself rather than
// moved, so its path does not follow the bob.
void drawItemFrame(const std::string& name, Canvas& c, int frame, int count, float supersample)
{
    const float phase = static_cast<float>(frame) / count;
    // With 8 frames, frame 2 has phase 0.25 and a sine of 1, so the item sits 1.5 units higher, y
    // growing downwards.
    const float bob = frame == 0 ? 0.f : -1.5f * std::sin(phase * 2.f * kPi);
    Canvas moved = iconCanvas(c.picture(), supersample, {32.f, 32.f + bob}, 64.f);
    if (!drawIcon(name, moved, frame, count))
    {
        std::cerr << ("assetmaker: no drawing for item " + name + "\n") << std::flush;
        std::exit(1);
    }
    if (frame == 0)
        return;
    // A bright band sweeping diagonally across whatever was drawn.
    const float at = -30.f + 160.f * phase;
    // The band's centre line is x + y = at. At phase 0.5 that is 50, and points whose x + y
    // differs from it by 7 or more stay unchanged. Passing col.a into the target colour keeps the
    // glint from altering the shape's alpha.
    c.each([at](Vec p, Colour& col, float&) {
        if (col.a <= 0.f)
            return;
        const float d = std::abs(p.x + p.y - at);
        const float band = clamp01(1.f - d / 7.f);
        col = mix(col, rgb(255, 255, 250, col.a), 0.45f * band * band);
    });
}
} // namespace

std::vector<std::string> itemNames()
{
    std::vector<std::string> names{"none"};
    for (int n = 1; n <= 23; ++n)
        if (n != 9)
            names.push_back(std::string("itemObject") + (n < 10 ? "0" : "") + std::to_string(n));
    for (const char* s : {"GameOver", "Lever", "MegaImmunity", "Teleporter"})
        names.push_back(std::string("itemObject_") + s);
    for (const char* s : {"extraLife", "loseLife", "increaseHealth", "increaseHealth2", "killEnemies", "ghostPower",
                          "increaseJump", "reductionJump", "reductionSpeed", "immunity", "surprise", "strength"})
        names.push_back(std::string("itemObject_PowerUp_") + s);
    return names;
}

// The folder is joined as plain text, so data has to end in a separator. Jobs hold copies of
// folder and name because both are gone once this function returns.
void addItemJobs(std::vector<Job>& jobs, const std::string& data)
{
    const std::string folder = data + "textures/itemObjects/";
    for (const std::string& name : itemNames())
        jobs.push_back({"items/" + name, [folder, name] {
                            const AnimationFile file = readAnimation(folder + name + ".vqa");
                            StripStyle style;
                            style.normalStrength = 1.3f;
                            renderStrip(file, style, [&](int i, Canvas& c) {
                                drawItemFrame(name, c, i, file.frameCount, static_cast<float>(style.supersample));
                            });
                        }});
}
