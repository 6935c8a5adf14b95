#pragma once

// What a segment of a round's flight hits: characters by their body parts, models by their triangles, and the water.

#include "models/collision_model.h"
#include "world/segment_collision.h"

#include <span>

class ObjectSieve;
enum class SurfaceType : std::uint8_t;
struct WorldObject;

struct RoundTrace : LineSegment {
    const WorldObject* skip = nullptr; // The shooter. What is linked to it is passed through too.

    // Of the nearest hit.
    Fixed hitDistance = 0;
    int objectIndex = 0; // In the array that was tested.
    int part = 0;
    const CollisionPolygon* polygon = nullptr; // Of a body part, its first one, if it has any.
    SurfaceType surface{};
};

// The speed is the velocity's length, and must not be 0.
RoundTrace rounds_MakeTrace(const FixedVec3& start, const FixedVec3& velocity, Fixed speed, const WorldObject* skip);

// These are true when they have found a hit. Each looks along the whole segment, whatever was found before.
// A sieve of the same objects only saves time.
bool rounds_HitCharacters(RoundTrace& trace, const ObjectSieve* sieve = nullptr);
bool rounds_HitModels(std::span<WorldObject> objects, RoundTrace& trace, const ObjectSieve* sieve = nullptr);
bool rounds_SimLobHitModels(std::span<WorldObject> objects, RoundTrace& trace);
bool rounds_SimAimHitModels(std::span<WorldObject> objects, RoundTrace& trace);
bool rounds_TestWaterCrossing(RoundTrace& trace);

// Whether the segment passes through a polygon of any of the objects.
bool rounds_SegmentHitsModels(std::span<WorldObject> objects, const FixedVec3& start, const FixedVec3& end);
