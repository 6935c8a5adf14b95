/*
 * Measures one world update with the character, item and decoration arrays filled up.
 * crowdedMission places everything at random spots and writes the mission, which crowded_pump
 * saves and starts through Scenario. From then on the loop calls obj_Update directly, and
 * fillTheAir tops up the rounds table off the clock before each call.
 */
#include "core/base/random.h"
#include "sample/content/maps.h"
#include "sample/kit/mission_builder.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"
#include "weapons/ammodef.h"
#include "weapons/rounds.h"
#include "world/object_store.h"
#include "world/object_update.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRaider = 5320;
constexpr int kStores = 1551;
constexpr int kMountedGun = 4630; // The costliest of items: it looks for the room it is in at every pump.
constexpr int kHalfWidth = 450;

sample::Spot anywhere()
{
    // The modulus and the shift give -450 to 449: a raw value of 1000 leaves 100, which becomes
    // -350.
    const auto coordinate = [] { return double(rand_Next() % (2 * kHalfWidth) - kHalfWidth); };
    // Braces evaluate from left to right, so x, y and heading draw their random numbers in a fixed
    // order.
    return {coordinate(), coordinate(), rand_Next() % 360};
}

Bytes crowdedMission()
{
    sample::MissionBuilder mission("Crowd", sample::island::kName, [](double x, double y) {
        // The map gives its height in fixed point, and the division turns it into whole units for
        // the builder.
        return sample::island::map().groundAt(float(x), float(y)).z / double(kFixedOne);
    });
    mission.file.header.environmentName = sample::kDayEnvironment;
    mission.playerStart({sample::island::kLanding.x, sample::island::kLanding.y});
    for (int count = 2; count < kMaxCharacters; ++count)
        mission.soldier(kRaider, anywhere(), 2);
    for (int count = 0; count < kMaxItems; ++count)
        mission.item(kMountedGun, anywhere());
    for (int count = 0; count < kMaxDecorations; ++count)
        mission.decoration(kStores, anywhere());
    return mission.write();
}

// Level shots at head height, which graze what stands about.
void fillTheAir()
{
    // Rounds that ended in the last update leave gaps. Spawning goes on until every entry is in
    // the list again, so each timed update starts with a full table.
    while (!std::ranges::all_of(rounds_GetTable(), &WorldObject::inList)) {
        const sample::Spot spot = anywhere();
        const Fixed x = fixed_FromFloat(spot.x);
        const Fixed y = fixed_FromFloat(spot.y);
        rounds_Spawn({{x, y, terrain_GetHeight(x, y) + fixed_FromUnits(2)}, angle_FromDegrees(spot.heading)}, nullptr,
                     ammodef_FindByName("AMMO_CARBINE"));
    }
}

// One update of the world with every array full.
void crowded_pump(benchmark::State& state)
{
    installSampleData();
    writeFile("crowd.bms", crowdedMission());
    Scenario game({"/D"});
    if (!game.startMission("crowd.bms"))
        return state.SkipWithError("the mission did not start");
    std::uint32_t frame = 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        fillTheAir();
        state.ResumeTiming();
        obj_Update(++frame);
    }
}
// A fixed count takes each run through the same number of updates, as the state of the world
// carries over from one to the next.
BENCHMARK(crowded_pump)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
