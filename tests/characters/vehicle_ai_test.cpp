/*
 * Tests the computer-driven vehicles, from the profile text through states, motion and gunfire to
 * death and network records. The fixture writes a profile file for each vehicle, places the object
 * and lets the controller's init attach an AI block. Tests then work on that block by posting
 * messages, by pumping the world's object updates, or by calling a controller, aiming or firing
 * function directly. The ammunition table, the difficulty and the session are globals, so a test
 * that replaces the ammunition or the difficulty frees or restores it at its end.
 */
#include "characters/ai/ai_block.h"
#include "characters/ai/state_machine.h"
#include "characters/ai/targets.h"
#include "characters/ai/vehicle_movement.h"
#include "characters/ai/vehicle_weapons.h"
#include "core/base/format.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"
#include "tests/support/test_terrain.h"
#include "tests/support/world_fixture.h"
#include "weapons/ammodef.h"
#include "weapons/blast_damage.h"
#include "weapons/round_hits.h"
#include "weapons/round_impacts.h"
#include "weapons/rounds.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/object_net_state.h"
#include "world/object_update.h"
#include "world/play_state.h"
#include "world/session.h"

namespace {

using enum AIState;

// Added to a profile by the test that lets a vehicle choose its own target, since the base
// profiles set no view. Equal priorities leave the choice to distance, direction and the number of
// pursuers.
constexpr std::string_view kSenses = "view_fov 180\nview_dist 500\npriority_air 1\npriority_ground 1\n";
constexpr std::string_view kTruck = "type GROUND\ndefault_state GROUND_FOLLOWWP\ncombat_speed 30\nturn_rate 90\n";
constexpr std::string_view kHelicopter = "type HELO\ndefault_state HELO_FOLLOWWP\npatrol_climb 8\ncombat_climb 8\n";

class VehicleAI : public WorldTest {
protected:
    // Members are initialised before this body runs, so the reset comes after the terrain and the
    // player are in place.
    VehicleAI() { ai_ResetAll(); }

    // Makes a vehicle of team 2 and returns the block its init attaches. The kind is told from the
    // exact start of the profile text, so a helicopter's must begin with "type HELO". The text in
    // more is appended, and a later setting replaces an earlier one: default_state HELO_LAND there
    // wins over the HELO_FOLLOWWP of the base profile.
    AIBlock& vehicle(std::string_view profile, FixedVec3 position = at(0, 0, 10), std::string_view more = {},
                     ModelObject* model = nullptr)
    {
        const bool flies = profile.starts_with("type HELO");
        ItemDef& item = newItem(ItemCategory::Vehicle, ItemAttribute::AiData);
        item.model = model;
        item.periodicHook = flies ? chel_Think : cveh_Think;
        item.think = flies ? chel_Move : cveh_Move;
        item.heatSignature = 1000;
        WorldObject& object = place(item, position);
        object.team = 2;
        // Loaded profiles are kept by name, so each vehicle gets a file named after its own new
        // item; under a shared name a second vehicle would be handed the first one's settings. The
        // file has to exist before the init below.
        object.unit->profileName = str_Format("p%i", item.index);
        writePackedText(str_Format("p%i.aip", item.index), std::string(profile) + std::string(more));
        flies ? chel_Init(object) : cveh_Init(object);
        return *object.aiBlock;
    }

    // The team is changed after creation because vehicle puts what it makes on team 2. An enemy is
    // a full AI vehicle with a block of its own, so it acts too when the world is pumped.
    WorldObject& enemyAt(FixedVec3 position)
    {
        WorldObject& enemy = *vehicle(kTruck, position).object;
        enemy.team = 1;
        return enemy;
    }

    // A delay of 0 makes the message due in the single ai_UpdateAll that follows. Objects are not
    // updated here, so the state can be checked before anything has moved.
    static void send(AIBlock& pilot, AIMessageType type, int value = 0)
    {
        ai_PostMessage({type, &pilot, 0, value});
        ai_UpdateAll();
    }

    // The counter is raised before each update, so no two pumps share a frame number.
    static void run(int pumps)
    {
        while (pumps-- > 0)
            obj_Update(++gameloop_State.frameCounter);
    }

    TestTerrain terrain{10};
    // About 566 units from the origin, where most vehicles here stand, and so beyond the view_dist
    // of 500 used in these profiles.
    WorldObject& player = placePlayer(at(-400, -400, 11), 2);
};

} // namespace

// Speeds go from km/h to 16.16 units a pump, where 225 km/h is 65536: 22.5 gives 6553.6, cut to
// 6553. Reaction time is counted in pumps, 62.5 to the second, so 2 seconds give 125. A turn of 90
// degrees is 2^30 in angle units and is spread over about 62 pumps. Skill 9 is held to 4, and the
// view distance loses its fraction.
TEST_F(VehicleAI, AProfileIsConvertedToTheGamesUnits)
{
    writePackedText("a.aip", "rank 7\ntype helo\nsubtype BOAT\nturn_rate 90\ncombat_speed 22.5\nreact_time 2\n"
                             "aim_skill 9\nview_dist 12.9\nsecondary_flags WEAPON_FAST nonsense weapon_turret\n"
                             "priority_air 1\npriority_ground 3\npriority_organics 2\ndefault_state HELO_LAND\n");
    const AIProfile& profile = ai_LoadProfile("a.aip");
    EXPECT_EQ(profile.rank, 0) << "it comes before the type";
    EXPECT_EQ(profile.subtype, AISubtype::Standard);
    EXPECT_EQ(profile.turnRate, 17318415);
    EXPECT_EQ(profile.combatSpeed, 6553);
    EXPECT_EQ(profile.reactionTime, 125);
    EXPECT_EQ(profile.aimSkill, 4);
    EXPECT_EQ(profile.viewDistance, units(12));
    // Flag names match in either case, and an unknown word is skipped without losing the one after
    // it.
    EXPECT_EQ(profile.secondary.flags.bits, 5u);
    EXPECT_EQ(int(profile.defaultState), 6);
    using enum TargetClass;
    // The class with the highest priority comes first. Where none is set, as for the missing file,
    // the order is Air, Decorations, Organics, Ground.
    EXPECT_EQ(profile.targetOrder, (std::array{Ground, Organics, Air, Decorations}));
    EXPECT_EQ(ai_LoadProfile("missing.aip").targetOrder, (std::array{Air, Decorations, Organics, Ground}));
    // A second type line starts the profile over, so the ground priority of 3 given before it is
    // lost.
    writePackedText("b.aip", "type GROUND\npriority_ground 3\ntype ORGANIC\n");
    EXPECT_EQ(ai_LoadProfile("b.aip").targetOrder, (std::array{Air, Decorations, Organics, Ground}));

    // With the profiles loaded above, these names come to more than kMaxAIProfiles. The first
    // profile must still keep its address and be found under its name in capitals.
    for (int other = 0; other < kMaxAIProfiles; ++other)
        EXPECT_EQ(ai_LoadProfile(str_Format("%i.aip", other)).defaultState, Null);
    EXPECT_EQ(&ai_LoadProfile("A.AIP"), &profile);
}

TEST_F(VehicleAI, MessagesChangeTheState)
{
    // Each case sends one message to a new vehicle in its default state, so an expected state
    // equal to the default means the message leaves it there. NO_ACTION suppresses the evasion
    // after a hit, while a missile alarm starts one only with COUNTER. A landing helicopter does
    // not break off for a hit, but destruction takes effect even in HELO_PRETTY.
    const struct {
        std::string_view profile;
        std::string_view more;
        AIMessageType type;
        int value;
        AIState state;
    } cases[] = {
        {kHelicopter, "", AIMSG_ALERT, 1, HeloEvade},
        {kHelicopter, "", AIMSG_ALERT, 0, HeloFollowWp},
        {kHelicopter, "EVADE_FLAGS NO_ACTION\n", AIMSG_HIT, 0, HeloFollowWp},
        {kHelicopter, "", AIMSG_MISSILE_ALARM, 0, HeloFollowWp},
        {kHelicopter, "EVADE_FLAGS COUNTER\n", AIMSG_MISSILE_ALARM, 0, HeloEvade},
        {kHelicopter, "default_state HELO_LAND\n", AIMSG_HIT, 0, HeloLand},
        {kHelicopter, "default_state HELO_PRETTY\n", AIMSG_DESTROYED, 0, HeloDead},
        {kHelicopter, "default_state HELO_RETURNTOBASE\n", AIMSG_ORDER, 5, HeloReturnToBase},
        {kTruck, "", AIMSG_ORDER, 4, GroundFollowWp},
        {kTruck, "", AIMSG_ORDER, 1, GroundFormation},
        {kTruck, "", AIMSG_DYING, 0, GroundDead},
    };
    for (const auto& [profile, more, type, value, state] : cases) {
        AIBlock& pilot = vehicle(profile, at(0, 0, 10), more);
        send(pilot, type, value);
        EXPECT_EQ(pilot.state, state) << profile << more << "message " << type;
    }
}

TEST_F(VehicleAI, ADelayedMessageWaits)
{
    AIBlock& pilot = vehicle(kTruck);
    // 0.02 seconds are 1.25 pumps, so the first update comes too early and the second one
    // delivers.
    ai_PostMessage({AIMSG_AIM_SKILL, &pilot, 0.02f, 3});
    ai_UpdateAll();
    EXPECT_EQ(pilot.aimSkill, 0);
    ai_UpdateAll();
    EXPECT_EQ(pilot.aimSkill, 3);
}

TEST_F(VehicleAI, AnOrderedSpeedOf225KmhIsOneUnitAPump)
{
    AIBlock& pilot = vehicle(kTruck);
    send(pilot, AIMSG_COMBAT_SPEED, 225);
    // 45 is a fifth of 225, and a fifth of 65536 is 13107.2, cut to 13107.
    send(pilot, AIMSG_PATROL_SPEED, 45);
    EXPECT_EQ(pilot.combatSpeed, kFixedOne);
    EXPECT_EQ(pilot.patrolSpeed, 13107);
}

TEST_F(VehicleAI, ATruckEndsItsEvasionWhateverItsHeading)
{
    // The evasion ends facing the other way. Starting from kHalfTurn the wanted heading wraps
    // round to 0, so the difference has to be taken as an angle, not as a plain number.
    for (const Angle heading : {kHalfTurn, kQuarterTurn}) {
        AIBlock& pilot = vehicle(kTruck);
        pilot.object->pose.heading = heading;
        send(pilot, AIMSG_HIT);
        // The limit of 600 pumps turns an evasion that does not end into a failed check instead of
        // a hanging test.
        for (int pump = 0; pump < 600 && pilot.state == GroundEvade; ++pump)
            run(1);
        EXPECT_EQ(pilot.state, GroundCombat);
        EXPECT_LT(geo_AngleSize(pilot.object->pose.heading - heading - kHalfTurn), angle_FromDegrees(2));
        // The next truck is placed on the same spot, so this one has to go first.
        obj_Delete(pilot.object);
    }
}

TEST_F(VehicleAI, AHelicopterEvadesByWhereTheThreatIs)
{
    // A heading of 0 looks along +x, so the threats bear about 0.6, -27, 63 and 180 degrees. One
    // almost dead ahead gives the DoubleTurn, one further off the nose the BreakTurn, one past
    // that the Reversal, and one behind the HoverLow with no turn at all. Where there is a turn,
    // its sign is that of the threat's side.
    const struct {
        FixedVec3 threat;
        EvadeStep step;
        double turn;
    } cases[] = {
        {at(100, 1, 10), EvadeStep::DoubleTurn, 90},
        {at(100, -50, 10), EvadeStep::BreakTurn, -90},
        {at(50, 100, 10), EvadeStep::Reversal, 179},
        {at(-100, 0, 10), EvadeStep::HoverLow, 0},
    };
    for (const auto& [threat, step, turn] : cases) {
        AIBlock& pilot = vehicle(kHelicopter);
        WorldObject& attacker = enemyAt(threat);
        // The message carries the attacker's index plus 1, which keeps the object at index 0 apart
        // from a value of 0 that names nobody.
        send(pilot, AIMSG_HIT, obj_IndexOf(&attacker) + 1);
        EXPECT_EQ(pilot.target, &attacker);
        EXPECT_EQ(pilot.stepState.step, step);
        EXPECT_NEAR(pilot.goal.pose.heading, angle_FromDegrees(turn), 1000);
    }
}

TEST_F(VehicleAI, AWingmanWhoseChargeIsGoneKeepsThePlayersPace)
{
    AIBlock& pilot = vehicle(kHelicopter, at(0, 0, 40), "default_state HELO_WINGMAN\ncombat_speed 200\n");
    player.velocity = {20000, 0, 0};
    pilot.wingmanOrder->mode = WingmanMode::Protect;
    // Calling the row's update directly sets the goal without any movement code running, so the
    // goal can be compared with the unmoved pose. No charge was given, hence the change of mode.
    // The goal speed of 12000 is six tenths of the player's 20000, well below the 58254 that a
    // combat_speed of 200 km/h comes to.
    ai_GetStateRow(HeloWingman).update(pilot);
    EXPECT_EQ(pilot.wingmanOrder->mode, WingmanMode::FollowAndEngage);
    EXPECT_EQ(pilot.goal.pose.position.x, pilot.object->pose.position.x) << "he stays where he is";
    EXPECT_EQ(pilot.goal.pose.position.z, player.pose.position.z + units(25));
    EXPECT_EQ(pilot.goal.speed, 12000);
}

TEST_F(VehicleAI, AHelicopterLandsAndParks)
{
    AIBlock& pilot = vehicle(kHelicopter, at(0, 0, 30));
    pilot.object->vehicle.rotorSpeed = kFullRotorSpeed;
    send(pilot, AIMSG_ORDER, int(AIOrder::Land));
    // 1200 pumps are about 19 seconds, enough to come down 20 units and then park. The final
    // height has to equal the ground's exactly.
    run(1200);
    EXPECT_EQ(pilot.state, HeloPretty);
    EXPECT_EQ(pilot.object->pose.position.z, units(10));
    EXPECT_LT(pilot.object->vehicle.rotorSpeed, kFullRotorSpeed);
}

TEST_F(VehicleAI, AHelicopterDownedByCannonShellsSpiralsWhereOthersFall)
{
    // Both kinds do 50 on impact, but only 20mm has kz values, so these alone decide between a
    // spiral and a fall. The third case kills by blast instead of a direct hit and must also end
    // in a spiral.
    writePackedText("ammo.def", "ammo FIRST\nend\nammo 20mm\nimpact_damage 50\nkz_damage 50\nkz_maxradius 5\n"
                                "end\nammo RIFLE\nimpact_damage 50\nend\n");
    ammodef_Load("ammo.def");
    const struct {
        const char* ammunition;
        bool byBlast;
        bool spirals;
    } cases[] = {{"20mm", false, true}, {"RIFLE", false, false}, {"20mm", true, true}};
    for (const auto& [ammunition, byBlast, spirals] : cases) {
        AIBlock& pilot = vehicle(kHelicopter, at(0, 0, 30), {}, &newModel());
        WorldObject& helicopter = *pilot.object;
        // With 1 health left, each of the hits below is fatal.
        helicopter.health = 1;
        helicopter.vehicle.rotorSpeed = kFullRotorSpeed;
        const int index = ammodef_FindByName(ammunition);
        if (byBlast) {
            rounds_BlastFalloff(helicopter, {.pose = helicopter.pose, .ammunition = ammodef_Get(index)}, 0, units(5));
        } else {
            rounds_ApplyHit(*rounds_Spawn({at(-5, 0, 30)}, nullptr, index), helicopter, RoundTrace{});
            rounds_Clear();
        }
        ASSERT_LE(helicopter.health, 0) << ammunition;
        // The state may follow the loss of health some pumps later, so up to 20 are allowed for
        // it.
        for (int pump = 0; pump < 20 && pilot.state != HeloDying; ++pump)
            run(1);
        EXPECT_EQ(pilot.state, HeloDying) << ammunition << byBlast;
        run(8);
        EXPECT_EQ(helicopter.has(ObjectFlag::Husk), !spirals) << ammunition << byBlast << " (a fall wrecks it at once)";
    }
    ammodef_Free();
}

TEST_F(VehicleAI, TheBestTargetIsNearAheadAndNotCrowded)
{
    // The enemy at -20 is the nearest but stands behind the truck. Of the two in front, the one at
    // 60 beats the one at about 100.
    AIBlock& pilot = vehicle(kTruck, at(0, 0, 12), kSenses);
    WorldObject& truck = *pilot.object;
    enemyAt(at(-20, 0, 12));
    WorldObject& near = enemyAt(at(60, 0, 12));
    WorldObject& far = enemyAt(at(100, 10, 12));
    EXPECT_EQ(ai_GroundSelectTarget(truck), &near);

    AIBlock& other = vehicle(kTruck, at(0, 50, 12));
    ai_SetTarget(*other.object, &near);
    EXPECT_EQ(ai_GroundSelectTarget(truck), &far) << "a pursuer halves its worth";
    // An order outranks the scoring: near is chosen again although its pursuer still halves its
    // worth.
    pilot.orderedTarget = &near;
    EXPECT_EQ(ai_GroundSelectTarget(truck), &near);

    // This gives near two pursuers, and deleting one has to take back its share of the count.
    // Deleting the target has to clear each pointer to it, as its slot can be used again for
    // another object.
    ai_SetTarget(truck, &near);
    obj_Delete(other.object);
    EXPECT_EQ(near.targetedByCount, 1);
    obj_Delete(&near);
    EXPECT_FALSE(pilot.target || pilot.orderedTarget || truck.unit->target);
}

TEST_F(VehicleAI, ASlowTurretHoldsItsFireUntilItHasTurned)
{
    AIBlock& pilot = vehicle(kTruck, at(0, 0, 10),
                             "view_fov 180\nview_dist 500\nprimary_fov 359\nprimary_flags WEAPON_TURRET WEAPON_SLOW\n");
    ai_SetTarget(*pilot.object, &enemyAt(at(0, 50, 12)));
    pilot.thinkInterval = 1;
    PosAngles launch;
    // At 124 steps to the full turn a quarter takes 31. The first 31 calls therefore return false
    // while the turret turns, and the 32nd is the first that may fire. The limit of 100 ends the
    // loop if the turret never arrives.
    int aims = 1;
    while (!ai_AimWeapon(pilot, pilot.weapons[0], launch, true) && aims < 100)
        ++aims;
    EXPECT_EQ(aims, 32) << "a quarter turn at 1/124 for each aim";
    // The turret's yaw has the opposite sign to a heading: the target at +y gives -kQuarterTurn
    // here but a launch heading of +kQuarterTurn. The tolerance of 2^20 is about 0.09 degrees.
    EXPECT_NEAR(pilot.turretYaw, -kQuarterTurn, 1 << 20);
    EXPECT_NEAR(launch.heading, kQuarterTurn, 1 << 20);
}

TEST_F(VehicleAI, ACarriedTurretRidesItsMountAndDiesWithTheVehicle)
{
    AIBlock& pilot = vehicle(kTruck);
    WorldObject& truck = *pilot.object;
    truck.model = &newModel();
    // In the world the mounts are at (2, 0, 12) and (-2, 0, 12), so the turret at (-3, 0, 12)
    // belongs to the second, one unit away. The shared linkId ties it to this truck, and the mount
    // names count in either case.
    truck.model->points = {{.position = at(2, 0, 2), .name = "AGUN1"}, {.position = at(-2, 0, 2), .name = "agun2"}};
    WorldObject& turret = place(newItem(ItemCategory::Object), at(-3, 0, 12));
    truck.linkId = turret.linkId = 7;
    ai_AttachTurrets(truck);
    // Turning the truck by a quarter takes the mount offset (-2, 0) to (0, -2), which is where the
    // turret has to follow.
    truck.pose.heading = kQuarterTurn;
    run(60);
    EXPECT_TRUE(isNear(turret.pose.position, at(0, -2, 12), 0.2));
    send(pilot, AIMSG_DYING);
    EXPECT_EQ(turret.health, 0);
}

TEST_F(VehicleAI, WhatTakesARemovedTurretsSlotIsNotCarried)
{
    WorldObject& truck = *vehicle(kTruck).object;
    truck.model = &newModel();
    truck.model->points = {{.position = at(2, 0, 2), .name = "agun"}};
    WorldObject& turret = place(newItem(ItemCategory::Object), at(2, 0, 12));
    truck.linkId = turret.linkId = 7;
    ai_AttachTurrets(truck);
    obj_Delete(&turret);
    // The test means something only if the new object takes the freed slot, so that is asserted
    // first. A carrier that went by the address alone would now drag this unrelated object to its
    // mount.
    ASSERT_EQ(&place(newItem(ItemCategory::Object), at(90, 0, 10)), &turret);
    run(4);
    EXPECT_EQ(turret.pose.position, at(90, 0, 10));
}

TEST_F(VehicleAI, OnAClientEveryKindGlidesAfterTheReportedPose)
{
    for (const ThinkFn controller : {chel_Move, cpln_Move, cveh_Move, cbot_Move, cbbt_Move, cjbt_Move}) {
        AIBlock& pilot = vehicle(kTruck);
        WorldObject& object = *pilot.object;
        // Set only after the vehicle is made; the end of the loop returns to hosting before the
        // next one is.
        net_Session = {.multiplayer = true, .hostPlays = true};
        pilot.networkPose = {at(16, 0, 26), kHalfTurn + kQuarterTurn};
        pilot.aimYaw = kQuarterTurn;
        controller(object);
        // One call closes a sixteenth of the gap: (16, 0, 16) gives a step of (1, 0, 1). Headings
        // take the shorter way round, so three quarters of a turn is approached as minus one
        // quarter.
        EXPECT_EQ(object.pose, (PosAngles{at(1, 0, 11), -kQuarterTurn / 16}));
        EXPECT_EQ(pilot.turretYaw, kQuarterTurn / 16);

        // It trails a moving report by 15 pumps.
        object.velocity = at(0, 0.25, 0);
        // The report moves on by 0.25 a pump and a sixteenth of the gap is then closed, which
        // settles at a gap of 15 steps, or 3.75. After 215 pumps the report is at 53.75 and the
        // object at 50.
        for (int pump = 0; pump < 215; ++pump)
            controller(object);
        EXPECT_TRUE(isNear(object.pose.position, at(16, 50, 26)));
        net_Session = {.hosting = true, .hostPlays = true};
    }
}

TEST_F(VehicleAI, TheNetworkRecordIsCheckedBothWays)
{
    AIBlock& pilot = vehicle(kTruck);
    const auto apply = [&pilot](const Bytes& record) {
        ByteReader in(record);
        NetStateContext context{.object = *pilot.object, .mode = NetStateMode::ClientApplies, .in = &in};
        return ai_SerializeState(context);
    };
    // The record starts with the position as three little-endian 16.16 numbers (1, 2, 3), followed
    // by one byte for each angle holding its top eight bits: 40 is a quarter turn, FF is -(1 <<
    // 24). The last two words, added below, are the state and the next state.
    const Bytes motion = hex("00000100 00000200 00000300 40 FF 00 10000000 00000000 00000000 00000020 00000000");
    // A state out of range, a next state out of range and a record that ends early are each
    // refused, and the pilot's state stays as it was.
    EXPECT_FALSE(apply(motion + hex("19000000 12000000")));
    EXPECT_FALSE(apply(motion + hex("12000000 FFFFFFFF")));
    EXPECT_FALSE(apply(motion));
    EXPECT_EQ(pilot.state, GroundFollowWp);

    const Bytes record = motion + hex("12000000 13000000");
    ASSERT_TRUE(apply(record));
    EXPECT_EQ(pilot.networkPose, (PosAngles{at(1, 2, 3), kQuarterTurn, -(1 << 24)}));
    EXPECT_EQ(pilot.nextState, GroundEvade);

    // A client stores the reported pose and aim apart from the live ones, while a host packs the
    // live ones. Copying them over lets the packed record match the applied one byte for byte.
    pilot.object->pose = pilot.networkPose;
    pilot.turretYaw = pilot.aimYaw;
    // A buffer of the exact size must work, and one byte less must make the packing fail.
    for (const std::size_t room : {record.size(), record.size() - 1}) {
        Bytes buffer(room);
        ByteWriter out(buffer);
        NetStateContext context{.object = *pilot.object, .mode = NetStateMode::HostPacks, .out = &out};
        EXPECT_EQ(ai_SerializeState(context) && buffer == record, room == record.size());
    }
}

TEST_F(VehicleAI, ARocketBecomesTheHomingMissileOnlyWhereTheMissionHasOne)
{
    // Exchanged so that the setting can be put back below, as later tests share it.
    const Difficulty before = std::exchange(game_Settings.difficulty, Difficulty::Hard);
    for (const bool homing : {true, false}) {
        writePackedText("ammo.def",
                        std::string("ammo FIRST\nend\nammo ROCKET\nend\n") + (homing ? "ammo AI_STINGER\nend\n" : ""));
        ammodef_Load("ammo.def");
        // Needed after each load: what the AI has looked up by name belongs to the previous table
        // and may not fit this one.
        ai_ForgetAmmunition();
        AIBlock& pilot = vehicle(kTruck, at(0, 0, 10), "primary_weap ROCKET\nprimary_ammo 5\n");
        ai_SetTarget(*pilot.object, &player);
        // Makes the weapon look idle for a second, so the wait between shots does not hold back
        // the decision.
        pilot.weapons[0].sinceShot = kPumpsPerSecond;
        ai_DecideToFire(pilot);
        EXPECT_EQ(pilot.object->vehicle.currentAmmo, ammodef_FindByName(homing ? "AI_STINGER" : "ROCKET")) << homing;
    }
    game_Settings.difficulty = before;
    ammodef_Free();
}

TEST_F(VehicleAI, AMissionWithoutDecoysLaunchesNoneInsteadOfItsFirstAmmunition)
{
    for (const bool defined : {true, false}) {
        // FIRST stands ahead of FLARE, so a failed lookup that ended at the start of the table
        // would show up as a launched FIRST.
        writePackedText("ammo.def", std::string("ammo FIRST\nend\n") + (defined ? "ammo FLARE\nend\n" : ""));
        ammodef_Load("ammo.def");
        ai_ForgetAmmunition();
        AIBlock& pilot = vehicle(kHelicopter);
        // Empties the round table so that the counts below come from this launch alone.
        rounds_Clear();
        ai_LaunchFlares(pilot);
        const auto launched = [&](int ammo) {
            return std::ranges::count_if(rounds_GetTable(), [&](const WorldObject& round) {
                return round.inList && round.round.ammoIndex == ammo;
            });
        };
        EXPECT_EQ(launched(ammodef_FindByName("FIRST")), 0) << defined;
        EXPECT_EQ(launched(ammodef_FindByName("FLARE")), defined ? 1 : 0) << defined;
    }
    ammodef_Free();
}
