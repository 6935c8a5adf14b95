/*
 * Reads a model's collision data and its occluders from a byte stream. The collision part is a
 * fixed header and one data block that holds each kind of record in its own array. Nodes are read
 * in order and draw their vertices, normals, polygons and volumes from those arrays, and volumes
 * draw their planes, so the order of reading decides which record belongs to whom. Failures are
 * noted on the inner readers and handed to the caller's reader at the end, which has to be checked
 * before the result is used.
 */
#include "models/model_chunks.h"
#include "models/model_layout.h"

#include <algorithm>
#include <cmath>

using namespace model_layout;

namespace {

ModelBox readBox(ByteReader& in)
{
    ModelBox box;
    // The file keeps both ends of one axis together: min x, max x, min y, max y, min z, max z.
    for (Fixed FixedVec3::*axis : {&FixedVec3::x, &FixedVec3::y, &FixedVec3::z}) {
        box.min.*axis = in.i32();
        box.max.*axis = in.i32();
    }
    return box;
}

CollisionVertex readVertex(ByteReader& in)
{
    // Braces evaluate their contents from left to right, so the values are read in file order;
    // arguments of a plain call would not promise that.
    return {in.i16(), in.i16(), in.i16()};
}

CollisionNormal readNormal(ByteReader& in)
{
    return {in.i16(), in.i16(), in.i16(), Flags<ProjectionPlane>(in.u16())};
}

CollisionPlane readPlane(ByteReader& in)
{
    return {in.vec3(), in.i32()};
}

// The owner must already have its vertices and normals, since the indices are checked against
// them.
CollisionPolygon readPolygon(ByteReader& in, const CollisionNode& owner)
{
    // With 8 vertices, 0 to 7 pass, while -1 and 8 fail the reader. The bad value is still
    // returned.
    const auto index = [&in](std::size_t count) {
        const std::int16_t value = in.i16();
        if (value < 0 || std::size_t(value) >= count)
            in.fail();
        return value;
    };
    CollisionPolygon polygon;
    for (std::int16_t& vertex : polygon.vertices)
        vertex = index(owner.vertices.size());
    polygon.normal = index(owner.normals.size());
    polygon.planeDistance = in.i32();
    polygon.box = readBox(in);
    polygon.flags = Flags<PolygonFlag>(in.u32());
    polygon.surfaceKind = in.u8();
    return polygon;
}

// The shared arrays, from which the nodes and volumes take their records in turn.
class CollisionArrays {
public:
    CollisionArrays(ByteReader& head, ByteReader& data)
    {
        // The arrays lie in the data in the order of the enum. Each one gets a reader even after a
        // failure, so indexing by array stays valid.
        for (int array = 0; array < collision::ArrayCount; ++array) {
            const int count = fieldAt(head, collision::kCounts + 8 * array).i32();
            if (!data.holds(count, collision::kRecordSizes[array]))
                data.fail();
            readers.push_back(data.record(count * collision::kRecordSizes[array]));
        }
    }

    template <typename Read>
    auto take(collision::Array array, int count, Read readOne)
    {
        return gpm_ReadRecords(readers[array], count, collision::kRecordSizes[array], readOne);
    }

    int size(collision::Array array) const { return int(readers[array].size() / collision::kRecordSizes[array]); }
    bool ok() const { return std::ranges::all_of(readers, &ByteReader::ok); }

private:
    std::vector<ByteReader> readers;
};

CollisionVolume readVolume(ByteReader& in, CollisionArrays& arrays)
{
    return {.kind = VolumeKind(fieldAt(in, volume::kKind).i32()),
            .flags = Flags<VolumeFlag>(fieldAt(in, volume::kFlags).u32()),
            .box = readBox(fieldAt(in, volume::kBox)),
            .planes = arrays.take(collision::Planes, fieldAt(in, volume::kPlaneCount).i32(), readPlane)};
}

CollisionNode readNode(ByteReader& in, CollisionArrays& arrays)
{
    using namespace collision_node;
    CollisionNode node;
    node.flags = Flags<CollisionNodeFlag>(fieldAt(in, kFlags).u32());
    // A negative parent is stored as 0, so the check below only needs the upper bound.
    node.parent = std::max(fieldAt(in, kParent).i32(), 0);
    node.pivot = fieldAt(in, kPivot).vec3();
    node.box = readBox(fieldAt(in, kBox));
    node.hitRadius = fieldAt(in, kHitRadius).i32();
    // Vertices and normals have to be taken before the polygons, which check their indices against
    // this node.
    node.vertices = arrays.take(collision::Vertices, fieldAt(in, kVertexCount).i32(), readVertex);
    node.normals = arrays.take(collision::Normals, fieldAt(in, kNormalCount).i32(), readNormal);
    node.polygons = arrays.take(collision::Polygons, fieldAt(in, kPolygonCount).i32(),
                                [&](ByteReader& record) { return readPolygon(record, node); });
    node.volumes = arrays.take(collision::Volumes, fieldAt(in, kVolumeCount).i32(),
                               [&](ByteReader& record) { return readVolume(record, arrays); });
    if (node.parent >= arrays.size(collision::Nodes))
        in.fail();
    return node;
}

OccluderFace readFace(ByteReader& in, const Occluder& owner)
{
    OccluderFace face;
    face.vertex = in.u8();
    face.plane = fieldAt(in, occluder::kFacePlane).u8();
    std::uint8_t highestVertex = face.vertex;
    // The low byte is the edge's first vertex; the high byte, without the direction bit, is the
    // second. With that bit clear, 0x0305 runs from vertex 5 to vertex 3.
    for (OccluderEdge& edge : face.edges) {
        const std::uint16_t code = in.u16();
        edge = {std::uint8_t(code), std::uint8_t((code & ~occluder::kEdgeReversed) >> 8),
                (code & occluder::kEdgeReversed) != 0};
        highestVertex = std::max({highestVertex, edge.from, edge.to});
    }
    // Testing the highest vertex covers the face's own vertex and both ends of its edges at once.
    if (highestVertex >= owner.vertices.size() || face.plane >= owner.planes.size())
        in.fail();
    return face;
}

// Needs at least one vertex, because the centre is their average.
void measure(Occluder& shape)
{
    for (const Vec3& vertex : shape.vertices)
        shape.centre += vertex;
    shape.centre = shape.centre / float(shape.vertices.size());

    Vec3 reach; // From the x, y and z axes through the centre.
    for (const Vec3& vertex : shape.vertices) {
        const Vec3 d = vertex - shape.centre;
        shape.radius = std::max(shape.radius, length(d));
        reach.x = std::max(reach.x, std::hypot(d.y, d.z));
        reach.y = std::max(reach.y, std::hypot(d.x, d.z));
        reach.z = std::max(reach.z, std::hypot(d.x, d.y));
    }

    // The x or y reach is taken only when it is below both others; otherwise z stands. Vertices at
    // (±4, ±1, 0) have reach 1 from the x axis and radius 4.12, so the flatness is about 0.24.
    float least = reach.z;
    if (reach.x < reach.y && reach.x < reach.z)
        least = reach.x;
    else if (reach.y < reach.x && reach.y < reach.z)
        least = reach.y;
    shape.flatness = shape.radius > 0 ? least / shape.radius : 0;
}

Occluder readOccluder(ByteReader& head, ByteReader& data)
{
    using namespace occluder;
    Occluder shape;
    shape.type = OccluderType(head.u8());
    shape.cellA = head.u8();
    shape.cellB = head.u8();
    // Vertices, planes and faces follow each other in the data. The faces come last and are
    // checked against the other two.
    shape.vertices = gpm_ReadRecords(data, fieldAt(head, kVertexCount).i32(), kVertexSize, gpm_ReadVec3);
    shape.planes = gpm_ReadRecords(data, fieldAt(head, kPlaneCount).i32(), kPlaneSize, [](ByteReader& in) {
        return OccluderPlane{gpm_ReadVec3(in), in.f32()};
    });
    shape.faces = gpm_ReadRecords(data, fieldAt(head, kFaceCount).i32(), kFaceSize,
                                  [&](ByteReader& in) { return readFace(in, shape); });
    // A shape that failed or has no faces is not measured, which keeps the division by the vertex
    // count away from empty shapes.
    if (!data.ok() || shape.faces.empty() || shape.cellA >= kMaxBuildingCells || shape.cellB >= kMaxBuildingCells)
        head.fail();
    else
        measure(shape);
    return shape;
}

} // namespace

CollisionModel gpm_ReadCollision(ByteReader& in)
{
    ByteReader head = in.record(collision::kSize);
    // The block is cut out by its stated size, so the caller's reader continues behind it however
    // much of it is used.
    ByteReader data = in.record(fieldAt(head, collision::kDataSize).u32());
    CollisionArrays arrays(head, data);

    CollisionModel model;
    model.hasZones = fieldAt(head, collision::kHasZones).u32() != 0;
    model.referenceOffset = fieldAt(head, collision::kReferenceOffset).vec3();
    model.box = readBox(fieldAt(head, collision::kBox));
    model.nodes = arrays.take(collision::Nodes, arrays.size(collision::Nodes),
                              [&](ByteReader& record) { return readNode(record, arrays); });
    for (const CollisionNode& node : model.nodes)
        model.volumeCount += int(node.volumes.size());

    // Each array has its own reader with its own state, so all of them are asked as well as the
    // block they came from.
    if (!data.ok() || !arrays.ok() || model.nodes.size() > kMaxModelNodes)
        in.fail();
    return model;
}

std::vector<Occluder> gpm_ReadOccluders(ByteReader& in, int count)
{
    if (!in.holds(count, occluder::kSize))
        in.fail();
    // All the fixed-size heads come first. The vertices, planes and faces of the occluders follow
    // in the same order, read straight from the caller's reader.
    ByteReader heads = in.record(count * occluder::kSize);
    auto shapes =
        gpm_ReadRecords(heads, count, occluder::kSize, [&](ByteReader& head) { return readOccluder(head, in); });
    if (!heads.ok())
        in.fail();
    return shapes;
}
