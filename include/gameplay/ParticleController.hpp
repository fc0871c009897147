#ifndef QUARROWIND_PARTICLECONTROLLER_HPP
#define QUARROWIND_PARTICLECONTROLLER_HPP

#include "Observer.hpp"
#include "ParticleSystem.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/System/NonCopyable.hpp>

#include <memory>
#include <optional>
#include <vector>

class ShaderResource;
class TextureResource;

// Turns what the nodes and the scene report into particle bursts. Each burst
// goes to an idle system of its kind, or to a new one; systems are never
// removed and never move, since nodes may hold them as observers.
class ParticleController : public Observer, public sf::Drawable, private sf::NonCopyable
{
public:
    // One burst that a notification asks for.
    struct Burst
    {
        ParticleSystem::Kind kind = ParticleSystem::DustPuff;
        sf::Vector2f position;
        std::uint32_t size = 1;
        float duration = 0.f; // 0: until stopped
        std::optional<sf::Color> colour;
        bool followsSender = false;
    };

    ParticleController(TextureResource& textures, ShaderResource& shaders);

    // The burst a notification asks for, if any; pure, so tests read the rules.
    static std::optional<Burst> burstFor(const Notification& notification);

    // A new system of the kind with its texture, program, life and affectors.
    ParticleSystem& createSystem(ParticleSystem::Kind kind);
    // The first idle system of the kind, or a new one.
    ParticleSystem& chooseSystem(ParticleSystem::Kind kind);

    void onNotify(const Subject* sender, const Notification& notification) override;
    // Every system, idle ones included.
    void update(float dt);

    const std::vector<std::unique_ptr<ParticleSystem>>& getSystems() const { return m_systems; }

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    std::vector<std::unique_ptr<ParticleSystem>> m_systems;
    TextureResource& m_textures;
    ShaderResource& m_shaders;
};

#endif
