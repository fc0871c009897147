#include "StateStack.hpp"

#include "Assert.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

StateStack::StateStack(State::Context context) : m_context(context)
{
    updateView();
}

StateStack::~StateStack()
{
    // Factories and queued changes go first, then the states, bottom first.
    m_factories.clear();
    m_pendingList.clear();
    destroyAll();
}

void StateStack::destroyAll()
{
    // Element by element: the vector itself names no order of destruction.
    for (State::Ptr& state : m_stack)
        state.reset();
    m_stack.clear();
}

void StateStack::handleEvent(const sf::Event& event)
{
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        if (!(*it)->handleEvent(event))
            break;
    applyPendingChanges();
}

void StateStack::update(float dt)
{
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        if (!(*it)->update(dt))
            break;
    applyPendingChanges();
}

void StateStack::draw()
{
    // By index: drawing changes nothing, but a state may look at the stack.
    for (std::size_t i = 0; i < m_stack.size(); ++i)
        m_stack[i]->draw();
}

void StateStack::pushState(StateId id)
{
    m_pendingList.push_back({Action::Push, id});
}

void StateStack::popState()
{
    m_pendingList.push_back({Action::Pop, StateId{}});
}

void StateStack::clearStates()
{
    m_pendingList.push_back({Action::Clear, StateId{}});
}

bool StateStack::isEmpty() const
{
    return m_stack.empty();
}

std::size_t StateStack::size() const
{
    return m_stack.size();
}

void StateStack::applyPendingChanges()
{
    // Constructors and destructors run below may queue requests of their own;
    // those wait for the next pass instead of changing this one.
    std::vector<PendingChange> changes;
    changes.swap(m_pendingList);
    for (const PendingChange& change : changes)
    {
        switch (change.action)
        {
        case Action::Push: m_stack.push_back(createState(change.stateId)); break;
        case Action::Pop:
            GAME_ASSERT(!m_stack.empty());
            m_stack.pop_back();
            break;
        case Action::Clear: destroyAll(); break;
        }
    }
}

sf::FloatRect letterboxViewport(unsigned width, unsigned height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float ratio = h / (w / 16.f);
    if (ratio == 9.f)
        return {0.f, 0.f, 1.f, 1.f};
    const float e = (w / h) / 1.7777778f;
    return {0.f, (1.f - e) * 0.5f, 1.f, e};
}

sf::View StateStack::updateView()
{
    m_context.view.setSize(1920.f, 1080.f);
    m_context.view.setCenter(960.f, 540.f);
    if (m_context.window)
    {
        const sf::Vector2u size = m_context.window->getSize();
        m_context.view.setViewport(letterboxViewport(size.x, size.y));
    }
    return m_context.view;
}

State::Ptr StateStack::createState(StateId id)
{
    auto result = m_factories.find(id);
    GAME_ASSERT(result != m_factories.end());
    return result->second();
}
