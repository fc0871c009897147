#include "AudioOutput.hpp"
#include "DisplayCheck.hpp"
#include "Game.hpp"
#include "GameStates.hpp"

#include <exception>
#include <iostream>
#include <memory>

int main()
{
    DisplayCheck::allowThreads();

    // SFML aborts without a display; say why and leave cleanly instead.
    if (!DisplayCheck::available())
    {
        std::cerr << "Quarrowind: cannot open the X display (is DISPLAY set?)" << std::endl;
        return 1;
    }

    // Without a sound device the game runs silent instead of failing at
    // every sound.
    AudioOutput::detect();

    // There is no console window to hide on this platform.
    try
    {
        std::unique_ptr<Game> game(new Game(GameStates::registerAll));
        game->run();
    }
    catch (const std::exception& error)
    {
        std::cerr << "Quarrowind: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
