// The proving ground: one of every kind of object, along the roads of the island's village and down at its harbour.
// To add an exhibit, write a function for it and call it from addProvingGround. The village is level for 60 units
// around its fork.

#include "sample/content/content.h"
#include "sample/content/maps.h"
#include "sample/content/scenery.h"
#include "sample/content/vehicles.h"
#include "sample/content/voices.h"
#include "sample/formats/wave.h"
#include "sample/kit/synth.h"
#include "world/item_ids.h"
#include "world/object_effects.h"

namespace sample {
namespace {

constexpr int kNorth = 0, kEast = 90, kSouth = 180, kWest = 270;
constexpr int kPlayerTeam = 1, kEnemyTeam = 2;

enum Group : std::int8_t { kTrainGroup = 10, kFlockGroup, kGuardhouseGroup, kCalledUpGroup, kFlagGroup };
constexpr int kPlayersGroup = 1;
constexpr std::int8_t kFiringPointMarker = 1;
// Triggers can name these.
constexpr int kRangeLorry = 20, kSquadRifleman = 21, kCampRifleman = 22, kMotorPoolTruck = 23;
constexpr int kHalfTheLorry = 1000;
// Shared by the escort boat and the turret on its deck.
constexpr std::uint8_t kEscortTurretLink = 1;

Spot inVillage(double east, double north, int heading = kNorth, double aboveGround = 0)
{
    return {island::kVillage.x + east, island::kVillage.y + north, heading, aboveGround};
}

// The bay lies to the south-east of the harbour: `out` counts toward it, and `along` to the north-east.
Spot atHarbour(double out, double along, int heading = kNorth)
{
    constexpr double kDiagonal = 0.7071;
    return {island::kHarbour.x + (out + along) * kDiagonal, island::kHarbour.y + (along - out) * kDiagonal, heading};
}

Spot atHeight(Spot spot, double height)
{
    spot.aboveGround = height - island::map().heightAt(float(spot.x), float(spot.y));
    return spot;
}

Spot afloat(const Spot& spot, double depth = 0)
{
    return atHeight(spot, island::kWaterHeight - depth);
}

// How far out the water begins.
double shoreline()
{
    double out = 0;
    while (afloat(atHarbour(out, 0)).aboveGround < 0)
        ++out;
    return out;
}

// A wagon follows the mission's first item, so this comes before all else.
void addRailway(MissionBuilder& mission)
{
    constexpr double kTrack = 38;
    constexpr int kKilometresPerHour = 14;
    MissionRecord& locomotive = mission.item(kLocomotive, inVillage(kTrack, 0));
    locomotive.group = kTrainGroup;
    locomotive.route = mission.route({inVillage(kTrack, 38), inVillage(kTrack, -26)});
    mission.item(kWagon, inVillage(kTrack, -8));
    mission.item(kWagon, inVillage(kTrack, -16));
    placeInLine(mission, kRails, inVillage(kTrack, -38), 6, 16);
    mission.event(
        {.conditions = {},
         .actions = {{.kind = TrigActionKind::GroupTimer, .argument1 = kTrainGroup, .argument2 = kKilometresPerHour}},
         .flags = {}});
}

void addStreet(MissionBuilder& mission)
{
    mission.decoration(kGuardhouse, inVillage(-36, 13, kEast)).group = kGuardhouseGroup; // Its script shuts the door
    mission.decoration(kHut, inVillage(-21, 12, kSouth));
    mission.decoration(kHouse, inVillage(-8, 13, kSouth));
    mission.decoration(kBarn, inVillage(8, 16, kSouth));
    mission.decoration(kShed, inVillage(18, 11, kSouth));
    mission.decoration(kWatchtower, inVillage(28, 11));
    mission.decoration(kOffice, inVillage(-26, 34, kSouth));
    mission.decoration(kChimney, inVillage(-6, 40));
    mission.decoration(kCraneBase, inVillage(22, 36, kWest));
    mission.decoration(kCraneJib, inVillage(22, 36, kWest));
    placeInLine(mission, kFence, inVillage(-27, 21, kEast), 7, 4);
}

// Open to the south, toward the street. Inside, the mission's area gives it the echo of a hall.
void addHangar(MissionBuilder& mission)
{
    constexpr int kHallReverb = 2;
    constexpr double kAcross = 5, kUp = 50, kHalfWidth = 5.5, kHalfLength = 7.5;
    mission.decoration(kHangar, inVillage(kAcross, kUp, kSouth));
    mission.area(AreaKind::Reverb, kHallReverb, inVillage(kAcross - kHalfWidth, kUp - kHalfLength, 0, -1),
                 inVillage(kAcross + kHalfWidth, kUp + kHalfLength, 0, 5));
}

void addThingsToShoot(MissionBuilder& mission)
{
    for (const double east : {-42.0, -39.0, -36.0})
        mission.decoration(kPopUpTarget, inVillage(east, -22));
    mission.decoration(kSandbags, inVillage(-40.5, -7, kSouth));
    mission.decoration(kSandbags, inVillage(-37.5, -7, kSouth));
    mission.item(kSpottingScope, inVillage(-35, -6.5, kSouth));
    // On the firing line and the range beyond it the music is the fight's.
    mission.area(AreaKind::Music3, 1, inVillage(-46, -24, kNorth, -5), inVillage(-32, -5, kNorth, 10));

    mission.item(kCrate, inVillage(-30, -9, 10));
    mission.item(kCrate, inVillage(-28.5, -9.6, 40));
    mission.item(kSmokePot, inVillage(-26, -9));
    mission.item(kGenerator, inVillage(-22, -9, kEast));
    mission.item(kParkedTruck, inVillage(-12, -11, 60)).id = kRangeLorry;
    for (const Spot& spot : {inVillage(-28, -20), inVillage(-27, -20.6), inVillage(-26.6, -19.5)})
        mission.item(kBarrel, spot);
    mission.item(kFuelTank, inVillage(-14, -27, kEast));
    mission.item(kPlateRack, inVillage(-6, -27, kWest));
    mission.item(kHangingTarget, inVillage(-6, -32.5, kWest));
    mission.decoration(kSignalBox, inVillage(2, -31, kNorth));
}

// Range control speaks when the player first looks at himself, and when the lorry is first hit and half gone.
void addRangeControl(MissionBuilder& mission)
{
    enum Text { kChaseView = 1, kLorryHit, kLorryHalfGone };
    constexpr int kChaseViewAction = 27;
    const auto lorry = [](TrigTest test, int value = 0) {
        return TrigCondition{
            .flags = {}, .category = TrigCategory::Object, .test = test, .argument1 = kRangeLorry, .argument2 = value};
    };
    const auto say = [&mission](std::vector<TrigCondition> conditions, Text text) {
        mission.event({std::move(conditions), {{.kind = TrigActionKind::ShowText, .argument1 = text}}, {}});
    };
    say({lorry(TrigTest::Unharmed),
         {.flags = {},
          .category = TrigCategory::Player,
          .test = TrigTest::PlayerAction,
          .argument1 = kChaseViewAction}},
        kChaseView);
    say({lorry(TrigTest::LostAtLeast, 1)}, kLorryHit);
    say({lorry(TrigTest::LostAtLeast, kHalfTheLorry), lorry(TrigTest::HasAtLeast, 1)}, kLorryHalfGone);
}

// The called-up squad stands to at the first hit on the lorry, and stands down once it is half gone; range control
// reports each change of the squad's state, so the second report waits for the first.
void addSquadStandTo(MissionBuilder& mission)
{
    enum Text { kStandTo = 4, kStandDown };
    const auto squad = [](ObjectEffect alert) {
        return TrigAction{.kind = TrigActionKind::AffectGroup, .subKind = int(alert), .argument1 = kCalledUpGroup};
    };
    const auto lorryLost = [](int hitPoints) {
        return TrigCondition{.flags = {},
                             .category = TrigCategory::Object,
                             .test = TrigTest::LostAtLeast,
                             .argument1 = kRangeLorry,
                             .argument2 = hitPoints};
    };
    const auto squadOnYellow = [](Flags<TrigConditionFlag> flags) {
        return TrigCondition{.flags = flags,
                             .category = TrigCategory::Group,
                             .test = TrigTest::YellowAlert,
                             .argument1 = kCalledUpGroup};
    };
    const auto say = [](Text text) { return TrigAction{.kind = TrigActionKind::ShowText, .argument1 = text}; };
    const TrigAction campRiflemanStandsTo{
        .kind = TrigActionKind::AffectObject, .subKind = int(ObjectEffect::AlertYellow), .argument1 = kCampRifleman};
    mission.event({{lorryLost(1)}, {squad(ObjectEffect::AlertYellow), campRiflemanStandsTo}, {}});
    mission.event({{lorryLost(kHalfTheLorry)}, {squad(ObjectEffect::AlertGreen)}, {}});
    const int stoodTo = int(mission.file.events.size());
    mission.event({{squadOnYellow({})}, {say(kStandTo)}, {}});
    mission.event({{{.flags = {}, .category = TrigCategory::EventFired, .test = {}, .argument1 = stoodTo},
                    squadOnYellow(TrigConditionFlag::Invert)},
                   {say(kStandDown)},
                   {}});
}

// Range control watches the called-up squad: it reports the teammate at the firing point, and hands the rifleman in
// the camp to the player's squad once he stands to. Then the gun truck in the motor pool lowers its tailgate for him.
void addRangeWatch(MissionBuilder& mission)
{
    enum Text { kAtFiringPoint = 6, kFallIn, kFlagTaken };
    constexpr int kTailgate = 1, kLowering = 1;
    constexpr int kTailgateSeconds = 2 * kFixedOne; // 16.16 seconds
    const auto say = [](Text text) { return TrigAction{.kind = TrigActionKind::ShowText, .argument1 = text}; };
    const auto object = [](int id, TrigTest test, int value = 0) {
        return TrigCondition{
            .flags = {}, .category = TrigCategory::Object, .test = test, .argument1 = id, .argument2 = value};
    };

    const int firingPoint = mission.triggerArea(inVillage(-52, -6), inVillage(-46, 0));
    mission.event({{object(kSquadRifleman, TrigTest::InArea, firingPoint)}, {say(kAtFiringPoint)}, {}});

    const TrigAction intoSquad{.kind = TrigActionKind::AffectObject,
                               .subKind = int(ObjectEffect::SquadControl),
                               .argument1 = kCampRifleman,
                               .argument2 = 1};
    const TrigAction lowerTailgate{.kind = TrigActionKind::AffectObject,
                                   .subKind = int(ObjectEffect::StartRamp),
                                   .argument1 = kMotorPoolTruck,
                                   .argument2 = kTailgate,
                                   .argument3 = kLowering,
                                   .argument4 = kTailgateSeconds};
    mission.event({{object(kCampRifleman, TrigTest::YellowAlert)}, {intoSquad, lowerTailgate, say(kFallIn)}, {}});

    mission.event({{{.flags = {},
                     .category = TrigCategory::Group,
                     .test = TrigTest::CarriesGroup,
                     .argument1 = kPlayersGroup,
                     .argument2 = kFlagGroup}},
                   {say(kFlagTaken)},
                   {}});
}

// Beside the range: a gun to man, and one of everything that can be picked up.
void addArmoury(MissionBuilder& mission)
{
    constexpr int kFirstPickUp = 4620, kPickUps = 10, kMountedGun = 4630;
    mission.item(kMountedGun, inVillage(-44, -7, kSouth));
    for (int i = 0; i < kPickUps; ++i)
        mission.item(kFirstPickUp + i, inVillage(-49 + 2 * i, 5, kEast, 0.5));
}

// The mines face away from the fence.
void addMinefield(MissionBuilder& mission)
{
    placeInLine(mission, kFence, inVillage(-42, -32, kEast), 6, 4);
    mission.item(kClaymore, inVillage(-40, -34, kSouth));
    mission.item(kTripMine, inVillage(-35, -34, kSouth + 20));
    mission.item(kSatchel, inVillage(-30, -34));
    mission.item(kBomb, inVillage(-24, -35, kEast));
}

void addCamp(MissionBuilder& mission)
{
    constexpr int kRifleman = 5310, kTeammate = 5311;
    mission.decoration(kTent, inVillage(11, -12, kWest));
    mission.decoration(kStores, inVillage(11, -17));
    mission.item(kCampfire, inVillage(4.5, -19));
    MissionRecord& rifleman = mission.soldier(kRifleman, inVillage(6.5, -9, kWest), kPlayerTeam);
    rifleman.nameNumber = 1;
    rifleman.id = kCampRifleman;
    // The script sends this one to the firing point at once, where the first teleport marker stands.
    MissionRecord& teammate = mission.soldier(kTeammate, inVillage(6.5, -15, kWest), kPlayerTeam, kCalledUpGroup);
    teammate.nameNumber = 2;
    teammate.id = kSquadRifleman;
    mission.marker(kItemTeleportMarker, inVillage(-49, -3, kWest)).node = kFiringPointMarker;
    mission.soldier(kMannequin, inVillage(15, -7), 0);
    mission.item(kItemNeutralFlag, inVillage(8, -6.5)).group = kFlagGroup;
    mission.item(kCisternStand, inVillage(19, -12, kNorth, kCisternHeight));
    mission.decoration(kLiftTower, inVillage(27, -13));
    mission.item(kLift, inVillage(27, -10));

    mission.decoration(kLampPost, inVillage(8, -23));
    MissionRecord& light = mission.item(kSearchlight, inVillage(8, -23, kWest, kSearchlightHeight));
    light.team = kEnemyTeam;
    light.alertness = 50;
    light.pitch = -10;
}

void addGrove(MissionBuilder& mission)
{
    mission.decoration(kPineTree, inVillage(11, -32));
    mission.decoration(kTallPine, inVillage(7, -36));
    mission.decoration(kOakTree, inVillage(18, -27));
    mission.decoration(kPalmTree, inVillage(19, -36));
    mission.decoration(kCopse, inVillage(28, -28));
    mission.decoration(kBoulder, inVillage(26, -37));
    mission.marker(kBirdSong, inVillage(20, -30, kNorth, 4));
    plantWoods(mission, island::map(), inVillage(20, -40), 190, 170);
}

void addHarbour(MissionBuilder& mission)
{
    constexpr int kSeaward = 135, kAlongShore = 45;
    const double shore = shoreline();
    for (const double out : {-2.0, 10.0})
        mission.decoration(kPier, afloat(atHarbour(shore + out, 0, kSeaward), -0.9));
    mission.item(kMooredBoat, afloat(atHarbour(shore + 14, 4, kSeaward)));
    mission.item(kTrawler, afloat(atHarbour(shore + 30, -14, kAlongShore)));
    mission.item(kFreighter, afloat(atHarbour(shore + 70, 28, kAlongShore)));
    mission.item(kTanker, afloat(atHarbour(shore + 85, -32, kAlongShore)));
    mission.item(kDropCanister, atHeight(atHarbour(shore + 45, 8), 200));
    mission.marker(kSurfSound, atHarbour(shore, 0));
}

// All on the player's side, so that nothing starts a fight.
void addMotorPool(MissionBuilder& mission)
{
    mission.vehicle(kRaiderAeroplane, inVillage(-12, -50, kEast), kParkedProfile, kPlayerTeam);
    mission.vehicle(kGunTruck, inVillage(52, 10), kConvoyProfile, kPlayerTeam).id = kMotorPoolTruck;
    mission.decoration(kRails, inVillage(54, -16));
    mission.vehicle(kSupplyTrain, inVillage(54, -16), kTrainProfile, kPlayerTeam);
    mission.vehicle(kWingmanHelicopter, inVillage(14, -50, kEast), kHunterProfile, kPlayerTeam).route =
        mission.route({atHarbour(60, 0), inVillage(60, -60)}, RouteEnd::Loop, kHelicopterNodeRadius);

    const double shore = shoreline();
    mission.vehicle(kPatrolBoat, afloat(atHarbour(shore + 110, 0, 135)), kPatrolBoatProfile, kPlayerTeam).route =
        mission.route({atHarbour(shore + 170, 0), atHarbour(shore + 125, 0)}, RouteEnd::Loop, kBoatNodeRadius);

    const Spot station = afloat(atHarbour(shore + 120, -40, 135));
    MissionRecord& escort = mission.vehicle(kEscortBoat, station, kPatrolBoatProfile, kPlayerTeam);
    escort.route =
        mission.route({atHarbour(shore + 175, -40), atHarbour(shore + 125, -40)}, RouteEnd::Loop, kBoatNodeRadius);
    escort.linkId = kEscortTurretLink;
    mission.vehicle(kDeckTurret, station, kDeckTurretProfile, kPlayerTeam).linkId = kEscortTurretLink;

    for (const auto& [itemId, along] : {std::pair{kPatrolTrawler, 30.0}, {kHarbourLaunch, 60.0}})
        mission.vehicle(itemId, afloat(atHarbour(shore + 120, along, 135)), kPatrolBoatProfile, kPlayerTeam).route =
            mission.route({atHarbour(shore + 175, along), atHarbour(shore + 125, along)}, RouteEnd::Loop,
                          kBoatNodeRadius);
}

void addWildlife(MissionBuilder& mission)
{
    for (int gull = 0; gull < 7; ++gull)
        mission.item(kGull, atHeight(atHarbour(-50 + 3 * gull, 4 * (gull % 3), kEast), 50)).group = kFlockGroup;

    const double shore = shoreline();
    const std::int8_t swim = mission.route({atHarbour(shore + 12, -8), atHarbour(shore - 7, -8)});
    for (const double along : {-6.0, -8.0, -10.0})
        mission.item(kPenguin, atHarbour(shore - 12 - along / 2, along, 135)).route = swim;

    const std::int8_t shoal =
        mission.route({atHarbour(shore + 18, 9), atHarbour(shore + 22, -3), atHarbour(shore + 26, 9)});
    for (const double out : {19.0, 21.0, 23.0}) {
        MissionRecord& fish = mission.item(kPiranha, afloat(atHarbour(shore + out, 5), 0.5));
        fish.route = shoal;
        fish.alertness = 60;
        fish.viewHalfAngle = 120;
    }
}

// Range control calls the player's radio when he first steps into the guardhouse. The script plays this file by its
// name; it goes into the archive, since the game reads a file beside the archive only when told to prefer those.
Bytes rangeControlCall()
{
    constexpr double kGain = 0.8; // 2 dB below the other calls.
    const Sound call =
        overRadio(spoken("Range control. The guardhouse door shuts itself once you leave.", voices::kRangeControl));
    return writeWave(toPcm(call * kGain), kSynthRate);
}

} // namespace

void addProvingGround(DataSet& data)
{
    MissionBuilder mission("Proving Ground", island::kDepthMapName,
                           [](double x, double y) { return island::map().heightAt(float(x), float(y)); });
    mission.file.header.environmentName = kDayEnvironment;
    mission.playerStart(inVillage(-54, 0, kEast));

    addRailway(mission);
    addStreet(mission);
    addHangar(mission);
    addThingsToShoot(mission);
    addRangeControl(mission);
    addSquadStandTo(mission);
    addRangeWatch(mission);
    addArmoury(mission);
    addMinefield(mission);
    addCamp(mission);
    addGrove(mission);
    addHarbour(mission);
    addMotorPool(mission);
    addWildlife(mission);
    data.add("proving.bms", mission.write());
    data.add("pg_radio.wav", rangeControlCall());
}

} // namespace sample
