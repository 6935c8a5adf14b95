/*
 * Answers whether one trigger condition holds at the moment. trig_EvalCondition goes by category:
 * group and object tests read recorded event bits and current strength, player tests read input,
 * HUD and dialogue, and the remaining categories look at events, mission flags and settings.
 * actionsLeft belongs to the caller and is passed down only to the player tests. A category or
 * test that is not handled counts as false.
 */
#include "mission/triggers.h"

#include "core/input/command_queue.h"
#include "hud/hud_defs.h"
#include "mission/dialogue.h"
#include "weapons/gunship/farp.h"
#include "world/event_bits.h"
#include "world/game_settings.h"
#include "world/local_player.h"
#include "world/object_ops.h"
#include "world/play_state.h"
#include "world/world_object.h"

namespace {

// The tests that stand for one bit of the player's actions.
constexpr struct {
    // Compared as a plain number. testPlayer searches this table before its switch, so a test
    // listed here never reaches the cases there.
    int test;
    int bit;
} kActionTests[] = {
    {19, 26}, {20, 27}, {21, 28}, {22, 10}, {23, 11}, {24, 12}, {25, 13}, {28, 29}, {29, 14}, {30, 15},
};

constexpr int kActionBits = 32;
constexpr int kFirstHighActionBit = 15;
constexpr int kHudSwitchedOn = 0x1;

bool testGroup(const TrigCondition& condition)
{
    const int group = condition.argument1;
    const int value = condition.argument2;
    const SideRecord* side = side_Get(group);
    // Without a record every test fails, Dead and Unharmed included, so Dead is not simply the
    // opposite of Alive here.
    if (!side)
        return false;

    switch (condition.test) {
    case TrigTest::SawGroup: return trig_Bits.saw.groupToGroup.test(group, value);
    case TrigTest::TargetedGroup: return trig_Bits.targeted.groupToGroup.test(group, value);
    case TrigTest::HitGroup: return trig_Bits.hit.groupToGroup.test(group, value);
    // The objectByGroup tables take the object first, so the arguments change places.
    case TrigTest::SawObject: return trig_Bits.saw.objectByGroup.test(value, group);
    case TrigTest::TargetedObject: return trig_Bits.targeted.objectByGroup.test(value, group);
    case TrigTest::HitObject: return trig_Bits.hit.objectByGroup.test(value, group);
    case TrigTest::ReachedNode: return trig_Bits.groupRoutes.test(group, trig_RouteColumn(value, condition.argument3));
    case TrigTest::RedAlert: return side->state == AlertLevel::Red;
    case TrigTest::YellowAlert: return side->state == AlertLevel::Yellow;
    case TrigTest::Dead: return side->living < 1;
    case TrigTest::Alive: return side->living > 0;
    // With 10 in total and 7 living, LostAtLeast holds for values up to 3 and HasAtLeast for
    // values up to 7.
    case TrigTest::LostAtLeast: return side->total - side->living >= value;
    case TrigTest::HasAtLeast: return side->living >= value;
    // Counts heads and not wounds; a group with no members at all is both Unharmed and Dead.
    case TrigTest::Unharmed: return side->total == side->living;
    case TrigTest::InArea: return obj_GroupInMarkerArea(condition);
    case TrigTest::CarriesGroup: return obj_GroupCarriesGroup(group, value);
    default: return false;
    }
}

bool testObject(const TrigCondition& condition)
{
    const int id = condition.argument1;
    const int value = condition.argument2;

    switch (condition.test) {
    case TrigTest::SawGroup: return trig_Bits.saw.objectToGroup.test(id, value);
    case TrigTest::TargetedGroup: return trig_Bits.targeted.objectToGroup.test(id, value);
    case TrigTest::HitGroup: return trig_Bits.hit.objectToGroup.test(id, value);
    case TrigTest::SawObject: return trig_Bits.saw.objectToObject.test(id, value);
    case TrigTest::TargetedObject: return trig_Bits.targeted.objectToObject.test(id, value);
    case TrigTest::HitObject: return trig_Bits.hit.objectToObject.test(id, value);
    case TrigTest::ReachedNode: return trig_Bits.objectRoutes.test(id, trig_RouteColumn(value, condition.argument3));
    case TrigTest::RedAlert: return obj_CheckAIState(id, int(AlertLevel::Red));
    case TrigTest::YellowAlert: return obj_CheckAIState(id, int(AlertLevel::Yellow));
    case TrigTest::Dead: return !obj_IsAliveById(id);
    case TrigTest::Alive: return obj_IsAliveById(id);
    // For a single object these two tests measure health instead of numbers.
    case TrigTest::LostAtLeast: return obj_HealthDownBy(id, value);
    case TrigTest::HasAtLeast: return obj_HealthAtLeast(id, value);
    case TrigTest::Unharmed: return obj_IsFullHealth(id);
    case TrigTest::InArea: return obj_InMarkerArea(condition);
    case TrigTest::CarriesGroup: return obj_CarriesGroupById(id, value);
    default: return false;
    }
}

bool consumeAction(int bit, std::uint32_t& actionsLeft)
{
    // The range test comes first because a shift by a negative count, or by 32 or more, is
    // undefined. Whether the action is on is read from cmd_Input.actions, not from actionsLeft.
    if (bit < 0 || bit >= kActionBits || !(cmd_Input.actions.bits >> bit & 1))
        return false;
    actionsLeft ^= 1u << bit;
    return true;
}

bool testPlayer(const TrigCondition& condition, std::uint32_t& actionsLeft)
{
    for (const auto& [test, bit] : kActionTests) {
        // A match ends the search whether or not the action is on. Test 22, for example, asks for
        // bit 10.
        if (int(condition.test) == test)
            return consumeAction(bit, actionsLeft);
    }
    const WorldObject* player = player_State.object;
    switch (condition.test) {
    // The player may be missing or have no unit; either way the answer is false.
    case TrigTest::HostileToAll: return player && player->unit && player->unit->flags.has(UnitFlag::HostileToAll);
    case TrigTest::HudModeOff: return !(hud_ModeByte() & kHudSwitchedOn);
    case TrigTest::HudModeOn: return hud_ModeByte() & kHudSwitchedOn;
    case TrigTest::BeingServiced: return farp_IsServicingPlayer();
    case TrigTest::PlayerAction: return consumeAction(condition.argument1, actionsLeft);
    // The argument is an offset from bit 15: 1 means bit 16, 16 means the last bit, 31, and 17 is
    // turned away by consumeAction.
    case TrigTest::HighPlayerAction: return consumeAction(condition.argument1 + kFirstHighActionBit, actionsLeft);
    case TrigTest::DialogueIdle: return !dlg_IsActive(condition.argument1);
    case TrigTest::DialogueFinished: return dlg_HasFinished(condition.argument1);
    default: return false;
    }
}

bool hasFired(int index)
{
    const std::vector<TrigEvent>& events = trig_State.events;
    // An event that has fired but still counts down does not hold yet: with fireCountdown at 3 the
    // answer is false until it reaches 0. A negative index becomes huge in the cast and fails the
    // size check.
    return std::size_t(index) < events.size() && events[index].fired && events[index].fireCountdown == 0;
}

} // namespace

bool trig_EvalCondition(const TrigCondition& condition, std::uint32_t& actionsLeft)
{
    switch (condition.category) {
    case TrigCategory::Group: return testGroup(condition);
    case TrigCategory::Object: return testObject(condition);
    case TrigCategory::EventFired: return hasFired(condition.argument1);
    // Wrapped to 32 flags in the same way as when setMissionFlag writes them.
    case TrigCategory::MissionFlag: return gameloop_State.missionFlags >> (condition.argument1 & 31) & 1;
    case TrigCategory::LoadParity: return trig_State.loadParity;
    case TrigCategory::SinglePlayerOption:
        // Fails in multiplayer whatever the settings say.
        return !net_Session.multiplayer && !game_Settings.attributes.has(GameAttribute::TriggerOption);
    case TrigCategory::Player: return testPlayer(condition, actionsLeft);
    default: return false;
    }
}
