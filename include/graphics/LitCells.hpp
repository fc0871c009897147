#ifndef QUARROWIND_LITCELLS_HPP
#define QUARROWIND_LITCELLS_HPP

#include "ShaderResource.hpp"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/View.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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

    // Draws into the target with the program; strip is the part of the world
    // that shows (what lies outside it may be left out). A blend mode, when
    // given, replaces the drawing's own.
    using DrawWith = std::function<void(sf::RenderTarget& target, sf::Shader& program, const sf::FloatRect& strip,
                                        const sf::BlendMode* blend)>;

    // What an opaque, unchanging picture is drawn from: while it stays the
    // same, each cell is lit once into a copy and laid from there for as
    // long as the lights that reach it stay as they were.
    struct Still
    {
        const void* diffuse = nullptr;
        const void* normalMap = nullptr;
        sf::IntRect textureRect;
        sf::Transform transform;
        float xNormMultiplier = 1.f;
        sf::BlendMode blendMode;
        // A layer of opaque tiles with gaps between them: lit onto a clear
        // picture with its own blending, and laid over what lies below only
        // where it has tiles.
        bool layer = false;
    };

    LitCells(ShaderResource& shaders, std::int32_t type);
    ~LitCells();

    // Without a scene, or with the lighting off, one draw with the type's
    // program does it all.
    void setScene(const Scene* scene) { m_scene = scene; }
    const Scene* getScene() const { return m_scene; }

    // Strip by strip, each with the program for the lights that reach it.
    void draw(sf::RenderTarget& target, const DrawWith& drawWith) const;

    // Quads with one texture: a layer's tiles of one picture, a sprite.
    struct Quads
    {
        const sf::Vertex* vertices = nullptr;
        std::size_t count = 0; // four per quad
        const sf::Texture* texture = nullptr;
    };
    // Names the textures of one set of quads on the program about to draw it.
    using Prepare = std::function<void(sf::Shader& program, std::size_t set)>;

    // A picture of upright rectangles, drawn as draw() draws it but with one
    // draw per set of quads for all the strips that the same lights reach:
    // the quads are cut to those strips here. Quads of any other shape, or a
    // turned picture, are drawn strip by strip instead. still: null for a
    // picture that may change or let what lies below show.
    void drawQuads(sf::RenderTarget& target, const sf::RenderStates& states, const std::vector<Quads>& sets,
                   const Prepare& prepare, const Still* still = nullptr) const;

    // A small picture in one draw: with the program of its own program's
    // type made for the lights that reach its bounds (world pixels). A
    // program that is not a lighting program is used as it is.
    void drawPiece(sf::RenderTarget& target, sf::Shader& own, const sf::FloatRect& bounds,
                   const DrawWith& drawWith) const;

    // The copies' pictures are kept for the next room's; this drops them
    // (measuring a first room), and forgets a size the driver refused.
    static void forgetSparePictures();

    // Whether a light at a position, with that inverse range, adds anything
    // inside the rectangle (world pixels, z the light's height).
    static bool reaches(const sf::Vector3f& light, float inverseRange, const sf::FloatRect& area);

private:
    struct Copy;
    static constexpr unsigned Cells = Columns * Rows;
    // The cells' edges: in target pixels, and the world at those pixels.
    struct Grid
    {
        int columns[Columns + 1];
        int rows[Rows + 1];
        float worldColumns[Columns + 1];
        float worldRows[Rows + 1];
        float margin = 0.f; // what a light is tested against beyond a cell
    };
    // What a cell of a still picture is lit by: the ambient colour, the sun
    // and the lights of its mask in slot order; or nothing known.
    struct CellLight
    {
        bool known = false;
        ShaderResource::Lighting lighting;
    };
    // How a cell of a still picture is drawn this frame.
    enum class Way : unsigned char
    {
        Lit,      // with its lights' program
        Relight,  // lit into the copy first, then laid from it
        FromCopy, // laid from the copy
    };
    // One strip of cells side by side that the same lights reach (and that
    // are drawn the same way).
    struct Strip
    {
        unsigned mask = 0;
        unsigned row = 0;
        unsigned first = 0, end = 0; // columns
        Way way = Way::Lit;
    };
    // An upright rectangle and how its texture coordinates and colour run.
    struct Rectangle
    {
        sf::FloatRect area;
        sf::Vector2f texCoords; // at the top-left corner
        sf::Vector2f texPerX;   // change per unit of x
        sf::Vector2f texPerY;   // and of y
        sf::Color colour;
    };

    void gridOf(const sf::RenderTarget& target, Grid& grid) const;
    // The lights that reach each cell, row by row.
    void cellMasks(const Grid& grid, std::vector<unsigned>& out) const;
    // Cells side by side with the same mask and way joined; cells of no
    // size left out. Without ways, every cell is lit.
    static void strips(const Grid& grid, const std::vector<unsigned>& masks, const std::vector<Way>* ways,
                       std::vector<Strip>& out);
    // False when the quad is no upright rectangle with its picture running
    // along its sides.
    static bool rectangleOf(const sf::Vertex* quad, Rectangle& out);
    // The part of the rectangle inside the cut, as a quad.
    static void appendCut(const Rectangle& rectangle, const sf::FloatRect& cut, std::vector<sf::Vertex>& out);

    unsigned lightsReaching(const sf::FloatRect& area, unsigned candidates) const;
    unsigned candidateLights() const;
    // How each cell is drawn this frame; makes the copy when a cell is to
    // be lit into it.
    void chooseWays(const sf::RenderTarget& target, const Still& still, const std::vector<unsigned>& masks) const;
    // The copy when it was made for this picture and target; null otherwise.
    Copy* copyFor(const sf::RenderTarget& target, const Still& still) const;

    // drawQuads in steps.
    struct QuadsPass;
    // Each set's quads as rectangles, into m_rectangles; false when a quad
    // or the way to the target is not upright.
    bool uprightRectangles(const sf::RenderStates& states, const sf::View& view, const std::vector<Quads>& sets) const;
    // Every set drawn as it is, strip by strip.
    void drawWhole(sf::RenderTarget& target, const sf::RenderStates& states, const std::vector<Quads>& sets,
                   const Prepare& prepare) const;
    // Same way and same lights.
    bool sameGroup(std::size_t a, std::size_t b) const;
    // The strips [first, end) as pixel rectangles, into m_drawn.
    void pixelRectangles(const QuadsPass& pass, std::size_t first, std::size_t end, sf::Color colour) const;
    // The set's quads cut to the strips [first, end), into m_drawn.
    void cutTo(const QuadsPass& pass, std::size_t set, std::size_t first, std::size_t end) const;
    // The sets cut to the strips [first, end), lit with their lights.
    void drawLit(const QuadsPass& pass, sf::RenderTarget& into, std::size_t first, std::size_t end,
                 const sf::BlendMode* blend) const;
    // The cells whose lights stayed as they were, lit into the copy.
    void relightCopy(const QuadsPass& pass) const;
    // The strips [first, end) laid from the copy.
    void layFromCopy(const QuadsPass& pass, const sf::Texture& copy, std::size_t first, std::size_t end) const;

    ShaderResource& m_shaders;
    std::int32_t m_type;
    const Scene* m_scene = nullptr;
    mutable std::unique_ptr<Copy> m_copy;
    // What each cell of the still picture was lit by in the last frame: a
    // cell is lit into the copy once its lights stay as they were for a
    // frame, so a light that moves every frame costs no copying.
    mutable std::vector<CellLight> m_shown;
    // Made again every frame; kept to spare the allocations.
    mutable std::vector<unsigned> m_masks;
    mutable std::vector<CellLight> m_lights;
    mutable std::vector<Way> m_ways;
    mutable std::vector<Strip> m_strips;
    mutable std::vector<std::vector<Rectangle>> m_rectangles; // per set
    mutable std::vector<sf::Vertex> m_drawn;
    mutable std::vector<sf::Vertex> m_tiles; // a layer's tiles laid from the copy
};

#endif
