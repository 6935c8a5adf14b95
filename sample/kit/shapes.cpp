/*
 * Builds closed solids as lists of flat faces. Boxes, cylinders, beams, ellipsoids and prisms end
 * up in loft(), which joins a row of outlines with side faces, closes both ends and then turns the
 * faces outward. Callers therefore need not care which way their outlines run, as long as the
 * outlines in one loft agree. The Shape methods work on copies, so a shape can be reused after
 * being moved or mirrored.
 */
#include "sample/kit/shapes.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

constexpr float kTiny = 1e-5f;

template <typename Move>
Shape withCorners(Shape shape, Move move)
{
    for (Outline& face : shape.faces)
        std::ranges::transform(face, face.begin(), move);
    return shape;
}

// Corners that coincide, as at the tip of a cone, count once.
void addFace(Shape& shape, const Outline& corners)
{
    Outline face;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Each corner is compared with the next, the last one with the first, and is dropped if
        // they coincide. A side face that ends in a cone's tip thus becomes a triangle, and an end
        // cap of radius 0 has no corners left and is not added.
        if (length(corners[i] - corners[(i + 1) % corners.size()]) > kTiny)
            face.push_back(corners[i]);
    }
    if (face.size() >= 3)
        shape.faces.push_back(face);
}

// Sums the signed volumes of tetrahedra from one corner of the shape to the triangles of its
// faces. The factor of six is left in, as loft() looks at the sign alone: positive when the faces
// run counter-clockwise from outside. At least one face is needed.
float signedVolume(const Shape& shape)
{
    const Vec3 origin = shape.faces.front().front();
    float volume = 0;
    for (const Outline& face : shape.faces) {
        for (std::size_t i = 2; i < face.size(); ++i)
            volume += dot(face[0] - origin, cross(face[i - 1] - origin, face[i] - origin));
    }
    return volume;
}

} // namespace

Shape Shape::moved(Vec3 offset) const
{
    return withCorners(*this, [&](Vec3 corner) { return corner + offset; });
}

Shape Shape::turned(const Quat& rotation, Vec3 centre) const
{
    return withCorners(*this, [&](Vec3 corner) { return rotation * (corner - centre) + centre; });
}

Shape Shape::scaled(Vec3 k) const
{
    const Shape shape = withCorners(*this, [&](Vec3 c) { return Vec3{c.x * k.x, c.y * k.y, c.z * k.z}; });
    // An odd number of negative factors mirrors the shape and so reverses its corners' direction.
    // mirrored(), with 1 x -1 x 1 = -1, is turned back here to keep its faces outward.
    return k.x * k.y * k.z < 0 ? shape.insideOut() : shape;
}

Shape Shape::insideOut() const
{
    Shape shape = *this;
    for (Outline& face : shape.faces)
        std::ranges::reverse(face);
    return shape;
}

// Faces are put side by side without being merged, so those hidden inside the other solid remain.
Shape Shape::operator+(const Shape& other) const
{
    Shape sum = *this;
    sum.faces.insert(sum.faces.end(), other.faces.begin(), other.faces.end());
    return sum;
}

Vec3 normalOf(const Outline& face)
{
    // Adding up the triangles' cross products weighs them by area, so a sliver among them hardly
    // sways the normal.
    Vec3 sum;
    for (std::size_t i = 2; i < face.size(); ++i)
        sum += cross(face[i - 1] - face[0], face[i] - face[0]);
    return normalize(sum);
}

Shape box(Vec3 a, Vec3 b)
{
    return prism({a, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}}, {0, 0, b.z - a.z});
}

Shape boxAt(Vec3 centre, Vec3 size)
{
    return box(centre - size / 2, centre + size / 2);
}

Shape bevelledBox(Vec3 centre, Vec3 size, float bevel)
{
    const Vec3 half = size / 2;
    // Gives a rectangle with cut corners. With a cut of 0 its eight corners coincide in pairs, and
    // addFace() drops the doubles. For a half size of 4 and a bevel of 1, the lowest ring lies at
    // -4 and reaches 3, and the next lies at -3 and reaches 4.
    const auto level = [&](float z, float inset, float cut) {
        const float x = half.x - inset;
        const float y = half.y - inset;
        return Outline{{x, y - cut, z},  {x - cut, y, z},  {cut - x, y, z},  {-x, y - cut, z},
                       {-x, cut - y, z}, {cut - x, -y, z}, {x - cut, -y, z}, {x, cut - y, z}};
    };
    return loft({level(-half.z, bevel, 0), level(bevel - half.z, 0, bevel), level(half.z - bevel, 0, bevel),
                 level(half.z, bevel, 0)})
        .moved(centre);
}

Shape cylinder(Vec3 from, Vec3 to, float radius, float endRadius, int sides)
{
    return loft({ring(from, to - from, radius, radius, sides), ring(to, to - from, endRadius, endRadius, sides)});
}

Shape cylinder(Vec3 from, Vec3 to, float radius)
{
    return cylinder(from, to, radius, radius);
}

Shape beam(Vec3 from, Vec3 to, float width, float height)
{
    return prism(ring(from, to - from, width / 2, height / 2, 4), to - from);
}

Shape ellipsoid(Vec3 centre, Vec3 radii, int sides, int bands)
{
    std::vector<Outline> rings;
    for (int band = 0; band <= bands; ++band) {
        const float angle = float(kPi * band / bands);
        const float size = std::sin(angle);
        // The first and last rings shrink to the poles, so their caps vanish. radii.y comes first
        // because a ring's width is level, and its height runs along x here.
        rings.push_back(ring(centre - kUp * radii.z * std::cos(angle), kUp, radii.y * size, radii.x * size, sides));
    }
    return loft(rings);
}

Shape prism(const Outline& outline, Vec3 offset)
{
    return loft({outline, panel(outline).moved(offset).faces.front()});
}

Shape loft(const std::vector<Outline>& rings)
{
    Shape shape;
    // The first outline is reversed so that this cap agrees in direction with the sides and the
    // other cap. Then one test of the whole volume can settle the direction of all faces. The
    // rings must have equally many corners, because the sides pair them by index.
    addFace(shape, Outline(rings.front().rbegin(), rings.front().rend()));
    for (std::size_t i = 1; i < rings.size(); ++i) {
        const Outline& near = rings[i - 1];
        const Outline& far = rings[i];
        for (std::size_t corner = 0; corner < near.size(); ++corner) {
            const std::size_t next = (corner + 1) % near.size();
            addFace(shape, {near[corner], near[next], far[next], far[corner]});
        }
    }
    addFace(shape, rings.back());
    return signedVolume(shape) < 0 ? shape.insideOut() : shape;
}

Outline ring(Vec3 centre, Vec3 axis, float halfWidth, float halfHeight, int sides)
{
    const Quat facing = turnToward(axis);
    // Starting half a step round puts sides, not corners, on the axes. With four sides, the first
    // angle is 45 degrees and the reach 1.414, so the corners lie at exactly halfWidth and
    // halfHeight.
    const float halfStep = float(kPi / sides);
    const float reach = 1 / std::cos(halfStep); // So that the sides, not the corners, lie at the given size.
    Outline corners;
    for (int side = 0; side < sides; ++side) {
        const float angle = halfStep * float(2 * side + 1);
        corners.push_back(centre +
                          facing * Vec3{0, halfWidth * std::sin(angle), -halfHeight * std::cos(angle)} * reach);
    }
    return corners;
}

Shape panel(const Outline& corners)
{
    return {{corners}};
}

} // namespace sample
