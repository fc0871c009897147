// The HUD strip's pictures: icons, the health bar and its marks, the
// level-up banner, the game-over title and the red damage frame. They are
// drawn without lighting, so their shading is painted in.

#include "Assets.hpp"
#include "Materials.hpp"

namespace
{
using namespace Material;

// The outline is added after f has finished, so it follows the finished silhouette and not each
// separate shape.
Picture drawn(int w, int h, const std::function<void(Canvas&)>& f, bool outline = true)
{
    Picture p = supersampled(w, h, 4, f);
    if (outline)
        p.outline(rgb(12, 8, 10, 0.9f));
    return p;
}

Shape heart(Vec at, float s)
{
    return unite(
        unite(circle(at + Vec{-s * 0.5f, -s * 0.2f}, s * 0.55f), circle(at + Vec{s * 0.5f, -s * 0.2f}, s * 0.55f)),
        polygon({at + Vec{-s * 1.03f, 0.f}, at + Vec{s * 1.03f, 0.f}, at + Vec{0.f, s * 1.1f}}));
}

Picture lives()
{
    return drawn(56, 56, [](Canvas& c) {
        c.fill(heart({28.f, 26.f}, 20.f), gem(rgb(230, 50, 70), 14.f, 0.f));
        c.fill(ellipse({19.f, 18.f}, {5.f, 3.5f}, -30.f), tint(rgb(255, 220, 230, 0.7f)));
    });
}

Picture health()
{
    return drawn(56, 56, [](Canvas& c) {
        c.fill(circle({28.f, 28.f}, 24.f), gem(rgb(236, 236, 232), 24.f, 0.f));
        c.fill(unite(rect(22.f, 10.f, 12.f, 36.f, 2.f), rect(10.f, 22.f, 36.f, 12.f, 2.f)),
               bevel(rgb(220, 40, 40), 3.f, 2.f, 2.f));
    });
}

Picture points()
{
    return drawn(50, 50, [](Canvas& c) {
        c.fill(circle({25.f, 25.f}, 22.f), metal(rgb(232, 186, 80), 6.f, 0.f, 6.f));
        c.fill(ring({25.f, 25.f}, 16.f, 2.f), tint(rgb(170, 120, 40), 0.8f));
        std::vector<Vec> star;
        // Ten vertices 36 degrees apart alternate between radius 11 and 4.5, which gives a star
        // with five points. level() and levelUpFrame() build theirs the same way.
        for (int k = 0; k < 10; ++k)
            star.push_back(Vec{25.f, 25.5f} + polar(180.f + k * 36.f, k % 2 ? 4.5f : 11.f));
        c.fill(polygon(star), metal(rgb(255, 236, 160), 2.f, 1.f, 2.f));
    });
}

Picture level()
{
    return drawn(52, 52, [](Canvas& c) {
        std::vector<Vec> star;
        for (int k = 0; k < 10; ++k)
            star.push_back(Vec{26.f, 27.f} + polar(180.f + k * 36.f, k % 2 ? 10.f : 24.f));
        c.fill(polygon(star), gem(rgb(120, 230, 110), 10.f, 0.f));
        c.fill(polygon({{26, 14}, {33, 24}, {29, 24}, {29, 34}, {23, 34}, {23, 24}, {19, 24}}),
               bevel(rgb(250, 255, 240), 2.f, 2.f, 2.f));
    });
}

Picture enemies()
{
    return drawn(52, 52, [](Canvas& c) {
        c.fill(unite(circle({26.f, 23.f}, 17.f), rect(16.f, 30.f, 20.f, 14.f, 4.f)),
               gem(rgb(226, 218, 200), 17.f, 0.f));
        c.fill(ellipse({19.5f, 24.f}, {4.5f, 5.f}), solid(rgb(30, 16, 16)));
        c.fill(ellipse({32.5f, 24.f}, {4.5f, 5.f}), solid(rgb(30, 16, 16)));
        c.fill(circle({19.5f, 24.f}, 1.4f), solid(rgb(255, 70, 50)));
        c.fill(circle({32.5f, 24.f}, 1.4f), solid(rgb(255, 70, 50)));
        c.fill(polygon({{26, 30}, {23.5f, 35}, {28.5f, 35}}), solid(rgb(40, 26, 26)));
        for (int k = 0; k < 4; ++k)
            c.fill(rect(19.f + k * 4.5f, 39.f, 1.2f, 5.f), solid(rgb(90, 80, 70)));
    });
}

Picture barBack()
{
    return drawn(204, 40, [](Canvas& c) {
        c.fill(rect(0.5f, 0.5f, 203.f, 39.f, 8.f), metal(rgb(70, 64, 70), 4.f, 0.f, 4.f));
        c.fill(rect(3.f, 4.f, 198.f, 32.f, 6.f), plate(rgb(24, 18, 22), 0.f));
        // Dividers stand at x = 20 to 180. bar() darkens a column at the same spacing of 20, so
        // change both together.
        for (int k = 1; k < 10; ++k)
            c.fill(rect(k * 20.f, 6.f, 1.f, 28.f), tint(rgb(60, 50, 56)));
    });
}

// Light so the HUD's green tint shows green; untinted (low health) it is a
// warning red.
Picture bar()
{
    Picture p(200, 33);
    Canvas c(p, 1.f);
    c.each([](Vec v, Colour& col, float&) {
        const float t = v.y / 33.f;
        // The gloss is a narrow bell centred a quarter of the way down, near y = 8. base darkens
        // the top and bottom edges to 0.72 against 1 in the middle, which rounds the bar.
        const float gloss = std::exp(-std::pow((t - 0.25f) / 0.12f, 2.f));
        const float base = 0.72f + 0.28f * std::sin(t * kPi);
        Colour warm = shade(rgb(255, 196, 176), base);
        warm = mix(warm, rgb(255, 255, 255), 0.45f * gloss);
        if (std::fmod(v.x, 20.f) < 1.f)
            warm = shade(warm, 0.75f);
        col = withAlpha(warm, 1.f);
    });
    return p;
}

Picture barMarks()
{
    return drawn(
        120, 9,
        [](Canvas& c) {
            for (int k = 0; k < 4; ++k)
            {
                const float x = k * 30.f + 15.f;
                c.fill(polygon({{x - 12.f, 4.5f}, {x, 0.8f}, {x + 12.f, 4.5f}, {x, 8.2f}}),
                       metal(rgb(240, 200, 90), 2.f, 0.f, 2.f));
            }
        },
        false);
}

Picture gameOver()
{
    return drawn(680, 116, [](Canvas& c) {
        const std::string text = "GAME OVER";
        const float h = 80.f, w = textWidth(text, h);
        const Vec at{340.f - w / 2, 18.f};
        // Layers go from back to front: shifted shadow, dark backing, red face, thin highlight.
        // The backing's 20 against the face's 14 leaves a dark border round the letters.
        c.fill(moved(textShape(text, at, h, 16.f), {5.f, 6.f}), tint(rgb(0, 0, 0, 0.6f)));
        c.fill(textShape(text, at, h, 20.f), solid(rgb(40, 6, 8)));
        Brush blood;
        blood.colour = [](Vec p, float inside) {
            // The 18 and 80 repeat the text's top and height, so the gradient runs from 0 at the
            // top of the letters to 1 at y = 98. Move them together.
            const float t = clamp01((p.y - 18.f) / 80.f);
            const Colour top = rgb(255, 120, 90), bottom = rgb(150, 10, 16);
            return shade(mix(top, bottom, t), 0.7f + 0.3f * clamp01(inside / 4.f));
        };
        c.fill(textShape(text, at, h, 14.f), blood);
        c.fill(moved(textShape(text, at, h, 3.f), {-1.5f, -2.f}), tint(rgb(255, 220, 200, 0.35f)));
    });
}

Picture damageFrame()
{
    Picture p(1920, 1080);
    Canvas c(p, 1.f);
    Rng rng(666);
    c.each([](Vec v, Colour& col, float&) {
        const float dx = std::abs(v.x - 960.f) / 960.f, dy = std::abs(v.y - 540.f) / 540.f;
        const float edge = std::pow(std::max(dx, dy), 4.f) * 0.6f + std::pow(length({dx, dy}) / 1.414f, 3.f) * 0.6f;
        const float n = Noise::fbm(v.x / 60.f, v.y / 60.f, 31, 4);
        const float a = clamp01(edge * (0.7f + 0.6f * n));
        col = withAlpha(mix(rgb(120, 0, 6), rgb(200, 10, 16), n), a);
    });
    for (int k = 0; k < 26; ++k)
    {
        const bool side = rng.chance(0.5f);
        const Vec at =
            side ? Vec{rng.chance(0.5f) ? rng.range(0.f, 160.f) : rng.range(1760.f, 1920.f), rng.range(0.f, 1080.f)}
                 : Vec{rng.range(0.f, 1920.f), rng.chance(0.5f) ? rng.range(0.f, 110.f) : rng.range(970.f, 1080.f)};
        const float r = rng.range(12.f, 44.f);
        const Colour drop = rgb(150, 4, 10, 0.85f);
        c.fill(circle(at, r), solid(drop));
        for (int s = 0; s < 7; ++s)
            c.fill(circle(at + polar(rng.range(0.f, 360.f), r * rng.range(1.1f, 2.f)), r * rng.range(0.1f, 0.3f)),
                   solid(drop));
        if (at.y < 540.f)
            c.fill(capsule(at, at + Vec{0.f, rng.range(40.f, 140.f)}, r * 0.25f, r * 0.12f), solid(drop));
    }
    return p;
}

// Banner behind the level-up text: a green band of light that swells and
// fades over the loop.
void levelUpFrame(Canvas& c, int frame, int count)
{
    const float pulse = 0.5f - 0.5f * std::cos(frame * 2.f * kPi / count);
    Brush band;
    band.colour = [pulse](Vec p, float inside) {
        const float t = clamp01(inside / 10.f);
        const float shine = std::exp(-std::pow((p.y - 16.f) / 8.f, 2.f));
        Colour col = mix(rgb(30, 90, 30), rgb(110, 220, 90), 0.4f + 0.4f * pulse);
        col = mix(col, rgb(230, 255, 210), 0.35f * shine);
        return withAlpha(col, (0.55f + 0.3f * pulse) * t);
    };
    c.fill(rect(8.f, 6.f, 384.f, 44.f, 20.f), band);
    c.fill(ring({30.f, 28.f}, 17.f, 3.f), tint(rgb(240, 220, 120, 0.9f)));
    std::vector<Vec> star;
    for (int k = 0; k < 10; ++k)
        star.push_back(Vec{30.f, 28.5f} + polar(180.f + k * 36.f + frame * 9.f, k % 2 ? 5.f : 12.f));
    c.fill(polygon(star), solid(rgb(255, 240, 150)));
    for (int k = 0; k < 6; ++k)
    {
        const float x = std::fmod(70.f + k * 60.f + frame * 12.f, 380.f) + 10.f;
        const float y = 12.f + std::fmod(k * 13.f, 30.f);
        const float s = 2.f + 2.f * std::sin(frame + k);
        c.fill(unite(capsule({x - s, y}, {x + s, y}, 0.6f, 0.6f), capsule({x, y - s}, {x, y + s}, 0.6f, 0.6f)),
               tint(rgb(255, 255, 220, 0.8f)));
    }
}
} // namespace

void addHudJobs(std::vector<Job>& jobs, const std::string& data)
{
    const std::string ui = data + "textures/ui/";
    jobs.push_back({"hud/icons", [ui] {
                        saveImage(lives().diffuseImage(), ui + "hud_lives_symbol.png");
                        saveImage(health().diffuseImage(), ui + "hud_health_symbol.png");
                        saveImage(points().diffuseImage(), ui + "hud_points_symbol.png");
                        saveImage(level().diffuseImage(), ui + "hud_xp_symbol.png");
                        saveImage(enemies().diffuseImage(), ui + "hud_enemies_symbol.png");
                        saveImage(barBack().diffuseImage(), ui + "hud_health_bar_back.png");
                        saveImage(bar().diffuseImage(), ui + "hud_health_bar.png");
                        saveImage(barMarks().diffuseImage(), ui + "hud_health_bar_max.png");
                        saveImage(gameOver().diffuseImage(), ui + "hud_game_over.png");
                    }});
    jobs.push_back(
        {"hud/damage", [ui] { saveImage(damageFrame().diffuseImage(), ui + "player_damage_frame_blood.png"); }});
    jobs.push_back({"hud/levelup", [ui] {
                        const AnimationFile file = readAnimation(ui + "hud_xp_up_message.vqa");
                        StripStyle style;
                        style.outline = false;
                        renderStrip(file, style, [&](int i, Canvas& c) { levelUpFrame(c, i, file.frameCount); });
                    }});
}
