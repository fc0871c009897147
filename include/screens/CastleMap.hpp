#ifndef QUARROWIND_CASTLEMAP_HPP
#define QUARROWIND_CASTLEMAP_HPP

#include "CastleGrid.hpp"
#include "Inventory.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <string>
#include <vector>

namespace sf
{
class Font;
class RenderTarget;
}

namespace ui
{
class Container;
}

// The castle map of the pause screen: every room of the grid as a box with
// its exits, item, lock, route dot and extra-life dot, the player's room
// blinking. It keeps nothing but the blink time and draws the grid as it is
// at each frame, so taken items and removed locks show at once. A room code
// outside the item codes shows "*" and is reported once, when the map is made.
//
// The pause screen holds one, made with its font, so every screen starts
// the blink at 0; it packs the axis labels right after the teleport buttons
// and draws the map after the message text, before the inventory page.
// Teleport buttons sit on the room boxes: CastleMap::boxCorner(x, y).
class CastleMap
{
public:
    // What the map draws for one room, worked out without a window.
    struct CellPicture
    {
        // Sides of a room's exit bars, in the order they are drawn.
        enum Side : std::size_t
        {
            Top = 0,
            Bottom = 1,
            Left = 2,
            Right = 3,
            SideCount = 4,
        };

        struct Bar
        {
            bool shown = false;
            sf::Color colour; // fill and outline
        };

        bool drawn = false;  // false: not a room, nothing below applies
        sf::Vector2f corner; // top-left corner of the box
        sf::Color fill;
        sf::Color outline;
        std::array<Bar, SideCount> bars;
        std::string itemLabel; // empty: none
        sf::Color itemColour;
        bool itemOutlined = false; // teleporters: black outline
        std::string lockLabel;     // empty: none; drawn over the item label
        sf::Color lockColour;
        bool routeDot = false;
        bool extraLifeDot = false;
    };

    // What the map's rules read besides the cell itself.
    struct Conditions
    {
        float blinkTime = 0.f;
        bool jumpersHidden = false;
        bool extraLifeMarksHidden = false;
        const std::vector<InventoryEntry>* inventory = nullptr; // null: nothing held

        // The run's flags and the held items of this moment.
        static Conditions current(float blinkTime);
    };

    static constexpr float BlinkCycle = 2.f;        // seconds
    static constexpr float CurrentShownUntil = 1.f; // current outline while blink <= this

    static constexpr float BoxWidth = 52.f;
    static constexpr float BoxHeight = 30.f;
    static constexpr float BoxOutline = 4.f;
    static constexpr unsigned LabelSize = 20;
    static constexpr float TeleporterOutline = 3.f;

    explicit CastleMap(const sf::Font& font, const CastleGrid& grid = castleGrid);

    // Each step adds dt; past the cycle it starts again at 0.
    void update(float dt);
    float blinkTime() const { return m_blinkTime; }

    // Column numbers above and row numbers left of the boxes.
    void buildMapLabels(ui::Container& page) const;

    // Draws with the target's current view and the default render states.
    void draw(sf::RenderTarget& target) const;

    // Top-left corner of room (x, y)'s box in view coordinates.
    static sf::Vector2f boxCorner(int x, int y);
    // An exit bar of a box whose corner is given.
    static sf::FloatRect barRect(CellPicture::Side side, sf::Vector2f corner);
    // The picture of the cell of room (x, y).
    static CellPicture describe(const CastleCell& cell, int x, int y, const Conditions& conditions);

private:
    const sf::Font& m_font;
    const CastleGrid& m_grid;
    float m_blinkTime = 0.f;
};

#endif
