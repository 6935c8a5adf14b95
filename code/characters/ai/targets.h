#pragma once

// How computer-driven vehicles choose and forget targets.

#include "world/object_hooks.h"

struct AIBlock;

const PosAngles* ai_QueryTarget(WorldObject& vehicle, int mode, PosAngles* targetPose, WorldObject** target);
void ai_SetNoTarget(AIBlock& block, int value);
void ai_ForgetObject(WorldObject& object);
