#pragma once

// Angles, distances and transforms in fixed point: all that the simulation needs, without floating point.
//
// The world is right-handed with z up; an object's own x points forward and y to its left. A positive heading turns x
// toward y, a positive pitch raises x and a positive roll raises y.

#include "core/base/fixed.h"

#include <array>
#include <optional>

// Sines, cosines and the elements of a rotation are 10.22.
constexpr int kRotationShift = 22;
constexpr std::int32_t kRotationOne = 1 << kRotationShift;

constexpr double kPi = 3.14159265358979323846;
constexpr double kAnglesPerRadian = 4294967296.0 / (2 * kPi);

constexpr Angle angle_FromRadians(double radians)
{
    return math_FloatToInt(radians * kAnglesPerRadian);
}

constexpr Angle angle_FromDegrees(double degrees)
{
    return math_FloatToInt(degrees * (4294967296.0 / 360));
}

// From minus pi up to pi.
constexpr double angle_ToRadians(Angle angle)
{
    return angle / kAnglesPerRadian;
}

// A value times a 10.22 factor, rounded down.
constexpr std::int32_t math_MulRotation(std::int32_t value, std::int32_t factor)
{
    return std::int32_t(std::int64_t(value) * factor >> kRotationShift);
}

struct SinCos {
    std::int32_t sin = 0;
    std::int32_t cos = kRotationOne;
};

// A turn and a quarter, so that the cosine of step i is entry i + kCosineOffset, and one more to interpolate toward.
constexpr int kSineSteps = 1024;
constexpr int kCosineOffset = kSineSteps / 4;
constexpr int kSineStepShift = 22;
extern std::array<std::int32_t, kSineSteps + kCosineOffset + 1> math_SinTable;

void math_InitSinTable();

// Interpolated between the table's steps.
SinCos math_SinCos(Angle angle);

// The nearest step.
inline SinCos math_SinCosFast(Angle angle)
{
    const std::uint32_t step = (std::uint32_t(angle) + (1u << (kSineStepShift - 1))) >> kSineStepShift;
    return {math_SinTable[step], math_SinTable[step + kCosineOffset]};
}

// The direction of (x, y), turning from x toward y.
Angle math_Atan2(double y, double x);

struct PosAngles {
    FixedVec3 position;
    Angle heading = 0;
    Angle pitch = 0;
    Angle roll = 0;

    constexpr bool operator==(const PosAngles&) const = default;
};

enum class Axis { X, Y, Z };

// Applies to column vectors: rotation * point + translation. It starts as the identity.
struct FixedMatrix {
    std::int32_t rotation[3][3] = {{kRotationOne, 0, 0}, {0, kRotationOne, 0}, {0, 0, kRotationOne}}; // [row][column]
    FixedVec3 translation;

    constexpr bool operator==(const FixedMatrix&) const = default;
};

FixedMatrix math_FixedIdentity();
FixedMatrix math_FixedTranslation(const FixedVec3& offset);
FixedMatrix math_FixedRotationAxis(Axis axis, SinCos turn);

// Applies b first, then a.
FixedMatrix math_FixedMultiply(const FixedMatrix& a, const FixedMatrix& b);

// These inverses are for math_TransformPointInverse only: their translation is negated but not rotated.
FixedMatrix math_FixedInvertRigid(const FixedMatrix& matrix);
FixedMatrix math_FixedInvertScaled(const FixedMatrix& matrix, Fixed scale);

inline FixedVec3 math_RotateVector(const FixedMatrix& matrix, const FixedVec3& v)
{
    const auto dot = [&v](const std::int32_t(&row)[3]) {
        return Fixed((std::int64_t(row[0]) * v.x + std::int64_t(row[1]) * v.y + std::int64_t(row[2]) * v.z) >>
                     kRotationShift);
    };
    return {dot(matrix.rotation[0]), dot(matrix.rotation[1]), dot(matrix.rotation[2])};
}

inline FixedVec3 math_TransformPoint(const FixedMatrix& matrix, const FixedVec3& point)
{
    return math_RotateVector(matrix, point) + matrix.translation;
}

// Translates first, then rotates.
inline FixedVec3 math_TransformPointInverse(const FixedMatrix& inverse, const FixedVec3& point)
{
    return math_RotateVector(inverse, point + inverse.translation);
}

// One of the object's own axes in 16.16; by default the forward one.
FixedVec3 math_MatrixColumnToVector(const FixedMatrix& matrix, Axis axis = Axis::X);

void math_OrthonormalizeFixed(FixedMatrix& matrix);

// Turns a matrix about its own axes; the translation stays.
void math_FixedFromAngles(FixedMatrix& matrix, Angle heading, Angle pitch, Angle roll);

// A model point is scaled, rolled, pitched, turned to the heading and then moved.
FixedMatrix math_BuildObjectMatrix(const PosAngles& pose);
FixedMatrix math_BuildObjectMatrixScaled(const PosAngles& pose, Fixed scale);
FixedMatrix math_BuildObjectMatrixEx(const PosAngles& pose);
PosAngles math_MatrixToAngles(const FixedMatrix& matrix);

FixedVec3 math_CrossFixed(const FixedVec3& a, const FixedVec3& b);

// The result is a little shorter than 1.0; the zero vector stays zero.
FixedVec3 math_NormalizeFixed(const FixedVec3& v);

// The length, within some 8 per cent, of a vector of components that are not negative.
constexpr Fixed math_ApproxDist(Fixed a, Fixed b, Fixed c)
{
    const Fixed low = a < b ? a : b;
    const Fixed high = a < b ? b : a;
    const Fixed least = c < low ? c : low;
    const Fixed most = c > high ? c : high;
    const Fixed middle = c < low ? low : c > high ? high : c;
    return most + Fixed(11 * std::int64_t(middle) >> 5) + (least >> 2);
}

constexpr Fixed math_ApproxDistPoints(const FixedVec3& a, const FixedVec3& b)
{
    return math_ApproxDist(fixed_Abs(a.x - b.x), fixed_Abs(a.y - b.y), fixed_Abs(a.z - b.z));
}

// Where a segment passes through the water's surface, if it does.
std::optional<FixedVec3> math_SegmentCrossWater(const FixedVec3& a, const FixedVec3& b, Fixed waterHeight);
