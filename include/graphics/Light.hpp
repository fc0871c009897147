#ifndef QUARROWIND_LIGHT_HPP
#define QUARROWIND_LIGHT_HPP

#include "Observer.hpp"

#include <SFML/System/Vector3.hpp>

class Node;

// A point light of the lit scene; z is its height above the picture. A light
// may follow a node, whose death parks it just above the top edge.
class Light : public Observer
{
public:
    Light(const sf::Vector3f& position, const sf::Vector3f& colour, float range);

    void setPosition(const sf::Vector3f& position) { m_position = position; }
    const sf::Vector3f& getPosition() const { return m_position; }
    void setColour(const sf::Vector3f& colour) { m_colour = colour; }
    const sf::Vector3f& getColour() const { return m_colour; }
    // In pixels, above 0; the programs receive its inverse.
    void setRange(float range);
    float getRange() const { return m_range; }
    // 1 / range, as the lighting programs take it.
    float getInverseRange() const { return m_inverseRange; }

    // Only the link; the caller also registers the light with the node.
    void setNode(Node* node) { m_node = node; }
    Node* getNode() const { return m_node; }

    void onNotify(const Subject* sender, const Notification& notification) override;

private:
    sf::Vector3f m_position;
    sf::Vector3f m_colour;
    float m_range;
    float m_inverseRange;
    Node* m_node;
};

#endif
