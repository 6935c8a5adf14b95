#pragma once

// Float transforms for drawing and skeletons, and the way there from the game's fixed point.
//
// The device's axes (X, Y, Z) are the game's (-y, z, x). Its matrices apply to row vectors, with the translation in
// row 3.

#include "core/base/fixed_matrix.h"
#include "platform/float_math.h"

using platform::Mat4;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// m[row][column]
struct Mat3 {
    float m[3][3] = {};
};

Mat4 math_FixedToD3DMatrix(const FixedMatrix& matrix);
FixedMatrix math_D3DToFixedMatrix(const Mat4& matrix);

constexpr Vec3 math_FixedToD3DVector(const FixedVec3& v)
{
    return {fixed_ToFloat(-v.y), fixed_ToFloat(v.z), fixed_ToFloat(v.x)};
}

constexpr FixedVec3 math_D3DToFixedVector(const Vec3& v)
{
    return {fixed_FromFloat(v.z), fixed_FromFloat(-v.x), fixed_FromFloat(v.y)};
}

// Both points are 16.16 in the device's axis order.
FixedVec3 math_TransformFixedByD3D(const Mat4& matrix, const FixedVec3& point);

Mat4 math_MatrixIdentity();
Mat4 math_MatrixTranslation(const Vec3& offset);
Mat4 math_MatrixRotationX(float radians);
Mat4 math_MatrixRotationY(float radians);
Mat4 math_MatrixRotationZ(float radians);

// The axis is the game's: its X is the device's Z, its Y the device's X, and its Z the device's Y.
Mat4 math_MatrixRotationAxisSinCos(Axis axis, SinCos turn);

// These two are for affine matrices: column 3 is taken as (0, 0, 0, 1). A singular matrix inverts to infinities.
Mat4 math_MatrixMultiply(const Mat4& first, const Mat4& then);
Mat4 math_MatrixInverse(const Mat4& matrix);

Mat4 math_MatrixReflect(const Vec3& pointOnPlane, const Vec3& unitNormal);

// Its columns are right, up and the direction, so it takes a vector into that frame.
Mat4 math_MatrixLookDir(const Vec3& direction);

Mat4 math_BuildObjectMatrixD3D(const PosAngles& pose);
Mat4 math_BuildObjectMatrixD3DScaled(const PosAngles& pose, Fixed scale);

// Turns world points about the object's position.
Mat4 math_BuildObjectMatrixD3DPivot(const PosAngles& pose);

inline Vec3 math_TransformNormal(const Mat4& matrix, const Vec3& v)
{
    return matrix.row(0) * v.x + matrix.row(1) * v.y + matrix.row(2) * v.z;
}

// Does not divide by w.
inline Vec3 math_TransformCoord(const Mat4& matrix, const Vec3& point)
{
    return math_TransformNormal(matrix, point) + matrix.row(3);
}

Vec4 math_TransformVec4(const Mat4& matrix, const Vec3& point);

constexpr Vec3 math_MatrixGetRow0(const Mat4& matrix)
{
    return matrix.row(0);
}
constexpr Vec3 math_MatrixGetRow1(const Mat4& matrix)
{
    return matrix.row(1);
}
constexpr Vec3 math_MatrixGetRow2(const Mat4& matrix)
{
    return matrix.row(2);
}
constexpr Vec3 math_MatrixGetTranslation(const Mat4& matrix)
{
    return matrix.row(3);
}
constexpr void math_MatrixSetTranslation(Mat4& matrix, const Vec3& position)
{
    matrix.setRow(3, position);
}

// All four components become 0.
void math_QuatClear(Quat& q);

// Neither of these normalises.
Mat3 math_QuatToMatrix(const Quat& q);
Quat math_QuatSlerp(const Quat& from, const Quat& to, float t);

Mat3 math_Mat3Multiply(const Mat3& a, const Mat3& b);
Mat3 math_Mat3Transpose(const Mat3& matrix);

// Transposes on the way.
Mat4 math_Mat3ToMat4(const Mat3& matrix);
