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
        const std::size_t slot = lighting.lightCount++;
        lighting.positions[slot] = written.positions[i];
        lighting.colours[slot] = written.colours[i];
        lighting.inverseRanges[slot] = written.inverseRanges[i];
    }
    return lighting;
}
} // namespace

namespace
{
// Pictures of the copies of rooms left, for the next room's copies: making
// one at the window's size is a good part of a room's first frame.
std::vector<std::unique_ptr<sf::RenderTexture>>& sparePictures()
{
    static std::vector<std::unique_ptr<sf::RenderTexture>> spare;
    return spare;
}

constexpr std::size_t SparePicturesKept = 2;

std::unique_ptr<sf::RenderTexture> takePicture(sf::Vector2u size)
{
    std::vector<std::unique_ptr<sf::RenderTexture>>& spare = sparePictures();
    for (auto it = spare.begin(); it != spare.end(); ++it)
        if ((*it)->getSize() == size)
        {
            std::unique_ptr<sf::RenderTexture> picture = std::move(*it);
            spare.erase(it);
            return picture;
        }
    std::unique_ptr<sf::RenderTexture> picture(new sf::RenderTexture());
    if (!picture->create(size.x, size.y))
        return nullptr;
    return picture;
}
} // namespace

// The still picture lit by the ambient colour and the sun alone, at the
// target's own pixels, and what it was drawn from.
struct LitCells::Copy
{
    std::unique_ptr<sf::RenderTexture> picture;
    Still still;
    ShaderResource::Lighting lighting;
    sf::Vector2u size;
    sf::Vector2f centre, extent;
    sf::FloatRect viewport;

    ~Copy()
    {
        std::vector<std::unique_ptr<sf::RenderTexture>>& spare = sparePictures();
        if (picture && spare.size() < SparePicturesKept)
            spare.push_back(std::move(picture));
    }
};

LitCells::LitCells(ShaderResource& shaders, std::int32_t type) : m_shaders(shaders), m_type(type)
{
}

LitCells::~LitCells() = default;

void LitCells::forgetSparePictures()
{
    sparePictures().clear();
}

const sf::Texture* LitCells::stillCopy(sf::RenderTarget& target, const DrawWith& drawWith, const Still& still) const
{
    // A room's first frame draws its picture lit without the copy: making
    // one would make the player wait longer for it. The next frame makes it.
    if (!m_copy && !m_copyDue)
    {
        m_copyDue = true;
        return nullptr;
    }
    const sf::View& view = target.getView();
    const ShaderResource::Lighting lighting = lightingOf(*m_scene, 0);
    if (m_copy)
    {
        const Copy& c = *m_copy;
        const bool same = c.size == target.getSize() && c.centre == view.getCenter() && c.extent == view.getSize() &&
                          c.viewport == view.getViewport() && c.still.diffuse == still.diffuse &&
                          c.still.normalMap == still.normalMap && c.still.textureRect == still.textureRect &&
                          sameTransform(c.still.transform, still.transform) &&
                          c.still.xNormMultiplier == still.xNormMultiplier && c.still.blendMode == still.blendMode &&
                          c.still.layer == still.layer && c.lighting.ambient == lighting.ambient &&
                          c.lighting.sunColour == lighting.sunColour &&
                          c.lighting.sunDirection == lighting.sunDirection;
        if (same)
            return &c.picture->getTexture();
    }
    if (!m_copy || m_copy->size != target.getSize())
    {
        m_copy.reset(new Copy());
        m_copy->picture = takePicture(target.getSize());
        if (!m_copy->picture)
        {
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
    // through an opaque picture anyway. A layer's tiles are blended onto
    // the clear picture as onto the room, so its gaps stay clear.
    c.picture->setView(view);
    c.picture->clear(sf::Color::Transparent);
    const sf::FloatRect world(view.getCenter() - view.getSize() / 2.f, view.getSize());
    drawWith(*c.picture, *m_shaders.getLit(m_type, lighting), world, still.layer ? nullptr : &sf::BlendNone);
    c.picture->display();
    return &c.picture->getTexture();
}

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

unsigned LitCells::lightsReaching(const sf::FloatRect& area, unsigned candidates) const
{
    const ShaderResource::Lighting& written = m_scene->getWrittenLighting();
    unsigned mask = 0;
    for (std::size_t i = 0; i < written.lightCount; ++i)
        if ((candidates & (1u << i)) && reaches(written.positions[i], written.inverseRanges[i], area))
            mask |= 1u << i;
    return mask;
}

void LitCells::drawPiece(sf::RenderTarget& target, sf::Shader& own, const sf::FloatRect& bounds,
                         const DrawWith& drawWith) const
{
    const std::int32_t type = m_shaders.typeOf(&own);
    if (!m_scene || !m_shaders.isLit() || type < 0)
    {
        drawWith(target, own, bounds, nullptr);
        return;
    }
    const sf::FloatRect area(bounds.left - CellMargin, bounds.top - CellMargin, bounds.width + 2.f * CellMargin,
                             bounds.height + 2.f * CellMargin);
    drawWith(target, *m_shaders.getLit(type, lightingOf(*m_scene, lightsReaching(area, candidateLights()))), bounds,
             nullptr);
}

bool LitCells::reaches(const sf::Vector3f& light, float inverseRange, const sf::FloatRect& area)
{
    const float dx = std::max({area.left - light.x, 0.f, light.x - (area.left + area.width)});
    const float dy = std::max({area.top - light.y, 0.f, light.y - (area.top + area.height)});
    const float reach = (dx * dx + dy * dy + light.z * light.z) * inverseRange * inverseRange;
    // The program's falloff is 1 - reach, clamped: nothing from 1 on. A
    // little slack, as a light too many costs time and never colour.
    return reach < 1.001f;
}

void LitCells::gridOf(const sf::RenderTarget& target, Grid& grid) const
{
    const sf::View& view = target.getView();
    const sf::FloatRect world(view.getCenter() - view.getSize() / 2.f, view.getSize());
    // Cell edges in target pixels, shared by neighbours so every pixel lies
    // in exactly one cell; the world at those pixels.
    for (unsigned i = 0; i <= Columns; ++i)
    {
        grid.columns[i] =
            target.mapCoordsToPixel({world.left + world.width * static_cast<float>(i) / Columns, world.top}).x;
        grid.worldColumns[i] = target.mapPixelToCoords({grid.columns[i], 0}).x;
    }
    for (unsigned i = 0; i <= Rows; ++i)
    {
        grid.rows[i] = target.mapCoordsToPixel({world.left, world.top + world.height * static_cast<float>(i) / Rows}).y;
        grid.worldRows[i] = target.mapPixelToCoords({0, grid.rows[i]}).y;
    }
    const sf::IntRect viewport = target.getViewport(view);
    grid.margin =
        CellMargin * std::max(1.f, std::max(world.width / static_cast<float>(std::max(viewport.width, 1)),
                                             world.height / static_cast<float>(std::max(viewport.height, 1))));
}

void LitCells::strips(const Grid& grid, std::vector<Strip>& out) const
{
    out.clear();
    const unsigned candidates = candidateLights();
    const float margin = grid.margin;
    for (unsigned row = 0; row < Rows; ++row)
    {
        const float top = grid.worldRows[row] - margin;
        const float height = grid.worldRows[row + 1] - grid.worldRows[row] + 2.f * margin;
        unsigned column = 0;
        while (column < Columns)
        {
            const auto maskOf = [&](unsigned c) {
                return lightsReaching(sf::FloatRect(grid.worldColumns[c] - margin, top,
                                                    grid.worldColumns[c + 1] - grid.worldColumns[c] + 2.f * margin,
                                                    height),
                                      candidates);
            };
            const unsigned mask = maskOf(column);
            unsigned end = column + 1;
            while (end < Columns && maskOf(end) == mask)
                ++end;
            if (grid.columns[end] > grid.columns[column] && grid.rows[row + 1] > grid.rows[row])
                out.push_back({mask, row, column, end});
            column = end;
        }
    }
}

void LitCells::draw(sf::RenderTarget& target, const DrawWith& drawWith, const Still* still) const
{
    const sf::View view = target.getView();
    const sf::FloatRect world(view.getCenter() - view.getSize() / 2.f, view.getSize());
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

    Grid grid;
    gridOf(target, grid);
    strips(grid, m_strips);
    const int targetHeight = static_cast<int>(target.getSize().y);
    target.setActive(true);
    glEnable(GL_SCISSOR_TEST);
    for (const Strip& strip : m_strips)
    {
        const int left = grid.columns[strip.first], right = grid.columns[strip.end];
        const int upper = grid.rows[strip.row], bottom = grid.rows[strip.row + 1];
        target.setActive(true);
        glScissor(left, targetHeight - bottom, right - left, bottom - upper);
        if (copy && strip.mask == 0)
        {
            target.setView(pixels);
            target.draw(copySprite, sf::RenderStates(still->layer ? sf::BlendMode(sf::BlendMode::One,
                                                                                  sf::BlendMode::OneMinusSrcAlpha)
                                                                  : still->blendMode));
            target.setView(view);
        }
        else
        {
            const sf::FloatRect shown(grid.worldColumns[strip.first], grid.worldRows[strip.row],
                                      grid.worldColumns[strip.end] - grid.worldColumns[strip.first],
                                      grid.worldRows[strip.row + 1] - grid.worldRows[strip.row]);
            drawWith(target, *m_shaders.getLit(m_type, lightingOf(*m_scene, strip.mask)), shown, nullptr);
        }
    }
    target.setActive(true);
    glDisable(GL_SCISSOR_TEST);
}

bool LitCells::rectangleOf(const sf::Vertex* quad, Rectangle& out)
{
    float left = quad[0].position.x, right = left, top = quad[0].position.y, bottom = top;
    for (int i = 1; i < 4; ++i)
    {
        left = std::min(left, quad[i].position.x);
        right = std::max(right, quad[i].position.x);
        top = std::min(top, quad[i].position.y);
        bottom = std::max(bottom, quad[i].position.y);
    }
    // Each corner once, one colour.
    const sf::Vertex* corners[4] = {nullptr, nullptr, nullptr, nullptr}; // tl, tr, bl, br
    for (int i = 0; i < 4; ++i)
    {
        const sf::Vector2f& p = quad[i].position;
        const bool atLeft = p.x == left, atRight = p.x == right, atTop = p.y == top, atBottom = p.y == bottom;
        if (!(atLeft || atRight) || !(atTop || atBottom) || quad[i].color != quad[0].color)
            return false;
        const int corner = (atLeft ? 0 : 1) + (atTop ? 0 : 2);
        if (corners[corner])
            return false;
        corners[corner] = &quad[i];
    }
    const float width = right - left, height = bottom - top;
    out.area = sf::FloatRect(left, top, width, height);
    out.colour = quad[0].color;
    out.texCoords = corners[0]->texCoords;
    out.texPerX = width > 0.f ? (corners[1]->texCoords - corners[0]->texCoords) / width : sf::Vector2f();
    out.texPerY = height > 0.f ? (corners[2]->texCoords - corners[0]->texCoords) / height : sf::Vector2f();
    // The picture must run straight along the sides (not skewed in its quad).
    const sf::Vector2f last = out.texCoords + out.texPerX * width + out.texPerY * height;
    return std::fabs(last.x - corners[3]->texCoords.x) < 1e-3f && std::fabs(last.y - corners[3]->texCoords.y) < 1e-3f;
}

void LitCells::appendCut(const Rectangle& rectangle, const sf::FloatRect& cut, std::vector<sf::Vertex>& out)
{
    const sf::FloatRect& a = rectangle.area;
    const float left = std::max(a.left, cut.left);
    const float right = std::min(a.left + a.width, cut.left + cut.width);
    const float top = std::max(a.top, cut.top);
    const float bottom = std::min(a.top + a.height, cut.top + cut.height);
    if (!(left < right && top < bottom))
        return;
    const auto at = [&](float x, float y) {
        return sf::Vertex(sf::Vector2f(x, y), rectangle.colour,
                          rectangle.texCoords + rectangle.texPerX * (x - a.left) + rectangle.texPerY * (y - a.top));
    };
    out.push_back(at(left, top));
    out.push_back(at(right, top));
    out.push_back(at(right, bottom));
    out.push_back(at(left, bottom));
}

void LitCells::drawQuads(sf::RenderTarget& target, const sf::RenderStates& states, const std::vector<Quads>& sets,
                         const Prepare& prepare, const Still* still) const
{
    const auto drawSets = [&](sf::RenderTarget& into, sf::Shader& program, const sf::BlendMode* blend) {
        sf::RenderStates drawn = states;
        drawn.shader = &program;
        if (blend)
            drawn.blendMode = *blend;
        for (std::size_t i = 0; i < sets.size(); ++i)
        {
            if (sets[i].count == 0)
                continue;
            prepare(program, i);
            drawn.texture = sets[i].texture;
            into.draw(sets[i].vertices, sets[i].count, sf::Quads, drawn);
        }
    };
    const DrawWith whole = [&](sf::RenderTarget& into, sf::Shader& program, const sf::FloatRect&,
                               const sf::BlendMode* blend) { drawSets(into, program, blend); };

    const sf::View view = target.getView();
    // Upright pictures only: no turn or shear on the way to the target.
    const float* m = states.transform.getMatrix();
    bool upright = m[1] == 0.f && m[4] == 0.f && view.getRotation() == 0.f;
    m_rectangles.resize(sets.size());
    for (std::size_t i = 0; i < sets.size() && upright && m_scene && m_shaders.isLit(); ++i)
    {
        m_rectangles[i].clear();
        for (std::size_t q = 0; q + 4 <= sets[i].count && upright; q += 4)
        {
            Rectangle rectangle;
            upright = rectangleOf(sets[i].vertices + q, rectangle);
            m_rectangles[i].push_back(rectangle);
        }
    }
    if (!upright || !m_scene || !m_shaders.isLit())
    {
        draw(target, whole, still);
        return;
    }

    const sf::Texture* copy = still ? stillCopy(target, whole, *still) : nullptr;
    Grid grid;
    gridOf(target, grid);
    strips(grid, m_strips);
    // The strips of one light set together.
    std::stable_sort(m_strips.begin(), m_strips.end(),
                     [](const Strip& a, const Strip& b) { return a.mask < b.mask; });
    const sf::Transform toLocal = states.transform.getInverse();
    const sf::View pixels(sf::FloatRect(0.f, 0.f, static_cast<float>(target.getSize().x),
                                        static_cast<float>(target.getSize().y)));
    // A layer's picture already holds its colours times their opacity.
    const sf::BlendMode premultiplied(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha);
    // Where a point of the quads lands in the target, in pixels.
    const sf::IntRect viewport = target.getViewport(view);
    sf::Transform toPixels;
    toPixels.translate(static_cast<float>(viewport.left) + static_cast<float>(viewport.width) / 2.f,
                       static_cast<float>(viewport.top) + static_cast<float>(viewport.height) / 2.f);
    toPixels.scale(static_cast<float>(viewport.width) / 2.f, -static_cast<float>(viewport.height) / 2.f);
    toPixels *= view.getTransform() * states.transform;
    for (std::size_t first = 0; first < m_strips.size();)
    {
        const unsigned mask = m_strips[first].mask;
        std::size_t end = first;
        while (end < m_strips.size() && m_strips[end].mask == mask)
            ++end;
        const auto cutTo = [&](std::size_t set) {
            m_drawn.clear();
            for (std::size_t s = first; s < end; ++s)
            {
                const Strip& strip = m_strips[s];
                const sf::FloatRect cut = toLocal.transformRect(
                    sf::FloatRect(grid.worldColumns[strip.first], grid.worldRows[strip.row],
                                  grid.worldColumns[strip.end] - grid.worldColumns[strip.first],
                                  grid.worldRows[strip.row + 1] - grid.worldRows[strip.row]));
                for (const Rectangle& rectangle : m_rectangles[set])
                    appendCut(rectangle, cut, m_drawn);
            }
        };

        if (copy && mask == 0 && still->layer)
        {
            // The tiles lit once, pixel for pixel, only where they lie.
            sf::RenderStates copied(premultiplied);
            copied.transform = states.transform;
            copied.texture = copy;
            // All the sets' tiles in one draw: they share the copy.
            std::vector<sf::Vertex> tiles;
            for (std::size_t i = 0; i < sets.size(); ++i)
            {
                cutTo(i);
                tiles.insert(tiles.end(), m_drawn.begin(), m_drawn.end());
            }
            for (sf::Vertex& vertex : tiles)
            {
                vertex.texCoords = toPixels.transformPoint(vertex.position);
                vertex.color = sf::Color::White;
            }
            if (!tiles.empty())
                target.draw(tiles.data(), tiles.size(), sf::Quads, copied);
        }
        else if (copy && mask == 0)
        {
            // The picture lit once, pixel for pixel.
            m_drawn.clear();
            for (std::size_t s = first; s < end; ++s)
            {
                const Strip& strip = m_strips[s];
                const float l = static_cast<float>(grid.columns[strip.first]);
                const float r = static_cast<float>(grid.columns[strip.end]);
                const float t = static_cast<float>(grid.rows[strip.row]);
                const float b = static_cast<float>(grid.rows[strip.row + 1]);
                m_drawn.push_back(sf::Vertex({l, t}, {l, t}));
                m_drawn.push_back(sf::Vertex({r, t}, {r, t}));
                m_drawn.push_back(sf::Vertex({r, b}, {r, b}));
                m_drawn.push_back(sf::Vertex({l, b}, {l, b}));
            }
            target.setView(pixels);
            sf::RenderStates copied(still->blendMode);
            copied.texture = copy;
            target.draw(m_drawn.data(), m_drawn.size(), sf::Quads, copied);
            target.setView(view);
        }
        else
        {
            sf::Shader& program = *m_shaders.getLit(m_type, lightingOf(*m_scene, mask));
            sf::RenderStates drawn = states;
            drawn.shader = &program;
            for (std::size_t i = 0; i < sets.size(); ++i)
            {
                cutTo(i);
                if (m_drawn.empty())
                    continue;
                prepare(program, i);
                drawn.texture = sets[i].texture;
                target.draw(m_drawn.data(), m_drawn.size(), sf::Quads, drawn);
            }
        }
        first = end;
    }
}
