/*
 * Shows the console for as long as this state lives and passes it the events. The text is rebuilt
 * on opening, as lines printed while hidden did not refresh it.
 */
#include "ConsoleState.hpp"

#include "Game.hpp"

ConsoleState::ConsoleState(StateStack& stack, Context context)
    : State(stack, context)
    , m_console(&context.game->getConsole())
{
    m_console->setVisible(true);
    m_console->updateText();
}

ConsoleState::~ConsoleState()
{
    m_console->setVisible(false);
}

bool ConsoleState::handleEvent(const sf::Event& event)
{
    m_console->handleEvent(event);
    return false;
}

bool ConsoleState::update(float)
{
    return false;
}

void ConsoleState::draw()
{
    sf::RenderWindow& window = *getContext().window;
    window.setView(getContext().view);
    window.draw(*m_console);
}
