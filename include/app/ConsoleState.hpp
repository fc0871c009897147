#ifndef QUARROWIND_CONSOLESTATE_HPP
#define QUARROWIND_CONSOLESTATE_HPP

#include "State.hpp"

class Console;

// Shows the console over the screens below and keeps them still.
class ConsoleState : public State
{
public:
    ConsoleState(StateStack& stack, Context context);
    ~ConsoleState() override;

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

private:
    Console* m_console;
};

#endif
