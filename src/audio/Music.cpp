#include "Music.hpp"

#include "Assert.hpp"

#include <iostream>

Music::Music()
    : m_volume(100.f)
{
}

void Music::play(const std::string& path)
{
    if (!m_stream.openFromFile(path))
    {
        std::cerr << "failed to open " << path << std::endl;
        return;
    }
    m_stream.setVolume(m_volume);
    m_stream.setLoop(true);
    m_stream.play();
}

void Music::setVolume(float volume)
{
    GAME_ASSERT(volume >= 0.f && volume <= 100.f);
    m_volume = volume;
    // A paused stream is the one the options screen changes during a pause:
    // it must resume at the new volume.
    if (m_stream.getStatus() != sf::SoundSource::Stopped)
        m_stream.setVolume(m_volume);
}

float Music::getVolume() const
{
    return m_volume;
}

sf::Music& Music::stream()
{
    return m_stream;
}
