#ifndef QUARROWIND_PLAYERLOOKS_HPP
#define QUARROWIND_PLAYERLOOKS_HPP

#include "AnimatedSprite.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>

class TextureResource;

namespace sf
{
class Shader;
}

// How a playable character looks: her animated picture with the range it
// plays, which way it faces, its tint and speed, and the three glows her
// powers put around her. The player's rules say what happens; this shows it.
// Without a texture cache no picture is made (rules that need none), but the
// tint and the frame rate are still kept.
class PlayerLooks : private sf::NonCopyable
{
public:
    // What the character is doing, as far as her picture shows it.
    enum class Pose
    {
        IdleOk, // standing after a landing or a stop
        Idle,
        Run,
        Jump,
        Fall,
    };

    enum class Glow
    {
        Power,      // a power-up was taken
        Mega,       // the mega-immunity runs
        ForceField, // the force field runs
    };

    PlayerLooks(TextureResource* textures, sf::Shader* shader, bool facingLeft);
    ~PlayerLooks();

    // The animation ranges shared by every player, back to the built-in ones.
    static void resetRanges();

    // One frame of the picture; fallback without a picture.
    sf::Vector2u frameSize(sf::Vector2u fallback) const;
    void face(bool left);
    void show(Pose pose);
    void setColour(const sf::Color& colour);
    // Advances every picture; runShare is the step's run as a share of a
    // full-speed run (0 standing).
    void update(float dt, float runShare);
    // The glow fades out over length seconds; elapsed of them have passed.
    void fade(Glow glow, float elapsed, float length);

    // The character's picture, the drawable of its node; null without pictures.
    AnimatedSprite* getSprite() const { return m_sprite.get(); }
    // The picture of a glow, drawn by an effect node; null without pictures.
    const AnimatedSprite* getGlow(Glow glow) const;
    const sf::Color& getColour() const { return m_colour; }
    float getFrameRate() const { return m_frameRate; }

private:
    // The character's animation ranges, shared by every player; an animation
    // file may replace all but the first.
    struct Ranges
    {
        AnimatedSprite::Animation idleOk{"idleOk", 17, 31, true};
        AnimatedSprite::Animation idle{"idle", 4, 4, true};
        AnimatedSprite::Animation run{"run", 0, 14, true};
        AnimatedSprite::Animation jump{"jump", 15, 15, true};
        AnimatedSprite::Animation fall{"fall", 16, 16, true};
    };

    static Ranges s_ranges;

    static const AnimatedSprite::Animation& range(Pose pose);
    AnimatedSprite* glowSprite(Glow glow) const;
    void takeFileRanges();

    std::unique_ptr<AnimatedSprite> m_sprite;
    std::unique_ptr<AnimatedSprite> m_powerGlow;
    std::unique_ptr<AnimatedSprite> m_megaGlow;
    std::unique_ptr<AnimatedSprite> m_forceFieldGlow;
    sf::Color m_colour = sf::Color::White;
    float m_frameRate = 12.f;
};

#endif
