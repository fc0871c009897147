// What the player waits for in a room, on a castle the generator makes from
// a fixed seed when the benchmark starts:
// - RoomChangeWarm: a real room change between two of the castle's busiest
//   rooms, both visited before: from the step in which she leaves the room to
//   the new room's first frame on screen, with the game's own frame limit.
// - FirstRoom: from "Start game" on the menu to the first room's frame, the
//   castle's loading included, in a new game with cold caches.
// - FrameLit, FrameUnlit: one step and one frame of the busiest room at
//   1920 x 1080 once its enemies are all there, on a hand-moved clock, lit
//   and with plain programs in alternating pairs; both report the median of
//   the pairs' ratios as lit_over_unlit.
// - FrameRatioBusyRooms: the same pairs in each of the castle's busiest
//   rooms (the argument says how many); the median and the worst room.
// Run under an X server:
//   build/tests/room_benchmark --benchmark_repetitions=6
//     --benchmark_enable_random_interleaving=true
// Compare one run's medians and the ratios: the machine's load moves every
// time, and interleaving spreads its changes over every benchmark.

#include "CastleGenerator.hpp"
#include "CastleLoader.hpp"
#include "Category.hpp"
#include "Game.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "GameState.hpp"
#include "GameStates.hpp"
#include "Inventory.hpp"
#include "ItemTable.hpp"
#include "ItemType.hpp"
#include "Map.hpp"
#include "MapController.hpp"
#include "MenuState.hpp"
#include "NpcBehaviour.hpp"
#include "NpcController.hpp"
#include "ParticleSystem.hpp"
#include "Player.hpp"
#include "PowerUpRotation.hpp"
#include "Settings.hpp"
#include "ShaderResource.hpp"
#include "SoundPlayer.hpp"
#include "SteadyClock.hpp"
#include "Util.hpp"
#include "WaterDrawable.hpp"

#include <SFML/System/Err.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <time.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t CastleSeed = 20261230;
constexpr std::uint32_t RandomSeed = 7;
constexpr std::int64_t StepNanoseconds = 16666667;
// Enemies arrive one a second; this is long enough for the busiest room.
constexpr int StepsForEnemies = 60 * 12;
// Untimed frames drawn after the programs were rebuilt: the driver makes
// its code for each program at its first draw.
constexpr int SettlingFrames = 3;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Processor time of all the process's threads: the rasterizer's too. It is
// the view that other programs on the machine move least.
double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.;
}

// The game's "Loading room" lines would break the report on standard output.
struct QuietRoomLines
{
    QuietRoomLines() : previous(std::cout.rdbuf(nullptr)) {}
    ~QuietRoomLines() { std::cout.rdbuf(previous); }
    std::streambuf* previous;
};

// A throw-away game folder entered as bin/, with a castle generated from a
// fixed seed; made once for the whole run.
class BenchCastle
{
public:
    struct Room
    {
        std::string file;
        sf::Vector2u cell;
        std::size_t nodes = 0;
        unsigned enemies = 0;
        unsigned lamps = 0; // nodes that bring a light
    };

    static BenchCastle& get()
    {
        static BenchCastle castle;
        return castle;
    }

    bool ready() const { return m_ready; }
    // Busiest first: most enemies, then the most lights (as many as reach
    // the programs), then most nodes.
    const std::vector<Room>& rooms() const { return m_rooms; }

private:
    BenchCastle()
    {
        m_root = fs::temp_directory_path() / ("qw_bench_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "Data/maps");
        fs::create_directories(m_root / "Data/screenshots");
        const fs::path data = fs::path(QW_SOURCE_DIR) / "Data";
        for (const char* entry : {"textures", "sound", "fonts"})
            fs::create_directory_symlink(data / entry, m_root / "Data" / entry);

        std::mt19937 engine;
        CastleGenerator generator(engine, data.string() + "/", nullptr);
        generator.seed(CastleSeed);
        generator.setCastleFolder((m_root / "Data/maps/current/").string());
        {
            QuietRoomLines quiet;
            m_ready = generator.generateCastle();
        }
        m_previous = fs::current_path();
        fs::current_path(m_root / "bin");
        if (m_ready)
            readRooms();
    }

    ~BenchCastle()
    {
        fs::current_path(m_previous);
        fs::remove_all(m_root);
    }

    void readRooms()
    {
        QuietRoomLines quiet;
        for (const std::string& file : Util::File::listFiles("../Data/maps/current/"))
        {
            if (Util::File::getExtension(file) != ".vqm")
                continue;
            const Map map("../Data/maps/current/" + file);
            Room room;
            room.file = file;
            unsigned x = 0, y = 0;
            if (std::sscanf(file.c_str(), "room_%u_%u.vqm", &x, &y) != 2)
                continue;
            room.cell = {x, y};
            room.nodes = map.nodes.size();
            room.enemies = map.npcCount;
            // What carries a light in a room that is not dark: the items
            // (two of each; the timed power-ups show one at a time), the
            // typed blocks and the lamps.
            if (!GameState::isDark(map.ambientColour))
                for (const Map::Node& node : map.nodes)
                {
                    if (node.type == Category::Item && !ItemType::isTimedPowerUp(node.subType))
                        room.lamps += 2;
                    room.lamps += node.type == Category::Light || (node.type == Category::Block && node.subType != 0);
                }
            m_rooms.push_back(room);
        }
        std::sort(m_rooms.begin(), m_rooms.end(), [](const Room& a, const Room& b) {
            if (a.enemies != b.enemies)
                return a.enemies > b.enemies;
            const unsigned shown = static_cast<unsigned>(Scene::ShaderLights);
            if (std::min(a.lamps, shown) != std::min(b.lamps, shown))
                return std::min(a.lamps, shown) > std::min(b.lamps, shown);
            if (a.nodes != b.nodes)
                return a.nodes > b.nodes;
            return a.file < b.file;
        });
    }

    fs::path m_root;
    fs::path m_previous;
    bool m_ready = false;
    std::vector<Room> m_rooms;
};

// "Start game" as the menu leaves the run, without the loading screen: the
// castle's files read into the grid, a fresh run, the room chosen.
bool startRun(Game& game, const std::string& roomFile)
{
    GameData& data = gameData();
    // As the title screen lists them.
    data.roomFiles = Util::File::listFiles("../Data/maps/current/");
    if (!CastleLoader::loadMapSettings(MenuState::CastleFolder, data))
        return false;
    initItemTable(game.isEnglish());
    GameProgress::startNewRun();
    Inventory::startNewRun();
    if (!CastleLoader::loadHeaderData(MenuState::CastleFolder) || !CastleLoader::loadGameMap(MenuState::CastleFolder))
        return false;
    const auto found = std::find(data.roomFiles.begin(), data.roomFiles.end(), roomFile);
    if (found == data.roomFiles.end())
        return false;
    data.currentRoom = static_cast<std::uint16_t>(found - data.roomFiles.begin());
    return true;
}

void enterRoom(Game& game, const std::string& roomFile)
{
    GameData& data = gameData();
    const auto found = std::find(data.roomFiles.begin(), data.roomFiles.end(), roomFile);
    data.currentRoom = static_cast<std::uint16_t>(found - data.roomFiles.begin());
    StateStack& stack = game.getStateStack();
    stack.clearStates();
    stack.pushState(StateId::Game);
    stack.applyPendingChanges();
}

GameState* currentRoom(Game& game)
{
    return dynamic_cast<GameState*>(game.getStateStack().getTop());
}

Node* playerNode(GameState& room)
{
    for (const Node::Ptr& child : room.getScene().getLayer(Scene::Dynamic).getChildren())
        if (child->getCategory() & Category::PlayerOne)
            return child.get();
    return nullptr;
}

std::size_t enemiesPresent(GameState& room)
{
    std::size_t count = 0;
    for (const Node::Ptr& child : room.getScene().getLayer(Scene::Dynamic).getChildren())
        count += (child->getCategory() & Category::Npc) != 0;
    return count;
}

// The timed work, apart for callgrind's sake: with
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='*drawLitFrame*' --toggle-collect='*drawUnlitFrame*'
// the inclusive instruction counts of the two are the lit and the unlit
// frames' work, whatever else runs on the machine; '*leavingStep*' and
// '*newRoomFrame*' are a room change's. Each counts its own calls, so no two
// have the same code and the linker never folds them into one.
volatile unsigned timedCalls[4];

__attribute__((noinline)) void drawLitFrame(Game& game)
{
    timedCalls[0] = timedCalls[0] + 1;
    game.drawFrame();
}

__attribute__((noinline)) void drawUnlitFrame(Game& game)
{
    timedCalls[1] = timedCalls[1] + 1;
    game.drawFrame();
}

__attribute__((noinline)) void leavingStep(Game& game)
{
    timedCalls[2] = timedCalls[2] + 1;
    game.step(StepAccumulator::Step);
}

__attribute__((noinline)) void newRoomFrame(Game& game)
{
    timedCalls[3] = timedCalls[3] + 1;
    game.drawFrame();
}

// Steps without frames until player one stands in the room.
bool waitForPlayer(Game& game)
{
    for (int i = 0; i < 600; ++i)
    {
        GameState* room = currentRoom(game);
        if (room && playerNode(*room) && playerNode(*room)->getCollisionBody())
            return true;
        game.step(StepAccumulator::Step);
    }
    return false;
}

// From the room she stands in to the other one: she is put beyond the right
// edge, the room chosen on the pause screen takes her to the target, and the
// timed part is the step in which she leaves and the new room's first frame.
// With the argument 1 the window keeps the game's frame limit, and the step
// follows the old room's last frame at once, as in the game's loop: a change
// done within a frame then shows its room one frame after the old room's
// last, 16.7 ms. With 0 there is no limit: the work alone.
void RoomChangeWarm(benchmark::State& state)
{
    BenchCastle& castle = BenchCastle::get();
    if (!castle.ready() || castle.rooms().size() < 2)
    {
        state.SkipWithError("no castle was generated");
        return;
    }
    QuietRoomLines quiet;
    resetSettings();
    Game game(GameStates::registerAll);
    const bool paced = state.range(0) != 0;
    if (!paced)
        game.getWindow().setFramerateLimit(0);
    const BenchCastle::Room rooms[2] = {castle.rooms()[0], castle.rooms()[1]};
    if (!startRun(game, rooms[0].file))
    {
        state.SkipWithError("the castle did not load");
        return;
    }
    // Both visited once: every cache knows them.
    enterRoom(game, rooms[1].file);
    enterRoom(game, rooms[0].file);
    int at = 0;
    std::vector<double> changes, processor, steps;
    for (auto _ : state)
    {
        if (!waitForPlayer(game))
        {
            state.SkipWithError("player one never arrived");
            break;
        }
        // A step of hers queues the look at where she is, which runs at the
        // start of the next step.
        game.step(StepAccumulator::Step);
        // The last frame of the old room is what the frame limit counts from.
        game.drawFrame();
        GameState& room = *currentRoom(game);
        CollisionWorld::Body* body = playerNode(room)->getCollisionBody();
        body->setPosition({1890.f, 500.f});
        body->setVelocity({0.f, 0.f});
        GameProgress::pendingRoom = rooms[1 - at].cell;
        const std::uint16_t before = gameData().currentRoom;
        const double processorStart = processorMs();
        const Clock::time_point start = Clock::now();
        leavingStep(game);
        const Clock::time_point built = Clock::now();
        newRoomFrame(game);
        const Clock::duration took = Clock::now() - start;
        processor.push_back(processorMs() - processorStart);
        steps.push_back(milliseconds(built - start));
        if (gameData().currentRoom == before)
        {
            state.SkipWithError("the room did not change in the timed step");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        changes.push_back(milliseconds(took));
        at = 1 - at;
    }
    state.counters["median_ms"] = median(changes);
    state.counters["cpu_ms"] = median(processor);
    // The step builds the new room; the rest is its first frame.
    state.counters["step_ms"] = median(steps);
    state.counters["nodes"] = static_cast<double>(rooms[0].nodes + rooms[1].nodes) / 2.;
}

// A new game, its title and its menu on screen; timed from "Start game" to
// the first frame of the start room.
void FirstRoom(benchmark::State& state)
{
    BenchCastle& castle = BenchCastle::get();
    if (!castle.ready())
    {
        state.SkipWithError("no castle was generated");
        return;
    }
    QuietRoomLines quiet;
    std::vector<double> starts, processor;
    for (auto _ : state)
    {
        // What the program keeps from room to room goes too.
        SoundPlayer::forgetDecodedFiles();
        MapController::forgetSharedWork();
        resetSettings();
        gameData() = GameData();
        std::unique_ptr<Game> game(new Game(GameStates::registerAll));
        StateStack& stack = game->getStateStack();
        stack.applyPendingChanges(); // the title, which lists the castle's rooms
        game->drawFrame();
        stack.popState();
        stack.pushState(StateId::Menu);
        stack.applyPendingChanges();
        game->drawFrame();
        MenuState* menu = dynamic_cast<MenuState*>(stack.getTop());
        if (!menu)
        {
            state.SkipWithError("no menu");
            break;
        }

        const double processorStart = processorMs();
        const Clock::time_point start = Clock::now();
        menu->startGame();
        stack.applyPendingChanges();
        game->step(StepAccumulator::Step);
        game->drawFrame();
        const Clock::duration took = Clock::now() - start;
        if (!currentRoom(*game))
        {
            state.SkipWithError("the game did not start");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        starts.push_back(milliseconds(took));
        processor.push_back(processorMs() - processorStart);
    }
    state.counters["median_ms"] = median(starts);
    state.counters["cpu_ms"] = median(processor);
}

// Pairs per frame benchmark: QW_BENCH_PAIRS, or as given.
int pairsToRun(int fallback)
{
    const char* given = std::getenv("QW_BENCH_PAIRS");
    return given && std::atoi(given) > 0 ? std::atoi(given) : fallback;
}

// A room at 1920 x 1080 with all its enemies, drawn lit and unlit from the
// same steps.
class FramePairs
{
public:
    FramePairs(benchmark::State& state) : m_state(state)
    {
        SteadyClock::setSource([this] { return m_now; });
        resetSettings();
        m_game.reset(new Game(GameStates::registerAll));
        m_game->getConsole().execute("set_resolution 1920 1080");
        m_game->getWindow().setFramerateLimit(0); // the work, not the frame cap
        m_game->getWindow().setVerticalSyncEnabled(false);
    }
    ~FramePairs()
    {
        m_game->getShaders().setLighting(true);
        m_game.reset();
        SteadyClock::setSource(nullptr);
    }

    bool usable()
    {
        if (m_game->getWindow().getSize() != sf::Vector2u(1920, 1080))
        {
            m_state.SkipWithError("the X screen offers no 1920 x 1080 mode");
            return false;
        }
        return true;
    }

    // Enters the room and runs until its enemies are there; false when
    // the castle did not load.
    bool enter(const BenchCastle::Room& room)
    {
        if (!m_started && !startRun(*m_game, room.file))
            return false;
        m_started = true;
        // Everything picked at random is picked alike in every run, so two
        // builds draw the same enemies, power-ups and lights.
        for (void (*seed)(std::uint32_t) :
             {&MapController::seedRandom, &PowerUpRotation::seedRandom, &NpcController::seedRandom, &Player::seedRandom,
              &ParticleSystem::seedRandom, &WaterDrawable::seedRandom, &CollisionWorld::Body::seedRandom,
              &NpcBehaviour::seedRandom, &Node::seedRandom})
            seed(RandomSeed);
        enterRoom(*m_game, room.file);
        for (int i = 0; i < StepsForEnemies; ++i)
            step();
        m_enemies = enemiesPresent(*currentRoom(*m_game));
        m_lights = std::min(currentRoom(*m_game)->getScene().getLights().size(), Scene::ShaderLights);
        // What a room makes once (the driver's code for its programs, the
        // background lit once) is made before the first timed frame.
        for (int i = 0; i < SettlingFrames; ++i)
            m_game->drawFrame();
        return true;
    }

    // What one frame took on the clock and in processor time.
    struct Frame
    {
        double ms = 0.;
        double cpuMs = 0.;
    };

    // One step, then its frame lit and unlit (the order alternates); each
    // after a rebuild of the programs and a few untimed frames.
    void pair(Frame& lit, Frame& unlit)
    {
        step();
        const bool litFirst = (m_pairs++ % 2) == 0;
        for (int half = 0; half < 2; ++half)
        {
            const bool lighting = (half == 0) == litFirst;
            (lighting ? lit : unlit) = frame(lighting);
        }
    }

    std::size_t enemies() const { return m_enemies; }
    std::size_t lights() const { return m_lights; }

private:
    void step()
    {
        m_now += StepNanoseconds;
        m_game->step(StepAccumulator::Step);
    }

    Frame frame(bool lighting)
    {
        ShaderResource& shaders = m_game->getShaders();
        if (shaders.isLit() != lighting)
        {
            // The plain programs lack the lighting uniforms that the scene
            // still sets; the graphics library names each one.
            std::streambuf* errors = sf::err().rdbuf(nullptr);
            shaders.setLighting(lighting);
            for (int i = 0; i < SettlingFrames; ++i)
                m_game->drawFrame();
            sf::err().rdbuf(errors);
        }
        // Shown on screen, the frame is finished: the rasterizer's threads
        // are done before its picture is copied to the window.
        const double processorStart = processorMs();
        const Clock::time_point start = Clock::now();
        (lighting ? drawLitFrame : drawUnlitFrame)(*m_game);
        Frame drawn;
        drawn.ms = milliseconds(Clock::now() - start);
        drawn.cpuMs = processorMs() - processorStart;
        return drawn;
    }

    benchmark::State& m_state;
    std::unique_ptr<Game> m_game;
    std::int64_t m_now = 0;
    bool m_started = false;
    std::size_t m_enemies = 0;
    std::size_t m_lights = 0;
    unsigned m_pairs = 0;
};

void framePairs(benchmark::State& state, bool timeLit)
{
    BenchCastle& castle = BenchCastle::get();
    if (!castle.ready())
    {
        state.SkipWithError("no castle was generated");
        return;
    }
    QuietRoomLines quiet;
    FramePairs pairs(state);
    if (!pairs.usable())
        return;
    if (!pairs.enter(castle.rooms().front()))
    {
        state.SkipWithError("the castle did not load");
        return;
    }
    std::vector<double> lits, unlits, ratios, cpuRatios;
    for (auto _ : state)
    {
        FramePairs::Frame lit, unlit;
        pairs.pair(lit, unlit);
        state.SetIterationTime((timeLit ? lit.ms : unlit.ms) / 1000.);
        lits.push_back(lit.ms);
        unlits.push_back(unlit.ms);
        ratios.push_back(lit.ms / unlit.ms);
        cpuRatios.push_back(lit.cpuMs / unlit.cpuMs);
    }
    state.counters["lit_ms"] = median(lits);
    state.counters["unlit_ms"] = median(unlits);
    state.counters["lit_over_unlit"] = median(ratios);
    state.counters["cpu_lit_over_unlit"] = median(cpuRatios);
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_low"] = ratios.empty() ? 0. : ratios.front();
    state.counters["ratio_high"] = ratios.empty() ? 0. : ratios.back();
    state.SetLabel(castle.rooms().front().file);
    state.counters["enemies"] = static_cast<double>(pairs.enemies());
    state.counters["lights"] = static_cast<double>(pairs.lights());
}

void FrameLit(benchmark::State& state)
{
    framePairs(state, true);
}

void FrameUnlit(benchmark::State& state)
{
    framePairs(state, false);
}

// The pairs in each of the busiest rooms; the time is that of the lit frames.
void FrameRatioBusyRooms(benchmark::State& state)
{
    BenchCastle& castle = BenchCastle::get();
    if (!castle.ready())
    {
        state.SkipWithError("no castle was generated");
        return;
    }
    QuietRoomLines quiet;
    const std::size_t roomCount = std::min(castle.rooms().size(), static_cast<std::size_t>(state.range(0)));
    constexpr int PairsPerRoom = 7;
    std::vector<double> roomRatios, roomCpuRatios;
    double worst = 0., worstCpu = 0.;
    std::string worstRoom;
    for (auto _ : state)
    {
        FramePairs pairs(state);
        if (!pairs.usable())
            return;
        double litTotal = 0.;
        for (std::size_t r = 0; r < roomCount; ++r)
        {
            const BenchCastle::Room& room = castle.rooms()[r];
            if (!pairs.enter(room))
            {
                state.SkipWithError("the castle did not load");
                return;
            }
            std::vector<double> ratios, cpuRatios;
            for (int i = 0; i < PairsPerRoom; ++i)
            {
                FramePairs::Frame lit, unlit;
                pairs.pair(lit, unlit);
                ratios.push_back(lit.ms / unlit.ms);
                cpuRatios.push_back(lit.cpuMs / unlit.cpuMs);
                litTotal += lit.ms;
            }
            const double ratio = median(ratios);
            roomRatios.push_back(ratio);
            roomCpuRatios.push_back(median(cpuRatios));
            worstCpu = std::max(worstCpu, median(cpuRatios));
            if (ratio > worst)
            {
                worst = ratio;
                worstRoom = room.file;
            }
        }
        state.SetIterationTime(litTotal / 1000.);
    }
    state.counters["median_ratio"] = median(roomRatios);
    state.counters["worst_ratio"] = worst;
    state.counters["cpu_median_ratio"] = median(roomCpuRatios);
    state.counters["cpu_worst_ratio"] = worstCpu;
    state.counters["rooms"] = static_cast<double>(roomCount);
    state.SetLabel("worst " + worstRoom);
}
} // namespace

// Real time: the rasterizer works on threads of its own.
BENCHMARK(RoomChangeWarm)
    ->ArgName("paced")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseManualTime();
BENCHMARK(FirstRoom)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();
BENCHMARK(FrameLit)->Unit(benchmark::kMillisecond)->Iterations(pairsToRun(30))->UseManualTime();
BENCHMARK(FrameUnlit)->Unit(benchmark::kMillisecond)->Iterations(pairsToRun(30))->UseManualTime();
BENCHMARK(FrameRatioBusyRooms)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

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
