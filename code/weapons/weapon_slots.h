#pragma once

// Filling an owner's weapon slots, and running their actions.

#include "weapons/weapon_list.h"
#include "weapons/weapon_slot.h"

void wpnslots_Clear(WeaponSlotTable& table, WorldObject* owner);
void wpnslots_loadall(WeaponSlotTable& table, WorldObject* owner, const WeaponList& list);

// Null when the object is no weapon.
WeaponSlot* wpnslots_AddObjectWeapon(WeaponSlotTable& table, WorldObject* owner, const WorldObject& weaponObject);
void wpnslots_SumAmmoByClass(const WeaponSlotTable& table, AmmoPools& pools);

void wpnslots_RequestReload(WeaponSlot& slot);
void wpnslots_RequestSwitchFrom(WeaponSlot& slot);
void wpnslots_RequestSwitchRank(WeaponSlot& slot);
bool weapon_TryRepeatFire(WeaponSlot& slot);

// Once a pump. The slot may be null or empty.
void weapon_TickCurrentAction(WeaponSlot* slot);
