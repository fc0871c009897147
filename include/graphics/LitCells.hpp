#ifndef QUARROWIND_LITCELLS_HPP
#define QUARROWIND_LITCELLS_HPP

#include "ShaderResource.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>

#include <cstdint>
#include <functional>

class Scene;

// Draws a large lit picture (the background, a tile layer) strip by strip:
// the view is cut into cells, cells side by side that the same point lights
// reach are joined, and each strip is drawn clipped to itself with the
// program made for just those lights. A light adds nothing beyond its range
// and a black light nothing at all, so the picture is the one a single draw
// with every slot gives; most pixels of a room then pay for no point light.
class LitCells
{
public:
    static constexpr unsigned Columns = 16;
    static constexpr unsigned Rows = 9;

    // The program to draw with, and the part of the world drawn with it.
    using DrawWith = std::function<void(sf::Shader& program, const sf::FloatRect& strip)>;

    LitCells(ShaderResource& shaders, std::int32_t type) : m_shaders(shaders), m_type(type) {}

    // Without a scene, or with the lighting off, one draw with the type's
    // program does it all.
    void setScene(const Scene* scene) { m_scene = scene; }
    const Scene* getScene() const { return m_scene; }

    void draw(sf::RenderTarget& target, const DrawWith& drawWith) const;

    // Whether a light at a position, with that inverse range, adds anything
    // inside the rectangle (world pixels, z the light's height).
    static bool reaches(const sf::Vector3f& light, float inverseRange, const sf::FloatRect& area);

private:
    ShaderResource& m_shaders;
    std::int32_t m_type;
    const Scene* m_scene = nullptr;
};

#endif
