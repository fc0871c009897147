#ifndef QUARROWIND_PLAYER_HPP
#define QUARROWIND_PLAYER_HPP

#include "Map.hpp"
#include "Observer.hpp"
#include "PlayerLooks.hpp"
#include "SteadyClock.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CommandQueue;
class Node;
class PlayerInput;
class TextureResource;

// The controller of one playable character. Each step it reads its keys and
// joystick and turns them into commands on the room's queue; the commands
// move its node and body and the blocks and hat it handles at the start of
// the next step. It hears its own node, the blocks, the hat and the HUD, and
// keeps the powers and the respawn of the character; how she looks (her
// picture, its range and tint, the glows of her powers) is PlayerLooks'.
class Player : public Observer, private sf::NonCopyable
{
public:
    using SpawnFunction = std::function<void(sf::Vector2f position, Player& player)>;
    using Keys = std::array<std::int32_t, 8>;    // left, right, jump, drag, pick-up, pause, torch, force field
    using Buttons = std::array<std::uint8_t, 3>; // jump, drag, pick-up

    // Bits of the power flags.
    enum Power : std::uint32_t
    {
        SuperJumpPower = 0x4,
        ReducedJumpPower = 0x8,
        ReducedSpeedPower = 0x10,
        SuperStrengthPower = 0x20,
        InvinciblePower = 0x100,
    };

    static constexpr float RunImpulse = 6000.f; // per second of step
    static constexpr float JumpSpeed = 1180.f;
    static constexpr float SuperJumpSpeed = 1534.f;
    static constexpr float ReducedJumpSpeed = 826.f;
    static constexpr float CarryingJumpSpeed = 885.f;
    // A tile right over the head takes this share off a jump (divides it).
    static constexpr float HeadroomJumpDivisor = 1.5f;
    static constexpr float PowerSeconds = 20.f;
    static constexpr float RespawnSeconds = 2.f;
    static constexpr float WalkingFriction = 0.83f;
    static constexpr float CarryingFriction = 0.6225f;

    Player(CommandQueue& commandQueue, std::uint32_t category, TextureResource& textures, sf::Shader* shader);
    // A character without pictures, for rules that need none (no sprite is
    // made, so no graphics context either); the frame size gives the body's.
    Player(CommandQueue& commandQueue, std::uint32_t category, sf::Vector2u frameSize);
    ~Player() override;

    // Once per step while she takes part: reads the controls, queues their
    // commands for her node, counts down powers and the respawn, and plays her
    // animation.
    void update(float dt);
    void onNotify(const Subject* sender, const Notification& notification) override;

    // Takes part from now on and is placed at the spawn position.
    void revive();
    void dropBlock(bool report);
    void releaseDrag();
    void dropHat(bool report);

    // Recomputes experience; a rise applies its band and plays the level-up.
    static void updateExperience(Player& player);
    // Player one's death sent through her node alone, without the sounds
    // that her body's own report brings; her body is already marked dead.
    static void reportPlayerOneDeath(Node& nodePlayer);

    // Set-up by the room.
    void setKeys(const Keys& keys) { m_keys = keys; }
    void setJoystickButtons(const Buttons& buttons) { m_joystickButtons = buttons; }
    void setSpawnFunction(SpawnFunction spawn) { m_spawn = std::move(spawn); }
    void setSpawnPosition(sf::Vector2f position) { m_spawnPosition = position; }
    // The spawn function calls it once the new node and body exist.
    void setAwaitingRespawn(bool awaiting) { m_awaitingRespawn = awaiting; }
    // Where controls are read; the machine's devices unless replaced.
    void setInput(const PlayerInput& input) { m_input = &input; }

    // Category::PlayerOne or PlayerTwo: which node and controls are hers.
    std::uint32_t getCategory() const { return m_category; }
    // Her body's size, from the picture's frame size.
    sf::Vector2f getSize() const { return m_size; }
    sf::Vector2f getSpawnPosition() const { return m_spawnPosition; }
    // The character's picture, the drawable of its node; null without pictures.
    AnimatedSprite* getSprite() const { return m_looks.getSprite(); }
    // What the picture shows, kept also without pictures.
    const PlayerLooks& getLooks() const { return m_looks; }
    const sf::Color& getColour() const { return m_looks.getColour(); }
    float getFrameRate() const { return m_looks.getFrameRate(); }
    const Keys& getKeys() const { return m_keys; }
    bool isActive() const { return m_active; }
    bool isAwaitingRespawn() const { return m_awaitingRespawn; }
    bool isCarrying() const { return m_carrying; }
    bool isFacingLeft() const { return m_facingLeft; }
    bool isBlinking() const { return m_blinking; }
    bool isHoldingHat() const { return m_hatHeld; }
    bool isForceFieldOn() const { return m_forceFieldOn; }
    float getMoveValue() const { return m_moveValue; }
    float getJumpSpeed() const { return m_jumpSpeed; }
    std::uint32_t getPowerFlags() const { return m_powerFlags; }
    float getPowerTime() const { return m_powerTime; }
    sf::Vector2f getCentre() const { return m_centre; }

    // Rules that need no player.
    // True when a solid tile above the centre reaches into the head box.
    static bool solidOverHead(const std::vector<Map::Node>& solids, sf::Vector2f centre);
    // The RoomExitSide of the edge the centre is past, None inside the room
    // (right wins, then top, then bottom).
    static std::int32_t exitSide(sf::Vector2f centre);
    // What a block locked with that code says to a player without the item.
    static std::string lockedMessage(std::int32_t lockCode);

    // The animation ranges shared by every player, back to the built-in ones.
    static void resetAnimationRanges();
    // Seeds this file's generator (the blinking).
    static void seedRandom(std::uint32_t seed);

    // Texts of the locked blocks and the amulet, in the language of the
    // latest player built.
    struct Texts
    {
        std::string itemNeeded;
        std::string weaponNeeded;
        std::string killAll;
        std::string lever;
        std::string amuletDone;
        std::string exitRemoved;
    };

private:
    static Texts s_texts;

    Player(CommandQueue& commandQueue, std::uint32_t category, TextureResource* textures, sf::Shader* shader,
           sf::Vector2u frameSize);

    bool heldBit(std::uint8_t control) const;
    void setHeldBit(std::uint8_t control, bool held);
    bool controlPressed(std::size_t key, std::uint8_t control) const;
    sf::Vector2f grabPoint() const;
    bool passesLock(Node& block) const;

    void readMovement(float dt);
    void readJump();
    void readDrag();
    void readPickUp();
    void queueStep();
    void updatePowerTime(float dt);
    void updateRespawn();
    void updateAnimation(float dt);
    void updateEffects(float dt);

    void onPlayerEvent(const Subject* sender, const Notification& notification);
    void onNodeEvent(const Notification& notification);
    void onGameEvent(const Notification& notification);
    void onDeath();
    void onPickUp(std::int32_t code, std::int32_t itemType);
    // Each returns the sound to play for it, or SoundIds::None.
    std::int32_t takePower(std::int32_t code); // the codes that glow
    std::int32_t takeOtherPickUp(std::int32_t code, std::int32_t itemType);
    std::int32_t takeItem(std::int32_t itemType);

    void queueForSelf(std::function<void(Node&)> action);
    void addEffect(const std::string& name, PlayerLooks::Glow glow);
    void removeEffect(const std::string& name);
    void queueSound(std::int32_t soundId);
    void queueCentreText(const std::string& text);

    float m_moveValue = 0.f;
    float m_jumpSpeed = JumpSpeed;
    CommandQueue& m_commandQueue;
    std::uint32_t m_category;
    std::uint32_t m_dragBit;
    std::uint32_t m_releasedBit;
    std::uint32_t m_carriedBit;
    std::uint8_t m_joystick;
    Keys m_keys;
    Buttons m_joystickButtons{{0, 1, 2}};
    std::uint32_t m_heldControls = 0;
    std::uint32_t m_powerFlags = 0;
    float m_powerTime = 0.f;
    bool m_awaitingRespawn = true;
    bool m_active = false;
    bool m_facingLeft;
    bool m_facedLeft;
    bool m_carrying = false;
    sf::Vector2f m_carryOffset;
    sf::Vector2f m_reach;
    SpawnFunction m_spawn;
    SteadyClock m_deathClock;
    sf::Vector2f m_spawnPosition{80.f, 500.f};
    sf::Vector2f m_centre;
    sf::Vector2f m_size;
    PlayerLooks m_looks;
    bool m_megaShown = false;
    bool m_forceFieldOn = false;
    float m_forceFieldTime = 0.f;
    bool m_blinking = true;
    bool m_hatHeld = false;
    const PlayerInput* m_input;
};

#endif
