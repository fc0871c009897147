#ifndef QUARROWIND_ROOMTRANSFER_HPP
#define QUARROWIND_ROOMTRANSFER_HPP

#include "Notification.hpp"

#include <SFML/System/Vector2.hpp>

class StateStack;
struct GameData;

// Leaves the room for another: decides the target room and where the player
// appears in it, hands the run's values over in GameProgress and the castle
// grid, and replaces the running game state by a fresh one. The only part of
// the HUD that changes the state stack's contents for a room change.
class RoomTransfer
{
public:
    enum class Outcome
    {
        Stayed,       // no room there (or a change is already under way)
        GhostRefused, // a ghost may not walk in through a side door
        Leaving,      // the next room is on its way
    };

    RoomTransfer(StateStack& stack, GameData& data);

    // Answers a room exit from the room at grid position from.
    Outcome changeRoom(const Notification::RequestEvent& request, sf::Vector2u from);

    // This room has been left; the next one is on its way.
    bool isLeavingRoom() const { return m_roomChangeUnderWay; }

private:
    StateStack& m_stack;
    GameData& m_data;
    bool m_roomChangeUnderWay;
};

#endif
