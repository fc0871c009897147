/*
 * Keeps a light's position, colour and range, with the range's reciprocal ready for the falloff,
 * and lets go of its node once that node reports its death.
 */
#include "Light.hpp"

#include "Assert.hpp"
#include "Node.hpp"
#include "Notification.hpp"

Light::Light(const sf::Vector3f& position, const sf::Vector3f& colour, float range)
    : m_position(position)
    , m_colour(colour)
    , m_range(range)
    , m_inverseRange(0.f)
    , m_node(nullptr)
{
    setRange(range);
}

void Light::setRange(float range)
{
    GAME_ASSERT(range > 0.f);
    m_range = range;
    m_inverseRange = 1.f / range;
}

void Light::onNotify(const Subject* sender, const Notification& notification)
{
    if (!m_node || !notification.isNode(Notification::NodeAction::Died))
        return;
    if (sender != static_cast<const Subject*>(m_node))
        return;
    // A range of 200 parks it at y = -200, whose falloff is zero from y = 0 down.
    m_position = sf::Vector3f(0.f, -m_range, m_position.z);
    m_node = nullptr;
}
