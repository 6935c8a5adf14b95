/*
 * Checks two calculations of the gunship, its lift and the turning of its turret, against tables
 * of cases. Both work on plain numbers and need no world, and the results are compared exactly.
 */
#include "core/base/fixed_matrix.h"
#include "weapons/gunship/flight_model.h"

#include <gtest/gtest.h>

namespace {

constexpr Fixed units(int count)
{
    return fixed_FromUnits(count);
}

// The collective at half travel wants 150 over a low floor; the climb wants 300.
constexpr Fixed kHalfCollective = 4096 * 2400;
// Both constants are fixed-point heights already: 4096 * 2400 equals 150 * 65536.
constexpr Fixed kClimb = units(300);

// A gap of one unit gives a lift of 65536 >> 8 = 256. Being too high gives zero, not a pull
// downward.
TEST(GunshipLift, PullsTowardTheWantedHeightAndFadesUnderTheCeiling)
{
    const struct {
        Fixed wanted, floor, z, lift;
    } cases[] = {
        {0, 0, units(10), 0},                                    // The engine is off.
        {kHalfCollective, 0, units(149), units(1) >> 8},         // One below the wanted 150.
        {kHalfCollective, 0, units(150), 0},                     // There.
        {kHalfCollective, units(80), units(154), units(1) >> 8}, // Over a floor at 80 it wants 155.
        {kHalfCollective, units(80), units(155), 0},
        {kClimb, units(250), units(340), 1280}, // Half of the most, in thinner air.
        {kClimb, units(250), units(510), 0},    // Above the ceiling nothing pulls down.
    };
    for (const auto& [wanted, floor, z, lift] : cases)
        EXPECT_EQ(heli_Lift(wanted, floor, z), lift) << fixed_ToFloat(z);
}

// Arrived means that the target was nearer than the step; a step that lands on it exactly still
// counts as on its way. From 170 to -170 degrees the way is 20 across the half turn, less than the
// step of 30. From 100 to -179 it is 81 upward, but -179 lies below the least of -110, so the
// turret ends at -110.
TEST(GunshipTurret, StepsTheShortWayRoundAndStopsAtItsLimits)
{
    const auto degrees = [](double value) { return angle_FromDegrees(value); };
    constexpr std::int32_t kFree = INT32_MAX;
    const struct {
        const char* why;
        std::int32_t from, to, step, most, least;
        std::int32_t reached;
        StepResult result;
    } cases[] = {
        {"nearer than a step", 0, 100, 1000, kFree, -kFree, 100, StepResult::Arrived},
        {"a step short", 0, 5000, 1000, kFree, -kFree, 1000, StepResult::OnItsWay},
        {"a step exactly", 0, 1000, 1000, kFree, -kFree, 1000, StepResult::OnItsWay},
        {"past the limit", 0, 5000, 10000, 3000, -3000, 3000, StepResult::Clamped},
        {"across the half turn", degrees(170), degrees(-170), degrees(30), kFree, -kFree, degrees(-170),
         StepResult::Arrived},
        {"an unlimited step to a target behind", degrees(100), degrees(-179), kFree, degrees(110), degrees(-110),
         degrees(-110), StepResult::Clamped},
    };
    for (const auto& [why, from, to, step, most, least, reached, result] : cases) {
        std::int32_t value = from;
        EXPECT_EQ(heli_StepToward(value, to, step, most, least), result) << why;
        EXPECT_EQ(value, reached) << why;
    }
}

} // namespace
