#include "ShaderResource.hpp"

#include "Assert.hpp"

#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <vector>

namespace
{
// Light directions are projected onto the surface's own axes t, b and n, so the fragment stage can
// compare them directly with normals from a normal map. In toView the inverse matrix cancels the
// drawable's own transform, which puts the lights in the same space as p; the uniform therefore
// has to follow the transform of whatever is drawn. The varying array is sized by LIGHTS_IN_USE,
// so both stages need the same value or the program does not link.
const char* const vertexShared = R"(
#define LIGHT_COUNT 6
#ifndef LIGHTS_IN_USE
#define LIGHTS_IN_USE LIGHT_COUNT
#endif

uniform mat4 u_pointLightPositionsFirst;
uniform mat4 u_pointLightPositionsSecond;
uniform mat4 u_inverseWorldViewMatrix;
uniform vec3 u_directionalLightDirection;

#if LIGHTS_IN_USE > 0
varying vec3 v_pointLightDirections[LIGHTS_IN_USE];
#endif
varying vec3 v_directionalLightDirection;

// Three lights share one matrix: rows 0, 1 and 3, components in columns 0, 1, 3.
vec3 unpackLight(mat4 m, int row)
{
    return vec3(m[0][row], m[1][row], m[3][row]);
}

void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;

    vec3 n = normalize(gl_NormalMatrix * vec3(0.0, 0.0, 1.0));
    vec3 t = normalize(gl_NormalMatrix * vec3(1.0, 0.0, 0.0));
    vec3 b = cross(n, t);
    vec3 p = vec3(gl_ModelViewMatrix * gl_Vertex);

#ifdef SKY_MAP
    gl_TexCoord[1] = vec4(vec2(p.x, p.y - 2.0 * gl_Vertex.y) / vec2(1920.0, 1080.0), 0.0, 1.0);
#endif
#ifdef REFLECT_MAP
    gl_TexCoord[2] = vec4(1.0 - p.x / 1920.0, p.y / 1080.0, 0.0, 1.0);
#endif

    mat4 toView = gl_ModelViewMatrix * u_inverseWorldViewMatrix;
    vec3 s = vec3(toView * vec4(u_directionalLightDirection, 1.0));
    v_directionalLightDirection = vec3(dot(s, t), dot(s, b), dot(s, n));

#if LIGHTS_IN_USE > 0
    vec3 positions[LIGHT_COUNT];
    positions[0] = unpackLight(u_pointLightPositionsFirst, 0);
    positions[1] = unpackLight(u_pointLightPositionsFirst, 1);
    positions[2] = unpackLight(u_pointLightPositionsFirst, 3);
    positions[3] = unpackLight(u_pointLightPositionsSecond, 0);
    positions[4] = unpackLight(u_pointLightPositionsSecond, 1);
    positions[5] = unpackLight(u_pointLightPositionsSecond, 3);
    for (int i = 0; i < LIGHTS_IN_USE; ++i)
    {
        // Not normalised: the fragment stage needs the length for the falloff.
        vec3 d = vec3(toView * vec4(positions[i], 1.0)) - p;
        v_pointLightDirections[i] = vec3(dot(d, t), dot(d, b), dot(d, n));
    }
#endif

#ifdef VERTEX_COLOUR
    gl_FrontColor = gl_Color;
#endif
}
)";

// Falloff is one minus the square of distance over range: at half the range it is 1 - 0.25 = 0.75,
// and from the full range on it is 0. The directional light passes 1.0 and does not fade. Without
// BUMP_MAP the fixed normal colour (0.5, 0.5, 1.0) becomes (0, 0, 1), pointing straight out of the
// surface. The highlight is added after the picture's colour is multiplied in, so it stays white
// on dark pictures.
const char* const fragmentShared = R"(
#define LIGHT_COUNT 6
#ifndef LIGHTS_IN_USE
#define LIGHTS_IN_USE LIGHT_COUNT
#endif
#if defined(SKY_MAP) || defined(REFLECT_MAP)
#define SPEC_AMOUNT 1.0
#else
#define SPEC_AMOUNT 0.5
#endif

uniform sampler2D u_diffuseMap;
uniform sampler2D u_normalMap;
uniform sampler2D u_reflectMap;
uniform vec3 u_ambientColour;
uniform vec3 u_directionalLightColour;
uniform mat4 u_pointLightColoursFirst;
uniform mat4 u_pointLightColoursSecond;
uniform vec3 u_inverseRangesFirst;
uniform vec3 u_inverseRangesSecond;
uniform float u_textureOffset;
uniform float u_xNormMultiplier = 1.0;

#if LIGHTS_IN_USE > 0
varying vec3 v_pointLightDirections[LIGHTS_IN_USE];
#endif
varying vec3 v_directionalLightDirection;

vec3 unpackColour(mat4 m, int row)
{
    return vec3(m[0][row], m[1][row], m[3][row]);
}

// x to the power 96 by squaring: exact enough and far cheaper than pow.
float power96(float x)
{
    float x2 = x * x;
    float x4 = x2 * x2;
    float x8 = x4 * x4;
    float x16 = x8 * x8;
    float x32 = x16 * x16;
    return x32 * x32 * x32;
}

// One light's share: its colour times the diffuse term goes into lit, its
// white highlight into highlight; both already weighted by the falloff. The
// picture's colour multiplies the sum once, at the end. A black light adds
// nothing, not even its highlight.
void addLight(vec3 normal, vec3 towardsLight, vec3 lightColour, float falloff, inout vec3 lit,
              inout float highlight)
{
    float facing = dot(normal, towardsLight) * inversesqrt(dot(towardsLight, towardsLight));
    lit += lightColour * (max(facing, 0.0) * falloff);
#ifdef SPECULAR
    // The half vector of L and L is L itself.
    float shown = dot(lightColour, lightColour) > 0.0 ? falloff : 0.0;
    highlight += power96(clamp(facing, 0.0, 1.0)) * shown;
#endif
}

void main()
{
#ifdef BUMP_MAP
    vec4 normalColour = texture2D(u_normalMap, gl_TexCoord[0].xy + vec2(u_textureOffset));
#else
    vec4 normalColour = vec4(0.5, 0.5, 1.0, 0.0);
#endif

#ifdef DIFFUSE_MAP
    vec4 diffuse = texture2D(u_diffuseMap, gl_TexCoord[0].xy);
#else
    vec4 diffuse = gl_Color;
#endif

#ifdef SKY_MAP
    vec2 skyCoord = gl_TexCoord[1].xy - 0.01 * normalColour.rg;
    skyCoord.y += 0.002 * sin(300.0 * skyCoord.x + 120.0 * u_textureOffset);
    diffuse.rgb *= texture2D(u_reflectMap, skyCoord).rgb;
#endif
#ifdef REFLECT_MAP
    vec2 mirrorCoord = gl_TexCoord[2].xy - 0.5 * normalColour.rg;
    diffuse.rgb = 0.6 * texture2D(u_reflectMap, mirrorCoord).rgb + 0.4 * diffuse.rgb;
#endif

    vec3 normal = normalColour.rgb * 2.0 - 1.0;
    normal.x *= u_xNormMultiplier;

    vec3 lit = vec3(0.0);
    float highlight = 0.0;
#if LIGHTS_IN_USE > 0
    vec3 lightColours[LIGHT_COUNT];
    lightColours[0] = unpackColour(u_pointLightColoursFirst, 0);
    lightColours[1] = unpackColour(u_pointLightColoursFirst, 1);
    lightColours[2] = unpackColour(u_pointLightColoursFirst, 3);
    lightColours[3] = unpackColour(u_pointLightColoursSecond, 0);
    lightColours[4] = unpackColour(u_pointLightColoursSecond, 1);
    lightColours[5] = unpackColour(u_pointLightColoursSecond, 3);
    float inverseRanges[LIGHT_COUNT];
    inverseRanges[0] = u_inverseRangesFirst.x;
    inverseRanges[1] = u_inverseRangesFirst.y;
    inverseRanges[2] = u_inverseRangesFirst.z;
    inverseRanges[3] = u_inverseRangesSecond.x;
    inverseRanges[4] = u_inverseRangesSecond.y;
    inverseRanges[5] = u_inverseRangesSecond.z;
    // Every slot in use, without branches: a software rasterizer runs both
    // sides of a branch for its block of pixels anyway. Fewer slots are
    // programs of their own.
    for (int i = 0; i < LIGHTS_IN_USE; ++i)
    {
        vec3 d = v_pointLightDirections[i] * inverseRanges[i];
        float falloff = clamp(1.0 - dot(d, d), 0.0, 1.0);
        addLight(normal, v_pointLightDirections[i], lightColours[i], falloff, lit, highlight);
    }
#endif
    addLight(normal, v_directionalLightDirection, u_directionalLightColour, 1.0, lit, highlight);

    vec3 colour = diffuse.rgb * (u_ambientColour + lit) + vec3(highlight * SPEC_AMOUNT);
    gl_FragColor = vec4(colour, diffuse.a);
#ifdef VERTEX_MULTIPLY
    gl_FragColor *= gl_Color;
#endif
}
)";

// The lighting programs' colour with the lighting left out.
const char* const unlitVertexShared = R"(
void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
#ifdef VERTEX_COLOUR
    gl_FrontColor = gl_Color;
#endif
}
)";

// Of the fragment switches only DIFFUSE_MAP and VERTEX_MULTIPLY have an effect here; the others
// are defined but not tested. Sky, which lacks DIFFUSE_MAP, thus becomes plain vertex colour, and
// Reflect shows its own picture without the mirrored one.
const char* const unlitFragmentShared = R"(
uniform sampler2D u_diffuseMap;

void main()
{
#ifdef DIFFUSE_MAP
    gl_FragColor = texture2D(u_diffuseMap, gl_TexCoord[0].xy);
#else
    gl_FragColor = gl_Color;
#endif
#ifdef VERTEX_MULTIPLY
    gl_FragColor *= gl_Color;
#endif
}
)";

// Nine samples along one line, weighted as a bell curve. The centre weight plus twice the other
// four adds up to 1 (0.227 + 2 * 0.3865), so the blur keeps the overall brightness. u_offset is
// the step between samples in texture coordinates; blurring in both directions takes two draws
// with perpendicular offsets.
const char* const blurSource = R"(
uniform sampler2D u_diffuse;
uniform vec2 u_offset;

void main()
{
    vec2 coord = gl_TexCoord[0].xy;
    vec4 sum = texture2D(u_diffuse, coord) * 0.2270270270;
    sum += (texture2D(u_diffuse, coord + u_offset) + texture2D(u_diffuse, coord - u_offset)) * 0.1945945946;
    sum += (texture2D(u_diffuse, coord + 2.0 * u_offset) + texture2D(u_diffuse, coord - 2.0 * u_offset)) * 0.1216216216;
    sum += (texture2D(u_diffuse, coord + 3.0 * u_offset) + texture2D(u_diffuse, coord - 3.0 * u_offset)) * 0.0540540541;
    sum += (texture2D(u_diffuse, coord + 4.0 * u_offset) + texture2D(u_diffuse, coord - 4.0 * u_offset)) * 0.0162162162;
    gl_FragColor = sum;
}
)";

// Names to define for each stage. The pointers refer to string literals, so nothing here owns or
// frees them.
struct Switches
{
    std::vector<const char*> vertex;
    std::vector<const char*> fragment;
};

bool switchesOf(std::int32_t type, Switches& out)
{
    switch (type)
    {
    case ShaderResource::VertexColourSpecular:
        out = {{"VERTEX_COLOUR"}, {"DIFFUSE_MAP", "SPECULAR", "VERTEX_MULTIPLY"}};
        return true;
    case ShaderResource::NormalMapped: out = {{}, {"DIFFUSE_MAP", "BUMP_MAP"}}; return true;
    case ShaderResource::NormalMappedTinted:
        out = {{"VERTEX_COLOUR"}, {"DIFFUSE_MAP", "BUMP_MAP", "SPECULAR", "VERTEX_MULTIPLY"}};
        return true;
    case ShaderResource::Sky: out = {{"VERTEX_COLOUR", "SKY_MAP"}, {"SPECULAR", "BUMP_MAP", "SKY_MAP"}}; return true;
    case ShaderResource::SkyTinted:
        out = {{"VERTEX_COLOUR", "SKY_MAP"}, {"DIFFUSE_MAP", "BUMP_MAP", "SKY_MAP", "SPECULAR", "VERTEX_MULTIPLY"}};
        return true;
    case ShaderResource::Reflect:
        out = {{"VERTEX_COLOUR", "REFLECT_MAP"}, {"DIFFUSE_MAP", "BUMP_MAP", "SPECULAR", "REFLECT_MAP"}};
        return true;
    default: return false;
    }
}

std::string compose(const std::vector<const char*>& switches, const char* body, std::size_t lightCount = 6)
{
    // The version directive has to come before any other statement in GLSL, and the defines have
    // to precede the body that tests them.
    std::string source = "#version 120\n";
    for (const char* name : switches)
        source += std::string("#define ") + name + "\n";
    // With the full number of slots the body's own default applies. A count of 2 adds "#define
    // LIGHTS_IN_USE 2"; a count of 0 removes the point light loop and the varying array, which
    // could not have zero elements.
    if (lightCount != ShaderResource::LightSlots)
        source += "#define LIGHTS_IN_USE " + std::to_string(lightCount) + "\n";
    return source + body;
}

// Three vectors as rows 0, 1 and 3 of a mat4, the packing the programs read.
sf::Glsl::Mat4 packRows(const sf::Vector3f* rows, std::size_t first, std::size_t count)
{
    // The vectors start as zero, so slots at or past count are packed as zeros and rows is not
    // read beyond its used part.
    sf::Vector3f p, q, r;
    if (first < count)
        p = rows[first];
    if (first + 1 < count)
        q = rows[first + 1];
    if (first + 2 < count)
        r = rows[first + 2];
    // sf::Transform takes its nine values row by row and spreads them over a 4x4 matrix, leaving
    // index 2 of rows and columns for the unused z axis. That is why the shaders unpack rows and
    // columns 0, 1 and 3.
    return sf::Glsl::Mat4(sf::Transform(p.x, p.y, p.z, q.x, q.y, q.z, r.x, r.y, r.z));
}

void writeLighting(sf::Shader& shader, const ShaderResource::Lighting& lighting)
{
    static const std::string names[] = {
        "u_directionalLightDirection", "u_directionalLightColour",    "u_ambientColour",
        "u_pointLightPositionsFirst",  "u_pointLightPositionsSecond", "u_pointLightColoursFirst",
        "u_pointLightColoursSecond",   "u_inverseRangesFirst",        "u_inverseRangesSecond",
    };
    shader.setUniform(names[0], lighting.sunDirection);
    shader.setUniform(names[1], lighting.sunColour);
    shader.setUniform(names[2], lighting.ambient);
    if (lighting.lightCount == 0)
        return; // the program has no point lights
    const std::size_t n = lighting.lightCount;
    shader.setUniform(names[3], packRows(lighting.positions, 0, n));
    shader.setUniform(names[5], packRows(lighting.colours, 0, n));
    const auto range = [&](std::size_t i) { return i < n ? lighting.inverseRanges[i] : 1.f; };
    shader.setUniform(names[7], sf::Glsl::Vec3(range(0), range(1), range(2)));
    if (n <= 3)
        return;
    shader.setUniform(names[4], packRows(lighting.positions, 3, n));
    shader.setUniform(names[6], packRows(lighting.colours, 3, n));
    shader.setUniform(names[8], sf::Glsl::Vec3(range(3), range(4), range(5)));
}
} // namespace

// An empty string means the type has no vertex stage of its own here; build relies on that to tell
// a fragment-only program from a full one.
std::string ShaderResource::vertexSource(std::int32_t type)
{
    Switches switches;
    return switchesOf(type, switches) ? compose(switches.vertex, vertexShared) : std::string();
}

std::string ShaderResource::fragmentSource(std::int32_t type)
{
    // Blur has no switches and must be caught before switchesOf, which would reject it.
    if (type == Blur)
        return compose({}, blurSource);
    Switches switches;
    return switchesOf(type, switches) ? compose(switches.fragment, fragmentShared) : std::string();
}

// The light count goes into the source text, so a program made from it must use the same count for
// its fragment source.
std::string ShaderResource::vertexSource(std::int32_t type, std::size_t lightCount)
{
    Switches switches;
    return switchesOf(type, switches) ? compose(switches.vertex, vertexShared, lightCount) : std::string();
}

std::string ShaderResource::fragmentSource(std::int32_t type, std::size_t lightCount)
{
    Switches switches;
    return switchesOf(type, switches) ? compose(switches.fragment, fragmentShared, lightCount) : std::string();
}

std::string ShaderResource::unlitVertexSource(std::int32_t type)
{
    Switches switches;
    return switchesOf(type, switches) ? compose(switches.vertex, unlitVertexShared) : std::string();
}

std::string ShaderResource::unlitFragmentSource(std::int32_t type)
{
    // Blur does no lighting, so it keeps the same program in both modes.
    if (type == Blur)
        return fragmentSource(type);
    Switches switches;
    return switchesOf(type, switches) ? compose(switches.fragment, unlitFragmentShared) : std::string();
}

// Compiles the general program for the current mode into an existing shader object. Lit programs
// made here have all six light slots. Blur comes out as a fragment stage alone, and a type unknown
// to both source functions leaves the shader as it was.
void ShaderResource::build(std::int32_t type, sf::Shader& shader) const
{
    const std::string vertex = m_lit ? vertexSource(type) : unlitVertexSource(type);
    const std::string fragment = m_lit ? fragmentSource(type) : unlitFragmentSource(type);
    if (!vertex.empty())
        shader.loadFromMemory(vertex, fragment);
    else if (!fragment.empty())
        shader.loadFromMemory(fragment, sf::Shader::Fragment);
}

void ShaderResource::buildVariant(std::int32_t type, std::size_t lightCount, Variant& variant) const
{
    // Compiling replaces the program and its uniform values, so the remembered lighting no longer
    // describes it; clearing the flag makes the next getLit write everything again.
    variant.written = false;
    if (m_lit)
        variant.shader->loadFromMemory(vertexSource(type, lightCount), fragmentSource(type, lightCount));
    else
        build(type, *variant.shader);
}

sf::Shader* ShaderResource::getLit(std::int32_t type, const Lighting& lighting)
{
    GAME_ASSERT(type >= VertexColourSpecular && type <= Reflect);
    GAME_ASSERT(lighting.lightCount <= LightSlots);
    if (!m_lit)
        return get(type);
    Variant& variant = m_variants[type * 8 + static_cast<std::int32_t>(lighting.lightCount)];
    if (!variant.shader)
    {
        variant.shader.reset(new sf::Shader());
        buildVariant(type, lighting.lightCount, variant);
    }
    if (!variant.written || !variant.lighting.sameAs(lighting))
    {
        writeLighting(*variant.shader, lighting);
        variant.lighting = lighting;
        variant.written = true;
    }
    return variant.shader.get();
}

// Compiles a type at its first request and returns the same shader afterwards.
sf::Shader* ShaderResource::get(std::int32_t type)
{
    auto found = m_programs.find(type);
    if (found != m_programs.end())
        return found->second.get();

    std::unique_ptr<sf::Shader> shader(new sf::Shader());
    build(type, *shader);
    // The raw pointer is taken before the move empties the local owner; moving does not change the
    // shader's address.
    sf::Shader* result = shader.get();
    m_programs.emplace(type, std::move(shader));
    return result;
}

bool ShaderResource::hasUniform(const sf::Shader& program, const char* name)
{
    using GetUniformLocation = GLint (*)(GLuint, const char*);
    // The graphics library's programs are shader objects of the ARB extension.
    static const GetUniformLocation locate =
        reinterpret_cast<GetUniformLocation>(sf::Context::getFunction("glGetUniformLocationARB"));
    const unsigned handle = program.getNativeHandle();
    if (!locate || handle == 0)
        return false;
    return locate(handle, name) != -1;
}

// Finds the type by address among the programs made by get. Variants made by getLit are not
// searched, so those give -1, as do Blur and null.
std::int32_t ShaderResource::typeOf(const sf::Shader* program) const
{
    for (const auto& built : m_programs)
        if (built.second.get() == program)
            return built.first >= VertexColourSpecular && built.first <= Reflect ? built.first : -1;
    return -1;
}

void ShaderResource::setLighting(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    // Only the lighting programs change. The blur stays as it was built: it
    // works in the shadows' own context, and a rebuild here, in whatever
    // context is current, would leave the driver freeing its old code there
    // later, while the loading screen draws with the window's.
    for (auto& program : m_programs)
        if (program.first >= VertexColourSpecular && program.first <= Reflect)
            build(program.first, *program.second);
    for (auto& variant : m_variants)
        buildVariant(variant.first / 8, static_cast<std::size_t>(variant.first % 8), variant.second);
}

bool ShaderResource::Lighting::sameAs(const Lighting& other) const
{
    if (ambient != other.ambient || sunDirection != other.sunDirection || sunColour != other.sunColour
        || lightCount != other.lightCount)
        return false;
    for (std::size_t i = 0; i < lightCount; ++i)
        if (positions[i] != other.positions[i] || colours[i] != other.colours[i]
            || inverseRanges[i] != other.inverseRanges[i])
            return false;
    return true;
}
