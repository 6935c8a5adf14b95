/*
 * Draws aids for tuning targeting on top of the HUD. hud_DrawDebugPoints works for the HUD's
 * viewer: it asks his hook for an aim, labels what a sensor with that aim finds, and then labels
 * the points of four aiming modes. hud_DrawDebugTargetArrows goes through the stored characters
 * instead. Both read hud_Info, which must be filled, with a viewer, before they are called.
 */
#include "hud/debug_marks.h"

#include "app/glue.h"
#include "core/base/format.h"
#include "graphics/ui_palette.h"
#include "hud/hud.h"
#include "hud/projection.h"
#include "world/camera.h"
#include "world/character_hooks.h"
#include "world/line_of_sight.h"
#include "world/object_store.h"
#include "world/unit_state.h"

namespace {

constexpr std::uint32_t kLookPointColour = 0x00FFFF00;
constexpr std::uint32_t kAimPointColour = 0xFF80FF80;
constexpr std::uint32_t kHookPointColour = 0xFF8080FF;

// Indented, so that labels on one spot can be told apart.
constexpr std::string_view kPointLabels[] = {"0", "_1", "__2", "___3"};

// A point outside the view is labelled in red instead of its own colour.
void labelPoint(const FixedVec3& position, std::string_view text, std::uint32_t colour)
{
    const ScreenMark mark = hud_ProjectWorldPoint(position);
    colour = mark.offView ? kUiRed : colour;
    hud_DrawBoxedLabel(mark, text, colour, colour);
}

void labelCandidates(WorldObject& player, const PosAngles& aim)
{
    SensorRecord sensor{
        .pose = aim,
        .owner = &player,
        .flags = {SensorFlag::VisualCone, SensorFlag::AnyTeam, SensorFlag::Visual, SensorFlag::Characters,
                  SensorFlag::Items, SensorFlag::Decorations},
        .visualRange = fixed_FromUnits(2000),
        .visualHalfAngle = std::uint32_t(angle_FromDegrees(25)),
        .team = player.team,
    };
    std::array<WorldObject*, 8> found{};
    sensor_Scan(sensor, found);
    // The first null ends the list, and the array limits it to eight objects.
    for (int i = 0; i < std::ssize(found) && found[i]; ++i) {
        labelPoint(obj_GetTargetPoint(*found[i]), str_Format("T%1d", i), ui_HudColor);
        labelPoint(obj_GetLookPoint(*found[i]), str_Format("L%1d", i), kLookPointColour);
    }
}

void labelAimPoints(WorldObject& player)
{
    for (int mode = 0; mode < std::ssize(kPointLabels); ++mode) {
        // Mode 2 gives reach 1 and viewpoint 0, mode 3 gives reach 1 and viewpoint 1, so the four
        // modes cover each pairing once.
        const FixedVec3 aim = glue_GetObjectViewPoint(player, AimReach(mode / 2), Viewpoint(mode % 2));
        hud_DrawBoxedLabel(hud_ProjectWorldPoint(aim), kPointLabels[mode], ui_HudColor, kAimPointColour);

        // Starts from the player's own pose, which is what gets labelled if the hook leaves it
        // unchanged.
        PosAngles queried = player.pose;
        glue_CallHudHook(player, mode, &queried, nullptr);
        hud_DrawBoxedLabel(hud_ProjectWorldPoint(queried.position), kPointLabels[mode], kHookPointColour,
                           kHookPointColour);
    }
}

bool cameraSees(const WorldObject& object, const FixedVec3& point)
{
    return los_CanSee(hud_Info.viewer, &object, cam_State.pose.position, point);
}

} // namespace

void hud_DrawDebugPoints()
{
    WorldObject& player = *hud_Info.viewer;
    const PosAngles* lastAim = glue_CallHudHook(player, 0, nullptr, nullptr);
    if (!lastAim)
        return;
    // Copied, so the aim stays the same whatever the calls below do to the hook's record.
    const PosAngles aim = *lastAim;
    labelCandidates(player, aim);
    if (hud_Info.weapon)
        hud_DrawFireArcBox(math_BuildObjectMatrix(aim), *hud_Info.weapon);
    labelAimPoints(player);
}

void hud_DrawDebugTargetArrows()
{
    for (WorldObject& soldier : obj_Store.characters) {
        WorldObject* target = soldier.unit ? soldier.unit->target : nullptr;
        if (!soldier.flags.any() || soldier.has(ObjectFlag::Dead) || !target || target == &soldier)
            continue;
        const FixedVec3 from = obj_GetLookPoint(soldier);
        const FixedVec3 to = obj_GetTargetPoint(*target);
        // One visible end is enough, so an arrow may lead out of sight.
        if (cameraSees(soldier, from) || cameraSees(*target, to))
            hud_DrawWorldArrow(from, to, soldier.team == hud_Info.team ? kUiLightBlue : kUiRed, 0);
    }
}
