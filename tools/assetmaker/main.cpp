// assetmaker: draws the game's pictures from code into the data folder.
//
//   assetmaker DATA_DIR [FILTER]      make every picture (or those whose job name holds FILTER)
//   assetmaker --zoom IN.png OUT.png X Y W H SCALE   enlarged part of a picture
//   assetmaker --gallery OUT.png SCALE IN.png...   pictures one under another, enlarged
//   assetmaker --tiled IN.png OUT.png N   a tileable picture repeated N x N and lit
//   assetmaker --scene DATA_DIR OUT.png   a made-up lit room from the finished pictures
//   assetmaker --preview DATA_DIR OUT.png [FILTER]   contact sheet of finished pictures, lit like a room

#include "Assets.hpp"
#include "Number.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <iostream>
#include <thread>

int preview(const std::string& data, const std::string& out, const std::string& filter);

int zoom(const std::string& in, const std::string& out, int x, int y, int w, int h, float scale);

int gallery(const std::vector<std::string>& files, const std::string& out, float scale);

int tiledPreview(const std::string& in, const std::string& out, int n);

int scene(const std::string& data, const std::string& out);

namespace
{
// A number argument: its leading number, 0 when it holds none or one too large.
int numberArgument(const char* text)
{
    return Util::Number::readInteger<int>(text, Util::Number::Signed | Util::Number::LeadingBlanks).value;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--scene")
    {
        std::string data = argv[2];
        if (data.back() != '/')
            data += '/';
        return scene(data, argv[3]);
    }
    if (argc == 5 && std::string(argv[1]) == "--tiled")
        return tiledPreview(argv[2], argv[3], numberArgument(argv[4]));
    if (argc >= 5 && std::string(argv[1]) == "--gallery")
        return gallery(std::vector<std::string>(argv + 4, argv + argc), argv[2],
                       static_cast<float>(std::atof(argv[3])));
    if (argc == 9 && std::string(argv[1]) == "--zoom")
        return zoom(argv[2], argv[3], numberArgument(argv[4]), numberArgument(argv[5]), numberArgument(argv[6]),
                    numberArgument(argv[7]), static_cast<float>(std::atof(argv[8])));
    if (argc >= 4 && std::string(argv[1]) == "--preview")
    {
        std::string data = argv[2];
        if (data.back() != '/')
            data += '/';
        return preview(data, argv[3], argc >= 5 ? argv[4] : "");
    }
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: assetmaker DATA_DIR [FILTER] | --preview DATA_DIR OUT.png" << std::endl;
        return 2;
    }
    std::string data = argv[1];
    if (data.back() != '/')
        data += '/';
    const std::string filter = argc == 3 ? argv[2] : "";

    std::vector<Job> all;
    addCharacterJobs(all, data);
    addItemJobs(all, data);
    addBlockJobs(all, data);
    addBrickJobs(all, data);
    addBackgroundJobs(all, data);
    addDetailJobs(all, data);
    addEffectJobs(all, data);
    addHudJobs(all, data);
    addScreenJobs(all, data);
    std::vector<Job> jobs;
    for (Job& job : all)
        if (filter.empty() || job.name.find(filter) != std::string::npos)
            jobs.push_back(std::move(job));

    // The full-screen pictures take longest: start them first so no thread
    // is left with one at the end. Jobs share nothing and each seeds its own
    // randomness, so the order changes no output.
    std::stable_partition(jobs.begin(), jobs.end(), [](const Job& job) {
        return job.name.compare(0, 12, "backgrounds/") == 0 || job.name.compare(0, 8, "screens/") == 0;
    });
    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].run();
    };
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "assetmaker: " << jobs.size() << " jobs in " << seconds << " s" << std::endl;
    return 0;
}
