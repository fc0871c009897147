#ifndef QUARROWIND_STATE_HPP
#define QUARROWIND_STATE_HPP

#include <SFML/Graphics/View.hpp>

#include <memory>

namespace sf
{
class Event;
class RenderWindow;
}

class Game;
class StateStack;
struct GameData;

// One screen of the program. A false result from handleEvent or update keeps
// the event or the update from the states below.
class State
{
public:
    using Ptr = std::unique_ptr<State>;

    // What every state reaches the program through; each state keeps the copy
    // it was built with.
    struct Context
    {
        sf::RenderWindow* window = nullptr;
        Game* game = nullptr;
        sf::View view;
        GameData* data = nullptr;
    };

    State(StateStack& stack, Context context);
    virtual ~State();

    virtual bool handleEvent(const sf::Event& event) = 0;
    virtual bool update(float dt) = 0;
    virtual void draw() = 0;

protected:
    StateStack& getStack() const;
    const Context& getContext() const;

private:
    StateStack* m_stack;
    Context m_context;
};

#endif
