// How long a room takes to build from its file, warm (a room already
// visited) and cold (the first room of a run), and one step plus one frame
// of a busy room, lit and unlit. Run under an X server:
//   build/tests/room_benchmark --benchmark_repetitions=6
//     --benchmark_enable_random_interleaving=true --benchmark_format=json
// Compare the medians of one run: the machine's load moves them all, and
// interleaving the repetitions spreads its changes over every benchmark.

#include "FixtureCastle.hpp"
#include "Game.hpp"
#include "GameState.hpp"
#include "GameStates.hpp"
#include "Map.hpp"
#include "MapController.hpp"
#include "ShaderResource.hpp"
#include "SoundPlayer.hpp"

#include <SFML/System/Err.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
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

// The game's "Loading room" lines would break the JSON report on standard
// output; they are dropped while a benchmark runs.
struct QuietRoomLines
{
    QuietRoomLines() : previous(std::cout.rdbuf(nullptr)) {}
    ~QuietRoomLines() { std::cout.rdbuf(previous); }
    std::streambuf* previous;
};

void ParseRoomFile(benchmark::State& state)
{
    BenchRoot root;
    QuietRoomLines quiet;
    for (auto _ : state)
    {
        FixtureCastle::startRun("room_10_10.vqm");
        Map map("../Data/maps/current/room_10_10.vqm");
        benchmark::DoNotOptimize(map.nodes.data());
    }
}

void enterRoom(Game& game, const std::string& roomFile)
{
    FixtureCastle::startRun(roomFile);
    StateStack& stack = game.getStateStack();
    stack.clearStates();
    stack.pushState(StateId::Game);
    stack.applyPendingChanges();
}

// A room already visited: every cache is warm.
void BuildRoomWarm(benchmark::State& state)
{
    BenchRoot root;
    QuietRoomLines quiet;
    Game game(GameStates::registerAll);
    enterRoom(game, "room_10_10.vqm");
    for (auto _ : state)
        enterRoom(game, "room_10_10.vqm");
}

// The first room of a run: a new game with empty caches each time.
void BuildRoomCold(benchmark::State& state)
{
    BenchRoot root;
    QuietRoomLines quiet;
    std::unique_ptr<Game> game;
    for (auto _ : state)
    {
        state.PauseTiming();
        game.reset();
        // What the program keeps from room to room goes too.
        SoundPlayer::forgetDecodedFiles();
        MapController::forgetSharedWork();
        game = std::make_unique<Game>(GameStates::registerAll);
        // The title screen, with its own picture, comes before the first room.
        game->getStateStack().applyPendingChanges();
        state.ResumeTiming();
        enterRoom(*game, "room_10_10.vqm");
    }
}

// One step plus one frame of the busiest room in a 1920 x 1080 window, with
// the lighting programs or with plain ones that draw the same quads with the
// same textures in the same order.
void stepAndDrawBusyRoom(benchmark::State& state, bool lit)
{
    BenchRoot root;
    QuietRoomLines quiet;
    Game game(GameStates::registerAll);
    game.getConsole().execute("set_resolution 1920 1080");
    if (game.getWindow().getSize() != sf::Vector2u(1920, 1080))
    {
        state.SkipWithError("the X screen offers no 1920 x 1080 mode");
        return;
    }
    game.getWindow().setFramerateLimit(0); // measure the work, not the frame cap
    game.getWindow().setVerticalSyncEnabled(false);
    game.getShaders().setLighting(lit);
    enterRoom(game, "room_11_10.vqm"); // two enemies at a time
    for (int i = 0; i < 240; ++i) // the player and the enemies arrive
        game.step(StepAccumulator::Step);
    for (int i = 0; i < 5; ++i) // every program has drawn once
        game.drawFrame();
    for (auto _ : state)
    {
        game.step(StepAccumulator::Step);
        game.drawFrame();
    }
}

void FrameLit(benchmark::State& state)
{
    stepAndDrawBusyRoom(state, true);
}

void FrameUnlit(benchmark::State& state)
{
    // The plain programs lack the lighting uniforms that the scene still
    // sets; the graphics library names each one once.
    std::streambuf* errors = sf::err().rdbuf(nullptr);
    stepAndDrawBusyRoom(state, false);
    sf::err().rdbuf(errors);
}
} // namespace

// Real time: the rasterizer works on threads of its own.
BENCHMARK(ParseRoomFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildRoomWarm)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BuildRoomCold)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(FrameLit)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();
BENCHMARK(FrameUnlit)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

int main(int argc, char** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Software GL with a few rasterizer threads, as on a shared machine.
    setenv("LP_NUM_THREADS", "3", 0);
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "room_benchmark needs an X server (DISPLAY)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
