#ifndef QUARROWIND_HELDKEYS_HPP
#define QUARROWIND_HELDKEYS_HPP

#include <SFML/Window/Event.hpp>

#include <set>

// Tells a key's first press from the presses the system repeats while the
// key is held, so that what acts once per press can skip the repeats.
class HeldKeys
{
public:
    // Follows one window event; true when it is a press of a key that is
    // still held, that is, a repeat.
    bool follow(const sf::Event& event);

private:
    std::set<int> m_held;
};

#endif
