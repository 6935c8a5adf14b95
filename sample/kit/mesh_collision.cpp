// Turning a model's description into collision triangles and volumes.

#include "sample/kit/mesh.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

// Grows a box around points. The first point replaces the box's initial value, which would
// otherwise count as a point itself.
class Bounds {
public:
    void include(const FixedVec3& p)
    {
        if (!started)
            box = {p, p};
        started = true;
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }

    void include(const Shape& shape)
    {
        for (const Outline& face : shape.faces) {
            for (Vec3 corner : face)
                include(toFixed(corner));
        }
    }

    ModelBox box;

private:
    bool started = false;
};

// Gives a fixed-point number in 16 bits: 1.5 with 8 fraction bits is 384. With 8 bits, values must
// lie between -128 and just under 128 to fit.
std::int16_t rounded(float value, int fractionBits)
{
    return std::int16_t(std::lround(std::ldexp(value, fractionBits)));
}

// Triangles are worked out from the corners as they will be stored.
Vec3 snapped(Vec3 corner)
{
    return Vec3{float(rounded(corner.x, 8)), float(rounded(corner.y, 8)), float(rounded(corner.z, 8))} / 256;
}

template <typename Record>
std::int16_t indexIn(std::vector<Record>& list, const Record& record)
{
    // Records are the same if their fixed-point values are, so triangles that meet share vertices
    // and normals. If none is found, the index equals the old size, which is the place the new
    // record then takes.
    const auto index = std::ranges::find(list, record.toFixed(), &Record::toFixed) - list.begin();
    if (index == std::ssize(list))
        list.push_back(record);
    return std::int16_t(index);
}

CollisionNormal packNormal(Vec3 n)
{
    const Vec3 size{std::abs(n.x), std::abs(n.y), std::abs(n.z)};
    // Picks the plane the triangle faces most directly, where its projection is largest, by
    // leaving out the longest axis of the normal. (0.6, 0, 0.8) gives XY and (1, 0, 0) gives YZ.
    // On a tie z is left out first, then y.
    ProjectionPlane plane = size.y >= size.x ? ProjectionPlane::XZ : ProjectionPlane::YZ;
    if (size.z >= size.x && size.z >= size.y)
        plane = ProjectionPlane::XY;
    return {rounded(n.x, kCollisionNormalShift), rounded(n.y, kCollisionNormalShift),
            rounded(n.z, kCollisionNormalShift), plane};
}

void addTriangle(CollisionNode& node, const Outline& corners, const Mesh::Part& part)
{
    const Vec3 normal = normalOf(corners);
    // Snapping can pull a thin triangle's corners onto one line. Without a normal it has no plane,
    // so it is dropped before it adds vertices to the node.
    if (normal == Vec3{})
        return;
    CollisionPolygon polygon;
    Bounds bounds;
    for (int i = 0; i < 3; ++i) {
        const Vec3 corner = corners[i];
        // The corners are already multiples of 1/256, so rounding again changes nothing.
        polygon.vertices[i] =
            indexIn(node.vertices, {rounded(corner.x, 8), rounded(corner.y, 8), rounded(corner.z, 8)});
        bounds.include(toFixed(corner));
    }
    polygon.normal = indexIn(node.normals, packNormal(normal));
    // Points on the plane satisfy dot(normal, p) + distance = 0. A floor at height 2 with its
    // normal up has -2.
    polygon.planeDistance = fixed_FromFloat(-dot(normal, corners[0]));
    polygon.box = bounds.box;
    polygon.flags = part.polygonFlags;
    // A part of a single face is a sheet without a back, so it is hit from both sides whether its
    // flags say so or not.
    polygon.flags.set(PolygonFlag::TwoSided, part.shape.faces.size() == 1 || polygon.flags.has(PolygonFlag::TwoSided));
    polygon.surfaceKind = std::uint8_t(part.hitSurface);
    node.polygons.push_back(polygon);
}

void addTriangles(CollisionNode& node, const Mesh::Part& part)
{
    for (const Outline& face : part.shape.faces) {
        // A fan in the order of the description, 0, 1, 2 and 0, 2, 3, which is the reverse of the
        // drawn triangles.
        for (std::size_t i = 2; i < face.size(); ++i)
            addTriangle(node, {snapped(face[0]), snapped(face[i - 1]), snapped(face[i])}, part);
    }
}

CollisionVolume makeVolume(const Shape& shape, VolumeKind kind, Flags<VolumeFlag> flags)
{
    Bounds bounds;
    bounds.include(shape);
    CollisionVolume volume{kind, flags, bounds.box, {}};
    // One plane for each face, in the same form as for triangles but from the corners as
    // described, without snapping.
    for (const Outline& face : shape.faces)
        volume.planes.push_back({toFixed(normalOf(face)), fixed_FromFloat(-dot(normalOf(face), face[0]))});
    return volume;
}

} // namespace

CollisionModel Mesh::buildCollision() const
{
    CollisionModel model;
    model.referenceOffset = toFixed(userPlace);
    // One node for each joint, in the same order, so the node number of a part or volume is an
    // index here.
    model.nodes.resize(joints.size());

    Bounds whole;
    std::vector<Bounds> drawn(joints.size());
    std::vector<Bounds> hit(joints.size());
    for (const Part& part : parts) {
        whole.include(part.shape);
        drawn[part.node].include(part.shape);
        if (part.isHit) {
            hit[part.node].include(part.shape);
            addTriangles(model.nodes[part.node], part);
        }
        if (part.isSolid)
            model.nodes[part.node].volumes.push_back(makeVolume(part.shape, VolumeKind::Solid, {}));
    }
    for (const Volume& each : volumes) {
        model.nodes[each.node].volumes.push_back(makeVolume(each.shape, each.kind, each.flags));
        model.hasZones |= each.kind == VolumeKind::Indoor;
    }
    // Covers all parts, hit or not, but not the separate volumes.
    model.box = whole.box;

    for (std::size_t i = 0; i < joints.size(); ++i) {
        CollisionNode& node = model.nodes[i];
        node.flags.set(CollisionNodeFlag::Breakable, joints[i].breakable);
        node.parent = joints[i].parent;
        node.pivot = toFixed(joints[i].pivot);
        // A node without triangles still gets a box, from what is drawn there.
        node.box = node.polygons.empty() ? drawn[i].box : hit[i].box;
        const FixedVec3 size = hit[i].box.max - hit[i].box.min;
        // Without a radius of its own, a joint gets half the longest side of what can be hit: 4 by
        // 2 by 6 gives 3.
        node.hitRadius =
            joints[i].hitRadius > 0 ? fixed_FromFloat(joints[i].hitRadius) : std::max({size.x, size.y, size.z}) / 2;
    }
    return model;
}

} // namespace sample
