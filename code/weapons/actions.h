#pragma once

// The named actions of weapons and power-ups.

// Steps the running control-register ramps, once a pump.
void action_UpdateCtrlRegs();

struct ActionDef;
struct WeaponSlot;
struct WorldObject;

// The action's ramp, sound and particle, without the rest of its work.
void action_Run(const ActionDef* action, WeaponSlot* slot, WorldObject* owner);
