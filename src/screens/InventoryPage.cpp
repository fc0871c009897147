#include "InventoryPage.hpp"

#include "GameProgress.hpp"
#include "ItemTable.hpp"
#include "ItemType.hpp"
#include "PauseColours.hpp"
#include "TextureResource.hpp"
#include "Util.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <fstream>
#include <iostream>

namespace
{
constexpr unsigned TitleSize = 24;
constexpr unsigned AmuletSize = 22;
constexpr unsigned TooltipSize = 22;
constexpr unsigned CaptionSize = 22;
constexpr unsigned CountSize = 16;
constexpr unsigned NumberSize = 25;
constexpr float TextOutline = 3.f;
constexpr int BarPixelsPerLevel = 3;
constexpr int BarHeight = 32;

const sf::Color TitleColour = PauseColours::InventoryTitle;
const sf::Color AmuletColour = PauseColours::AmuletText;
const sf::Color CaptionColour = PauseColours::ExperienceCaption;
const sf::Color CountColour = PauseColours::ItemCount;
const sf::Color TooltipColour = PauseColours::ItemTooltip;
const sf::Color BarTint(255, 255, 255, 230);
const sf::Color NumberColour(255, 255, 255, 230);
const sf::Color NumberOutline(0, 0, 0, 230);

const sf::Vector2f BackgroundPosition(637.f, 180.f);
const sf::Vector2f CaptionPosition(674.f, 480.f);
const sf::Vector2f BarBackPosition(822.f, 475.f);
const sf::Vector2f BarPosition(870.f, 486.f);
const sf::Vector2f NumberPosition(1205.f, 487.f);
const sf::Vector2f AmuletPosition(785.f, 579.f);
const sf::Vector2f CountOffset(4.f, 46.f);
const sf::Vector2f TooltipOffset(20.f, 0.f);
constexpr float TitleY = 190.f;
constexpr float AmuletY = 552.f;
constexpr float TitleXEnglish = 898.f;
constexpr float TitleXSpanish = 890.f;
constexpr std::uint32_t ShardsOfAmulet = 5;

sf::Text pageText(const std::string& bytes, const sf::Font& font, unsigned size, sf::Color fill)
{
    sf::Text text(Util::String::fromWindows1252(bytes), font, size);
    text.setFillColor(fill);
    text.setOutlineColor(sf::Color::Black);
    text.setOutlineThickness(TextOutline);
    return text;
}

// A sprite only points at its texture, so the texture resource has to outlive the page.
sf::Sprite uiPicture(TextureResource& textures, const std::string& name)
{
    return sf::Sprite(textures.get(InventoryPage::UiFolder + name));
}

// Numbers are padded to two digits: code 7 gives itemObject07.vqa, code 12 gives itemObject12.vqa.
std::string iconFile(std::int32_t code)
{
    const std::string number = (code < 10 ? "0" : "") + std::to_string(code);
    const std::string path = InventoryPage::ItemFolder + "itemObject" + number + ".vqa";
    // A missing animation file would stop the program: the empty icon stands in.
    return std::ifstream(path).good() ? path : InventoryPage::ItemFolder + "none.vqa";
}
} // namespace

std::vector<InventoryPage::IconPlace> InventoryPage::layoutIcons(const std::vector<InventoryEntry>& items)
{
    std::vector<IconPlace> places;
    sf::Vector2f next = FirstIcon;
    for (const InventoryEntry& entry : items)
    {
        // Codes come from the castle's room files: one the table lacks has
        // no picture and no name to show.
        if (entry.itemId <= ItemType::None || !findItemInfo(entry.itemId))
        {
            std::cerr << "Inventory page: unknown item code " << entry.itemId << ", not shown" << std::endl;
            // Skipped before the position moves on, so an unknown code leaves no gap in the grid.
            continue;
        }
        IconPlace place;
        place.itemId = entry.itemId;
        place.position = next;
        // A single item keeps an empty text, which tells the constructor to make no count for it.
        if (entry.count > 1)
            place.countText = std::to_string(entry.count);
        places.push_back(place);

        // Eight icons fill a row.
        next.x += IconStep;
        if (next.x > RowEnd)
        {
            next.x = FirstIcon.x;
            next.y += RowStep;
        }
    }
    return places;
}

// The texts are placed by their left edge and differ in length, so each comes with its own x. With
// three shards the English line reads "Shards of Veltrisk amulet 3/5".
InventoryPage::AmuletLine InventoryPage::amuletLine(bool english, bool amuletComplete, std::uint32_t shards)
{
    if (amuletComplete)
        return english ? AmuletLine{"Veltrisk amulet", 864.f} : AmuletLine{"Amuleto Veltrisk", 791.f};
    const std::string count = " " + std::to_string(shards) + "/" + std::to_string(ShardsOfAmulet);
    return english ? AmuletLine{"Shards of Veltrisk amulet" + count, 778.f}
                   : AmuletLine{"Fragmentos del amuleto Veltrisk" + count, 738.f};
}

// The i-number matches the way the menu's help page names items, such as 'i12' for the amulet. An
// unknown code gives an empty text.
std::string InventoryPage::tooltipText(std::int32_t itemId)
{
    const ItemInfo* info = findItemInfo(itemId);
    if (!info)
        return {};
    return info->name + " (i" + std::to_string(itemId) + ")";
}

InventoryPage::InventoryPage(const sf::Font& font, const sf::Font& numberFont, TextureResource& textures, bool english)
    : m_background(uiPicture(textures, "inventory_background.png"))
    , m_tooltipShown(false)
    , m_barBack(uiPicture(textures, "inventory_xp_bar_back.png"))
    , m_bar(uiPicture(textures, "inventory_xp_bar.png"))
{
    m_background.setPosition(BackgroundPosition);

    const bool amuletComplete = Inventory::count(ItemType::Amulet) != 0;
    m_title = pageText(english ? "Inventory" : "Inventario", font, TitleSize, TitleColour);
    m_title.setPosition(english ? TitleXEnglish : TitleXSpanish, TitleY);

    const AmuletLine line = amuletLine(english, amuletComplete, Inventory::countShards());
    m_amuletText = pageText(line.text, font, AmuletSize, AmuletColour);
    m_amuletText.setPosition(line.x, AmuletY);

    m_tooltip = pageText("", font, TooltipSize, TooltipColour);

    m_caption = pageText(english ? "Level of\nExperience" : "Nivel de\nExperiencia", font, CaptionSize, CaptionColour);
    m_caption.setPosition(CaptionPosition);

    for (std::int32_t shard = ItemType::FirstShard; shard <= ItemType::LastShard; ++shard)
        if (Inventory::count(shard) != 0)
            m_amuletImages.push_back(uiPicture(textures, "Amulet_shard_" + std::to_string(shard) + ".png"));
    if (amuletComplete)
        m_amuletImages.push_back(uiPicture(textures, "Amulet_complete.png"));
    for (sf::Sprite& image : m_amuletImages)
        image.setPosition(AmuletPosition);

    m_places = layoutIcons(Inventory::items());
    for (const IconPlace& place : m_places)
    {
        AnimatedSprite& icon = m_icons.emplace_back(iconFile(place.itemId), textures);
        // The pause screen shows each item's first frame only.
        if (icon.getFrameCount() > 0)
            icon.setFrame(0);
        icon.setPosition(place.position);
        if (place.countText.empty())
            continue;
        sf::Text& count = m_counts.emplace_back(place.countText, font, CountSize);
        count.setFillColor(CountColour);
        count.setOutlineColor(sf::Color::Black);
        count.setOutlineThickness(TextOutline);
        count.setPosition(place.position + CountOffset);
    }

    m_barBack.setPosition(BarBackPosition);
    m_barBack.setColor(BarTint);
    m_bar.setPosition(BarPosition);
    m_bar.setColor(BarTint);
    m_number = sf::Text("", numberFont, NumberSize);
    m_number.setFillColor(NumberColour);
    m_number.setOutlineColor(NumberOutline);
    m_number.setOutlineThickness(TextOutline);
    m_number.setPosition(NumberPosition);
    refreshExperience(GameProgress::level);
}

// The bar picture is cut to its filled width, 3 pixels per level: level 40 shows 120 pixels, level
// 0 none.
void InventoryPage::refreshExperience(std::uint32_t level)
{
    m_bar.setTextureRect(sf::IntRect(0, 0, BarPixelsPerLevel * static_cast<int>(level), BarHeight));
    m_number.setString(std::to_string(level));
}

// Expects the mouse in the coordinates the icons are placed in. The flag is cleared first so the
// tooltip goes away when the mouse leaves the icons. Edges count as inside, and if two squares
// shared a point the later one would win.
void InventoryPage::updateTooltip(sf::Vector2f mouse)
{
    m_tooltipShown = false;
    for (const IconPlace& place : m_places)
    {
        const sf::Vector2f corner = place.position;
        if (mouse.x < corner.x || mouse.x > corner.x + IconSide || mouse.y < corner.y || mouse.y > corner.y + IconSide)
            continue;
        m_tooltip.setString(Util::String::fromWindows1252(tooltipText(place.itemId)));
        m_tooltip.setPosition(mouse + TooltipOffset);
        m_tooltipShown = true;
    }
}

void InventoryPage::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(m_background, states);
    target.draw(m_title, states);
    target.draw(m_amuletText, states);
    for (const AnimatedSprite& icon : m_icons)
        target.draw(icon, states);
    // After the icons, so the numbers lie on top of them.
    for (const sf::Text& count : m_counts)
        target.draw(count, states);
    if (m_tooltipShown)
        target.draw(m_tooltip, states);
    // Drawn after the tooltip, as is all that follows, so a tooltip reaching into this area lies
    // beneath.
    for (const sf::Sprite& image : m_amuletImages)
        target.draw(image, states);
    target.draw(m_caption, states);
    target.draw(m_barBack, states);
    target.draw(m_bar, states);
    target.draw(m_number, states);
}
