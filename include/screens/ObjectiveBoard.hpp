#ifndef QUARROWIND_OBJECTIVEBOARD_HPP
#define QUARROWIND_OBJECTIVEBOARD_HPP

#include "CastleGrid.hpp"
#include "DataFolder.hpp"
#include "PathSearch.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sf
{
class Font;
class Texture;
}

namespace ui
{
class Container;
}

// The room of the objective whose route the player chose last, (0, 0) for
// none. Kept for the whole program: pause screens, rooms and runs.
extern sf::Vector2u objectiveTarget;

// The pause screen's list of rooms to head for next, nearest first, and the
// route to the chosen one, marked on the castle map. Built from the key-chain
// records, pruned as the castle's locks and items go, filtered by what the
// player holds. A room the path search cannot reach stays listed, after the
// others and without a distance, and choosing it marks no route: the room is
// still worth going to, only its way cannot be shown.
//
// How the pause screen uses it (one ObjectiveBoard member; the buttons'
// handlers point at it, so it must outlive the page container's buttons:
// declare it before the page container):
//   - constructor step 6, before any button exists:
//         m_objectives.buildObjectives();
//         m_objectives.restoreRoute();
//   - right after buildToolbar packed the toolbar into the page container,
//     with the screen's VeraMono font:
//         m_objectives.buildObjectiveButtons(m_page, m_font,
//             textures.get(ObjectiveBoard::ButtonTextureFile));
//   Nothing else: the castle map draws the route from the cells' marks.
class ObjectiveBoard
{
public:
    struct Objective
    {
        std::int32_t item = 0; // the slot's code
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        std::uint32_t distance = 0; // rooms on the route, both ends included
        bool routeFound = false;    // false: no distance to show, no route to draw
    };

    static inline const std::string ButtonTextureFile = DataFolder::path("textures/ui/button_blue_square.png");

    static constexpr unsigned NumberSize = 34;
    static constexpr unsigned DistanceSize = 20;
    static constexpr float ButtonScale = 0.5f;
    static constexpr float ButtonX = 1800.f;
    static constexpr float FirstButtonY = 70.f;
    static constexpr float RowGap = 60.f;
    static constexpr float DistanceX = 1848.f;
    static constexpr float FirstDistanceY = 75.f;

    explicit ObjectiveBoard(CastleGrid& grid = castleGrid, std::vector<HeaderDataRecord>& records = headerData);

    // Finds the current room, prunes the records, lists and sorts the
    // objectives; answers their number.
    std::size_t buildObjectives();
    // Marks the route to objectiveTarget again when it is still an objective.
    void restoreRoute();
    // The numbered buttons with their distances, then "X".
    void buildObjectiveButtons(ui::Container& page, const sf::Font& font, const sf::Texture& texture);

    // Handlers: route to objective i (and remember it), and "X".
    void showRoute(std::size_t index);
    void clearRoute();

    const std::vector<Objective>& objectives() const { return m_objectives; }
    sf::Vector2u currentRoom() const { return m_currentRoom; }

    // Rows y 3 to 27, columns x 3 to 31; a later row's find wins.
    static sf::Vector2u findCurrentRoom(const CastleGrid& grid);
    // Empties the slots whose lock or item is gone from the grid.
    static void pruneObjectives(const CastleGrid& grid, std::vector<HeaderDataRecord>& records);

private:
    // Marks the route with the mark; a search that fails leaves no marks.
    bool markRoute(sf::Vector2u goal, std::uint8_t mark);
    void clearMarks();

    CastleGrid& m_grid;
    std::vector<HeaderDataRecord>& m_records;
    PathSearch m_search;
    std::vector<Objective> m_objectives;
    sf::Vector2u m_currentRoom;
};

#endif
