// Plays one effect file through the game's sound player and waits for it to
// end; the sound-output test runs it under OpenAL's wave-file backend.

#include "SoundPlayer.hpp"

#include <SFML/System/Sleep.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: sound_probe FILE.wav\n";
        return 2;
    }
    SoundPlayer::placeListener();
    SoundPlayer player;
    player.load(1, argv[1]);
    player.play(1);
    for (int i = 0; i < 200 && player.soundCount() > 0; ++i)
    {
        sf::sleep(sf::milliseconds(10));
        player.update();
    }
    // Let the mixer write what it has.
    sf::sleep(sf::milliseconds(200));
    return player.soundCount() == 0 ? 0 : 1;
}
