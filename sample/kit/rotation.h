#pragma once

// Rotations in game axes (x forward, y left, z up), for shapes and skeletons. Angles are in degrees.

#include "core/base/maths.h"

namespace sample {

constexpr Vec3 kForward{1, 0, 0};
constexpr Vec3 kLeft{0, 1, 0};
constexpr Vec3 kUp{0, 0, 1};

// As a world object turns: a positive heading to the left, a positive pitch raises the nose, a positive roll the left.
Quat turn(float heading, float pitch = 0, float roll = 0);

// Takes x to the direction, and z as near to `up` as it can.
Quat turnToward(Vec3 direction, Vec3 up = kUp);

Quat inverse(const Quat& rotation);

// The right one is applied first.
Quat operator*(const Quat& a, const Quat& b);
Vec3 operator*(const Quat& rotation, Vec3 v);

constexpr Vec3 toDeviceAxes(Vec3 v)
{
    return {-v.y, v.z, v.x};
}

constexpr FixedVec3 toFixed(Vec3 v)
{
    return {fixed_FromFloat(v.x), fixed_FromFloat(v.y), fixed_FromFloat(v.z)};
}

} // namespace sample
