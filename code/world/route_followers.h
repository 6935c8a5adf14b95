#pragma once

// Following routes, and the locomotives and sound emitters.

#include "world/object_hooks.h"

int route_FindNearestNode(const WorldObject& object, int route);

void objtype_LocoPeriodic(WorldObject& object, HookReason reason);
void objtype_EnvsPeriodic(WorldObject& object, HookReason reason);
