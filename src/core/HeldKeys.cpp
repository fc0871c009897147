#include "HeldKeys.hpp"

bool HeldKeys::follow(const sf::Event& event, bool stillDown)
{
    switch (event.type)
    {
    case sf::Event::KeyPressed: return !m_held.insert(event.key.code).second;
    case sf::Event::KeyReleased:
        if (!stillDown)
            m_held.erase(event.key.code);
        return false;
    case sf::Event::LostFocus:
        // Keys let go in another window send no release here.
        m_held.clear();
        return false;
    default: return false;
    }
}
