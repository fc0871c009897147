// How long the generator takes to lay out one castle: the maze, the key
// chain, the ring passes and every placement, up to the rooms; and a whole
// generation whose files go nowhere (each is left empty and nothing is
// flushed), which leaves the generator's own work.
// Needs no window: build/tests/generator_benchmark

#include "CastleGenerator.hpp"
#include "DiskWrites.hpp"
#include "MazeCarver.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace
{
void LayOutCastle(benchmark::State& state)
{
    std::mt19937 engine;
    CastleGenerator generator(engine, "unused/", nullptr);
    std::uint32_t seed = 0;
    for (auto _ : state)
    {
        // A new seed each time: castles differ in how long their passes take.
        generator.seed(++seed);
        const bool laidOut = generator.layOutCastle();
        benchmark::DoNotOptimize(laidOut);
    }
}

void CarveMaze(benchmark::State& state)
{
    std::mt19937 engine;
    MazeCarver maze(castleGrid, engine);
    std::uint32_t seed = 0;
    for (auto _ : state)
    {
        engine.seed(++seed);
        const bool carved = maze.carveMaze();
        benchmark::DoNotOptimize(carved);
    }
}

void GenerateCastleWithoutFiles(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("qw-generator-bench-" + std::to_string(::getpid()));
    std::mt19937 engine;
    CastleGenerator generator(engine, std::string(QW_SOURCE_DIR) + "/Data/", nullptr);
    generator.setCastleFolder((folder / "castle").string());
    // The castle folder still swaps and flushes its files, so each must exist.
    generator.setFileWriter([](const std::string& path, const std::string& text) {
        benchmark::DoNotOptimize(text.data());
        return std::ofstream(path).good();
    });
    DiskWrites::Calls noFlush;
    noFlush.fsync = [](int) { return 0; };
    DiskWrites::setCalls(noFlush);
    for (auto _ : state)
    {
        // One castle, always the same: the seed of the castle files benchmark.
        generator.seed(20261219);
        if (!generator.generateCastle())
        {
            state.SkipWithError("the generation failed");
            break;
        }
    }
    DiskWrites::restoreCalls();
    std::error_code error;
    fs::remove_all(folder, error);
}
} // namespace

BENCHMARK(LayOutCastle)->Unit(benchmark::kMillisecond);
BENCHMARK(CarveMaze)->Unit(benchmark::kMicrosecond);
BENCHMARK(GenerateCastleWithoutFiles)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
