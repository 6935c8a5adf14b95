#include "graphics/brelk/ghw.h"
#include "platform/gpu/device.h"
#include "tests/support/scenario.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFrameMilliseconds = 16;
constexpr int kFrames = 400;

// Whole frames of the campaign mission at the first run's settings, walking on from its start. Read it against
// reference_pass.
void mission_frame(benchmark::State& state)
{
    Scenario game;
    if (!game.startMission("C04M01.bms"))
        return state.SkipWithError("the mission did not start");
    game.keyDown('W');
    game.wait(30 * kFrameMilliseconds); // The first frames build shaders and fill caches.
    for ([[maybe_unused]] auto _ : state) {
        game.wait(kFrameMilliseconds);
        Ghw.GetDevice()->finish();
    }
    captureFrame("mission_frame");
}
BENCHMARK(mission_frame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

} // namespace
