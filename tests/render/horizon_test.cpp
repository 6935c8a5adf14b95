#include "render/terrain/horizon.h"

#include <gtest/gtest.h>

namespace {

using platform::Vec3;

constexpr Vec3 kEye{0, 10, 0};
constexpr Vec3 kNoOffset{0, 0, 0};

// Level ground at the given height over a rectangle of the map (rows, then columns).
MeshHeights flatGround(float rowLow, float rowHigh, float columnLow, float columnHigh, float height)
{
    MeshHeights heights{.low = {rowLow, height, columnLow},
                        .squareRows = (rowHigh - rowLow) / MeshHeights::kSide,
                        .squareColumns = (columnHigh - columnLow) / MeshHeights::kSide};
    heights.lowest.fill(height);
    heights.highest.fill(height);
    return heights;
}

MeshBounds box(float rowLow, float rowHigh, float columnLow, float columnHigh, float low, float high)
{
    return {{rowLow, low, columnLow}, {rowHigh, high, columnHigh}};
}

// A ridge ten units above the camera, from 100 to 110 units ahead of it and 50 to either side; and the same behind it,
// where the directions around the camera begin and end.
GroundHorizon ridges()
{
    GroundHorizon horizon;
    horizon_Begin(horizon, kEye);
    horizon_AddGround(horizon, flatGround(100, 110, -50, 50, 20), kNoOffset);
    horizon_AddGround(horizon, flatGround(-110, -100, -50, 50, 20), kNoOffset);
    return horizon;
}

TEST(GroundHorizon, HidesOnlyWhatLiesWhollyBelowAndBeyondTheNearerGround)
{
    const GroundHorizon horizon = ridges();
    // From the camera the ridge's near edge rises 10 in 100, so 200 ahead it hides up to a height of 30 or so.
    const struct {
        const char* what;
        MeshBounds box;
        bool hidden;
    } cases[] = {
        {"low ground beyond the ridge", box(200, 210, -5, 5, 0, 25), true},
        {"low ground behind the camera, beyond the ridge there", box(-210, -200, -5, 5, 0, 25), true},
        {"a hill beyond the ridge that rises over it", box(200, 210, -5, 5, 0, 40), false},
        {"low ground nearer than the ridge", box(50, 60, -5, 5, 0, 5), false},
        {"low ground beyond, and past the ridge's end", box(200, 210, 95, 120, 0, 5), false},
        {"low ground from before the ridge on beyond it", box(90, 210, -5, 5, 0, 5), false},
        {"low ground from under the ridge on beyond it", box(105, 210, -5, 5, 0, 5), true},
        {"ground about the camera", box(-5, 5, -5, 5, 0, 5), false},
    };
    for (const auto& [what, place, hidden] : cases)
        EXPECT_EQ(horizon_Hides(horizon, place), hidden) << what;
}

// What only just lies under the ridge's line of sight is kept: it may lie too close behind the ridge for the depth
// test to hide.
TEST(GroundHorizon, KeepsWhatOnlyJustLiesBelowIt)
{
    const GroundHorizon horizon = ridges();
    const float atTheLine = kEye.y + 200 * (20 - kEye.y) / 100; // Over the ridge's near edge on to 200 ahead.
    EXPECT_FALSE(horizon_Hides(horizon, box(200, 201, -1, 1, 0, atTheLine - 0.001f)));
    EXPECT_TRUE(horizon_Hides(horizon, box(200, 201, -1, 1, 0, atTheLine - 3)));
}

TEST(GroundHorizon, HoldsOnlyWithTheGroundAboutTheCameraWellBelowIt)
{
    const struct {
        const char* what;
        MeshHeights ground;
        bool coversEye, tooNear;
    } cases[] = {
        {"ground under the camera, two units down", flatGround(-10, 10, -10, 10, kEye.y - 2), true, false},
        {"ground under the camera, a fifth of a unit down", flatGround(-10, 10, -10, 10, kEye.y - 0.2f), true, true},
        {"a bank beside the camera, at its height", flatGround(0.5f, 10, -10, 10, kEye.y), false, true},
        {"a hill some way off, above it", flatGround(20, 30, -10, 10, kEye.y + 5), false, false},
    };
    for (const auto& [what, ground, coversEye, tooNear] : cases) {
        const GroundUnderEye under = horizon_GroundUnder(kEye, ground, kNoOffset);
        EXPECT_EQ(under.coversEye, coversEye) << what;
        EXPECT_EQ(under.tooNear, tooNear) << what;
    }
}

} // namespace
