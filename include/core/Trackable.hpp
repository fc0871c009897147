#ifndef QUARROWIND_TRACKABLE_HPP
#define QUARROWIND_TRACKABLE_HPP

#include <SFML/System/Vector2.hpp>

// Something another part may follow without knowing what it is (a looping
// sound follows the block that makes it): where it stands and how fast it
// moves.
class Trackable
{
public:
    // Where it stands now, in room pixels.
    virtual sf::Vector2f getTrackedPosition() const = 0;
    // False when it has no speed of its own.
    virtual bool getTrackedVelocity(sf::Vector2f& velocity) const = 0;

protected:
    ~Trackable() = default;
};

#endif
