// How long a room takes to build from its file, and one step plus one frame
// of a busy room. Run under an X server: build/tests/room_benchmark

#include "FixtureCastle.hpp"
#include "Game.hpp"
#include "GameState.hpp"
#include "GameStates.hpp"
#include "Map.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// A throw-away game folder next to the fixture castle, entered as bin/.
struct BenchRoot
{
    BenchRoot()
    {
        root = fs::temp_directory_path() / ("qw_bench_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "Data/maps/current");
        fs::create_directories(root / "Data/screenshots");
        const fs::path data = fs::path(QW_SOURCE_DIR) / "Data";
        for (const char* entry : {"textures", "sound", "fonts"})
            fs::create_directory_symlink(data / entry, root / "Data" / entry);
        for (const auto& room : fs::directory_iterator(fs::path(QW_TEST_FIXTURES) / "castle"))
            fs::copy_file(room.path(), root / "Data/maps/current" / room.path().filename());
        previous = fs::current_path();
        fs::current_path(root / "bin");
    }
    ~BenchRoot()
    {
        fs::current_path(previous);
        fs::remove_all(root);
    }
    fs::path root;
    fs::path previous;
};

void ParseRoomFile(benchmark::State& state)
{
    BenchRoot root;
    for (auto _ : state)
    {
        FixtureCastle::startRun("room_10_10.vqm");
        Map map("../Data/maps/current/room_10_10.vqm");
        benchmark::DoNotOptimize(map.nodes.data());
    }
}

void BuildRoom(benchmark::State& state)
{
    BenchRoot root;
    Game game(GameStates::registerAll);
    StateStack& stack = game.getStateStack();
    for (auto _ : state)
    {
        FixtureCastle::startRun("room_10_10.vqm");
        stack.clearStates();
        stack.pushState(StateId::Game);
        stack.applyPendingChanges();
    }
}

void StepAndDrawBusyRoom(benchmark::State& state)
{
    BenchRoot root;
    Game game(GameStates::registerAll);
    game.getWindow().setFramerateLimit(0); // measure the work, not the frame cap
    game.getWindow().setVerticalSyncEnabled(false);
    FixtureCastle::startRun("room_11_10.vqm"); // two enemies at a time
    StateStack& stack = game.getStateStack();
    stack.clearStates();
    stack.pushState(StateId::Game);
    stack.applyPendingChanges();
    for (int i = 0; i < 240; ++i) // the player and the enemies arrive
    {
        game.step(StepAccumulator::Step);
        game.drawFrame();
    }
    for (auto _ : state)
    {
        game.step(StepAccumulator::Step);
        game.drawFrame();
    }
}
} // namespace

BENCHMARK(ParseRoomFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildRoom)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(StepAndDrawBusyRoom)->Unit(benchmark::kMillisecond)->Iterations(300);

int main(int argc, char** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "room_benchmark needs an X server (DISPLAY)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
