/*
 * Watches the mission's events in turn and carries out the actions of those whose conditions hold.
 * Each call of trig_UpdateSlice visits one slice and moves trig_State.slice on, while the start
 * and end events have passes of their own. An event whose conditions hold is marked as fired, acts
 * at once or after a countdown, and is armed again if it repeats. Evaluation works on a copy of
 * the player's action word, which reaches cmd_Input only when the event fires.
 */
#include "mission/triggers.h"

#include "core/input/command_queue.h"
#include "world/mission_header.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kSlices = 4;
constexpr int kPumpsPerUpdate = 64;

// With the mission's percentage rule, an event that waits for this many deaths is content with this share of them.
constexpr int kLeastDeathsForShare = 5;
constexpr float kShareOfDeaths = 0.72f;

struct DeathCount {
    int deaths = 0;
    int deathsMet = 0;
    bool othersMet = true;

    void add(const TrigCondition& condition, bool met)
    {
        const bool isDeath = condition.test == TrigTest::Dead;
        deaths += isDeath;
        deathsMet += isDeath && met;
        othersMet = othersMet && (isDeath || met);
    }

    // Of five deaths four are enough (0.8) and three are not (0.6). Every condition that is not a
    // death must hold, whatever its links say. The least count also keeps the division away from
    // zero.
    bool suffices() const
    {
        return mission_Header.percentageRule && deaths >= kLeastDeathsForShare && othersMet &&
               double(deathsMet) / deaths >= kShareOfDeaths;
    }
};

bool link(Flags<TrigConditionFlag> how, bool left, bool right)
{
    if (how.has(TrigConditionFlag::LinkOr))
        return left || right;
    return how.has(TrigConditionFlag::LinkXor) ? left != right : left && right;
}

// When the conditions hold, gives the player's actions that they leave unconsumed. Links apply from left to right.
std::optional<std::uint32_t> trig_EvalTrigger(const TrigEvent& event)
{
    std::uint32_t actionsLeft = cmd_Input.actions.bits;
    bool result = true;
    // Empty at first, so the first condition is joined to true by And and gives its own value. A
    // link flag joins its condition to the one after it: A with LinkOr, then B, then C means (A or
    // B) and C.
    Flags<TrigConditionFlag> previous;
    DeathCount count;
    for (const TrigCondition& condition : trig_ConditionsOf(event)) {
        const bool met = trig_EvalCondition(condition, actionsLeft) != condition.flags.has(TrigConditionFlag::Invert);
        result = link(previous, result, met);
        previous = condition.flags;
        count.add(condition, met);
    }
    return result || count.suffices() ? std::optional(actionsLeft) : std::nullopt;
}

void fire(const TrigEvent& event, std::uint32_t actionsLeft)
{
    cmd_Input.actions.bits = actionsLeft;
    for (const TrigAction& action : trig_ActionsOf(event))
        trig_ExecuteAction(action);
}

void watch(TrigEvent& event)
{
    const std::optional<std::uint32_t> met = event.fired ? std::nullopt : trig_EvalTrigger(event);
    if (!met)
        return;
    event.fired = true;
    event.fireCountdown = event.fireDelay;
    // With a delay, the consumed actions in `met` are dropped, and the conditions are evaluated
    // anew when the countdown ends.
    if (event.fireDelay == 0)
        fire(event, *met);

    if (event.flags.has(TrigEventFlag::Repeats)) {
        event.rearmCountdown = event.rearmDelay;
        if (event.rearmDelay == 0)
            event.fired = false;
    }
}

// True when a running countdown has just run out.
bool runsOut(std::int16_t& countdown)
{
    if (countdown == 0)
        return false;
    // A countdown of 100 goes to 36 and then to 0, so the second update reports true.
    countdown = std::int16_t(std::max(countdown - kPumpsPerUpdate, 0));
    return countdown == 0;
}

void updateEventsWith(TrigEventFlag flag)
{
    for (TrigEvent& event : trig_State.events) {
        if (event.flags.has(flag))
            trig_UpdateEvent(event);
    }
}

} // namespace

void trig_UpdateEvent(TrigEvent& event)
{
    if (!trig_IsSound(event))
        return;
    if (event.fireCountdown == 0 && event.rearmCountdown == 0)
        return watch(event);

    // A delayed event fires only if its conditions still hold; otherwise it is armed again.
    if (runsOut(event.fireCountdown)) {
        if (const std::optional<std::uint32_t> met = trig_EvalTrigger(event)) {
            fire(event, *met);
        } else {
            event.fired = false;
            event.rearmCountdown = 0;
        }
    }
    if (runsOut(event.rearmCountdown))
        event.fired = false;
}

void trig_UpdateSlice()
{
    std::vector<TrigEvent>& events = trig_State.events;
    // Rounded up so that four slices cover the whole list: 10 events give a size of 4, and so 0 to
    // 3, 4 to 7, 8 to 9 and an empty slice.
    const std::size_t size = (events.size() + 7) / kSlices;
    const std::size_t first = trig_State.slice * size;
    for (std::size_t i = first; i < first + size && i < events.size(); ++i) {
        if (!events[i].flags.has({TrigEventFlag::AtStart, TrigEventFlag::AtEnd}))
            trig_UpdateEvent(events[i]);
    }
    trig_State.slice = (trig_State.slice + 1) % kSlices;
}

void trig_RunStartEvents()
{
    updateEventsWith(TrigEventFlag::AtStart);
}

void trig_RunEndEvents()
{
    updateEventsWith(TrigEventFlag::AtEnd);
}
