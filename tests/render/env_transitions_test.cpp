/*
 * Runs the environment tick by tick and checks the colours, view distance, lightning and lamp
 * values it puts out. The fixture resets and settles the global env_State before each test, so
 * that they start from the same values and don't depend on their order.
 */
#include "render/environment/env_transitions.h"

#include "world/env_settings.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class Environment : public testing::Test {
protected:
    void SetUp() override
    {
        env_SetDefaults();
        env_StartLevel();
        env_Settle();
    }

    static void run(int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick)
            env_Tick();
    }
};

TEST_F(Environment, ColoursEaseAndAlwaysArrive)
{
    EXPECT_EQ(env_State.sun.output, 0x646440u);
    env_State.sun.target = 0xE40040;
    run(1);
    // Red rises from 0x64 to 0x68 and green falls from 0x64 to 0x60, while blue is already at its
    // target.
    EXPECT_EQ(env_State.sun.output, 0x686040u);
    run(400);
    EXPECT_EQ(env_State.sun.output, 0xE40040u);
}

TEST_F(Environment, GainExposureAndDimmingScaleEveryOutput)
{
    env_State.gain.target = 0x202020;
    env_State.exposure.target = 0x402040;
    run(400);
    EXPECT_EQ(env_State.cloud.output, 0x402040u);

    // 0xA000 is 40960, which at 105 a tick runs out in tick 391, the sum of 78 and 313.
    env_State.dimming = 0xA000;
    env_State.dimmingRate = 105;
    run(78);
    EXPECT_EQ(env_State.cloud.output, 0u);
    run(313);
    EXPECT_EQ(env_State.cloud.output, 0x402040u);
}

TEST_F(Environment, TheViewDistanceKeepsToItsLimits)
{
    for (const auto& [asked, given] : {std::pair{1, 2}, {5000, 1024}}) {
        env_State.viewDistance.target = fixed_FromUnits(asked);
        run(600);
        EXPECT_NEAR(env_State.viewDistance.current, fixed_FromUnits(given), 16);
    }
}

TEST_F(Environment, NearLightningFlickersAndEnds)
{
    env_State.nearFlashTicks = kNearFlashTicks;
    std::vector<int> added;
    for (int tick = 0; tick < kNearFlashTicks; ++tick) {
        run(1);
        // The settled sky has a red of 0x40; what remains is the flash.
        added.push_back(int(env_State.sky.output >> 16) - 0x40);
    }
    EXPECT_EQ(added, (std::vector{0, 0, 0, 0, 0, 100, 100, 100, 100, 127, 127, 100, 100, 127, 127, 0}));
}

TEST_F(Environment, LampsGetValuesThatVaryWithinRange)
{
    for (const auto& ring : {env_State.flickerRing, env_State.swingRing}) {
        const auto [low, high] = std::ranges::minmax(ring);
        EXPECT_GE(low, 0);
        EXPECT_LE(high, 0xFFFF);
        EXPECT_GT(high - low, 0x2000);
    }
}

} // namespace
