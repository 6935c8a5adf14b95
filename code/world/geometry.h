#pragma once

// Small fixed-point vector operations that the simulation's tests and movers share.

#include "core/base/fixed_matrix.h"

#include <algorithm>
#include <cmath>

constexpr Fixed geo_Dot(const FixedVec3& a, const FixedVec3& b)
{
    const auto wide = [](Fixed u, Fixed v) { return std::int64_t(u) * v; };
    return Fixed((wide(a.x, b.x) + wide(a.y, b.y) + wide(a.z, b.z)) >> kFixedShift);
}

constexpr FixedVec3 geo_Scaled(const FixedVec3& v, Fixed factor)
{
    return {fixed_Mul(v.x, factor), fixed_Mul(v.y, factor), fixed_Mul(v.z, factor)};
}

constexpr FixedVec3 geo_Raised(const FixedVec3& point, Fixed height)
{
    return {point.x, point.y, point.z + height};
}

constexpr FixedVec3 geo_Min(const FixedVec3& a, const FixedVec3& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

constexpr FixedVec3 geo_Max(const FixedVec3& a, const FixedVec3& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Rounded to the nearest, and held at the largest number there is.
inline Fixed geo_Length(const FixedVec3& v)
{
    const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    return Fixed(std::min(length + 0.5, double(INT32_MAX)));
}

// Whether two points are no farther apart than the reach on any one axis.
constexpr bool geo_WithinCube(const FixedVec3& a, const FixedVec3& b, Fixed reach)
{
    const auto near = [reach](Fixed u, Fixed v) {
        return std::int64_t(u) - v <= reach && std::int64_t(v) - u <= reach;
    };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

constexpr bool geo_BoxesOverlap(const FixedVec3& minA, const FixedVec3& maxA, const FixedVec3& minB,
                                const FixedVec3& maxB)
{
    return minA.x <= maxB.x && maxA.x >= minB.x && minA.y <= maxB.y && maxA.y >= minB.y && minA.z <= maxB.z &&
           maxA.z >= minB.z;
}

// The heading from one point to another.
inline Angle geo_Bearing(const FixedVec3& from, const FixedVec3& to)
{
    return math_Atan2(double(to.y) - from.y, double(to.x) - from.x);
}

// The pitch from one point to another.
inline Angle geo_Elevation(const FixedVec3& from, const FixedVec3& to)
{
    return math_Atan2(double(to.z) - from.z, std::hypot(double(to.x) - from.x, double(to.y) - from.y));
}

// A level vector of that length along a heading.
inline FixedVec3 geo_Along(Angle heading, Fixed length)
{
    const SinCos turn = math_SinCos(heading);
    return {math_MulRotation(length, turn.cos), math_MulRotation(length, turn.sin), 0};
}

// The size of an angle, from 0 to a half turn.
constexpr std::uint32_t geo_AngleSize(Angle angle)
{
    return std::uint32_t(fixed_Abs(angle));
}
