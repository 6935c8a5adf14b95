#pragma once

// Does a straight line pass through an object? Answered exactly by the models' triangles, or quickly by their convex
// volumes.

#include "core/base/fixed.h"
#include "models/collision_model.h"

#include <array>
#include <optional>
#include <span>

struct WorldObject;

struct RayHit {
    explicit operator bool() const { return object != nullptr; }

    WorldObject* object = nullptr;
    Fixed distance = 0;

    // From the triangle tests only.
    int part = 0;
    const CollisionPolygon* polygon = nullptr;
};

// A straight line from start to end, with its unit direction, its length and the box around it.
struct LineSegment {
    FixedVec3 pointAt(Fixed distance) const;

    FixedVec3 start;
    FixedVec3 end;
    FixedVec3 direction;
    Fixed length = 0;
    ModelBox box;
};

struct SegmentRay : LineSegment {
    // The second is whatever the ray is aimed at. Cloth stops only a ray that is aimed at something.
    std::array<const WorldObject*, 4> ignored{};
    RayHit hit;
};

SegmentRay los_BuildRay(const FixedVec3& start, const FixedVec3& end);

// Nothing for points less than a unit apart, between which nothing is taken to stand.
std::optional<SegmentRay> los_MakeRay(const FixedVec3& start, const FixedVec3& end);

// For a point on the triangle's plane, in its node's axes.
bool collide_PointInPoly(const FixedVec3& point, const CollisionPolygon& triangle, const CollisionNode& node);

// These three are true when the ray is stopped, and describe the hit in the ray.

// The first triangle found, which need not be the nearest.
bool collide_RayModel(std::span<WorldObject> objects, SegmentRay& ray);

// The first object found whose solid volumes the ray enters.
bool los_TraceObjects(std::span<WorldObject> objects, SegmentRay& ray);

// Shortens the ray to the nearest entry. A wreck or something that is no target stops it without being the hit.
bool los_SegmentVsList(std::span<WorldObject> objects, SegmentRay& ray);

// The nearest of the triangle hits among the decorations, the items and the characters.
RayHit collide_RayWorld(SegmentRay& ray);

// The results of the two tests below. Less than kSightTooFar is the negated distance to an object in the way.
constexpr int kSightTooFar = 0;
constexpr int kSightClear = 1;
constexpr int kSightThroughWater = 2;
constexpr int kSightBlockedByTerrain = 3;

constexpr bool collide_IsClear(int sight)
{
    return sight == kSightClear || sight == kSightThroughWater;
}

// Between two objects, as far as the fog lets one see.
int collide_SegmentObject(const WorldObject& from, const FixedVec3& start, const WorldObject& to, const FixedVec3& end);

// Up to 800 units, and without regard to the terrain.
int collide_SegmentModel(const WorldObject& from, const FixedVec3& start, const WorldObject* to, const FixedVec3& end);
