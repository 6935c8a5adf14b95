#pragma once

// Aiming and firing the gunship's weapons, and its target lock.

#include "core/base/fixed_matrix.h"
#include "weapons/gunship/stations.h"

#include <optional>

struct ActionDef;
struct WeaponSlot;
struct WorldObject;

enum class AimFrom { Weapon, PilotsEye };
enum class AimRange { ToGround, Far };

struct HeliAim {
    FixedMatrix matrix;
    PosAngles pose; // The same, as a round is launched.
    WorldObject* target = nullptr;
};

HeliWeapon heli_SelectedWeapon(const WorldObject& heli);
WorldObject* heli_LockedTarget(const WorldObject& heli);

// 0 when the weapon table lacks it.
int heli_WeaponIndex(HeliWeapon kind);

// Nothing without the selected weapon's record.
std::optional<HeliAim> heli_AimWeapon(WorldObject& heli, int launchSlot, AimFrom from);

// Also becomes the pilot's last aim.
FixedVec3 heli_GetAimPoint(WorldObject& heli, AimRange reach, AimFrom from);

// A point of the model, as the flare launcher's node carries it. The gunship's position when either is missing.
FixedVec3 heli_GetLaunchPoint(WorldObject& heli, int point);

// Once a pump: the turret follows the locked target, or else the pilot's head.
void heli_TrackTurret(WorldObject& heli);

void heli_FireWeapon(WorldObject& heli, int launchSlot, const ActionDef& action);

// Action functions.
void ptwx_fire(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
void ptwx_fireflare(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);

// Locks on to the next target in front of the pilot.
void heli_UpdateTargetLock(WorldObject& heli);
void heli_ClearTargetLock(WorldObject& heli);

// Drops a lock whose target the pilot has lost from sight.
void heli_CheckTargetLock(WorldObject& heli);
