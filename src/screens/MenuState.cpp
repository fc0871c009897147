#include "MenuState.hpp"

#include "Game.hpp"
#include "Util.hpp"

MenuState::MenuState(StateStack& stack, Context context)
    : State(stack, context)
{
    context.window->setView(context.view);
    Game& game = *context.game;
    const sf::Texture& background = game.getTextures().get(BackgroundFile);
    m_background = AnimatedSprite(background);
    m_background.setFrameSize(background.getSize());
    m_heading = sf::Text(Util::String::fromWindows1252(game.isEnglish() ? "Main menu" : "Men\xfa principal"),
                         game.getFonts().get(FontResource::MonoFontFile), 60);
    Util::Position::centreOrigin(m_heading);
    m_heading.setPosition(960.f, 200.f);
    context.game->setMouseCursorVisible(true);
}

bool MenuState::handleEvent(const sf::Event&)
{
    return true;
}

bool MenuState::update(float)
{
    return true;
}

void MenuState::draw()
{
    sf::RenderWindow& window = *getContext().window;
    window.setView(getContext().view);
    window.draw(m_background);
    window.draw(m_heading);
}
