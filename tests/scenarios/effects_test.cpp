/*
 * Sets off an explosion and a smoke column in a small mission built on the spot, then judges them
 * by the flame-coloured pixels of captured frames and by the bounds of the smoke's particle
 * system. The count taken before the effects are spawned is the baseline for both later frames.
 */
#include "effects/particles/particle_manager.h"
#include "effects/weather.h"
#include "sample/content/maps.h"
#include "sample/kit/mission_builder.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"

namespace {

FixedVec3 place(float east, float north)
{
    return sample::island::kVillage.at(east, north);
}

int countFiery(const Frame& frame)
{
    // Red must also lead blue by more than 130, so white (255, 255, 255) is not counted while an
    // orange of (255, 160, 40) is.
    return int(std::ranges::count_if(
        frame.pixels, [](std::uint32_t pixel) { return redOf(pixel) > 220 && redOf(pixel) > blueOf(pixel) + 130; }));
}

TEST(Effects, AnExplosionBurnsOutAndItsSmokeDriftsWithTheWind)
{
    installSampleData();
    sample::MissionBuilder mission("Range", sample::island::kName,
                                   [](double, double) { return fixed_ToFloat(place(0, 0).z); });
    mission.playerStart({fixed_ToFloat(place(-20, 0).x), fixed_ToFloat(place(-20, 0).y), 90});
    writeFile("range.bms", mission.write());
    Scenario game({"/D"});
    ASSERT_TRUE(game.startMission("range.bms"));
    game.setFrameTime(100);
    game.wait(2000);
    weather_SetWind(0, 15);
    const int before = countFiery(readFrame());

    ptcl_SpawnEffectByName(nullptr, nullptr, place(-2, 0), "Effect_GroundExp");
    const EffectInstance& column = *ptcl_SpawnEffectByName(nullptr, nullptr, place(0, 6), "Effect_WreckSmoke");
    game.wait(300);
    EXPECT_GT(countFiery(captureFrame("effects_fireball")), before + 500);
    game.wait(2000);
    EXPECT_LT(countFiery(captureFrame("effects_smoke")), before + 100);

    // The wind is from the north, and the device's x runs south.
    const ParticleSystem& smoke = *column.systems.front();
    EXPECT_GT(smoke.bounds.max.x, smoke.position.x + 5);
    EXPECT_EQ(game.quit(), 0);
    // Checked after quitting, when no effect instance may be left in the manager.
    EXPECT_EQ(ptclmgr_CountInstances(*ptcl_State.manager), 0);
}

} // namespace
