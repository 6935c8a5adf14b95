/*
 * Works out how far a tree's crown tilts in a rotor's wash and builds the matrix that bends it.
 * sway_Sample adds up sine waves driven by the frame counter and the tree's place, and
 * sway_BendMatrix turns its angles into a rotation about the pivot.
 */
#include "world/tree_sway.h"

#include "effects/wind_zones.h"
#include "world/effects_link.h"
#include "world/geometry.h"
#include "world/play_state.h"
#include "world/world_object.h"

namespace {

constexpr Fixed kCrownHeight = fixed_FromUnits(2);
constexpr Fixed kMainShare = fixed_FromFloat(0.75);
constexpr Fixed kOvertoneStep = fixed_FromFloat(0.1875);
constexpr Fixed kOvertoneShare = kFixedOne / 4;

// Taken from the place, so that neighbours sway out of step.
int phaseOf(const FixedVec3& position)
{
    // Counts quarter units, so a tree one unit further along x runs 4 frames ahead.
    return (position.x >> 14) + (position.y >> 14) + (position.z >> 14) + int(gameloop_State.frameCounter);
}

// The result is in 65536ths of a turn: an amplitude of 1.0 with damping 12 peaks at 16.
int wave(Fixed amplitude, Angle angle, int damping)
{
    return fixed_Mul(amplitude, math_SinCos(angle).sin >> damping);
}

float toRadians(int turn65536)
{
    return float(angle_ToRadians(turn65536 << 16));
}

} // namespace

std::optional<TreeSway> sway_Sample(const WorldObject& tree, int stiffness)
{
    const WashAtPoint wash = fxlink_Effects().windAt(geo_Raised(tree.pose.position, kCrownHeight));
    if (wash.zone == 0)
        return std::nullopt;

    // A stronger wash brings in more and faster waves.
    const Fixed strength = wash.falloff;
    // Wave n sets in above a strength of n times 0.1875 and is full 0.25 later, so wave 2 grows
    // between 0.375 and 0.625.
    const auto overtone = [strength](int n) { return std::clamp(strength - n * kOvertoneStep, 0, kOvertoneShare); };
    const int t = phaseOf(tree.pose.position);
    // High bits fall off as the angle wraps: t << 25 repeats every 128 frames, t << 27 every 32.
    const int twist = wave(std::min(strength, kMainShare), 7 * t << 25, 11) + wave(overtone(3), 5 * t << 24, 9) +
                      wave(strength, t << 25, 12);
    // The stiffness is a divisor and must not be zero; a large one rounds small angles to 0.
    return TreeSway{.strength = strength,
                    .direction = wash.direction,
                    .aboutX = wave(overtone(1), 11 * t << 24, 10) / stiffness,
                    .aboutY = twist / stiffness,
                    .aboutZ = wave(overtone(2), t << 27, 10) / stiffness};
}

Mat4 sway_BendMatrix(const TreeSway& sway, const Vec3& pivot)
{
    // The pivot is moved to the origin first and back last, so it stays in place while the crown
    // turns about it.
    Mat4 bend = math_MatrixTranslation(pivot * -1);
    bend = math_MatrixMultiply(bend, math_MatrixRotationY(toRadians(sway.aboutY)));
    bend = math_MatrixMultiply(bend, math_MatrixRotationX(toRadians(sway.aboutX)));
    bend = math_MatrixMultiply(bend, math_MatrixRotationZ(toRadians(sway.aboutZ)));
    return math_MatrixMultiply(bend, math_MatrixTranslation(pivot));
}
