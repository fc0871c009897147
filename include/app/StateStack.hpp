#ifndef QUARROWIND_STATESTACK_HPP
#define QUARROWIND_STATESTACK_HPP

#include "State.hpp"
#include "StateId.hpp"

#include <SFML/System/NonCopyable.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// The live screens, bottom first. Push, pop and clear are only queued; they
// are applied after each event and each update, never in the middle of a walk.
class StateStack : private sf::NonCopyable
{
public:
    enum class Action : std::int32_t
    {
        Push = 0,
        Pop = 1,
        Clear = 2,
    };

    struct PendingChange
    {
        Action action;
        StateId stateId;
    };

    explicit StateStack(State::Context context);
    ~StateStack();

    // The factory that builds a T, with this stack and its context, whenever id
    // is pushed.
    template <typename T>
    void registerState(StateId id);

    // Offers the event from the top down until a state answers false, then
    // applies the queued changes.
    void handleEvent(const sf::Event& event);
    // Updates from the top down until a state answers false, then applies the
    // queued changes.
    void update(float dt);
    // Draws every state, bottom first.
    void draw();

    // Queued: the state is built when the changes are applied; the id must have
    // been registered.
    void pushState(StateId id);
    // Queued; popping an empty stack is a fault.
    void popState();
    // Queued: every state goes, bottom first.
    void clearStates();
    bool isEmpty() const;
    std::size_t size() const;
    // The state on top, or null; for tools and tests that look at a screen.
    State* getTop() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }

    // Applies the queued pushes, pops and clears in order. Changes that the
    // states built or destroyed here ask for wait for the next call.
    void applyPendingChanges();
    // The 1920 x 1080 view letterboxed to the window's size now. Only states
    // built afterwards get it: each keeps the context it was built with.
    sf::View updateView();

private:
    State::Ptr createState(StateId id);
    // Every state, bottom first.
    void destroyAll();

    std::vector<State::Ptr> m_stack;
    std::vector<PendingChange> m_pendingList;
    State::Context m_context;
    std::map<StateId, std::function<State::Ptr()>> m_factories;
};

template <typename T>
void StateStack::registerState(StateId id)
{
    m_factories[id] = [this]() { return State::Ptr(new T(*this, m_context)); };
}

// The letterbox viewport of the 1920 x 1080 view in a window of this size.
sf::FloatRect letterboxViewport(unsigned width, unsigned height);

#endif
