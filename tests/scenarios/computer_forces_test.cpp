/*
 * Plays short missions on a sample airfield and checks how computer-controlled soldiers, vehicles
 * and aircraft travel, fight, die and take orders. Tests put records and routes into a mission
 * builder, then start() writes them to disk and launches the game, so whatever belongs to the
 * mission must be added before that call. Afterwards objectOf() leads from a record to its live
 * object, and playUntil() pumps the game until a condition holds or its time is spent.
 * hidePlayer() sets a global flag that keeps route following apart from fighting. One test starts
 * gunship.bms instead of a mission built here.
 */
#include "characters/ai/ai_block.h"
#include "characters/ai/crashes.h"
#include "characters/ai/state_machine.h"
#include "characters/nav_nodes.h"
#include "characters/orders.h"
#include "characters/squads.h"
#include "characters/wingman_menu.h"
#include "core/base/format.h"
#include "core/input/message_lines.h"
#include "mission/frame_render.h"
#include "mission/game_loop.h"
#include "mission/save/saved_game.h"
#include "mission/triggers.h"
#include "models/model_object.h"
#include "sample/content/maps.h"
#include "sample/content/scenery.h"
#include "sample/content/vehicles.h"
#include "sample/kit/nav_builder.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"
#include "weapons/ammodef.h"
#include "weapons/rounds.h"
#include "world/camera.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/object_effects.h"
#include "world/object_ops.h"
#include "world/object_store.h"
#include "world/terrain/terrain_query.h"

#include <optional>
#include <utility>

namespace {

using namespace sample;
using enum AIState;

constexpr int kRanger = 5310;
constexpr int kRaider = 5320;
constexpr int kRaiderRunner = 5321;
constexpr int kFriends = 1;
constexpr int kEnemies = 2;

// Converts the map's fixed-point ground height for the mission builder and the nav builder, which
// both take this function as their source of heights.
double groundHeight(double x, double y)
{
    return fixed_ToFloat(highland::map().groundAt(float(x), float(y)).z);
}

// Missions on the airfield, whose middle the places are given from.
class ComputerForces : public testing::Test {
protected:
    static Spot spot(double east, double north, int heading = 0)
    {
        return {highland::kAirfield.x + east, highland::kAirfield.y + north, heading};
    }

    // The order matters: the mission and its nodes must be on disk before the game that loads them
    // is created. Records added after mission.write() would not reach the running mission.
    void start(const Spot& player)
    {
        installSampleData();
        mission.file.header.environmentName = kDayEnvironment;
        mission.playerStart(player);
        writeFile("field.bms", mission.write());
        writeFile("field.ain", nodes);
        game.emplace(std::vector<std::string>{"/D"});
        ASSERT_TRUE(game->startMission("field.bms"));
        // Tests dereference player_State.object as soon as this returns, so the wait lasts until
        // that object exists and is active.
        ASSERT_TRUE(
            game->waitUntil([] { return player_State.object && !player_State.object->has(ObjectFlag::Inactive); }));
    }

    // Without drawing. False when the time runs out.
    static bool playUntil(int seconds, const std::function<bool()>& done)
    {
        // The limit is counted in pumps, not in real time: 20 seconds are 20 * kPumpsPerSecond
        // pumps. The condition is tested before each pump, so one that already holds costs no game
        // time, and a condition that also measures something sees the state ahead of each step.
        for (int pump = 0; pump < seconds * kPumpsPerSecond; ++pump) {
            if (done())
                return true;
            gameloop_Pump();
        }
        return false;
    }

    // The condition never holds, so the whole time is played.
    static void play(int seconds)
    {
        playUntil(seconds, [] { return false; });
    }

    // The record's object must exist, as the result of the search is dereferenced at once. Tests
    // that load a saved game look their objects up again through this instead of keeping
    // references from before the load.
    static WorldObject& objectOf(const MissionRecord& record) { return *obj_FindById(record.id); }
    static void hidePlayer(bool hidden) { gameloop_State.flags.set(GameFlag::PlayerIgnored, hidden); }

    // Measured from the object's position to the terrain height at the same x and y, so it is
    // negative when the position lies below the ground.
    static double clearanceOf(const WorldObject& object)
    {
        const FixedVec3& at = object.pose.position;
        return fixed_ToFloat(at.z - terrain_GetHeight(at.x, at.y));
    }

    // Counts the rounds of one ammunition that are in the list; other slots of the table are
    // passed over. The name is looked up once, when the lambda is made, and not again for each
    // round.
    static int inFlight(std::string_view ammunition)
    {
        return int(
            std::ranges::count_if(rounds_GetTable(), [ammo = ammodef_FindByName(ammunition)](const WorldObject& round) {
                return round.inList && round.round.ammoIndex == ammo;
            }));
    }

    // The round starts 5 units toward negative y from the victim's target point and heads a
    // quarter turn, toward positive y, so the hit doesn't depend on where the player stands or
    // looks. It still has to fly, so callers must pump the game before they look for an effect.
    static void shoot(WorldObject& victim)
    {
        const FixedVec3 from = obj_GetTargetPoint(victim) + FixedVec3{0, fixed_FromUnits(-5), 0};
        rounds_Spawn({from, kQuarterTurn}, player_State.object, ammodef_FindByName("AMMO_RIFLE"));
    }

    static void photograph(const WorldObject& object, int distance, const std::string& name)
    {
        // The camera is set back against its own view, at heading - 125 + 180 = heading + 55
        // degrees from the object, and so sees it from ahead and to one side. A distance of 12
        // also raises it by 4.
        const Angle view = object.pose.heading - angle_FromDegrees(125);
        const FixedVec3 back = geo_Raised(-geo_Along(view, fixed_FromUnits(distance)), fixed_FromUnits(distance) / 3);
        const CameraMode mode = std::exchange(cam_State.mode, CameraMode::Still);
        cam_State.pose = {object.pose.position + back, view, angle_FromDegrees(-14)};
        // The world is drawn without a pump in between, so taking a picture doesn't use up any of
        // a test's pumps.
        for (int frame = 0; frame < 3; ++frame)
            gameloop_RenderWorld();
        captureFrame("forces_" + name);
        // Play goes on with the camera mode it had before the picture.
        cam_State.mode = mode;
    }

    // Gives the record a looping route and returns the same record, so that calls can be chained.
    // Routes that end at their last point are set by the tests themselves with RouteEnd::Stop.
    MissionRecord& withRoute(MissionRecord& record, std::initializer_list<Spot> route, int radius)
    {
        record.route = mission.route(route, RouteEnd::Loop, radius);
        return record;
    }

    // Starts between its two nodes, which lie 90 to the east (node 0) and 90 to the west (node 1).
    // A wait for node 1 therefore means that node 0 has been reached.
    MissionRecord& addHelicopter()
    {
        return withRoute(mission.vehicle(kRaiderHelicopter, spot(0, 30, 90), kHunterProfile, kEnemies),
                         {spot(90, 30), spot(-90, 30)}, kHelicopterNodeRadius);
    }

    MissionRecord& addAeroplane()
    {
        return withRoute(mission.vehicle(kRaiderAeroplane, spot(-70, 32, 90), kStraferProfile, kEnemies),
                         {spot(200, 30), spot(0, -200), spot(-200, 30)}, kAeroplaneNodeRadius);
    }

    MissionRecord& addTruck()
    {
        return withRoute(mission.vehicle(kGunTruck, spot(-40, -30, 90), kGunTruckProfile, kEnemies),
                         {spot(30, -30), spot(-40, -50)}, kGroundNodeRadius);
    }

    // A guardhouse across the way between the west and the east.
    void addWall()
    {
        // The house and the obstacle share one place: the first stands in the mission, the second
        // shapes the nodes. start() writes those nodes out, so this must be called before it.
        mission.decoration(kGuardhouse, spot(0, 0));
        NavBuilder nav(groundHeight);
        nav.obstacle(spot(0, 0), 13, 8);
        nav.fill(spot(-48, -24), spot(48, 24));
        nodes = nav.write();
    }

    // Where everything has got to after ten minutes of two sides fighting.
    std::string fightBattle()
    {
        start(spot(0, -90));
        hidePlayer(true);
        player_State.object->holdWord = 1;
        play(600);
        std::string outcome;
        int losses = 0;
        for (const ObjectArray& array : {obj_Store.characters, obj_Store.items}) {
            for (const WorldObject& object : array) {
                const FixedVec3& at = object.pose.position;
                // Positions are written as raw fixed-point numbers, so even the smallest drift
                // between two battles changes the text.
                outcome += str_Format("%i: %i at %i %i %i\n", object.id, object.health, at.x, at.y, at.z);
                losses += object.health <= 0;
            }
        }
        // Two battles in which nobody fought would also compare equal, so a minimum of losses is
        // asked for.
        EXPECT_GE(losses, 6);
        // The game is taken down here, before the caller compares or stores the outcome.
        game.reset();
        return outcome;
    }

    MissionBuilder mission{"Field", highland::kName, groundHeight};
    // Stays at four zero bytes unless a test builds navigation nodes.
    Bytes nodes = Bytes(4);
    // Empty until start(), because the mission files must be written before the game is created.
    std::optional<Scenario> game;
};

} // namespace

TEST_F(ComputerForces, APatrolRoundsAWallFightsTakesCoverAndDies)
{
    addWall();
    MissionRecord& record = mission.soldier(kRaider, spot(-16, 0, 90), kEnemies);
    // The route has a single point and stops there, after which its mode becomes None. The first
    // wait below looks for that.
    record.route = mission.route({spot(12, 0)}, RouteEnd::Stop);
    start(spot(40, 0, 270));
    WorldObject& raider = objectOf(record);
    WorldObject& player = *player_State.object;
    hidePlayer(true);

    // Patrol and player both start on the line y = 0, with the house between them. The largest
    // sideways distance would stay near 0 on a straight walk, so more than 6.5 shows that he went
    // round.
    Fixed widest = 0;
    ASSERT_TRUE(playUntil(60, [&] {
        widest = std::max(widest, fixed_Abs(raider.pose.position.y - player.pose.position.y));
        return raider.unit->route.mode == RouteMode::None;
    }));
    EXPECT_GT(widest, fixed_FromFloat(6.5));

    // The player shows himself only now, so that a fight can't break off the walk.
    hidePlayer(false);
    const int health = player.health;
    ASSERT_TRUE(playUntil(20, [&] { return player.health < health; }));
    EXPECT_EQ(raider.unit->target, &player);
    photograph(raider, 4, "rifleman");

    player.holdWord = 1;
    // Enough health to outlive the rifle round, so that his answer to being hit can be watched.
    // Further down, a health of 1 makes the same shot fatal.
    raider.health = 1000;
    shoot(raider);
    EXPECT_TRUE(playUntil(30, [&] {
        const NavNode* node = raider.unit->nav.currentNode;
        return node && ainav_CoverScore(*node, player.pose.position) > 0 && raider.soldier.mode != SoldierMode::Hold;
    }));
    EXPECT_LT(raider.health, 1000);

    raider.health = 1;
    shoot(raider);
    EXPECT_TRUE(playUntil(2, [&] { return raider.has(ObjectFlag::Dead); }));
    // Death comes in two steps: the Dead flag soon after the hit, and later the release of the
    // object.
    EXPECT_TRUE(playUntil(20, [&] { return !raider.inUse(); }));
}

TEST_F(ComputerForces, SoldiersJumpRunRoutesRespawnAndTakeOrders)
{
    NavBuilder nav(groundHeight);
    // The jump spans 0 to 4 on the way from -6 to 8, so the soldier has to cross it to finish his
    // route.
    nav.jump(spot(0, 0), spot(4, 0));
    nodes = nav.write();
    MissionRecord& jumper = mission.soldier(kRanger, spot(-6, 0, 90), kFriends);
    jumper.route = mission.route({spot(8, 0)}, RouteEnd::Stop);
    // With 2 here the test expects one return: the first death brings him back near his starting
    // position, the second removes him.
    jumper.timers[0] = 2;
    MissionRecord& runner = withRoute(mission.soldier(kRaiderRunner, spot(0, 60), 0), {spot(0, 75), spot(15, 60)}, 3);
    start(spot(0, -20));

    WorldObject& ranger = objectOf(jumper);
    EXPECT_TRUE(playUntil(20, [&] { return ranger.unit->nav.jumpState > 2; }));
    EXPECT_TRUE(playUntil(20, [&] { return ranger.unit->route.mode == RouteMode::None; }));
    // The route index names the node he is making for. It turns to 1 when node 0 is reached and
    // back to 0 after node 1, so this sequence proves that the route loops.
    for (int node : {1, 0, 1})
        EXPECT_TRUE(playUntil(15, [&] { return objectOf(runner).unit->route.node == node; }));

    orders_SetTeammateOrder(&ranger, StandingOrder::HoldPosition);
    EXPECT_EQ(ranger.unit->orderText.view(), "Hold position");
    EXPECT_EQ(msg_Lists.messageHistory[0].text.view(), "Teammate: holding position.");

    // Setting the health to zero kills without a round, and health above zero then marks the
    // return.
    ranger.health = 0;
    ASSERT_TRUE(playUntil(20, [&] { return ranger.health > 0; }));
    EXPECT_TRUE(geo_WithinCube(ranger.pose.position, jumper.position, fixed_FromUnits(2)));
    ranger.health = 0;
    EXPECT_TRUE(playUntil(20, [&] { return !ranger.inUse(); }));
}

TEST_F(ComputerForces, ASquadRunsInFileBehindItsLeader)
{
    constexpr int kTeammate = 5311;
    std::vector<const MissionRecord*> records;
    for (int member = 0; member < 4; ++member) {
        // The four start at -60, -63, -66 and -69, by turns 0 and 6 to the north, so they are not
        // yet in file. Only the first gets a route; the others must move because of the squad.
        MissionRecord& record = mission.soldier(kTeammate, spot(-60 - 3 * member, member % 2 * 6, 90), kFriends);
        if (member == 0)
            withRoute(record, {spot(90, 0), spot(-90, 0)}, 3);
        records.push_back(&record);
    }
    start(spot(0, -40));
    Squad squad;
    for (const MissionRecord* record : records) {
        SquadMember& member = *objectOf(*record).unit->squadMember;
        member.squad = &squad;
        // The size before the push gives the indices 0 to 3 in order, and the member with the
        // route comes first as 0.
        member.index = int(squad.members.size());
        member.rank = member.index;
        squad.members.push_back(&member);
    }

    play(20);
    const WorldObject& leader = objectOf(*records[0]);
    EXPECT_GT(leader.pose.position.x - records[0]->position.x, fixed_FromUnits(50));
    // Each member must be further behind the leader than the one before: lags of 4, 8 and 12 pass,
    // while 4, 12 and 8 fail at the last. Lag is measured along x alone, so the leader must still
    // be running east when this is checked.
    Fixed lag = 0;
    for (const SquadMember* member : std::span(squad.members).subspan(1)) {
        const FixedVec3 behind = leader.pose.position - member->object->pose.position;
        EXPECT_GT(behind.x, std::exchange(lag, behind.x));
        EXPECT_LT(behind.x, fixed_FromUnits(20));
        EXPECT_LT(fixed_Abs(behind.y), fixed_FromUnits(3));
    }
    photograph(*squad.members[1]->object, 12, "file");
    // The squad is a local variable, while the soldiers hold pointers to it. They are taken out
    // before it goes out of scope.
    while (!squad.members.empty())
        squad_RemoveMember(squad, *squad.members.back());
}

TEST_F(ComputerForces, ASoldierGoesToHisHoldPointAndIsCarriedByIt)
{
    MissionRecord& truckRecord = mission.vehicle(kGunTruck, spot(0, 0, 90), kConvoyProfile, kFriends);
    // The route is made now but given to the truck only once the soldier holds on, so that the
    // truck waits for him.
    const std::int8_t road = mission.route({spot(80, 0)}, RouteEnd::Stop, kGroundNodeRadius);
    const MissionRecord& record = mission.soldier(kRanger, spot(-10, 0, 90), kFriends);
    start(spot(0, -40));
    WorldObject& ranger = objectOf(record);
    WorldObject& truck = objectOf(truckRecord);

    const auto exhaust =
        std::ranges::min_element(truck.model->points, {}, [](auto& point) { return point.position.x; });
    // Hold points are numbered from one: the model point at index 4 is stored as 5.
    ranger.soldier.holdPoint = std::uint8_t(exhaust - truck.model->points.begin() + 1);
    trig_ExecuteAction({TrigActionKind::AffectObject, int(ObjectEffect::Target), ranger.id, truck.id});
    ASSERT_TRUE(playUntil(20, [&] { return ranger.soldier.animation == AnimId::HoldRope; }));

    obj_AssignRouteById(truck.id, road);
    play(8);
    // Both checks are needed: the truck must have gone more than 20 units, and the soldier must
    // still be close to it, which he could also be beside a truck that never left.
    EXPECT_GT(truck.pose.position.x - truckRecord.position.x, fixed_FromUnits(20));
    EXPECT_TRUE(geo_WithinCube(ranger.pose.position, truck.pose.position, fixed_FromUnits(5)));
}

TEST_F(ComputerForces, AnAeroplaneMakesPassAfterPass)
{
    const MissionRecord& record = addAeroplane();
    start(spot(0, -40));
    WorldObject& aeroplane = objectOf(record);
    WorldObject& player = *player_State.object;
    hidePlayer(true);
    // The player stays hidden until the aeroplane is above 30, so that the first pass begins from
    // the air.
    ASSERT_TRUE(playUntil(60, [&] { return clearanceOf(aeroplane) > 30; }));
    hidePlayer(false);
    // High enough to live through both passes; the last check reads any drop as a hit.
    player.health = 30'000;

    const auto distance = [&] {
        return fixed_ToUnits(math_ApproxDistPoints(aeroplane.pose.position, player.pose.position));
    };
    // One pass is cannon fire, an approach to under 70 and a departure beyond 120. The gap between
    // the two distances keeps one approach from being counted as two passes.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(playUntil(90, [] { return inFlight("AI_CANNON") > 0; })) << pass;
        EXPECT_EQ(aeroplane.aiBlock->target, &player);
        photograph(aeroplane, 12, "aeroplane_attacking");
        ASSERT_TRUE(playUntil(30, [&] { return distance() < 70; })) << pass;
        EXPECT_GT(clearanceOf(aeroplane), 10);
        ASSERT_TRUE(playUntil(30, [&] { return distance() > 120; })) << pass;
    }
    EXPECT_LT(player.health, 30'000);
}

TEST_F(ComputerForces, ALoadLeavesAircraftInTheAirAndWrecksWhereTheyLie)
{
    const MissionRecord& flyer = addHelicopter();
    // Earlier records are still referred to while later ones are added, so this relies on the
    // builder keeping them in place.
    const MissionRecord* victims[] = {&addHelicopter(), &addTruck()};
    start(spot(0, -60));
    hidePlayer(true);
    play(40);
    for (const MissionRecord* victim : victims)
        obj_KillById(victim->id);
    play(15);
    // Positions are copied before the save, to be compared with the wrecks found again after the
    // load.
    const FixedVec3 places[] = {objectOf(*victims[0]).pose.position, objectOf(*victims[1]).pose.position};

    ASSERT_TRUE(save_WriteGame("field.bmx", "") && save_ReadGame("field.bmx"));
    play(3);
    EXPECT_GT(clearanceOf(objectOf(flyer)), 10);
    for (int which : {0, 1}) {
        const WorldObject& wreck = objectOf(*victims[which]);
        EXPECT_TRUE(wreck.has(ObjectFlag::Husk));
        EXPECT_TRUE(wreck.aiBlock->state == HeloDead || wreck.aiBlock->state == GroundDead) << which;
        EXPECT_TRUE(geo_WithinCube(wreck.pose.position, places[which], fixed_FromUnits(3))) << which;
    }
}

// Saved while it turns to the lie of the ground in its crater, a helicopter's wreck goes on turning after the load.
TEST_F(ComputerForces, ALoadedCrashSettlesAsItWouldHave)
{
    const MissionRecord& victim = addHelicopter();
    start(spot(0, -60));
    hidePlayer(true);
    play(40);
    obj_KillById(victim.id);
    ASSERT_TRUE(playUntil(30, [&] { return objectOf(victim).think == crash_SettleStep; }));
    // One pump into the settling, so that the save falls in the middle of the turn.
    gameloop_Pump();
    const Angle saved = objectOf(victim).pose.pitch;
    ASSERT_TRUE(save_WriteGame("crash.bmx", ""));
    play(3);
    const Angle settled = objectOf(victim).pose.pitch;
    // Had the wreck already come to rest when it was saved, the comparison after the load would
    // prove nothing.
    EXPECT_NE(saved, settled);

    ASSERT_TRUE(save_ReadGame("crash.bmx"));
    play(3);
    // Compared exactly: the loaded wreck must end at the same pitch as the one that was never
    // interrupted.
    EXPECT_EQ(objectOf(victim).pose.pitch, settled);
    EXPECT_EQ(objectOf(victim).think, nullptr);
}

TEST_F(ComputerForces, VehiclesFollowTheirRoutes)
{
    const Spot lake{470, -800};
    // The boat's place must lie more than 1 unit under the water level, or the test would start it
    // aground.
    ASSERT_LT(groundHeight(lake.x, lake.y), highland::kWaterHeight - 1);
    // The checks on height further down pick entries by position: 0 is the truck, 2 the boat and 3
    // the aeroplane.
    const struct {
        std::string name;
        MissionRecord& record;
    } vehicles[] = {
        {"truck", addTruck()},
        {"train", withRoute(mission.vehicle(kSupplyTrain, spot(-60, 0, 90), kTrainProfile, kEnemies),
                            {spot(0, 0), spot(60, 5)}, kGroundNodeRadius)},
        {"boat", withRoute(mission.vehicle(kPatrolBoat, lake, kPatrolBoatProfile, kEnemies),
                           {{lake.x + 30, lake.y}, {lake.x - 30, lake.y}}, kBoatNodeRadius)},
        {"aeroplane", addAeroplane()},
    };
    start(spot(0, -80));
    hidePlayer(true);
    for (const auto& [name, record] : vehicles) {
        const WorldObject& vehicle = objectOf(record);
        // Waiting for 0, 1 and 0 again takes a vehicle once round its loop. The aeroplane has
        // three nodes and passes through 2 on the way back to 0.
        for (int node : {0, 1, 0})
            EXPECT_TRUE(playUntil(90, [&] { return vehicle.aiBlock->waypoint.node == node; })) << name;
        photograph(vehicle, 11, name);
    }
    EXPECT_NEAR(clearanceOf(objectOf(vehicles[0].record)), 0, 0.3);
    EXPECT_NEAR(fixed_ToFloat(objectOf(vehicles[2].record).pose.position.z), highland::kWaterHeight, 0.1);
    EXPECT_GT(clearanceOf(objectOf(vehicles[3].record)), 15);

    for (const auto& [name, record] : vehicles) {
        WorldObject& vehicle = objectOf(record);
        const AIBlock& pilot = *vehicle.aiBlock;
        vehicle.health = 0;
        // Either final state will do, as the same loop covers ground vehicles, the boat and the
        // aeroplane.
        EXPECT_TRUE(playUntil(60, [&] { return pilot.state == GroundDead || pilot.state == HeloDead; })) << name;
        play(2);
        photograph(vehicle, 11, name + "_wreck");
    }
}

TEST_F(ComputerForces, ATruckTurnsAboutWhenHitAndFiresItsTurret)
{
    const MissionRecord& record = addTruck();
    start(spot(-20, 20));
    WorldObject& truck = objectOf(record);
    WorldObject& player = *player_State.object;
    // With the player hidden, the turn must come from the hit and not from having seen him.
    hidePlayer(true);
    play(3);
    const Angle heading = truck.pose.heading;
    shoot(truck);
    ASSERT_TRUE(playUntil(1, [&] { return truck.aiBlock->state == GroundEvade; }));
    ASSERT_TRUE(playUntil(15, [&] { return truck.aiBlock->state == GroundCombat; }));
    // The truck must have all but reversed: a turn of 175 degrees passes, one of 160 does not.
    EXPECT_GT(geo_AngleSize(truck.pose.heading - heading), std::uint32_t(angle_FromDegrees(170)));

    hidePlayer(false);
    const int health = player.health;
    ASSERT_TRUE(playUntil(20, [] { return inFlight("AI_CANNON") > 0; }));
    photograph(truck, 10, "truck_firing");
    EXPECT_TRUE(playUntil(20, [&] { return player.health < health; }));
}

TEST_F(ComputerForces, AHelicopterFliesAttacksDropsFlaresAndCrashes)
{
    const MissionRecord& record = addHelicopter();
    start(spot(0, -60));
    WorldObject& helicopter = objectOf(record);
    AIBlock& pilot = *helicopter.aiBlock;
    WorldObject& player = *player_State.object;
    hidePlayer(true);
    play(1);
    photograph(helicopter, 12, "helicopter_starting");
    play(15);
    // After 16 seconds it must still be on the ground or just above it; the climb is checked only
    // after a round of its route.
    EXPECT_LT(clearanceOf(helicopter), 2);
    for (int node : {1, 0})
        ASSERT_TRUE(playUntil(60, [&] { return pilot.waypoint.node == node; }));
    EXPECT_GT(clearanceOf(helicopter), 15);
    photograph(helicopter, 12, "helicopter_flying");

    hidePlayer(false);
    const int health = player.health;
    ASSERT_TRUE(playUntil(60, [&] { return player.health < health; }));
    EXPECT_EQ(pilot.state, HeloCombat);
    player.holdWord = 1;
    EXPECT_TRUE(playUntil(60, [] { return inFlight("AI_ROCKET") > 0; }));
    photograph(helicopter, 12, "helicopter_attacking");

    // The alarm is posted straight to the pilot, so no missile has to be fired.
    ai_PostMessage({AIMSG_MISSILE_ALARM, &pilot});
    EXPECT_TRUE(playUntil(2, [] { return inFlight("FLARE") >= 3; }));

    helicopter.health = 1;
    shoot(helicopter);
    ASSERT_TRUE(playUntil(2, [&] { return pilot.state == HeloDying; }));
    // The dead state alone is not enough: the wreck may still be moving until its think function
    // has stopped working, and its height is checked next.
    ASSERT_TRUE(playUntil(20, [&] { return pilot.state == HeloDead && !obj_IsWorkingThink(helicopter.think); }));
    EXPECT_NEAR(clearanceOf(helicopter), 0, 1.5);
    // The dead pilot must no longer count among those who target the player.
    EXPECT_EQ(player.targetedByCount, 0);
    play(1);
    photograph(helicopter, 12, "helicopter_wreck");
}

TEST_F(ComputerForces, TheWingmanObeysHisMenu)
{
    const MissionRecord& record = mission.vehicle(kWingmanHelicopter, spot(60, 30), kWingmanProfile, kFriends);
    start(spot(0, -20));
    const AIBlock& wingman = *objectOf(record).aiBlock;
    WorldObject& player = *player_State.object;
    // Opens the menu, presses the key and lets the game run before reading the mode, since the
    // order is not carried out by the key press itself.
    const auto choose = [&](int key) {
        EXPECT_FALSE(wingman_OpenMenu(player));
        game->press(key);
        game->wait(100);
        return wingman.wingmanOrder->mode;
    };
    wingman_OpenMenu(player);
    game->wait(50);
    captureFrame("forces_wingman_menu");
    // Leaves the menu that was opened for the picture, so that choose() can open it afresh.
    game->press(VirtualKey::Escape);

    EXPECT_EQ(choose('5'), WingmanMode::FollowAndEvade);
    play(40);
    EXPECT_GT(clearanceOf(*wingman.object), 15);
    EXPECT_EQ(wingman.target, nullptr);
    photograph(*wingman.object, 12, "wingman");

    EXPECT_EQ(choose('2'), WingmanMode::HoldPoint);
    // He has flown for 40 seconds by now, yet the point to hold is where the mission placed him.
    EXPECT_EQ(wingman.wingmanOrder->holdPoint.position, record.position);
    EXPECT_EQ(choose('3'), WingmanMode::Protect);
}

TEST_F(ComputerForces, FromTheGunshipTheWingmanIsSentAfterThePlayersTarget)
{
    game.emplace();
    ASSERT_TRUE(game->startMission("gunship.bms"));
    game->setFrameTime(100);
    game->wait(500);
    const AIBlock& wingman = *ai_GetWingman()->aiBlock;
    WorldObject& player = *player_State.object;
    // The mission must contain a gun truck, as the result of the search is used without a check.
    WorldObject& truck = *std::ranges::find(obj_Store.items, kGunTruck, obj_ItemId);
    player.holdWord = wingman.object->holdWord = 1;
    const auto choose = [&](int key) {
        game->press('O');
        game->keyDown(key);
        game->keyUp(key);
        // The target is set again before each pump, so that the truck is still the player's target
        // in whichever pump the order is taken up.
        for (int pump = 0; pump < 4; ++pump) {
            player.unit->target = &truck;
            gameloop_Pump();
        }
        return wingman.wingmanOrder->mode;
    };

    EXPECT_EQ(choose('1'), WingmanMode::HoldPoint);
    EXPECT_EQ(choose('4'), WingmanMode::Protect);
    EXPECT_EQ(wingman.wingmanOrder->protectedObject, &truck);
    EXPECT_EQ(choose('7'), WingmanMode::FollowAndEngage);
    EXPECT_EQ(choose('6'), WingmanMode::Attack);
    EXPECT_EQ(wingman.orderedTarget, &truck);
    EXPECT_TRUE(playUntil(180, [&] { return truck.has(ObjectFlag::Husk); }));
    // The truck must have fallen to the wingman and not to someone else in the mission.
    EXPECT_EQ(truck.killer, wingman.object);
}

TEST_F(ComputerForces, ALongBattleEndsTheSameWayTwice)
{
    addWall();
    addHelicopter();
    addAeroplane();
    addTruck();
    mission.vehicle(kWingmanHelicopter, spot(70, -60), kWingmanProfile, kFriends);
    // Six soldiers a side, at -18 to 12 in steps of 6, start at opposite ends with mirrored
    // routes, so that the lines meet around the guardhouse.
    for (int file = -3; file < 3; ++file) {
        withRoute(mission.soldier(kRaider, spot(-45, file * 6), kEnemies), {spot(40, 0), spot(-40, 0)}, 3).timers[0] =
            4;
        withRoute(mission.soldier(kRanger, spot(45, file * 6), kFriends), {spot(-40, 0), spot(40, 0)}, 3).timers[0] = 4;
    }

    // Some of the random generators run on from mission to mission, so the first battle gets a process of its own.
    EXPECT_EXIT((writeFile("outcome.txt", fightBattle()), std::_Exit(0)), testing::ExitedWithCode(0), "");
    // The child process has exited by now and left its outcome in the file. The second battle runs
    // in this process and must match it to the last character.
    EXPECT_EQ(fightBattle(), readTextFile("outcome.txt"));
}
