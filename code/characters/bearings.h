#pragma once

// The rough measures of direction and distance by which soldiers and vehicles decide.

#include "world/geometry.h"

// In 256ths of a turn.
constexpr std::uint8_t geo_AngleByte(Angle angle)
{
    return std::uint8_t(angle >> 24);
}

// The same, either way round: 0 to 128.
constexpr int geo_FoldedByte(Angle angle)
{
    const int steps = geo_AngleByte(angle);
    return steps > 128 ? 256 - steps : steps;
}

// The approximate length of a vector on the map.
constexpr Fixed geo_LevelLength(const FixedVec3& v)
{
    return math_ApproxDist(fixed_Abs(v.x), fixed_Abs(v.y), 0);
}
