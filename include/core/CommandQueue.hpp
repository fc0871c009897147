#ifndef QUARROWIND_COMMANDQUEUE_HPP
#define QUARROWIND_COMMANDQUEUE_HPP

#include "Command.hpp"

#include <queue>

// Carries commands from the controllers to the scene; drained at the start
// of each step, and a command pushed during the drain runs in the same one.
class CommandQueue
{
public:
    void push(const Command& command);
    // The oldest command; the queue must not be empty.
    Command pop();
    bool isEmpty() const;

private:
    std::queue<Command> m_queue;
};

#endif
