#ifndef QUARROWIND_SHADERRESOURCE_HPP
#define QUARROWIND_SHADERRESOURCE_HPP

#include <SFML/Graphics/Shader.hpp>
#include <SFML/System/Vector3.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// The lighting programs (types 0 to 5: one shared source with different
// switches) and the blur program (type 6), each built on first request.
class ShaderResource
{
public:
    enum Type : std::int32_t
    {
        VertexColourSpecular = 0, // particles, plain map pieces
        NormalMapped = 1,
        NormalMappedTinted = 2,
        Sky = 3,
        SkyTinted = 4,
        Reflect = 5,
        Blur = 6,
    };

    ShaderResource() = default;
    ShaderResource(const ShaderResource&) = delete;
    ShaderResource& operator=(const ShaderResource&) = delete;

    // A build failure is not reported here: the graphics library prints the
    // compiler's log and the program is kept as it is.
    sf::Shader* get(std::int32_t type);

    static constexpr std::size_t LightSlots = 6;

    // What a lighting program is given of the scene: the ambient colour, the
    // sun and the point lights in use, in slot order.
    struct Lighting
    {
        sf::Vector3f ambient;
        sf::Vector3f sunDirection;
        sf::Vector3f sunColour;
        std::size_t lightCount = 0;
        sf::Vector3f positions[LightSlots];
        sf::Vector3f colours[LightSlots];
        float inverseRanges[LightSlots] = {};

        // The same colours and the same lights in the same slots; slots past
        // lightCount do not count.
        bool sameAs(const Lighting& other) const;
    };

    // The lighting program of a type (0 to 5) made for exactly
    // lighting.lightCount point lights, with that lighting set: a pixel then
    // pays only for the lights that can reach it. Each count is a program of
    // its own, built on first request and kept; the lighting is written
    // only when it differs from what the program holds. Unlit, the plain
    // program of the type.
    sf::Shader* getLit(std::int32_t type, const Lighting& lighting);

    // Whether a program as compiled kept a uniform: the compiler drops what
    // the program never reads, and the graphics library names every uniform
    // set on a program without it. Asks the driver, so it needs a context
    // that shares the program active on this thread.
    static bool hasUniform(const sf::Shader& program, const char* name);

    // The type of a program get gave for a lighting type (0 to 5); -1 for
    // any other.
    std::int32_t typeOf(const sf::Shader* program) const;

    // Off: the lighting programs (0 to 5) show the plain diffuse colour,
    // times the vertex colour where they multiply by it, and read no normal
    // map and no light; lighting programs already built are rebuilt in
    // place, the blur is left as it is. It measures what the lighting costs.
    void setLighting(bool lit);
    bool isLit() const { return m_lit; }

    // The full sources of a type, as compiled ("" = no such stage).
    static std::string vertexSource(std::int32_t type);
    static std::string fragmentSource(std::int32_t type);
    static std::string unlitVertexSource(std::int32_t type);
    static std::string unlitFragmentSource(std::int32_t type);
    // The sources of a type's program for a number of point lights (0 to 6).
    static std::string vertexSource(std::int32_t type, std::size_t lightCount);
    static std::string fragmentSource(std::int32_t type, std::size_t lightCount);

private:
    struct Variant
    {
        std::unique_ptr<sf::Shader> shader;
        Lighting lighting; // what the program holds
        bool written = false;
    };

    void build(std::int32_t type, sf::Shader& shader) const;
    void buildVariant(std::int32_t type, std::size_t lightCount, Variant& variant) const;

    bool m_lit = true;
    std::map<std::int32_t, std::unique_ptr<sf::Shader>> m_programs;
    // Keyed by type times 8 plus the light count.
    std::map<std::int32_t, Variant> m_variants;
};

#endif
