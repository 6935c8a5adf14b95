#pragma once

// What the world and the simulation ask of the drawing: shadows for their objects, marks on the ground, the scene's
// segment tests, whether the scope's view is up, the environment's state, the view being drawn, and the lights for
// what they draw themselves. The drawing sits above them, so it fills these in at start-up; a call before that is a
// fault of the start-up order.

#include "core/base/fixed_matrix.h"
#include "core/base/flags.h"
#include "world/zone_ref.h"

#include <cassert>
#include <cstdint>
#include <optional>

enum class ViewClip : std::uint32_t;
struct EnvState;
struct ViewVolume;
struct WorldObject;

enum class ShadowKind { Blob = 0, Projected = 1 };

struct RenderLink {
    // Whether the player's settings asked for shadows when the mission started.
    bool (*shadowsEnabled)() = nullptr;
    // The handle is 0 when there is no room. Removing a caster makes none before the next reset.
    std::uint16_t (*addShadowCaster)(WorldObject& object, ShadowKind kind) = nullptr;
    void (*updateShadowCaster)(std::uint16_t handle, WorldObject& object) = nullptr;
    void (*removeShadowCaster)(WorldObject& object) = nullptr;

    void (*addTerrainMark)(Fixed x, Fixed y, int impactKind) = nullptr;
    void (*addTerrainMarkSized)(Fixed x, Fixed y, int impactKind, Fixed halfExtent) = nullptr;
    void (*invalidateTerrainArea)(const FixedVec3& low, const FixedVec3& high) = nullptr;
    void (*addWake)(Fixed x, Fixed y, float strength) = nullptr;

    // True when the segment is clear of the terrain; otherwise writes where it meets the ground.
    bool (*lineOfSight)(const FixedVec3& start, const FixedVec3& end, FixedVec3* hit) = nullptr;
    // For the tests that take no notice of the terrain: always clear.
    bool (*testSegmentStub)(const FixedVec3& start, const FixedVec3& end) = nullptr;
    void (*surfaceInfo)(Fixed x, Fixed y, Fixed& slopeX, Fixed& slopeY) = nullptr;

    // Points the dynamic lights at the environment's flicker and terrain colour.
    void (*lendLights)() = nullptr;

    // Sets the destruction's control registers and returns its progress, which goes on past 1.
    float (*setDestroyStages)(WorldObject& object) = nullptr;

    // Whether the player is looking through a scope or along sights.
    bool (*scopeViewAllowed)() = nullptr;

    // The environment's lighting, flicker and dimming, which the drawing steps and others read or set.
    EnvState& (*environment)() = nullptr;
    // The view being drawn, and which of its planes a sphere (centre in camera space) touches.
    ViewVolume& (*viewVolume)() = nullptr;
    Flags<ViewClip> (*testSphere)(ViewVolume& view, FixedVec3& centre, Fixed radius) = nullptr;
    // The radius on the screen of a sphere that is in view and this side of the fog.
    std::optional<Fixed> (*projectSphere)(const FixedVec3& centre, Fixed radius) = nullptr;
    // The "object_detail" setting as a factor of size, up to 1.
    float (*detailSetting)() = nullptr;
    // True outdoors, and when any of the rooms can be seen.
    bool (*roomsVisible)(const IndoorRefs& rooms) = nullptr;
    // Set the light for whatever is drawn next: the sun's, or what suits the object's place.
    void (*setupSunLight)() = nullptr;
    void (*lightObject)(const WorldObject& object) = nullptr;
};

extern RenderLink renderlink_Calls;

inline const RenderLink& renderlink_Scene()
{
    assert(renderlink_Calls.shadowsEnabled && "the drawing fills in its calls at start-up");
    return renderlink_Calls;
}
