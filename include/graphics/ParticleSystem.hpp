#ifndef QUARROWIND_PARTICLESYSTEM_HPP
#define QUARROWIND_PARTICLESYSTEM_HPP

#include "Observer.hpp"
#include "SteadyClock.hpp"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class Node;

// Position, rotation, scale and origin come from sf::Transformable; the affectors below change
// them or the velocity in place.
struct Particle : public sf::Transformable
{
    sf::Vector2f velocity;
    sf::Color colour;
    // The default of 0 means a new particle has no life until its creator sets one.
    float lifetime = 0.f; // seconds left
};

struct ForceAffector
{
    sf::Vector2f acceleration;
    // Changes the velocity only, not the position: an acceleration of (0, 100) over a step of 0.5
    // adds 50 to velocity.y.
    void operator()(Particle& particle, float dt) const { particle.velocity += acceleration * dt; }
};

struct RotateAffector
{
    float speed; // degrees per second
    // Adds to the current angle, so 90 degrees per second over a step of 0.1 turns the particle 9
    // degrees further.
    void operator()(Particle& particle, float dt) const { particle.rotate(speed * dt); }
};

struct ScaleAffector
{
    sf::Vector2f factor;
    void operator()(Particle& particle, float dt) const { particle.setScale(particle.getScale() + factor * dt); }
};

// Particles of one kind, emitted in bursts at a rate while emitting, moved
// and shaped by affectors, fading out over their lifetime. A system may follow
// a node; the node's death stops the emission.
class ParticleSystem : public sf::Drawable, public Observer
{
public:
    using Affector = std::function<void(Particle&, float)>;

    enum Kind : std::int32_t
    {
        DustPuff = 0,
        Spark = 1,
        WaterSplash = 2,
        PlayerParticle = 3,
        Sparkle = 6,
        RedSpray = 7,
    };

    // The raw pointers, plain numbers and flags among the fields have no initialiser in the class,
    // so the constructor has to set them; a new field of that sort needs the same.
    explicit ParticleSystem(Kind kind);

    // Not owned; each particle shows the whole texture. Null draws plain quads.
    void setTexture(const sf::Texture* texture);
    void setNormalMap(const sf::Texture* normalMap) { m_normalMap = normalMap; }
    void setShader(sf::Shader* shader) { m_shader = shader; }
    void setBlendMode(const sf::BlendMode& blendMode) { m_blendMode = blendMode; }
    void setColour(const sf::Color& colour) { m_colour = colour; }
    void setPosition(sf::Vector2f position) { m_position = position; }
    void setParticleSize(sf::Vector2f size) { m_particleSize = size; }
    // Seconds each new particle lives, above 0; it fades out over them.
    void setLifetime(float time);
    // Every new particle's velocity, unless random velocities are set.
    void setVelocity(sf::Vector2f velocity) { m_velocity = velocity; }
    // Each new particle takes one of these at random; the list must not be empty.
    void setRandomVelocities(const std::vector<sf::Vector2f>& randVelocities);
    // Bursts per second after the first; 0 gives the first burst only.
    void setEmissionRate(float rate) { m_emissionRate = rate; }
    // The emission stops this long after start; 0 emits until stop.
    void setEmissionDuration(float seconds) { m_emissionDuration = seconds; }
    // Particles per burst.
    void setBurstSize(std::uint32_t size) { m_burstSize = size; }
    // Applied to every live particle at each update, after it moved.
    void addAffector(Affector affector) { m_affectors.push_back(std::move(affector)); }
    // Emits from the node's centre while it lives; the system must observe the
    // node to hear of its death.
    void follow(Node* node) { m_followed = node; }

    // A new burst: an empty accumulator, the clock from zero, and the first
    // burst of particles at the next update whatever the step length.
    void start();
    // Clears just the flag: live particles, accumulator and clock stay as they are.
    void stop() { m_emitting = false; }

    // Drops the particles whose time ran out, ages, moves and affects the
    // rest, then emits.
    void update(float dt);
    void onNotify(const Subject* sender, const Notification& notification) override;

    Kind getKind() const { return m_kind; }
    // False once stopped, after the emission's duration, or once the followed
    // node died.
    bool isEmitting() const { return m_emitting; }
    const std::deque<Particle>& getParticles() const { return m_particles; }
    std::size_t getParticleCount() const { return m_particles.size(); }
    sf::Vector2f getPosition() const { return m_position; }
    sf::Color getColour() const { return m_colour; }
    sf::Vector2f getParticleSize() const { return m_particleSize; }
    float getLifetime() const { return m_lifetime; }
    float getEmissionDuration() const { return m_emissionDuration; }
    std::uint32_t getBurstSize() const { return m_burstSize; }
    const sf::BlendMode& getBlendMode() const { return m_blendMode; }
    const sf::Texture* getTexture() const { return m_texture; }
    const sf::Texture* getNormalMap() const { return m_normalMap; }
    sf::Shader* getShader() const { return m_shader; }
    const std::vector<sf::Vector2f>& getVelocityList() const { return m_velocityList; }
    bool hasRandomVelocities() const { return m_randomVelocities; }
    std::size_t getAffectorCount() const { return m_affectors.size(); }
    // Null once the followed node has died.
    Node* getFollowed() const { return m_followed; }

    // The quads as drawn now, rebuilt when the particles have changed.
    const sf::VertexArray& getVertices() const;

    // Static, so the seed is not tied to one system.
    static void seedRandom(std::uint32_t seed);

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    void emit(float dt);
    void emitBurst();
    void spawnParticle();

    std::deque<Particle> m_particles;
    const sf::Texture* m_texture;
    const sf::Texture* m_normalMap;
    sf::Color m_colour;
    sf::Vector2f m_position;
    sf::Vector2f m_particleSize;
    sf::Vector2f m_textureSize;
    float m_lifetime;
    Kind m_kind;
    sf::Vector2f m_velocity;
    bool m_randomVelocities;
    std::vector<sf::Vector2f> m_velocityList;
    float m_emissionRate;
    bool m_emitting;
    float m_emissionAccumulator;
    bool m_firstBurstDue;
    bool m_firstBurstShown; // the rate's next emission was shown already
    std::vector<Affector> m_affectors;
    // Mutable so that the const getVertices() can rebuild it; code that changes the particles must
    // set the stale flag, or old quads are drawn.
    mutable sf::VertexArray m_vertices;
    mutable bool m_verticesStale;
    SteadyClock m_clock;
    float m_emissionDuration;
    std::uint32_t m_burstSize;
    sf::BlendMode m_blendMode;
    sf::Shader* m_shader;
    Node* m_followed;
};

#endif
