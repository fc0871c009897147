#include "TitleState.hpp"

#include "Game.hpp"
#include "Util.hpp"

TitleState::TitleState(StateStack& stack, Context context)
    : State(stack, context)
    , m_title("Quarrowind", context.game->getFonts().get(FontResource::MonoFontFile), 96)
{
    m_title.setFillColor(sf::Color(230, 200, 140));
    Util::Position::centreOrigin(m_title);
    m_title.setPosition(960.f, 540.f);
    context.window->setView(context.view);
}

bool TitleState::handleEvent(const sf::Event&)
{
    return true;
}

bool TitleState::update(float)
{
    return true;
}

void TitleState::draw()
{
    sf::RenderWindow& window = *getContext().window;
    window.setView(getContext().view);
    window.draw(m_title);
}
