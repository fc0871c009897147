#ifndef QUARROWIND_ROOMPICKER_HPP
#define QUARROWIND_ROOMPICKER_HPP

#include "CastleGrid.hpp"
#include "RandomDraw.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <optional>
#include <random>
#include <utility>

// The rooms the placement rules draw: a random room (x first, then y), a
// free room (a room no rule has taken, and not the start room), a room a
// passage lock may go into, and such a passage. Each redraws until a room
// qualifies, within one RandomDraw::Budget: nothing when it is spent.
class RoomPicker
{
public:
    // startRoom is read at each draw: it may change between them.
    RoomPicker(const CastleGrid& grid, std::mt19937& engine, const sf::Vector2u& startRoom);

    sf::Vector2u drawRoom();
    std::optional<sf::Vector2u> drawFreeRoom(RandomDraw::Budget& budget);
    // A random free room no neighbour of which has a blocked exit, and
    // neither it nor a neighbour is a dead end.
    std::optional<sf::Vector2u> findBlockableRoom();
    std::optional<sf::Vector2u> findBlockableRoom(RandomDraw::Budget& budget);
    // A blockable room and a side whose neighbour can take the other half of
    // the lock; room and side are redrawn together.
    std::optional<std::pair<sf::Vector2u, std::int32_t>> drawLockablePassage();

    bool isFreeRoom(unsigned x, unsigned y) const;
    bool isDeadEnd(unsigned x, unsigned y) const;

private:
    bool isBlockable(unsigned x, unsigned y) const;
    bool canTakeLock(const sf::Vector2u& room, std::int32_t side) const;

    const CastleGrid& m_grid;
    RandomDraw m_draw;
    const sf::Vector2u& m_startRoom;
};

#endif
