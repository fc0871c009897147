#ifndef QUARROWIND_WATERDRAWABLE_HPP
#define QUARROWIND_WATERDRAWABLE_HPP

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <vector>

// One liquid area drawn as a band whose top edge ripples: spring columns
// every 15 px, a wave fed in at both ends, a vertical gradient by the
// liquid's kind and a scrolling normal map. Local coordinates: origin at the
// top-left, surface line at y = 0.
class WaterDrawable : public sf::Drawable, private sf::NonCopyable
{
public:
    struct Column
    {
        float height = 0.f; // below the surface line; negative is raised
        float velocity = 0.f;
    };

    static constexpr float ColumnSpacing = 15.f;
    static const std::array<float, 24> waveTable;

    // x of widthAndKind is a first width, y the liquid's kind.
    WaterDrawable(const sf::Texture& normalMap, sf::Shader* shader, sf::Vector2f widthAndKind);

    // Makes the columns for the width again, all at rest.
    void setSize(sf::Vector2f size);
    sf::Vector2f getSize() const { return m_size; }
    // One step of the springs; the wave table feeds both ends and the normal
    // map scrolls on.
    void update(float dt);

    const std::vector<Column>& getColumns() const { return m_columns; }
    // The gradient's ends, chosen by the liquid's kind.
    sf::Color getTopColour() const { return m_topColour; }
    sf::Color getBottomColour() const { return m_bottomColour; }
    // How far the normal map has scrolled.
    float getTextureOffset() const { return m_textureOffset; }

    // The band as drawn now: a bottom and a top vertex per column.
    sf::VertexArray makeStrip() const;

    // Seeds this file's generator (the wave's height at the ends).
    static void seedRandom(std::uint32_t seed);

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    void fillStrip(sf::VertexArray& strip) const;

    sf::Vector2f m_size;
    sf::Color m_topColour;
    sf::Color m_bottomColour;
    std::vector<Column> m_columns;
    // What each spreading pass hands to the left and right neighbours.
    std::vector<float> m_leftDeltas;
    std::vector<float> m_rightDeltas;
    mutable sf::VertexArray m_strip;
    sf::Texture m_normalMap;
    std::uint32_t m_textureHeight;
    sf::Shader* m_shader;
    std::uint8_t m_waveIndex;
    float m_textureOffset;
};

#endif
