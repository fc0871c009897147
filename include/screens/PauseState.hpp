#ifndef QUARROWIND_PAUSESTATE_HPP
#define QUARROWIND_PAUSESTATE_HPP

#include "State.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

// Holds the room still under a dimmed screen until the pause key or Escape.
class PauseState : public State
{
public:
    PauseState(StateStack& stack, Context context);
    ~PauseState() override;

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

private:
    sf::RectangleShape m_shade;
    sf::Text m_text;
};

#endif
