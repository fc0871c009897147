// Synthesises every sound effect and music loop of the game into a data
// folder: soundmaker [-v] DATA_FOLDER [THREADS]. Each file is read back and
// checked; -v lists every file with its length and levels.

#include "Effects.hpp"
#include "SoundFile.hpp"
#include "Tunes.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Job
{
    std::string path;
    std::function<std::string()> run; // empty result = success, else the fault
};

std::string checkFile(const std::string& path, unsigned channels, std::uint64_t frames, float seconds)
{
    const Synth::SoundFileInfo info = Synth::inspectSoundFile(path);
    if (!info.opened)
        return "cannot be read back";
    if (info.channels != channels)
        return "has " + std::to_string(info.channels) + " channels";
    if (info.frames != frames)
        return "has " + std::to_string(info.frames) + " frames instead of " + std::to_string(frames);
    if (info.peak < 0.05f)
        return "is nearly silent";
    if (info.peak >= Synth::PeakCeiling)
        return "peaks above -1 dBFS";
    char line[160];
    std::snprintf(line, sizeof line, "%-48s %6.2f s  peak %5.3f  rms %5.3f", path.c_str(), seconds, info.peak,
                  info.rms);
    return std::string("ok ") + line;
}

// The encoder may push a tune's peaks above those of its mix: such a tune is
// written again, quieter by what went over and a little more.
bool writeTune(const std::string& path, Synth::Stereo& samples, unsigned rate)
{
    constexpr int attempts = 3;
    for (int attempt = 1;; ++attempt)
    {
        if (!Synth::writeSoundFile(path, samples, rate))
            return false;
        const float peak = Synth::inspectSoundFile(path).peak;
        if (peak < Synth::PeakCeiling || attempt == attempts)
            return true;
        const float gain = 0.98f * Synth::PeakCeiling / peak;
        Synth::scale(samples.left, gain);
        Synth::scale(samples.right, gain);
    }
}

std::vector<Job> makeJobs(const std::filesystem::path& data)
{
    std::vector<Job> jobs;
    for (const Synth::EffectSpec& spec : Synth::effectCatalogue())
    {
        const std::string path = (data / "sound" / "fx" / (spec.name + ".wav")).string();
        jobs.push_back({path, [path, &spec] {
                            const Synth::Mono samples = Synth::renderEffect(spec);
                            const unsigned rate = static_cast<unsigned>(Synth::EffectSampleRate);
                            if (!Synth::writeSoundFile(path, samples, rate))
                                return std::string("cannot be written");
                            return checkFile(path, 1, samples.size(), samples.size() / Synth::EffectSampleRate);
                        }});
    }
    for (const Synth::TuneSpec& tune : Synth::tuneCatalogue())
    {
        const std::string path = (data / tune.path).string();
        jobs.push_back({path, [path, &tune] {
                            Synth::Stereo samples =
                                Synth::renderSong(Synth::compose(tune.style()), Synth::MusicSampleRate);
                            const unsigned rate = static_cast<unsigned>(Synth::MusicSampleRate);
                            if (!writeTune(path, samples, rate))
                                return std::string("cannot be written");
                            return checkFile(path, 2, samples.frames(), samples.frames() / Synth::MusicSampleRate);
                        }});
    }
    return jobs;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool verbose = !arguments.empty() && arguments.front() == "-v";
    if (verbose)
        arguments.erase(arguments.begin());
    if (arguments.empty() || arguments.size() > 2)
    {
        std::cerr << "usage: soundmaker [-v] DATA_FOLDER [THREADS]" << std::endl;
        return 2;
    }
    const std::filesystem::path data = arguments[0];
    // A given THREADS is raised to at least 1, so "0" or a non-number means one thread, with no
    // upper cap. Otherwise the hardware count is clamped to 1 to 8, which also covers the 0
    // returned when it is unknown.
    const unsigned threads = arguments.size() == 2 ? static_cast<unsigned>(std::max(1, std::atoi(arguments[1].c_str())))
                                                   : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<Job> jobs = makeJobs(data);
    for (const Job& job : jobs)
    {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(job.path).parent_path(), error);
        if (error)
        {
            std::cerr << "cannot create the folder of " << job.path << ": " << error.message() << std::endl;
            return 1;
        }
    }

    // Every job is independent; the results are reported in a fixed order.
    std::vector<std::string> results(jobs.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands each index to exactly one thread, so every results slot has a
        // single writer and needs no lock.
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            results[i] = jobs[i].run();
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the main thread works too: 4 threads means 3 in the pool.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool)
        thread.join();

    int failures = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i)
    {
        // Searching backwards from position 0 can match only at the start, making this a prefix
        // test; substr(3) then drops "ok ".
        if (results[i].rfind("ok ", 0) == 0)
        {
            if (verbose)
                std::cout << results[i].substr(3) << '\n';
        }
        else
        {
            std::cerr << jobs[i].path << " " << results[i] << std::endl;
            ++failures;
        }
    }
    std::cout << jobs.size() - failures << " of " << jobs.size() << " sound files written" << std::endl;
    return failures == 0 ? 0 : 1;
}
