#ifndef QUARROWIND_OPTIONSSTATE_HPP
#define QUARROWIND_OPTIONSSTATE_HPP

#include "DataFolder.hpp"
#include "State.hpp"
#include "UIContainer.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>

// Lies over the menu until the settings pages are built: a heading and the
// "OK" button that returns to the menu below.
class OptionsState : public State
{
public:
    static inline const std::string OkButtonFile = DataFolder::path("textures/ui/button_ok.png");

    OptionsState(StateStack& stack, Context context);

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

private:
    sf::RectangleShape m_shade;
    sf::Text m_heading;
    ui::Container m_page;
};

#endif
