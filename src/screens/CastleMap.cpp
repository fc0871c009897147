#include "CastleMap.hpp"

#include "GameProgress.hpp"
#include "UIContainer.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

MapConditions MapConditions::current(float blinkTime)
{
    MapConditions conditions;
    conditions.blinkTime = blinkTime;
    conditions.jumpersHidden = GameProgress::jumpersHidden;
    conditions.extraLifeMarksHidden = GameProgress::extraLifeMarksHidden;
    conditions.inventory = &Inventory::items();
    return conditions;
}

CastleMap::CastleMap(const sf::Font& font, const CastleGrid& grid)
    : m_font(font)
    , m_grid(grid)
{
}

void CastleMap::update(float dt)
{
    m_blinkTime += dt;
    if (m_blinkTime > BlinkCycle)
        m_blinkTime = 0.f;
}

void CastleMap::buildMapLabels(ui::Container&) const
{
}

void CastleMap::draw(sf::RenderTarget&) const
{
}

sf::Vector2f CastleMap::boxCorner(int x, int y)
{
    return {61.f * static_cast<float>(x) - 50.f, 39.f * static_cast<float>(y) + 25.f};
}

sf::FloatRect CastleMap::barRect(MapCellPicture::Side, sf::Vector2f corner)
{
    return {corner, {0.f, 0.f}};
}

MapCellPicture CastleMap::describe(const CastleCell&, int x, int y, const MapConditions&)
{
    MapCellPicture picture;
    picture.corner = boxCorner(x, y);
    return picture;
}
