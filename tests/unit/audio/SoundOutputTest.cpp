// A played effect really reaches the audio output: OpenAL Soft's wave
// backend writes what it mixes into a file, which is then read back.

#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <SFML/Audio/OutputSoundFile.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The wave backend writes the extensible WAV header, which SFML does not
// read; 16-bit samples are asked for, so the data chunk is plain PCM.
std::vector<std::int16_t> readPcm16(const fs::path& path, int& bits)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return v;
    };
    bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::string id(&bytes[at], 4);
        std::uint32_t size = u32(at + 4);
        if (id == "fmt " && at + 24 <= bytes.size())
            bits = static_cast<unsigned char>(bytes[at + 22]) | (static_cast<unsigned char>(bytes[at + 23]) << 8);
        if (id == "data")
        {
            // A writer stopped by the process end may leave the size unset.
            if (size == 0 || at + 8 + size > bytes.size())
                size = static_cast<std::uint32_t>(bytes.size() - at - 8);
            for (std::size_t i = at + 8; i + 1 < at + 8 + size; i += 2)
                samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i])
                                                            | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
            break;
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

// Runs the probe in a child process, so the OpenAL variables never touch the test's own
// environment. Returns the probe's exit code, or -1 if it did not exit normally, for example when
// a signal killed it.
int runProbe(const fs::path& config, const fs::path& effect)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setenv("ALSOFT_CONF", config.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        ::execl(QW_SOUND_PROBE, QW_SOUND_PROBE, effect.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl failed. Leaving at once keeps the child from going on with the
        // tests as a second copy of the runner.
        std::_Exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SoundOutput, PlayedEffectReachesTheMixer)
{
    const TempFolder scratch("qw_sound");
    const fs::path& dir = scratch.path();
    const fs::path effect = dir / "beep.wav";
    {
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile(effect.string(), 22050, 1));
        std::vector<sf::Int16> samples(11025);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<sf::Int16>(12000 * std::sin(i * 2.0 * 3.14159265 * 440.0 / 22050.0));
        file.write(samples.data(), samples.size());
    }
    const fs::path mixed = dir / "mixed.wav";
    const fs::path config = dir / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " << mixed.string()
                          << "\n";

    ASSERT_EQ(runProbe(config, effect), 0);

    int bits = 0;
    const std::vector<std::int16_t> samples = readPcm16(mixed, bits);
    ASSERT_EQ(bits, 16);
    ASSERT_FALSE(samples.empty());
    long peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::labs(s));
    EXPECT_GT(peak, 2000) << "the mixed output is silent";
}
} // namespace
