/*
 * Ties a rectangle in the room to the node that shows it. A body takes its type, size and value at
 * construction, while its node is linked separately through setNode.
 */
#ifndef QUARROWIND_COLLISIONWORLD_HPP
#define QUARROWIND_COLLISIONWORLD_HPP

#include "Deletable.hpp"
#include "Subject.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>

class Node;

// The room's collision world. So far only the body's placement and its link
// to the node that shows it.
class CollisionWorld
{
public:
    class Body : public Subject, public Deletable, private sf::NonCopyable
    {
    public:
        // Each type is its own bit, so a mask can test several at once: Block | Player is 5. The
        // bits differ from Category's, where Block is 4, so the two sets must not be mixed.
        enum Type : std::uint32_t
        {
            Block = 1,
            Solid = 2,
            Player = 4,
            Npc = 8,
            Item = 16,
            Water = 32,
            FreeForm = 64,
        };

        Body(std::uint32_t type, sf::Vector2f size, std::int32_t value);
        ~Body() override;

        void setPosition(sf::Vector2f topLeft);
        sf::Vector2f getPosition() const { return m_position; }
        sf::Vector2f getHalfSize() const { return m_halfSize; }
        // Top-left (100, 50) with half size (20, 30) gives (120, 80).
        sf::Vector2f getCentre() const { return m_position + m_halfSize; }
        const sf::FloatRect& getRect() const { return m_rect; }

        void setNode(Node* node) { m_node = node; }
        Node* getNode() const { return m_node; }

        std::uint32_t getType() const { return m_type; }
        std::int32_t getValue() const { return m_value; }

    private:
        std::uint32_t m_type;
        sf::Vector2f m_position;
        sf::Vector2f m_halfSize;
        // Stays null until setNode is called, so getNode can return null.
        Node* m_node = nullptr;
        sf::FloatRect m_rect;
        std::int32_t m_value;
    };
};

#endif
