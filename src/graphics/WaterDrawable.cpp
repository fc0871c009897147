#include "WaterDrawable.hpp"

#include "LiquidKinds.hpp"
#include "ShaderResource.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr float Stiffness = 2.9f;
constexpr float Damping = 0.009f;
constexpr float Spread = 35.f;
// Above a quarter per pass the shortest ripple (neighbours in opposite
// directions) grows at every pass and the surface blows up within a second.
constexpr float MaxSpreadPerPass = 0.25f;
constexpr int SpreadPasses = 4;
constexpr float ScrollSpeed = 0.1f;
// Made once rather than at every draw.
const std::string inverseWorldViewUniform = "u_inverseWorldViewMatrix";
const std::string normalMapUniform = "u_normalMap";
const std::string textureOffsetUniform = "u_textureOffset";

struct KindColours
{
    sf::Color top;
    sf::Color bottom;
};

KindColours coloursOf(int kind)
{
    const sf::Color dark(40, 40, 40, 100);
    if (kind == LiquidKinds::RedWater)
        return {sf::Color(222, 85, 63, 190), dark};
    if (kind == LiquidKinds::GreenWater)
        return {sf::Color(86, 172, 55, 190), dark};
    if (kind > LiquidKinds::GreenWater) // springs and harmful liquids
        return {sf::Color(255, 255, 255, 250), sf::Color(230, 230, 230, 250)};
    return {sf::Color(96, 172, 222, 190), dark};
}
} // namespace

// A sine period: 16 samples in the crest, 8 in the trough.
const std::array<float, 24> WaterDrawable::waveTable = {0.f,   0.19f,  0.38f,  0.56f,  0.71f,  0.84f, 0.93f,  0.98f,
                                                        0.99f, 0.97f,  0.9f,   0.8f,   0.67f,  0.51f, 0.33f,  0.14f,
                                                        0.f,   -0.38f, -0.71f, -0.93f, -0.99f, -0.9f, -0.67f, -0.33f};

WaterDrawable::WaterDrawable(const sf::Texture& normalMap, sf::Shader* shader, sf::Vector2f widthAndKind)
    : m_strip(sf::TriangleStrip)
    , m_normalMap(normalMap)
    , m_textureHeight(0)
    , m_shader(shader)
    , m_waveIndex(0)
    , m_textureOffset(0.f)
{
    // Texture coordinates run as far as the water is wide, so the picture has to repeat. This is
    // set on the drawable's own texture, not on the one passed in.
    m_normalMap.setRepeated(true);
    m_textureHeight = m_normalMap.getSize().y;
    // The y component carries the liquid kind here, yet setSize also stores it as the strip's
    // bottom edge until a later setSize replaces it.
    setSize(widthAndKind);
    const KindColours colours = coloursOf(static_cast<int>(widthAndKind.y));
    m_topColour = colours.top;
    m_bottomColour = colours.bottom;
}

void WaterDrawable::seedRandom(std::uint32_t seed)
{
    Util::Random::seed(seed);
}

void WaterDrawable::setSize(sf::Vector2f size)
{
    m_size = size;
    const float width = std::max(size.x, 0.f);
    // One column more than there are gaps: a width of 2.5 spacings rounds up to 3 gaps and 4
    // columns. A zero or negative width still gives one column. Existing waves are lost, as the
    // columns start afresh.
    m_columns.assign(static_cast<std::size_t>(std::ceil(width / ColumnSpacing)) + 1, Column());
    m_leftDeltas.assign(m_columns.size(), 0.f);
    m_rightDeltas.assign(m_columns.size(), 0.f);
    m_strip.resize(2 * m_columns.size());
}

void WaterDrawable::update(float dt)
{
    for (Column& column : m_columns)
    {
        column.velocity = column.velocity - Stiffness * column.height - Damping * column.velocity;
        column.height += column.velocity * dt;
    }

    const std::size_t count = m_columns.size();
    // At 60 updates a second 35 / 60 is about 0.58, so the limit of 0.25 applies; it stops
    // mattering for steps shorter than about 7 milliseconds.
    const float spread = std::min(Spread * dt, MaxSpreadPerPass);
    for (int pass = 0; pass < SpreadPasses; ++pass)
    {
        // Differences are all taken from the heights as they stood when the pass began. Moving
        // heights in this same loop would make the result depend on the left-to-right order.
        for (std::size_t i = 0; i < count; ++i)
        {
            if (i > 0)
            {
                m_leftDeltas[i] = spread * (m_columns[i].height - m_columns[i - 1].height);
                m_columns[i - 1].velocity += m_leftDeltas[i];
            }
            if (i + 1 < count)
            {
                m_rightDeltas[i] = spread * (m_columns[i].height - m_columns[i + 1].height);
                m_columns[i + 1].velocity += m_rightDeltas[i];
            }
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            if (i > 0)
                m_columns[i - 1].height += m_leftDeltas[i];
            if (i + 1 < count)
                m_columns[i + 1].height += m_rightDeltas[i];
        }
    }

    // Advances one sample per call whatever dt is, so a full period takes 24 updates.
    m_waveIndex = static_cast<std::uint8_t>((m_waveIndex + 1) % waveTable.size());
    if (!m_columns.empty())
    {
        const float u = Util::Random::value(0.f, 1.f);
        // The random factor makes the swing vary between 1.2 and 2.4 times the table's value.
        const float edge = (1.2f + 1.2f * u) * waveTable[m_waveIndex];
        m_columns.front().height = edge;
        // The ends move in opposite directions. With a single column both lines write the same one
        // and the negative value remains.
        m_columns.back().height = -edge;
    }

    m_textureOffset += ScrollSpeed * dt;
}

sf::VertexArray WaterDrawable::makeStrip() const
{
    sf::VertexArray strip(sf::TriangleStrip, 2 * m_columns.size());
    fillStrip(strip);
    return strip;
}

// The strip must already hold two vertices per column, since elements are assigned without
// resizing.
void WaterDrawable::fillStrip(sf::VertexArray& strip) const
{
    const float textureHeight = static_cast<float>(m_textureHeight);
    for (std::size_t i = 0; i < m_columns.size(); ++i)
    {
        // The last column would usually lie past the edge, so it is pulled back to the exact
        // width.
        const float x = std::min(ColumnSpacing * static_cast<float>(i), m_size.x);
        // Bottom and top alternate, the zigzag order a triangle strip needs to fill the area
        // between columns.
        strip[2 * i] = sf::Vertex(sf::Vector2f(x, m_size.y), m_bottomColour, sf::Vector2f(x, textureHeight));
        strip[2 * i + 1] = sf::Vertex(sf::Vector2f(x, m_columns[i].height), m_topColour, sf::Vector2f(x, 0.f));
    }
}

void WaterDrawable::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    // Written in place: the strip is sized with the columns, not per frame.
    fillStrip(m_strip);
    if (m_shader)
    {
        // The plain liquids' program reads neither the normal map nor its
        // offset. Asked at every draw: a rebuilt program may get the old
        // one's name.
        target.setActive(true);
        if (ShaderResource::hasUniform(*m_shader, normalMapUniform.c_str()))
            m_shader->setUniform(normalMapUniform, sf::Shader::CurrentTexture);
        m_shader->setUniform(inverseWorldViewUniform, sf::Glsl::Mat4(states.transform.getInverse()));
        if (ShaderResource::hasUniform(*m_shader, textureOffsetUniform.c_str()))
            m_shader->setUniform(textureOffsetUniform, m_textureOffset);
    }
    states.shader = m_shader;
    states.texture = &m_normalMap;
    target.draw(m_strip, states);
}
