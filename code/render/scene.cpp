/*
 * Puts the parts of the world renderer in the order they need: short calls into the terrain,
 * shadow, sky, water and light modules set a level up, tick it, draw it and free it. A frame first
 * fills its textures (shadows, the water's reflection, the environment cube), then prepares the
 * terrain of a view, and then draws ground, sky and shadows inside a scene. The draws take their
 * camera from view_Volume, so that must be set up before them. The one thing kept here between
 * calls is a count of the cube faces drawn.
 */
#include "render/scene.h"

#include "core/input/command_switches.h"
#include "effects/wakes.h"
#include "graphics/gsys.h"
#include "graphics/viewport.h"
#include "models/dynamic_lights.h"
#include "models/env_cube.h"
#include "models/material_setup.h"
#include "render/environment/env_transitions.h"
#include "render/environment/sky_dome.h"
#include "render/environment/water.h"
#include "render/environment/water_reflection.h"
#include "render/frame_passes.h"
#include "render/object_lighting.h"
#include "render/shadows.h"
#include "render/terrain/lod_cache.h"
#include "render/terrain/terrain_draw.h"
#include "render/terrain/terrain_loader.h"
#include "render/terrain/terrain_marks.h"
#include "render/terrain/tile_textures.h"
#include "render/view_volume.h"
#include "world/camera.h"
#include "world/game_link.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/terrain/terrain_query.h"
#include "world/terrain/tile_data.h"
#include "world/world_object.h"

#include <utility>

namespace {

// The order is the numbering that scene_LoadPart takes: Terrain is 0 and MapIcon is 4. Moving an
// entry changes what a caller's number loads.
enum class LevelPart { Terrain, Shadows, Sky, Lights, MapIcon };

constexpr int kCubeFaces = 6;

// The cube is drawn twice over: the first time, the ground's textures are not all there yet.
constexpr int kCubeFacesWanted = 2 * kCubeFaces;

// Goes 0, 6, 12 and then rests, unless captureQuality keeps the cube being drawn.
int cubeFacesDrawn = 0;

TerrainView viewToTheFog()
{
    TerrainView view = scene_TerrainView();
    view.farDistance = float(fixed_ToUnits(env_State.viewDistance.current));
    return view;
}

// Shared by scene_RenderTerrainPlain, which prepares the terrain, and scene_RenderLitNoShadow,
// which draws it, so that both ask for the same coarse ground.
TerrainView coarseView()
{
    TerrainView view = scene_TerrainView();
    view.detailScale = 0.1f;
    view.foliage = false;
    return view;
}

void drawGround(const TerrainView& view, float scaleX = 1, float scaleY = 1)
{
    scene_ApplyView(scaleX, scaleY);
    objrender_SetupSunLight();
    gsys_EnableFog();
    terrain_RenderViewLit(view);
}

void drawShadows()
{
    const FramePassScope shadows(FramePass::Shadows);
    if (shadow_IsEnabled())
        shadow_RenderAll();
}

// Squeezes each channel into a narrow band, about 25 to 89: 255 becomes 63.75 + 25.5, so 89, and
// 102 becomes 51. No channel can spill into the next, and the top byte comes out as 0.
std::uint32_t throughGoggles(std::uint32_t colour)
{
    std::uint32_t result = 0;
    for (const int shift : {16, 8, 0})
        result |= std::uint32_t(math_FloatToInt((colour >> shift & 0xFF) * 0.25 + 25.5)) << shift;
    return result;
}

FixedVec3 cameraAxis(Axis axis, Fixed length)
{
    // A row of the world-to-camera rotation is that camera axis in world space, so scaling the row
    // gives a world offset of the wanted length along it.
    const auto& row = view_Volume.worldToCamera.rotation[int(axis)];
    return {math_MulRotation(length, row[0]), math_MulRotation(length, row[1]), math_MulRotation(length, row[2])};
}

} // namespace

void scene_ResetLevel()
{
    terrain_ResetMarks();
    if (shadow_IsEnabled())
        shadow_Reset();
    dynlight_Reset();
}

void scene_CreateRenderTargets()
{
    terrain_CreateTargets();
    if (shadow_IsEnabled())
        shadow_CreateTargets();
}

void scene_CreateDeviceObjects()
{
    terrain_CreateGeometry();
    if (shadow_IsEnabled())
        shadow_RestoreDeviceObjects();
    skydome_RestoreDeviceObjects();
    // Comes after the dome's objects are restored, and takes the height from the environment as it
    // stands now.
    scene_SetSkyHeight(env_State.skyHeight.current);
}

void scene_LoadPart(int part)
{
    // A number outside 0 to 4 matches no case and loads nothing.
    switch (LevelPart(part)) {
    case LevelPart::Terrain: terrain_Load(); break;
    case LevelPart::Shadows:
        if (shadow_IsEnabled())
            shadow_CreateRampTexture();
        break;
    case LevelPart::Sky: skydome_LoadMaps(); break;
    case LevelPart::Lights: dynlight_Init(); break;
    case LevelPart::MapIcon: terrain_LoadMapIcon(); break;
    }
}

void scene_InitEnvironment()
{
    env_StartLevel();
    gamelink_Game().loadScripts();
    // Settles last, so that anything the scripts have set in the environment is taken in.
    env_Settle();
}

void scene_FreeLevelObjects()
{
    dynlight_Shutdown();
    skydome_ReleaseMaps();
    terrain_ReleaseTextures();
}

void scene_ReleaseDeviceObjects()
{
    skydome_Release();
    shadow_ReleaseDeviceObjects(); // A device reset makes them whether or not shadows are on.
    terrain_ReleaseGeometry();
}

void scene_ReleaseRenderTargets()
{
    if (shadow_IsEnabled())
        shadow_ReleaseTargets();
    terrain_ReleaseTargets();
}

void scene_FreeTerrain()
{
    terrain_Free();
    gamelink_Game().freeScripts();
}

void scene_Tick()
{
    gamelink_Game().tickScripts();
    env_Tick();
    dynlight_Tick();
}

void scene_RenderShadowsAndWater(const ViewCamera& mainView, bool groundDrawn, bool onlyViewWithShadows)
{
    // Dynamic lights are on for everything from here, except while scene_SetupLights draws the
    // cube.
    dynlight_SetDisabled(false);
    if (shadow_IsEnabled())
        shadow_SortCasters();
    if (onlyViewWithShadows)
        shadow_NoteOnlyView(mainView);
    // The casters are sorted and the only view is noted by now, as this call prepares the frame's
    // shadows. The reflection has a pass of its own, which starts when the shadows' pass has
    // ended.
    scene_RenderShadowsOnly();
    {
        const FramePassScope reflection(FramePass::Reflection);
        water_UpdateReflection(mainView, groundDrawn);
    }
    scene_SetupLights();
    scene_LightTerrain();
}

void scene_LightTerrain()
{
    const std::uint32_t sky = env_State.sky.output;
    terrain_SetLightColours(env_State.sun.output, objrender_IsNightVisionView() ? throughGoggles(sky) : sky);
}

void scene_RenderShadowsOnly()
{
    // The object whose eyes the camera has is not drawn, but it does cast a shadow.
    const FramePassScope shadows(FramePass::Shadows);
    // With no followed object, the shadow code treats it like the others. It is put back straight
    // afterwards, since the rest of the frame still has to leave it out.
    WorldObject* followed = std::exchange(cam_State.followed, nullptr);
    shadow_PrepareFrame(shadow_IsEnabled());
    cam_State.followed = followed;
}

void scene_SetupLights()
{
    // Two calls bring the count to 12 and end the work; captureQuality has the cube drawn at every
    // call. Without hardware transform and lighting, or without a player to stand at, the call
    // does nothing.
    const bool wanted = cmd_Switches.captureQuality || cubeFacesDrawn < kCubeFacesWanted;
    if (!wanted || !gsys_Caps.hardwareTransformAndLighting || !player_State.object)
        return;
    // One unit below the player's position.
    const Vec3 eye = math_FixedToD3DVector(geo_Raised(player_State.object->pose.position, -kFixedOne));
    const FramePassScope cube(FramePass::EnvCube);
    const bool lightsWereOff = dynlight_IsDisabled();
    // The cube outlasts the moment, so passing dynamic lights stay out of it. The earlier setting
    // comes back below, because this can be called with the lights already off.
    dynlight_SetDisabled(true);
    for (int face = 0; face < kCubeFaces; ++face)
        gsys_RenderEnvCube(eye, [](const Mat4&, int next) { gamelink_Game().drawEnvironmentFace(next); });
    dynlight_SetDisabled(lightsWereOff);
    // Counted only once the faces are drawn, so a call that returns early for want of a player
    // uses up none of the 12.
    cubeFacesDrawn += kCubeFaces;
}

void scene_ResetEnvCubeCounter()
{
    cubeFacesDrawn = 0;
}

TerrainView scene_TerrainView()
{
    return {.viewMatrix = view_Volume.viewMatrix,
            .camera = math_FixedToD3DVector(view_Volume.pose.position),
            .foliage = true};
}

void scene_ApplyView(float scaleX, float scaleY)
{
    const ViewVolume& view = view_Volume;
    gsys_SetViewport(view.clip.x1, view.clip.y1, view.clipWidth, view.clipHeight);
    gsys_SetCameraEx(view.viewMatrix, fixed_ToFloat(view.fieldOfView), scaleX, scaleY);
}

void scene_RenderTerrain()
{
    terrain_RenderView(viewToTheFog());
}

void scene_RenderTerrainBase()
{
    terrain_PrefetchView(viewToTheFog());
}

void scene_RenderTerrainPlain()
{
    terrain_RenderView(coarseView());
}

void scene_HoldGroundTextures()
{
    // The draw list belongs to the view prepared last, so this must run before another view is
    // prepared.
    terrain_HoldTileTextures(terrain_GetDrawList());
}

void scene_OfferHeldGroundTextures()
{
    terrain_OfferHeldTiles();
}

void scene_ReleaseHeldGroundTextures()
{
    terrain_ReleaseHeldTiles();
}

void scene_RenderSky()
{
    scene_RenderSkyCamera(1, 1);
}

void scene_RenderSkyCamera(float scaleX, float scaleY)
{
    model_ResetRenderStates();
    scene_ApplyView(scaleX, scaleY);
    skydome_DrawView();
}

void scene_RenderMainLit(bool skyBehind)
{
    {
        // The inner block ends the ground's pass before the sky's begins, as passes must not
        // overlap.
        const FramePassScope ground(FramePass::Ground);
        drawGround(scene_TerrainView());
    }
    if (skyBehind) {
        const FramePassScope sky(FramePass::Sky);
        // The ground has left its own render states and fog behind, so the states and the view are
        // set anew for the dome.
        model_ResetRenderStates();
        scene_ApplyView();
        skydome_DrawBehind();
    }
    drawShadows();
}

void scene_RenderSecondaryLit()
{
    scene_RenderViewLit(1, 1);
}

void scene_RenderViewLit(float scaleX, float scaleY)
{
    TerrainView view = scene_TerrainView();
    // Only these views ask for nearFoliage; the main view's ground is drawn without it.
    view.nearFoliage = true;
    drawGround(view, scaleX, scaleY);
    drawShadows();
}

void scene_RenderLitNoShadow()
{
    drawGround(coarseView());
}

void scene_RenderWater(bool fromBelow)
{
    water_Render(fromBelow);
}

void scene_AddTerrainMark(Fixed x, Fixed y, int impactKind)
{
    terrain_AddMarkByImpact(x, y, impactKind);
}

void scene_AddTerrainMarkSized(Fixed x, Fixed y, int impactKind, Fixed halfExtent)
{
    terrain_AddMarkSized(x, y, impactKind, halfExtent);
}

void scene_InvalidateTerrainArea(const FixedVec3& low, const FixedVec3& high)
{
    terrain_InvalidateArea(low, high);
}

void scene_AddWake(Fixed x, Fixed y, float strength)
{
    wake_Add(x, y, strength);
}

void scene_SetSkyHeight(Fixed height)
{
    skydome_SetHeight(fixed_ToFloat(height));
}

void scene_GetSurfaceInfo(Fixed x, Fixed y, Fixed& slopeX, Fixed& slopeY)
{
    terrain_GetSurfaceInfo(x, y, slopeX, slopeY);
}

bool scene_LineOfSight(const FixedVec3& start, const FixedVec3& end, FixedVec3* hit)
{
    return terrain_LineOfSight(start, end, hit);
}

bool scene_TestSegmentFromSky(const FixedVec3& start, const FixedVec3& end)
{
    return terrain_IntersectSegment(start, end);
}

bool scene_TestSegmentStub(const FixedVec3&, const FixedVec3&)
{
    return true;
}

bool scene_IsVisibleFromCamera(const FixedVec3& point, Fixed height)
{
    const FixedVec3& eye = view_Volume.pose.position;
    const FixedVec3 top = geo_Raised(point, height);
    // Three points stand for the whole thing: its top, and two points half a height down the
    // camera's Z axis and a full height to either side along its X axis. For a height of 2 they
    // lie 1 below the top and 2 from the middle.
    const FixedVec3 middle = top - cameraAxis(Axis::Z, height / 2);
    const FixedVec3 ahead = cameraAxis(Axis::X, height);
    // One clear line is enough, and the later ones are then not tested. Something hidden at all
    // three points counts as unseen, even if a part between them shows.
    return terrain_TestSegment(eye, top) || terrain_TestSegment(eye, middle - ahead) ||
           terrain_TestSegment(eye, middle + ahead);
}

void scene_GetJoinPairStub(std::int32_t& first, std::int32_t& second)
{
    first = second = 0;
}
