/*
 * Builds unit quaternions from angles or directions and applies them to vectors. Rotations start
 * in about() and are combined by the product, whose right-hand factor acts first.
 */
#include "sample/kit/rotation.h"

#include <cmath>

namespace sample {
namespace {

// The axis must have length 1, or the result is no pure rotation.
Quat about(Vec3 axis, double radians)
{
    const Vec3 part = axis * float(std::sin(radians / 2));
    return {part.x, part.y, part.z, float(std::cos(radians / 2))};
}

} // namespace

Quat turn(float heading, float pitch, float roll)
{
    constexpr double kRadiansPerDegree = kPi / 180;
    // Roll acts first, then pitch, then heading. Pitch uses the negated left axis because a
    // positive turn about left lowers the nose.
    return about(kUp, heading * kRadiansPerDegree) * about(-kLeft, pitch * kRadiansPerDegree) *
           about(kForward, roll * kRadiansPerDegree);
}

Quat turnToward(Vec3 direction, Vec3 up)
{
    const Quat aim = about(kUp, std::atan2(direction.y, direction.x)) *
                     about(-kLeft, std::atan2(direction.z, std::hypot(direction.x, direction.y)));
    // Seen from the aimed frame, `up` can be met by rolling alone. When it runs along the
    // direction, no roll helps.
    const Vec3 wanted = inverse(aim) * up;
    if (std::hypot(wanted.y, wanted.z) < 1e-4f)
        return aim;
    return aim * about(kForward, std::atan2(-wanted.y, wanted.z));
}

// Negating the vector part inverts unit quaternions only.
Quat inverse(const Quat& rotation)
{
    return {-rotation.x, -rotation.y, -rotation.z, rotation.w};
}

Quat operator*(const Quat& a, const Quat& b)
{
    const Vec3 first{a.x, a.y, a.z};
    const Vec3 second{b.x, b.y, b.z};
    const Vec3 part = second * a.w + first * b.w + cross(first, second);
    return {part.x, part.y, part.z, a.w * b.w - dot(first, second)};
}

Vec3 operator*(const Quat& rotation, Vec3 v)
{
    const Vec3 axis{rotation.x, rotation.y, rotation.z};
    return v + 2 * cross(axis, cross(axis, v) + v * rotation.w);
}

} // namespace sample
