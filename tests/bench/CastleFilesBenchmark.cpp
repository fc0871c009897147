// One whole castle generation against a plain copy of the same files (the
// same bytes read and written, into a fresh folder that then replaces the
// last one), so the ratio says how much of a generation is more than moving
// its bytes. Needs no window; compare in one run, interleaved:
//
//   build/tests/castle_files_benchmark --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true
//
// The copy's source is generated before any benchmark runs, so the two may
// run in any order. Everything goes into one temporary folder, removed at
// the end. Neither side flushes its files to the disk (the copy never did;
// the generation's flush is switched off), since that cost is the disk's,
// not the generator's.

#include "CastleGenerator.hpp"
#include "DiskWrites.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const std::string DataFolder = std::string(QW_SOURCE_DIR) + "/Data/";
constexpr std::uint32_t Seed = 20261219;
const char* const GenerateName = "GenerateCastle";
const char* const CopyName = "CopyCastleFiles";

fs::path benchFolder()
{
    return fs::temp_directory_path() / ("qw-castle-bench-" + std::to_string(::getpid()));
}

fs::path sourceFolder()
{
    return benchFolder() / "source";
}

std::string readText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool generate(const fs::path& folder, CastleGenerator& generator)
{
    generator.seed(Seed);
    generator.setCastleFolder(folder.string());
    return generator.generateCastle();
}

std::int64_t folderBytes(const fs::path& folder)
{
    std::int64_t bytes = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        bytes += static_cast<std::int64_t>(entry.file_size());
    return bytes;
}

void GenerateCastle(benchmark::State& state)
{
    std::mt19937 engine;
    CastleGenerator generator(engine, DataFolder, nullptr);
    const fs::path target = benchFolder() / "generated";
    for (auto _ : state)
        if (!generate(target, generator))
        {
            state.SkipWithError("the generation failed");
            break;
        }
    state.SetBytesProcessed(folderBytes(sourceFolder()) * state.iterations());
}

// What a generation cannot avoid: the same files written into a fresh
// folder, which then takes the place of the last one.
void CopyCastleFiles(benchmark::State& state)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceFolder()))
        files.push_back(entry.path());
    const fs::path target = benchFolder() / "copied";
    const fs::path fresh = benchFolder() / "copied.new";
    const fs::path last = benchFolder() / "copied.old";
    std::int64_t bytes = 0;
    for (auto _ : state)
    {
        bytes = 0;
        fs::remove_all(fresh);
        fs::create_directories(fresh);
        for (const fs::path& file : files)
        {
            const std::string text = readText(file);
            std::ofstream(fresh / file.filename(), std::ios::binary)
                .write(text.data(), static_cast<std::streamsize>(text.size()));
            bytes += static_cast<std::int64_t>(text.size());
        }
        std::error_code error;
        fs::rename(target, last, error);
        fs::rename(fresh, target);
        fs::remove_all(last);
    }
    state.SetBytesProcessed(bytes * state.iterations());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which that share of the sorted values lies.
double quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const double at = share * static_cast<double>(values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// The console report, then the medians of the repetitions and their ratio.
// The ratio's spread comes from every pairing of a generation's repetition
// with a copy's (they run at different moments under interleaving): the
// median of those ratios and the middle half of them.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::vector<double>& generated = m_times[GenerateName];
        const std::vector<double>& copied = m_times[CopyName];
        if (generated.empty() || copied.empty())
            return;
        std::ostream& out = GetOutputStream();
        const auto describe = [&out](const char* name, const std::vector<double>& times) {
            const auto [least, most] = std::minmax_element(times.begin(), times.end());
            char line[160];
            std::snprintf(line, sizeof line, "%-16s median %8.2f ms, min %8.2f, max %8.2f (%zu repetitions)\n", name,
                          median(times), *least, *most, times.size());
            out << line;
        };
        describe(GenerateName, generated);
        describe(CopyName, copied);
        std::vector<double> ratios;
        for (const double g : generated)
            for (const double c : copied)
                ratios.push_back(g / c);
        char line[160];
        std::snprintf(line, sizeof line,
                      "Generation / copy of the same files: %.2f (ratio of the medians); over every pair of "
                      "repetitions median %.2f, middle half %.2f to %.2f\n",
                      median(generated) / median(copied), median(ratios), quantile(ratios, 0.25),
                      quantile(ratios, 0.75));
        out << line;
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

// The temporary folder goes however the run ends, short of a crash.
struct BenchFolder
{
    BenchFolder()
    {
        fs::remove_all(benchFolder());
        fs::create_directories(benchFolder());
    }
    ~BenchFolder()
    {
        std::error_code error;
        fs::remove_all(benchFolder(), error);
    }
};
} // namespace

BENCHMARK(GenerateCastle)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyCastleFiles)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    DiskWrites::Calls noFlush;
    noFlush.fsync = [](int) { return 0; };
    DiskWrites::setCalls(noFlush);
    const BenchFolder folder;
    {
        std::mt19937 engine;
        CastleGenerator generator(engine, DataFolder, nullptr);
        if (!generate(sourceFolder(), generator))
        {
            std::cerr << "castle_files_benchmark: the castle of seed " << Seed << " could not be generated"
                      << std::endl;
            return 1;
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
