#ifndef QUARROWIND_GAMEOVERSTATE_HPP
#define QUARROWIND_GAMEOVERSTATE_HPP

#include "State.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

// Shown over the still running room when a run ends; a key returns to the
// first screen.
class GameOverState : public State
{
public:
    GameOverState(StateStack& stack, Context context);

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

    const sf::Text& getScoreText() const { return m_score; }

private:
    sf::RectangleShape m_shade;
    sf::Text m_title;
    sf::Text m_score;
    float m_age = 0.f;
};

#endif
