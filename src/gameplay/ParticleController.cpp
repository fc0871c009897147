#include "ParticleController.hpp"

#include "Category.hpp"
#include "DataFolder.hpp"
#include "Node.hpp"
#include "Notification.hpp"
#include "ShaderResource.hpp"
#include "TextureResource.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace
{
// Worked out during static initialisation, whose order between source files is not fixed, so
// DataFolder::path must not lean on another file's globals.
const std::string particleFolder = DataFolder::path("textures/particles/");

// A ring.
const std::vector<sf::Vector2f> ringVelocities = {{-80.5f, 0.f},   {-60.f, -8.9f}, {-20.f, -24.f}, {0.f, -40.5f},
                                                  {28.5f, -24.6f}, {64.f, -8.5f},  {80.9f, 0.f},   {64.f, 9.5f},
                                                  {28.f, 27.5f},   {0.7f, 40.4f},  {-20.f, 29.6f}, {-60.f, 9.5f}};
// Upwards.
const std::vector<sf::Vector2f> sparkVelocities = {
    {-200.f, -500.f}, {0.f, -400.f},  {-250.f, -600.f}, {-100.f, -1000.f}, {70.f, -900.f}, {200.f, -500.f},
    {-300.f, -400.f}, {50.f, -450.f}, {-200.f, -350.f}, {-174.f, -1050.f}, {380.f, -900.f}};
// A narrow upward fan.
const std::vector<sf::Vector2f> splashVelocities = {{-25.f, -600.f}, {-14.f, -700.f}, {-8.f, -640.f}, {0.f, -1080.f},
                                                    {7.f, -720.f},   {18.f, -670.f},  {29.f, -680.f}};
// A lopsided ring: negative y is up, so particles leave at up to 124 upwards but about 40
// downwards.
const std::vector<sf::Vector2f> sparkleVelocities = {
    {-180.5f, 0.f}, {-120.f, -88.9f}, {-40.f, -124.f}, {0.f, -120.5f}, {48.5f, -64.6f}, {124.f, -88.5f},
    {160.9f, 0.f},  {124.f, 9.5f},    {48.f, 27.5f},   {0.7f, 40.4f},  {-40.f, 29.6f},  {-120.f, 9.5f}};

ParticleController::Burst burst(ParticleSystem::Kind kind, sf::Vector2f position, std::uint32_t size, float duration)
{
    ParticleController::Burst result;
    result.kind = kind;
    result.position = position;
    result.size = size;
    result.duration = duration;
    return result;
}

// Where a kind's pictures and program come from.
struct Looks
{
    TextureResource& textures;
    ShaderResource& shaders;

    const sf::Texture* texture(const char* name) const { return &textures.get(particleFolder + name); }
};

void makeDustPuff(ParticleSystem& system, const Looks& looks)
{
    system.setTexture(looks.texture("dust_puff.png"));
    system.setShader(looks.shaders.get(ShaderResource::VertexColourSpecular));
    system.setLifetime(1.f);
    system.setParticleSize({10.f, 10.f});
    system.setRandomVelocities(ringVelocities);
    system.addAffector(ForceAffector{{0.f, -20.f}});
    system.addAffector(ScaleAffector{{4.f, 2.f}});
    system.addAffector(RotateAffector{40.f});
    system.setBlendMode(sf::BlendAdd);
}

void makeSpark(ParticleSystem& system, const Looks& looks)
{
    system.setTexture(looks.texture("particle2.png"));
    system.setNormalMap(looks.texture("particle2_normal.png"));
    system.setShader(looks.shaders.get(ShaderResource::NormalMapped));
    system.setLifetime(2.f);
    system.setParticleSize({4.f, 4.f});
    system.setRandomVelocities(sparkVelocities);
    system.addAffector(ForceAffector{{0.f, 3500.f}});
    system.addAffector(RotateAffector{380.f});
    system.addAffector(ScaleAffector{{25.5f, 25.5f}});
    system.setBlendMode(sf::BlendAdd);
}

void makeWaterSplash(ParticleSystem& system, const Looks& looks)
{
    system.setTexture(looks.texture("water_splash.png"));
    system.setNormalMap(looks.texture("water_splash_normal.png"));
    system.setShader(looks.shaders.get(ShaderResource::SkyTinted));
    system.setLifetime(1.2f);
    system.setParticleSize({4.f, 9.f});
    system.setRandomVelocities(splashVelocities);
    system.addAffector(ForceAffector{{0.f, 1500.f}});
    system.addAffector(ScaleAffector{{1.f, 8.5f}});
    system.setBlendMode(sf::BlendAlpha);
}

// As large as its picture, and all at one speed.
void makePlayerParticle(ParticleSystem& system, const Looks& looks)
{
    const sf::Texture* picture = looks.texture("player_one_particle.png");
    system.setTexture(picture);
    system.setShader(looks.shaders.get(ShaderResource::VertexColourSpecular));
    system.setLifetime(3.f);
    system.setParticleSize(sf::Vector2f(picture->getSize()));
    system.setVelocity({12.f, -100.f});
    system.addAffector(ForceAffector{{0.f, 20.f}});
    system.setBlendMode(sf::BlendAdd);
}

void makeSparkle(ParticleSystem& system, const Looks& looks)
{
    system.setTexture(looks.texture("sparkle.png"));
    system.setShader(looks.shaders.get(ShaderResource::VertexColourSpecular));
    system.setLifetime(0.5f);
    system.setParticleSize({10.f, 10.f});
    system.setRandomVelocities(sparkleVelocities);
    system.addAffector(ForceAffector{{0.f, 20.f}});
    system.addAffector(ScaleAffector{{2.f, 2.f}});
    system.addAffector(RotateAffector{140.f});
    system.setBlendMode(sf::BlendAdd);
}

void makeRedSpray(ParticleSystem& system, const Looks& looks)
{
    system.setTexture(looks.texture("water_splash.png"));
    system.setNormalMap(looks.texture("water_splash_normal.png"));
    system.setColour(sf::Color(255, 0, 0, 30));
    system.setShader(looks.shaders.get(ShaderResource::SkyTinted));
    system.setLifetime(1.5f);
    system.setParticleSize({5.f, 5.f});
    system.setRandomVelocities(ringVelocities);
    system.addAffector(ForceAffector{{0.f, -80.f}});
    system.addAffector(ScaleAffector{{4.f, 2.f}});
    system.setBlendMode(sf::BlendAlpha);
}
} // namespace

ParticleController::ParticleController(TextureResource& textures, ShaderResource& shaders)
    : m_textures(textures)
    , m_shaders(shaders)
{
    // Growing past fifty moves the pointers and not the systems they own, so references and
    // observer links to a system stay good.
    m_systems.reserve(50);
}

std::optional<ParticleController::Burst> ParticleController::burstFor(const Notification& n)
{
    using Action = Notification::NodeAction;
    if (n.type == Notification::Type::Player)
    {
        if (n.payload.player.action != Notification::PlayerAction::HatTaken)
            return std::nullopt;
        Burst sparkle = burst(ParticleSystem::Sparkle, n.payload.player.position, 1, 0.f);
        sparkle.followsSender = true;
        return sparkle;
    }
    if (n.type != Notification::Type::Node)
        return std::nullopt;

    const Notification::NodeEvent& event = n.payload.node;
    switch (event.action)
    {
    case Action::Added:
        switch (event.category)
        {
        case Category::None:
        case Category::Block:
        case Category::Npc:
        case Category::Solid:
        case Category::Water: return std::nullopt;
        default: return burst(ParticleSystem::DustPuff, event.position, 5, 0.1f);
        }
    case Action::Died:
        if (event.category == Category::PlayerOne)
            return burst(ParticleSystem::PlayerParticle, event.position, 1, 0.1f);
        if (event.category == Category::Npc)
            return burst(ParticleSystem::Spark, event.position, 6, 0.1f);
        return burst(ParticleSystem::DustPuff, event.position, 5, 0.02f);
    case Action::LiquidContact:
    {
        const sf::Color splashColours[3] = {sf::Color(96, 172, 222, 70), sf::Color(255, 0, 0, 70),
                                            sf::Color(0, 255, 0, 70)};
        if (event.otherSubType >= 1 && event.otherSubType <= 3)
        {
            Burst splash = burst(ParticleSystem::WaterSplash, event.position, 6, 0.02f);
            splash.colour = splashColours[event.otherSubType - 1];
            return splash;
        }
        return burst(ParticleSystem::RedSpray, event.position - sf::Vector2f(0.f, 30.f), 7, 0.03f);
    }
    default: return std::nullopt;
    }
}

ParticleSystem& ParticleController::createSystem(ParticleSystem::Kind kind)
{
    m_systems.emplace_back(new ParticleSystem(kind));
    ParticleSystem& system = *m_systems.back();
    const Looks looks{m_textures, m_shaders};
    switch (kind)
    {
    case ParticleSystem::DustPuff: makeDustPuff(system, looks); break;
    case ParticleSystem::Spark: makeSpark(system, looks); break;
    case ParticleSystem::WaterSplash: makeWaterSplash(system, looks); break;
    case ParticleSystem::PlayerParticle: makePlayerParticle(system, looks); break;
    case ParticleSystem::Sparkle: makeSparkle(system, looks); break;
    case ParticleSystem::RedSpray: makeRedSpray(system, looks); break;
    }
    return system;
}

ParticleSystem& ParticleController::chooseSystem(ParticleSystem::Kind kind)
{
    // Kinds are not interchangeable, as their look is fixed at creation. A system still emitting
    // is passed over, because onNotify would move and resize its running burst; two enemies dying
    // close together therefore get a system each.
    for (const std::unique_ptr<ParticleSystem>& system : m_systems)
        if (system->getKind() == kind && !system->isEmitting())
            return *system;
    return createSystem(kind);
}

void ParticleController::onNotify(const Subject* sender, const Notification& notification)
{
    const std::optional<Burst> burst = burstFor(notification);
    if (!burst)
        return;
    ParticleSystem& system = chooseSystem(burst->kind);
    if (burst->colour)
        system.setColour(*burst->colour);
    system.setPosition(burst->position);
    system.setBurstSize(burst->size);
    system.setEmissionDuration(burst->duration);
    if (burst->followsSender)
    {
        // The node is dispatching this very notification: the system joins
        // its observers once that dispatch ends.
        const Node* node = dynamic_cast<const Node*>(sender);
        // Of the bursts only the sparkle follows its sender, so a reused sparkle system is pointed
        // at the new node here, or at null when the sender is not a Node. The cast is needed
        // because senders arrive const and queueObserver is called on the node itself.
        Node* followed = const_cast<Node*>(node);
        system.follow(followed);
        if (followed)
            followed->queueObserver(&system);
    }
    // Started last, once position, size, duration and colour of this burst are in place.
    system.start();
}

void ParticleController::update(float dt)
{
    for (const std::unique_ptr<ParticleSystem>& system : m_systems)
        system->update(dt);
}

void ParticleController::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    // Systems are drawn in order of creation, so later ones lie on top; idle ones without
    // particles cost no draw call.
    for (const std::unique_ptr<ParticleSystem>& system : m_systems)
        if (system->getParticleCount() > 0)
            target.draw(*system, states);
}
