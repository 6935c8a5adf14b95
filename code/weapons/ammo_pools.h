#pragma once

// The ammunition that players and guns carry.

struct WorldObject;

int weapon_GetAmmoPool(int ammoClass, const WorldObject& owner);
int weapon_GetClip(int clipSlot, const WorldObject& owner);
