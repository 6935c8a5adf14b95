/*
 * Carries out trigger actions that change objects, picked by group, by area or by id. The three
 * selecting functions check the action's kind and pass their objects to trig_ApplyActionToObject.
 * There the sub-kind names the effect and argument2 is its value, and the change goes to the unit
 * state, to the pilot or to the object itself, as far as the object has them. Group actions that
 * set an alert also change the state of the side.
 */
#include "world/object_ops.h"

#include "characters/ai/ai_block.h"
#include "characters/ai/state_machine.h"
#include "world/movement.h"
#include "world/object_effects.h"
#include "world/object_search.h"
#include "world/sides.h"
#include "world/sim_link.h"
#include "world/trigger_tables.h"

namespace {

constexpr int kYellowAlertPumps = 60 * kPumpsPerSecond;
constexpr UnitFlags kClearedWithStationary{0x20000u};
constexpr int kWholePercent = 100;
constexpr int kDegreesPerTurn = 360;
constexpr int kSpareAngleSteps = 256; // The spare angle is kept in 256ths of a turn.
constexpr int kFullAccuracy = 100;    // A unit this accurate aims at its normal speed.
constexpr double kMillisecondsPerSecond = 1000;

// By sub-kind. Most of these bits are only kept, for saved games and scripts.
constexpr struct {
    int effect;
    std::uint32_t unitFlag;
} kSwitches[] = {
    {2, 0x2},    {3, 0x10},      {4, 0x20},    {14, 0x100},   {15, 0x1},     {16, 0x200},   {17, 0x400},
    {18, 0x800}, {19, 0x200000}, {20, 0x8000}, {21, 0x10000}, {23, 0x40000}, {24, 0x80000}, {25, 0x100000},
};

// Gives nothing for other effects, which lets callers tell them from a change of alert.
std::optional<AlertLevel> alertOf(ObjectEffect effect)
{
    switch (effect) {
    case ObjectEffect::AlertRed: return AlertLevel::Red;
    case ObjectEffect::AlertYellow: return AlertLevel::Yellow;
    case ObjectEffect::AlertGreen: return AlertLevel::Green;
    default: return std::nullopt;
    }
}

// Effects that are not handled here are ignored, as the same action also goes to the pilot and the
// object.
void changeUnit(UnitState& unit, ObjectEffect effect, int value)
{
    // A listed effect sets its bit for a nonzero value and clears it for zero.
    for (const auto& entry : kSwitches)
        if (entry.effect == int(effect))
            unit.flags.set(UnitFlags(entry.unitFlag), value != 0);
    // Keeps the present alert unless the effect is one of the three alerts.
    unit.alert = alertOf(effect).value_or(unit.alert);

    switch (effect) {
    case ObjectEffect::SpareValue: unit.spare.values[0] = value; break;
    case ObjectEffect::ViewHalfAngle:
        // Degrees become a 16.16 fraction of a turn: 90 gives 16384. The product is 64-bit because
        // it passes 32 bits from 32768 degrees on.
        unit.viewHalfAngle = int(std::int64_t(value) * kFixedOne / kDegreesPerTurn);
        break;
    case ObjectEffect::Accuracy:
        // The factor is inverse to the accuracy: 50 gives 2.0 and 200 gives 0.5. Zero would divide
        // by zero, so it changes nothing.
        if (value != 0)
            unit.speedFactor = fixed_FromUnits(kFullAccuracy) / value;
        break;
    case ObjectEffect::Alertness: unit.alertness = Fixed(std::int64_t(value) * kFixedOne / kWholePercent); break;
    case ObjectEffect::FirstTimer: unit.timers[0] = value * kPumpsPerSecond; break;
    case ObjectEffect::SecondTimer: unit.timers[1] = value * kPumpsPerSecond; break;
    case ObjectEffect::FourthTimer: unit.timers[3] = value * kPumpsPerSecond; break;
    // 90 degrees are stored as 64.
    case ObjectEffect::SpareAngle: unit.spare.angle = value * kSpareAngleSteps / kDegreesPerTurn; break;
    // Clears the bit whatever the value is.
    case ObjectEffect::Stationary: unit.flags.clear(kClearedWithStationary); break;
    case ObjectEffect::AlertYellow: unit.alertTimer = kYellowAlertPumps; break;
    default: break;
    }
}

// The ramp runs from end to end in the action's time, 16.16 seconds; no time at all takes one pump.
void startRamp(AIBlock& pilot, const TrigAction& action)
{
    // Ramps are numbered from 1, and a number outside the block's ramps is ignored.
    const int number = action.argument2;
    if (number < 1 || number > std::ssize(pilot.ramps))
        return;
    AIRamp& ramp = pilot.ramps[number - 1];
    // Another value keeps the ramp's present direction, but its step is still replaced below.
    if (action.argument3 >= -1 && action.argument3 <= 1)
        ramp.direction = action.argument3;
    const double pumps = action.argument4 / double(kFixedOne) * kMillisecondsPerSecond / kPumpMilliseconds;
    // The step is the share of the full range covered in a pump, so 100 pumps give about 655 of
    // 65536. The minimum of 1 keeps a very long ramp moving.
    ramp.step = pumps > 0 ? std::max(math_FloatToInt(kFixedOne / pumps), 1) : kFixedOne;
}

// Skills, orders, speeds and alerts are posted to the pilot as messages, while waypoint height and
// ramps are written straight into its block.
void instructPilot(AIBlock& pilot, const TrigAction& action)
{
    const auto effect = ObjectEffect(action.subKind);
    const int value = action.argument2;
    const auto post = [&pilot](AIMessageType type, int argument) {
        simlink_Sim().postAiMessage({.type = type, .block = &pilot, .value = argument});
    };
    // Posted in addition to the alert level that changeUnit stores in the unit.
    if (const std::optional<AlertLevel> alert = alertOf(effect))
        post(AIMSG_ALERT, int(*alert));

    switch (effect) {
    case ObjectEffect::FlightSkill: post(AIMSG_FLIGHT_SKILL, value); break;
    case ObjectEffect::AimSkill: post(AIMSG_AIM_SKILL, value); break;
    case ObjectEffect::Order: post(AIMSG_ORDER, value); break;
    case ObjectEffect::CombatSpeed: post(AIMSG_COMBAT_SPEED, value); break;
    case ObjectEffect::PatrolSpeed: post(AIMSG_PATROL_SPEED, value); break;
    case ObjectEffect::Target: simlink_Sim().setNoTarget(pilot, value); break;
    case ObjectEffect::UseWaypointHeight: pilot.useWaypointHeight = true; break;
    case ObjectEffect::IgnoreWaypointHeight: pilot.useWaypointHeight = false; break;
    case ObjectEffect::StartRamp: startRamp(pilot, action); break;
    default: break;
    }
}

// Switching on replaces just the main think function. Switching off restores both functions from
// the item, and an object without an item keeps what it has.
void setSquadControl(WorldObject& object, bool on)
{
    if (on) {
        object.think = simlink_Sim().soldierThink0;
    } else if (object.item) {
        object.think = object.item->think;
        object.subStepThink = object.item->subStepThink;
    }
}

} // namespace

// An object may have both a unit and an AI block, in which case both receive the effect.
void trig_ApplyActionToObject(const TrigAction& action, WorldObject& object)
{
    const auto effect = ObjectEffect(action.subKind);
    const int value = action.argument2;
    if (object.unit)
        changeUnit(*object.unit, effect, value);
    if (object.aiBlock)
        instructPilot(*object.aiBlock, action);
    // Other objects are skipped here; a pilot is handed its target in instructPilot.
    if (effect == ObjectEffect::Target && object.think == simlink_Sim().soldierThink1)
        obj_SetTargetById(object, value);
    if (effect == ObjectEffect::SquadControl)
        setSquadControl(object, value != 0);
}

void trig_ApplyActionToGroup(const TrigAction& action)
{
    const int group = action.argument1;
    // Zero stands for no effect and no group, so such an action does nothing.
    if (action.kind != TrigActionKind::AffectGroup || action.subKind == 0 || group == 0)
        return;
    obj_ForEachOfGroup(group, [&action](WorldObject& object) { trig_ApplyActionToObject(action, object); });
    // The members have been changed by now; this adds the state of the whole group, for the three
    // alerts alone.
    switch (ObjectEffect(action.subKind)) {
    case ObjectEffect::AlertGreen: side_ResetState(group); break;
    case ObjectEffect::AlertYellow: side_SetStateOne(group); break;
    case ObjectEffect::AlertRed: side_SetDefeated(group); break;
    default: break;
    }
}

// Argument2 is still the effect's value, so the area takes the others: x from argument1 to
// argument3 and y from argument4 to argument5, edges included. A pair in the wrong order matches
// nothing. Height is not looked at, and the search covers characters alone.
void trig_ApplyActionInArea(const TrigAction& action)
{
    if (action.kind != TrigActionKind::AffectTeam2InArea && action.kind != TrigActionKind::AffectTeam1InArea)
        return;
    const int team = action.kind == TrigActionKind::AffectTeam2InArea ? 2 : 1;
    for (WorldObject& character : obj_Store.characters) {
        const FixedVec3& at = character.pose.position;
        if (character.inUse() && character.team == team && at.x >= action.argument1 && at.x <= action.argument3 &&
            at.y >= action.argument4 && at.y <= action.argument5)
            trig_ApplyActionToObject(action, character);
    }
}

void trig_ApplyActionToId(const TrigAction& action)
{
    if (action.kind != TrigActionKind::AffectObject)
        return;
    // An id that finds no object is passed over silently.
    if (WorldObject* object = obj_FindById(action.argument1))
        trig_ApplyActionToObject(action, *object);
}
