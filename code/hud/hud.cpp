/*
 * Draws the player's HUD for one frame. hud_Draw clears hud_Info, leaves early when nothing is to
 * be shown, sets the projection and has glue_DrawItemInfo fill hud_Info; the other drawing has to
 * wait for this, as it reads that record. The 3D models come first, with a camera and near plane
 * of their own, then the flat elements and texts. In the cockpit view the instruments follow, and
 * elements and texts are drawn again over them. hud_ResetDrawing forgets the state kept between
 * frames.
 */
#include "hud/hud.h"

#include "app/glue.h"
#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "core/input/command_switches.h"
#include "core/input/message_lines.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/hud2d.h"
#include "graphics/ui_palette.h"
#include "graphics/viewport.h"
#include "hud/elements.h"
#include "hud/hud_defs.h"
#include "hud/mini_map.h"
#include "hud/overlays.h"
#include "hud/player_blips.h"
#include "hud/projection.h"
#include "hud/weapon_displays.h"
#include "mission/game_fonts.h"
#include "models/model_draw.h"
#include "models/model_object.h"
#include "render/object_lighting.h"
#include "render/scene.h"
#include "render/view_volume.h"
#include "weapons/ammo_pools.h"
#include "weapons/gunship/farp.h"
#include "world/camera.h"
#include "world/draw_support.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/object_update.h"
#include "world/play_state.h"
#include "world/player_options.h"

#include <utility>

HudInfo hud_Info;

namespace {

// At this distance and field of view, the view reaches one unit to either side of a model's origin.
constexpr float kModelFieldOfView = 45;
// This is 1 / tan(22.5 degrees), from half the field of view.
constexpr float kModelDistance = 2.414215f;
constexpr float kModelNearPlane = 0.05f;

constexpr int kFirstPowerClass = 13;
constexpr int kPowerRunningOut = 40;
constexpr int kShownMessageLines = 3;

std::uint32_t lastFrame = 0;

// In front of the camera, and facing it.
Mat4 modelPlacement()
{
    Mat4 matrix = gsys_CameraMatrix;
    // Row 3 is the position and row 2 the direction of view. Negating rows 0 and 2 together makes
    // a half turn about the up axis; negating just one would mirror the model.
    matrix.setRow(3, matrix.row(3) + matrix.row(2) * kModelDistance);
    matrix.setRow(0, matrix.row(0) * -1.0f);
    matrix.setRow(2, matrix.row(2) * -1.0f);
    return matrix;
}

void drawModel(const ModelObject& model, const Mat4& placement)
{
    if (model.renderModels.empty())
        return;
    const RenderModel& part = model.renderModels.front();
    model_Draw(part, drawtype_FillNodes(part, placement));
    // Drawn at once rather than left in the queue, because drawPowerIcons changes the viewport for
    // each model.
    gsys_DrawQueuedModels();
}

bool showsPower(int amount)
{
    constexpr int kVisiblePhases = 0x18;
    // Below 40 the icon blinks: the two bits of the mask are both clear for 8 frames out of 32,
    // and it shows for the other 24.
    return amount != 0 && (amount >= kPowerRunningOut || obj_FrameCounter() & kVisiblePhases);
}

// In cells of a tenth of the view, down the middle of its left edge.
void drawPowerIcons(const WorldObject& player, const Mat4& placement)
{
    constexpr int kFirstRow = 4;
    constexpr int kRows = 4;
    const int width = view_Volume.clipWidth / 10;
    const int height = view_Volume.clipHeight / 10;
    // Counts the icons drawn, so those left out leave no gap. The sixth icon, cell 5, goes to
    // column 1 and row 5.
    int cell = 0;
    for (int power = 0; power < kPowerIcons; ++power) {
        const ModelObject* model = hud_Resources.models[1 + power];
        if (!model || !showsPower(weapon_GetPlayerAmmoPool(kFirstPowerClass + power, player)))
            continue;
        gsys_SetViewportNear(view_Volume.clip.x1 + cell / kRows * width,
                             view_Volume.clip.y1 + (kFirstRow + cell % kRows) * height, width, height);
        drawModel(*model, placement);
        ++cell;
    }
}

void drawModels(const WorldObject& player)
{
    const ModelObject* model = hud_Resources.models[0];
    if (!model || !profile_Options.viewFlags.has(PlayerViewFlag::FirstPersonModels) || !hud_Info.weaponSlot)
        return;
    const float nearPlane = gsys_SetNearPlane(kModelNearPlane);
    gsys_SetViewportNear(view_Volume.clip.x1, view_Volume.clip.y1, view_Volume.clipWidth, view_Volume.clipHeight);
    gsys_SetCamera(view_Volume.viewMatrix, kModelFieldOfView);
    // Comes after gsys_SetCamera, since the placement is built from the camera matrix.
    const Mat4 placement = modelPlacement();

    obj_SetHealthRegisters();
    glue_SelectLightSlot(player);
    objrender_LightObject(player);
    drawModel(*model, placement);
    drawPowerIcons(player, placement);

    // Undoes the changes above, so that later drawing does not inherit this near plane, camera and
    // lighting.
    gsys_SetNearPlane(nearPlane);
    scene_ApplyView();
    gsys_DisableLighting();
}

void drawMissionTitle()
{
    const std::string_view title = text_GetMissionInfo("info", "title");
    if (hud_Shows(HudElement::MissionTitle) && !title.empty())
        text_DrawRightVirtual(gameloop_Fonts.small, hud_Layout.title.x, hud_Layout.title.y,
                              str_Format("%s: %s", text_Get("hud", "hud_mission"), title), ui_HudColor);
}

void drawMessageLines()
{
    const auto draw = [](const MessageList& list, int x, int y) {
        hud2d_ToScreen(hud2d_Screen, x, y);
        overlay_DrawNewestLines(msg_ShownLines(list, kShownMessageLines), x, y);
    };
    draw(msg_Lists.chatDisplay, 12, 698);
    // The timed message's box lies over the top of the screen for a few seconds; the lines wait below it.
    constexpr int kTopGap = 6;
    // With a box that ends at 40 the lines start at 46, without one at 6.
    draw(msg_Lists.messageDisplay, 524, overlay_MessageBoxBottom().value_or(0) + kTopGap);
}

void drawTargetDisplay(const MfdCorners& corners, const GTarget* target)
{
    if (!target)
        return;
    Ghw.SetMaterial(hud_Resources.plainMaterial, NOCHECKDEPTH | NOCULL);
    Ghw.SetTargetTexture(target, 0);
    gsys_DrawFan(corners);
}

void drawCockpitDisplays(const WorldObject& player)
{
    const HudResources& hud = hud_Resources;
    if (!profile_Options.viewFlags.has(PlayerViewFlag::FirstPersonModels) || cam_State.mode == CameraMode::Chase)
        return;
    // The corners of the displays are relative to the player, so his matrix has to be set before
    // they are drawn.
    gsys_SetWorldMatrix(math_FixedToD3DMatrix(obj_BuildMatrix(player)));
    if (hud_BlinkerShowsElement(HudBlinker::Displays))
        drawTargetDisplay(hud.displays[0], hud.targets[1]);
    drawTargetDisplay(hud.displays[2], hud.targets[2]);
    if (hud.displayPicture) {
        Ghw.SetMaterial(hud.displayPicture, NOCHECKDEPTH | NOCULL);
        gsys_DrawFan(hud.displays[3]);
    }
}

void drawInstruments(WorldObject& player)
{
    drawCockpitDisplays(player);
    if (hud_BlinkerShowsElement(HudBlinker::MiniMap) && hud_Shows(HudElement::MiniMap))
        hud_DrawSpinMap(hud_Layout.miniMap, true);
    hud_DrawElements(player); // Once more, to lie over the map.
}

} // namespace

bool hud_Draw()
{
    // Cleared before the early returns, so that a frame without a HUD leaves no pointers to old
    // objects here.
    hud_Info = {};
    if (gameloop_State.gameOver || farp_DrawMenu() || player_State.whiteFlash != 0)
        return false;
    const std::uint32_t frame = gameloop_State.frameCounter;
    // Blinkers run by frames, not by calls: if the last count was at frame 100 and this is 103,
    // they go down by 3. The return above leaves lastFrame alone, so skipped frames are made up
    // for here.
    hud_CountBlinkersDown(int(frame - std::exchange(lastFrame, frame)));

    if (!player_State.object)
        return false;
    WorldObject& player = *player_State.object;
    hud_SetProjection(player.pose.position);
    glue_DrawItemInfo(hud_Info, player);
    if (!hud_IsVisible())
        return false;

    drawModels(player);
    hud_DrawElements(player);
    drawMissionTitle();
    drawMessageLines();
    if (profile_Options.viewFlags.has(PlayerViewFlag::Cockpit))
        drawInstruments(player);
    if (cmd_Switches.friendlyTags != 0)
        hud_DrawNameTags();
    // Repeated so that title and messages lie over the instruments and name tags.
    drawMissionTitle();
    drawMessageLines();
    hud_ClearTrackedObjects();
    return true;
}

void hud_ResetDrawing()
{
    hud_Info = {};
    lastFrame = 0;
    hud_ResetWeaponDisplays();
    hud_ClearTrackedObjects();
}
