#include "LitCells.hpp"

#include "Scene.hpp"

#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <cmath>

namespace
{
// Pixels are clipped by whole pixels and the programs interpolate: a light
// is tested against a cell grown by this much (in pixels of the target).
constexpr float CellMargin = 2.f;

ShaderResource::Lighting lightingOf(const Scene& scene, unsigned mask)
{
    ShaderResource::Lighting lighting;
    lighting.ambient = scene.getAmbientColour();
    lighting.sunDirection = scene.getSunDirection();
    lighting.sunColour = scene.getSun().getColour();
    const std::vector<Light>& lights = scene.getLights();
    for (std::size_t i = 0; i < lights.size() && i < ShaderResource::LightSlots; ++i)
    {
        if (!(mask & (1u << i)))
            continue;
        const std::size_t slot = lighting.lightCount++;
        lighting.positions[slot] = lights[i].getPosition();
        lighting.colours[slot] = lights[i].getColour();
        lighting.inverseRanges[slot] = lights[i].getInverseRange();
    }
    return lighting;
}
} // namespace

bool LitCells::reaches(const sf::Vector3f& light, float inverseRange, const sf::FloatRect& area)
{
    const float dx = std::max({area.left - light.x, 0.f, light.x - (area.left + area.width)});
    const float dy = std::max({area.top - light.y, 0.f, light.y - (area.top + area.height)});
    const float reach = (dx * dx + dy * dy + light.z * light.z) * inverseRange * inverseRange;
    // The program's falloff is 1 - reach, clamped: nothing from 1 on. A
    // little slack, as a light too many costs time and never colour.
    return reach < 1.001f;
}

void LitCells::draw(sf::RenderTarget& target, const DrawWith& drawWith) const
{
    const sf::View& view = target.getView();
    const sf::FloatRect world(view.getCenter() - view.getSize() / 2.f, view.getSize());
    if (!m_scene || !m_shaders.isLit() || view.getRotation() != 0.f)
    {
        drawWith(*m_shaders.get(m_type), world);
        return;
    }

    // The lights that can add anything: the first six, not black.
    const std::vector<Light>& lights = m_scene->getLights();
    unsigned candidates = 0;
    for (std::size_t i = 0; i < lights.size() && i < ShaderResource::LightSlots; ++i)
    {
        const sf::Vector3f& c = lights[i].getColour();
        if (c.x * c.x + c.y * c.y + c.z * c.z > 0.f)
            candidates |= 1u << i;
    }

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
    const float margin =
        CellMargin * std::max(1.f, std::max(world.width / static_cast<float>(std::max(viewport.width, 1)),
                                             world.height / static_cast<float>(std::max(viewport.height, 1))));

    const int targetHeight = static_cast<int>(target.getSize().y);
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
                const sf::FloatRect cell(worldColumns[c] - margin, top,
                                         worldColumns[c + 1] - worldColumns[c] + 2.f * margin, height);
                unsigned mask = 0;
                for (std::size_t i = 0; i < ShaderResource::LightSlots; ++i)
                    if ((candidates & (1u << i)) && reaches(lights[i].getPosition(), lights[i].getInverseRange(), cell))
                        mask |= 1u << i;
                return mask;
            };
            const unsigned mask = maskOf(column);
            unsigned end = column + 1;
            while (end < Columns && maskOf(end) == mask)
                ++end;

            const int left = columnEdges[column], right = columnEdges[end];
            const int bottom = rowEdges[row + 1], upper = rowEdges[row];
            if (right > left && bottom > upper)
            {
                target.setActive(true);
                glScissor(left, targetHeight - bottom, right - left, bottom - upper);
                const sf::FloatRect strip(worldColumns[column] - margin, top,
                                          worldColumns[end] - worldColumns[column] + 2.f * margin, height);
                drawWith(*m_shaders.getLit(m_type, lightingOf(*m_scene, mask)), strip);
            }
            column = end;
        }
    }
    target.setActive(true);
    glDisable(GL_SCISSOR_TEST);
}
