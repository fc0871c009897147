#ifndef QUARROWIND_CAMERA_HPP
#define QUARROWIND_CAMERA_HPP

#include <SFML/Graphics/View.hpp>
#include <SFML/System/NonCopyable.hpp>

class Node;

// A view that may follow a node.
struct Camera : private sf::NonCopyable
{
    Node* target = nullptr; // not owned
    sf::View view;
};

// The camera every scene uses unless a node brings its own; each room copies
// its game view into it.
extern Camera defaultCamera;

#endif
