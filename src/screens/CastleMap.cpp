#include "CastleMap.hpp"

#include "GameProgress.hpp"
#include "ItemType.hpp"
#include "PauseColours.hpp"
#include "UIContainer.hpp"
#include "UILabel.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <iostream>

namespace
{
// The map covers the whole part of the grid that can hold rooms.
constexpr int FirstX = 3;
constexpr int LastX = 31;
constexpr int FirstY = 3;
constexpr int LastY = 27;

// Axis labels stop where the generator stops placing rooms.
constexpr int LastLabelledX = 29;
constexpr int LastLabelledY = 25;
constexpr unsigned AxisLabelSize = 16;
const sf::Color AxisLabelColour(255, 255, 0, 255);
constexpr float ColumnLabelY = 110.f;
constexpr float ColumnLabelInsetX = 15.f; // from the box's left edge
constexpr float RowLabelX = 100.f;
constexpr float RowLabelInsetY = 2.f; // from the box's top edge

constexpr float GridStepX = 61.f;
constexpr float GridStepY = 39.f;
constexpr float GridOffsetX = -50.f;
constexpr float GridOffsetY = 25.f;

constexpr float LabelInsetX = 10.f;
constexpr float BarLong = 14.f;
constexpr float BarSideLong = 12.f;
constexpr float BarThick = 4.f;
constexpr float BarInsetX = 19.f;
constexpr float BarInsetY = 9.f;

constexpr float RouteDotRadius = 4.f;
constexpr float RouteDotOutline = 2.f;
constexpr float RouteDotInset = 3.f;
constexpr float ExtraLifeRadius = 3.f;
constexpr float ExtraLifeOutline = 1.f;
const sf::Vector2f ExtraLifeInset(43.f, 21.f);
constexpr std::size_t DotPoints = 30;

constexpr std::uint8_t RouteShown = 70;

// A space rather than an empty string: draw still treats the label as present, but nothing visible
// appears.
const char* const Blank = " ";

// A null inventory holds nothing, and an entry whose count has fallen to 0 no longer counts as
// held.
bool holds(const std::vector<InventoryEntry>* inventory, std::int32_t code)
{
    if (inventory == nullptr)
        return false;
    for (const InventoryEntry& entry : *inventory)
        if (entry.itemId == code && entry.count != 0)
            return true;
    return false;
}

// Both ends belong to the range.
bool inRange(std::int32_t code, std::int32_t first, std::int32_t last)
{
    return code >= first && code <= last;
}

// The label of item code g; "*" for a code the map has no name for.
std::string itemLabel(std::int32_t g, std::uint8_t teleporterNumber, bool jumpersHidden)
{
    if (inRange(g, 1, 10) || inRange(g, 12, 15) || inRange(g, 24, 30))
        return "i" + std::to_string(g);
    if (inRange(g, ItemType::FirstShard, ItemType::LastShard))
        return "Amu";
    switch (g)
    {
    case ItemType::Torch: return "Tor";
    case ItemType::Treasure:
    case ItemType::GameOver:
    case ItemType::Lever: return Blank;
    case ItemType::Jumper: return jumpersHidden ? Blank : "Jmp";
    case ItemType::MagnetBattery: return "MgB";
    case ItemType::MegaImmunity: return "MeI";
    case ItemType::Teleporter: return "T" + std::to_string(teleporterNumber);
    default: return "*";
    }
}

// The one code for each side that names it as the blocked one.
constexpr std::int32_t sideDirection[CastleMap::CellPicture::SideCount] = {Direction::Top, Direction::Down,
                                                                           Direction::Left, Direction::Right};

std::int32_t exitCode(const CastleCell& cell, std::size_t side)
{
    switch (side)
    {
    case CastleMap::CellPicture::Top: return cell.typeExitTop;
    case CastleMap::CellPicture::Bottom: return cell.typeExitDown;
    case CastleMap::CellPicture::Left: return cell.typeExitLeft;
    default: return cell.typeExitRight;
    }
}

// Codes a castle's rooms can hold; "*" marks the others.
bool knownItemCode(std::int32_t g)
{
    return inRange(g, ItemType::None, ItemType::Teleporter);
}
} // namespace

CastleMap::Conditions CastleMap::Conditions::current(float blinkTime)
{
    Conditions conditions;
    conditions.blinkTime = blinkTime;
    conditions.jumpersHidden = GameProgress::jumpersHidden;
    conditions.extraLifeMarksHidden = GameProgress::extraLifeMarksHidden;
    conditions.inventory = &Inventory::items();
    return conditions;
}

CastleMap::CastleMap(const sf::Font& font, const CastleGrid& grid) : m_font(font), m_grid(grid)
{
    // Said once per screen, not once per frame: the room still shows "*".
    for (int y = FirstY; y <= LastY; ++y)
        for (int x = FirstX; x <= LastX; ++x)
        {
            const CastleCell& cell = m_grid[x][y];
            if (cell.typeCell == CellType::Room && !knownItemCode(cell.typeItemObject))
                std::cerr << "Castle map: room " << x << ":" << y << " holds the unknown item code "
                          << cell.typeItemObject << "." << std::endl;
        }
}

void CastleMap::update(float dt)
{
    m_blinkTime += dt;
    // Restarts at zero instead of carrying the excess over, so a long frame cannot leave the clock
    // beyond the cycle.
    if (m_blinkTime > BlinkCycle)
        m_blinkTime = 0.f;
}

void CastleMap::buildMapLabels(ui::Container& page) const
{
    auto add = [&](int number, sf::Vector2f position) {
        auto label = std::make_shared<ui::Label>(std::to_string(number), m_font);
        label->getText().setCharacterSize(AxisLabelSize);
        label->getText().setFillColor(AxisLabelColour);
        label->setPosition(position);
        page.pack(label);
    };
    for (int x = FirstX; x <= LastLabelledX; ++x)
        add(x, {boxCorner(x, 0).x + ColumnLabelInsetX, ColumnLabelY});
    for (int y = FirstY; y <= LastLabelledY; ++y)
        add(y, {RowLabelX, boxCorner(0, y).y + RowLabelInsetY});
}

void CastleMap::draw(sf::RenderTarget& target) const
{
    const Conditions conditions = Conditions::current(m_blinkTime);

    sf::RectangleShape box({BoxWidth, BoxHeight});
    box.setOutlineThickness(BoxOutline);
    sf::RectangleShape bar;
    sf::Text label("", m_font, LabelSize);
    sf::CircleShape routeDot(RouteDotRadius, DotPoints);
    routeDot.setFillColor(PauseColours::RouteDotFill);
    routeDot.setOutlineColor(PauseColours::RouteDotOutline);
    routeDot.setOutlineThickness(RouteDotOutline);
    sf::CircleShape lifeDot(ExtraLifeRadius, DotPoints);
    lifeDot.setFillColor(PauseColours::ExtraLifeFill);
    lifeDot.setOutlineColor(PauseColours::ExtraLifeOutline);
    lifeDot.setOutlineThickness(ExtraLifeOutline);

    for (int y = FirstY; y <= LastY; ++y)
        for (int x = FirstX; x <= LastX; ++x)
        {
            const CellPicture picture = describe(m_grid[x][y], x, y, conditions);
            if (!picture.drawn)
                continue;

            box.setPosition(picture.corner);
            box.setFillColor(picture.fill);
            box.setOutlineColor(picture.outline);
            target.draw(box);

            for (std::size_t side = 0; side < CellPicture::SideCount; ++side)
            {
                const CellPicture::Bar& shown = picture.bars[side];
                if (!shown.shown)
                    continue;
                const sf::FloatRect rect = barRect(static_cast<CellPicture::Side>(side), picture.corner);
                bar.setPosition(rect.left, rect.top);
                bar.setSize({rect.width, rect.height});
                bar.setFillColor(shown.colour);
                bar.setOutlineColor(shown.colour);
                target.draw(bar);
            }

            const sf::Vector2f labelAt(picture.corner.x + LabelInsetX, picture.corner.y);
            if (!picture.itemLabel.empty())
            {
                label.setString(picture.itemLabel);
                label.setPosition(labelAt);
                label.setFillColor(picture.itemColour);
                label.setOutlineColor(sf::Color::Black);
                label.setOutlineThickness(picture.itemOutlined ? TeleporterOutline : 0.f);
                target.draw(label);
            }
            if (!picture.lockLabel.empty())
            {
                label.setString(picture.lockLabel);
                label.setPosition(labelAt);
                label.setFillColor(picture.lockColour);
                label.setOutlineThickness(0.f);
                target.draw(label);
            }

            if (picture.routeDot)
            {
                routeDot.setPosition(picture.corner.x + RouteDotInset, picture.corner.y + RouteDotInset);
                target.draw(routeDot);
            }
            if (picture.extraLifeDot)
            {
                lifeDot.setPosition(picture.corner + ExtraLifeInset);
                target.draw(lifeDot);
            }
        }
}

// Gives the top left corner of a room's box. Room 3:3 lies at 61 * 3 - 50 = 133 and 39 * 3 + 25 =
// 142.
sf::Vector2f CastleMap::boxCorner(int x, int y)
{
    return {GridStepX * static_cast<float>(x) + GridOffsetX, GridStepY * static_cast<float>(y) + GridOffsetY};
}

sf::FloatRect CastleMap::barRect(CellPicture::Side side, sf::Vector2f corner)
{
    switch (side)
    {
    case CellPicture::Top: return {corner.x + BarInsetX, corner.y - BarThick, BarLong, BarThick};
    case CellPicture::Bottom: return {corner.x + BarInsetX, corner.y + BoxHeight, BarLong, BarThick};
    case CellPicture::Left: return {corner.x - BarThick, corner.y + BarInsetY, BarThick, BarSideLong};
    default: return {corner.x + BoxWidth, corner.y + BarInsetY, BarThick, BarSideLong};
    }
}

CastleMap::CellPicture CastleMap::describe(const CastleCell& cell, int x, int y, const Conditions& conditions)
{
    CellPicture picture;
    if (cell.typeCell != CellType::Room)
        return picture;
    picture.drawn = true;
    picture.corner = boxCorner(x, y);

    picture.fill = cell.lightingLevel == 1 ? PauseColours::DimRoomFill : PauseColours::BoxFill;
    if (cell.blockedExit == Direction::Right && cell.typeExitRight == ExitCode::None)
        picture.fill = PauseColours::CastleExitFill;
    else if (cell.typeItemObject == ItemType::ExitKey)
        picture.fill = PauseColours::ExitKeyFill;

    picture.outline = cell.visited ? PauseColours::Visited : PauseColours::NotVisited;
    if (cell.current && conditions.blinkTime <= CurrentShownUntil)
        picture.outline = PauseColours::Current;

    for (std::size_t side = 0; side < CellPicture::SideCount; ++side)
    {
        CellPicture::Bar& bar = picture.bars[side];
        bar.shown = exitCode(cell, side) != ExitCode::None;
        bar.colour = cell.blockedExit == sideDirection[side] ? PauseColours::BlockedExit : PauseColours::BoxFill;
    }

    const std::int32_t g = cell.typeItemObject;
    if (g != 0)
    {
        const bool teleporter = g == ItemType::Teleporter;
        picture.itemLabel = cell.hideTypeItemObject ? " ?" : itemLabel(g, cell.numTeleport, conditions.jumpersHidden);
        picture.itemColour = teleporter ? PauseColours::TeleporterLabel : PauseColours::ItemLabel;
        picture.itemOutlined = teleporter;
    }

    const std::int32_t m = cell.typeBlock;
    if (m != 0)
    {
        const bool named = inRange(m, 1, ItemType::LastInventoryItem) && m != LockCode::KillAll && m != LockCode::Lever;
        picture.lockLabel = named ? "b" + std::to_string(m) : Blank;
        picture.lockColour =
            named && holds(conditions.inventory, m) ? PauseColours::LockOpenable : PauseColours::LockNotOpened;
    }

    picture.routeDot = cell.routeMark == RouteShown;
    picture.extraLifeDot = cell.existPwExtraLife && !cell.extraLifeTaken && !conditions.extraLifeMarksHidden;
    return picture;
}
