#ifndef QUARROWIND_MUSIC_HPP
#define QUARROWIND_MUSIC_HPP

#include <SFML/Audio/Music.hpp>

#include <array>
#include <memory>
#include <string>
#include <thread>

// Streams one looping music file at a time. Without a sound device it only
// keeps its volume.
class Music
{
public:
    Music();
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Starts the file looping at the kept volume, in place of what plays; a file
    // that does not open leaves silence and is said on standard error.
    void play(const std::string& path);
    // 0 to 100; kept for the next file, and applied to the stream playing or
    // paused.
    void setVolume(float volume);
    float getVolume() const;

    // The pause screen holds the music and lets it go on; the game stops it.
    void pause();
    void resume();
    void stop();

    // The stream that plays or played last; null when the game runs silent.
    sf::Music* stream();

private:
    float m_volume;
    // Stopping a stream waits for its streaming thread, which sleeps between
    // refills. The next file opens in the other stream while the one that
    // played is silenced at once and stopped on a thread of its own.
    std::array<std::unique_ptr<sf::Music>, 2> m_streams;
    std::size_t m_current = 0;
    std::thread m_stopping;
};

#endif
