#pragma once

// The solids that models are built from, in game axes (x forward, y left, z up) and world units.

#include "sample/kit/rotation.h"

#include <vector>

namespace sample {

// A convex polygon. As a face, its corners run counter-clockwise when it is seen from outside.
using Outline = std::vector<Vec3>;

struct Shape {
    std::vector<Outline> faces;

    Shape moved(Vec3 offset) const;
    Shape turned(const Quat& rotation, Vec3 centre = {}) const;
    Shape scaled(Vec3 factors) const;
    Shape mirrored() const { return scaled({1, -1, 1}); }
    Shape withMirror() const { return *this + mirrored(); }
    Shape insideOut() const;
    Shape operator+(const Shape& other) const;
};

Vec3 normalOf(const Outline& face);

// Between two opposite corners.
Shape box(Vec3 corner, Vec3 opposite);
Shape boxAt(Vec3 centre, Vec3 size);

// A box whose twelve edges are cut off by that much.
Shape bevelledBox(Vec3 centre, Vec3 size, float bevel);

// A cone when the radii differ; either may be 0.
Shape cylinder(Vec3 from, Vec3 to, float radius, float endRadius, int sides = 8);
Shape cylinder(Vec3 from, Vec3 to, float radius);

// A bar of rectangular section.
Shape beam(Vec3 from, Vec3 to, float width, float height);

Shape ellipsoid(Vec3 centre, Vec3 radii, int sides = 8, int bands = 5);

// A convex outline pushed along an offset: roofs, wings, ramps.
Shape prism(const Outline& outline, Vec3 offset);

// A closed skin over a row of rings that have the same number of corners: hulls, bodies, trunks.
Shape loft(const std::vector<Outline>& rings);

// A ring around an axis, for lofts. Its width is level; around the vertical, its height runs along x. With eight sides
// it is a rectangle with cut corners, with four a rectangle.
Outline ring(Vec3 centre, Vec3 axis, float halfWidth, float halfHeight, int sides = 8);

// One face.
Shape panel(const Outline& corners);

} // namespace sample
