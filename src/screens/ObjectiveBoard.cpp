#include "ObjectiveBoard.hpp"

#include "Assert.hpp"
#include "Inventory.hpp"
#include "UIButton.hpp"
#include "UIContainer.hpp"
#include "UILabel.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <iostream>
#include <limits>

// Room of the route last chosen; (0, 0) means that none is.
sf::Vector2u objectiveTarget;

namespace
{
// Where the player's room is looked for.
constexpr int FirstX = 3;
constexpr int LastX = 31;
constexpr int FirstY = 3;
constexpr int LastY = 27;

// Slot 0 is judged by the room's typeBlock, slots 1 and 2 by its typeItemObject; see
// pruneObjectives.
constexpr int LockSlot = 0;
constexpr int SlotCount = 3;

const sf::Color ClearColour(0, 0, 255, 255);
const char* const ClearText = "X";

// (0, 0) stands for "no room". It lies below FirstX and FirstY, so it can't clash with a room
// found for the player.
bool isEmptyRoom(sf::Vector2i room)
{
    return room.x == 0 && room.y == 0;
}

// The item must go along with the position: buildObjectives looks at the lock's item alone, and a
// leftover one would keep slots 1 and 2 hidden.
void emptySlot(HeaderDataRecord& record, int slot)
{
    record.item[slot] = 0;
    record.pos[slot] = sf::Vector2i();
}

// Objectives without a route go last: nobody can say how far they are.
std::uint64_t sortKey(const ObjectiveBoard::Objective& objective)
{
    return objective.routeFound ? objective.distance : std::numeric_limits<std::uint64_t>::max();
}
} // namespace

ObjectiveBoard::ObjectiveBoard(CastleGrid& grid, std::vector<HeaderDataRecord>& records)
    : m_grid(grid)
    , m_records(records)
    , m_search(grid)
{
}

std::size_t ObjectiveBoard::buildObjectives()
{
    m_currentRoom = findCurrentRoom(m_grid);
    pruneObjectives(m_grid, m_records);
    m_objectives.clear();

    const sf::Vector2i current(static_cast<int>(m_currentRoom.x), static_cast<int>(m_currentRoom.y));
    for (const HeaderDataRecord& record : m_records)
    {
        // A standing lock is the only goal of its record, and only once its
        // item is in hand; the kill and lever locks need no item of their code.
        int lastSlot = SlotCount - 1;
        if (record.item[LockSlot] != 0)
        {
            if (Inventory::count(record.item[LockSlot]) == 0)
                continue;
            lastSlot = LockSlot;
        }
        for (int slot = 0; slot <= lastSlot; ++slot)
        {
            const sf::Vector2i room = record.pos[slot];
            if (record.item[slot] == 0 || isEmptyRoom(room) || room == current)
                continue;
            Objective objective;
            objective.item = record.item[slot];
            objective.x = static_cast<std::uint32_t>(room.x);
            objective.y = static_cast<std::uint32_t>(room.y);
            objective.routeFound = markRoute({objective.x, objective.y}, PathSearch::MarkDistance);
            if (objective.routeFound)
                objective.distance = static_cast<std::uint32_t>(m_search.routeLength());
            m_objectives.push_back(objective);
        }
    }

    std::stable_sort(m_objectives.begin(), m_objectives.end(),
                     [](const Objective& a, const Objective& b) { return sortKey(a) < sortKey(b); });
    return m_objectives.size();
}

void ObjectiveBoard::restoreRoute()
{
    const auto target = std::find_if(m_objectives.begin(), m_objectives.end(), [](const Objective& o) {
        return o.x == objectiveTarget.x && o.y == objectiveTarget.y;
    });
    if (objectiveTarget != sf::Vector2u() && target != m_objectives.end())
        markRoute({target->x, target->y}, PathSearch::MarkShown);
    else
        // With no objective left no search has run: an old route would stay.
        clearMarks();
}

void ObjectiveBoard::buildObjectiveButtons(ui::Container& page, const sf::Font& font, const sf::Texture& texture)
{
    auto makeButton = [&](const std::string& text, sf::Color colour, float y) {
        auto button = std::make_shared<ui::Button>(font, texture);
        button->getText().setCharacterSize(NumberSize);
        button->getText().setFillColor(colour);
        button->setText(text);
        button->setScale(ButtonScale, ButtonScale);
        button->setPosition(ButtonX, y);
        return button;
    };

    float y = FirstButtonY;
    float labelY = FirstDistanceY;
    for (std::size_t i = 0; i < m_objectives.size(); ++i, y += RowGap, labelY += RowGap)
    {
        auto button = makeButton(std::to_string(i + 1), sf::Color::Black, y);
        // The callback holds an index, not the objective, so the buttons fit only the list they
        // were built from. It also holds this, so the board must outlive the page.
        button->setCallback([this, i] { showRoute(i); });
        page.pack(button);

        // Both heights step in the loop header, so skipping the label doesn't shift the rows
        // below.
        if (!m_objectives[i].routeFound)
            continue;
        auto distance = std::make_shared<ui::Label>(std::to_string(m_objectives[i].distance), font);
        distance->getText().setCharacterSize(DistanceSize);
        distance->getText().setFillColor(sf::Color::White);
        distance->setPosition(DistanceX, labelY);
        page.pack(distance);
    }

    // y is already one RowGap past the last row; with an empty list this button takes the first
    // row.
    auto clear = makeButton(ClearText, ClearColour, y);
    clear->setCallback([this] { clearRoute(); });
    page.pack(clear);
}

void ObjectiveBoard::showRoute(std::size_t index)
{
    GAME_ASSERT(index < m_objectives.size());
    const Objective& objective = m_objectives[index];
    markRoute({objective.x, objective.y}, PathSearch::MarkShown);
    // Remembered even if the search failed, so that restoreRoute can try this goal again later.
    objectiveTarget = {objective.x, objective.y};
}

void ObjectiveBoard::clearRoute()
{
    clearMarks();
    objectiveTarget = sf::Vector2u();
}

// Gives (0, 0) when no cell is flagged as current.
sf::Vector2u ObjectiveBoard::findCurrentRoom(const CastleGrid& grid)
{
    sf::Vector2u room;
    for (int y = FirstY; y <= LastY; ++y)
        for (int x = FirstX; x <= LastX; ++x)
            if (grid[x][y].current)
            {
                room = {static_cast<unsigned>(x), static_cast<unsigned>(y)};
                break;
            }
    return room;
}

void ObjectiveBoard::pruneObjectives(const CastleGrid& grid, std::vector<HeaderDataRecord>& records)
{
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        HeaderDataRecord& record = records[i];
        for (int slot = 0; slot < SlotCount; ++slot)
        {
            const sf::Vector2i room = record.pos[slot];
            if (isEmptyRoom(room))
                continue;
            // Looked up through find, not by index, because the position may lie outside the grid.
            const CastleCell* cell = grid.find(room.x, room.y);
            if (cell == nullptr)
            {
                // A number from the castle file; said once, since the slot stays empty.
                std::cerr << "Objectives: record " << i << " names the room " << room.x << ":" << room.y
                          << ", outside the castle; left out." << std::endl;
                emptySlot(record, slot);
                continue;
            }
            const bool gone = slot == LockSlot ? cell->typeBlock == 0 : cell->typeItemObject == 0;
            if (gone)
                emptySlot(record, slot);
        }
    }
}

bool ObjectiveBoard::markRoute(sf::Vector2u goal, std::uint8_t mark)
{
    const std::uint8_t result =
        m_search.find(static_cast<std::int32_t>(m_currentRoom.x), static_cast<std::int32_t>(m_currentRoom.y),
                      static_cast<std::int32_t>(goal.x), static_cast<std::int32_t>(goal.y), mark, false);
    if (result == PathSearch::Found)
        return true;
    // The search leaves its last attempt marked: never shown as a route.
    clearMarks();
    return false;
}

// Covers the search's own bounds, not the narrower purpose of FirstX to LastY, since those bound
// only the player's room.
void ObjectiveBoard::clearMarks()
{
    for (int x = PathSearch::MinX; x <= PathSearch::MaxX; ++x)
        for (int y = PathSearch::MinY; y <= PathSearch::MaxY; ++y)
            m_grid[x][y].routeMark = 0;
}
