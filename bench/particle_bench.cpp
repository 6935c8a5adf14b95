/*
 * Times the particle manager's tick on a steady crowd of particles. The definitions are loaded
 * from text and resolved, instances of one effect are spawned, and untimed ticks bring them to
 * their settled number before the timed ones begin.
 */
#include "effects/particles/particle_manager.h"
#include "effects/particles/ptl_file.h"
#include "effects/particles/special_systems.h"
#include "tests/support/game_files.h"

#include <benchmark/benchmark.h>

namespace {

// Each system settles at 100 particles.
constexpr std::string_view kDefinitions = R"(
[particledef]
{ id = sparks; flags = FOREVEREMIT; emit_rate = 51; age = 2; speed = 5; spread = 40; drag = 20; emit_shape = 2; }
[particledef]
{ id = smoke; flags = FOREVEREMIT GLOBALWIND FOCALWIND; emit_rate = 51; age = 2; speed = 1; gravity = -5; }
[effectdef]
{ id = fire; pdefs = sparks, smoke; }
)";

// One pump of 10,000 particles that are born and die all the while, half of them in the wind.
void particle_tick(benchmark::State& state)
{
    startBaseServices();
    const std::unique_ptr<ParticleManager> manager = ptclmgr_Construct();
    ptclsys_RegisterPhysics(*manager);
    ptclmgr_LoadMemory(*manager, kDefinitions, "bench");
    ptclmgr_ResolveAll(*manager);
    // 50 instances of two systems with about 100 particles each make the 10,000.
    for (int i = 0; i < 50; ++i)
        ptclmgr_SpawnInstance(*manager, ptclmgr_FindDef(*manager, "fire"), {float(i), 0, 0}, {}, true);
    // 200 ticks of 0.016 s are 3.2 s, longer than the particles' age of 2 s, so deaths already
    // balance births when timing starts.
    for (int pump = 0; pump < 200; ++pump)
        ptclmgr_TickAll(*manager, 0.016f);

    for ([[maybe_unused]] auto _ : state)
        ptclmgr_TickAll(*manager, 0.016f);

    // Adds up the live particles of all systems, to show that the load was as large as meant.
    for (const auto& instance : manager->instances) {
        for (const auto& system : instance->systems)
            state.counters["live"] += system->GetStats().live;
    }
}
BENCHMARK(particle_tick)->Unit(benchmark::kMillisecond);

} // namespace
