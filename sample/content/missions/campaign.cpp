// The campaign's mission: from the landing beach up the road to the camp, and on to the village. Its texts, script and
// opening cinematic are under sample/text.

#include "sample/content/missions/campaign.h"

#include "core/base/format.h"
#include "sample/content/content.h"
#include "sample/content/maps.h"
#include "sample/content/scenery.h"
#include "sample/content/voices.h"
#include "sample/formats/dialogue.h"
#include "sample/formats/sound_library.h"
#include "sample/kit/nav_builder.h"

namespace sample {
namespace {

using namespace campaign;
using island::kCamp, island::kLanding, island::kVillage;

constexpr int kNorth = 0, kEast = 90, kSouth = 180, kWest = 270;
constexpr int kNeutralTeam = 0, kPlayerTeam = 1, kEnemyTeam = 2;
constexpr int kRifleman = 5310, kRaider = 5320, kJammerSet = 1790, kFirstAidKit = 4620, kAmmunitionBox = 4621;
// Serves both as the condition that the events lose and as the entry in the header's list, so the
// two can't drift apart.
constexpr int kOperatorLost = 1;
constexpr std::int8_t kOnTheRun = 1; // A soldier on alert keeps up with the player.
// How far off, in units, a raider sees the player and opens fire.
constexpr int kRaiderSight = 55, kRaiderAttackRange = 45;

// Lines of one call must stand together, and the calls must be in ascending order from 1 without
// gaps. addRadio opens a new dialogue only while it has fewer than the line's call number, so a
// line out of order would join the wrong call.
constexpr struct {
    Radio call;
    std::string_view words;
} kRadioLines[] = {
    {kAshore, "Kestrel, this is Base. The old camp is straight up the road."},
    {kAshore, "We count three sentries. Take it, and you will find supplies there."},
    {kCampTaken, "The camp is ours. Good work. Sea mist is coming in, so use it."},
    {kCampTaken, "Follow the road east to the village, and watch for a patrol."},
    {kNearVillage, "Their jammer runs off a generator beside the watchtower. Knock it out."},
    {kNearVillage, "They hold our radio operator in the guardhouse. Keep him alive."},
    {kJammerDown, "Loud and clear, Kestrel. The jammer is down."},
    {kVillageFree, "The village is free. Stand by, we are coming to get you."},
    {kOperatorDead, "We have lost the operator. Pull out, Kestrel."},
};

// Everything is placed relative to a named place, with x growing to the east and y to the north.
Spot near(const Place& place, double east, double north, int heading = kNorth)
{
    return {place.x + east, place.y + north, heading};
}

// They are no marksmen.
MissionRecord& raider(MissionBuilder& mission, const Spot& spot, Group group)
{
    // Returns the record itself, so that a caller can add a route to it.
    MissionRecord& record = mission.soldier(kRaider, spot, kEnemyTeam, group);
    record.accuracy = 88;
    record.sightDistance = kRaiderSight;
    record.attackRange = kRaiderAttackRange;
    return record;
}

void addLanding(MissionBuilder& mission)
{
    mission.playerStart(near(kLanding, 0, 0));
    // His group is the one that addEvents later sends to the camp and then towards the village.
    MissionRecord& comrade = mission.soldier(kRifleman, near(kLanding, 3, 8, 200), kPlayerTeam, kComrades);
    comrade.alert = kOnTheRun;
    comrade.nameNumber = 1;
    // He opens fire no farther off than the raiders do, by when the player is beside him rather than in his way.
    comrade.sightDistance = kRaiderSight;
    comrade.attackRange = kRaiderAttackRange;
    mission.decoration(kPalmTree, near(kLanding, -13, 10));
    mission.decoration(kPalmTree, near(kLanding, 15, 5, 140));
    mission.decoration(kBoulder, near(kLanding, -16, 2));
    mission.marker(kSurfSound, near(kLanding, -16, -18));
}

void addCamp(MissionBuilder& mission)
{
    mission.decoration(kTent, near(kCamp, 11, 8, kWest));
    mission.decoration(kTent, near(kCamp, 11, 15, kWest));
    mission.decoration(kWatchtower, near(kCamp, -9, -20));
    mission.decoration(kSandbags, near(kCamp, 6, -17, kSouth));
    mission.decoration(kSandbags, near(kCamp, 9, -17, kSouth));
    placeInLine(mission, kFence, near(kCamp, 13, -19, kEast), 4, 4);
    mission.item(kParkedTruck, near(kCamp, 17, -3, 20));
    mission.item(kCrate, near(kCamp, 7, 1, 15));
    mission.item(kBarrel, near(kCamp, 10, -12));
    mission.item(kBarrel, near(kCamp, 11, -12.4));
    mission.item(kFirstAidKit, near(kCamp, 5, 5));
    mission.item(kAmmunitionBox, near(kCamp, 5, 7));

    // The three raiders of this group are the ones that the first radio call counts, so its words
    // must change with their number. The camp is won when all of the group are dead.
    raider(mission, near(kCamp, 7, -14, kSouth), kSentries);
    raider(mission, near(kCamp, 6, 11, kWest), kSentries);
    // An assignment works out its right side first, so the route is already in the mission when
    // the raider is added. The returned reference is thus not held while route() adds its own
    // data.
    raider(mission, near(kCamp, -5, -8, kSouth), kSentries).route =
        mission.route({near(kCamp, -5, -14), near(kCamp, -5, 18)});
}

void addPatrol(MissionBuilder& mission)
{
    // Both men share this one route, which loops between 150 and 95 units west of the village.
    // They have a group of their own that no event tests, so the mission can be won without
    // meeting them.
    const std::int8_t beat = mission.route({near(kVillage, -150, 0), near(kVillage, -95, 0)}, RouteEnd::Loop, 4);
    raider(mission, near(kVillage, -100, 1, kWest), kPatrol).route = beat;
    raider(mission, near(kVillage, -96, -1, kWest), kPatrol).route = beat;
}

void addVillage(MissionBuilder& mission)
{
    mission.decoration(kHut, near(kVillage, -36, 12, kSouth));
    mission.decoration(kHouse, near(kVillage, -22, 13, kSouth));
    mission.decoration(kBarn, near(kVillage, -26, -16));
    mission.decoration(kShed, near(kVillage, -11, -11));
    mission.decoration(kHut, near(kVillage, 14, -13));
    mission.decoration(kHouse, near(kVillage, 28, -14));
    mission.decoration(kGuardhouse, near(kVillage, -2, 14, kEast)).group = kCells;
    mission.decoration(kWatchtower, near(kVillage, 20, 12));
    mission.decoration(kSandbags, near(kVillage, -30, 5.5, kWest));
    mission.decoration(kOakTree, near(kVillage, -44, -12));
    mission.decoration(kOakTree, near(kVillage, 36, 16, 70));
    placeInLine(mission, kFence, near(kVillage, -52, 7, kEast), 3, 4);
    mission.item(kFuelTank, near(kVillage, 24, 22, kEast));
    mission.item(kBarrel, near(kVillage, 13, 8));
    mission.item(kFirstAidKit, near(kVillage, -40, -7));
    mission.marker(kBirdSong, {kVillage.x - 44, kVillage.y - 12, kNorth, 4});

    // The spot is repeated in addWaypoints, as the third waypoint, and in writeNodes, as an
    // obstacle. Move all three together.
    MissionRecord& jammer = mission.item(kJammerSet, near(kVillage, 15, 9, kEast));
    // The id is how the events find this object: its destruction meets the second objective.
    jammer.id = kJammer;
    // He is on neither fighting side and is not given the garrison's group. The events follow him
    // by his id: his death loses the mission, and the win requires him alive.
    MissionRecord& captive = mission.soldier(kRifleman, near(kVillage, -5, 15, kSouth), kNeutralTeam);
    captive.id = kOperator;
    captive.flags = {RecordFlag::Blind, RecordFlag::Stationary};

    // These four are the group whose death frees the village, so a raider added with it must also
    // be killed to win.
    raider(mission, near(kVillage, -27, 5, kWest), kGarrison);
    raider(mission, near(kVillage, -2, 7, kWest), kGarrison);
    raider(mission, near(kVillage, 18, 6, kWest), kGarrison);
    raider(mission, near(kVillage, 6, -4, kWest), kGarrison).route =
        mission.route({near(kVillage, -14, -4), near(kVillage, 24, -4)});
}

// The player is led to the next one when an objective is met, or else when he gets there.
void addWaypoints(MissionBuilder& mission)
{
    // The order is the player's path: the camp, the approach to the village, the jammer, the
    // village's middle. The numbers and conditions below rely on it.
    const std::int8_t number = mission.route(
        {near(kCamp, 0, 0), near(kVillage, -170, 0), near(kVillage, 15, 9), near(kVillage, 0, 0)}, RouteEnd::Stop, 25);
    // Holds only while no further route is added, since that could move the list. Nothing below
    // adds one.
    Route& route = mission.file.routes[number];
    route.flags.set(RouteFlag::PlayerWaypoints);
    // A route stores its nodes as indices into the mission's markers, so a waypoint's own settings
    // are found there.
    const auto waypoint = [&](int node) -> MissionRecord& { return mission.file.markers[route.nodes[node]]; };
    // Waypoints are numbered from 1, while nodes count from 0.
    for (int node = 0; node < route.nodeCount; ++node)
        waypoint(node).markerValue = node + 1;
    // Conditions count from 0 and objectives from 1, hence the subtraction. Node 0 is the camp and
    // node 2 the jammer; the other two get no condition and are passed by reaching them.
    waypoint(0).conditions[kClearCamp - 1] = true;
    waypoint(2).conditions[kDestroyJammer - 1] = true;
}

// The value is the extra argument that some tests need, such as the number of the area for InArea.
// The test for death leaves it at 0.
TrigCondition groupIs(Group group, TrigTest test, int value = 0)
{
    return {.flags = {}, .category = TrigCategory::Group, .test = test, .argument1 = group, .argument2 = value};
}

TrigCondition objectIs(ObjectId id, TrigTest test)
{
    return {.flags = {}, .category = TrigCategory::Object, .test = test, .argument1 = id};
}

// Takes the number that the when helper in addEvents returned, so an event can only refer to those
// added before it.
TrigCondition hasFired(int event)
{
    return {.flags = {}, .category = TrigCategory::EventFired, .argument1 = event};
}

// Subject and value depend on the kind: GroupRoute takes a group and a route, PlayDialogue a call,
// and Team1Wins neither.
TrigAction act(TrigActionKind kind, int subject = 0, int value = 0)
{
    return {.kind = kind, .argument1 = subject, .argument2 = value};
}

void addEvents(MissionBuilder& mission)
{
    using enum TrigActionKind;
    constexpr std::int16_t kLastWords = 384; // Until the last message has left the screen.
    // Appends an event and returns its index, which later events pass to hasFired. The optional
    // delay holds back the actions.
    const auto when = [&](std::vector<TrigCondition> conditions, std::vector<TrigAction> actions,
                          std::int16_t delay = 0) {
        mission.event({std::move(conditions), std::move(actions), {}, delay});
        return int(mission.file.events.size()) - 1;
    };
    // Begins 25 units north of the landing, so the player, who starts at the landing itself, is
    // outside it and sets it off by moving inland.
    const int inland = mission.triggerArea(near(kLanding, -120, 25), near(kLanding, 120, 60));
    const int outskirts = mission.triggerArea(near(kVillage, -90, -90), near(kVillage, 90, 90));
    // Runs 2 units beside the line that the player's own waypoint and the trail in writeNodes
    // follow.
    const int toCamp = mission.route({near(kCamp, 2, -60), near(kCamp, 2, -4)}, RouteEnd::Stop);
    // Turns where the road does, level with the village, and stops beside the player's second
    // waypoint, 170 units short of the village.
    const int toVillage = mission.route({{kCamp.x + 2, kVillage.y - 2}, near(kVillage, -170, -2)}, RouteEnd::Stop);

    when({groupIs(kPlayers, TrigTest::InArea, inland)},
         {act(PlayDialogue, kAshore), act(GroupRoute, kComrades, toCamp)});
    when({groupIs(kPlayers, TrigTest::InArea, outskirts)}, {act(PlayDialogue, kNearVillage)});
    // The three objectives can be met in any order. Each keeps its event's number, so that the
    // closing call can wait for all of them.
    const int camp =
        when({groupIs(kSentries, TrigTest::Dead)},
             {act(WinCondition, kClearCamp), act(PlayDialogue, kCampTaken), act(GroupRoute, kComrades, toVillage)});
    const int jammer =
        when({objectIs(kJammer, TrigTest::Dead)}, {act(WinCondition, kDestroyJammer), act(PlayDialogue, kJammerDown)});
    // Has no call of its own: the message that the village is free waits for the camp and the
    // jammer as well.
    const int village = when({groupIs(kGarrison, TrigTest::Dead)}, {act(WinCondition, kFreeVillage)});

    const int allDone = when({hasFired(camp), hasFired(jammer), hasFired(village)}, {act(PlayDialogue, kVillageFree)});
    // A separate event, so that the closing call is heard before the mission ends. It also asks
    // that the operator is alive, as he may have died while the objectives were being met.
    when({hasFired(allDone), objectIs(kOperator, TrigTest::Alive)}, {act(Team1Wins)}, kLastWords);
    const int lost = when({objectIs(kOperator, TrigTest::Dead)},
                          {act(LoseCondition, kOperatorLost), act(PlayDialogue, kOperatorDead)});
    when({hasFired(lost)}, {act(Team2Wins)}, kLastWords);

    MissionHeader& header = mission.file.header;
    // The scores below follow the same order, so the camp is worth 5 and the other two 10 each.
    header.winConditions = {kClearCamp, kDestroyJammer, kFreeVillage};
    header.winScores = {5, 10, 10};
    // One bit for each of the three conditions, which makes them all primary. A fourth objective
    // would need its bit here as well as its place in both lists.
    header.primaryWinMask = 0b111;
    header.loseConditions = {kOperatorLost};
    header.primaryLoseMask = 0b1;
}

void addRadio(DataSet& data)
{
    constexpr int kBreathTenths = 4;
    // How loud the radio is in the mix: a little below the player's own carbine and clear above the music.
    constexpr std::uint8_t kRadioLevel = 154;
    std::vector<Dialogue> calls;
    SoundLibraryWriter library(kRadioLevel);
    std::string subtitles = "[Mission Dialog]\n";
    for (const auto& [call, words] : kRadioLines) {
        // For call 1 the first line finds no dialogues and opens dlg001; the second finds one and
        // joins it.
        if (std::ssize(calls) < call)
            calls.push_back({str_Format("dlg%03i", call), {}});
        // Lines are numbered from 1 within their call, as in RADIO1_1 and RADIO1_2. The same name
        // ties the dialogue, the recording and the subtitle together, so all three must use this
        // string.
        const std::string sound = str_Format("RADIO%i_%i", call, calls.back().lines.size() + 1);
        calls.back().lines.push_back({sound, kBreathTenths});
        library.addSound(sound, overRadio(spoken(words, voices::kBase)), SoundForm::WaveAdpcm);
        subtitles += str_Format("%s = %s\n", sound, words);
    }
    data.add("C04M01.dbf", writeDialogues(calls));
    // Each line is a recording of its own, as the radio's lines come from the studio one by one.
    SeparateSoundLibrary radio = library.writeSeparately();
    data.add("C04M01.qnf", std::move(radio.library));
    // The recordings are stored as entries of their own, beside the library that lists them.
    for (auto& [name, bytes] : radio.soundFiles)
        data.add(name, std::move(bytes));
    data.addText("C04M01.bin", subtitles);
}

// The map answers in fixed point. Both the mission and the path network get this function, so they
// agree on the height of the ground.
double groundHeight(double x, double y)
{
    return fixed_ToFloat(island::map().groundAt(float(x), float(y)).z);
}

Bytes writeNodes(const MissionBuilder& mission)
{
    // Reads the finished mission in order to lead paths round what stands in it, so it must run
    // after all scenery has been placed.
    NavBuilder nav(groundHeight, island::kWaterHeight);
    steerRoundScenery(nav, mission);
    nav.obstacle(near(kVillage, 15, 9, kEast), 3, 2); // The jammer.
    // Open areas are filled with nodes, and the trails join them. Their ends lie on the edges of
    // these rectangles: 32 south and 24 north of the camp, and 56 west of the village. If a
    // rectangle changes, its trails must follow.
    nav.fill(near(kCamp, -24, -32), near(kCamp, 24, 24));
    nav.fill(near(kVillage, -56, -32), near(kVillage, 40, 32));
    nav.trail({near(kLanding, 0, 0), near(kCamp, 0, -32)});
    nav.trail({near(kCamp, 0, 24), {kCamp.x, kVillage.y}, near(kVillage, -56, 0)});
    return nav.write();
}

} // namespace

void addCampaignMission(DataSet& data)
{
    const Landscape& map = island::map();
    MissionBuilder mission("First Light", island::kName, groundHeight);
    mission.file.header.environmentName = kDayEnvironment;
    addLanding(mission);
    addCamp(mission);
    addPatrol(mission);
    addVillage(mission);
    addWaypoints(mission);
    addEvents(mission);
    plantWoods(mission, map, near(kCamp, 10, -20), 110, 70);
    plantWoods(mission, map, near(kVillage, -70, 0), 160, 130);
    data.add("C04M01.bms", mission.write());
    // Comes after plantWoods, so that the trees are already in the mission when the paths are laid
    // round its scenery.
    data.add("C04M01.ain", writeNodes(mission));
    addRadio(data);
}

} // namespace sample
