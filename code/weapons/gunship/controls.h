#pragma once

// The gunship's controls, weapons and target lock.

struct Command;

bool heli_HandleInput(const Command& command);

struct ActionDef;
struct WeaponSlot;
struct WorldObject;

// Action functions.
void ptwx_fire(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
void ptwx_fireflare(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
