/*
 * Sorts an occluder's faces by whether they face the eye, and builds two plane lists from them in
 * world space. Edges of facing faces are toggled in an outline, so one shared by two of them
 * cancels out, and each edge left over spans a silhouette plane with the eye. Faces turned away
 * give the back planes, one for each plane index.
 */
#include "models/occluders.h"

#include <algorithm>
#include <bitset>

namespace {

// The edges that belong to only one of the faces added so far.
class Outline {
public:
    void toggle(const OccluderEdge& edge)
    {
        // The last edge fills the gap, so the edges keep no fixed order.
        for (int i = 0; i < count; ++i) {
            if (edges[i].joinsSameVertices(edge)) {
                edges[i] = edges[--count];
                return;
            }
        }
        if (count < kMaxOccluderPlanes)
            edges[count++] = edge;
    }

    std::span<const OccluderEdge> used() const { return std::span(edges).first(count); }

private:
    std::array<OccluderEdge, kMaxOccluderPlanes> edges;
    int count = 0;
};

void addPlane(OccluderPlaneList& list, const Vec3& normal, const Vec3& point)
{
    // Points on the plane give dot(normal, p) + d = 0; normal (0, 1, 0) through height 5 stores
    // -5.
    if (list.count < kMaxOccluderPlanes)
        list.planes[list.count++] = {normal, -dot(point, normal)};
}

} // namespace

void model_OccluderPlanes(const Occluder& occluder, const Mat4& world, const Vec3& eye, OccluderPlaneList& silhouette,
                          OccluderPlaneList& backFaces)
{
    const auto placed = [&](int vertex) { return math_TransformCoord(world, occluder.vertices[vertex]); };
    silhouette.count = backFaces.count = 0;

    Outline outline;
    std::bitset<256> planesTaken;
    for (const OccluderFace& face : occluder.faces) {
        const Vec3 vertex = placed(face.vertex);
        const Vec3 normal = math_TransformNormal(world, occluder.planes[face.plane].normal);
        // A face seen edge-on gives 0 and counts as facing the eye.
        if (dot(normal, vertex - eye) <= 0) {
            for (const OccluderEdge& edge : face.edges)
                outline.toggle(edge);
        } else if (!planesTaken[face.plane]) {
            planesTaken[face.plane] = true;
            addPlane(backFaces, normal, vertex);
        }
    }

    for (const OccluderEdge& edge : outline.used()) {
        const Vec3 from = placed(edge.from);
        const Vec3 normal = normalize(cross(eye - from, placed(edge.to) - from));
        addPlane(silhouette, edge.reversed ? -normal : normal, from);
    }
}
