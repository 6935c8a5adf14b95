// Float vectors, matrices and quaternions in the device's conventions: left-handed axes (x right, y up, z forward),
// row vectors (point * matrix) with the translation in row 3, angles in radians, clip depth from 0 to 1.
#pragma once

#include <optional>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;
    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
    friend constexpr Vec3 operator*(float k, Vec3 a) { return a * k; }
    friend constexpr Vec3 operator/(Vec3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
    constexpr Vec3& operator+=(Vec3 other) { return *this = *this + other; }
    constexpr Vec3& operator-=(Vec3 other) { return *this = *this - other; }
    constexpr Vec3& operator*=(float k) { return *this = *this * k; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend constexpr bool operator==(const Vec4&, const Vec4&) = default;
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    friend constexpr bool operator==(const Quat&, const Quat&) = default;
};

// m[row][column]; all zero unless given.
struct Mat4 {
    float m[4][4] = {};

    static constexpr Mat4 identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

    // The first three elements of a row: rows 0 to 2 are the axes, row 3 the position.
    constexpr Vec3 row(int index) const { return {m[index][0], m[index][1], m[index][2]}; }
    constexpr void setRow(int index, Vec3 value)
    {
        m[index][0] = value.x;
        m[index][1] = value.y;
        m[index][2] = value.z;
    }
    friend constexpr bool operator==(const Mat4&, const Mat4&) = default;
};

// A rectangle of the render target in pixels, and the depth range that clip depth 0..1 is mapped to.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
    friend constexpr bool operator==(const Viewport&, const Viewport&) = default;
};

constexpr float dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float length(Vec3 vector);
Vec3 normalize(Vec3 vector);                         // The zero vector stays zero.
Vec3 transformCoord(Vec3 point, const Mat4& matrix); // As (x, y, z, 1), divided by the resulting w unless that is 0.
Vec3 transformNormal(Vec3 vector, const Mat4& matrix);
// To pixels of the render target, with the depth in z.
Vec3 project(Vec3 point, const Viewport& viewport, const Mat4& projection, const Mat4& view, const Mat4& world);

Mat4 multiply(const Mat4& first, const Mat4& then); // The full 4 x 4 product.
Mat4 transpose(const Mat4& matrix);
std::optional<Mat4> inverse(const Mat4& matrix);
Mat4 translation(Vec3 offset);
Mat4 rotationX(float angle); // Turns y toward z.
Mat4 rotationY(float angle); // Turns z toward x.
Mat4 rotationZ(float angle); // Turns x toward y.
Mat4 rotationQuaternion(const Quat& rotation);
Mat4 rotationYawPitchRoll(float yaw, float pitch, float roll); // Roll about z, then pitch about x, then yaw about y.
Quat quaternionRotationAxis(Vec3 axis, float angle);
Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
Mat4 perspectiveFov(float verticalAngle, float aspect, float nearPlane, float farPlane);

} // namespace platform
