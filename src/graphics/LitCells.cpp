/*
 * Draws a picture through the caller's callback in a grid of cells, so that a stretch of the
 * target is shaded with just the lights that can reach it. draw finds the light mask of the cells,
 * joins equal neighbours in a row into one strip, clips to it with the scissor and asks for the
 * program made for that mask. Strips that no light reaches can come from a kept copy lit by
 * ambient and sun alone, which is redrawn when anything it was made from changes. The masks and
 * the lighting rest on what the scene last wrote, so Scene::update has to run before the drawing.
 * drawPiece does the same choice once for a single rectangle, without cells or copy.
 */
#include "LitCells.hpp"

#include "Scene.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <cmath>

namespace
{
// Pixels are clipped by whole pixels and the programs interpolate: a light
// is tested against a cell grown by this much (in pixels of the target).
constexpr float CellMargin = 2.f;

// Compares exactly, with no tolerance: the smallest change of the transform counts as a difference
// and makes stillCopy draw again.
bool sameTransform(const sf::Transform& a, const sf::Transform& b)
{
    const float* p = a.getMatrix();
    const float* q = b.getMatrix();
    for (int i = 0; i < 16; ++i)
        if (p[i] != q[i])
            return false;
    return true;
}

// What the scene last wrote into the programs, with only the lights of the
// mask, in slot order.
ShaderResource::Lighting lightingOf(const Scene& scene, unsigned mask)
{
    const ShaderResource::Lighting& written = scene.getWrittenLighting();
    ShaderResource::Lighting lighting;
    lighting.ambient = written.ambient;
    lighting.sunDirection = written.sunDirection;
    lighting.sunColour = written.sunColour;
    for (std::size_t i = 0; i < written.lightCount; ++i)
    {
        if (!(mask & (1u << i)))
            continue;
        // The count doubles as the next free slot, so the chosen lights close up: mask 101 in
        // binary puts light 0 in slot 0 and light 2 in slot 1.
        const std::size_t slot = lighting.lightCount++;
        lighting.positions[slot] = written.positions[i];
        lighting.colours[slot] = written.colours[i];
        lighting.inverseRanges[slot] = written.inverseRanges[i];
    }
    return lighting;
}
} // namespace

// The still picture lit by the ambient colour and the sun alone, at the
// target's own pixels, and what it was drawn from.
struct LitCells::Copy
{
    sf::RenderTexture picture;
    Still still;
    ShaderResource::Lighting lighting;
    sf::Vector2u size;
    // The view's rotation is not kept, as draw takes another path for a rotated view before it
    // asks for the copy.
    sf::Vector2f centre, extent;
    sf::FloatRect viewport;
};

LitCells::LitCells(ShaderResource& shaders, std::int32_t type) : m_shaders(shaders), m_type(type)
{
}

LitCells::~LitCells() = default;

// Returns the kept picture while target size, view, still and sunlight all match, and otherwise
// draws it again. It reads m_scene unchecked, so the caller must have tested it, as draw does. The
// texture belongs to m_copy and lasts until the copy is replaced. Null means that no render
// texture could be made; draw then shades the unlit strips by program.
const sf::Texture* LitCells::stillCopy(sf::RenderTarget& target, const DrawWith& drawWith, const Still& still) const
{
    const sf::View& view = target.getView();
    // Mask 0 leaves out the point lights, so a moving lamp does not make the copy stale.
    const ShaderResource::Lighting lighting = lightingOf(*m_scene, 0);
    if (m_copy)
    {
        const Copy& c = *m_copy;
        const bool same = c.size == target.getSize() && c.centre == view.getCenter() && c.extent == view.getSize() &&
                          c.viewport == view.getViewport() && c.still.diffuse == still.diffuse &&
                          c.still.normalMap == still.normalMap && c.still.textureRect == still.textureRect &&
                          sameTransform(c.still.transform, still.transform) &&
                          c.still.xNormMultiplier == still.xNormMultiplier && c.still.blendMode == still.blendMode && c.lighting.ambient == lighting.ambient &&
                          c.lighting.sunColour == lighting.sunColour &&
                          c.lighting.sunDirection == lighting.sunDirection;
        if (same)
            return &c.picture.getTexture();
    }
    // A change of target size needs a new texture; for other changes the old one is drawn over.
    if (!m_copy || m_copy->size != target.getSize())
    {
        m_copy.reset(new Copy());
        if (!m_copy->picture.create(target.getSize().x, target.getSize().y))
        {
            // Dropped rather than kept half made, so the next call tries again instead of matching
            // against a copy without a picture.
            m_copy.reset();
            return nullptr;
        }
    }
    Copy& c = *m_copy;
    c.still = still;
    c.lighting = lighting;
    c.size = target.getSize();
    c.centre = view.getCenter();
    c.extent = view.getSize();
    c.viewport = view.getViewport();
    // Its own colours as the program gives them: nothing below shows
    // through an opaque picture anyway.
    c.picture.setView(view);
    c.picture.clear(sf::Color::Transparent);
    const sf::FloatRect world(view.getCenter() - view.getSize() / 2.f, view.getSize());
    // BlendNone stores the program's colour and alpha unmixed. The still's own blend mode is
    // applied later, when draw puts the copy on the target; blending here too would apply it
    // twice.
    drawWith(c.picture, *m_shaders.getLit(m_type, lighting), world, &sf::BlendNone);
    // A render texture must be displayed before its texture is read, or the picture may be
    // incomplete or upside down.
    c.picture.display();
    return &c.picture.getTexture();
}

// Gives a mask where bit i stands for light i of the written lighting, the numbering that
// lightsReaching and lightingOf share.
unsigned LitCells::candidateLights() const
{
    // The lights that can add anything: not black.
    const ShaderResource::Lighting& written = m_scene->getWrittenLighting();
    unsigned candidates = 0;
    for (std::size_t i = 0; i < written.lightCount; ++i)
    {
        const sf::Vector3f& c = written.colours[i];
        if (c.x * c.x + c.y * c.y + c.z * c.z > 0.f)
            candidates |= 1u << i;
    }
    return candidates;
}

// Narrows the candidates to those whose range touches the area. The bits keep their places, so the
// result can go straight to lightingOf.
unsigned LitCells::lightsReaching(const sf::FloatRect& area, unsigned candidates) const
{
    const ShaderResource::Lighting& written = m_scene->getWrittenLighting();
    unsigned mask = 0;
    for (std::size_t i = 0; i < written.lightCount; ++i)
        if ((candidates & (1u << i)) && reaches(written.positions[i], written.inverseRanges[i], area))
            mask |= 1u << i;
    return mask;
}

// Picks one program for the whole piece from the lights reaching its bounds. The scissor is left
// alone, and the callback gets the bounds without the margin.
void LitCells::drawPiece(sf::RenderTarget& target, sf::Shader& own, const sf::FloatRect& bounds,
                         const DrawWith& drawWith) const
{
    const std::int32_t type = m_shaders.typeOf(&own);
    // Without a scene, without lit programs or with a shader that has no type here, the caller's
    // own shader is used as it is.
    if (!m_scene || !m_shaders.isLit() || type < 0)
    {
        drawWith(target, own, bounds, nullptr);
        return;
    }
    // Grown on both sides, hence twice the margin in the size: left 10 and width 100 become left 8
    // and width 104.
    const sf::FloatRect area(bounds.left - CellMargin, bounds.top - CellMargin, bounds.width + 2.f * CellMargin,
                             bounds.height + 2.f * CellMargin);
    drawWith(target, *m_shaders.getLit(type, lightingOf(*m_scene, lightsReaching(area, candidateLights()))), bounds,
             nullptr);
}

// Measures from the light to the nearest point of the area; inside the area's span an axis adds
// nothing, while the height z counts in full. For an area from x = 100 to 150 and a light at x =
// 80 level with it, dx is 20. With z = 20 and a range of 40, reach is (400 + 400) / 1600 = 0.5, so
// the light counts.
bool LitCells::reaches(const sf::Vector3f& light, float inverseRange, const sf::FloatRect& area)
{
    const float dx = std::max({area.left - light.x, 0.f, light.x - (area.left + area.width)});
    const float dy = std::max({area.top - light.y, 0.f, light.y - (area.top + area.height)});
    const float reach = (dx * dx + dy * dy + light.z * light.z) * inverseRange * inverseRange;
    // The program's falloff is 1 - reach, clamped: nothing from 1 on. A
    // little slack, as a light too many costs time and never colour.
    return reach < 1.001f;
}

void LitCells::draw(sf::RenderTarget& target, const DrawWith& drawWith, const Still* still) const
{
    // A copy, not a reference: the target's view is swapped further down and must be put back from
    // this one.
    const sf::View view = target.getView();
    const sf::FloatRect world(view.getCenter() - view.getSize() / 2.f, view.getSize());
    // Under a rotated view the cells would be slanted on the target, which a scissor rectangle
    // cannot follow, so the whole view is drawn with the general program.
    if (!m_scene || !m_shaders.isLit() || view.getRotation() != 0.f)
    {
        drawWith(target, *m_shaders.get(m_type), world, nullptr);
        return;
    }
    const sf::Texture* copy = still ? stillCopy(target, drawWith, *still) : nullptr;
    // Drawn pixel for pixel over the target.
    const sf::Sprite copySprite = copy ? sf::Sprite(*copy) : sf::Sprite();
    const sf::View pixels(sf::FloatRect(0.f, 0.f, static_cast<float>(target.getSize().x),
                                        static_cast<float>(target.getSize().y)));

    // The colours are the same for the whole grid, so black lights are sorted out once here rather
    // than in each cell.
    const unsigned candidates = candidateLights();

    // Cell edges in target pixels, shared by neighbours so every pixel lies
    // in exactly one cell.
    int columnEdges[Columns + 1];
    int rowEdges[Rows + 1];
    float worldColumns[Columns + 1];
    float worldRows[Rows + 1];
    for (unsigned i = 0; i <= Columns; ++i)
    {
        worldColumns[i] = world.left + world.width * static_cast<float>(i) / Columns;
        columnEdges[i] = target.mapCoordsToPixel({worldColumns[i], world.top}).x;
    }
    for (unsigned i = 0; i <= Rows; ++i)
    {
        worldRows[i] = world.top + world.height * static_cast<float>(i) / Rows;
        rowEdges[i] = target.mapCoordsToPixel({world.left, worldRows[i]}).y;
    }
    const sf::IntRect viewport = target.getViewport(view);
    // Turns the pixel margin into world units. A view 1920 wide on a viewport of 960 pixels has 2
    // units to a pixel, giving a margin of 4. It does not fall below CellMargin when zoomed in,
    // and an empty viewport counts as one pixel to avoid dividing by zero.
    const float margin =
        CellMargin * std::max(1.f, std::max(world.width / static_cast<float>(std::max(viewport.width, 1)),
                                             world.height / static_cast<float>(std::max(viewport.height, 1))));

    const int targetHeight = static_cast<int>(target.getSize().y);
    // Plain OpenGL calls act on whichever context is current, and drawing the copy may have left
    // that of its render texture current.
    target.setActive(true);
    glEnable(GL_SCISSOR_TEST);
    for (unsigned row = 0; row < Rows; ++row)
    {
        const float top = worldRows[row] - margin;
        const float height = worldRows[row + 1] - worldRows[row] + 2.f * margin;
        unsigned column = 0;
        while (column < Columns)
        {
            const auto maskOf = [&](unsigned c) {
                return lightsReaching(sf::FloatRect(worldColumns[c] - margin, top,
                                                    worldColumns[c + 1] - worldColumns[c] + 2.f * margin, height),
                                      candidates);
            };
            const unsigned mask = maskOf(column);
            unsigned end = column + 1;
            // Cells with masks 1, 1, 0, 0 give two strips instead of four draws.
            while (end < Columns && maskOf(end) == mask)
                ++end;

            const int left = columnEdges[column], right = columnEdges[end];
            const int bottom = rowEdges[row + 1], upper = rowEdges[row];
            // On a small target several edges can fall on the same pixel; such a strip is empty
            // and is passed over.
            if (right > left && bottom > upper)
            {
                target.setActive(true);
                // The scissor counts from the bottom, the edges from the top. On a target 1080
                // high, rows 100 to 300 start at 1080 - 300 = 780 and are 200 high.
                glScissor(left, targetHeight - bottom, right - left, bottom - upper);
                // The strip handed to the callback overlaps its neighbours by the margin; the
                // scissor cuts the overlap off, so no pixel is blended twice.
                const sf::FloatRect strip(worldColumns[column] - margin, top,
                                          worldColumns[end] - worldColumns[column] + 2.f * margin, height);
                if (copy && mask == 0)
                {
                    // The copy is as large as the target, so it needs a view of one unit to a
                    // pixel. The world view goes back at once for the strips that follow.
                    target.setView(pixels);
                    target.draw(copySprite, sf::RenderStates(still->blendMode));
                    target.setView(view);
                }
                else
                    drawWith(target, *m_shaders.getLit(m_type, lightingOf(*m_scene, mask)), strip, nullptr);
            }
            column = end;
        }
    }
    target.setActive(true);
    // Left on, the last strip's rectangle would clip whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
}
