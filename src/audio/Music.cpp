#include "Music.hpp"

#include "Assert.hpp"
#include "AudioOutput.hpp"

#include <iostream>

Music::Music() : m_volume(100.f)
{
}

Music::~Music()
{
    if (m_stopping.joinable())
        m_stopping.join();
}

void Music::play(const std::string& path)
{
    // The streams come with the first tune, not with the player: the game
    // makes its player while the start-up still asks for a sound device.
    if (!m_streams[0] && AudioOutput::available())
        for (std::unique_ptr<sf::Music>& stream : m_streams)
            stream = std::make_unique<sf::Music>();
    if (!stream())
        return;
    // The stream about to open may still be stopping since the last play.
    if (m_stopping.joinable())
        m_stopping.join();
    sf::Music& previous = *m_streams[m_current];
    if (previous.getStatus() != sf::SoundSource::Stopped)
    {
        previous.pause();
        m_stopping = std::thread([&previous] { previous.stop(); });
    }
    // A file that fails to open leaves silence, as one stream would.
    m_current = 1 - m_current;
    sf::Music& next = *m_streams[m_current];
    if (!next.openFromFile(path))
    {
        std::cerr << "failed to open " << path << std::endl;
        return;
    }
    next.setVolume(m_volume);
    next.setLoop(true);
    next.play();
}

void Music::setVolume(float volume)
{
    GAME_ASSERT(volume >= 0.f && volume <= 100.f);
    m_volume = volume;
    // A paused stream is the one the options screen changes during a pause:
    // it must resume at the new volume.
    if (stream() && stream()->getStatus() != sf::SoundSource::Stopped)
        stream()->setVolume(m_volume);
}

float Music::getVolume() const
{
    return m_volume;
}

void Music::pause()
{
    if (stream())
        stream()->pause();
}

void Music::resume()
{
    if (stream() && stream()->getStatus() == sf::SoundSource::Paused)
        stream()->play();
}

void Music::stop()
{
    if (stream())
        stream()->stop();
}

sf::Music* Music::stream()
{
    return m_streams[m_current].get();
}
