// The two multiplayer maps. Each serves every game type: the bases, flags, hill and targets share one battlefield, and
// the cooperative raid lies far off, where only cooperative players start.

#include "sample/content/content.h"
#include "sample/content/maps.h"
#include "sample/content/scenery.h"
#include "sample/content/vehicles.h"
#include "sample/kit/draft.h"
#include "sample/kit/palette.h"
#include "world/item_ids.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace sample {
namespace {

using namespace palette;

// Two functions, dryRidge and villageAtDusk, each fill a MissionBuilder and return the written
// mission; addMultiplayerMaps stores both beside the models for the team bases and relays. Nearly
// everything is placed through from, which measures ahead and to the right of a Spot that has a
// heading. A camp is therefore laid out once and turned to suit each side, and a camp's heading
// decides where all its parts go. Team numbers choose the item ids, so both maps share the same
// helpers.
constexpr int kNorth = 0, kEast = 90, kSouth = 180, kWest = 270;
constexpr int kBlue = 1, kRed = 2, kYellow = 3, kViolet = 4;
constexpr int kPlayersGroup = 1, kRaidersGroup = 2, kFlockGroup = 3;

// It is indexed by team less one and has two entries, so only kBlue and kRed may be used with it.
constexpr int kRelays[] = {1750, 1751}; // Blue and red.
constexpr int kRaider = 5320;
constexpr int kFirstAid = 4620, kAmmoBox = 4621, kRocketLauncher = 4623, kMountedGun = 4630;

// A spot as seen by somebody who stands at another.
Spot from(const Spot& origin, double ahead, double right, int turn = 0, double aboveGround = 0)
{
    // Headings run clockwise from north, so the sine gives east and the cosine north. From a
    // heading of 90, 10 ahead adds 10 to x, and 5 to the right takes 5 from y.
    const double bearing = origin.heading * std::numbers::pi / 180;
    // Adding 360 first keeps small negative turns out of the negative: a heading of 0 turned by
    // -15 becomes 345. The height is the argument's, so the origin's own height isn't carried
    // over.
    return {origin.x + ahead * std::sin(bearing) + right * std::cos(bearing),
            origin.y + ahead * std::cos(bearing) - right * std::sin(bearing), (origin.heading + turn + 360) % 360,
            aboveGround};
}

Spot middleOf(const Place& place, int heading = kNorth)
{
    return {place.x, place.y, heading};
}

MissionBuilder missionOn(const Landscape& map, std::string_view title, std::string_view terrain,
                         std::string_view environment)
{
    // The function holds the landscape by reference, so the landscape must outlive it, even after
    // the builder is returned.
    MissionBuilder mission(title, terrain, [&map](double x, double y) { return map.heightAt(float(x), float(y)); });
    mission.file.header.environmentName = environment;
    mission.file.header.fireMissions = 2;
    return mission;
}

// The half unit above the ground replaces whatever height the spot came with.
void addPickUp(MissionBuilder& mission, int itemId, const Spot& spot)
{
    mission.item(itemId, from(spot, 0, 0, 0, 0.5));
}

// A camp's heading is toward the enemy.
void addTeam(MissionBuilder& mission, int team, const Spot& camp)
{
    mission.item(kItemTeamBases[team - 1], from(camp, 0, 7)).team = std::uint8_t(team);
    // Four starts stand abreast, 3 apart and centred on the camp, 6 behind it. The respawns repeat
    // the row 6 further back.
    for (const double right : {-4.5, -1.5, 1.5, 4.5}) {
        mission.marker(kItemTeamStarts[team - 1], from(camp, -6, right));
        mission.marker(kItemTeamRespawns[team - 1], from(camp, -12, right));
    }
}

void addStronghold(MissionBuilder& mission, int team, const Spot& camp)
{
    addTeam(mission, team, camp);
    // Every team but blue gets red's flag here, so a stronghold is only for blue or red. The flags
    // stand 4 apart on the camp's left.
    for (const double ahead : {-3.0, 1.0, 5.0})
        mission.item(team == kBlue ? kItemTeam1Flag : kItemTeam2Flag, from(camp, ahead, -8)).team = std::uint8_t(team);
    // The compass names serve as turns here, not as directions. In a camp that faces east, kSouth
    // is half a turn and the guardhouse ends up facing west.
    mission.decoration(kGuardhouse, from(camp, -2, 20, kSouth));
    mission.decoration(kTent, from(camp, -12, 12, kWest));
    mission.decoration(kStores, from(camp, 8, 12));
    // The row leaves a gap between -7 and 7, and the mounted gun stands in it, one unit further
    // back.
    for (const double right : {-10.0, -7.0, 7.0, 10.0})
        mission.decoration(kSandbags, from(camp, 14, right));
    mission.item(kMountedGun, from(camp, 13, 4.5));
    addPickUp(mission, kFirstAid, from(camp, -7, 11));
    addPickUp(mission, kAmmoBox, from(camp, -5, 11));
}

void addTargets(MissionBuilder& mission, int team, const Spot& camp)
{
    // Both relays stand to the left of the spot passed in. Dry Ridge passes one 8 ahead of the
    // camp, which brings them 6 and 19 ahead of it.
    for (const Spot& spot : {from(camp, -2, -16), from(camp, 11, -22)})
        mission.decoration(kRelays[team - 1], spot).team = std::uint8_t(team);
}

void addHill(MissionBuilder& mission, const Spot& top, int radius)
{
    // The marker's size carries the radius of the hill.
    mission.marker(kItemHillMarker, top).size = radius;
    mission.marker(kItemObjectiveMarkers[0], top);
}

void addLoneStarts(MissionBuilder& mission, const Spot& centre, double radius)
{
    // The headings leave a quarter turn empty to the east and to the west. In the village that is
    // where the two strongholds stand, 44 from the square.
    for (const int heading : {20, 45, 135, 160, 200, 225, 315, 340}) {
        // The centre's own heading is dropped, so the ring follows the compass. Each start is set
        // out along its heading and turned by 180 to face inward: the one at 45 looks along 225.
        const Spot outward{centre.x, centre.y, heading};
        mission.marker(kItemSoloStart, from(outward, radius, 0, kSouth));
        mission.marker(kItemSoloRespawn, from(outward, radius, 4, kSouth));
    }
}

// It is won when the raiders are dead, but only if somebody has set out from its start.
void addRaid(MissionBuilder& mission, const Spot& start, const Spot& raiders)
{
    for (const double right : {-3.0, -1.0, 1.0, 3.0})
        mission.playerStart(from(start, 0, right));
    mission.decoration(kTent, from(raiders, -6, 7));
    mission.decoration(kStores, from(raiders, -5, -7));
    mission.item(kParkedTruck, from(raiders, -9, 0, 70));
    for (const double right : {-7.0, 0.0, 7.0}) {
        mission.decoration(kSandbags, from(raiders, 6, right));
        // Each raider stands 3 behind the line of sandbags and 2.5 to the right of a stack.
        mission.soldier(kRaider, from(raiders, 3, right + 2.5), kRed, kRaidersGroup).sightDistance = 70;
    }

    // The two corners span a square of 16 units only while the start faces a quarter turn, as it
    // does in both maps. At 45 degrees they would share the same y and enclose nothing.
    const int startArea = mission.triggerArea(from(start, -8, -8), from(start, 8, 8));
    // The count before the event is added is that event's index. Nothing may add an event between
    // this line and the next, or the victory would wait for the wrong one.
    const int setOut = int(mission.file.events.size());
    // It has no actions and exists only to have fired, which records that a player has been in the
    // start area.
    mission.event({.conditions = {{{}, TrigCategory::Group, TrigTest::InArea, kPlayersGroup, startArea}}});
    // The raiders' death alone isn't enough. The first condition keeps this victory from coming in
    // a game where nobody used the raid's start.
    mission.event({.conditions = {{{}, TrigCategory::EventFired, {}, setOut},
                                  {{}, TrigCategory::Group, TrigTest::Dead, kRaidersGroup}},
                   .actions = {{TrigActionKind::Team1Wins}}});
}

Bytes dryRidge()
{
    using namespace highland;
    MissionBuilder mission = missionOn(map(), "Dry Ridge", kName, kDayEnvironment);
    const Spot blue = middleOf(kBlueBase, kEast);
    const Spot red = middleOf(kRedBase, kWest);
    // It takes its x from the hill and its y from the blue base, so it lies level with that base.
    const Spot crossing{kHill.x, kBlueBase.y};
    const Spot hill = middleOf(kHill, kSouth);
    const Spot farm = middleOf(kFarm);

    addStronghold(mission, kBlue, blue);
    addStronghold(mission, kRed, red);
    // The spot is moved 8 forward so that the relays stand further toward the enemy than the
    // camp's own things.
    addTargets(mission, kBlue, from(blue, 8, 0));
    addTargets(mission, kRed, from(red, 8, 0));
    addTeam(mission, kYellow, middleOf(kLakeside));
    addTeam(mission, kViolet, from(farm, -10, 0));
    addHill(mission, hill, 16);
    addLoneStarts(mission, crossing, 45);
    mission.item(kItemNeutralFlag, crossing);
    // The airfield is taken with opposite headings, so stepping back from it parts the two sides:
    // players 70 to the west, raiders 50 to the east, facing each other 120 apart.
    addRaid(mission, from(middleOf(kAirfield, kEast), -70, 0), from(middleOf(kAirfield, kWest), -50, 0));

    mission.decoration(kWatchtower, from(hill, -4, 0));
    // One stack on each side, 11 from the middle and facing outward, inside the hill's radius of
    // 16.
    for (const int heading : {kNorth, kEast, kSouth, kWest})
        mission.decoration(kSandbags, from(middleOf(kHill, heading), 11, 0));
    addPickUp(mission, kRocketLauncher, from(hill, 4, 0));
    mission.decoration(kBarn, from(farm, 12, -14, kEast));
    mission.decoration(kHouse, from(farm, 12, 14, kWest));
    placeInLine(mission, kFence, from(farm, 24, -20, kEast), 4, 4);
    addPickUp(mission, kFirstAid, from(farm, 12, 0));
    mission.item(kParkedTruck, from(crossing, 8, -14, 75));
    for (const double right : {11.0, 12.0, 13.2})
        mission.item(kBarrel, from(crossing, -7, right));

    // It belongs to nobody, and plies the road to the airfield.
    mission.vehicle(kGunTruck, {kLakeside.x, -480}, kConvoyProfile, 0).route =
        mission.route({{kLakeside.x, -340}, {kLakeside.x, -480}}, RouteEnd::Loop, kGroundNodeRadius);
    plantWoods(mission, map(), crossing, 230, 150);
    return mission.write();
}

// The bay lies to the south-east of the harbour: `out` counts toward it from the water's edge, and `along` to the
// north-east.
Spot atHarbour(double out, double along, double height, int heading = kNorth)
{
    using namespace island;
    // It is the sine and cosine of 45 degrees. Going 10 out adds 7.07 to x and takes 7.07 from y.
    constexpr double kDiagonal = 0.7071;
    const auto spotAt = [](double out, double along) {
        return Spot{kHarbour.x + (out + along) * kDiagonal, kHarbour.y + (along - out) * kDiagonal};
    };
    // This steps out from the harbour one unit at a time until the ground is no longer above the
    // water. It ends only because the land falls away in that direction. The edge is found at
    // along 0 and used for every `along`, so it is only approximate where the shore bends.
    double shore = 0;
    while (map().heightAt(float(spotAt(shore, 0).x), float(spotAt(shore, 0).y)) > kWaterHeight)
        ++shore;
    Spot spot = spotAt(shore + out, along);
    spot.heading = heading;
    // `height` is a level on the map, not a height over the ground. With ground at 3, a gull at 40
    // gets 37, while a penguin at 0 would get -3 and is held at 0, on the ground.
    spot.aboveGround = std::max(height - map().heightAt(float(spot.x), float(spot.y)), 0.0);
    return spot;
}

// Gulls over the harbour, penguins on its shore and fish in the bay; from the village, a searchlight looks that way.
void addHarbourLife(MissionBuilder& mission, const Spot& square)
{
    using island::kWaterHeight;
    // The gulls trail 30, 26 and 22 inland, each 3 further along than the last, so that they don't
    // overlap.
    for (int gull = 0; gull < 3; ++gull)
        mission.item(kGull, atHarbour(-30 + 4 * gull, 3 * gull, 40, kEast)).group = kFlockGroup;

    // The route leads from 10 out in the water to 8 inland. The penguins begin behind its landward
    // end, facing 135, toward the bay.
    const std::int8_t swim = mission.route({atHarbour(10, -6, 0), atHarbour(-8, -6, 0)});
    for (const double along : {-5.0, -8.0})
        mission.item(kPenguin, atHarbour(-10, along, 0, 135)).route = swim;

    const std::int8_t shoal = mission.route({atHarbour(16, 8, 0), atHarbour(20, -4, 0), atHarbour(24, 8, 0)});
    for (const double out : {18.0, 21.0}) {
        // The fish start half a unit under the surface, within the triangle of their route.
        MissionRecord& fish = mission.item(kPiranha, atHarbour(out, 4, kWaterHeight - 0.5));
        fish.route = shoal;
        fish.alertness = 60;
        fish.viewHalfAngle = 120;
    }

    const Spot post = from(square, -30, 24);
    mission.decoration(kLampPost, post);
    // The lamp is a separate item at the post's own position, raised to kSearchlightHeight. Moving
    // `post` moves both.
    MissionRecord& light = mission.item(kSearchlight, from(post, 0, 0, kEast, kSearchlightHeight));
    light.team = kRed;
    light.alertness = 50;
    light.pitch = -10;
}

Bytes villageAtDusk()
{
    using namespace island;
    MissionBuilder mission = missionOn(map(), "Village at Dusk", kName, kDuskEnvironment);
    const Spot square = middleOf(kVillage);
    // Red stands 44 east of the square facing west, and blue 44 west facing east, so the two look
    // at each other across it.
    const Spot red = from(square, 0, 44, kWest);

    addStronghold(mission, kBlue, from(square, 0, -44, kEast));
    addStronghold(mission, kRed, red);
    // Only red has relays on this map. The camp's spot is used as it is, which puts them 2 behind
    // it and 11 ahead.
    addTargets(mission, kRed, red);
    addTeam(mission, kYellow, from(square, 44, 0, kSouth));
    addTeam(mission, kViolet, from(square, -44, 0));
    addHill(mission, square, 9);
    addLoneStarts(mission, square, 48);
    mission.item(kItemNeutralFlag, square);
    addRaid(mission, middleOf(kCamp, kSouth), middleOf(kLanding));

    mission.decoration(kHouse, from(square, 14, -15, kSouth));
    mission.decoration(kBarn, from(square, 17, 14, kSouth));
    mission.decoration(kHut, from(square, -13, -14));
    mission.decoration(kHouse, from(square, -15, 15));
    mission.decoration(kShed, from(square, -25, -13, kEast));
    mission.decoration(kWatchtower, from(square, 27, -5));
    mission.item(kParkedTruck, from(square, -2, -20, 20));
    for (const auto& [ahead, turn] : {std::pair{-1.0, -15}, {0.6, 9}, {2.0, 30}})
        mission.item(kCrate, from(square, ahead, 20, turn));
    addPickUp(mission, kRocketLauncher, from(square, 12, 0));
    addPickUp(mission, kFirstAid, from(square, -12, -6));
    addHarbourLife(mission, square);
    plantWoods(mission, map(), square, 170, 130);
    return mission.write();
}

// A painted pad with a post at each corner.
void addBaseModel(DataSet& data, std::string_view name, Color color)
{
    Draft base(SurfaceType::Cement);
    // The first disc reaches 0.4 below the ground, so its edge doesn't show a gap on uneven land.
    // The tops rise from 0.06 to 0.08 and 0.1, since discs at one height would flicker against
    // each other.
    base.add(cylinder({0, 0, -0.4f}, {0, 0, 0.06f}, 2.2f, 2.2f, 12), color)
        .trim(cylinder({}, {0, 0, 0.08f}, 1.5f, 1.5f, 12), kConcrete)
        .trim(cylinder({}, {0, 0, 0.1f}, 0.6f, 0.6f, 12), color);
    for (const float x : {-1.7f, 1.7f})
        base.add(boxAt({x, 1.7f, 0.3f}, {0.14f, 0.14f, 1.2f}).withMirror(), kSteel)
            .add(boxAt({x, 1.7f, 1}, {0.22f, 0.22f, 0.3f}).withMirror(), color);
    Mesh mesh(name);
    base.into(mesh);
    // The volume runs from 0.2 below the ground to 2.2 above it, and its sides pass through the
    // posts' middles.
    mesh.volume(boxAt({0, 0, 1}, {3.4f, 3.4f, 2.4f}));
    mesh.addTo(data);
}

Draft relayCabin(Color color)
{
    // The cabin's top is at 2.2, which is 1 plus half of 2.4; addRelayModels stands the mast
    // there. The coloured band is 0.04 wider than the walls, so it shows on them.
    return Draft(SurfaceType::Metal)
        .solid(bevelledBox({0, 0, 1}, {3, 2.4f, 2.4f}, 0.15f), kOlive)
        .trim(boxAt({0, 0, 1.7f}, {3.04f, 2.44f, 0.35f}), color)
        .trim(boxAt({1.5f, 0.4f, 0.7f}, {0.06f, 0.8f, 1.4f}), kGunmetal);
}

// Its foot is at the origin, so that it can be set on a roof or tipped over about its foot.
Draft relayMast(Color color)
{
    return Draft(SurfaceType::Metal)
        .add(cylinder({}, {0, 0, 6}, 0.16f, 0.07f, 6), kSteel)
        .add(cylinder({0.1f, 0, 3}, {0.5f, 0, 3.1f}, 0.15f, 0.9f, 10), kPlaster)
        .add(boxAt({0, 0, 4.6f}, {0.06f, 1.6f, 0.06f}) + boxAt({0, 0, 5.2f}, {0.06f, 1.1f, 0.06f}), kSteel)
        .add(ellipsoid({0, 0, 6.1f}, {0.18f, 0.18f, 0.18f}, 6, 3), color);
}

void addRelayModels(DataSet& data)
{
    constexpr Vec3 kRoof{-0.5f, 0, 2.2f};
    relayCabin(kTeamBlue).add(relayMast(kTeamBlue).moved(kRoof)).addTo(data, "relayblue");
    relayCabin(kTeamRed).add(relayMast(kTeamRed).moved(kRoof)).addTo(data, "relayred");
    // The turn comes before the move, or it would swing the offset round as well. The cabin sinks
    // by 0.6, so its roof is at 1.6, where the foot goes. At 105 degrees the 6-unit mast drops
    // about 1.55, which brings its top almost to the ground.
    const Draft fallenMast = relayMast(kSoot).turned(turn(0, 0, 105)).moved({0, 0, 1.6f});
    // One wreck serves both teams, so it is built in soot and not in a team's colour.
    relayCabin(kSoot).moved({0, 0, -0.6f}).add(fallenMast).charred().addTo(data, "relayx");
}

} // namespace

void addMultiplayerMaps(DataSet& data)
{
    addBaseModel(data, "baseblue", kTeamBlue);
    addBaseModel(data, "basered", kTeamRed);
    addBaseModel(data, "baseyellow", mix(kAccent, kFlash, 0.4f));
    addBaseModel(data, "baseviolet", mix(kTeamBlue, kTeamRed, 0.5f));
    addRelayModels(data);
    data.add("tdmqz_01.bms", dryRidge());
    data.add("tdmqz_04.bms", villageAtDusk());
}

} // namespace sample
