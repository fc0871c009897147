#ifndef QUARROWIND_TITLESTATE_HPP
#define QUARROWIND_TITLESTATE_HPP

#include "AnimatedSprite.hpp"
#include "DataFolder.hpp"
#include "State.hpp"

#include <SFML/Graphics/Text.hpp>

#include <string>
#include <vector>

// The first screen. Besides the name and the prompt it does the start-up work
// nothing else does: the window icon, and the list of the castle's room files,
// read here once per run of the program.
class TitleState : public State
{
public:
    static inline const std::string CastleFolder = DataFolder::path("maps/current/");
    static inline const std::string IconFile = DataFolder::path("textures/ui/IconApp.png");
    static inline const std::string BackgroundFile = DataFolder::path("textures/ui/background_title.jpg");

    TitleState(StateStack& stack, Context context);

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

    // The room files of a castle folder: the plain files ending exactly in
    // ".vqm", in listing order.
    static std::vector<std::string> readRoomFiles(const std::string& folder);

    const sf::Text& getPrompt() const { return m_prompt; }
    const sf::Text& getTitle() const { return m_title; }

private:
    void setWindowIcon();

    AnimatedSprite m_background;
    sf::Text m_prompt;
    sf::Text m_title;
};

#endif
