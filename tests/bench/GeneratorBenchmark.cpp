// How long the generator takes to lay out one castle: the maze, the key
// chain, the ring passes and every placement, up to the rooms. Needs no
// window: build/tests/generator_benchmark

#include "CastleGenerator.hpp"

#include <benchmark/benchmark.h>

#include <random>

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
    CastleGenerator generator(engine, "unused/", nullptr);
    std::uint32_t seed = 0;
    for (auto _ : state)
    {
        generator.seed(++seed);
        const bool carved = generator.carveMaze();
        benchmark::DoNotOptimize(carved);
    }
}
} // namespace

BENCHMARK(LayOutCastle)->Unit(benchmark::kMillisecond);
BENCHMARK(CarveMaze)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
