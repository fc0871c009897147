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
    // still held, that is, a repeat. stillDown tells, for a release, whether
    // the keyboard still holds the key: the system sends a release before
    // each repeat, and one that reaches us ahead of its repeat would
    // otherwise end the hold and make the repeat a new press.
    bool follow(const sf::Event& event, bool stillDown = false);

private:
    std::set<int> m_held;
};

#endif
