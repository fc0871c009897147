#include "TeleportAccount.hpp"

bool TeleportAccount::open(sf::Vector2u& pendingRoom)
{
    // A pending room that is not the paid one was set some other way (or its
    // trip was taken already): the screen starts without a destination.
    if (pendingRoom != sf::Vector2u() && pendingRoom == m_paidRoom)
        return true;
    pendingRoom = {};
    m_paidRoom = {};
    return false;
}

void TeleportAccount::close(sf::Vector2u& pendingRoom, const TakeJumper& takeJumper)
{
    if (pendingRoom == sf::Vector2u())
        return;
    // Still the trip paid for at an earlier screen, perhaps to another room.
    if (m_paidRoom != sf::Vector2u())
    {
        m_paidRoom = pendingRoom;
        return;
    }
    if (takeJumper && takeJumper())
        m_paidRoom = pendingRoom;
    else
        pendingRoom = {};
}
