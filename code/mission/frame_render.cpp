#include "mission/frame_render.h"

#include "app/game_state.h"
#include "audio/music.h"
#include "characters/player.h"
#include "characters/troop_controls.h"
#include "characters/wingman_menu.h"
#include "core/base/random.h"
#include "effects/scars.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/hud2d.h"
#include "graphics/viewport.h"
#include "hud/command_map/command_map.h"
#include "hud/hud.h"
#include "hud/overlays.h"
#include "hud/status_screen.h"
#include "mission/cinematic/cinematic.h"
#include "mission/script/runtime.h"
#include "models/dynamic_lights.h"
#include "models/material_setup.h"
#include "net/client/requests.h"
#include "net/provider.h"
#include "render/environment/celestial.h"
#include "render/environment/env_transitions.h"
#include "render/environment/water_cover.h"
#include "render/frame_passes.h"
#include "render/object_lighting.h"
#include "render/object_pass.h"
#include "render/scene.h"
#include "render/scope.h"
#include "render/shadows.h"
#include "render/view_volume.h"
#include "world/camera.h"
#include "world/game_settings.h"
#include "world/mission_header.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/world_markers.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double kSightZoom = 0.8;
constexpr int kOrbitShift = 21; // One turn around the dead player in 2048 frames.
constexpr float kBorderDepth = 0.9f;
constexpr int kCubeFaceSize = 256;
constexpr std::uint32_t kOpaque = 0xFF000000;

// The view shakes along each axis at its own rate, so that the motion never repeats in a simple pattern.
constexpr double kShakeRateX = 0.6666667;
constexpr double kShakeRateY = 0.5;
constexpr double kShakeRateZ = 0.35714287;

// A flash whitens the whole picture; a red or blue tint takes the other two channels away.
constexpr std::uint32_t kWhiteColour = 0x00FFFFFF;
constexpr std::uint32_t kRemoveGreenBlue = 0x000101;
constexpr std::uint32_t kRemoveRedGreen = 0x010100;

constexpr struct {
    Angle heading;
    Angle pitch;
} kCubeFaces[] = {{-kQuarterTurn, 0}, {kQuarterTurn, 0}, {0, kQuarterTurn}, {0, -kQuarterTurn}, {0, 0}, {kHalfTurn, 0}};

enum class Optics { None, Scope, Goggles };

// What is decided once, before anything is drawn.
struct FramePlan {
    bool cinematic = false;
    bool terrain = false;
    bool sky = false;
    bool sightZoom = false;
    Optics optics = Optics::None;
    bool viewWeapon = false;
};

// The camera went to circle the dead player, and owes one return to the chosen view.
bool deathCameraShown = false;

bool cameraFollows(const WorldObject& object, CameraMode mode)
{
    return cam_State.followed == &object && cam_State.mode == mode;
}

void chooseCamera(WorldObject& player)
{
    const bool dead = player.has(ObjectFlag::Dead);
    if (player.has(ObjectFlag::Indoors)) {
        if (dead) {
            cam_SetTarget(&player, CameraMode::Chase);
            deathCameraShown = true;
        }
    } else if (dead || gameloop_State.gameOver) {
        if (!cameraFollows(player, CameraMode::Chase))
            cam_SetTarget(&player, CameraMode::Chase);
        cam_State.chaseHeading = Angle(client_GetFramesInPlay() << kOrbitShift);
        deathCameraShown = true;
    } else if (std::exchange(deathCameraShown, false)) {
        cam_SetTarget(&player, cam_Options.startMode);
    } else if (net_Session.multiplayer && game_Settings.attributes.has(GameAttribute::FirstPersonOnly) &&
               !cameraFollows(player, CameraMode::FirstPerson)) {
        cam_SetTarget(&player, CameraMode::FirstPerson);
    }
}

FramePlan planFrame(WorldObject& player)
{
    Flags<RenderToggle>& toggles = gameloop_State.renderToggles;
    FramePlan plan{.cinematic = cine_IsPlaying(),
                   .terrain = !toggles.has(RenderToggle::HideTerrain),
                   .sky = !toggles.has(RenderToggle::HideSky)};
    if (mission_Header.flags.has(MissionFlag::NoTerrain))
        toggles.set(RenderToggle::HideTerrain);
    chooseCamera(player);

    const bool mayZoom = scope_IsViewAllowed();
    const bool scopeZoom = mayZoom && player_GetScopeZoom();
    plan.sightZoom = mayZoom && player_GetSightZoom();
    if (scopeZoom)
        plan.optics = Optics::Scope;
    else if (player_State.nightVision && cam_State.mode == CameraMode::FirstPerson)
        plan.optics = Optics::Goggles;
    plan.viewWeapon =
        cameraFollows(player, CameraMode::FirstPerson) && !scopeZoom && !plan.sightZoom && !player.mountedObject;
    return plan;
}

FixedVec3 shakeOffset(int shake)
{
    const int reach = shake >> 2;
    return {math_FloatToInt(std::sin(kShakeRateX * shake) * reach),
            math_FloatToInt(std::cos(kShakeRateY * shake) * reach),
            math_FloatToInt(std::sin(kShakeRateZ * shake) * reach)};
}

ViewCamera mainCamera(const FramePlan& plan)
{
    const Screen2D& screen = hud2d_Screen;
    const Fixed fieldOfView = env_State.fieldOfView.current;
    ViewCamera camera{.pose = cam_State.pose,
                      .screenWidth = screen.width,
                      .screenHeight = screen.height,
                      .clip = {screen.clipLeft, screen.clipTop, screen.clipRight, screen.clipBottom},
                      .fieldOfView = plan.sightZoom ? math_FloatToInt(fieldOfView * kSightZoom) : fieldOfView};
    camera.pose.position += shakeOffset(player_State.viewShake);
    return camera;
}

void renderIntoTextures(const FramePlan& plan, const ViewCamera& camera)
{
    if (!plan.cinematic)
        scene_RenderShadowsAndWater(camera, plan.terrain && plan.optics == Optics::None, plan.optics == Optics::None);
    else
        water_NoteMainView(camera, false); // A cinematic draws its ground in its own way.
    const FramePassScope optics(FramePass::Optics);
    if (plan.optics == Optics::Scope)
        scope_RenderZoomView();
    else if (plan.optics == Optics::Goggles)
        scope_RenderGoggleView();
}

// Sets the main camera's planes, draws what the frame's textures show from it, and makes it the view.
ViewCamera setUpMainView(const FramePlan& plan)
{
    const ViewCamera camera = mainCamera(plan);
    gsys_SetFarPlane(float(fixed_ToUnits(env_State.viewDistance.current) + 1));
    gsys_SetNearPlane(kDefaultNearPlane);
    renderIntoTextures(plan, camera);
    view_Setup(view_Volume, camera);
    scene_ApplyView();
    return camera;
}

void clearTo(std::uint32_t color)
{
    Ghw.SetClearColor(color);
    Ghw.Clear(nullptr, kClearAll);
}

void drawHud()
{
    const FramePassScope hud(FramePass::Hud);
    if (hud_Draw())
        wingman_DrawMenu();
}

bool hudIsWanted(const WorldObject& player)
{
    return cam_State.mode == CameraMode::FirstPerson && !player.has(ObjectFlag::Dead) && !gameloop_State.commandMapOpen;
}

void drawScopePicture()
{
    const FramePassScope optics(FramePass::Optics);
    clearTo(0);
    gsys_DisableLighting();
    scope_DrawOverlay();
    drawHud();
}

void drawGogglePicture(const WorldObject& player)
{
    const FramePassScope optics(FramePass::Optics);
    clearTo(0);
    gsys_DisableLighting();
    scope_DrawViewToScreen();
    if (hudIsWanted(player))
        drawHud();
}

void drawPlainView(const FramePlan& plan, const WorldObject& player)
{
    clearTo(env_State.fog.output);
    // With the ground in view, the sky goes in after it, behind all that is there by then, so that no pixel of it is
    // shaded where the weapon, the nearer objects or the ground stand in front.
    const bool skyBehindGround = plan.sky && plan.terrain;
    if (plan.sky && !skyBehindGround) {
        const FramePassScope sky(FramePass::Sky);
        scene_RenderSky();
    }
    if (plan.viewWeapon) {
        const FramePassScope weapon(FramePass::Weapon);
        player_DrawViewWeapon();
    }
    if (plan.terrain) {
        scene_ApplyView();
        world_DrawBeforeGround(view_Volume);
        scene_RenderMainLit(skyBehindGround);
    }
    scene_ApplyView();
    world_RenderView(view_Volume);
    gsys_DisableLighting();

    const FramePassScope hud(FramePass::Hud);
    if (plan.sightZoom)
        player_DrawScopeOverlay();
    if (hudIsWanted(player))
        drawHud();
    marker_DrawAll();
    objrender_DrawNameLabels();
}

void drawScreenTints()
{
    const std::uint32_t white = player_State.whiteFlash;
    const std::uint32_t red = player_State.redFlash;
    const std::uint32_t blue = player_State.blueFlash;
    if (white != 0)
        objrender_DrawScreenTint(white << 24 | kWhiteColour, TintMode::BlendToo);
    if (red != 0 && cam_State.mode != CameraMode::FlyBy)
        objrender_DrawScreenTint(0xFFFFFFFF - red / 2 * kRemoveGreenBlue, TintMode::Multiply);
    if (blue != 0)
        objrender_DrawScreenTint(0xFFFFFFFF - blue / 2 * kRemoveRedGreen, TintMode::Multiply);
}

// These two leave the scene open, or return false.
bool drawCinematic()
{
    cine_Render3D();
    if (Ghw.BeginScene() != GhwResult::Ok)
        return false;
    cine_RenderView();
    return true;
}

bool drawPlayerView(const FramePlan& plan, const WorldObject& player)
{
    if (plan.terrain)
        scene_RenderTerrain();
    if (Ghw.BeginScene() != GhwResult::Ok)
        return false;
    gsys_RefreshFog();
    scar_MarkBuffersDirty();
    hud2d_ResetClip(hud2d_Screen);
    dynlight_SetDeviceLights();
    dynlight_DisableAll();

    switch (plan.optics) {
    case Optics::Scope: drawScopePicture(); break;
    case Optics::Goggles: drawGogglePicture(player); break;
    case Optics::None: drawPlainView(plan, player); break;
    }
    const FramePassScope hud(FramePass::Hud);
    drawScreenTints();
    sky_DrawSunDazzle();
    return true;
}

void drawScreenBorder()
{
    const int right = hud2d_Screen.width - 1;
    const int bottom = hud2d_Screen.height - 1;
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque), kIgnoreDepth);
    Ghw.SetDrawColor(0);
    Ghw.SetDrawDepth(kBorderDepth);
    Ghw.MoveTo(0, 0);
    Ghw.LineTo(right, 0);
    Ghw.LineTo(right, bottom);
    Ghw.LineTo(0, bottom);
    Ghw.LineTo(0, 0);
}

void finishFrame()
{
    const FramePassScope hud(FramePass::Hud);
    net_DrawUnknownPacketCounts();
    drawScreenBorder();
    gsys_ResetStats();
    cine_Draw2D();
    if (gameloop_State.commandMapOpen)
        cmap_RunFrame(hud2d_Screen);
    overlay_Draw(hud2d_Screen);
    Ghw.EndScene();
    {
        const FramePassScope present(FramePass::Present);
        gameloop_Present();
    }
    if (std::exchange(gameloop_State.firstRender, false))
        state_Loop.discardRender = true;
}

void clearMuzzleFlashes()
{
    for (const ObjectArray* array : {&obj_Store.characters, &obj_Store.items})
        for (WorldObject& object : *array)
            object.flags.clear({ObjectFlag::PrimaryFlash, ObjectFlag::SecondaryFlash});
}

} // namespace

void gameloop_Render()
{
    if (!gameloop_State.paused)
        music_Update();
    if (net_Session.isMultiplayerHost() && (!net_Session.hostPlays || gameloop_State.statusScreen))
        server_DrawStatus();
    else
        gameloop_RenderWorld();
    clearMuzzleFlashes();
    ++gameloop_State.renderFrame;
    gameloop_State.renderedSincePump = true;
}

void gameloop_RenderWorld()
{
    if (Ghw.CheckDevice() != GhwResult::Ok || !player_State.object)
        return;
    WorldObject& player = *player_State.object;
    const FramePlan plan = planFrame(player);
    wac_UpdateSound();
    env_ApplyFog();
    cam_Update();

    if (!plan.cinematic)
        scene_OfferHeldGroundTextures(); // Those of the player's view, painted while the mission was loading.
    setUpMainView(plan);
    if (plan.cinematic ? drawCinematic() : drawPlayerView(plan, player))
        finishFrame();
    if (!plan.cinematic)
        scene_ReleaseHeldGroundTextures();
}

namespace {

// What drawing a frame moves on besides the device and the caches: the camera, the random sequences, the view that the
// pump's effects test against, when each object is next tested against the hills, the shadows' turns and the HUD's
// memory of what it showed.
struct DrawingTrace {
    RandomGenerators generators;
    CameraState camera;
    ViewVolume view;
    std::vector<std::uint8_t> hillTests;
};

DrawingTrace holdDrawingTrace()
{
    DrawingTrace trace{.generators = math_SaveGenerators(), .camera = cam_State, .view = view_Volume};
    for (const WorldObject& object : obj_Store.block)
        trace.hillTests.push_back(object.occlusionRecheck);
    shadow_HoldSchedule();
    return trace;
}

void putBackDrawingTrace(const DrawingTrace& trace)
{
    math_RestoreGenerators(trace.generators);
    cam_State = trace.camera;
    view_Volume = trace.view;
    // Most slots were never used and take no memory; writing their value back unchanged would give each page of them.
    for (size_t index = 0; index < trace.hillTests.size(); ++index) {
        if (std::uint8_t& recheck = obj_Store.block[index].occlusionRecheck; recheck != trace.hillTests[index])
            recheck = trace.hillTests[index];
    }
    shadow_ResumeSchedule();
    hud_ResetDrawing();
}

} // namespace

// Draws what the first frames will show, into the back buffer and no further, while the loading screen still stands:
// the device builds its programs for the states they use, and the ground paints the tile textures and shapes the
// cells around both the player and the opening cinematic's camera, so that the first frames shown cost no more than
// those after them. The player's view goes first, so that the cinematic's cells are the newest and stay in the cache,
// and its ground's textures are then held out of the cinematic's way, for the frame after a skip. Nothing it leaves
// behind may change a picture: the camera and what else drawing moves on are put back. These views count as the
// level's first frames, so that the environment cube, which a level draws in its first two, is drawn behind the
// loading screen as well.
void gameloop_WarmUpViews()
{
    if (Ghw.CheckDevice() != GhwResult::Ok || !player_State.object)
        return;
    WorldObject& player = *player_State.object;
    const DrawingTrace trace = holdDrawingTrace();
    FramePlan plan = planFrame(player);
    const bool cinematic = std::exchange(plan.cinematic, false);
    env_ApplyFog();
    cam_Update();
    const ViewCamera camera = setUpMainView(plan);
    if (drawPlayerView(plan, player))
        Ghw.EndScene();
    if (cinematic) {
        if (cine_HasCamera())
            scene_HoldGroundTextures(); // So that a player who skips the cinematic finds them painted.
        view_Setup(view_Volume, camera);
        scene_ApplyView();
        if (drawCinematic())
            Ghw.EndScene();
    }
    putBackDrawingTrace(trace);
}

void gameloop_SetupWorldView(int face)
{
    view_Setup(view_Volume, {.pose = {.heading = kCubeFaces[face].heading, .pitch = kCubeFaces[face].pitch},
                             .screenWidth = kCubeFaceSize,
                             .screenHeight = kCubeFaceSize,
                             .clip = {0, 0, kCubeFaceSize - 1, kCubeFaceSize - 1},
                             .fieldOfView = fixed_FromUnits(90)});
    Ghw.SetClearDepth(kFarthestDepth);
    clearTo(env_State.fog.output | kOpaque);
    scene_RenderTerrainPlain();
    if (Ghw.BeginScene() != GhwResult::Ok)
        return;
    scene_RenderSky();
    scene_RenderLitNoShadow();
    model_ResetRenderStates();
    gsys_DrawScreenTint(kCubeFaceSize, kCubeFaceSize);
    sky_DrawSun();
    sky_DrawGlareFixed();
    gsys_DrawQueuedModels();
    Ghw.EndScene();
}

void gameloop_Present()
{
    Ghw.Present();
}
