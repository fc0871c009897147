#ifndef QUARROWIND_NOTIFICATION_HPP
#define QUARROWIND_NOTIFICATION_HPP

#include "RoomExitSide.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>

// What a Subject tells its Observers: a plain value, copied in full at every
// relay. The payload variants overlay one another; the type says which one
// the sender filled. Everything starts zeroed.
struct Notification
{
    static constexpr std::size_t TextSize = 128; // 127 characters and the terminator

    enum class Type : std::int32_t
    {
        None = 0,
        Node = 1,
        Player = 2,
        Sprite = 3,
        Block = 4,
        Game = 5,
        FreeForm = 6,
    };

    enum class NodeAction : std::int32_t
    {
        None = 0,
        Added = 1,
        Died = 2,
        Killed = 3,
        LiquidContact = 4,
        ProtectionEnded = 5,
        Request = 8,
    };

    enum class PlayerAction : std::int32_t
    {
        None = 0,
        Landed = 1,
        DragStarted = 2,
        DragEnded = 3,
        Died = 4,
        DiedGameOver = 5,
        BlockGrabbed = 6,
        BlockDropped = 7,
        PickUp = 8,
        Running = 9,
        Stopped = 10,
        Falling = 11,
        Jumped = 12,
        Splashed = 13,
        HatTaken = 14,
        HatLost = 15,
        Hurt = 17,
        HealthLow = 18,
        Sprung = 19,
    };

    enum class SpriteState : std::int32_t
    {
        Jump = 0,
        Start = 1,
        FaceLeft = 2,
        FaceRight = 3,
        UpsideDown = 4,
        Pause = 5,
        Play = 6,
    };

    enum class BlockSound : std::int32_t
    {
        SlideStart = 0,
        SlideStop = 1,
        Landed = 2,
        Splash = 3,
    };

    enum class GameAction : std::int32_t
    {
        None = 0,
        PlayerOneIn = 1,
        PlayerTwoIn = 2,
        SpawningOn = 3,
        PlayerOneOut = 4,
        PlayerTwoOut = 5,
        SpawningOff = 6,
    };

    enum class FreeFormState : std::int32_t
    {
        EnteredLiquid = 0,
        Landed = 1,
    };

    struct NodeEvent
    {
        std::uint32_t category;
        std::int32_t subType;
        NodeAction action;
        std::uint32_t otherCategory;
        std::int32_t otherSubType;
        std::int32_t detail; // Killed: whom the kill is credited to
        sf::Vector2f position;
        char text[TextSize];

        // Cuts the text to 127 characters and terminates it.
        void setText(const std::string& value);
    };

    // Overlays NodeEvent: category, the second field and action line up.
    struct RequestEvent
    {
        std::uint32_t category; // the addressed category
        std::int32_t soundId;
        NodeAction action; // Request
        sf::Vector2f at;
        std::int32_t side; // room exit: a RoomExitSide
        sf::Vector2i room;
        char text[TextSize];

        void setText(const std::string& value);
    };

    struct PlayerEvent
    {
        std::int32_t player; // 1, 2, or 0 when the sender names none
        PlayerAction action;
        std::int32_t value; // PickUp: the PickUpCode
        sf::Vector2f position;
    };

    struct SpriteEvent
    {
        SpriteState state;
        sf::Vector2f position;
    };

    struct BlockEvent
    {
        BlockSound sound;
        sf::Vector2f position;
    };

    struct GameEvent
    {
        GameAction action;
    };

    struct FreeFormEvent
    {
        FreeFormState state;
        sf::Vector2f position;
    };

    union Payload
    {
        Payload();

        NodeEvent node;
        RequestEvent request;
        PlayerEvent player;
        SpriteEvent sprite;
        BlockEvent block;
        GameEvent game;
        FreeFormEvent freeForm;
    };

    Type type = Type::None;
    Payload payload;
    std::int32_t itemType = 0; // PickUp: the item; Splashed: the liquid's kind

    // Zeroed records of one type with their code set.
    static Notification node(NodeAction action);
    static Notification request(std::uint32_t category);
    static Notification player(PlayerAction action, std::int32_t player = 0);
    static Notification sprite(SpriteState state, sf::Vector2f position);
    static Notification block(BlockSound sound, sf::Vector2f position);
    static Notification game(GameAction action);
    static Notification freeForm(FreeFormState state, sf::Vector2f position);

    // A node notification of that action.
    bool isNode(NodeAction action) const;
    // A player notification of that action.
    bool isPlayer(PlayerAction action) const;
};

#endif
