/*
 * Draws the flat parts of the HUD from what hud_Info and hud_Layout hold at that moment.
 * hud_DrawElements is the way in; it draws the sights first, then the weapon group, prompts, debug
 * marks, health and team, most behind a condition of their own. World points are projected to
 * pixels, which the boxed labels take directly, while pictures and lines need projectToVirtual.
 * hud_Info must be filled before the call, and one frame may call twice, so drawing here must not
 * use up state.
 */
#include "hud/elements.h"

#include "app/glue.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/text_lookup.h"
#include "core/settings/switches.h"
#include "graphics/hud2d.h"
#include "graphics/ui_palette.h"
#include "hud/debug_marks.h"
#include "hud/hud.h"
#include "hud/hud_defs.h"
#include "hud/projection.h"
#include "hud/weapon_displays.h"
#include "mission/game_fonts.h"
#include "models/model_object.h"
#include "render/scope.h"
#include "weapons/weapon_def.h"
#include "world/character_hooks.h"
#include "world/game_settings.h"
#include "world/local_player.h"
#include "world/model_points.h"
#include "world/object_store.h"

namespace {

constexpr int kFieldOfFireCategory = 5;
constexpr Fixed kPromptRange = fixed_FromUnits(3);
constexpr Fixed kUseRange = kFixedOne;
constexpr std::string_view kPromptLabels[] = {"attach", "control", "UseGun"};

bool targetIsFriendly()
{
    return hud_Info.target && hud_Info.target->team == hud_Info.team;
}

ScreenMark projectToVirtual(const FixedVec3& position)
{
    ScreenMark mark = hud_ProjectWorldPoint(position);
    hud2d_FromScreen(hud2d_Screen, mark.x, mark.y);
    return mark;
}

void drawTargetMarker()
{
    const HudResources& hud = hud_Resources;
    if (!hud.lockIcon.material || !hud_Info.target || !hud_Info.targetFromUnit)
        return;
    const ScreenMark mark = projectToVirtual(obj_GetTargetPoint(*hud_Info.target));
    const bool friendly = targetIsFriendly();
    // Red wins over the rest: a friendly target is red even when it is on target. Grey is left for
    // other targets that are in view but not on target.
    const std::uint32_t colour = friendly || mark.offView ? kUiRed : hud_Info.onTarget ? ui_HudColor : kUiGrey;
    hud_DrawCenteredPicture(mark.x, mark.y,
                            friendly && hud.friendlyLockIcon.material ? hud.friendlyLockIcon : hud.lockIcon, colour);
}

// A friendly target that comes from the unit does not redden the crosshair, since drawTargetMarker
// deals with that one. Being out of limits is tested before being out of view, so grey takes the
// place of that red.
std::uint32_t crosshairColour(const ScreenMark& aim)
{
    if (targetIsFriendly() && !hud_Info.targetFromUnit)
        return kUiRed;
    return hud_Info.outOfLimits ? kUiGrey : aim.offView ? kUiRed : kUiWhite;
}

void drawSights(WorldObject& viewer)
{
    if (!hud_Info.weapon || !hud_Shows(HudElement::Crosshair))
        return;
    drawTargetMarker();

    const ScreenMark aim = projectToVirtual(glue_GetObjectViewPoint(viewer, AimReach::Far, Viewpoint::FirstPerson));
    // When a scope view is allowed the crosshair is left out, but the red cross below can still
    // appear.
    if (!scope_IsViewAllowed())
        hud_DrawCenteredPicture(aim.x, aim.y, hud_Info.weapon->crosshair, crosshairColour(aim));
    if (targetIsFriendly() && !game_Settings.attributes.has(GameAttribute::NoFriendlyWarning)) {
        hud2d_DrawLinePrim(hud2d_Screen, aim.x - 8, aim.y - 10, aim.x + 8, aim.y + 10, kUiRed);
        hud2d_DrawLinePrim(hud2d_Screen, aim.x - 8, aim.y + 10, aim.x + 8, aim.y - 10, kUiRed);
    }
    if (hud_Info.weaponCategory == kFieldOfFireCategory)
        hud_DrawFireArcBox(obj_BuildMatrix(viewer), *hud_Info.weapon);
}

void drawPointPrompts(WorldObject& object, const WorldObject& viewer)
{
    for (const ModelUserPoint& point : object.model->points) {
        for (std::string_view label : kPromptLabels) {
            if (!str_EqualNoCase(point.name, label))
                continue;
            const FixedVec3 position =
                model_GetAttachMatrix(obj_UpdateMatrix(object), object, point, *object.model).translation;
            // At half a unit the label is green, at 2 units red, and beyond 3 there is none.
            const Fixed distance = math_ApproxDistPoints(position, viewer.pose.position);
            const std::uint32_t colour = distance <= kUseRange ? kUiGreen : kUiRed;
            if (distance <= kPromptRange)
                hud_DrawBoxedLabel(hud_ProjectWorldPoint(position), label, colour, colour);
        }
    }
}

void drawMountPrompts(const WorldObject& viewer)
{
    for (WorldObject* object : viewer.neighbours) {
        // Both parts are needed: an object with a user but without these attributes still shows
        // its prompts.
        const bool manned =
            object->user && obj_HasAttribute(*object, {ItemAttribute::EmplacedWeapon, ItemAttribute::PlayerControl});
        if (object->item && object->model && !manned)
            drawPointPrompts(*object, viewer);
    }
}

void drawHealthBar(const WorldObject& viewer)
{
    auto [x, y] = hud_Layout.healthBar;
    auto [width, height] = hud_Layout.healthBarSize;
    hud2d_ToScreen(hud2d_Screen, x, y);
    hud2d_ToScreen(hud2d_Screen, width, height);
    // The health in hud_Info is a fixed-point share of the full bar: at one half, a bar 200 pixels
    // wide is filled for 100.
    const int length = fixed_Mul(width, hud_Info.health);

    hud2d_DrawBox(hud2d_Screen, x, y, x + width, y + height, ui_HudColor);
    if (length > 0)
        hud2d_FillBox(hud2d_Screen, x + 1, y + 1, x + length, y + height - 1, ui_HudColor);
    // Centred near the middle of the filled part, not of the whole bar, so the text moves left as
    // health falls.
    text_DrawCentered(gameloop_Fonts.small, x - 3 + (length + 1) / 2, y + height + 3,
                      text_Get("hud", "Hud_Malfunction"), ui_HudColor);
    const int lift = std::max(15, text_GetCharHeight('H', gameloop_Fonts.small));
    text_DrawLeft(gameloop_Fonts.small, x, y - lift, str_Format("HP: %d", viewer.health), ui_HudColor);
}

void drawTeamLabel()
{
    constexpr std::string_view kKeys[] = {"strcli19", "strcli05", "strcli06", "strcli17", "strcli18"};
    // The cast turns a negative team into a huge number, so one test catches both ends of the
    // range: team 1 gets strcli05, while teams -1 and 5 get strcli01.
    const std::string_view key = unsigned(hud_Info.team) < std::size(kKeys) ? kKeys[hud_Info.team] : "strcli01";
    text_DrawLeftVirtual(gameloop_Fonts.small, hud_Layout.teamLabel.x, hud_Layout.teamLabel.y, text_Get("client", key),
                         ui_HudColor);
}

} // namespace

void hud_DrawElements(WorldObject& viewer)
{
    drawSights(viewer);
    if (hud_Shows(HudElement::WeaponGroup))
        hud_DrawWeaponGroup();
    if (player_State.zoom == 0)
        drawMountPrompts(viewer);
    if (main_Switches.extraHudElements) {
        hud_DrawDebugPoints();
        hud_DrawDebugTargetArrows();
    }
    if (hud_Shows(HudElement::HealthBar))
        drawHealthBar(viewer);
    if (hud_Shows(HudElement::TeamLabel))
        drawTeamLabel();
}
