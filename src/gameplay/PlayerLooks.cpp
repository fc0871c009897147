/*
 * Shows a player as one character sprite with three glow sprites, where a pose is a range of
 * frames. The ranges are static, so names found in one player's file set them for every player. A
 * caller picks a pose with show, calls update each step to move the frames on, and borrows glows
 * through getGlow while fade dims them. Built without textures, all sprites stay null, which is
 * why each use is guarded.
 */
#include "PlayerLooks.hpp"

#include "DataFolder.hpp"
#include "TextureResource.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Frames per second standing; a full-speed run adds this much again twice.
constexpr float standingFrameRate = 6.f;
constexpr float runFrameRate = 12.f;

std::unique_ptr<AnimatedSprite> loadSprite(const std::string& path, TextureResource* textures)
{
    return textures ? std::make_unique<AnimatedSprite>(path, *textures) : nullptr;
}

// Fading alpha of a glow that lasts the given time; 0 once it is over.
sf::Uint8 fadingAlpha(float elapsed, float length)
{
    // Two of eight seconds gives 0.75 * 255, stored as 191. A length of 0 counts as over, which
    // also avoids the division, and the clamp keeps a time past the end from handing the cast a
    // negative value.
    const float alpha = length > 0.f ? (1.f - elapsed / length) * 255.f : 0.f;
    return static_cast<sf::Uint8>(std::clamp(alpha, 0.f, 255.f));
}
} // namespace

PlayerLooks::Ranges PlayerLooks::s_ranges;

void PlayerLooks::resetRanges()
{
    s_ranges = Ranges();
}

PlayerLooks::PlayerLooks(TextureResource* textures, sf::Shader* shader, bool facingLeft)
    : m_sprite(loadSprite(DataFolder::path("textures/characters/playerOne.vqa"), textures))
    , m_powerGlow(loadSprite(DataFolder::path("textures/map/item_collected.vqa"), textures))
    , m_megaGlow(loadSprite(DataFolder::path("textures/map/megaPowerUpFx.vqa"), textures))
    , m_forceFieldGlow(loadSprite(DataFolder::path("textures/map/ForceFieldFx.vqa"), textures))
{
    if (m_sprite)
    {
        m_sprite->setShader(shader);
        m_sprite->setFrameRate(m_frameRate);
    }
    for (AnimatedSprite* glow : {m_powerGlow.get(), m_megaGlow.get(), m_forceFieldGlow.get()})
    {
        if (!glow)
            continue;
        const sf::Vector2u glowFrame = glow->getFrameSize();
        // A centred origin lets a glow be placed by the middle of the player's body.
        glow->setOrigin(static_cast<float>(glowFrame.x) / 2.f, static_cast<float>(glowFrame.y) / 2.f);
        if (glow->getFrameCount() > 0)
        {
            glow->setLoop(true);
            glow->play();
        }
    }

    // Idle starts with the ranges held so far, since the file's own are read only after this call.
    show(Pose::Idle);
    takeFileRanges();
    face(facingLeft);
}

PlayerLooks::~PlayerLooks() = default;

void PlayerLooks::takeFileRanges()
{
    // The file's own ranges replace the built-in ones; the first entry of a
    // name counts.
    struct Lookup
    {
        const char* name;
        AnimatedSprite::Animation* shared;
        bool found;
    };
    // No row fills idleOk, so that pose keeps its current range whatever the file holds; so does
    // any listed name the file lacks.
    Lookup lookups[] = {{"idle", &s_ranges.idle, false},
                        {"run", &s_ranges.run, false},
                        {"jump_up", &s_ranges.jump, false},
                        {"jump_down", &s_ranges.fall, false}};
    const std::vector<AnimatedSprite::Animation> none;
    for (const AnimatedSprite::Animation& animation : m_sprite ? m_sprite->getAnimations() : none)
    {
        for (Lookup& lookup : lookups)
        {
            if (!lookup.found && animation.name == lookup.name)
            {
                *lookup.shared = animation;
                lookup.found = true;
            }
        }
    }
}

sf::Vector2u PlayerLooks::frameSize(sf::Vector2u fallback) const
{
    return m_sprite ? m_sprite->getFrameSize() : fallback;
}

void PlayerLooks::face(bool left)
{
    if (!m_sprite)
        return;
    // Facing left mirrors the picture about its own width.
    if (left)
    {
        // Scaling by -1 flips about the origin, so the origin moves to the right edge: in a frame
        // 64 wide, column 0 lands at 64 and the picture still covers 0 to 64.
        m_sprite->setScale(-1.f, 1.f);
        m_sprite->setOrigin(static_cast<float>(m_sprite->getFrameSize().x), 0.f);
    }
    else
    {
        m_sprite->setScale(1.f, 1.f);
        m_sprite->setOrigin(0.f, 0.f);
    }
}

const AnimatedSprite::Animation& PlayerLooks::range(Pose pose)
{
    switch (pose)
    {
    case Pose::IdleOk: return s_ranges.idleOk;
    case Pose::Idle: return s_ranges.idle;
    case Pose::Run: return s_ranges.run;
    case Pose::Jump: return s_ranges.jump;
    case Pose::Fall: break;
    }
    return s_ranges.fall;
}

void PlayerLooks::show(Pose pose)
{
    if (m_sprite)
        m_sprite->play(range(pose));
}

void PlayerLooks::setColour(const sf::Color& colour)
{
    m_colour = colour;
    if (m_sprite)
        m_sprite->getSprite().setColor(colour);
}

void PlayerLooks::update(float dt, float runShare)
{
    // A run share of 0 gives 6 frames per second, 0.5 gives 12 and 1 gives 18.
    m_frameRate = runShare * runFrameRate + standingFrameRate;
    if (m_sprite)
        m_sprite->setFrameRate(m_frameRate);
    // The glows move on here even while no effect node shows them.
    for (AnimatedSprite* sprite : {m_sprite.get(), m_powerGlow.get(), m_megaGlow.get(), m_forceFieldGlow.get()})
        if (sprite)
            sprite->update(dt);
}

AnimatedSprite* PlayerLooks::glowSprite(Glow glow) const
{
    switch (glow)
    {
    case Glow::Power: return m_powerGlow.get();
    case Glow::Mega: return m_megaGlow.get();
    case Glow::ForceField: break;
    }
    return m_forceFieldGlow.get();
}

const AnimatedSprite* PlayerLooks::getGlow(Glow glow) const
{
    return glowSprite(glow);
}

void PlayerLooks::fade(Glow glow, float elapsed, float length)
{
    if (AnimatedSprite* sprite = glowSprite(glow))
        sprite->getSprite().setColor(sf::Color(255, 255, 255, fadingAlpha(elapsed, length)));
}
