#include "OptionsState.hpp"

#include "Game.hpp"
#include "GameData.hpp"
#include "Settings.hpp"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/WindowStyle.hpp>

OptionsState::OptionsState(StateStack& stack, Context context) : State(stack, context)
{
    Game& game = *context.game;
    const sf::Texture& background = game.getTextures().get(BackgroundFile);
    m_background = AnimatedSprite(background);
    m_background.setFrameSize(background.getSize());

    OptionsPages::Start start;
    start.keys = context.data->players[0].keys;
    start.english = game.isEnglish();
    start.musicVolume = game.getMusic().getVolume();
    start.sfxVolume = sfxVolume;
    start.fullscreen = game.getWindowStyle() == sf::Style::Fullscreen;
    start.vsync = game.isVsync();
    start.fullscreenModes = game.getFullscreenModes();
    start.videoMode = game.getVideoMode();

    OptionsPages::Actions actions;
    actions.send = [&game](const std::string& line) { game.getConsole().execute(line); };
    actions.previewMusic = [&game](float volume) { game.getMusic().setVolume(volume); };
    actions.leave = [this] { getStack().popState(); };

    TextureResource& textures = game.getTextures();
    m_pages = std::make_unique<OptionsPages>(
        game.getFonts().get(FontResource::MonoFontFile),
        [&textures](const std::string& path) -> const sf::Texture& { return textures.get(path); }, start,
        std::move(actions));
}

bool OptionsState::handleEvent(const sf::Event& event)
{
    const sf::RenderWindow& window = *getContext().window;
    const sf::Vector2f mouse = window.mapPixelToCoords(sf::Mouse::getPosition(window), window.getView());
    m_pages->handleEvent(event, mouse);
    return false;
}

bool OptionsState::update(float dt)
{
    m_pages->update(dt);
    return false;
}

void OptionsState::draw()
{
    sf::RenderWindow& window = *getContext().window;
    window.setView(getContext().view);
    window.draw(m_background);
    window.draw(*m_pages);
}
