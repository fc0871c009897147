#ifndef QUARROWIND_TELEPORTACCOUNT_HPP
#define QUARROWIND_TELEPORTACCOUNT_HPP

#include <SFML/System/Vector2.hpp>

#include <functional>

// What a teleport trip chosen on the pause screen costs: one Jumper, taken
// when the screen that chose it closes, however it closes. A trip paid for
// and not yet taken stands through later pause screens, which may change its
// room without paying again; the room change that takes the trip clears the
// pending room, and with it the trip.
class TeleportAccount
{
public:
    // Spends one Jumper; false when none is held.
    using TakeJumper = std::function<bool()>;

    // A pause screen opens: a paid trip stands, anything else is dropped.
    // True when a paid trip stands.
    bool open(sf::Vector2u& pendingRoom);
    // The screen closes: a new trip is paid now; one that cannot be paid is
    // dropped.
    void close(sf::Vector2u& pendingRoom, const TakeJumper& takeJumper);

    // The room of the trip paid for, (0, 0) when none.
    sf::Vector2u paidRoom() const { return m_paidRoom; }

private:
    sf::Vector2u m_paidRoom;
};

#endif
