#include "SoundFile.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace Synth
{
namespace
{
// The Ogg writer takes its stream serial number from std::rand(); seeding it
// from the file name keeps every file the same from one build to the next,
// whatever order the files are written in.
std::mutex randomLock;

// Hash of the file name and its folder's name: the same wherever the data
// folder is.
unsigned nameSeed(const std::string& path)
{
    std::size_t from = path.find_last_of("/\\");
    if (from != std::string::npos && from > 0)
        from = path.find_last_of("/\\", from - 1);
    const std::string tail = from == std::string::npos ? path : path.substr(from + 1);
    unsigned hash = 2166136261u;
    for (const char c : tail)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

bool write(const std::string& path, const std::vector<std::int16_t>& pcm, unsigned sampleRate, unsigned channels)
{
    sf::OutputSoundFile file;
    {
        const std::lock_guard<std::mutex> guard(randomLock);
        std::srand(nameSeed(path));
        if (!file.openFromFile(path, sampleRate, channels))
            return false;
    }
    // Small blocks: the Vorbis encoder prefers them.
    constexpr std::size_t Block = 4096;
    for (std::size_t at = 0; at < pcm.size(); at += Block * channels)
    {
        const std::size_t count = std::min(Block * channels, pcm.size() - at);
        file.write(reinterpret_cast<const sf::Int16*>(pcm.data() + at), count);
    }
    return true;
}
} // namespace

bool writeSoundFile(const std::string& path, const Mono& samples, unsigned sampleRate)
{
    return write(path, toPcm16(samples), sampleRate, 1);
}

bool writeSoundFile(const std::string& path, const Stereo& samples, unsigned sampleRate)
{
    return write(path, toPcm16(samples), sampleRate, 2);
}

SoundFileInfo inspectSoundFile(const std::string& path)
{
    SoundFileInfo info;
    sf::InputSoundFile file;
    if (!file.openFromFile(path))
        return info;
    info.opened = true;
    info.channels = file.getChannelCount();
    info.sampleRate = file.getSampleRate();
    info.frames = info.channels == 0 ? 0 : file.getSampleCount() / info.channels;
    std::vector<sf::Int16> block(8192);
    double sum = 0.0;
    std::uint64_t total = 0;
    int loudest = 0;
    while (const sf::Uint64 count = file.read(block.data(), block.size()))
    {
        for (sf::Uint64 i = 0; i < count; ++i)
        {
            const int value = block[i];
            loudest = std::max(loudest, std::abs(value));
            sum += static_cast<double>(value) * value;
        }
        total += count;
    }
    info.peak = static_cast<float>(loudest) / 32767.f;
    info.rms = total == 0 ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(total)) / 32767.0);
    return info;
}
} // namespace Synth
