#pragma once

// Following routes, the trains that do, and the ambient sound emitters.

#include "core/base/fixed.h"
#include "world/object_hooks.h"

#include <optional>

// Where a unit's route order sends it next.
struct RouteGoal {
    Angle heading = 0;
    Fixed distance = 0;
    Fixed arrivalRadius = 0;
    int markerValue = 0;
};

// Nothing when it has nowhere to go.
std::optional<RouteGoal> obj_FollowRoute(const WorldObject& object);

// As obj_FollowRoute, and moves on to the next node when this one is reached, telling the mission's triggers.
std::optional<RouteGoal> route_Advance(WorldObject& object);

// The later of two equally near nodes; 0 for an empty route.
int route_FindNearestNode(const WorldObject& object, int route);

// On the map, roughly.
Fixed route_FlatDistance(const FixedVec3& a, const FixedVec3& b);

// Also has the periodic hook called again after that many pumps.
void unit_AdvanceTimers(WorldObject& object, int frames);

void objtype_LocoPeriodic(WorldObject& object, HookReason reason);
void objtype_EnvsPeriodic(WorldObject& object, HookReason reason);
