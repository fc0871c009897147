#ifndef QUARROWIND_MUSIC_HPP
#define QUARROWIND_MUSIC_HPP

#include <SFML/Audio/Music.hpp>

#include <string>

// Streams one looping music file at a time.
class Music
{
public:
    Music();

    void play(const std::string& path);
    void setVolume(float volume);
    float getVolume() const;

    // The pause screen pauses and resumes the stream, the game stops it.
    sf::Music& stream();

private:
    float m_volume;
    sf::Music m_stream;
};

#endif
