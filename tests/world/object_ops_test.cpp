/*
 * Exercises the operations that missions and contacts perform on objects: acting on a group, an id
 * or an area, testing conditions, teleporting, carrying flags and dealing timed damage. Targets
 * are named by number, so the two helpers give persons an id and a group and markers an item id
 * before a call looks them up. Several tests also check the refusals, where a number that names
 * nothing has to leave the world as it was. Side effects are read from shared tables such as
 * side_Table and the last-hit record.
 */
#include "tests/support/world_fixture.h"

#include "characters/ai/ai_block.h"
#include "models/anim_id.h"
#include "world/carrying.h"
#include "world/explosions.h"
#include "world/item_ids.h"
#include "world/movement.h"
#include "world/object_effects.h"
#include "world/object_ops.h"
#include "world/session.h"
#include "world/sides.h"
#include "world/trigger_tables.h"

namespace {

struct ObjectOps : WorldTest {
    static WorldObject& placeMember(int id, int group, FixedVec3 position = {}, int team = 2)
    {
        WorldObject& person = placePerson(position, team);
        person.id = id;
        person.group = std::int16_t(group);
        return person;
    }

    static WorldObject& placeMarker(int itemId, FixedVec3 position)
    {
        // The slot is taken by hand, so the item pointer and the item index both have to be filled
        // in here.
        WorldObject& marker = obj_Store.markers[obj_Store.markers.count++];
        marker.item = &newItem(ItemCategory::Marker);
        marker.item->id = itemId;
        marker.itemIndex = marker.item->index;
        marker.pose.position = position;
        return marker;
    }
};

TEST_F(ObjectOps, GroupsAreRegroupedAndKilledButNeverGroupZero)
{
    const WorldObject& loner = placeMember(0, 0);
    WorldObject& member = placeMember(1, 3);
    // The hook notes its reason in kindValue, which shows that the group kill goes through the
    // object's own hook.
    member.periodicHook = [](WorldObject& object, HookReason reason) { object.kindValue = int(reason); };
    obj_KillGroup(0);
    obj_KillById(0);
    EXPECT_EQ(loner.health, 100);

    obj_ReassignGroup(3, 4);
    EXPECT_EQ(side_Table[4].living, 1);
    dmg_GetLastHit().attacker = &member;
    obj_KillGroup(4);
    EXPECT_EQ(member.health, 0);
    EXPECT_EQ(member.kindValue, int(HookReason::Hit));
    EXPECT_EQ(dmg_GetLastHit().attacker, nullptr);
    // 64 is outside the groups accepted here and puts the member into group 0.
    obj_SetGroupById(1, 64);
    EXPECT_EQ(member.group, 0);
}

TEST_F(ObjectOps, OnlyOtherGroupsThanThePlayersTakeRoutes)
{
    const WorldObject& teammate = placeMember(1, 2);
    WorldObject& driver = placeMember(2, 3);
    AIBlock pilot;
    driver.aiBlock = &pilot;
    obj_AssignGroupRoute(2, 5);
    obj_AssignGroupRoute(3, 5);
    EXPECT_EQ(teammate.unit->route.mode, RouteMode::None);
    EXPECT_EQ(driver.unit->route.mode, RouteMode::Route);
    EXPECT_EQ(pilot.waypoint.route, 5);
    obj_AssignRouteById(2, 128);
    EXPECT_EQ(driver.unit->route.mode, RouteMode::None);
}

TEST_F(ObjectOps, ATeleportNeedsItsMarker)
{
    WorldObject& marker = placeMarker(kItemTeleportMarker, at(50, 60, 7));
    marker.marker.number = 2;
    marker.pose.heading = kQuarterTurn;
    const WorldObject& soldier = placeMember(1, 3);
    WorldObject& crate = place(newItem(ItemCategory::Object), {});
    crate.group = 3;
    obj_TeleportToMarker(1, 9);
    EXPECT_EQ(soldier.pose.position, FixedVec3{});

    obj_TeleportGroupToMarker(3, 2);
    EXPECT_EQ(soldier.soldier.spawnPosition, at(50, 60, 7));
    EXPECT_EQ(soldier.desiredHeading, kQuarterTurn);
    EXPECT_EQ(crate.matrix.translation, at(50, 60, 7));
    // No update runs in this test, so finding the crate here means that the teleport itself
    // refreshed the neighbour lists.
    EXPECT_EQ(soldier.neighbours.size(), 1u);
}

TEST_F(ObjectOps, ActionsChangeTheUnitsTheyName)
{
    const UnitState& inside = *placeMember(1, 3, at(5, 5, 0)).unit;
    const UnitState& outside = *placeMember(2, 3, at(5, 11, 0)).unit;
    const UnitState& friendly = *placeMember(3, 4, at(5, 5, 0), 1).unit;
    // The first and third persons share the spot, so the team decides between them; the second, at
    // y = 11, is beyond the edge at 10.
    trig_ApplyActionInArea(
        {TrigActionKind::AffectTeam2InArea, int(ObjectEffect::Blind), 0, 1, units(10), 0, units(10)});
    EXPECT_TRUE(inside.flags.has(UnitFlag::Blind));
    EXPECT_FALSE(outside.flags.any() || friendly.flags.any());

    trig_ApplyActionToGroup({TrigActionKind::AffectGroup, int(ObjectEffect::AlertYellow), 3});
    EXPECT_EQ(outside.alertTimer, 3720);
    EXPECT_EQ(side_Table[3].state, AlertLevel::Yellow);
    EXPECT_TRUE(obj_CheckAIState(2, 1));
    EXPECT_FALSE(obj_CheckAIState(3, 1));

    // 50 percent gives a factor of 100 / 50 = 2, and 0, which has no such quotient, leaves the
    // factor as it was.
    for (int percent : {50, 0})
        trig_ApplyActionToId({TrigActionKind::AffectObject, int(ObjectEffect::Accuracy), 3, percent});
    EXPECT_EQ(friendly.speedFactor, units(2));
}

TEST_F(ObjectOps, ARampRunsInTheTimeGiven)
{
    AIBlock pilot;
    placeMember(1, 3).aiBlock = &pilot;
    const auto start = [](int ramp, int direction, Fixed seconds) {
        trig_ApplyActionToId({TrigActionKind::AffectObject, int(ObjectEffect::StartRamp), 1, ramp, direction, seconds});
    };
    // Ramps are numbered from 1, so ramp 2 is ramps[1]. Crossing 65536 in one second with steps of
    // 1048 takes about 62.5 steps. A direction of 7 becomes 0, and a time of 0 gives the whole
    // range in one step.
    start(2, -1, units(1));
    start(3, 1, units(1));
    start(1, 7, 0);
    EXPECT_EQ(pilot.ramps[1].direction, -1);
    EXPECT_EQ(pilot.ramps[1].step, 1048);
    EXPECT_EQ(pilot.ramps[0].direction, 0);
    EXPECT_EQ(pilot.ramps[0].step, kFixedOne);
}

TEST_F(ObjectOps, ConditionsTestAreasAndHealth)
{
    // The corners are given in mixed order, x falling from 10 to 0 while y rises, so the test must
    // not depend on which marker is the lower one. The height runs from 0 to 3, and the person at
    // 9 falls outside once BoundsHeight is set.
    placeMarker(kItemAreaMarker, at(10, 0, 0));
    placeMarker(kItemAreaMarker, at(0, 10, 3));
    placeMember(1, 3, at(5, 5, 9)).health = 60;
    TrigCondition area{.argument1 = 3, .argument2 = 0, .argument3 = 1};
    EXPECT_TRUE(obj_GroupInMarkerArea(area));
    area.argument1 = 1;
    EXPECT_TRUE(obj_InMarkerArea(area));
    area.flags = TrigConditionFlag::BoundsHeight;
    EXPECT_FALSE(obj_InMarkerArea(area));
    EXPECT_FALSE(obj_InMarkerArea({.argument1 = 1, .argument2 = 0, .argument3 = 5000}));

    EXPECT_TRUE(obj_HealthAtLeast(1, 60));
    EXPECT_TRUE(obj_HealthDownBy(1, 40));
    EXPECT_FALSE(obj_HealthDownBy(1, 41));
    EXPECT_FALSE(obj_IsFullHealth(1));
    EXPECT_FALSE(obj_IsAliveById(2));
}

TEST_F(ObjectOps, AFlagIsTakenByTheEnemyAndReturnedByItsTeam)
{
    ItemDef& item = newItem(ItemCategory::Object, {ItemAttribute::AiData, ItemAttribute::TouchCallback});
    item.id = kItemTeam1Flag;
    WorldObject& flag = place(item, at(1, 1, 1));
    WorldObject& defender = placePlayer({}, 1);
    WorldObject& raider = placePlayer(at(30, 0, 2), 2);
    obj_HandleItemContact(raider, flag);
    EXPECT_EQ(raider.carriedObject, nullptr) << "only a moving player picks it up";
    raider.input = defender.input = InputBit::Walking;
    raider.holdWord = 1;
    obj_HandleItemContact(raider, flag);
    EXPECT_EQ(raider.carriedObject, nullptr) << "not while protected";
    raider.holdWord = 0;
    obj_HandleItemContact(raider, flag);
    EXPECT_EQ(raider.carriedObject, &flag);
    EXPECT_TRUE(flag.has(ObjectFlag::Inactive));

    obj_DropCarried(raider);
    EXPECT_FALSE(flag.has(ObjectFlag::Inactive));
    // The flag is let go 0.5 ahead of and 0.25 above the raider at (30, 0, 2), with a velocity of
    // 1024, which is 1/64 of a unit.
    EXPECT_EQ(flag.pose.position, at(30.5, 0, 2.25));
    EXPECT_EQ(flag.velocity, (FixedVec3{1024, 0, 0}));
    EXPECT_EQ(flag.think, obj_ThinkBallistic);

    obj_HandleItemContact(defender, flag);
    EXPECT_EQ(flag.matrix.translation, at(1, 1, 1));
    EXPECT_FALSE(obj_ResetToSpawnPoint(flag));
}

TEST_F(ObjectOps, DeathAnimationsFollowThePartHit)
{
    EXPECT_EQ(obj_PickDeathAnim(7, 0, DeathKind::Bullet), AnimId(204));
    EXPECT_EQ(obj_PickDeathAnim(14, 2, DeathKind::Bullet), AnimId(178));
    EXPECT_EQ(obj_PickDeathAnim(32, 1, DeathKind::Bullet), AnimId(169));
    EXPECT_EQ(obj_PickDeathAnim(7, 3, DeathKind::Grenade), AnimId(231));
}

TEST_F(ObjectOps, TheHostKeepsDamageBoxesForTheirLife)
{
    damage_ClearTimedBoxes();
    damage_ClearVolumes();
    damage_AddTimedBox({}, 1, 0, 0, nullptr, 1);
    damage_AddVolume({}, 1, 7, kLingeringDamage);
    for (int i = 0; i < 30; ++i)
        damage_TickTimedBoxes();
    // The first box has run out during the 30 ticks; the value of 7 identifies the survivor as the
    // lingering volume.
    ASSERT_EQ(damage_Boxes(DamageList::Timed).size(), 1u);
    EXPECT_EQ(damage_Boxes(DamageList::Timed)[0].value, 7);

    explosion_AtPoint(nullptr, {at(1, 0, 0)}, 8);
    // A client adds no box for the claymore, so the one found is the host's, whose upper corner
    // lies 200 from (1, 0, 0) on each axis.
    net_Session.hosting = false;
    explosion_Claymore(nullptr, {});
    ASSERT_EQ(damage_Boxes(DamageList::First).size(), 1u);
    EXPECT_EQ(damage_Boxes(DamageList::First)[0].max, at(201, 200, 200));
}

} // namespace
