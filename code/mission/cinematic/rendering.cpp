// Shows the world through the cinematic's cameras, and draws its bars and its fade.

#include "graphics/brelk/ghw.h"
#include "graphics/hud2d.h"
#include "graphics/viewport.h"
#include "mission/cinematic/cinematic.h"
#include "mission/cinematic/timeline.h"
#include "models/dynamic_lights.h"
#include "render/environment/env_transitions.h"
#include "render/environment/water_reflection.h"
#include "render/object_pass.h"
#include "render/scene.h"
#include "render/shadows.h"
#include "render/view_volume.h"
#include "world/camera.h"

#include <utility>

namespace {

// The size in pixels of the texture that holds the second view of a dissolve.
constexpr GhwRect kTargetArea{0, 0, 512, 256};

// Fills the shared view_Volume, which later passes read. The last call before a pass therefore
// decides what that pass shows.
void setUpView(const CineCameraRecord& place, const GhwRect& area, Fixed fieldOfView)
{
    // The clip bounds are inclusive, hence the 1 taken from the right and bottom edges.
    view_Setup(view_Volume, {.pose = place,
                             .screenWidth = area.width(),
                             .screenHeight = area.height(),
                             .clip = {area.x1, area.y1, area.x2 - 1, area.y2 - 1},
                             .fieldOfView = fieldOfView});
}

void cine_RenderFromSlot(const CineView& view, const GhwRect& area)
{
    setUpView(cine_State.cameras[view.camera], area, view.fieldOfView);
    scene_ApplyView();
    if (shadow_IsEnabled())
        shadow_SortCasters();
    scene_RenderTerrain();
}

// How much the dissolve's small picture is stretched on the screen.
GhwPointF targetStretch()
{
    // With a viewport of 1024 by 768 the picture is 1024 by 576, so the stretch is 2 across and
    // 2.25 down. The target pass hands it to the scene calls, because the target has not the shape
    // of the picture.
    const GhwRectF& picture = cine_State.picture;
    return {(picture.x2 - picture.x1) / kTargetArea.width(), (picture.y2 - picture.y1) / kTargetArea.height()};
}

enum class Surface { Screen, Target };

// Draws the world from view_Volume as it stands, so cine_RenderFromSlot must have run for the
// wanted view first.
void cine_RenderPass(Surface surface)
{
    gsys_RefreshFog();
    hud2d_ResetClip(hud2d_Screen);
    dynlight_SetDeviceLights();
    dynlight_DisableAll();

    // Only the screen is cleared here. The target gets the same fog colour and depth through
    // SelectTarget.
    if (surface == Surface::Screen) {
        Ghw.SetClearColor(env_State.fog.output);
        Ghw.SetClearDepth(kFarthestDepth);
        Ghw.Clear(nullptr, kClearAll);
        scene_RenderSky();
        scene_RenderSecondaryLit();
        scene_ApplyView();
        world_RenderView(view_Volume);
        // Opens the viewport to the whole screen again after the world has been drawn.
        gsys_SetViewport(0, 0, hud2d_Screen.width, hud2d_Screen.height);
    } else {
        const auto [scaleX, scaleY] = targetStretch();
        scene_RenderSkyCamera(scaleX, scaleY);
        scene_RenderViewLit(scaleX, scaleY);
        scene_ApplyView(scaleX, scaleY);
        world_RenderView(view_Volume);
    }
    gsys_DisableLighting();
}

void prepareGroundAhead()
{
    // Starts at 1 to pass over kGameCamera, and takes only cameras whose place was set in this
    // tick, as cine_TickEvents clears the marks.
    for (int camera = 1; camera < kCineCameras; ++camera) {
        const CineState::Lookahead& ahead = cine_State.lookaheads[camera];
        if (!ahead.moved)
            continue;
        setUpView(ahead.place, cine_State.viewport, cine_State.primary.fieldOfView);
        scene_RenderTerrainBase();
    }
}

void renderSecondaryView()
{
    // The terrain is made ready before the target is selected, and the pass runs in a scene of its
    // own that is closed before the target is let go.
    cine_RenderFromSlot(cine_State.secondary, kTargetArea);
    Ghw.SelectTarget(cine_State.dissolve.target, env_State.fog.output, kFarthestDepth);
    Ghw.BeginScene();
    cine_RenderPass(Surface::Target);
    Ghw.EndScene();
    Ghw.DeselectTarget(cine_State.dissolve.target);
}

void drawBars(float opacity)
{
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), kIgnoreDepth);
    // Colour 0 is black, so the opacity alone decides how much shows through.
    Ghw.SetDrawColor(cine_WithOpacity(0, opacity));
    Ghw.DrawQuad({}, cine_State.topBar);
    Ghw.DrawQuad({}, cine_State.bottomBar);
}

void drawFade()
{
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), kOverlayFlags);
    Ghw.SetDrawColor(cine_WithOpacity(cine_State.fade.colour, cine_State.fade.amount));
    // Covers the 16:9 picture and leaves the bars as they are.
    Ghw.DrawQuad({}, cine_State.picture);
}

} // namespace

void cine_CreateRenderTarget()
{
    cine_State.dissolve.target = Ghw.CreateTarget(kTargetArea.width(), kTargetArea.height());
    cine_State.dissolve.material = Ghw.CreateMaterial(nullptr, kTexturedFading);
}

void cine_ReleaseRenderTarget()
{
    // The pointer is cleared as it is taken, so a second call finds null and does nothing.
    if (GTarget* target = std::exchange(cine_State.dissolve.target, nullptr))
        Ghw.ReleaseTarget(target);
}

void cine_SetupViewport()
{
    const GhwRect viewport = cine_State.viewport = Ghw.GetViewport();
    // The height that 16:9 leaves over is split in two: 1024 by 768 leaves 768 - 576 = 192, which
    // is 96 rows for each bar. A 16:9 viewport gives bars of no height.
    const int bar = (viewport.height() - viewport.width() * 9 / 16) >> 1;
    const auto rows = [&](int top, int bottom) {
        return GhwRectF{float(viewport.x1), float(top), float(viewport.x2), float(bottom)};
    };
    cine_State.picture = rows(viewport.y1 + bar, viewport.y2 - bar);
    cine_State.topBar = rows(viewport.y1, viewport.y1 + bar);
    cine_State.bottomBar = rows(viewport.y2 - bar, viewport.y2);
}

void cine_Render3D()
{
    if (!cine_IsPlaying())
        return;
    // Slot 0 follows the game's camera afresh in each frame, so a view on kGameCamera shows what
    // the player's camera sees.
    cine_State.cameras[kGameCamera] = cam_State.pose;
    scene_LightTerrain();
    prepareGroundAhead();
    if (cine_State.dissolve.on)
        renderSecondaryView();

    water_RenderReflection(cine_State.cameras[cine_State.primary.camera]);
    env_ApplyFog();
    scene_SetupLights();
    scene_RenderShadowsOnly();
    // The primary view must come last: the look-ahead and the dissolve have overwritten
    // view_Volume, and cine_RenderView later draws from what is left there.
    cine_RenderFromSlot(cine_State.primary, cine_State.viewport);
}

void cine_RenderView()
{
    if (cine_IsPlaying() && !cine_State.worldHidden)
        cine_RenderPass(Surface::Screen);
}

void cine_Draw2D()
{
    if (!cine_IsPlaying())
        return;
    // Events are drawn in order of their start, so a later one lies over an earlier one. The bars
    // and then the fade go on top of them.
    for (const auto& event : cine_State.events)
        if (event->isLiveAt(cine_State.tick))
            event->draw();
    // While a letterbox event runs, its opacity takes the place of the full bars.
    if (cine_State.bars.fading)
        drawBars(cine_State.bars.opacity);
    else if (cine_State.bars.shown)
        drawBars(1);
    if (cine_State.fade.on)
        drawFade();
    cine_State.drawn2D = true;
}
