#pragma once

// Finds the store that an owner's ammunition is in: a mounted gun's own count, a seat of the server, the local
// player's state or, for mana, the object itself. A class or clip that does not exist is empty and stays so.

#include "world/weapon_slot.h"

bool weapon_IsAmmoUnlimited();

int weapon_GetAmmoPool(int ammoClass, const WorldObject& owner);
void weapon_TakeAmmo(int amount, int ammoClass, WorldObject& owner);

// Up to the most that can be carried. Returns the new count.
int weapon_AddAmmo(int amount, int ammoClass, WorldObject& owner);

// A player's own, whatever he is riding.
int weapon_GetPlayerAmmoPool(int ammoClass, const WorldObject& owner);
void weapon_TakePlayerAmmo(int amount, int ammoClass, const WorldObject& owner);

// The clips that weapons share.
int weapon_GetClip(int clipSlot, const WorldObject& owner);
void weapon_SetClip(int clipSlot, const WorldObject& owner, int rounds);

// The rounds in a slot's weapon, wherever it keeps its clip.
int weapon_ClipCount(const WeaponSlot& slot, const WorldObject& owner);
void weapon_TakeShotAmmo(WeaponSlot& slot, WorldObject& owner);

// Puts the clip back into the pool and loads a new one. False when there is nothing there to reload.
bool weapon_ReloadSlot(WorldObject& owner, int slotIndex);
void weapon_RefillAllClips(WeaponSlotTable& table, WorldObject& owner);
