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

// A size the driver refused a picture of once is not asked for again: the
// cells are lit directly instead of the driver being asked every frame.
sf::Vector2u& refusedSize()
{
    static sf::Vector2u size;
    return size;
}

std::unique_ptr<sf::RenderTexture> takePicture(sf::Vector2u size)
{
    if (size == refusedSize())
        return nullptr;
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
    {
        refusedSize() = size;
        return nullptr;
    }
    return picture;
}

// Lays the copy's pixels as they are. The graphics library's own drawing
// without a program multiplies them by the vertices' white: the same colours,
// but the software rasterizer takes about a fifth longer over it.
sf::Shader* copyProgram()
{
    static std::unique_ptr<sf::Shader> program;
    if (!program)
    {
        program.reset(new sf::Shader());
        if (!program->loadFromMemory("#version 120\n"
                                     "uniform sampler2D u_copy;\n"
                                     "void main() { gl_FragColor = texture2D(u_copy, gl_TexCoord[0].xy); }\n",
                                     sf::Shader::Fragment))
            return nullptr;
        program->setUniform("u_copy", sf::Shader::CurrentTexture);
    }
    return program->getNativeHandle() ? program.get() : nullptr;
}
} // namespace

// The still picture, each cell lit as it last was into it, at the target's
// own pixels, and what it was drawn from.
struct LitCells::Copy
{
    std::unique_ptr<sf::RenderTexture> picture;
    Still still;
    sf::Vector2u size;
    sf::Vector2f centre, extent;
    sf::FloatRect viewport;
    std::vector<CellLight> held; // per cell, row by row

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
    refusedSize() = sf::Vector2u();
}

LitCells::Copy* LitCells::copyFor(const sf::RenderTarget& target, const Still& still) const
{
    if (!m_copy)
        return nullptr;
    const Copy& c = *m_copy;
    const sf::View& view = target.getView();
    const bool same = c.size == target.getSize() && c.centre == view.getCenter() && c.extent == view.getSize()
                      && c.viewport == view.getViewport() && c.still.diffuse == still.diffuse
                      && c.still.normalMap == still.normalMap && c.still.textureRect == still.textureRect
                      && sameTransform(c.still.transform, still.transform)
                      && c.still.xNormMultiplier == still.xNormMultiplier && c.still.blendMode == still.blendMode
                      && c.still.layer == still.layer;
    return same ? m_copy.get() : nullptr;
}

void LitCells::chooseWays(const sf::RenderTarget& target, const Still& still, const std::vector<unsigned>& masks) const
{
    m_lights.resize(Cells);
    for (unsigned i = 0; i < Cells; ++i)
    {
        m_lights[i].known = true;
        m_lights[i].lighting = lightingOf(*m_scene, masks[i]);
    }
    if (m_shown.size() != Cells)
        m_shown.assign(Cells, CellLight());
    Copy* copy = copyFor(target, still);
    if (!copy && m_copy)
        m_copy->held.assign(Cells, CellLight()); // drawn from something else now
    m_ways.assign(Cells, Way::Lit);
    bool relight = false;
    for (unsigned i = 0; i < Cells; ++i)
    {
        const ShaderResource::Lighting& now = m_lights[i].lighting;
        if (copy && copy->held[i].known && copy->held[i].lighting.sameAs(now))
            m_ways[i] = Way::FromCopy;
        else if (m_shown[i].known && m_shown[i].lighting.sameAs(now))
        {
            // Its lights stayed as they were for a frame: worth a copy.
            m_ways[i] = Way::Relight;
            relight = true;
        }
    }
    m_shown.swap(m_lights);

    // A room's first frame never gets here: nothing was shown before it, so
    // the player does not wait for the copy to be made.
    if (relight && !copy)
    {
        if (!m_copy || m_copy->size != target.getSize())
        {
            m_copy.reset(new Copy());
            m_copy->picture = takePicture(target.getSize());
            if (!m_copy->picture)
            {
                m_copy.reset();
                m_ways.assign(Cells, Way::Lit);
                return;
            }
        }
        Copy& c = *m_copy;
        const sf::View& view = target.getView();
        c.still = still;
        c.size = target.getSize();
        c.centre = view.getCenter();
        c.extent = view.getSize();
        c.viewport = view.getViewport();
        c.held.assign(Cells, CellLight());
        c.picture->setView(view);
    }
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
    grid.margin = CellMargin
                  * std::max(1.f, std::max(world.width / static_cast<float>(std::max(viewport.width, 1)),
                                           world.height / static_cast<float>(std::max(viewport.height, 1))));
}

void LitCells::cellMasks(const Grid& grid, std::vector<unsigned>& out) const
{
    out.resize(Cells);
    const unsigned candidates = candidateLights();
    const float margin = grid.margin;
    for (unsigned row = 0; row < Rows; ++row)
    {
        const float top = grid.worldRows[row] - margin;
        const float height = grid.worldRows[row + 1] - grid.worldRows[row] + 2.f * margin;
        for (unsigned column = 0; column < Columns; ++column)
            out[row * Columns + column] = lightsReaching(
                sf::FloatRect(grid.worldColumns[column] - margin, top,
                              grid.worldColumns[column + 1] - grid.worldColumns[column] + 2.f * margin, height),
                candidates);
    }
}

void LitCells::strips(const Grid& grid, const std::vector<unsigned>& masks, const std::vector<Way>* ways,
                      std::vector<Strip>& out)
{
    out.clear();
    for (unsigned row = 0; row < Rows; ++row)
    {
        const auto wayOf = [&](unsigned column) { return ways ? (*ways)[row * Columns + column] : Way::Lit; };
        // Cells laid from the copy join whatever lights reach them.
        const auto maskOf = [&](unsigned column) {
            return wayOf(column) == Way::FromCopy ? 0u : masks[row * Columns + column];
        };
        unsigned column = 0;
        while (column < Columns)
        {
            const unsigned mask = maskOf(column);
            const Way way = wayOf(column);
            unsigned end = column + 1;
            while (end < Columns && maskOf(end) == mask && wayOf(end) == way)
                ++end;
            if (grid.columns[end] > grid.columns[column] && grid.rows[row + 1] > grid.rows[row])
                out.push_back({mask, row, column, end, way});
            column = end;
        }
    }
}

void LitCells::draw(sf::RenderTarget& target, const DrawWith& drawWith) const
{
    const sf::View view = target.getView();
    const sf::FloatRect world(view.getCenter() - view.getSize() / 2.f, view.getSize());
    if (!m_scene || !m_shaders.isLit() || view.getRotation() != 0.f)
    {
        drawWith(target, *m_shaders.get(m_type), world, nullptr);
        return;
    }
    Grid grid;
    gridOf(target, grid);
    cellMasks(grid, m_masks);
    strips(grid, m_masks, nullptr, m_strips);
    const int targetHeight = static_cast<int>(target.getSize().y);
    target.setActive(true);
    glEnable(GL_SCISSOR_TEST);
    for (const Strip& strip : m_strips)
    {
        const int left = grid.columns[strip.first], right = grid.columns[strip.end];
        const int upper = grid.rows[strip.row], bottom = grid.rows[strip.row + 1];
        target.setActive(true);
        glScissor(left, targetHeight - bottom, right - left, bottom - upper);
        const sf::FloatRect shown(grid.worldColumns[strip.first], grid.worldRows[strip.row],
                                  grid.worldColumns[strip.end] - grid.worldColumns[strip.first],
                                  grid.worldRows[strip.row + 1] - grid.worldRows[strip.row]);
        drawWith(target, *m_shaders.getLit(m_type, lightingOf(*m_scene, strip.mask)), shown, nullptr);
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

// What one drawQuads call works with, worked out once for its helpers.
struct LitCells::QuadsPass
{
    sf::RenderTarget& target;
    const sf::RenderStates& states;
    const std::vector<Quads>& sets;
    const Prepare& prepare;
    const Still* still;
    sf::View view;
    Grid grid;
    sf::Transform toLocal;  // from the world to the quads' own coordinates
    sf::View pixels;        // the target's pixels, one world unit each
    sf::Transform toPixels; // from the quads' coordinates to target pixels
};

void LitCells::drawQuads(sf::RenderTarget& target, const sf::RenderStates& states, const std::vector<Quads>& sets,
                         const Prepare& prepare, const Still* still) const
{
    const sf::View view = target.getView();
    if (!m_scene || !m_shaders.isLit() || !uprightRectangles(states, view, sets))
    {
        drawWhole(target, states, sets, prepare);
        return;
    }

    QuadsPass pass{target,
                   states,
                   sets,
                   prepare,
                   still,
                   view,
                   Grid(),
                   states.transform.getInverse(),
                   sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(target.getSize().x),
                                          static_cast<float>(target.getSize().y))),
                   sf::Transform()};
    gridOf(target, pass.grid);
    cellMasks(pass.grid, m_masks);
    if (still)
        chooseWays(target, *still, m_masks);
    strips(pass.grid, m_masks, still ? &m_ways : nullptr, m_strips);
    // The strips of one light set together, each way apart.
    std::stable_sort(m_strips.begin(), m_strips.end(),
                     [](const Strip& a, const Strip& b) { return a.way != b.way ? a.way < b.way : a.mask < b.mask; });
    // Where a point of the quads lands in the target, in pixels.
    const sf::IntRect viewport = target.getViewport(view);
    pass.toPixels.translate(static_cast<float>(viewport.left) + static_cast<float>(viewport.width) / 2.f,
                            static_cast<float>(viewport.top) + static_cast<float>(viewport.height) / 2.f);
    pass.toPixels.scale(static_cast<float>(viewport.width) / 2.f, -static_cast<float>(viewport.height) / 2.f);
    pass.toPixels *= view.getTransform() * states.transform;

    relightCopy(pass);
    const sf::Texture* copy = m_copy && still ? &m_copy->picture->getTexture() : nullptr;
    for (std::size_t first = 0; first < m_strips.size();)
    {
        // Relit strips are laid from the copy with the others.
        const bool fromCopy = m_strips[first].way != Way::Lit;
        std::size_t end = first;
        while (end < m_strips.size() && (fromCopy ? m_strips[end].way != Way::Lit : sameGroup(first, end)))
            ++end;
        if (fromCopy)
            layFromCopy(pass, *copy, first, end);
        else
            drawLit(pass, target, first, end, nullptr);
        first = end;
    }
}

bool LitCells::uprightRectangles(const sf::RenderStates& states, const sf::View& view,
                                 const std::vector<Quads>& sets) const
{
    // Upright pictures only: no turn or shear on the way to the target.
    const float* m = states.transform.getMatrix();
    bool upright = m[1] == 0.f && m[4] == 0.f && view.getRotation() == 0.f;
    m_rectangles.resize(sets.size());
    for (std::size_t i = 0; i < sets.size() && upright; ++i)
    {
        m_rectangles[i].clear();
        for (std::size_t q = 0; q + 4 <= sets[i].count && upright; q += 4)
        {
            Rectangle rectangle;
            upright = rectangleOf(sets[i].vertices + q, rectangle);
            m_rectangles[i].push_back(rectangle);
        }
    }
    return upright;
}

void LitCells::drawWhole(sf::RenderTarget& target, const sf::RenderStates& states, const std::vector<Quads>& sets,
                         const Prepare& prepare) const
{
    draw(target, [&](sf::RenderTarget& into, sf::Shader& program, const sf::FloatRect&, const sf::BlendMode* blend) {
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
    });
}

bool LitCells::sameGroup(std::size_t a, std::size_t b) const
{
    return m_strips[a].way == m_strips[b].way && m_strips[a].mask == m_strips[b].mask;
}

void LitCells::pixelRectangles(const QuadsPass& pass, std::size_t first, std::size_t end, sf::Color colour) const
{
    m_drawn.clear();
    for (std::size_t s = first; s < end; ++s)
    {
        const Strip& strip = m_strips[s];
        const float l = static_cast<float>(pass.grid.columns[strip.first]);
        const float r = static_cast<float>(pass.grid.columns[strip.end]);
        const float t = static_cast<float>(pass.grid.rows[strip.row]);
        const float b = static_cast<float>(pass.grid.rows[strip.row + 1]);
        m_drawn.push_back(sf::Vertex({l, t}, colour, {l, t}));
        m_drawn.push_back(sf::Vertex({r, t}, colour, {r, t}));
        m_drawn.push_back(sf::Vertex({r, b}, colour, {r, b}));
        m_drawn.push_back(sf::Vertex({l, b}, colour, {l, b}));
    }
}

void LitCells::cutTo(const QuadsPass& pass, std::size_t set, std::size_t first, std::size_t end) const
{
    const Grid& grid = pass.grid;
    m_drawn.clear();
    for (std::size_t s = first; s < end; ++s)
    {
        const Strip& strip = m_strips[s];
        const sf::FloatRect cut =
            pass.toLocal.transformRect(sf::FloatRect(grid.worldColumns[strip.first], grid.worldRows[strip.row],
                                                     grid.worldColumns[strip.end] - grid.worldColumns[strip.first],
                                                     grid.worldRows[strip.row + 1] - grid.worldRows[strip.row]));
        for (const Rectangle& rectangle : m_rectangles[set])
            appendCut(rectangle, cut, m_drawn);
    }
}

void LitCells::drawLit(const QuadsPass& pass, sf::RenderTarget& into, std::size_t first, std::size_t end,
                       const sf::BlendMode* blend) const
{
    sf::Shader& program = *m_shaders.getLit(m_type, lightingOf(*m_scene, m_strips[first].mask));
    sf::RenderStates drawn = pass.states;
    drawn.shader = &program;
    if (blend)
        drawn.blendMode = *blend;
    for (std::size_t i = 0; i < pass.sets.size(); ++i)
    {
        cutTo(pass, i, first, end);
        if (m_drawn.empty())
            continue;
        pass.prepare(program, i);
        drawn.texture = pass.sets[i].texture;
        into.draw(m_drawn.data(), m_drawn.size(), sf::Quads, drawn);
    }
}

void LitCells::relightCopy(const QuadsPass& pass) const
{
    // Cells whose lights stayed as they were are lit into the copy first.
    bool relit = false;
    for (std::size_t first = 0; first < m_strips.size();)
    {
        std::size_t end = first;
        while (end < m_strips.size() && sameGroup(first, end))
            ++end;
        if (m_strips[first].way == Way::Relight)
        {
            sf::RenderTexture& picture = *m_copy->picture;
            if (pass.still->layer)
            {
                // Its gaps stay clear, as on the room they let what lies below show.
                pixelRectangles(pass, first, end, sf::Color::Transparent);
                picture.setView(pass.pixels);
                picture.draw(m_drawn.data(), m_drawn.size(), sf::Quads, sf::RenderStates(sf::BlendNone));
                picture.setView(pass.view);
            }
            // Its own colours as the program gives them: nothing below shows
            // through an opaque picture anyway. A layer's tiles are blended
            // onto the clear picture as onto the room.
            drawLit(pass, picture, first, end, pass.still->layer ? nullptr : &sf::BlendNone);
            for (std::size_t s = first; s < end; ++s)
                for (unsigned column = m_strips[s].first; column < m_strips[s].end; ++column)
                {
                    const unsigned cell = m_strips[s].row * Columns + column;
                    m_copy->held[cell] = m_shown[cell];
                }
            relit = true;
        }
        first = end;
    }
    if (relit)
        m_copy->picture->display();
}

void LitCells::layFromCopy(const QuadsPass& pass, const sf::Texture& copy, std::size_t first, std::size_t end) const
{
    if (pass.still->layer)
    {
        // The tiles lit once, pixel for pixel, only where they lie. A layer's
        // picture already holds its colours times their opacity.
        sf::RenderStates copied(sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha));
        copied.transform = pass.states.transform;
        copied.texture = &copy;
        copied.shader = copyProgram();
        // All the sets' tiles in one draw: they share the copy.
        m_tiles.clear();
        for (std::size_t i = 0; i < pass.sets.size(); ++i)
        {
            cutTo(pass, i, first, end);
            m_tiles.insert(m_tiles.end(), m_drawn.begin(), m_drawn.end());
        }
        for (sf::Vertex& vertex : m_tiles)
        {
            vertex.texCoords = pass.toPixels.transformPoint(vertex.position);
            vertex.color = sf::Color::White;
        }
        if (!m_tiles.empty())
            pass.target.draw(m_tiles.data(), m_tiles.size(), sf::Quads, copied);
        return;
    }
    // The picture lit once, pixel for pixel.
    pixelRectangles(pass, first, end, sf::Color::White);
    pass.target.setView(pass.pixels);
    sf::RenderStates copied(pass.still->blendMode);
    copied.texture = &copy;
    copied.shader = copyProgram();
    pass.target.draw(m_drawn.data(), m_drawn.size(), sf::Quads, copied);
    pass.target.setView(pass.view);
}
