#ifndef QUARROWIND_ROOMNODE_HPP
#define QUARROWIND_ROOMNODE_HPP

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>

// One entry of a generated room's node list, in pixels of the 1920 x 1080
// room (top-left corner and size); written into the room file as it stands.
struct RoomNode
{
    enum Kind : std::int32_t
    {
        Object = 1,      // item, exit, lever, teleporter, power-up
        Block = 2,       // lock block or movable block
        Solid = 3,       // walls, ledges, template tiles
        Detail = 4,      // rear detail
        Liquid = 6,      // water and the harmful liquids
        PlayerStart = 7, // where the heroine starts in the start room
    };

    std::int32_t kind = 0;
    std::string type;
    std::string subType;
    std::string layer;
    std::string spriteSheet;
    std::string frameName;
    sf::Vector2i position;
    sf::Vector2i size;
    sf::Vector2i gotoRoom;
};

#endif
