#pragma once

// The space that an occluder hides from an eye.

#include "models/model_object.h"

#include <span>

constexpr int kMaxOccluderPlanes = 128;

struct OccluderPlaneList {
    std::array<OccluderPlane, kMaxOccluderPlanes> planes;
    int count = 0;

    std::span<const OccluderPlane> used() const { return std::span(planes).first(count); }
};

// Gives the planes through the eye and each edge of the outline, and those of the faces turned away, in world space.
void model_OccluderPlanes(const Occluder& occluder, const Mat4& world, const Vec3& eye, OccluderPlaneList& silhouette,
                          OccluderPlaneList& backFaces);
