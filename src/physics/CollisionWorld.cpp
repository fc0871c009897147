#include "CollisionWorld.hpp"

#include "BodyBehaviour.hpp"
#include "BodyHooks.hpp"

#include <algorithm>

CollisionWorld::CollisionWorld() : CollisionWorld(BodyHooks::neutral())
{
}

CollisionWorld::CollisionWorld(BodyHooks& hooks) : m_hooks(&hooks)
{
}

CollisionWorld::~CollisionWorld()
{
    // The pairs point into the bodies, so they go first.
    m_pairs.clear();
    m_bodies.clear();
}

CollisionWorld::Body* CollisionWorld::addBody(std::uint32_t type, sf::Vector2f size, std::int32_t value)
{
    m_bodies.push_back(std::make_unique<Body>(type, size, value, *m_hooks));
    return m_bodies.back().get();
}

Manifold CollisionWorld::computeManifold(const Body& first, const Body& second)
{
    const sf::FloatRect& a = first.getRect();
    const sf::FloatRect& b = second.getRect();
    const float width = std::max(0.f, std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left));
    const float height = std::max(0.f, std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top));

    Manifold manifold;
    // The smaller overlap gives the way out, and a tie goes to the vertical. Boxes of 40 by 40 at
    // (0, 0) and (30, 10) overlap by 10 by 30, so the normal is (1, 0) and the depth 10. The
    // normal points from first to second.
    if (height > width)
    {
        manifold.normal = {second.getPosition().x < first.getPosition().x ? -1.f : 1.f, 0.f};
        manifold.depth = width;
    }
    else
    {
        manifold.normal = {0.f, second.getPosition().y < first.getPosition().y ? -1.f : 1.f};
        manifold.depth = height;
    }
    return manifold;
}

void CollisionWorld::step(float dt)
{
    m_bodies.erase(std::remove_if(m_bodies.begin(), m_bodies.end(),
                                  [](const std::unique_ptr<Body>& body) { return body->isDeleted(); }),
                   m_bodies.end());

    m_pairs.clear();

    // Bodies added while the step runs join the next one.
    const std::size_t count = m_bodies.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Body& a = *m_bodies[i];
        a.clearFootContacts();
        for (std::size_t j = 0; j < count; ++j)
        {
            if (i == j)
                continue;
            Body& b = *m_bodies[j];
            // Each pair once, the earlier-made body first.
            if (j > i && a.getRect().intersects(b.getRect()))
                m_pairs.emplace_back(&a, &b);
            if (a.getFootSensor().intersects(b.getRect()))
                a.addFootContact(b.getType());
        }
    }

    for (const auto& pair : m_pairs)
    {
        Body& first = *pair.first;
        Body& second = *pair.second;
        // Worked out just now, not when the pair was found: an earlier push may have parted the
        // two, and the depth is then 0. Both answers share this one result.
        Manifold manifold = computeManifold(first, second);
        second.getBehaviour().onCollision(manifold, first);
        manifold.depth = -manifold.depth;
        first.getBehaviour().onCollision(manifold, second);
    }

    for (std::size_t i = 0; i < count; ++i)
    {
        Body& body = *m_bodies[i];
        // Gravity is a gain per step, not scaled by dt. It comes before update, so a resting
        // behaviour can cancel it before the body moves.
        body.setVelocity(body.getVelocity() + m_gravity * body.getGravityScale());
        body.update(dt);
    }
}
