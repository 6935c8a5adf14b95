/*
 * Checks when the conditions of mission triggers hold and when their events fire. A test either
 * asks about single conditions through holds, or has load pack one event into the byte block that
 * trig_LoadTables takes. That event's only action sets mission flag 31, and fires runs an update
 * and then reads the flag. The world, the player's input and the flags are globals that the tests
 * write directly, so what one case leaves behind is still there for the next unless it is reset.
 */
#include "core/input/command_queue.h"
#include "mission/triggers.h"
#include "tests/support/world_fixture.h"
#include "world/event_bits.h"
#include "world/game_settings.h"
#include "world/item_ids.h"
#include "world/local_player.h"
#include "world/mission_header.h"
#include "world/play_state.h"
#include "world/trigger_records.h"

#include <functional>

namespace {

using enum TrigTest;
using Category = TrigCategory;
using Kind = TrigActionKind;

constexpr int kGroup = 5, kOtherGroup = 9, kId = 20, kOtherId = 127;

TrigCondition condition(Category category, TrigTest test, int first = 0, int second = 0, int third = 0)
{
    return {{}, category, test, first, second, third};
}

TrigCondition flagIsSet(int flag, Flags<TrigConditionFlag> flags = {})
{
    return {flags, Category::MissionFlag, {}, flag};
}

// The second argument is a scratch value that goes no further; the caller learns only whether the
// condition is met.
bool holds(const TrigCondition& condition)
{
    std::uint32_t actionsLeft = 0;
    return trig_EvalCondition(condition, actionsLeft);
}

// Three 32-bit counts come first, then all events, all conditions and all actions. Events refer to
// the other two by first index and count, so the order within each list matters.
Bytes blockOf(const std::vector<TrigEvent>& events, const std::vector<TrigCondition>& conditions,
              const std::vector<TrigAction>& actions)
{
    ByteWriter out;
    for (const std::size_t count : {events.size(), conditions.size(), actions.size()})
        out.u32(std::uint32_t(count));
    const auto write = [&](const auto& records) {
        for (const auto& record : records)
            trig_WriteRecord(out, record);
    };
    write(events);
    write(conditions);
    write(actions);
    return out.take();
}

class Triggers : public WorldTest {
protected:
    // The top bit, so takeFired can shift it down and be left with nothing else. Tests that assign
    // missionFlags use low bits for their conditions.
    static constexpr int kFiredFlag = 31;

    Triggers()
    {
        cmd_Input = {};
        mission_Header = {};
    }

    static WorldObject& member(int id, int group)
    {
        WorldObject& person = placePerson({});
        person.id = id;
        person.group = std::int16_t(group);
        return person;
    }

    static void addAreaMarker(int number, FixedVec3 position)
    {
        WorldObject& marker = obj_Store.markers[obj_Store.markers.count++];
        marker.item = &newItem(ItemCategory::Marker);
        marker.item->id = kItemAreaMarker;
        marker.itemIndex = marker.item->index;
        marker.marker.number = number;
        marker.pose.position = position;
    }

    // The only event; all it does is to set a flag.
    static void load(const std::vector<TrigCondition>& conditions, TrigEvent event = {})
    {
        // The event's first condition and action stay at index 0, so these counts alone tie it to
        // the lists. The count is a signed byte, which leaves room for at most 127 conditions.
        event.conditionCount = std::int8_t(conditions.size());
        event.actionCount = 1;
        trig_LoadTables(blockOf({event}, conditions, {{Kind::SetMissionFlag, 0, kFiredFlag, 1}}));
    }

    static bool takeFired()
    {
        const bool fired = gameloop_State.missionFlags >> kFiredFlag;
        gameloop_State.missionFlags &= ~(1u << kFiredFlag);
        return fired;
    }

    static bool fires()
    {
        // One slice does only a part of the work; four make the full update that each call of
        // fires stands for.
        for (int slice = 0; slice < 4; ++slice)
            trig_UpdateSlice();
        return takeFired();
    }
};

TEST_F(Triggers, EachDeedIsSeenByItsOwnConditionAlone)
{
    const struct {
        void (*mark)(int, int);
        TrigCondition test;
    } deeds[] = {
        {trig_MarkGroupSawGroup, condition(Category::Group, SawGroup, kGroup, kOtherGroup)},
        {trig_MarkGroupTargetedGroup, condition(Category::Group, TargetedGroup, kGroup, kOtherGroup)},
        {trig_MarkGroupHitGroup, condition(Category::Group, HitGroup, kGroup, kOtherGroup)},
        {trig_MarkGroupSawObject, condition(Category::Group, SawObject, kGroup, kOtherId)},
        {trig_MarkGroupTargetedObject, condition(Category::Group, TargetedObject, kGroup, kOtherId)},
        {trig_MarkGroupHitObject, condition(Category::Group, HitObject, kGroup, kOtherId)},
        {trig_MarkObjectSawGroup, condition(Category::Object, SawGroup, kOtherId, kGroup)},
        {trig_MarkObjectTargetedGroup, condition(Category::Object, TargetedGroup, kOtherId, kGroup)},
        {trig_MarkObjectHitGroup, condition(Category::Object, HitGroup, kOtherId, kGroup)},
        {trig_MarkObjectSawObject, condition(Category::Object, SawObject, kGroup, kOtherId)},
        {trig_MarkObjectTargetedObject, condition(Category::Object, TargetedObject, kGroup, kOtherId)},
        {trig_MarkObjectHitObject, condition(Category::Object, HitObject, kGroup, kOtherId)},
    };
    for (const auto& done : deeds) {
        // Wipes the deed of the previous row, which would otherwise still be seen in this one.
        trig_FreeTables();
        done.mark(done.test.argument1, done.test.argument2);
        // 128 is one past kOtherId, the highest number in use. These marks come before the
        // comparison below, so one that landed on another deed's bit would show up there.
        for (const int outside : {-1, 128, INT32_MAX}) {
            done.mark(outside, 0);
            done.mark(0, outside);
            EXPECT_FALSE(holds(condition(done.test.category, done.test.test, outside, 0)));
            EXPECT_FALSE(holds(condition(done.test.category, done.test.test, 0, outside)));
        }
        // Both references point into the same array, so equal addresses mean the same row: of the
        // twelve conditions only the one that belongs to the marked deed may hold.
        for (const auto& asked : deeds)
            EXPECT_EQ(holds(asked.test), &asked == &done) << &done - deeds << " against " << &asked - deeds;
    }
}

TEST_F(Triggers, ConditionsFollowTheWorld)
{
    WorldObject& person = member(kId, kGroup);
    WorldObject& parcel = member(kOtherId, kOtherGroup);
    player_State.object = &person;
    const auto both = [](TrigTest test, int value = 0, int node = 0) {
        return std::vector{condition(Category::Group, test, kGroup, value, node),
                           condition(Category::Object, test, kId, value, node)};
    };
    const auto alert = [&](AlertLevel level) { side_Table[kGroup].state = person.unit->alert = level; };
    // Group conditions go by the counts of the living and object conditions by the person, so
    // health, the Dead flag and the counts have to change together.
    const auto setHealth = [&](int health) {
        person.health = std::int16_t(health);
        person.flags.set(ObjectFlag::Dead, health == 0);
        side_CountAlive();
    };
    side_CountObjects();
    trig_State.events.resize(3);
    // Loading tables flips this value, so it starts as false for the LoadParity row to turn true
    // by one load.
    trig_State.loadParity = false;
    game_Settings.attributes.set(GameAttribute::TriggerOption);

    // Each is false until its step is taken.
    const struct {
        std::vector<TrigCondition> conditions;
        std::function<void()> step;
    } cases[] = {
        {both(YellowAlert), [&] { alert(AlertLevel::Yellow); }},
        {both(RedAlert), [&] { alert(AlertLevel::Red); }},
        {both(CarriesGroup, kOtherGroup), [&] { person.carriedObject = &parcel; }},
        {both(ReachedNode, 127, 31),
         [] { trig_MarkGroupWaypoint(kGroup, 127, 31), trig_MarkObjectWaypoint(kId, 127, 31); }},
        {both(Dead), [&] { setHealth(0); }},
        {both(Alive), [&] { setHealth(100); }},
        {both(LostAtLeast, 1), [&] { setHealth(0); }},
        {both(HasAtLeast, 1), [&] { setHealth(100); }},
        {{condition(Category::Object, LostAtLeast, kId, 100)}, [&] { setHealth(0); }},
        {both(Unharmed), [&] { setHealth(100); }},
        {{condition(Category::EventFired, {}, 2)}, [] { trig_State.events[2].fired = true; }},
        {{flagIsSet(32 + 4)}, [] { gameloop_State.missionFlags = 0x10; }},
        {{condition(Category::LoadParity, {})}, [] { trig_LoadTables(blockOf({}, {}, {})); }},
        {{condition(Category::SinglePlayerOption, {})}, [] { game_Settings.attributes = {}; }},
        {{condition(Category::Player, HostileToAll)}, [&] { person.unit->flags.set(UnitFlag::HostileToAll); }},
    };
    // The rows build on one another and cannot be reordered freely. Alive is false at first only
    // because the row before killed the person, and the EventFired row needs the three events that
    // the empty load of the LoadParity row takes away. Flag 32 + 4 wraps round to bit 4, which
    // 0x10 sets.
    for (const auto& row : cases) {
        for (const TrigCondition& asked : row.conditions)
            EXPECT_FALSE(holds(asked)) << "case " << &row - cases;
        row.step();
        for (const TrigCondition& asked : row.conditions)
            EXPECT_TRUE(holds(asked)) << "case " << &row - cases;
    }
    for (const int outside : {-1, 64, INT32_MIN})
        for (const TrigCondition& asked :
             {condition(Category::Group, Dead, outside), condition(Category::EventFired, {}, outside)})
            EXPECT_FALSE(holds(asked));
}

TEST_F(Triggers, FiringConsumesThePlayersAction)
{
    const struct {
        int test, argument, bit;
    } cases[] = {{19, 0, 26}, {20, 0, 27}, {21, 0, 28}, {22, 0, 10}, {23, 0, 11}, {24, 0, 12},
                 {25, 0, 13}, {28, 0, 29}, {29, 0, 14}, {30, 0, 15}, {32, 7, 7},  {33, 7, 22}};
    for (const auto& [test, argument, bit] : cases) {
        load({condition(Category::Player, TrigTest(test), argument)});
        // Every action but the awaited one is present, so an event that looked at a wrong bit
        // would fire here.
        cmd_Input.actions.bits = ~(1u << bit);
        EXPECT_FALSE(fires()) << test;
        cmd_Input.actions.bits = ~0u;
        EXPECT_TRUE(fires()) << test;
        EXPECT_EQ(cmd_Input.actions.bits, ~(1u << bit)) << test;
    }
    cmd_Input.actions.bits = ~0u;
    // Argument 32 lies past the top bit. Row 33 above puts argument 7 at bit 22, 15 higher, and by
    // that offset -16 would come to bit -1.
    EXPECT_FALSE(holds(condition(Category::Player, PlayerAction, 32)));
    EXPECT_FALSE(holds(condition(Category::Player, HighPlayerAction, -16)));
}

TEST_F(Triggers, LinksApplyFromLeftToRight)
{
    using enum TrigConditionFlag;
    for (std::uint32_t bits = 0; bits < 16; ++bits) {
        // A link flag joins its condition to the next one, and without one the link is AND. This
        // reads ((0 or 1) and not 2) xor 3. With bits 5, flags 0 and 2, it gives (1 and 0) xor 0,
        // so nothing fires; with AND first, flag 0 alone would have been enough.
        load({flagIsSet(0, LinkOr), flagIsSet(1), flagIsSet(2, {Invert, LinkXor}), flagIsSet(3)});
        gameloop_State.missionFlags = bits;
        EXPECT_EQ(fires(), ((bits & 3) && !(bits & 4)) != bool(bits & 8)) << bits;
    }
}

TEST_F(Triggers, ThePercentageRuleIsContentWithMostDeaths)
{
    // The share of dead groups must pass three quarters: 3 of 4 is 75% and 18 of 25 is 72%, which
    // are too few, while 19 of 25 is 76% and 4 of 5 is 80%. The rule eases only the Dead
    // conditions; flag 0 must still be met.
    const struct {
        bool rule, otherMet;
        int awaited, dead;
        bool fires;
    } cases[] = {{true, true, 5, 4, true},  {false, true, 5, 4, false},  {true, false, 5, 4, false},
                 {true, true, 4, 3, false}, {true, true, 25, 18, false}, {true, true, 25, 19, true}};
    for (const auto& row : cases) {
        std::vector conditions{flagIsSet(0)};
        for (int group = 1; group <= row.awaited; ++group) {
            conditions.push_back(condition(Category::Group, Dead, group));
            // Groups up to row.dead get no living member, the others get one.
            side_Table[group].living = group > row.dead;
        }
        load(conditions);
        mission_Header.percentageRule = row.rule;
        gameloop_State.missionFlags = row.otherMet;
        EXPECT_EQ(fires(), row.fires) << "case " << &row - cases;
    }
}

TEST_F(Triggers, EventsKeepTheirDelays)
{
    using enum TrigEventFlag;
    // Without Repeats an event fires once. A rearm delay of 128 keeps it quiet for two updates, so
    // it fires at updates 0, 3 and 6. With a fireDelay of 100 the wait begins at update 0, runs on
    // though the condition fails at update 1, and ends at update 2.
    const struct {
        Flags<TrigEventFlag> flags;
        std::int16_t fireDelay, rearmDelay;
        std::string_view met, fired; // One letter for each update.
    } cases[] = {
        {{}, 0, 0, ".xxx", ".x.."},     {Repeats, 0, 0, "xx.x", "xx.x"}, {Repeats, 0, 128, "xxxxxxx", "x..x..x"},
        {{}, 100, 0, "x.xxx", "..x.."}, {{}, 64, 0, "x.xxx", "...x."},   {AtStart, 0, 0, "xx", ".."},
        {AtEnd, 0, 0, "xx", ".."},
    };
    for (const auto& row : cases) {
        load({flagIsSet(0)}, {.flags = row.flags, .rearmDelay = row.rearmDelay, .fireDelay = row.fireDelay});
        std::string fired;
        for (const char met : row.met) {
            gameloop_State.missionFlags = met == 'x';
            fired += fires() ? 'x' : '.';
        }
        EXPECT_EQ(fired, row.fired);
        // Each row's last letter is x, so the condition still holds here. Ordinary events must
        // stay quiet all the same, and an AtStart event answers to this call alone.
        trig_RunStartEvents();
        EXPECT_EQ(takeFired(), row.flags.has(AtStart));
        trig_RunEndEvents();
        EXPECT_EQ(takeFired(), row.flags.has(AtEnd));
    }
}

TEST_F(Triggers, AStartOrEndEventThatWaitsNeverActs)
{
    for (const TrigEventFlag when : {TrigEventFlag::AtStart, TrigEventFlag::AtEnd}) {
        load({}, {.flags = when, .fireDelay = 1});
        trig_RunStartEvents();
        trig_RunEndEvents();
        // The flag has not been read since the two calls above, so the first pass also catches an
        // event that acted in one of them.
        for (int update = 0; update < 4; ++update)
            EXPECT_FALSE(fires());
    }
}

TEST_F(Triggers, AnAreaThatEventsShareIsPreparedOnce)
{
    WorldObject& person = member(kId, kGroup);
    addAreaMarker(1, at(90, 90, 0));
    // For the conditions, only the first and last markers span the box: 10 to 20 across and 0 to 5
    // in height. If (99, 99) counted, the point at x = 25 below would be inside.
    for (const FixedVec3& corner : {at(10, 10, 0), at(99, 99, 0), at(20, 20, 5)})
        addAreaMarker(2, corner);
    // Both events start at condition 0 and action 0, so loading meets the same records twice.
    // Preparing a record a second time would take its prepared form for a marker number.
    const TrigEvent sharer{.flags = {}, .conditionCount = 3, .actionCount = 2};
    trig_LoadTables(blockOf({sharer, sharer},
                            {condition(Category::Group, InArea, kGroup, 2), condition(Category::Object, InArea, kId, 2),
                             condition(Category::Object, InArea, kId, 1)},
                            {{Kind::AffectTeam1InArea, 5, 2}, {Kind::AffectTeam1InArea, 5, 3}}));

    for (const auto& [position, inside] :
         {std::pair{at(15, 15, 1), true}, {at(25, 15, 1), false}, {at(15, 15, 6), false}}) {
        person.pose.position = position;
        EXPECT_EQ(holds(trig_State.conditions[0]), inside);
        EXPECT_EQ(holds(trig_State.conditions[1]), inside);
    }
    // Area 1 has a single marker and area 3 has none, so what depends on them is switched off at
    // load.
    EXPECT_EQ(trig_State.conditions[2].category, Category::Never);
    EXPECT_EQ(trig_State.actions[1].kind, Kind::None);

    // The action's area reaches further than the conditions' box: (50, 50) lies inside it, while
    // (5, 50) does not.
    for (const auto& [position, alert] :
         {std::pair{at(5, 50, 0), AlertLevel::Green}, {at(50, 50, 0), AlertLevel::Red}}) {
        person.pose.position = position;
        trig_ExecuteAction(trig_State.actions[0]);
        EXPECT_EQ(person.unit->alert, alert);
    }
}

TEST_F(Triggers, DamagedTablesRunNothing)
{
    const auto block = [](std::uint32_t firstCondition, int conditions, std::uint32_t firstAction, int actions) {
        const TrigEvent event{{},    firstCondition,          firstAction,         0, 0, 0, 0,
                              false, std::int8_t(conditions), std::int8_t(actions)};
        return blockOf({event}, {flagIsSet(0, TrigConditionFlag::Invert)}, {{Kind::SetMissionFlag, 0, kFiredFlag, 1}});
    };
    const Bytes whole = block(0, 1, 0, 1);
    trig_LoadTables(whole);
    // Shows that an intact block fires; without this the checks below would pass for any block
    // that never could.
    ASSERT_TRUE(fires());

    Bytes countless = whole;
    // The highest byte of the event count, which becomes 0x7F000001.
    countless[3] = std::byte(0x7F);
    // The first index ~0u with a count of 1 wraps round to 0 when the two are added, so a check of
    // the sum alone would let it through.
    for (const Bytes& damaged : {Bytes(whole.begin(), whole.end() - 1), countless, block(0, 2, 0, 1),
                                 block(~0u, 1, 0, 1), block(0, -1, 0, 1), block(0, 1, 0, 2)}) {
        trig_LoadTables(damaged);
        EXPECT_FALSE(fires());
    }

    for (const Kind kind :
         {Kind::WinCondition, Kind::LoseCondition, Kind::RearmEvent, Kind::ForgetGroupRoutes, Kind::GroupTimer})
        for (const int outside : {-1, 200, INT32_MAX})
            trig_ExecuteAction({kind, 0, outside});
    // A number outside the masks must set no bit in them, not even one that a shift would wrap
    // round to.
    EXPECT_EQ(trig_State.winMask | trig_State.loseMask, 0u);
}

} // namespace
