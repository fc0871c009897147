#ifndef QUARROWIND_HUDEVENTS_HPP
#define QUARROWIND_HUDEVENTS_HPP

#include "Notification.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>

// What the HUD's rules ask of the rest of the game. The rules only decide;
// the HUD that owns them shows the messages, talks to the state stack and
// to its observers. Calls arrive in the order the rules decide them.
class HudEvents
{
public:
    virtual ~HudEvents() = default;

    // A floating message (rising, or growing in place).
    virtual void showMessage(const std::string& text, sf::Vector2f position, sf::Color colour, bool grow) = 0;
    // A growing message in the middle of the view.
    virtual void showCentredMessage(const std::string& text) = 0;
    // The run has ended: the game-over screen goes over the room, once.
    virtual void requestGameOver() = 0;
    // A room exit the rules let through (the run has not ended).
    virtual void changeRoom(const Notification::RequestEvent& request) = 0;
    // A game-flow notification for the players and the enemy spawner.
    virtual void sendGameFlow(Notification::GameAction action) = 0;
};

#endif
