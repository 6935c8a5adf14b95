#pragma once

// Starting, moving and stopping particle effects.

#include "core/base/fixed.h"

#include <string_view>

struct EffectInstance;
struct WorldObject;

using EffectEndCallback = void (*)(EffectInstance* effect, void* argument);

struct EffectSpawn {
    int effect = 0; // A handle; with 0 the name counts.
    std::string_view name = {};
    WorldObject* parent = nullptr;
    FixedVec3 position;
    FixedVec3 velocity = {};
    EffectEndCallback onEnd = nullptr;
    void* argument = nullptr;
};

// These give null when there is no such effect.
EffectInstance* ptcl_SpawnEffect(const EffectSpawn& request);
EffectInstance* ptcl_SpawnEffectAt(WorldObject* parent, const FixedVec3* velocity, const FixedVec3& position,
                                   int effect);
EffectInstance* ptcl_SpawnEffectByName(WorldObject* parent, const FixedVec3* velocity, const FixedVec3& position,
                                       std::string_view name);

// For the effect that an object carries, if any.
void ptcl_UpdateObjectEffect(WorldObject& object);
void ptcl_DetachObjectEffect(WorldObject& object);
