/*
 * Calls the hooks and think functions of single object classes directly, with no game loop, and
 * checks what they leave in the object and in the shared tables. A test places an object, fills
 * the state the hook reads, such as the session, the settings or the last-hit record, and then
 * makes the call, so that state has to be set first. Pieces that break off are looked for in
 * obj_Store as new objects. The wreck tests begin with wreck_KillObject and then step whichever
 * think function is in place.
 */
#include "characters/ai/ai_block.h"
#include "characters/ai/vehicle_weapons.h"
#include "models/anim_id.h"
#include "tests/support/test_terrain.h"
#include "tests/support/world_fixture.h"
#include "world/carrying.h"
#include "world/creatures.h"
#include "world/draw_types.h"
#include "world/explosions.h"
#include "world/game_settings.h"
#include "world/object_classes.h"
#include "world/route_followers.h"
#include "world/routes.h"
#include "world/searchlights.h"
#include "world/session.h"
#include "world/wrecks.h"

namespace {

class ObjectClasses : public WorldTest {
protected:
    WorldObject& placeThing(ItemCategory category = ItemCategory::Object, FixedVec3 position = {})
    {
        return placeBox(category, position, at(1, 1, 1));
    }

    static WorldObject& placeUnit(FixedVec3 position)
    {
        return place(newItem(ItemCategory::Object, ItemAttribute::AiData), position);
    }
};

TEST_F(ObjectClasses, AClientDestroysNothingUntilTheHostSaysSo)
{
    net_Session = {.multiplayer = true, .hosting = false, .hostPlays = true};
    // Health is already 0 when Hit and Countdown arrive, so the hook would have reason to destroy
    // the object; on a client that has to wait for KilledByHost. A fresh object is needed per hook
    // because the last one is dead.
    for (PeriodicHook hook : {objtype_GnrcPeriodic, objtype_GnrlPeriodic, objtype_Gnl2Periodic, objtype_SmokPeriodic,
                              objtype_TreePeriodic, objtype_Bld2Periodic, objtype_PengPeriodic}) {
        WorldObject& object = placeThing();
        object.health = 0;
        hook(object, HookReason::Hit);
        hook(object, HookReason::Countdown);
        EXPECT_FALSE(object.has(ObjectFlag::Dead)) << obj_IndexOf(&object);
        hook(object, HookReason::KilledByHost);
        EXPECT_TRUE(object.flags.hasAll({ObjectFlag::Dead, ObjectFlag::Husk})) << obj_IndexOf(&object);
    }
}

TEST_F(ObjectClasses, AKilledSoldierFallsAwayFromTheShotAndLosesTheLimbThatWasHit)
{
    constexpr int kUpperArm = 3;
    WorldObject& soldier = placePerson({});
    WorldObject round;
    round.pose.heading = kQuarterTurn; // From his right.
    round.velocity = at(0, 8, 0);
    soldier.health = 0;
    dmg_GetLastHit().round = &round;
    dmg_GetLastHit().part = kUpperArm;
    objtype_OrgPeriodic(soldier, HookReason::Hit);

    EXPECT_EQ(soldier.soldier.deathAnimation, obj_PickDeathAnim(kUpperArm, 1, DeathKind::Bullet));
    // 0xA8 is bits 3, 5 and 7, so two more nodes go with the part that was hit. The limb is a
    // second character hiding the complement, which leaves each node shown on one of the two.
    EXPECT_EQ(soldier.hiddenNodes, 0xA8u);
    const WorldObject& limb = obj_Store.characters[1];
    EXPECT_EQ(limb.hiddenNodes, ~0xA8u);
    EXPECT_EQ(limb.velocity.y, units(8.0 / 256));

    objtype_OrgPeriodic(soldier, HookReason::Hit);
    EXPECT_EQ(obj_Store.characters.count, 2) << "a limb comes off once";
}

TEST_F(ObjectClasses, ADroppedFlagReturnsAfterLyingStill)
{
    game_Settings.flagReturnTime = 5;
    WorldObject& flag = placeUnit(at(1, 2, 0));
    flag.pose.position = at(40, 2, 0);
    // With a limit of 5, five calls leave the flag where it lies; the sixth, made after the
    // pick-up, brings it home.
    for (int call = 0; call < 5; ++call)
        objtype_FlagPeriodic(flag, HookReason::Countdown);
    EXPECT_EQ(flag.pose.position, at(40, 2, 0));

    // Picking it up does not stop the count.
    WorldObject& carrier = obj_Store.characters[obj_Store.characters.count++];
    obj_PickUpCarried(carrier, flag);
    ASSERT_TRUE(flag.has(ObjectFlag::Inactive));
    objtype_FlagPeriodic(flag, HookReason::Countdown);
    EXPECT_TRUE(isNear(flag.pose.position, at(1, 2, 0)));
    EXPECT_FALSE(carrier.carriedObject);
    EXPECT_FALSE(flag.has(ObjectFlag::Inactive));
}

TEST_F(ObjectClasses, ATowerStandsUntilItsLastSectionBreaksAndIgnoresHitsBeyondIt)
{
    WorldObject& tower = placeThing(ItemCategory::Building);
    for (int section = 1; section <= 2; ++section)
        addBox(*tower.model, at(-1, -1, section), at(1, 1, section + 1), VolumeKind::Solid, section);
    tower.item->huskSubPartCount = 2;
    const auto hit = [&tower](int part) {
        dmg_GetLastHit() = {.damage = 15, .part = part};
        objtype_TowrPeriodic(tower, HookReason::Hit);
    };
    const auto pieces = [] {
        int count = 0;
        for (const ObjectArray* list : {&obj_Store.items, &obj_Store.decorations})
            for (const WorldObject& object : *list)
                count += object.has(ObjectFlag::BrokenSection);
        return count;
    };

    // Bit 2 is section 2. While section 1 stands, the 15 damage is not taken from the health of
    // 100.
    hit(2);
    EXPECT_FALSE(tower.has(ObjectFlag::Dead));
    EXPECT_EQ(tower.health, 100);
    EXPECT_EQ(tower.hiddenNodes, 0b100u);
    EXPECT_EQ(pieces(), 1);

    tower.health = 7;
    hit(3);
    EXPECT_EQ(tower.health, 7) << "a hit past the last section changes nothing";

    hit(1);
    EXPECT_TRUE(tower.has(ObjectFlag::Dead));
    EXPECT_EQ(tower.health, 0);
    EXPECT_EQ(tower.periodicCountdown, 1024);
    EXPECT_EQ(pieces(), 2);
}

TEST_F(ObjectClasses, RoutesGiveTheLaterOfEqualNodesAndEndWhenTheyStop)
{
    for (const double x : {10.0, -10.0}) {
        WorldObject& marker = obj_Store.markers[obj_Store.markers.count++];
        marker.itemIndex = newItem(ItemCategory::Marker).index;
        marker.pose.position = at(x, 0, 0);
        marker.radius = units(1);
    }
    route_Table[1] = {RouteFlag::StopAtEnd, 2, {0, 1}};
    WorldObject& walker = placeUnit({});
    EXPECT_EQ(route_FindNearestNode(walker, 1), 1);

    walker.unit->route = {.mode = RouteMode::Route, .route = 1};
    walker.pose.position = at(4, -4, 0);
    // The distance is an estimate, the longer axis plus half the shorter: from (4, -4) to (10, 0)
    // it gives 6 + 2 = 8, where the true length is about 7.2.
    EXPECT_EQ(route_Advance(walker).value().distance, units(6 + 4 / 2));
    // Half a unit off is within the marker radius of 1, so both nodes count as reached.
    // route_Advance still gives a result at the last one; the end shows in the next call.
    for (const double x : {10.0, -10.0}) {
        walker.pose.position = at(x, 0.5, 0);
        EXPECT_TRUE(route_Advance(walker));
    }
    EXPECT_FALSE(obj_FollowRoute(walker));
}

TEST_F(ObjectClasses, ASearchlightHoldsAnEnemyInsteadOfSweeping)
{
    const TestTerrain ground(0);
    WorldObject& light = placeUnit(at(0, 0, 1));
    light.team = 2;
    light.unit->alertness = kFixedOne;
    light.item->kind.set(KindWord::TurnRate, 64);
    // The teammate is nearer and lies at about -11 degrees, so aiming at him would show in the
    // heading. The enemy is 10 ahead and 1 aside, and atan(1/10) is 5.7 degrees.
    placePerson(at(5, -1, 1), 2);
    WorldObject& enemy = placePlayer(at(10, 1, 1), 1);
    for (int pump = 0; pump < 200; ++pump) {
        if (--light.periodicCountdown < 1)
            objtype_SlgtPeriodic(light, HookReason::Countdown);
        objctl_SlgtThink(light);
    }
    EXPECT_EQ(light.unit->target, &enemy);
    EXPECT_NEAR(light.pose.heading, angle_FromDegrees(5.7), angle_FromDegrees(0.5));
}

TEST_F(ObjectClasses, AShipInDeepWaterRaisesItsBowAndIsRemoved)
{
    const TestTerrain seaBed(0);
    seaBed.setWaterHeight(30);
    for (const int unitType : {6, 7}) {
        WorldObject& ship = placeThing(ItemCategory::Vehicle, at(0, 0, 30));
        ship.item->unitType = std::uint8_t(unitType);
        ship.huskModel = ship.model;
        ship.velocity.x = units(-0.1);
        wreck_KillObject(&ship);
        Angle steepest = 0;
        // The limit keeps a ship that does not sink from hanging the test. The peak pitch is
        // gathered on the way because the slot is released by the end.
        for (int pump = 0; pump < 20000 && ship.think; ++pump) {
            steepest = std::max(steepest, ship.pose.pitch);
            ship.think(ship);
        }
        EXPECT_FALSE(ship.inUse()) << unitType;
        EXPECT_GT(steepest, angle_FromDegrees(45)) << unitType;
    }
}

TEST_F(ObjectClasses, ASettlingShipKeepsCarryingItsTurretsWhileItLists)
{
    const TestTerrain seaBed(0);
    seaBed.setWaterHeight(30);
    WorldObject& ship = placeThing(ItemCategory::Vehicle, at(0, 0, 30));
    ship.item->unitType = 8;
    ship.item->parent = true;
    ship.huskModel = ship.model;
    AIBlock pilot;
    pilot.object = &ship;
    pilot.carriedThink = objctl_NoThink;
    ship.aiBlock = &pilot;
    ship.think = ai_TurretThink;

    wreck_KillObject(&ship);
    EXPECT_EQ(ship.think, ai_TurretThink);
    for (int pump = 0; pump < 20000 && ship.think; ++pump)
        ship.think(ship);
    EXPECT_GT(std::abs(ship.pose.roll), angle_FromDegrees(30));
    EXPECT_TRUE(ship.inUse()) << "it stays afloat";
    // The block is local to this test while the ship stays in the store, so the link is cut before
    // the block goes out of scope.
    ship.aiBlock = nullptr;
}

TEST_F(ObjectClasses, ALandWreckHoldsItsDeadTurretStillOnItsMount)
{
    const TestTerrain ground(0);
    WorldObject& carrier = placeThing(ItemCategory::Vehicle, at(0, 0, 4));
    carrier.item->unitType = 1;
    carrier.item->parent = true;
    carrier.huskModel = carrier.model;
    carrier.velocity = at(0.5, 0, 0);
    WorldObject& turret = placeThing(ItemCategory::Vehicle, at(0, 0, 5));
    // Starting with the carrier's velocity means that the zero checked below has to come from the
    // wreck code; a turret that kept it would move by itself as well as with its mount.
    turret.velocity = carrier.velocity;
    const ModelUserPoint mount{.position = at(0, 0, 1)};
    AIBlock pilot;
    pilot.object = &carrier;
    pilot.carriedThink = objctl_NoThink;
    pilot.turrets.add({&turret, &mount});
    carrier.aiBlock = &pilot;
    carrier.think = ai_TurretThink;

    wreck_KillObject(&carrier);
    turret.health = 0;
    turret.flags.set(ObjectFlag::Dead);
    for (int pump = 0; pump < 3 && carrier.think; ++pump) {
        carrier.think(carrier);
        EXPECT_EQ(turret.velocity, FixedVec3()) << pump;
        EXPECT_TRUE(isNear(turret.pose.position, carrier.pose.position + at(0, 0, 1), 0.01)) << pump;
    }
    EXPECT_GT(carrier.pose.position.x, units(1)) << "the wreck rolls on";
    carrier.aiBlock = nullptr;
}

TEST_F(ObjectClasses, AMountedGunTurnsWithItsUserOnlyWhileHeIsThere)
{
    WorldObject& gun = placeThing(ItemCategory::Object, at(5, 0, 0));
    gun.model->collision.nodes.emplace_back().pivot = at(1, 0, 0);
    WorldObject& gunner = placePerson({});
    gunner.pose.heading = kQuarterTurn;
    gunner.mountedObject = &gun;
    gun.user = &gunner;
    const auto muzzle = [&gun] { return math_TransformPoint(drawtype_EwpnMatrix(*gun.model, gun)[1], at(3, 0, 0)); };
    // The point is 2 beyond the pivot at (1, 0, 0). Turned a quarter it lies at (1, 2, 0), and the
    // gun's x of 5 makes that (6, 2, 0).
    EXPECT_TRUE(isNear(muzzle(), at(6, 2, 0)));
    // gun.user still names the gunner, so clearing his side of the link has to be enough to bring
    // the muzzle back to 5 + 3 = 8.
    gunner.mountedObject = nullptr;
    EXPECT_TRUE(isNear(muzzle(), at(8, 0, 0)));
}

} // namespace
