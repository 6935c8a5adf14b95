#pragma once

// Filling an owner's weapon slots, and running their actions.

#include "world/weapon_list.h"
#include "world/weapon_slot.h"

#include <cstdint>

struct PosAngles;

void wpnslots_Init(WeaponSlot& slot, WeaponDef* weapon, WorldObject* owner);
void wpnslots_Clear(WeaponSlotTable& table, WorldObject* owner);

// Null when the weapon's place is taken.
WeaponSlot* wpnslots_AddWeapon(WeaponSlotTable& table, WeaponDef& weapon, WorldObject* owner);

// A place that is taken is returned as it is. Null when the object is no weapon.
WeaponSlot* wpnslots_AddObjectWeapon(WeaponSlotTable& table, WorldObject* owner, const WorldObject& weaponObject);

void wpnslots_loadall(WeaponSlotTable& table, WorldObject* owner, const WeaponList& list);

// What the weapons start with.
void wpnslots_SumAmmoByClass(const WeaponSlotTable& table, AmmoPools& pools);

// A reload waits its turn; a switch interrupts.
void wpnslots_RequestReload(WeaponSlot& slot);
void wpnslots_RequestSwitchFrom(WeaponSlot& slot);
void wpnslots_RequestSwitchRank(WeaponSlot& slot);

// The fire command. True when it was taken.
bool weapon_TryRepeatFire(WeaponSlot& slot);

// Once a pump. The slot may be null or empty.
void weapon_TickCurrentAction(WeaponSlot* slot);

// Whether the slot may fire now; if not, it is asked to click empty. It takes no ammunition.
bool weapon_UseRound(WeaponSlot& slot, const WorldObject& firer);

// The shot of somebody who has no slots.
void weapon_AILaunchRound(const PosAngles& launch, WorldObject& shooter, int ammoIndex);

// True when the value had to be changed.
bool weapon_ClampValue(std::int32_t& value, std::int32_t maximum, std::int32_t minimum);
