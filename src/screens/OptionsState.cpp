#include "OptionsState.hpp"

#include "Game.hpp"
#include "StateStack.hpp"
#include "UIButton.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

namespace
{
constexpr unsigned HeadingSize = 60;
const sf::Vector2f HeadingPosition(960.f, 200.f);
const sf::Vector2f OkPosition(1700.f, 20.f);
const sf::Color Shade(0, 0, 0, 200);
} // namespace

OptionsState::OptionsState(StateStack& stack, Context context)
    : State(stack, context)
    , m_shade({1920.f, 1080.f})
{
    Game& game = *context.game;
    const sf::Font& font = game.getFonts().get(FontResource::MonoFontFile);
    m_shade.setFillColor(Shade);
    m_heading = sf::Text(Util::String::fromWindows1252(game.isEnglish() ? "Options" : "Opciones"), font, HeadingSize);
    Util::Position::centreOrigin(m_heading);
    m_heading.setPosition(HeadingPosition);

    auto ok = std::make_shared<ui::Button>(font, game.getTextures().get(OkButtonFile));
    ok->getText().setFillColor(sf::Color::White);
    ok->setText("OK");
    ok->setPosition(OkPosition);
    ok->setCallback([this] { getStack().popState(); });
    m_page.pack(ok);
    context.game->setMouseCursorVisible(true);
}

bool OptionsState::handleEvent(const sf::Event& event)
{
    sf::RenderWindow& window = *getContext().window;
    sf::Vector2i pixel = sf::Mouse::getPosition(window);
    if (event.type == sf::Event::MouseMoved)
        pixel = {event.mouseMove.x, event.mouseMove.y};
    else if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased)
        pixel = {event.mouseButton.x, event.mouseButton.y};
    m_page.handleEvent(event, window.mapPixelToCoords(pixel, window.getView()));
    // The menu below hears nothing while this lies over it.
    return false;
}

bool OptionsState::update(float dt)
{
    m_page.update(dt);
    return true;
}

void OptionsState::draw()
{
    sf::RenderWindow& window = *getContext().window;
    window.setView(getContext().view);
    window.draw(m_shade);
    window.draw(m_heading);
    window.draw(m_page);
}
