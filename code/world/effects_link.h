#pragma once

// What the world asks of the effects above it: particle effects started at points, on models and on objects, the
// effects that objects carry, the scars they leave, and the debris and wind that the object update steps. The effects
// fill these in at start-up; a call before that is a fault of the start-up order.

#include "core/base/fixed_matrix.h"

#include <cassert>
#include <optional>
#include <span>
#include <string_view>

struct DebrisPiece;
struct DebrisType;
struct EffectInstance;
struct ModelObject;
struct WashAtPoint;
struct WorldObject;

using EffectEndCallback = void (*)(EffectInstance* effect, void* argument);

struct EffectSpawn {
    int effect = 0; // A handle; with 0 the name counts.
    std::string_view name = {};
    WorldObject* parent = nullptr;
    FixedVec3 position;
    FixedVec3 velocity = {}; // The axis of those particle definitions that emit along one.
    EffectEndCallback onEnd = nullptr;
    void* argument = nullptr;
};

struct EffectsLink {
    // A handle for the name; see the effects' own lookup.
    int (*effectIndex)(std::string_view name) = nullptr;
    // These give null when there is no such effect.
    EffectInstance* (*spawnEffect)(const EffectSpawn& request) = nullptr;
    EffectInstance* (*spawnEffectAt)(WorldObject* parent, const FixedVec3* velocity, const FixedVec3& position,
                                     int effect) = nullptr;
    EffectInstance* (*spawnEffectByName)(WorldObject* parent, const FixedVec3* velocity, const FixedVec3& position,
                                         std::string_view name) = nullptr;
    // One effect at each of the model's points of that name; the count of the points.
    int (*spawnAtModelPoints)(WorldObject& object, const ModelObject& model, std::string_view pointName,
                              std::string_view effectName) = nullptr;
    int (*spawnAtModelPointsEx)(WorldObject& object, const ModelObject& model, std::string_view pointName,
                                std::string_view effectName, std::span<EffectInstance*> spawned) = nullptr;
    void (*setEffectCallback)(EffectInstance* effect, EffectEndCallback onEnd, void* argument) = nullptr;
    void (*setEffectPosition)(EffectInstance& effect, const FixedVec3& position) = nullptr;
    void (*stopEffect)(EffectInstance& effect) = nullptr;
    void (*stopObjectEffectByName)(const WorldObject& owner, std::string_view name) = nullptr;
    void (*updateObjectEffect)(WorldObject& object) = nullptr;
    void (*detachObjectEffect)(WorldObject& object) = nullptr;

    // The number of scars removed.
    int (*removeScars)(WorldObject& object) = nullptr;

    // Where the model's nth point of that name, counting from 0, is in the world.
    std::optional<FixedVec3> (*debrisAttachPoint)(WorldObject& object, const ModelObject& model, std::string_view name,
                                                  int n) = nullptr;
    Angle (*debrisRandomAngle)(float leastDegrees, float mostDegrees) = nullptr;
    // The kinds of debris: by name (0 when there is none of that name) and by index; and a piece to fill in.
    int (*findDebrisType)(std::string_view name) = nullptr;
    const DebrisType& (*debrisType)(int index) = nullptr;
    DebrisPiece& (*allocDebrisPiece)() = nullptr;
    // How the wind zones blow at a point.
    WashAtPoint (*windAt)(const FixedVec3& point) = nullptr;

    // Once a pump each.
    void (*tickDebris)() = nullptr;
    void (*tickWindZones)() = nullptr;
    void (*tickWakeMarks)() = nullptr;
};

extern EffectsLink fxlink_Calls;

inline const EffectsLink& fxlink_Effects()
{
    assert(fxlink_Calls.spawnEffect && "the effects fill in their calls at start-up");
    return fxlink_Calls;
}
