#ifndef QUARROWIND_COMMAND_HPP
#define QUARROWIND_COMMAND_HPP

#include <cstdint>
#include <functional>

class Node;

// An action on every node whose category shares a bit with the mask.
struct Command
{
    std::function<void(Node&, float)> action;
    std::uint32_t category = 0;
};

#endif
