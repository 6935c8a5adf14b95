/*
 * Fills one table of function pointers with the drawing's functions, so that callers can reach
 * them through world/render_link.h without including the render headers.
 */
#include "render/world_calls.h"

#include "render/draw_lists.h"
#include "render/environment/env_transitions.h"
#include "render/indoor.h"
#include "render/object_lighting.h"
#include "render/object_pass.h"
#include "render/scene.h"
#include "render/scope.h"
#include "render/shadows.h"
#include "world/render_link.h"

void render_ConnectWorld()
{
    // The whole table is assigned at once, so a member missing from this list falls back to its
    // default. Entries must follow the order in which the members are declared. The environment
    // and view volume are handed out by reference, so callers work on the live state and not on a
    // copy.
    renderlink_Calls = {
        .shadowsEnabled = shadow_IsEnabled,
        .addShadowCaster = shadow_AddCaster,
        .updateShadowCaster = shadow_UpdateCaster,
        .removeShadowCaster = shadow_RemoveCaster,
        .addTerrainMark = scene_AddTerrainMark,
        .addTerrainMarkSized = scene_AddTerrainMarkSized,
        .invalidateTerrainArea = scene_InvalidateTerrainArea,
        .addWake = scene_AddWake,
        .lineOfSight = scene_LineOfSight,
        .testSegmentStub = scene_TestSegmentStub,
        .surfaceInfo = scene_GetSurfaceInfo,
        .lendLights = env_LendLights,
        .setDestroyStages = objrender_SetDestroyStages,
        .scopeViewAllowed = scope_IsViewAllowed,
        .environment = []() -> EnvState& { return env_State; },
        .viewVolume = []() -> ViewVolume& { return view_Volume; },
        .testSphere = view_TestSphere,
        .projectSphere = objrender_ProjectSphere,
        .detailSetting = objrender_DetailSetting,
        .roomsVisible = objrender_AreRoomsVisible,
        .setupSunLight = objrender_SetupSunLight,
        .lightObject = objrender_LightObject,
    };
}
