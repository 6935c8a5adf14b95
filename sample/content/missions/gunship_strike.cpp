// The gunship's mission: from the arming point in the western base, over a convoy on the road, to the raiders' depot,
// whose helicopters have to set down once their fuel burns, and whose convoy then pulls over.

#include "sample/content/content.h"
#include "sample/content/maps.h"
#include "sample/content/scenery.h"

#include "characters/ai/state_machine.h"
#include "world/object_effects.h"

namespace sample {
namespace {

using highland::kBlueBase, highland::kFarm, highland::kRedBase;

// Each placing function adds part of the battlefield to one MissionBuilder, at offsets from the
// named bases and the farm, and sorts what can be destroyed into groups. addEvents never touches
// single units: it tests and orders those groups by number, so a unit put in another group changes
// which objective it counts for. The objective numbers tie together the waypoints, the events and
// the header's scores. addGunshipMission sets up the header, calls the functions in turn and
// writes the finished mission into the data set last.
constexpr int kNorth = 0, kEast = 90, kWest = 270;
constexpr int kPlayerTeam = 1, kEnemyTeam = 2;
constexpr int kArmingPoint = 4356, kWingman = 4511, kRaiderHelicopter = 1700, kGunTruck = 1703;
constexpr double kGearHeight = 2.5;
constexpr int kFireMissions = 2;

enum Group { kWing = 3, kConvoy, kDepot, kHelicopters, kLaunchers };
// These count from 1 and are used less one as indices, both into a waypoint's conditions and into
// allDead in addEvents. kBurnDepot is 2 and so picks entry 1.
enum Objective { kStopConvoy = 1, kBurnDepot, kClearSky };

// East adds to x and north to y, whatever the heading. So near(kBlueBase, -16, 16) lies 16 west
// and 16 north of the base's middle.
Spot near(const Place& place, double east, double north, int heading = kEast, double aboveGround = 0)
{
    return {place.x + east, place.y + north, heading, aboveGround};
}

void addBase(MissionBuilder& mission)
{
    mission.decoration(kArmingPoint, near(kBlueBase, -16, 16));
    mission.playerStart(near(kBlueBase, -16, 16, kEast, kGearHeight));
    mission.vehicle(kWingman, near(kBlueBase, -8, -14, kEast, 20), "wingman", kPlayerTeam, kWing);
    mission.decoration(kTent, near(kBlueBase, 14, 32));
    mission.decoration(kTent, near(kBlueBase, 22, 32));
    mission.decoration(kWatchtower, near(kBlueBase, 30, -12));
    mission.item(kParkedTruck, near(kBlueBase, 12, 6, 70));
}

void addConvoy(MissionBuilder& mission)
{
    const std::int8_t road = mission.route({near(kRedBase, -170, 0), near(kRedBase, -50, 0)}, RouteEnd::Loop, 6);
    // The trucks stand 18 apart on the road, between the route's ends at -170 and -50, and face
    // west toward its first node. They share one route index.
    for (double east : {-130.0, -112.0, -94.0})
        mission.vehicle(kGunTruck, near(kRedBase, east, 0, kWest), "convoy", kEnemyTeam, kConvoy).route = road;
    mission.decoration(kBarn, near(kFarm, 0, 0));
    mission.decoration(kHouse, near(kFarm, -16, 10));
}

void addDepot(MissionBuilder& mission)
{
    for (double north : {10.0, 20.0, 30.0}) {
        // These three tanks are the whole of kDepot. The barn, chimney and watchtower stay out of
        // the group, so the objective doesn't depend on them.
        MissionRecord& tank = mission.item(kFuelTank, near(kRedBase, 10, north));
        tank.team = kEnemyTeam;
        tank.group = kDepot;
    }
    mission.decoration(kBarn, near(kRedBase, -10, -20));
    mission.decoration(kChimney, near(kRedBase, 28, 8));
    mission.decoration(kWatchtower, near(kRedBase, -28, 12));
    // The launcher has a group to itself, so that losing it can alarm the helicopters without
    // counting toward the depot's objective.
    mission.vehicle(kGunTruck, near(kRedBase, -14, 22, kWest), "launcher", kEnemyTeam, kLaunchers);

    const std::int8_t patrol = mission.route(
        {near(kRedBase, 60, 90), near(kRedBase, 160, 60), near(kRedBase, 160, -80), near(kRedBase, 60, -90)},
        RouteEnd::Loop, 20);
    for (double north : {70.0, -70.0})
        mission.vehicle(kRaiderHelicopter, near(kRedBase, 110, north, kWest, 25), "hunter", kEnemyTeam, kHelicopters)
            .route = patrol;
}

// Out of the fight, a freighter rides at anchor along the trench in the middle of the lake, where the water is deep
// enough to swallow her.
void addLakeShip(MissionBuilder& mission, const Landscape& map)
{
    constexpr float kTrenchX = 480, kTrenchY = -800;
    // Heights are given above the ground, and here the ground is the lake bed. The water's height
    // less the bed's is the depth, which puts the ship at the surface.
    mission.item(kFreighter, {kTrenchX, kTrenchY, kNorth, highland::kWaterHeight - map.heightAt(kTrenchX, kTrenchY)});
}

void addWaypoints(MissionBuilder& mission)
{
    // The route runs from the convoy's road, by the fuel tanks, back to the arming point and stops
    // there.
    Route& route = mission.file.routes[mission.route(
        {near(kRedBase, -120, 0), near(kRedBase, 10, 20), near(kBlueBase, -16, 16)}, RouteEnd::Stop, 30)];
    route.flags.set(RouteFlag::PlayerWaypoints);
    // A route holds indices of its nodes, not the nodes themselves, so each one is looked up among
    // the mission's markers.
    const auto waypoint = [&](int node) -> MissionRecord& { return mission.file.markers[route.nodes[node]]; };
    for (int node = 0; node < route.nodeCount; ++node)
        waypoint(node).markerValue = node + 1;
    // The first waypoint is tied to the convoy and the second to the depot. The third, the way
    // home, is tied to no objective.
    waypoint(0).conditions[kStopConvoy - 1] = true;
    waypoint(1).conditions[kBurnDepot - 1] = true;
}

void addEvents(MissionBuilder& mission)
{
    constexpr std::int16_t kPause = 200;
    const auto act = [](TrigActionKind kind, int subject = 0) {
        return TrigAction{.kind = kind, .argument1 = subject};
    };
    mission.event({{}, {act(TrigActionKind::ShowText, 1)}, {}});
    mission.event({{}, {act(TrigActionKind::ShowText, 2)}, {}, kPause});

    // The conditions gather here in the order of Objective: convoy, depot, helicopters. Later
    // events pick one by objective number less one, so the list below must keep that order.
    std::vector<TrigCondition> allDead;
    for (const auto& [group, objective] :
         {std::pair{kConvoy, kStopConvoy}, {kDepot, kBurnDepot}, {kHelicopters, kClearSky}}) {
        allDead.push_back({.flags = {}, .category = TrigCategory::Group, .test = TrigTest::Dead, .argument1 = group});
        // This uses the condition just added, so each objective is met by its own group's death,
        // in whatever order the groups fall.
        mission.event({{allDead.back()}, {act(TrigActionKind::WinCondition, objective)}, {}});
    }
    // Victory takes all three conditions at once. Helicopters that have merely landed don't
    // satisfy theirs, which asks for them dead.
    mission.event({allDead, {act(TrigActionKind::Team1Wins)}, {}, kPause});

    const auto order = [](Group group, AIOrder code) {
        return TrigAction{.kind = TrigActionKind::AffectGroup,
                          .subKind = int(ObjectEffect::Order),
                          .argument1 = group,
                          .argument2 = int(code)};
    };
    // Entry 1 is the depot's condition, so the order to land goes out once all three tanks are
    // gone.
    mission.event({{allDead[kBurnDepot - 1]}, {order(kHelicopters, AIOrder::Land)}, {}, kPause});

    // The convoy closes up and hurries on once it loses a truck, and pulls over for good once the depot it runs to
    // burns.
    const TrigCondition lostATruck{.flags = {},
                                   .category = TrigCategory::Group,
                                   .test = TrigTest::LostAtLeast,
                                   .argument1 = kConvoy,
                                   .argument2 = 1};
    mission.event({{lostATruck}, {order(kConvoy, AIOrder::Formation)}, {}});
    mission.event({{allDead[kBurnDepot - 1]}, {order(kConvoy, AIOrder::Park)}, {}, kPause});

    // The hunters are alarmed when their base loses a launcher, and break off their patrol to evade.
    const TrigCondition lostALauncher{.flags = {},
                                      .category = TrigCategory::Group,
                                      .test = TrigTest::LostAtLeast,
                                      .argument1 = kLaunchers,
                                      .argument2 = 1};
    mission.event(
        {{lostALauncher},
         {{.kind = TrigActionKind::AffectGroup, .subKind = int(ObjectEffect::AlertRed), .argument1 = kHelicopters}},
         {}});

    // The lists run in step: 5 for the convoy, 5 for the depot and 10 for the helicopters. The
    // mask has a bit set for each of the three, so a fourth objective would need an entry in both
    // lists and a bit here.
    MissionHeader& header = mission.file.header;
    header.winConditions = {kStopConvoy, kBurnDepot, kClearSky};
    header.winScores = {5, 5, 10};
    header.primaryWinMask = 0b111;
}

} // namespace

void addGunshipMission(DataSet& data)
{
    const Landscape& map = highland::map();
    // The landscape gives the ground's height in fixed point, so the function divides by kFixedOne
    // to hand the builder plain units.
    MissionBuilder mission("Gunship Strike", highland::kName,
                           [&](double x, double y) { return map.groundAt(float(x), float(y)).z / double(kFixedOne); });
    mission.file.header.environmentName = kDayEnvironment;
    mission.file.header.loadoutName = "strike";
    mission.file.header.fireMissions = kFireMissions;
    // It rains over the highlands.
    constexpr int kRain = 1;
    mission.file.header.flags.set(MissionFlag::Weather);
    mission.file.header.weatherType = kRain;
    addBase(mission);
    addConvoy(mission);
    addDepot(mission);
    addLakeShip(mission, map);
    addWaypoints(mission);
    addEvents(mission);
    plantWoods(mission, map, near(kBlueBase, 184, 0), 260, 220);
    data.add("gunship.bms", mission.write());
}

} // namespace sample
