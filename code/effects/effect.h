#pragma once

// Starting, moving and stopping particle effects.
//
// An effect lives until its last particle has died. Whoever keeps a pointer to one must drop it when the end callback
// runs; the pointer in its owner's `attachedEffect` is cleared without one.

#include "core/base/fixed.h"
#include "world/effects_link.h"

#include <span>
#include <string_view>

struct ModelObject;
struct WorldObject;

// The first name asked for gets handle 1, the next new one 2, and so on. A name that no file defines gets a copy of
// "stockeffect"; 0 when that is missing too, or particles are switched off.
int ptcl_GetEffectIndex(std::string_view name);

// These give null when there is no such effect.
EffectInstance* ptcl_SpawnEffect(const EffectSpawn& request);
EffectInstance* ptcl_SpawnEffectAt(WorldObject* parent, const FixedVec3* velocity, const FixedVec3& position,
                                   int effect);
EffectInstance* ptcl_SpawnEffectByName(WorldObject* parent, const FixedVec3* velocity, const FixedVec3& position,
                                       std::string_view name);

// One effect at each of the model's points of that name. Returns how many points there are; `spawned` takes as many
// of the effects as fit.
int ptcl_SpawnAtModelPoints(WorldObject& object, const ModelObject& model, std::string_view pointName,
                            std::string_view effectName);
int ptcl_SpawnAtModelPointsEx(WorldObject& object, const ModelObject& model, std::string_view pointName,
                              std::string_view effectName, std::span<EffectInstance*> spawned);

// Does nothing without an effect or without a callback.
void ptcl_SetEffectCallback(EffectInstance* effect, EffectEndCallback onEnd, void* argument);

void ptcl_SetEffectPosition(EffectInstance& effect, const FixedVec3& position);

// One particle from each of the effect's systems, straight up. The rotor-wash effects emit in no other way.
void ptcl_EmitAt(EffectInstance& effect, const FixedVec3& position);

// These end the emission, and the particles live out their lives.
void ptcl_StopEffect(EffectInstance& effect);
void ptcl_FinishEffect(EffectInstance& effect);
void ptcl_StopObjectEffectByName(const WorldObject& owner, std::string_view name);

// Removes the particles at once; the effect ends with the next tick.
void ptcl_KillEffect(EffectInstance& effect);

// For the effect that an object carries, if any.
void ptcl_UpdateObjectEffect(WorldObject& object);
void ptcl_DetachObjectEffect(WorldObject& object);

// False while the effect's owner is in rooms that the last view could not see into.
bool ptcl_IsOwnerVisible(EffectInstance& effect);
