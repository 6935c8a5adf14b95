#pragma once

// How computer-driven vehicles choose and forget targets.

#include "world/object_hooks.h"

struct AIBlock;

// The best enemy in plain sight: near, ahead, firing, and not what everybody else is after. Null when there is none.
WorldObject* ai_HeloSelectTarget(WorldObject& vehicle);
WorldObject* ai_GroundSelectTarget(WorldObject& vehicle);

// Keeps count of who is after whom, and tells the clients. The target may be null.
void ai_SetTarget(WorldObject& vehicle, WorldObject* target);

// The result is the target's pose.
const PosAngles* ai_QueryTarget(WorldObject& vehicle, int mode, PosAngles* targetPose, WorldObject** target);

// A value of 0 withdraws the ordered target.
void ai_SetNoTarget(AIBlock& block, int value);

// For an object that has died or is about to be deleted: nobody refers to it any more, and it has no target.
void ai_ForgetObject(WorldObject& object);
