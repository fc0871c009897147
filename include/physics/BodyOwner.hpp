#ifndef QUARROWIND_BODYOWNER_HPP
#define QUARROWIND_BODYOWNER_HPP

#include "CollisionWorld.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>

// What a body knows of the thing that shows it in the room: its category
// and sub-type, where it stands, and how to move it along. The world never
// sees more of it.
class BodyOwner
{
public:
    // The owner's Category bits; behaviours read and change them (a dragged
    // block, say).
    virtual std::uint32_t getCategory() const = 0;
    virtual void setCategory(std::uint32_t category) = 0;
    // What the category leaves open: an item's code, a block's kind.
    virtual std::int32_t getSubType() const = 0;
    virtual sf::Vector2f getWorldPosition() const = 0;
    // Puts the owner at the body's top-left, a point of the world.
    virtual void followBody(sf::Vector2f topLeft) = 0;
    // The body is being destroyed; the owner drops its link when it is still
    // its own body.
    virtual void onBodyDestroyed(const CollisionWorld::Body& body) = 0;

protected:
    ~BodyOwner() = default;
};

#endif
