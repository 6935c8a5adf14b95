#pragma once

// The ammunition that players and guns carry.

#include "weapons/weapon_slot.h"

struct WorldObject;

int weapon_GetAmmoPool(int ammoClass, const WorldObject& owner);
int weapon_GetClip(int clipSlot, const WorldObject& owner);

// A player's own, whatever he is riding.
int weapon_GetPlayerAmmoPool(int ammoClass, const WorldObject& owner);
void weapon_TakePlayerAmmo(int amount, int ammoClass, const WorldObject& owner);

bool weapon_ReloadSlot(WorldObject& owner, int slotIndex);
void weapon_RefillAllClips(WeaponSlotTable& table, WorldObject& owner);
