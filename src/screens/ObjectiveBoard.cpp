#include "ObjectiveBoard.hpp"

#include "UIContainer.hpp"

sf::Vector2u objectiveTarget;

ObjectiveBoard::ObjectiveBoard(CastleGrid& grid, std::vector<HeaderDataRecord>& records)
    : m_grid(grid)
    , m_records(records)
    , m_search(grid)
{
}

std::size_t ObjectiveBoard::buildObjectives()
{
    m_objectives.clear();
    return 0;
}

void ObjectiveBoard::restoreRoute()
{
}

void ObjectiveBoard::buildObjectiveButtons(ui::Container&, const sf::Font&, const sf::Texture&)
{
}

void ObjectiveBoard::showRoute(std::size_t)
{
}

void ObjectiveBoard::clearRoute()
{
}

sf::Vector2u ObjectiveBoard::findCurrentRoom(const CastleGrid&)
{
    return {};
}

void ObjectiveBoard::pruneObjectives(const CastleGrid&, std::vector<HeaderDataRecord>&)
{
}

bool ObjectiveBoard::markRoute(sf::Vector2u, std::uint8_t)
{
    return false;
}

void ObjectiveBoard::clearMarks()
{
}
