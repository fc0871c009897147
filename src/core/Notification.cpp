/*
 * Builds event messages made of a type tag and a matching payload, and tests them. A factory sets
 * only the tag and the fields it knows; the rest stays zero from the Payload constructor until the
 * sender fills it in. isNode() and isPlayer() check the tag before they look at the payload.
 */
#include "Notification.hpp"

#include <algorithm>
#include <cstring>

namespace
{
// Cuts text longer than TextSize - 1 bytes and zeroes the remainder, so the field always ends in a
// zero and keeps nothing of a longer earlier text.
void copyText(char (&field)[Notification::TextSize], const std::string& value)
{
    const std::size_t length = std::min(value.size(), Notification::TextSize - 1);
    std::memcpy(field, value.data(), length);
    std::memset(field + length, 0, Notification::TextSize - length);
}
} // namespace

Notification::Payload::Payload()
{
    std::memset(static_cast<void*>(this), 0, sizeof(Payload));
}

void Notification::NodeEvent::setText(const std::string& value)
{
    copyText(text, value);
}

void Notification::RequestEvent::setText(const std::string& value)
{
    copyText(text, value);
}

Notification Notification::node(NodeAction action)
{
    Notification n;
    n.type = Type::Node;
    n.payload.node.action = action;
    return n;
}

Notification Notification::request(std::uint32_t category)
{
    Notification n;
    n.type = Type::Node;
    n.payload.request.category = category;
    n.payload.request.action = NodeAction::Request;
    return n;
}

Notification Notification::player(PlayerAction action, std::int32_t player)
{
    Notification n;
    n.type = Type::Player;
    n.payload.player.player = player;
    n.payload.player.action = action;
    return n;
}

Notification Notification::sprite(SpriteState state, sf::Vector2f position)
{
    Notification n;
    n.type = Type::Sprite;
    n.payload.sprite.state = state;
    n.payload.sprite.position = position;
    return n;
}

Notification Notification::block(BlockSound sound, sf::Vector2f position)
{
    Notification n;
    n.type = Type::Block;
    n.payload.block.sound = sound;
    n.payload.block.position = position;
    return n;
}

Notification Notification::game(GameAction action)
{
    Notification n;
    n.type = Type::Game;
    n.payload.game.action = action;
    return n;
}

Notification Notification::freeForm(FreeFormState state, sf::Vector2f position)
{
    Notification n;
    n.type = Type::FreeForm;
    n.payload.freeForm.state = state;
    n.payload.freeForm.position = position;
    return n;
}

bool Notification::isNode(NodeAction action) const
{
    return type == Type::Node && payload.node.action == action;
}

bool Notification::isPlayer(PlayerAction action) const
{
    return type == Type::Player && payload.player.action == action;
}
