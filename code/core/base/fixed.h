#pragma once

// The world's numbers: 16.16 fixed-point lengths and 32-bit angles.

#include <cstdint>

using Fixed = std::int32_t;

// A fraction of a full turn. It wraps, and the difference of two angles is the short way round.
using Angle = std::int32_t;

constexpr int kFixedShift = 16;
constexpr Fixed kFixedOne = 1 << kFixedShift;
constexpr Fixed kFixedHalf = kFixedOne / 2;

constexpr Angle kQuarterTurn = 0x40000000;
constexpr Angle kHalfTurn = INT32_MIN;

// The simulation advances one pump every 16 ms.
constexpr int kPumpMilliseconds = 16;

// The one conversion from floating point: toward zero, keeping the low 32 bits. What does not fit 64 bits gives 0.
constexpr std::int32_t math_FloatToInt(double value)
{
    constexpr double kLimit = 9.2e18;
    return value > -kLimit && value < kLimit ? std::int32_t(std::int64_t(value)) : 0;
}

constexpr Fixed fixed_FromUnits(int units)
{
    return units << kFixedShift;
}

// Rounds down.
constexpr int fixed_ToUnits(Fixed value)
{
    return value >> kFixedShift;
}

constexpr Fixed fixed_FromFloat(double units)
{
    return math_FloatToInt(units * kFixedOne);
}

constexpr float fixed_ToFloat(Fixed value)
{
    return float(value) / kFixedOne;
}

// The product, rounded down.
constexpr Fixed fixed_Mul(Fixed a, Fixed b)
{
    return Fixed(std::int64_t(a) * b >> kFixedShift);
}

// The product, rounded to the nearest.
constexpr Fixed fixed_MulRound(Fixed a, Fixed b)
{
    return Fixed((std::int64_t(a) * b + kFixedHalf) >> kFixedShift);
}

// The quotient, toward zero. The divisor must not be 0.
constexpr Fixed fixed_Div(Fixed a, Fixed b)
{
    return Fixed((std::int64_t(a) << kFixedShift) / b);
}

// Unlike std::abs this is defined for a half turn, which stays negative.
constexpr std::int32_t fixed_Abs(std::int32_t value)
{
    return value < 0 ? std::int32_t(0u - std::uint32_t(value)) : value;
}

// A position, velocity or offset in game axes: x and y on the map, z up.
struct FixedVec3 {
    Fixed x = 0;
    Fixed y = 0;
    Fixed z = 0;

    constexpr FixedVec3 operator+(const FixedVec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr FixedVec3 operator-(const FixedVec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr FixedVec3 operator-() const { return {-x, -y, -z}; }
    constexpr FixedVec3& operator+=(const FixedVec3& v) { return *this = *this + v; }
    constexpr FixedVec3& operator-=(const FixedVec3& v) { return *this = *this - v; }
    constexpr bool operator==(const FixedVec3&) const = default;
};

// 1 / 2^shift of a value, rounded to the nearest: how the simulation eases one value toward another.
constexpr std::int32_t fixed_Share(std::int32_t value, int shift)
{
    return (value + (1 << (shift - 1))) >> shift;
}

constexpr FixedVec3 fixed_Share(const FixedVec3& value, int shift)
{
    return {fixed_Share(value.x, shift), fixed_Share(value.y, shift), fixed_Share(value.z, shift)};
}
