#include "AudioOutput.hpp"
#include "DisplayCheck.hpp"
#include "FontResource.hpp"
#include "Game.hpp"
#include "GameStates.hpp"
#include "PicturePrefetch.hpp"
#include "TitleState.hpp"

#include <SFML/Audio/SoundBuffer.hpp>

#include <exception>
#include <future>
#include <iostream>
#include <memory>
#include <vector>

int main()
{
    DisplayCheck::allowThreads();

    // SFML aborts without a display; say why and leave cleanly instead.
    if (!DisplayCheck::available())
    {
        std::cerr << "Quarrowind: cannot open the X display (is DISPLAY set?)" << std::endl;
        return 1;
    }

    // While the window opens: the title's picture decodes and becomes a
    // texture, the built-in font decodes, and the game finds out whether
    // there is a sound device (without one it runs silent instead of failing
    // at every sound) and opens it for the music player (a resource of the
    // audio library held until the game has its own). Nothing plays before
    // the answer: it is awaited before the first step.
    PicturePrefetch::start(TitleState::BackgroundFile);
    std::future<const std::vector<unsigned char>&> defaultFont =
        std::async(std::launch::async, &FontResource::defaultFontData);
    std::future<std::unique_ptr<sf::SoundBuffer>> soundDevice = std::async(std::launch::async, [] {
        return AudioOutput::detect() ? std::unique_ptr<sf::SoundBuffer>(new sf::SoundBuffer()) : nullptr;
    });

    // There is no console window to hide on this platform.
    try
    {
        std::unique_ptr<Game> game(new Game(GameStates::registerAll));
        // Held while the game runs: the music player makes its streams only
        // at the first tune, and the device must not close before then.
        const std::unique_ptr<sf::SoundBuffer> heldDevice = soundDevice.get();
        game->run();
    }
    catch (const std::exception& error)
    {
        std::cerr << "Quarrowind: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
