#include "weapons/gunship/flight_model.h"

#include <gtest/gtest.h>

namespace {

constexpr Fixed units(int count)
{
    return fixed_FromUnits(count);
}

// The collective at half travel wants 150 over a low floor; the climb wants 300.
constexpr Fixed kHalfCollective = 4096 * 2400;
constexpr Fixed kClimb = units(300);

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

} // namespace
