/*
 * Hands commands out first in, first out; pop() asserts that the queue holds something, so check
 * isEmpty() first.
 */
#include "CommandQueue.hpp"

#include "Assert.hpp"

void CommandQueue::push(const Command& command)
{
    m_queue.push(command);
}

Command CommandQueue::pop()
{
    GAME_ASSERT(!m_queue.empty());
    Command command = std::move(m_queue.front());
    m_queue.pop();
    return command;
}

bool CommandQueue::isEmpty() const
{
    return m_queue.empty();
}
