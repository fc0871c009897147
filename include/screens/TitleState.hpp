#ifndef QUARROWIND_TITLESTATE_HPP
#define QUARROWIND_TITLESTATE_HPP

#include "State.hpp"

#include <SFML/Graphics/Text.hpp>

// The first screen: the game's name until the menus exist.
class TitleState : public State
{
public:
    TitleState(StateStack& stack, Context context);

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

private:
    sf::Text m_title;
};

#endif
