/*
 * Keeps a non-owning pointer to the stack, which must outlive the state.
 */
#include "State.hpp"

State::State(StateStack& stack, Context context)
    : m_stack(&stack)
    , m_context(context)
{
}

State::~State() = default;

StateStack& State::getStack() const
{
    return *m_stack;
}

const State::Context& State::getContext() const
{
    return m_context;
}
