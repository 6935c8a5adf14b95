#pragma once

// A live effect as the particle code sees it: one system for each particle definition of the effect, and their
// children. Positions and directions are on the device's axes.

#include "effects/effect.h"
#include "effects/particles/particle_system.h"
#include "effects/pointer_list.h"
#include "world/zone_ref.h"

struct EffectInstance {
    EffectInstance(EffectDef& definition, ParticleManager& manager) : definition(definition), manager(manager) {}

    EffectDef& definition;
    ParticleManager& manager;
    WorldObject* owner = nullptr;
    IndoorRefs ownerRooms{};
    PtclList<ParticleSystem> systems;
    bool visible = false; // Settled by each tick.
    EffectEndCallback onEnd = nullptr;
    void* argument = nullptr;
};

// An effect that is not time-limited emits only through effect_Emit, and runs until it is stopped.
EffectInstance* ptclmgr_SpawnInstance(ParticleManager& manager, EffectDef* definition, platform::Vec3 position,
                                      platform::Vec3 direction, bool timeLimited);

void effect_Move(EffectInstance& instance, platform::Vec3 position);
void effect_Orient(EffectInstance& instance, platform::Vec3 direction);

// These leave child systems to their parents.
void effect_Emit(EffectInstance& instance, platform::Vec3 position, platform::Vec3 direction);
void effect_StopEmitting(EffectInstance& instance);

void effect_SetCallback(EffectInstance& instance, EffectEndCallback onEnd, void* argument);
void effect_RemoveSystemNode(EffectInstance& instance, PtclListNode<ParticleSystem> node);
void effect_DestroySystems(EffectInstance& instance);

// The last thing before an instance is freed: tells all who hold it.
void effect_Destroy(EffectInstance& instance);
