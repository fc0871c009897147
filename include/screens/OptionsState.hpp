#ifndef QUARROWIND_OPTIONSSTATE_HPP
#define QUARROWIND_OPTIONSSTATE_HPP

#include "AnimatedSprite.hpp"
#include "OptionsPages.hpp"
#include "State.hpp"

#include <memory>

// The options screen over the menu or the pause screen: key bindings and
// language, volumes, and the video settings. Leaving it is only by Back on
// the controls page. It covers the screens below.
class OptionsState : public State
{
public:
    static constexpr const char* BackgroundFile = "../Data/textures/ui/background_settings_menu.jpg";

    OptionsState(StateStack& stack, Context context);

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

private:
    AnimatedSprite m_background;
    std::unique_ptr<OptionsPages> m_pages;
};

#endif
