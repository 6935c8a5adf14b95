/*
 * Draws the mirrored world into the water's render target. water_UpdateReflection first asks
 * whether the ground hides the water and skips the drawing if so; water_RenderReflection then sets
 * up a camera below the surface, prepares the ground, and draws the scene from back to front. It
 * overwrites the shared view_Volume, on which the later steps depend.
 */
#include "render/environment/water_reflection.h"

#include "core/base/maths.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/viewport.h"
#include "models/material_setup.h"
#include "render/environment/celestial.h"
#include "render/environment/env_transitions.h"
#include "render/environment/sky_dome.h"
#include "render/environment/water_cover.h"
#include "render/environment/water_materials.h"
#include "render/object_pass.h"
#include "render/terrain/terrain_draw.h"
#include "render/view_volume.h"
#include "world/camera.h"
#include "world/env_settings.h"

namespace {

constexpr float kScreenAspect = 0.75f;
// The ground is cut slightly under the surface and not exactly at it, so that the strip along the
// shoreline stays in the picture.
constexpr float kClipBelowSurface = 0.1f;

void setUpMirroredView(const PosAngles& camera, int size)
{
    const FixedVec3& eye = camera.position;
    // Reflects the pose in the surface: with water at 10, an eye at 25 goes to -5. The heading is
    // unchanged, but pitch and roll reverse.
    const PosAngles mirrored{
        {eye.x, eye.y, 2 * env_Settings.waterHeight - eye.z}, camera.heading, -camera.pitch, -camera.roll};
    view_Setup(view_Volume, {mirrored, size, size, {0, 0, size - 1, size - 1}, env_State.fieldOfView.current});
}

TerrainView terrainAboveWater()
{
    // Reads the pose and matrix from view_Volume, so the mirrored view must be set up first.
    return {.viewMatrix = view_Volume.viewMatrix,
            .camera = math_FixedToD3DVector(view_Volume.pose.position),
            .clipHeight = fixed_ToFloat(env_Settings.waterHeight) - kClipBelowSurface,
            .detailScale = 0.33f,
            .farDistance = float(fixed_ToUnits(env_State.viewDistance.current)),
            .clipView = true,
            .levelLimit = 4};
}

void coverTarget(const GMaterial* material, std::uint32_t colour, float depth)
{
    const auto size = float(water_Resources.reflectionSize);
    Ghw.SetMaterial(material, kOverlayFlags);
    Ghw.SetDrawColor(colour);
    Ghw.SetDrawDepth(depth);
    Ghw.DrawQuad(kWholeTexture, {0, 0, size, size});
}

// The water's shader brightens it fourfold again, which lets the sun, drawn afterwards, outshine the rest.
void darkenToAQuarter()
{
    model_ResetRenderStates();
    // 0x40 of 0xFF is about a quarter, so a channel of 200 becomes 50.
    coverTarget(Ghw.GetStdMaterial(StdMaterial::Multiply), 0xFF404040, 0.5f);
}

void makeOpaque()
{
    // Adding black leaves the colours as they are, while its full alpha fills the target's alpha.
    // It comes last because the draws before it can leave other values there.
    coverTarget(water_Resources.quadMaterial, 0xFF000000, 0.1f);
}

} // namespace

void water_UpdateReflection(const ViewCamera& mainView, bool groundDrawn)
{
    // The ground test comes last because it may decode ground, which is wasted if the ground is
    // not drawn or there is no reflection to save.
    const bool hidden =
        groundDrawn && water_Resources.quality >= WaterQuality::Reflection && water_IsHiddenByGround(mainView);
    // Called even when nothing is hidden, so that an earlier frame's view is forgotten.
    water_NoteMainView(mainView, hidden);
    if (!hidden)
        water_RenderReflection(cam_State.pose);
}

void water_RenderReflection(const PosAngles& camera)
{
    const WaterResources& water = water_Resources;
    if (water.quality < WaterQuality::Reflection || env_Settings.waterHeight == 0 || !water.reflection)
        return;
    setUpMirroredView(camera, water.reflectionSize);
    const TerrainView terrain = terrainAboveWater();
    // Runs before the target is selected and the scene begins, with the same TerrainView that is
    // drawn lit further down.
    terrain_RenderView(terrain);

    Ghw.SetClearColor(env_State.fog.output);
    Ghw.SetClearDepth(kFarthestDepth);
    Ghw.SelectTarget(water.reflection, env_State.fog.output, kFarthestDepth);
    Ghw.BeginScene();
    gsys_SetViewport(0, 0, water.reflectionSize, water.reflectionSize);
    gsys_SetCameraEx(view_Volume.viewMatrix, fixed_ToFloat(view_Volume.fieldOfView), 1, kScreenAspect);

    model_ResetRenderStates();
    skydome_DrawView();
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque));
    terrain_RenderViewLit(terrain);
    model_ResetRenderStates(); // The ground leaves the lighting off.
    world_RenderReflected();
    if (water.quality == WaterQuality::RippledReflection)
        darkenToAQuarter();
    sky_DrawSun();
    gsys_DrawQueuedModels();
    gsys_DisableLighting();
    makeOpaque();

    Ghw.EndScene();
    Ghw.DeselectTarget(water.reflection);
}
