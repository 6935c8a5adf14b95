/*
 * Fills one HudInfo from the viewer's object, the session and settings globals, and the simulation
 * link. objcls_BuildItemDisplay clears the record and then runs the helpers, which write their own
 * groups of fields and leave the cleared defaults where there is no target, objective or weapon.
 * The record holds pointers and a text view, so it depends on the objects behind them staying
 * alive.
 */
#include "world/item_display.h"

#include "core/files/text_lookup.h"
#include "weapons/weapon_def.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/net_link.h"
#include "world/object_store.h"
#include "world/sim_link.h"
#include "world/unit_state.h"

namespace {

// The tests run in order of precedence: sitting beats prone, and prone beats crouching, whatever
// input bits are set together.
Stance stanceOf(const WorldObject& viewer)
{
    // A pilot sits in his cockpit.
    if (simlink_Sim().isGunship(viewer) || (viewer.unit && viewer.unit->flags.has(UnitFlag::Sitting)))
        return Stance::Sitting;
    if (viewer.input.has(InputBit::Prone))
        return Stance::Prone;
    return viewer.input.has(InputBit::Crouched) ? Stance::Crouching : Stance::Standing;
}

// On easy, alone, full health is this many times the item's hit points.
constexpr int kEasyHealthFactor = 3;

Fixed healthShare(const WorldObject& viewer)
{
    const int factor = game_Settings.difficulty == Difficulty::Easy && !net_Session.multiplayer ? kEasyHealthFactor : 1;
    // The floor of 1 keeps the division valid for a viewer without an item or with no hit points.
    // With 100 hit points on easy, alone, full is 300, so a health of 150 shows as one half.
    const int full = std::max(viewer.item ? viewer.item->hp * factor : 0, 1);
    return std::clamp(fixed_FromUnits(viewer.health) / full, 0, kFixedOne);
}

std::string_view describe(const WorldObject& target)
{
    std::string_view text;
    if (target.has(ObjectFlag::PlayerControlled))
        text = target.name;
    else if (target.item)
        text = text_Get("item", target.item->textId);
    // This catches a player without a name as well as a target without an item or text.
    return text.empty() ? text_Get("item", "text_default") : text;
}

void fillTarget(HudInfo& info, const WorldObject& viewer)
{
    const UnitState* unit = viewer.unit;
    info.targetFromUnit = unit && unit->target;
    // The unit's own target wins; the crosshair object counts only when the unit has none.
    info.target = info.targetFromUnit ? unit->target : viewer.soldier.crosshairObject;
    info.onTarget = unit && unit->flags.has(UnitFlag::OnTarget);
    info.outOfLimits = unit && unit->flags.has(UnitFlag::OutOfLimits);
    if (info.target)
        info.targetText = describe(*info.target);
}

void fillObjective(HudInfo& info)
{
    const WorldObject* objective = player_State.currentObjective;
    if (!objective)
        return;
    info.hasObjective = true;
    info.objectivePosition = objective->pose.position;
    const auto list = player_State.objectiveList();
    // An objective outside the list keeps the number 0, yet its position is still shown.
    if (const auto place = std::ranges::find(list, objective); place != list.end())
        info.objectiveNumber = int(place - list.begin()) + 1;
}

void fillWeapon(HudInfo& info, WorldObject& viewer)
{
    info.weaponSlot = viewer.weaponSlot;
    info.weaponCategory = viewer.weaponCategory;
    info.weapon = info.weaponSlot ? info.weaponSlot->weapon : nullptr;
    if (!info.weapon)
        return;
    const WeaponDef& weapon = *info.weapon;
    // Aboard a gunship the viewer's own category stays and selects which rounds to count;
    // otherwise the weapon's category replaces it.
    if (simlink_Sim().isGunship(viewer)) {
        info.ammunition = simlink_Sim().gunshipRoundsLeft(viewer, HeliWeapon(viewer.weaponCategory));
    } else {
        info.weaponCategory = weapon.category;
        // The pool counts units, not rounds: 90 units at 3 per round give 30. The floor of 1
        // guards against a zero divisor.
        info.ammunition = simlink_Sim().ammoPool(weapon.ammoClass, viewer) / std::max(weapon.unitsPerRound, 1);
    }
    info.clipRounds = weapon.clipSize < 0    ? -1
                      : weapon.clipSlot != 0 ? simlink_Sim().clip(weapon.clipSlot, viewer)
                                             : info.weaponSlot->clip;
    info.clipStyle = weapon.clipStyle;
}

} // namespace

void objcls_BuildItemDisplay(HudInfo& info, WorldObject& viewer)
{
    info = {};
    info.viewer = &viewer;
    info.stance = stanceOf(viewer);
    info.team = viewer.team;
    info.health = healthShare(viewer);
    // Vertical speed is left out. Adding 128 before the shift rounds to the nearest step: 383
    // gives 1 and 384 gives 2.
    const int speed = (geo_Length({viewer.velocity.x, viewer.velocity.y, 0}) + 128) >> 8;
    // Evaluated from left to right in integers, so the division comes last and loses the least: a
    // speed of 39 gives 11700 / 585 = 20.
    info.speed = 15 * 20 * speed / 585;
    info.startCountdown = netlink_Client().startCountdown();
    fillTarget(info, viewer);
    fillObjective(info);
    fillWeapon(info, viewer);
}
