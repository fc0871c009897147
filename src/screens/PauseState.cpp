#include "PauseState.hpp"

#include "Game.hpp"
#include "GameData.hpp"
#include "Util.hpp"

#include <SFML/Window/Event.hpp>

PauseState::PauseState(StateStack& stack, Context context)
    : State(stack, context)
    , m_shade({1920.f, 1080.f})
    , m_text(Util::String::fromWindows1252(context.game->isEnglish() ? "Paused" : "Pausa"),
             context.game->getFonts().get(FontResource::MonoFontFile), 72)
{
    m_shade.setFillColor(sf::Color(0, 0, 0, 150));
    Util::Position::centreOrigin(m_text);
    m_text.setPosition(960.f, 540.f);
    context.game->getMusic().stream().pause();
}

PauseState::~PauseState()
{
    Music& music = getContext().game->getMusic();
    if (music.stream().getStatus() == sf::SoundSource::Paused)
        music.stream().play();
}

bool PauseState::handleEvent(const sf::Event& event)
{
    // A pause control without a key (-1) is not the key that has no name.
    // The pause key still held from opening the screen repeats: not a new press.
    const bool pauseKey = event.type == sf::Event::KeyPressed && !getContext().game->isRepeatedPress() &&
                          event.key.code != sf::Keyboard::Unknown &&
                          (event.key.code == getContext().data->players[0].keys[PlayerSettings::Pause] ||
                           event.key.code == sf::Keyboard::Escape);
    const bool pauseButton = event.type == sf::Event::JoystickButtonReleased && event.joystickButton.button == 8;
    if (pauseKey || pauseButton)
        getStack().popState();
    return false;
}

bool PauseState::update(float)
{
    return false;
}

void PauseState::draw()
{
    sf::RenderWindow& window = *getContext().window;
    window.setView(getContext().view);
    window.draw(m_shade);
    window.draw(m_text);
}
