#pragma once

// The flyable attack helicopter.

#include "core/base/fixed.h"
#include "world/object_hooks.h"

void heli_Init(WorldObject& heli);
void heli_Frame(WorldObject& heli);
void heli_Periodic(WorldObject& heli, HookReason reason);
const PosAngles* heli_QueryTarget(WorldObject& heli, int mode, PosAngles* targetPose, WorldObject** target);

// For any player's object that has just been put at a spawn point.
void heli_ResetMotion(WorldObject& heli);

bool heli_IsGunship(const WorldObject& object);

// Puts the local player's gunship into steady flight toward that height.
void loadout_ResetPlayerPose(Fixed height);
