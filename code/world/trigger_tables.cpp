/*
 * Turns a mission's trigger block into the event, condition and action tables of trig_State, and
 * hands out the slice of them that belongs to an event. Loading empties the old tables, reads the
 * new ones in file order, then rewrites area numbers as marker indices or box bounds. That rewrite
 * looks the markers up in obj_Store and overwrites its own input, so it must run just once for
 * each load.
 */
#include "world/trigger_tables.h"

#include "core/base/error_log.h"
#include "world/event_bits.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/object_store.h"
#include "world/trigger_records.h"

TriggerState trig_State;

namespace {

// An empty range fits wherever it starts, and a negative count never does. In a table of 10, first
// 8 with count 2 fits, but first 9 with count 2 does not.
bool fits(std::uint32_t first, int count, std::size_t tableSize)
{
    return count == 0 || (count > 0 && std::size_t(first) + std::size_t(count) <= tableSize);
}

template <typename Record>
bool readTable(ByteReader& in, std::uint32_t count, std::size_t size, Record (*read)(ByteReader&),
               std::vector<Record>& table)
{
    // Tested before the loop, so that a count too large for the block adds no records.
    if (!in.holds(count, size))
        return false;
    while (table.size() < count)
        table.push_back(read(in));
    return true;
}

std::vector<const WorldObject*> markersOfArea(int number)
{
    std::vector<const WorldObject*> markers;
    for (const WorldObject& marker : obj_Store.markers) {
        if (obj_ItemId(marker) == kItemAreaMarker && marker.marker.number == number)
            markers.push_back(&marker);
    }
    return markers;
}

void trig_PrepareAreaConditions()
{
    for (TrigCondition& condition : trig_State.conditions) {
        const bool aboutObjects =
            condition.category == TrigCategory::Group || condition.category == TrigCategory::Object;
        if (!aboutObjects || condition.test != TrigTest::InArea)
            continue;
        const std::vector<const WorldObject*> markers = markersOfArea(condition.argument2);
        if (markers.size() < 2) {
            condition.category = TrigCategory::Never;
            condition.test = {};
            continue;
        }
        // The first and last markers in store order are kept and those between are ignored:
        // indices 3, 7 and 9 give 3 and 9.
        condition.argument2 = obj_Store.markers.indexOf(*markers.front());
        condition.argument3 = obj_Store.markers.indexOf(*markers.back());
        if (markers.front()->pose.position.z != 0 || markers.back()->pose.position.z != 0)
            condition.flags.set(TrigConditionFlag::BoundsHeight);
    }
}

void trig_PrepareAreaActions()
{
    for (TrigAction& action : trig_State.actions) {
        if (action.kind != TrigActionKind::AffectTeam1InArea && action.kind != TrigActionKind::AffectTeam2InArea)
            continue;
        const std::vector<const WorldObject*> markers = markersOfArea(action.argument1);
        if (markers.empty()) {
            action.kind = TrigActionKind::None;
            continue;
        }
        // Here all the area's markers count. Those at (10, 40) and (30, 20) give x from 10 to 30
        // and y from 20 to 40; a lone marker gives a box of no size.
        FixedVec3 least = markers.front()->pose.position;
        FixedVec3 most = least;
        for (const WorldObject* marker : markers) {
            least = geo_Min(least, marker->pose.position);
            most = geo_Max(most, marker->pose.position);
        }
        action.argument1 = least.x;
        action.argument3 = most.x;
        action.argument4 = least.y;
        action.argument5 = most.y;
    }
}

} // namespace

bool trig_IsSound(const TrigEvent& event)
{
    return fits(event.firstCondition, event.conditionCount, trig_State.conditions.size()) &&
           fits(event.firstAction, event.actionCount, trig_State.actions.size());
}

std::span<TrigCondition> trig_ConditionsOf(const TrigEvent& event)
{
    // An event without conditions is sound whatever its firstCondition, so the count is tested
    // too: subspan must not start past the table's end.
    if (!trig_IsSound(event) || event.conditionCount == 0)
        return {};
    return std::span(trig_State.conditions).subspan(event.firstCondition, event.conditionCount);
}

std::span<TrigAction> trig_ActionsOf(const TrigEvent& event)
{
    if (!trig_IsSound(event) || event.actionCount == 0)
        return {};
    return std::span(trig_State.actions).subspan(event.firstAction, event.actionCount);
}

// u32 event count, u32 condition count, u32 action count, then the three tables.
void trig_LoadTables(ByteSpan block)
{
    trig_FreeTables();
    ByteReader in(block);
    const std::uint32_t events = in.u32();
    const std::uint32_t conditions = in.u32();
    const std::uint32_t actions = in.u32();
    if (!readTable(in, events, kTrigEventSize, trig_ReadEvent, trig_State.events) ||
        !readTable(in, conditions, kTrigConditionSize, trig_ReadCondition, trig_State.conditions) ||
        !readTable(in, actions, kTrigActionSize, trig_ReadAction, trig_State.actions)) {
        errlog_Write("trig_LoadTables(): the mission's events are cut short");
        trig_FreeTables();
    }
    // After a failed read both passes find empty tables, and the parity still flips.
    trig_PrepareAreaConditions();
    trig_PrepareAreaActions();
    trig_State.loadParity = !trig_State.loadParity;
}

void trig_FreeTables()
{
    // The parity is carried over, so that the flip in trig_LoadTables alternates from load to
    // load.
    trig_State = {.loadParity = trig_State.loadParity};
    trig_Bits = {};
}

void trig_GetWinLoseMasks(std::uint32_t& won, std::uint32_t& lost)
{
    won = trig_State.winMask;
    lost = trig_State.loseMask;
}
