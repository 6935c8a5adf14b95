/*
 * Builds the float matrices for drawing and converts between them and the game's fixed-point ones.
 * Vectors are rows, so the left matrix of a product acts first and a later step is appended on the
 * right. An object matrix starts as the identity, a scale or a translation, and appendPose then
 * adds roll, pitch, heading and position in that order. The functions keep no state between calls.
 */
#include "core/base/maths.h"

#include <cmath>

namespace {

// The game axis that each device axis lies along, and whether it points the same way.
constexpr int kGameAxisOf[3] = {1, 2, 0};
// Applying a sign twice gives the value back, so the same two tables serve both directions of
// conversion.
constexpr int kSignOf[3] = {-1, 1, 1};

Mat4 affine(const Vec3& row0, const Vec3& row1, const Vec3& row2, const Vec3& translation = {})
{
    return {{{row0.x, row0.y, row0.z, 0},
             {row1.x, row1.y, row1.z, 0},
             {row2.x, row2.y, row2.z, 0},
             {translation.x, translation.y, translation.z, 1}}};
}

Mat4 fromColumns(const Vec3& a, const Vec3& b, const Vec3& c)
{
    return affine({a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z});
}

Mat4 aboutX(float sin, float cos)
{
    return affine({1, 0, 0}, {0, cos, sin}, {0, -sin, cos});
}

Mat4 aboutY(float sin, float cos)
{
    return affine({cos, 0, -sin}, {0, 1, 0}, {sin, 0, cos});
}

Mat4 aboutZ(float sin, float cos)
{
    return affine({cos, sin, 0}, {-sin, cos, 0}, {0, 0, 1});
}

// The turn acts after what the matrix already does and also rotates its translation row. A zero
// angle leaves the matrix exactly as it was.
void appendTurn(Mat4& matrix, Axis axis, Angle angle)
{
    if (angle == 0)
        return;
    // The device's axes are left-handed, so each turn runs the other way.
    const SinCos turn = math_SinCos(angle);
    matrix = math_MatrixMultiply(matrix, math_MatrixRotationAxisSinCos(axis, {-turn.sin, turn.cos}));
}

// The position is added to row 3 and does not overwrite it, because the matrix may start with a
// translation. With a start of -p, point p goes to 0, the turns leave it there, and adding p
// brings it back.
Mat4 appendPose(Mat4 matrix, const PosAngles& pose)
{
    appendTurn(matrix, Axis::X, pose.roll);
    appendTurn(matrix, Axis::Y, pose.pitch);
    appendTurn(matrix, Axis::Z, pose.heading);
    matrix.setRow(3, matrix.row(3) + math_FixedToD3DVector(pose.position));
    return matrix;
}

} // namespace

// Rows and columns swap as the axes are renamed: m[0][1], for example, is rotation[2][1] with
// signs -1 and 1, so it comes out negated.
Mat4 math_FixedToD3DMatrix(const FixedMatrix& matrix)
{
    Mat4 result = math_MatrixTranslation(math_FixedToD3DVector(matrix.translation));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const std::int32_t element = matrix.rotation[kGameAxisOf[column]][kGameAxisOf[row]];
            result.m[row][column] = float(kSignOf[row] * kSignOf[column] * element) / kRotationOne;
        }
    }
    return result;
}

FixedMatrix math_D3DToFixedMatrix(const Mat4& matrix)
{
    FixedMatrix result = math_FixedTranslation(math_D3DToFixedVector(matrix.row(3)));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const std::int32_t element = math_FloatToInt(double(matrix.m[row][column]) * kRotationOne);
            result.rotation[kGameAxisOf[column]][kGameAxisOf[row]] = kSignOf[row] * kSignOf[column] * element;
        }
    }
    return result;
}

FixedVec3 math_TransformFixedByD3D(const Mat4& matrix, const FixedVec3& point)
{
    // Doubles hold every 32-bit coordinate exactly, and each sum becomes an integer once, at the
    // end. The translation row is in whole units, so kFixedOne brings it to the point's 16.16
    // scale.
    const auto component = [&m = matrix.m, &point](int column) {
        return math_FloatToInt(double(point.x) * m[0][column] + double(point.y) * m[1][column] +
                               double(point.z) * m[2][column] + double(kFixedOne) * m[3][column]);
    };
    return {component(0), component(1), component(2)};
}

Mat4 math_MatrixIdentity()
{
    return Mat4::identity();
}

Mat4 math_MatrixTranslation(const Vec3& offset)
{
    return affine({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, offset);
}

Mat4 math_MatrixRotationX(float radians)
{
    return aboutX(std::sin(radians), std::cos(radians));
}

Mat4 math_MatrixRotationY(float radians)
{
    return aboutY(std::sin(radians), std::cos(radians));
}

Mat4 math_MatrixRotationZ(float radians)
{
    return aboutZ(std::sin(radians), std::cos(radians));
}

Mat4 math_MatrixRotationAxisSinCos(Axis axis, SinCos turn)
{
    const float sin = float(turn.sin) / kRotationOne;
    const float cos = float(turn.cos) / kRotationOne;
    switch (axis) {
    case Axis::X: return aboutZ(sin, cos);
    case Axis::Y: return aboutX(sin, cos);
    case Axis::Z: return aboutY(sin, cos);
    }
    return Mat4::identity();
}

Mat4 math_MatrixMultiply(const Mat4& first, const Mat4& then)
{
    return affine(math_TransformNormal(then, first.row(0)), math_TransformNormal(then, first.row(1)),
                  math_TransformNormal(then, first.row(2)), math_TransformCoord(then, first.row(3)));
}

Mat4 math_MatrixInverse(const Mat4& matrix)
{
    const Vec3 a = matrix.row(0);
    const Vec3 b = matrix.row(1);
    const Vec3 c = matrix.row(2);
    // Cross products of the rows, divided by the determinant, are the inverse's columns. For a
    // scale of 2 with translation (4, 0, 0) the determinant is 8, the diagonal becomes 4 / 8 = 0.5
    // and row 3 becomes (-2, 0, 0).
    const float scale = 1 / dot(a, cross(b, c));
    Mat4 inverse = fromColumns(cross(b, c) * scale, cross(c, a) * scale, cross(a, b) * scale);
    inverse.setRow(3, -math_TransformNormal(inverse, matrix.row(3)));
    return inverse;
}

// A point moves by twice its distance from the plane. For the plane y = 3 with normal (0, 1, 0), y
// = 5 becomes -5 + 6 = 1.
Mat4 math_MatrixReflect(const Vec3& pointOnPlane, const Vec3& unitNormal)
{
    const Vec3 twice = 2 * unitNormal;
    return affine(Vec3{1, 0, 0} - twice * unitNormal.x, Vec3{0, 1, 0} - twice * unitNormal.y,
                  Vec3{0, 0, 1} - twice * unitNormal.z, twice * dot(pointOnPlane, unitNormal));
}

Mat4 math_MatrixLookDir(const Vec3& direction)
{
    const Vec3 forward = normalize(direction);
    // The device's up axis crossed with forward, which keeps right level. The direction needs a
    // horizontal part to give it a length.
    const Vec3 right = normalize(Vec3{forward.z, 0, -forward.x});
    return fromColumns(right, normalize(cross(forward, right)), forward);
}

Mat4 math_BuildObjectMatrixD3D(const PosAngles& pose)
{
    return appendPose(Mat4::identity(), pose);
}

Mat4 math_BuildObjectMatrixD3DScaled(const PosAngles& pose, Fixed scale)
{
    // Read as unsigned, so a scale with its top bit set is a large factor and not a mirror image.
    const float factor = float(std::uint32_t(scale)) / kFixedOne;
    return appendPose(affine({factor, 0, 0}, {0, factor, 0}, {0, 0, factor}), pose);
}

Mat4 math_BuildObjectMatrixD3DPivot(const PosAngles& pose)
{
    return appendPose(math_MatrixTranslation(-math_FixedToD3DVector(pose.position)), pose);
}

Vec4 math_TransformVec4(const Mat4& matrix, const Vec3& point)
{
    const Vec3 moved = math_TransformCoord(matrix, point);
    const auto& m = matrix.m;
    // Only w reads column 3, so a projection matrix yields the value to divide by here.
    return {moved.x, moved.y, moved.z, point.x * m[0][3] + point.y * m[1][3] + point.z * m[2][3] + m[3][3]};
}

void math_QuatClear(Quat& q)
{
    q = {0, 0, 0, 0};
}

// Expects a unit quaternion; one cleared by math_QuatClear gives the identity.
Mat3 math_QuatToMatrix(const Quat& q)
{
    const auto [x, y, z, w] = q;
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
             {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
             {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}}};
}

Quat math_QuatSlerp(const Quat& from, const Quat& to, float t)
{
    // Closer than this, the sines would be too small to divide by.
    constexpr float kLinearGap = 0.01f;

    const float cosine = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    float fromWeight = 1 - t;
    float toWeight = t;
    // A cosine of 0.99 or more keeps the plain weights. The test also keeps acos in range when
    // rounding lifts the cosine above 1.
    if (1 - std::abs(cosine) > kLinearGap) {
        // The arc runs to the nearer of to and -to, which are the same rotation. A cosine of -0.5
        // gives 60 degrees, and at t = 0.5 both weights are 0.5 / 0.866 = 0.577.
        const float arc = std::acos(std::abs(cosine));
        fromWeight = std::sin(fromWeight * arc) / std::sin(arc);
        toWeight = std::sin(toWeight * arc) / std::sin(arc);
    }
    if (cosine < 0)
        toWeight = -toWeight; // The short way round.
    return {fromWeight * from.x + toWeight * to.x, fromWeight * from.y + toWeight * to.y,
            fromWeight * from.z + toWeight * to.z, fromWeight * from.w + toWeight * to.w};
}

Mat3 math_Mat3Multiply(const Mat3& a, const Mat3& b)
{
    Mat3 product;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            product.m[row][column] =
                a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column] + a.m[row][2] * b.m[2][column];
    }
    return product;
}

Mat3 math_Mat3Transpose(const Mat3& matrix)
{
    const auto& m = matrix.m;
    return {{{m[0][0], m[1][0], m[2][0]}, {m[0][1], m[1][1], m[2][1]}, {m[0][2], m[1][2], m[2][2]}}};
}

Mat4 math_Mat3ToMat4(const Mat3& matrix)
{
    const auto& m = matrix.m;
    return fromColumns({m[0][0], m[0][1], m[0][2]}, {m[1][0], m[1][1], m[1][2]}, {m[2][0], m[2][1], m[2][2]});
}
