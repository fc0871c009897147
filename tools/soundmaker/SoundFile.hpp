#ifndef QUARROWIND_SOUNDFILE_HPP
#define QUARROWIND_SOUNDFILE_HPP

// Writing the synthesised sounds to disk (WAV or Ogg Vorbis, chosen by the
// file's extension) and reading them back to check them.

#include "Dsp.hpp"

#include <cstdint>
#include <string>

namespace Synth
{
bool writeSoundFile(const std::string& path, const Mono& samples, unsigned sampleRate);
bool writeSoundFile(const std::string& path, const Stereo& samples, unsigned sampleRate);

struct SoundFileInfo
{
    bool opened = false;
    unsigned channels = 0;
    unsigned sampleRate = 0;
    std::uint64_t frames = 0;
    float peak = 0.f; // of the decoded samples, 1 = full scale
    float rms = 0.f;
    float seconds() const { return sampleRate == 0 ? 0.f : static_cast<float>(frames) / sampleRate; }
};

SoundFileInfo inspectSoundFile(const std::string& path);
} // namespace Synth

#endif // QUARROWIND_SOUNDFILE_HPP
