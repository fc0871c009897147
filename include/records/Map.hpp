#ifndef QUARROWIND_MAP_HPP
#define QUARROWIND_MAP_HPP

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

// One room file as it stands, read while the room is built; reading checks
// the file's integrity value and changes nothing outside the map. The room's
// saved progress (kills, taken items, removed locks) is applied afterwards by
// the game. A file whose text is no JSON object is reported and leaves every
// field at its default, without a check.
class Map
{
public:
    struct Node
    {
        sf::Vector2f position; // top-left corner
        sf::Vector2f size;
        std::uint32_t type = 0; // Category bit
        std::int32_t subType = 0;
        sf::Color colour;
        std::int32_t layer = 0;
        std::string spriteSheet;
        std::string frameName;
        float anchorOffset = 0.f;
    };

    // Layer values of the room file.
    enum Layer : std::int32_t
    {
        RearDetail = 1,
        Dynamic = 2,
        Water = 4,
        Solid = 5,
        FrontDetail = 6,
    };

    explicit Map(const std::string& path);

    // The brick texture of a solid kind.
    const std::string& getPlatformTexture(unsigned kind) const;

    // False for a file that did not parse: it names no room, and the
    // room's cell keeps what it holds.
    bool parsed = false;
    // The room's cell in the castle, from the file name.
    sf::Vector2i room;
    sf::Vector2f playerOneSpawn;
    sf::Vector2f playerTwoSpawn;
    std::uint8_t npcCount = 0;
    std::uint8_t npcTotal = 0;
    std::uint8_t npcMutant = 0;
    std::uint8_t npcInmortal = 0;
    std::uint8_t npcCode = 1;
    sf::Color ambientColour = sf::Color::Black;
    sf::Color sunColour = sf::Color::Black;
    std::string backgroundTexture;
    std::string platformTexture;
    std::string platformTexture2;
    std::string platformTexture3;
    std::string platformTexture4;
    std::string platformImageNameCeiling1;
    std::string platformImageNameCeiling2;
    std::string platformImageNameCeiling3;
    std::string platformImageNameFloor1;
    std::string platformImageNameFloor2;
    std::string platformImageNameFloor3;
    std::string platformImageNameColumn1;
    std::string platformImageNameColumn2;
    std::string platformImageNameColumn3;
    std::string platformImageNameCaveTop;
    std::string platformImageNameCaveDown;
    std::string platformImageNameCaveLeft;
    std::string platformImageNameCaveRight;
    std::string roomVariant = "?";
    std::string audioTheme;
    std::vector<Node> nodes;
    // Where the room's teleporter leads (the last target the file names).
    bool hasTeleportTarget = false;
    sf::Vector2u teleportTarget;
};

// Helpers of the room-file format, shared with the castle writer.
namespace RoomFile
{
// "x, y" into a point: two numbers give both, one gives (x, 0), else (0, 0).
sf::Vector2f readPoint(const std::string& text);
// 0xAARRGGBB held in a JSON number (negative for alpha of 128 and more).
sf::Color readColour(double number);
// A JSON number truncated toward zero into 32 bits without undefined
// behaviour: values beyond 64 bits give 0, others wrap.
std::int32_t toInt32(double number);
std::uint8_t toUInt8(double number);
// "Block" and three digits, or one of the item names; 0 for anything else.
std::int32_t readSubType(const std::string& text);
// Grid coordinates from "..._x_y.vqm"; (0, 0) when the name has none.
sf::Vector2i roomCoordinates(const std::string& path);
// A plain file name: no folder separators and no "..".
bool isPlainFileName(const std::string& name);
} // namespace RoomFile

#endif
