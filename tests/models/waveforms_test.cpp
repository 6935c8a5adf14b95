/*
 * Samples wave shapes at chosen phases, then evaluates waves driven by the global clock, a
 * constant or a control register. A cycle is 0x10000 long, so 0x11000 samples like 0x1000, and the
 * peak is 255 * 256 = 65280.
 */
#include "models/waveforms.h"

#include <gtest/gtest.h>

TEST(Waveforms, SamplesFollowTheirShapes)
{
    const struct {
        int mode;
        std::uint32_t phase;
        int expected;
    } cases[] = {
        {1, 0x7FFF, 65280},     {1, 0x8000, 0},     {0x12, 0x4000, 65280}, {3, 0xC000, 126 * 256}, {4, 0x11000, 0x1000},
        {5, 0x0100, 254 * 256}, {8, 0x4000, 65280}, {9, 0x2000, 65280},    {9, 0x4000, 0},         {15, 0x4000, 0},
    };
    for (const auto& [mode, phase, expected] : cases)
        EXPECT_EQ(wave_Sample(mode, phase), expected) << mode << " at " << phase;
    // A point midway between two others must be their mean; doubling it avoids a rounding
    // division.
    EXPECT_EQ(2 * wave_Sample(7, 0x0380), wave_Sample(7, 0x0300) + wave_Sample(7, 0x0400));
}

TEST(Waveforms, WavesFollowTheClockOrARegister)
{
    model_Clock = 1250;
    // A clock of 1250 stands a quarter into the second cycle, at the peak. That gives 65280 /
    // 65536, about 0.996, hence the tolerance.
    EXPECT_NEAR(gsys_EvalLightWave({{0x12, 0, 256}, 0x000000, 0xFF0080}).x, 1.0f, 0.01f);
    // Both colours are white, so black can only come from the mode.
    EXPECT_EQ(gsys_EvalLightWave({{0x05, 0, 256}, 0xFFFFFF, 0xFFFFFF}), Vec3{});
    EXPECT_EQ(gsys_EvalWave({{kWaveConstant, 0, 0}, 3, 9}), 768.0f);

    ctrlreg_Values[ctrlreg_FindByName("vehicle_Special2")] = kFixedHalf;
    // A register at one half lands midway between 100 and -100.
    EXPECT_EQ(gsys_EvalWave({{kWaveRegister, 62, 0}, 100, -100}), 0.0f);
}
