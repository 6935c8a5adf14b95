#pragma once

// Mounted guns.

#include "core/base/fixed_matrix.h"
#include "world/object_hooks.h"

struct ModelUserPoint;
struct WeaponSlot;

void emplaced_Init(WorldObject& gun);
void emplaced_Control(WorldObject& gun);
void emplaced_SetCtrlRegs(WorldObject& gun);
void emplaced_UpdateAim(WorldObject& gun, HookReason reason);

// False when nothing was changed.
bool emplaced_Attach(WorldObject& user, WorldObject& gun);
bool emplaced_Detach(WorldObject& user, WorldObject& gun);

void emplaced_PlaceUser(WorldObject& user, WorldObject& gun);
void emplaced_GetCameraView(PosAngles& view, WorldObject& user);

// Without a slot, the holder's own gun; without a point, the weapon's launch point.
PosAngles weapon_GetModelPointWorld(WorldObject& holder, const WeaponSlot* slot, const ModelUserPoint* point);
