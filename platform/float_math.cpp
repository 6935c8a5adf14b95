/*
 * Computes with vectors, matrices and quaternions, mostly by converting them to GLM types, calling
 * GLM and copying the result back. Composite transforms run through multiply, which takes its
 * factors in the order in which they act on a point. The functions share no state, so a result
 * depends on the arguments alone.
 */
#include "platform/float_math.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace platform {
namespace {

// GLM applies column-major matrices to column vectors, which is the same sixteen floats in the same order.
glm::mat4 toGlm(const Mat4& matrix)
{
    glm::mat4 result;
    std::memcpy(glm::value_ptr(result), matrix.m, sizeof matrix.m);
    return result;
}

Mat4 fromGlm(const glm::mat4& matrix)
{
    Mat4 result;
    std::memcpy(result.m, glm::value_ptr(matrix), sizeof result.m);
    return result;
}

glm::vec3 toGlm(Vec3 vector)
{
    return {vector.x, vector.y, vector.z};
}

Mat4 rotationAbout(glm::vec3 axis, float angle)
{
    return fromGlm(glm::rotate(glm::mat4(1), angle, axis));
}

} // namespace

float length(Vec3 vector)
{
    return glm::length(toGlm(vector));
}

Vec3 normalize(Vec3 vector)
{
    const float size = length(vector);
    return size > 0 ? vector / size : Vec3{};
}

Vec3 transformCoord(Vec3 point, const Mat4& matrix)
{
    const glm::vec4 result = toGlm(matrix) * glm::vec4(toGlm(point), 1);
    return Vec3{result.x, result.y, result.z} / (result.w != 0 ? result.w : 1);
}

Vec3 transformNormal(Vec3 vector, const Mat4& matrix)
{
    // Row 3 is left out, so a translation does not move a direction. The length is not restored: a
    // matrix that scales by 2 doubles it.
    return matrix.row(0) * vector.x + matrix.row(1) * vector.y + matrix.row(2) * vector.z;
}

Vec3 project(Vec3 point, const Viewport& viewport, const Mat4& projection, const Mat4& view, const Mat4& world)
{
    const Vec3 clip = transformCoord(point, multiply(multiply(world, view), projection));
    // Clip x and y run from -1 to 1 across the viewport, and y is flipped because pixel rows count
    // downward. In a 640 by 480 viewport at 0, 0, clip (0, 0) lands on (320, 240) and clip y 1 on
    // row 0.
    return {float(viewport.x) + (1 + clip.x) * float(viewport.width) / 2,
            float(viewport.y) + (1 - clip.y) * float(viewport.height) / 2,
            viewport.minZ + clip.z * (viewport.maxZ - viewport.minZ)};
}

Mat4 multiply(const Mat4& first, const Mat4& then)
{
    // GLM applies the right-hand factor first, so the arguments swap places.
    return fromGlm(toGlm(then) * toGlm(first));
}

Mat4 transpose(const Mat4& matrix)
{
    return fromGlm(glm::transpose(toGlm(matrix)));
}

std::optional<Mat4> inverse(const Mat4& matrix)
{
    const glm::mat4 source = toGlm(matrix);
    // Only a determinant of exactly 0 is refused; a nearly singular matrix is still inverted.
    if (glm::determinant(source) == 0)
        return std::nullopt;
    return fromGlm(glm::inverse(source));
}

Mat4 translation(Vec3 offset)
{
    Mat4 result = Mat4::identity();
    result.setRow(3, offset);
    return result;
}

Mat4 rotationX(float angle)
{
    return rotationAbout({1, 0, 0}, angle);
}

Mat4 rotationY(float angle)
{
    return rotationAbout({0, 1, 0}, angle);
}

Mat4 rotationZ(float angle)
{
    return rotationAbout({0, 0, 1}, angle);
}

Mat4 rotationQuaternion(const Quat& rotation)
{
    // GLM's constructor takes w first, while Quat stores it last.
    return fromGlm(glm::mat4_cast(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z)));
}

Mat4 rotationYawPitchRoll(float yaw, float pitch, float roll)
{
    return multiply(multiply(rotationZ(roll), rotationX(pitch)), rotationY(yaw));
}

Quat quaternionRotationAxis(Vec3 axis, float angle)
{
    const glm::quat result = glm::angleAxis(angle, toGlm(normalize(axis)));
    return {result.x, result.y, result.z, result.w};
}

Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up)
{
    return fromGlm(glm::lookAtLH(toGlm(eye), toGlm(target), toGlm(up)));
}

Mat4 perspectiveFov(float verticalAngle, float aspect, float nearPlane, float farPlane)
{
    // GLM asserts on an aspect near 0, which an empty viewport gives.
    Mat4 result = fromGlm(glm::perspectiveLH_ZO(verticalAngle, 1.0f, nearPlane, farPlane));
    // The aspect enters only the x scale, so dividing it in afterwards gives the same matrix. At a
    // 90 degree angle and aspect 2 the scale goes from 1 to 0.5.
    result.m[0][0] /= aspect;
    return result;
}

} // namespace platform
