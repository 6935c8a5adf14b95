#pragma once

// The flyable attack helicopter.

#include "world/object_hooks.h"

void heli_Init(WorldObject& heli);
void heli_Frame(WorldObject& heli);
void heli_Periodic(WorldObject& heli, HookReason reason);
const PosAngles* heli_QueryTarget(WorldObject& heli, int mode, PosAngles* targetPose, WorldObject** target);
