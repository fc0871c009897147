#include "GameOverState.hpp"

#include "Game.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "Util.hpp"

#include <SFML/Window/Event.hpp>

namespace
{
// Keys pressed in the last moments of play must not skip the screen.
const float minimumSeconds = 1.5f;
}

GameOverState::GameOverState(StateStack& stack, Context context)
    : State(stack, context)
    , m_shade({1920.f, 1080.f})
{
    const bool english = context.game->isEnglish();
    const sf::Font& font = context.game->getFonts().get(FontResource::MonoFontFile);
    const std::string title = GameProgress::escaped ? (english ? "You escaped!" : "\xA1Has escapado!")
                                                    : (english ? "Game over" : "Fin del juego");
    m_title = sf::Text(Util::String::fromWindows1252(title), font, 96);
    // The run's score has moved into the final score by now; the HUD's
    // own count is 0 after a death.
    m_score = sf::Text(Util::String::fromWindows1252((english ? "Score: " : "Puntos: ") +
                                                     std::to_string(GameProgress::finalScore)),
                       font, 48);
    m_shade.setFillColor(sf::Color(0, 0, 0, 170));
    Util::Position::centreOrigin(m_title);
    Util::Position::centreOrigin(m_score);
    m_title.setPosition(960.f, 460.f);
    m_score.setPosition(960.f, 600.f);
    context.game->setMouseCursorVisible(true);
}

bool GameOverState::handleEvent(const sf::Event& event)
{
    // A key held since the run ended repeats: only a new press leaves.
    const bool keyPressed = event.type == sf::Event::KeyPressed && !getContext().game->isRepeatedPress();
    const bool pressed = keyPressed || event.type == sf::Event::JoystickButtonReleased ||
                         event.type == sf::Event::MouseButtonReleased;
    if (pressed && m_age >= minimumSeconds)
    {
        // The next run starts unescaped, and the record keeps the final score.
        GameProgress::escaped = false;
        getContext().data->players[0].score = static_cast<std::uint32_t>(GameProgress::finalScore);
        getStack().clearStates();
        getStack().pushState(StateId::Title);
    }
    return false;
}

bool GameOverState::update(float dt)
{
    m_age += dt;
    return true;
}

void GameOverState::draw()
{
    sf::RenderWindow& window = *getContext().window;
    window.setView(getContext().view);
    window.draw(m_shade);
    window.draw(m_title);
    window.draw(m_score);
}
