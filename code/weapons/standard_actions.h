#pragma once

// What a weapon's nine actions do unless its definition names another function. Each is called once a pump while it is
// the slot's current action; the call that finds the slot's timer stopped is its first.

#include "effects/effect.h"
#include "weapons/actions.h"

// Starts the action's animation, ramp, sound and particle on its first call, and steps the animation on later ones.
void weapon_RunStdAction(const ActionDef& action, WeaponSlot& slot, EffectEndCallback onEffectEnd = nullptr);

void wpn_std_null(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
void wpn_std_idle(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
void wpn_std_emptyidle(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
void wpn_std_fire(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
void wpn_std_recoil(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
void wpn_std_reload(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
void wpn_std_empty(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
void wpn_std_switchto(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
void wpn_std_switchfrom(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
void wpn_std_switchrank(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
