/*
 * Builds, multiplies, inverts and takes apart matrices whose rotations are 10.22 and whose
 * translations are 16.16. math_InitSinTable must run before anything that needs a sine, because
 * the table is all zeros until then. Poses become matrices in math_BuildObjectMatrixScaled, and
 * math_MatrixToAngles goes the other way. Floating point serves the table, roots, unit lengths and
 * arctangents.
 */
#include "core/base/fixed_matrix.h"

#include <algorithm>
#include <cmath>

std::array<std::int32_t, kSineSteps + kCosineOffset + 1> math_SinTable;

namespace {

constexpr int kFixedToRotation = kRotationShift - kFixedShift;

// A column of a rotation, still in 10.22.
FixedVec3 columnOf(const FixedMatrix& matrix, int column)
{
    return {matrix.rotation[0][column], matrix.rotation[1][column], matrix.rotation[2][column]};
}

void setColumn(FixedMatrix& matrix, int column, const FixedVec3& v)
{
    matrix.rotation[0][column] = v.x;
    matrix.rotation[1][column] = v.y;
    matrix.rotation[2][column] = v.z;
}

// The shift takes away the fraction bits of one factor, so two 10.22 vectors with a shift of 22
// give a 10.22 result.
FixedVec3 crossProduct(const FixedVec3& a, const FixedVec3& b, int shift)
{
    const auto product = [shift](std::int64_t p, std::int64_t q) { return std::int32_t(p * q >> shift); };
    return {product(a.y, b.z) - product(a.z, b.y), product(a.z, b.x) - product(a.x, b.z),
            product(a.x, b.y) - product(a.y, b.x)};
}

FixedVec3 toUnitColumn(const FixedVec3& v)
{
    const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    // A zero column has no direction and would divide by zero below.
    if (length == 0)
        return v;
    const double scale = kRotationOne / length;
    return {math_FloatToInt(v.x * scale), math_FloatToInt(v.y * scale), math_FloatToInt(v.z * scale)};
}

// Multiplies from the left by the rotation that turns one axis toward another.
void turnRows(FixedMatrix& matrix, Axis from, Axis toward, Angle angle)
{
    if (angle == 0)
        return;
    const auto [sin, cos] = math_SinCos(angle);
    for (int column = 0; column < 3; ++column) {
        std::int32_t& first = matrix.rotation[int(from)][column];
        std::int32_t& second = matrix.rotation[int(toward)][column];
        // The second row needs the first one as it was before the turn.
        const std::int32_t oldFirst = first;
        first = math_MulRotation(oldFirst, cos) - math_MulRotation(second, sin);
        second = math_MulRotation(oldFirst, sin) + math_MulRotation(second, cos);
    }
}

} // namespace

void math_InitSinTable()
{
    for (std::size_t step = 0; step < math_SinTable.size(); ++step)
        math_SinTable[step] = math_FloatToInt(std::sin(double(step) * 2 * kPi / kSineSteps) * kRotationOne);
}

SinCos math_SinCos(Angle angle)
{
    // The top ten bits pick one of 1024 steps and the low 22 are the fraction, which is thus
    // already a 10.22 factor below 1. A quarter turn, 0x40000000, gives step 256 and fraction 0.
    // The highest index read, 1023 + 256 + 1, is the table's last entry.
    const std::uint32_t step = std::uint32_t(angle) >> kSineStepShift;
    const std::int32_t fraction = angle & ((1 << kSineStepShift) - 1);
    const auto interpolate = [fraction](std::uint32_t index) {
        return math_SinTable[index] + math_MulRotation(math_SinTable[index + 1] - math_SinTable[index], fraction);
    };
    return {interpolate(step), interpolate(step + kCosineOffset)};
}

Angle math_Atan2(double y, double x)
{
    return angle_FromRadians(std::atan2(y, x));
}

FixedMatrix math_FixedIdentity()
{
    return {};
}

FixedMatrix math_FixedTranslation(const FixedVec3& offset)
{
    return {.translation = offset};
}

FixedMatrix math_FixedRotationAxis(Axis axis, SinCos turn)
{
    const auto [s, c] = turn;
    // Each case turns the earlier of the two other axes toward the later one. For Y that is x
    // toward z, which fits a positive pitch raising x.
    switch (axis) {
    case Axis::X: return {{{kRotationOne, 0, 0}, {0, c, -s}, {0, s, c}}};
    case Axis::Y: return {{{c, 0, -s}, {0, kRotationOne, 0}, {s, 0, c}}};
    default: return {{{c, -s, 0}, {s, c, 0}, {0, 0, kRotationOne}}};
    }
}

FixedMatrix math_FixedMultiply(const FixedMatrix& a, const FixedMatrix& b)
{
    FixedMatrix product;
    // Each column of the product is a column of b turned by a. The result is built apart from the
    // inputs, so it may be assigned back to one of them.
    for (int column = 0; column < 3; ++column)
        setColumn(product, column, math_RotateVector(a, columnOf(b, column)));
    product.translation = math_TransformPoint(a, b.translation);
    return product;
}

FixedMatrix math_FixedInvertRigid(const FixedMatrix& matrix)
{
    FixedMatrix inverse;
    // The transpose undoes a rotation only while its columns are perpendicular and of unit length.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            inverse.rotation[row][column] = matrix.rotation[column][row];
    }
    inverse.translation = -matrix.translation;
    return inverse;
}

FixedMatrix math_FixedInvertScaled(const FixedMatrix& matrix, Fixed scale)
{
    // The transpose still carries the scale, so dividing by its square leaves the inverse scale.
    // Both numbers are 10.22: a scale of 2.0 gives a square of 4.0 and an inverse of 0.25, which
    // turns an element of 2.0 into 0.5. The lower limit of 1 prevents a division by zero when a
    // tiny scale has a square that shifts down to 0.
    const std::int64_t square = std::int64_t(scale) * scale >> (kRotationShift - 2 * kFixedToRotation);
    const std::int64_t inverseSquare = (std::int64_t(1) << 2 * kRotationShift) / std::max<std::int64_t>(square, 1);
    FixedMatrix inverse = math_FixedInvertRigid(matrix);
    for (auto& row : inverse.rotation) {
        for (std::int32_t& element : row)
            element = std::int32_t(inverseSquare * element >> kRotationShift);
    }
    return inverse;
}

FixedVec3 math_MatrixColumnToVector(const FixedMatrix& matrix, Axis axis)
{
    const FixedVec3 column = columnOf(matrix, int(axis));
    return {column.x >> kFixedToRotation, column.y >> kFixedToRotation, column.z >> kFixedToRotation};
}

void math_OrthonormalizeFixed(FixedMatrix& matrix)
{
    // The up column keeps its direction; the others are made perpendicular to it. Lengths are
    // corrected last. If left and up are parallel, the cross products are zero and so are the
    // resulting columns.
    const FixedVec3 oldUp = columnOf(matrix, 2);
    const FixedVec3 forward = crossProduct(columnOf(matrix, 1), oldUp, kRotationShift);
    const FixedVec3 left = crossProduct(oldUp, forward, kRotationShift);
    const FixedVec3 up = crossProduct(forward, left, kRotationShift);
    setColumn(matrix, 0, toUnitColumn(forward));
    setColumn(matrix, 1, toUnitColumn(left));
    setColumn(matrix, 2, toUnitColumn(up));
}

void math_FixedFromAngles(FixedMatrix& matrix, Angle heading, Angle pitch, Angle roll)
{
    // The second matrix has no translation, so the product keeps the first one's.
    matrix = math_FixedMultiply(matrix, math_BuildObjectMatrix({{}, heading, pitch, roll}));
}

FixedMatrix math_BuildObjectMatrix(const PosAngles& pose)
{
    return math_BuildObjectMatrixScaled(pose, kFixedOne);
}

FixedMatrix math_BuildObjectMatrixScaled(const PosAngles& pose, Fixed scale)
{
    // A scale of 1.0 becomes kRotationOne. It must stay below 512.0 to fit 10.22.
    const std::int32_t diagonal = scale << kFixedToRotation;
    FixedMatrix matrix{{{diagonal, 0, 0}, {0, diagonal, 0}, {0, 0, diagonal}}, pose.position};
    // Each turn multiplies from the left, so the first call acts on a point first. Another order
    // would give another pose and no longer match math_MatrixToAngles.
    turnRows(matrix, Axis::Y, Axis::Z, pose.roll);
    turnRows(matrix, Axis::X, Axis::Z, pose.pitch);
    turnRows(matrix, Axis::X, Axis::Y, pose.heading);
    return matrix;
}

FixedMatrix math_BuildObjectMatrixEx(const PosAngles& pose)
{
    return math_BuildObjectMatrix(pose);
}

PosAngles math_MatrixToAngles(const FixedMatrix& matrix)
{
    const FixedVec3 forward = columnOf(matrix, 0);
    const FixedVec3 up = columnOf(matrix, 2);
    PosAngles pose{matrix.translation};

    // The heading comes from the forward axis on the map, the pitch from its rise, and the roll
    // from the up axis with both taken out again. If forward points straight up or down, its x and
    // y are 0, so the heading becomes 0 and the roll takes up the turn.
    pose.heading = math_Atan2(forward.y, forward.x);
    const SinCos heading = math_SinCos(pose.heading);
    const auto alongHeading = [heading](const FixedVec3& v) {
        return math_MulRotation(v.x, heading.cos) + math_MulRotation(v.y, heading.sin);
    };

    pose.pitch = math_Atan2(forward.z, alongHeading(forward));
    const SinCos pitch = math_SinCos(pose.pitch);

    pose.roll = math_Atan2(math_MulRotation(up.x, heading.sin) - math_MulRotation(up.y, heading.cos),
                           math_MulRotation(up.z, pitch.cos) - math_MulRotation(alongHeading(up), pitch.sin));
    return pose;
}

FixedVec3 math_CrossFixed(const FixedVec3& a, const FixedVec3& b)
{
    return crossProduct(a, b, kFixedShift);
}

FixedVec3 math_NormalizeFixed(const FixedVec3& v)
{
    const auto square = [](std::int64_t component) { return component * component >> kFixedShift; };

    // The root of a 16.16 number has 8 fraction bits. Half a step more keeps the length from being 0.
    constexpr int kRootShift = kFixedShift / 2;
    const std::int64_t root = std::llround(std::sqrt(double(square(v.x) + square(v.y) + square(v.z))));
    // For (1.0, 0, 0) the root is 256 and the length 65664, so x comes out as 65408 instead of
    // 65536. Components under 256 have squares that shift down to 0, so very short vectors are
    // divided by 128 whatever their real length.
    const std::int64_t length = root << kRootShift | 1 << (kRootShift - 1);
    const auto divide = [length](std::int64_t component) { return Fixed((component << kFixedShift) / length); };
    return {divide(v.x), divide(v.y), divide(v.z)};
}

std::optional<FixedVec3> math_SegmentCrossWater(const FixedVec3& a, const FixedVec3& b, Fixed waterHeight)
{
    // Measuring from the lower end makes one range test serve both directions. A level segment
    // gives no crossing, even at the water's height, while an end that just touches the surface
    // counts.
    const bool rising = b.z >= a.z;
    const FixedVec3& low = rising ? a : b;
    const FixedVec3 span = rising ? b - a : a - b;
    const std::int64_t depth = std::int64_t(waterHeight) - low.z;
    if (span.z == 0 || depth < 0 || depth > span.z)
        return std::nullopt;
    // Depth is 64 bits wide, and so are the products. With z from 0 to 4.0 and water at 1.0, the
    // point lies a quarter of the way from the lower end.
    return FixedVec3{low.x + Fixed(span.x * depth / span.z), low.y + Fixed(span.y * depth / span.z), waterHeight};
}
