#include "ParticleSystem.hpp"

#include "Node.hpp"
#include "Notification.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>

namespace
{
// Prefers the body's centre, since a node's world position is its origin, which followBody sets to
// the top left corner.
sf::Vector2f centreOf(const Node& node)
{
    if (const CollisionWorld::Body* body = node.getCollisionBody())
        return body->getCentre();
    return node.getWorldPosition();
}
} // namespace

ParticleSystem::ParticleSystem(Kind kind)
    : m_texture(nullptr)
    , m_normalMap(nullptr)
    , m_colour(sf::Color::White)
    , m_particleSize(4.f, 4.f)
    , m_lifetime(2.f)
    , m_kind(kind)
    , m_randomVelocities(false)
    , m_emissionRate(30.f)
    , m_emitting(false)
    , m_emissionAccumulator(0.f)
    , m_firstBurstDue(false)
    , m_firstBurstShown(false)
    , m_vertices(sf::Quads)
    , m_verticesStale(true)
    , m_emissionDuration(0.f)
    , m_burstSize(1)
    , m_blendMode(sf::BlendAdd)
    , m_shader(nullptr)
    , m_followed(nullptr)
{
}

void ParticleSystem::seedRandom(std::uint32_t seed)
{
    Util::Random::seed(seed);
}

void ParticleSystem::setTexture(const sf::Texture* texture)
{
    m_texture = texture;
    // Kept in pixels, as SFML's texture coordinates are by default; without a texture the size is
    // zero.
    m_textureSize = texture ? sf::Vector2f(texture->getSize()) : sf::Vector2f();
}

void ParticleSystem::setLifetime(float time)
{
    // getVertices divides by the lifetime, so zero must not get in.
    GAME_ASSERT(time > 0);
    m_lifetime = time;
}

void ParticleSystem::setRandomVelocities(const std::vector<sf::Vector2f>& randVelocities)
{
    // spawnParticle picks an entry from this list, so an empty one would leave it nothing to pick.
    GAME_ASSERT(randVelocities.size());
    m_velocityList = randVelocities;
    m_randomVelocities = true;
}

void ParticleSystem::start()
{
    // Left-over time of an earlier burst must not add or hold back bursts,
    // and a burst shorter than the emission interval must still show.
    m_emissionAccumulator = 0.f;
    m_firstBurstDue = true;
    m_firstBurstShown = false;
    m_clock.restart();
    m_emitting = true;
}

void ParticleSystem::update(float dt)
{
    // Looking at the front is enough while the lifetime is unchanged, as new particles join at the
    // back. If it is shortened, expired ones wait behind an older one, drawn with alpha 0.
    while (!m_particles.empty() && m_particles.front().lifetime <= 0.f)
        m_particles.pop_front();

    for (Particle& particle : m_particles)
    {
        particle.lifetime -= dt;
        particle.move(particle.velocity * dt);
        for (const Affector& affector : m_affectors)
            affector(particle, dt);
    }
    m_verticesStale = true;

    if (!m_emitting)
        return;
    if (m_followed)
        m_position = centreOf(*m_followed);
    // Comes after the ageing loop, so new particles begin at the emitter with their full lifetime.
    emit(dt);
    // A duration of 0 means no end. The time counts from start, which restarts the clock.
    if (m_emissionDuration > 0.f && m_clock.getElapsedSeconds() > m_emissionDuration)
        m_emitting = false;
}

void ParticleSystem::emit(float dt)
{
    // The first emission is shown at once and stands for the first one the
    // rate gives, so a burst too short for the rate still shows once and a
    // longer one gets no extra emission.
    if (m_firstBurstDue)
    {
        m_firstBurstDue = false;
        m_firstBurstShown = true;
        emitBurst();
    }
    // Guards the division below. A rate of 0 thus gives the first burst and nothing more.
    if (m_emissionRate <= 0.f)
        return;
    const float interval = 1.f / m_emissionRate;
    m_emissionAccumulator += dt;
    // Makes up for long steps and carries the rest over. At a rate of 10, a step of 0.25 passes
    // twice and leaves about 0.05. Right after start the first pass is the burst already shown, so
    // two bursts appear in total.
    while (m_emissionAccumulator > interval)
    {
        m_emissionAccumulator -= interval;
        if (m_firstBurstShown)
            m_firstBurstShown = false;
        else
            emitBurst();
    }
}

void ParticleSystem::emitBurst()
{
    for (std::uint32_t i = 0; i < m_burstSize; ++i)
        spawnParticle();
}

void ParticleSystem::spawnParticle()
{
    Particle particle;
    particle.setPosition(m_position);
    particle.colour = m_colour;
    particle.lifetime = m_lifetime;
    if (m_randomVelocities)
    {
        const int last = static_cast<int>(m_velocityList.size()) - 1;
        // A single velocity is taken without drawing a random number; otherwise both ends of the
        // range are valid indexes.
        const int index = last > 0 ? Util::Random::value(0, last) : 0;
        particle.velocity = m_velocityList[static_cast<std::size_t>(index)];
    }
    else
        particle.velocity = m_velocity;
    m_particles.push_back(particle);
}

void ParticleSystem::onNotify(const Subject* sender, const Notification& notification)
{
    const bool followedDied = m_followed && notification.isNode(Notification::NodeAction::Died)
                              && sender == static_cast<const Subject*>(m_followed);
    if (followedDied || notification.isPlayer(Notification::PlayerAction::HatLost))
    {
        m_emitting = false;
        m_followed = nullptr;
    }
}

// Builds four corners per particle, unless nothing was updated since the last call, and keeps the
// result for the next draw.
const sf::VertexArray& ParticleSystem::getVertices() const
{
    if (!m_verticesStale)
        return m_vertices;
    m_vertices.clear();
    const sf::Vector2f h = m_particleSize / 2.f;
    const sf::Vector2f corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    const sf::Vector2f texCoords[4] = {
        {0.f, 0.f}, {m_textureSize.x, 0.f}, {m_textureSize.x, m_textureSize.y}, {0.f, m_textureSize.y}};
    for (const Particle& particle : m_particles)
    {
        const sf::Transform& transform = particle.getTransform();
        sf::Color colour = particle.colour;
        const float ratio = std::max(0.f, particle.lifetime / m_lifetime);
        // The alpha follows the time left and replaces that of the particle's colour: 0.5 s left
        // of 2 s gives 0.25 and an alpha of 63. The upper limit matters when the lifetime was
        // shortened after the particle was born, as the ratio then exceeds 1.
        colour.a = static_cast<sf::Uint8>(std::min(ratio, 1.f) * 255.f);
        for (int i = 0; i < 4; ++i)
            m_vertices.append(sf::Vertex(transform.transformPoint(corners[i]), colour, texCoords[i]));
    }
    m_verticesStale = false;
    return m_vertices;
}

void ParticleSystem::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    const sf::VertexArray& vertices = getVertices();
    if (m_shader)
    {
        // CurrentTexture stands for the texture in the render states, so the sampler gets
        // m_texture set below.
        m_shader->setUniform("u_diffuseMap", sf::Shader::CurrentTexture);
        if (m_normalMap)
            m_shader->setUniform("u_normalMap", *m_normalMap);
    }
    states.texture = m_texture;
    states.shader = m_shader;
    states.blendMode = m_blendMode;
    target.draw(vertices, states);
}
