#pragma once

// What a segment of a round's flight hits.

#include "core/base/fixed.h"
#include "models/collision_model.h"

#include <span>

struct WorldObject;

// Whether the segment passes through a polygon of any of the objects.
bool rounds_SegmentHitsModels(std::span<WorldObject> objects, const FixedVec3& start, const FixedVec3& end);

struct RoundTrace {
    FixedVec3 start;
    FixedVec3 end;
    FixedVec3 direction;
    Fixed length = 0;
    ModelBox box;
    const WorldObject* skip = nullptr;

    // Of the nearest hit.
    Fixed hitDistance = 0;
    int objectIndex = 0;
};

// These are true when they have found a hit.
bool rounds_HitCharacters(RoundTrace& trace);
bool rounds_SimLobHitModels(std::span<WorldObject> objects, RoundTrace& trace);
bool rounds_SimAimHitModels(std::span<WorldObject> objects, RoundTrace& trace);
bool rounds_TestWaterCrossing(RoundTrace& trace);
