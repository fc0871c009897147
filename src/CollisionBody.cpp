/*
 * Bodies hold a rectangle in world space and move their node along with it.
 */
#include "CollisionWorld.hpp"

#include "Node.hpp"

CollisionWorld::Body::Body(std::uint32_t type, sf::Vector2f size, std::int32_t value)
    : m_type(type), m_halfSize(size / 2.f), m_rect({}, size), m_value(value)
{
}

CollisionWorld::Body::~Body()
{
    if (m_node)
        m_node->onBodyDestroyed(*this);
}

void CollisionWorld::Body::setPosition(sf::Vector2f topLeft)
{
    m_position = topLeft;
    m_rect.left = topLeft.x;
    m_rect.top = topLeft.y;
    if (m_node)
    {
        // The node's position is relative to its parent: 50 under a parent at 30 becomes 20.
        const Node* parent = m_node->getParent();
        m_node->setPosition(topLeft - (parent ? parent->getWorldPosition() : sf::Vector2f()));
    }
}
