#ifndef QUARROWIND_SHADERRESOURCE_HPP
#define QUARROWIND_SHADERRESOURCE_HPP

#include <SFML/Graphics/Shader.hpp>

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

    // Off: the lighting programs (0 to 5) show the plain diffuse colour,
    // times the vertex colour where they multiply by it, and read no normal
    // map and no light; programs already built are rebuilt in place. It
    // measures what the lighting costs.
    void setLighting(bool lit);
    bool isLit() const { return m_lit; }

    // The full sources of a type, as compiled ("" = no such stage).
    static std::string vertexSource(std::int32_t type);
    static std::string fragmentSource(std::int32_t type);
    static std::string unlitVertexSource(std::int32_t type);
    static std::string unlitFragmentSource(std::int32_t type);

private:
    void build(std::int32_t type, sf::Shader& shader) const;

    bool m_lit = true;
    std::map<std::int32_t, std::unique_ptr<sf::Shader>> m_programs;
};

#endif
