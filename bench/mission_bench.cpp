#include "mission/game_loop.h"
#include "tests/support/scenario.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTicksPerPump = 4;

// One whole pump of a mission in play, without drawing. The proving ground has every kind of object at work.
void mission_pump(benchmark::State& state, const char* missionFile)
{
    Scenario game;
    if (!game.startMission(missionFile))
        return state.SkipWithError("the mission did not start");
    for ([[maybe_unused]] auto _ : state) {
        gameloop_Pump();
        for (int tick = 0; tick < kTicksPerPump; ++tick)
            gameloop_Tick();
    }
}
BENCHMARK_CAPTURE(mission_pump, campaign, "C04M01.bms")->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK_CAPTURE(mission_pump, proving_ground, "proving.bms")->Unit(benchmark::kMillisecond)->Iterations(2000);

// From leaving the menus to the second frame of play, with nothing loaded before.
void mission_load(benchmark::State& state)
{
    Scenario game;
    for ([[maybe_unused]] auto _ : state)
        if (!game.startMission("C04M01.bms"))
            state.SkipWithError("the mission did not start");
}
BENCHMARK(mission_load)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
