// One whole castle generation against a plain copy of the same files (the
// same bytes read and written), in one run, so the ratio says how much of a
// generation is more than moving its bytes. Needs no window:
// build/tests/castle_files_benchmark

#include "CastleGenerator.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const std::string DataFolder = std::string(QW_SOURCE_DIR) + "/Data/";
constexpr std::uint32_t Seed = 20261219;

fs::path benchFolder()
{
    return fs::temp_directory_path() / ("qw-castle-bench-" + std::to_string(::getpid()));
}

std::string readText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void GenerateCastle(benchmark::State& state)
{
    std::mt19937 engine;
    CastleGenerator generator(engine, DataFolder, nullptr);
    generator.setCastleFolder((benchFolder() / "generated").string());
    std::int64_t bytes = 0;
    for (auto _ : state)
    {
        generator.seed(Seed);
        if (!generator.generateCastle())
        {
            state.SkipWithError("the generation failed");
            break;
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(benchFolder() / "generated"))
        bytes += static_cast<std::int64_t>(entry.file_size());
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["files"] = static_cast<double>(
        std::distance(fs::directory_iterator(benchFolder() / "generated"), fs::directory_iterator()));
}

// Reads every file of the generated castle and writes the same bytes into a
// fresh folder beside it, which then replaces the last copy: the work a
// generation cannot avoid.
void CopyCastleFiles(benchmark::State& state)
{
    const fs::path source = benchFolder() / "generated";
    if (!fs::exists(source / "GameMap.ini"))
    {
        state.SkipWithError("run GenerateCastle first");
        return;
    }
    const fs::path target = benchFolder() / "copied";
    std::int64_t bytes = 0;
    for (auto _ : state)
    {
        bytes = 0;
        fs::remove_all(target);
        fs::create_directories(target);
        for (const fs::directory_entry& entry : fs::directory_iterator(source))
        {
            const std::string text = readText(entry.path());
            std::ofstream(target / entry.path().filename(), std::ios::binary)
                .write(text.data(), static_cast<std::streamsize>(text.size()));
            bytes += static_cast<std::int64_t>(text.size());
        }
    }
    state.SetBytesProcessed(bytes * state.iterations());
}
} // namespace

BENCHMARK(GenerateCastle)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyCastleFiles)->Unit(benchmark::kMillisecond);

namespace
{
// The console report, then the ratio of the two times.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                (run.benchmark_name().rfind("GenerateCastle", 0) == 0 ? m_generate : m_copy) =
                    run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_generate > 0 && m_copy > 0)
            GetOutputStream() << "Generation / copy of the same files: " << m_generate / m_copy << "\n";
    }

private:
    double m_generate = 0;
    double m_copy = 0;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fs::remove_all(benchFolder());
    return 0;
}
