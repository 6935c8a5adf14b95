/*
 * Supplies the condition words of the mission script, in the same kind of table as the actions;
 * each gives 1 when it holds and 0 when it does not. The timing words set wac_Store.ticks against
 * the tick at which a rule last passed, and find that rule from the number of the one running now.
 */
#include "mission/script/script_sound.h"
#include "mission/script/store.h"
#include "world/doors.h"
#include "world/local_player.h"
#include "world/object_ops.h"
#include "world/object_search.h"
#include "world/sides.h"

#include <functional>
#include <optional>

namespace {

using Args = const WordArguments&;

// The ticks since a rule last passed, if it has.
std::optional<int> ageOfRule(int rule)
{
    if (rule < 0 || rule >= kMostRules || wac_Store.ruleTimes[rule] == kNeverFired)
        return std::nullopt;
    return wac_Store.ticks - wac_Store.ruleTimes[rule];
}

ScriptCell previous(Args)
{
    return ageOfRule(wac_Store.rule - 1).has_value();
}

ScriptCell chain(Args a)
{
    // True only when the rule before this one passed exactly a[0] ticks ago; a rule that has not
    // passed equals no number.
    return ageOfRule(wac_Store.rule - 1) == a[0];
}

ScriptCell link(Args a)
{
    const int rule = wac_Store.rule + a[0];
    return rule >= 1 && ageOfRule(rule) == a[1];
}

ScriptCell elapse(Args a)
{
    // A rule that has not passed yet holds at once, as a[0] - a[0] is 0. With 100, an age of 40
    // gives -60 and does not hold.
    return ageOfRule(wac_Store.rule).value_or(a[0]) - a[0] >= 0;
}

ScriptCell never(Args)
{
    return !ageOfRule(wac_Store.rule);
}

ScriptCell past(Args a)
{
    return wac_Store.ticks - a[0] >= 0;
}

ScriptCell oneIn(Args a)
{
    // Sets the low 16 bits of the draw against a share of their range: with 4, values up to 0x3FFF
    // pass, which is one in four. 0 and 1 pass every time.
    return std::uint64_t(wac_Random() << 16) * std::uint32_t(a[0]) <= UINT32_MAX;
}

ScriptCell outside(Args)
{
    return player_State.object && !player_State.object->indoorRefs.front();
}

template <typename Comparison>
ScriptCell compare(Args a)
{
    return Comparison()(a[0], a[1]);
}

ScriptCell groupDead(Args a)
{
    const SideRecord* side = side_Get(a[0]);
    // An unknown side is neither dead nor alive.
    return side && side->living < 1;
}

ScriptCell groupAlive(Args a)
{
    const SideRecord* side = side_Get(a[0]);
    return side && side->living > 0;
}

ScriptCell doorOpen(Args a)
{
    // Only the first door found in the group is asked.
    const WorldObject* building = obj_FindFirst({&obj_Store.decorations}, [&](const WorldObject& object) {
        return object.group == a[0] && object.periodicHook == objtype_DoorPeriodic;
    });
    return building && door_IsOpen(*building);
}

constexpr ScriptWord kConditions[] = {
    {"previous", 0, previous},
    {"chain", 1, chain},
    {"link", 2, link},
    {"elapse", 1, elapse},
    {"never", 0, never},
    {"past", 1, past},
    {"random", 1, oneIn},
    {"outside", 0, outside},
    {"location", 1, [](Args a) -> ScriptCell { return player_State.location == a[0]; }},
    {"true", 1, [](Args a) -> ScriptCell { return a[0] != 0; }},
    {"false", 1, [](Args a) -> ScriptCell { return a[0] == 0; }},
    {"eq", 2, compare<std::equal_to<>>},
    {"ne", 2, compare<std::not_equal_to<>>},
    {"lt", 2, compare<std::less<>>},
    {"gt", 2, compare<std::greater<>>},
    {"le", 2, compare<std::less_equal<>>},
    {"ge", 2, compare<std::greater_equal<>>},
    {"waveready", 0, [](Args) -> ScriptCell { return !wac_IsSoundPlaying(); }},
    {"groupdead", 1, groupDead},
    {"groupalive", 1, groupAlive},
    {"ssndead", 1, [](Args a) -> ScriptCell { return !obj_IsAliveById(a[0]); }},
    {"ssnalive", 1, [](Args a) -> ScriptCell { return obj_IsAliveById(a[0]); }},
    {"dooropen", 1, doorOpen},
};

} // namespace

std::span<const ScriptWord> wac_Conditions()
{
    return kConditions;
}
