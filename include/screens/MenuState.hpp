#ifndef QUARROWIND_MENUSTATE_HPP
#define QUARROWIND_MENUSTATE_HPP

#include "AnimatedSprite.hpp"
#include "DataFolder.hpp"
#include "State.hpp"

#include <SFML/Graphics/Text.hpp>

// Where the title screen hands over: for now only the menu's background and
// heading, until its pages are built.
class MenuState : public State
{
public:
    static inline const std::string BackgroundFile = DataFolder::path("textures/ui/background_main_menu.jpg");

    MenuState(StateStack& stack, Context context);

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

private:
    AnimatedSprite m_background;
    sf::Text m_heading;
};

#endif
