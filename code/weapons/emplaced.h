#pragma once

// Mounted guns. A gun has a weapon slot and ammunition of its own, and turns with the view of whoever mans it.

#include "core/base/fixed_matrix.h"
#include "world/object_hooks.h"

struct ModelUserPoint;
struct WeaponSlot;

void emplaced_Init(WorldObject& gun);
void emplaced_Control(WorldObject& gun);
void emplaced_SetCtrlRegs(WorldObject& gun);
void emplaced_UpdateAim(WorldObject& gun, HookReason reason);

// False when nothing was changed. A gun whose weapon is not defined cannot be manned.
bool emplaced_Attach(WorldObject& user, WorldObject& gun);
bool emplaced_Detach(WorldObject& user, WorldObject& gun);

WeaponSlot& emplaced_GetSlot(WorldObject& gun);

// These give the rounds that it then has; -1 never runs out.
int emplaced_GetAmmo(const WorldObject& gun);
int emplaced_TakeAmmo(int count, WorldObject& gun);
int emplaced_AddAmmo(WorldObject& gun, int count);

void emplaced_PlaceUser(WorldObject& user, WorldObject& gun);
void emplaced_GetCameraView(PosAngles& view, WorldObject& user);

// Without a slot, the holder's own gun; without a point, the weapon's launch point.
PosAngles weapon_GetModelPointWorld(WorldObject& holder, const WeaponSlot* slot, const ModelUserPoint* point,
                                    FixedVec3* direction = nullptr);
