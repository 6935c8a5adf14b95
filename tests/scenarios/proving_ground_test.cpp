/*
 * Checks how the objects set out on the proving ground look, move, break and come to rest. The
 * tests reach objects by item id through exhibit() and all(), or destroy them with destroy(), then
 * move the world on with simulate() and read poses, flags, models and velocities from the same
 * live objects. A reference taken before simulate() is therefore read again after it, and the
 * order of those steps is part of each test. Lengths and heights are fixed point, and tolerances
 * are written either in that form or after conversion to float. A few tests also measure colours
 * in a captured frame.
 */
#include "tests/scenarios/proving_ground.h"

#include "characters/ai/ai_block.h"
#include "characters/ai/profiles.h"
#include "characters/ai/state_machine.h"
#include "characters/bearings.h"
#include "core/files/file.h"
#include "core/input/message_lines.h"
#include "effects/debris.h"
#include "models/model_object.h"
#include "sample/content/maps.h"
#include "sample/content/vehicles.h"
#include "world/env_settings.h"
#include "world/explosions.h"
#include "world/geometry.h"
#include "world/item_display.h"
#include "world/item_ids.h"
#include "world/local_player.h"
#include "world/object_classes.h"
#include "world/object_search.h"
#include "world/segment_collision.h"
#include "world/terrain/terrain_query.h"
#include "world/unit_state.h"
#include "world/world_markers.h"

#include <algorithm>
#include <map>
#include <span>

namespace {

using namespace sample;

TEST_F(ProvingGround, EveryExhibitHasItsModelsAndSounds)
{
    // The loop covers the whole store, so an object without an item has to be passed over before
    // its definition is read.
    for (const WorldObject& object : obj_Store.block) {
        if (!object.item)
            continue;
        const ItemDef& item = *object.item;
        // Comparing the two conditions checks both directions: an item that names a graphic must
        // have a model, and one that names none must not have one.
        EXPECT_EQ(!item.graphic.empty(), item.model != nullptr) << item.name.view();
        EXPECT_EQ(!item.husk.empty(), item.huskModel != nullptr) << item.name.view();
        // Of the loop sounds only the first is checked.
        for (const ItemSound& sound : {item.deathSound, item.interruptSound, item.loopSounds[0]})
            EXPECT_EQ(!sound.name.empty(), sound.set != nullptr) << sound.name.view();
    }
    captureFrame("proving_start");
    photograph(exhibit(kItemNeutralFlag), "flag");
}

// The ground comes from a map of one byte a sample, in half units, which the game smooths except along the edges of
// its four quadrants of 512 samples: there, the first two and the last twelve samples keep their whole half units.
// Either way it stays within a rounding of the island's own heights.
TEST_F(ProvingGround, TheGroundIsAMapOfHalfUnitsSmoothedAwayFromTheEdgesOfItsQuadrants)
{
    // Within a quadrant of 512 samples, column 505 is among the last twelve (500 to 511), and 513
    // is sample 1 of the next quadrant, among its first two. Columns 300 and 700 (sample 188) lie
    // well inside.
    constexpr struct {
        float x;
        bool smoothed;
    } kColumns[] = {{300, true}, {505, false}, {513, false}, {700, true}};
    for (const auto& [x, smoothed] : kColumns) {
        int betweenHalves = 0;
        // Every second row gives 350 samples a column. A smoothed column must show more than 50
        // heights between half units, and an unsmoothed one none at all.
        for (int row = -900; row < -200; row += 2) {
            const auto y = float(row);
            const float height = fixed_ToFloat(terrain_GetSampleHeight(fixed_FromFloat(x), fixed_FromFloat(y)));
            // Doubling turns half units into whole numbers: 12.5 becomes 25 and leaves no
            // remainder, while 12.3 becomes 24.6 and is counted.
            betweenHalves += std::fmod(height * 2, 1.0f) != 0;
            // Rounding to the nearest half unit moves a height by a quarter at most, and the last
            // hundredth leaves room for the arithmetic.
            ASSERT_NEAR(height, island::map().heightAt(x, y), 0.26) << x << ", " << y;
        }
        if (smoothed)
            EXPECT_GT(betweenHalves, 50) << x;
        else
            EXPECT_EQ(betweenHalves, 0) << x;
    }
    viewFrom(geo_Raised(island::kLookout.at(0, -60), fixed_FromUnits(20)), island::kVillage.at(),
             "proving_ground_hills");
}

TEST_F(ProvingGround, TheBirdsongSettlesOnACornerOfATreeInTheGrove)
{
    // The result is dereferenced at once, so the mission must hold a birdsong marker.
    const WorldObject& song =
        *obj_FindFirst({&obj_Store.markers}, [](const WorldObject& marker) { return obj_ItemId(marker) == kBirdSong; });
    const FixedVec3 placed = {fixed_FromFloat(island::kVillage.x + 20), fixed_FromFloat(island::kVillage.y - 30), 0};
    const Fixed moved = geo_LevelLength(song.pose.position - placed);
    // The song must have left the place where the map put it, but by less than 16 units.
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, fixed_FromUnits(16));

    // Looks for an object with a collision vertex that lands exactly on the song. There is no
    // tolerance, so the test holds only while the song is placed by the same fixed-point transform
    // of that vertex as is used here.
    const WorldObject* perch = obj_FindFirst({&obj_Store.decorations, &obj_Store.items}, [&](const WorldObject& other) {
        if (!other.model)
            return false;
        const FixedMatrix matrix = math_BuildObjectMatrix(other.pose);
        for (const CollisionNode& node : other.model->collision.nodes)
            for (const CollisionVertex& vertex : node.vertices)
                if (math_TransformPoint(matrix, vertex.toFixed()) == song.pose.position)
                    return true;
        return false;
    });
    ASSERT_TRUE(perch);
    // The periodic hook tells a tree from any other object that happens to have a vertex there.
    EXPECT_EQ(perch->periodicHook, objtype_TreePeriodic) << perch->item->name.view();
    photograph(*perch, "birdsong_perch");
}

TEST_F(ProvingGround, ATargetIsNamedByItsItemsText)
{
    WorldObject& player = *player_State.object;
    const struct {
        int itemId;
        std::string_view text;
    } cases[] = {{kGunTruck, "Gun truck"}, {kParkedTruck, "Lorry"}, {kBarrel, "Unknown contact"}};
    for (const auto& [itemId, text] : cases) {
        // Only the object under the crosshair changes from case to case, and each case fills a new
        // HudInfo, so no text can be left over from the one before.
        player.soldier.crosshairObject = &exhibit(itemId);
        HudInfo info;
        objcls_BuildItemDisplay(info, player);
        EXPECT_EQ(info.targetText, text) << itemId;
    }
}

TEST_F(ProvingGround, ThingsOnLandAreDestroyedEachInItsOwnWay)
{
    // Noted before anything is destroyed: this height is the ground level against which the truck,
    // the jib and the cistern are measured at the end.
    const Fixed ground = exhibit(kParkedTruck).pose.position.z;
    WorldObject& barrel = destroy(kBarrel);
    WorldObject& tree = destroy(kPineTree);
    WorldObject& house = destroy(kHouse);
    WorldObject& truck = destroy(kParkedTruck);
    // Only the base and the stand are destroyed. The jib and the cistern are left alone here and
    // must come down by themselves.
    destroy(kCraneBase);
    destroy(kCisternStand);
    EXPECT_TRUE(barrel.inUse()) << "its fuse burns for a moment";

    simulate(0.7);
    EXPECT_FALSE(barrel.inUse());
    EXPECT_TRUE(tree.flags.hasAll({ObjectFlag::Dead, ObjectFlag::Husk}));
    EXPECT_TRUE(truck.flags.hasAll({ObjectFlag::Dead, ObjectFlag::Husk}));
    // Each bit set in hiddenNodes is a part that the husk no longer shows, and each must fly as
    // one piece of debris with the husk's model. A mask of 0b101 would call for two pieces.
    EXPECT_EQ(std::ranges::count(debris_Pieces(), truck.huskModel, &DebrisPiece::model),
              std::popcount(truck.hiddenNodes));
    // Without this, a truck that shed nothing would pass the count above as 0 == 0.
    EXPECT_NE(truck.hiddenNodes, 0u);
    photograph(tree, "tree_falling", 90);
    photograph(house, "house_collapsing");

    simulate(20);
    photograph(house, "house_in_ruins");
    // By now the house has gone on from its first husk to the second one, which is its ruin.
    EXPECT_EQ(house.huskModel, house.item->secondHuskModel);
    EXPECT_EQ(house.building.collapseStep, 64);
    photograph(truck, "truck_husk");
    // A null think is the sign, here and in the tests below, that a wreck has stopped moving.
    EXPECT_FALSE(truck.think) << "it has settled";
    EXPECT_NEAR(truck.pose.position.z, ground, kFixedOne / 8);
    EXPECT_TRUE(exhibit(kCraneJib).has(ObjectFlag::Dead));
    // The jib does not stop at the truck's ground level but ends more than 13 units below it,
    // whereas the cistern comes to rest within half a unit of it.
    EXPECT_LT(exhibit(kCraneJib).pose.position.z, ground - fixed_FromUnits(13));
    EXPECT_NEAR(exhibit(kCistern).pose.position.z, ground, kFixedHalf);
}

TEST_F(ProvingGround, TheWatchtowerKeepsFallingUntilItsRuinIsDueAndThenLeavesOnlyTheRuin)
{
    WorldObject& tower = destroy(kWatchtower);
    const ModelObject* ruin = tower.item->secondHuskModel;
    // With a null ruin the comparisons below would say nothing about the change of model.
    ASSERT_TRUE(ruin);
    // The change to the ruin must fall between two looks, one 2.4 seconds after the tower is
    // destroyed and one at 3.6 seconds.
    simulate(2.4);
    photograph(tower, "watchtower_over_its_ruin");
    EXPECT_NE(tower.huskModel, ruin) << "the fall is over, but the ruin is not due";

    simulate(1.2);
    photograph(tower, "watchtower_ruin");
    EXPECT_EQ(tower.huskModel, ruin);
}

TEST_F(ProvingGround, TheWarningLampOnTheCraneBlinksOnceASecond)
{
    const FixedVec3 lamp = geo_Raised(exhibit(kCraneJib).pose.position, fixed_FromFloat(18.15));
    // The eye is three units to the side of the lamp and one below it, and the pose aims it back
    // at the lamp. That puts the lamp in the middle of the picture, where lampColour averages a
    // square of 12 by 12 pixels.
    const FixedVec3 eye = geo_Raised(lamp + geo_Along(angle_FromDegrees(90), fixed_FromUnits(3)), -kFixedOne);
    // In this mode the camera is given its pose by hand, so all three pictures are taken from one
    // place.
    cam_State.mode = CameraMode::Still;
    cam_State.pose = {eye, geo_Bearing(eye, lamp), geo_Elevation(eye, lamp)};
    const auto lampColour = [](const std::string& name) {
        gameloop_RenderWorld();
        const Frame frame = captureFrame(name);
        return averageColor(frame,
                            {frame.width / 2 - 6, frame.height / 2 - 6, frame.width / 2 + 6, frame.height / 2 + 6});
    };
    const std::uint32_t first = lampColour("proving_crane_lamp");
    // Half a period brings the lamp to its opposite state and another half brings it back. Reds of
    // 200, 60 and 198 would pass, with differences of 140 and 2.
    game.wait(500);
    const std::uint32_t second = lampColour("proving_crane_lamp_later");
    game.wait(500);
    const std::uint32_t third = lampColour("proving_crane_lamp_again");
    EXPECT_GT(std::abs(::redOf(first) - ::redOf(second)), 80);
    EXPECT_LT(std::abs(::redOf(first) - ::redOf(third)), 8);
}

TEST_F(ProvingGround, TheGunOnThePatrolBoatStaysOnItsAfterDeckAsTheBoatSails)
{
    constexpr int kMountedGun = 4630;
    const WorldObject& boat = exhibit(kPatrolBoat);
    const auto guns = all(kMountedGun);
    // There may be several guns of this item, so the right one is found by the object that
    // supports it, not by its place in the list.
    const auto aboard = std::ranges::find(guns, &boat, &WorldObject::supportObject);
    ASSERT_NE(aboard, guns.end());
    const WorldObject& gun = **aboard;

    const FixedVec3 setOff = boat.pose.position;
    simulate(8);
    // The boat must really have moved, or a gun left standing where it began would pass as well.
    ASSERT_GT(geo_Length(boat.pose.position - setOff), fixed_FromUnits(10)) << "under way";
    const FixedVec3 offset = gun.pose.position - boat.pose.position;
    EXPECT_NEAR(fixed_ToFloat(geo_Length({offset.x, offset.y, 0})), 3.9, 0.3);
    EXPECT_NEAR(fixed_ToFloat(offset.z), 1.5, 0.3);
    // The distance alone would also fit a gun on the bow. A negative product with the boat's
    // heading puts it behind the middle.
    EXPECT_LT(geo_Dot(offset, geo_Along(boat.pose.heading, kFixedOne)), 0) << "astern";
    EXPECT_NEAR(gun.pose.heading, boat.pose.heading, angle_FromDegrees(2));
    // This element is the cosine of the gun's tilt, so nine tenths allows a lean of about 25
    // degrees.
    EXPECT_GT(gun.matrix.rotation[2][2], kRotationOne * 9 / 10) << "upright";
    photograph(boat, "boat_gun", 150);
}

TEST_F(ProvingGround, TheGuardhouseRoofIsPaintedFromItsCompressedPicture)
{
    // The model asks for a .tga that is not there, so the colour measured below can only come from
    // the .dds that is loaded in its place.
    ASSERT_TRUE(file_Exists("gh_roof.dds"));
    ASSERT_FALSE(file_Exists("gh_roof.tga")) << "the model names this one";
    const FixedVec3 eye = geo_Raised(exhibit(kGuardhouse).pose.position, fixed_FromUnits(14));
    cam_State.mode = CameraMode::Still;
    // Fourteen units up and looking straight down, so the roof fills the middle of the picture.
    cam_State.pose = {eye, 0, angle_FromDegrees(-90)};
    gameloop_RenderWorld();
    const Frame frame = captureFrame("proving_guardhouse_roof");
    const std::uint32_t roof =
        averageColor(frame, {frame.width / 2 - 40, frame.height / 2 - 40, frame.width / 2 + 40, frame.height / 2 + 40});
    // Red has to lead green clearly and green has to lead blue. A mean of 150, 90, 60 would pass,
    // and a grey roof would not.
    EXPECT_GT(::redOf(roof), ::greenOf(roof) + 40) << "rust";
    EXPECT_GT(::greenOf(roof), ::blueOf(roof));
}

TEST_F(ProvingGround, ABoatVanishesShipsRestOnTheBottomAndTheTankerStaysAfloat)
{
    // All four are sunk together and share the 135 seconds, long enough for the slowest of them to
    // come to rest.
    const WorldObject& boat = destroy(kMooredBoat);
    const WorldObject& trawler = destroy(kTrawler);
    const WorldObject& freighter = destroy(kFreighter);
    const WorldObject& tanker = destroy(kTanker);
    simulate(15);
    photograph(freighter, "freighter_listing");

    simulate(120);
    EXPECT_FALSE(boat.inUse());
    for (const WorldObject* ship : {&trawler, &freighter}) {
        const FixedVec3& position = ship->pose.position;
        EXPECT_FALSE(ship->think);
        // The bottom is looked up under each ship's final position, since a ship may drift while
        // it sinks.
        EXPECT_NEAR(position.z, terrain_GetHeight(position.x, position.y), kFixedOne / 4);
        EXPECT_EQ(ship->pose.pitch, 0) << "the bow rises only in deep water";
    }
    EXPECT_FALSE(tanker.think);
    EXPECT_NEAR(tanker.pose.position.z, env_Settings.waterHeight, kFixedOne / 16);
    // The size of the angle is compared, so the tanker may lie over to either side.
    EXPECT_NEAR(geo_AngleSize(tanker.pose.roll), angle_FromDegrees(45), angle_FromDegrees(10.1));
}

// The patrol boat pitches and rolls in the swell; the trawler's heavy hull much less, and the launch not at all.
TEST_F(ProvingGround, TheTrawlerRidesTheSwellGentlyAndTheLaunchRunsLevel)
{
    const int boats[] = {kPatrolBoat, kPatrolTrawler, kHarbourLaunch};
    std::map<int, FixedVec3> starts;
    std::map<int, std::uint32_t> tilts; // The most pitch or roll while under way.
    for (const int boat : boats)
        starts[boat] = exhibit(boat).pose.position;
    // Pumped one at a time instead of through simulate(), so that no short peak of pitch or roll
    // is missed between two looks.
    for (int pump = 0; pump < 45 * kPumpsPerSecond; ++pump) {
        gameloop_Pump();
        for (const int boat : boats) {
            const PosAngles& pose = exhibit(boat).pose;
            // The entry for a boat starts at zero when it is first used, and from then on it can
            // only grow.
            tilts[boat] = std::max({tilts[boat], geo_AngleSize(pose.pitch), geo_AngleSize(pose.roll)});
        }
    }
    // Checked before the tilts, because a boat lying still could run level for the wrong reason.
    for (const int boat : boats)
        EXPECT_GT(geo_Length(exhibit(boat).pose.position - starts[boat]), fixed_FromUnits(20)) << boat << " sails";
    EXPECT_GT(tilts[kPatrolBoat], std::uint32_t(angle_FromDegrees(3)));
    EXPECT_GT(tilts[kPatrolTrawler], 0u);
    // The trawler has to move in the swell, but by less than half as much: if the patrol boat
    // reaches 6 degrees, the trawler must stay under 3.
    EXPECT_LT(tilts[kPatrolTrawler], tilts[kPatrolBoat] / 2);
    EXPECT_EQ(tilts[kHarbourLaunch], 0u);
    EXPECT_GT(exhibit(kPatrolTrawler).vehicle.rotorSpeed, 0) << "its engine spins up the rotor";
    EXPECT_EQ(exhibit(kPatrolBoat).vehicle.rotorSpeed, 0);
    photograph(exhibit(kPatrolTrawler), "trawler_under_way", 120);
}

TEST_F(ProvingGround, TheEscortBoatCarriesItsDeckTurretAndKeepsItWhenSunk)
{
    WorldObject& boat = exhibit(kEscortBoat);
    const WorldObject& turret = exhibit(kDeckTurret);
    // Zero would match between any two objects without a link, so the shared number must be a real
    // one.
    ASSERT_NE(boat.linkId, 0);
    EXPECT_EQ(turret.linkId, boat.linkId);
    // The turret's type asks for its unit state through "default_aip" alone, and the mission names its profile.
    ASSERT_TRUE(boat.aiBlock && turret.unit && turret.aiBlock);
    EXPECT_EQ(turret.unit->profileName.view(), kDeckTurretProfile);
    EXPECT_EQ(turret.aiBlock->profile->kind, AIProfileKind::Ground);
    EXPECT_EQ(turret.aiBlock->state, AIState::GroundFollowWp);
    EXPECT_EQ(boat.aiBlock->turrets.size(), 1u);

    // The mount stands on the after deck, 3.9 units behind the boat's middle and 1.5 above its waterline.
    const auto expectOnTheAfterDeck = [&](const char* when, double within = 0.4) {
        const FixedVec3 mount =
            geo_Raised(boat.pose.position + geo_Along(boat.pose.heading, fixed_FromFloat(-3.9)), fixed_FromFloat(1.5));
        EXPECT_LT(geo_Length(turret.pose.position - mount), fixed_FromFloat(within)) << when;
        EXPECT_LT(geo_AngleSize(turret.pose.heading - boat.pose.heading), std::uint32_t(angle_FromDegrees(1))) << when;
    };
    expectOnTheAfterDeck("moored");
    const FixedVec3 start = boat.pose.position;
    simulate(45);
    EXPECT_GT(geo_Length(boat.pose.position - start), fixed_FromUnits(20)) << "it sails its route";
    expectOnTheAfterDeck("under way");
    // The velocities must be exactly equal: the turret is carried along and does not chase the
    // boat.
    EXPECT_EQ(turret.velocity, boat.velocity);
    photograph(boat, "boat_turret", 120);

    obj_KillById(boat.id);
    simulate(1);
    EXPECT_LE(turret.health, 0) << "it dies with its boat";
    // The turret must lose the velocity that it took from the boat, or it would slide off the
    // wreck.
    EXPECT_EQ(turret.velocity, FixedVec3());
    simulate(30);
    EXPECT_TRUE(boat.has(ObjectFlag::Husk));
    EXPECT_EQ(turret.aiBlock->state, AIState::GroundDead);
    EXPECT_TRUE(turret.has(ObjectFlag::Husk));
    expectOnTheAfterDeck("sunk, listing", 1.5);
    photograph(boat, "boat_turret_sunk", 120);
}

TEST_F(ProvingGround, TheTallPineIsMeasuredAtItsTypesScale)
{
    const WorldObject& pine = exhibit(kPineTree);
    const WorldObject& tall = exhibit(kTallPine);
    ASSERT_EQ(tall.model, pine.model);
    // A scale of zero on the object leaves the size to its type, so the factor of 1.8 below cannot
    // come from the mission.
    EXPECT_EQ(tall.scale, 0) << "the scale comes from the type";
    const auto ratio = [](Fixed scaled, Fixed plain) { return fixed_ToFloat(scaled) / fixed_ToFloat(plain); };
    EXPECT_NEAR(ratio(tall.boundingRadius, pine.boundingRadius), 1.8, 0.05);
    EXPECT_NEAR(ratio(tall.centre.z, pine.centre.z), 1.8, 0.01);
    // The radius holds a fixed quarter unit that does not grow with the tree, and it has to come
    // off first. A plain radius of 1.25 goes with a tall one of 2.05: the raw ratio is 1.64, but
    // 1.80 over 1.00 is right.
    const Fixed margin = fixed_FromFloat(0.25);
    EXPECT_NEAR(ratio(tall.radius - margin, pine.radius - margin), 1.8, 0.01);
    photograph(tall, "tall_pine", 200);
}

TEST_F(ProvingGround, ALineOfFireMeetsTheTallPineAtItsGrownHeight)
{
    const WorldObject& pine = exhibit(kPineTree);
    const WorldObject& tall = exhibit(kTallPine);
    // Level lines across each tree, through its trunk, at heights given as fractions of the plain pine's centre.
    const auto hitAt = [](const WorldObject& tree, double heightInCentres,
                          const WorldObject& plain) -> const WorldObject* {
        // The height is always measured on the plain pine, so that one number means the same
        // height at both trees.
        const Fixed height = fixed_FromFloat(fixed_ToFloat(plain.centre.z) * heightInCentres);
        // The line starts four units to one side of the trunk and ends four units to the other.
        const FixedVec3 across = geo_Along(tree.pose.heading + kQuarterTurn, fixed_FromUnits(4));
        SegmentRay ray = los_BuildRay(geo_Raised(tree.pose.position + across, height),
                                      geo_Raised(tree.pose.position - across, height));
        return collide_RayWorld(ray).object;
    };
    // The tall pine is 1.8 times as high, so a line at three centres clears the plain pine and
    // still meets the tall one, and at 4.5 it clears both.
    const struct {
        double height;
        bool hitsPine, hitsTallPine;
    } cases[] = {{1, true, true}, {3, false, true}, {4.5, false, false}};
    for (const auto& [height, hitsPine, hitsTallPine] : cases) {
        EXPECT_EQ(hitAt(pine, height, pine) == &pine, hitsPine) << height;
        EXPECT_EQ(hitAt(tall, height, pine) == &tall, hitsTallPine) << height;
    }
}

TEST_F(ProvingGround, TheChimneyLosesItsSectionsFromAboveAndDiesWithTheLast)
{
    WorldObject& chimney = exhibit(kChimney);
    // Stands in for a shot: the hook reads the section and the damage from the last hit, so both
    // must be set before it runs.
    const auto hit = [&chimney](int section, int damage) {
        dmg_GetLastHit().part = section;
        dmg_GetLastHit().damage = damage;
        obj_RunHook(chimney, HookReason::Hit);
    };
    // Damage adds up for each section. Ten is too little for section 2, and 200 on section 9
    // breaks nothing, but a second ten brings section 2 down.
    hit(2, 10);
    hit(9, 200);
    EXPECT_EQ(all(kChimney).size(), 1u);
    hit(2, 10);
    ASSERT_EQ(all(kChimney).size(), 2u);
    // Bits 2 and 3 are hidden: the section that was hit and the one above it, which fall as one
    // new object. The chimney's own health stays whole.
    EXPECT_EQ(chimney.hiddenNodes, 0b1100u);
    EXPECT_EQ(chimney.health, 100);

    // The standing chimney comes first in the list and the fallen piece second.
    const WorldObject& piece = *all(kChimney)[1];
    simulate(0.6);
    photograph(chimney, "chimney_breaking", 0);
    simulate(10);
    photograph(piece, "chimney_fallen");
    EXPECT_FALSE(piece.think);
    EXPECT_NEAR(piece.pose.pitch, kQuarterTurn, angle_FromDegrees(20));

    hit(1, 15);
    EXPECT_TRUE(chimney.has(ObjectFlag::Dead));
}

TEST_F(ProvingGround, AMarkerShowsForItsLifetimeAndItsIdRestartsIt)
{
    constexpr std::uint32_t kMagenta = 0xFF00FF;
    const FixedVec3 ahead = player_State.object->pose.position + FixedVec3{fixed_FromUnits(8), 0, 0};
    const auto shown = [this](const std::string& name) {
        game.wait(500);
        return countColor(captureFrame("proving_marker_" + name), kMagenta, 40) > 20;
    };
    for (const MarkerShape shape : {MarkerShape::Arrow, MarkerShape::CircleWithRadius}) {
        // Both shapes use id 1. The second start comes at about 500 ms, while the first marker
        // still has time left, and its 1200 ms run out at about 1700, well before the last look at
        // 2500.
        marker_Start(1, shape, kMagenta, ahead, 1200);
        EXPECT_TRUE(shown(std::to_string(int(shape))));
    }
    game.wait(1000);
    EXPECT_FALSE(shown("gone"));
}

// The least and the greatest of the values seen.
struct Range {
    void see(double value) { least = std::min(least, value), most = std::max(most, value); }

    // The bounds start the wrong way round so that the first value seen sets both.
    double least = 1e9;
    double most = -1e9;
};

TEST_F(ProvingGround, ForFiveMinutesTheTrainShuttlesTheLightSweepsAndTheAnimalsRoam)
{
    const WorldObject& locomotive = exhibit(kLocomotive);
    const WorldObject& wagon = exhibit(kWagon);
    const WorldObject& penguin = exhibit(kPenguin);
    const WorldObject& fish = exhibit(kPiranha);
    WorldObject& light = exhibit(kSearchlight);
    // Calm and without a target, the searchlight has nothing to follow and keeps to its sweep.
    light.unit->alertness = 0;
    light.unit->target = nullptr;
    const std::vector<WorldObject*> gulls = all(kGull);
    // Half a minute to get everything going. The 2700 steps of a tenth of a second that follow
    // bring the total to five minutes.
    simulate(30);

    Range track, coupling, sweep, flockSpread, fishDepth;
    int swims = 0;
    for (int step = 0; step < 2700; ++step) {
        const bool swam = penguin.creature.waterState == PenguinState::Swimming;
        simulate(0.1);
        // Counts the ends of swims: a step adds one when the penguin was swimming before it and is
        // not afterwards.
        swims += swam && penguin.creature.waterState != PenguinState::Swimming;
        track.see(fixed_ToFloat(locomotive.pose.position.y) - island::kVillage.y);
        coupling.see(fixed_ToFloat(locomotive.pose.position.y - wagon.pose.position.y));
        sweep.see(angle_ToRadians(light.pose.heading - light.searchlight.restHeading) * 180 / kPi);
        fishDepth.see(fixed_ToFloat(env_Settings.waterHeight - fish.pose.position.z));
        // Distances are taken from the first gull, which adds only a zero of its own.
        for (const WorldObject* gull : gulls)
            flockSpread.see(fixed_ToFloat(geo_Length(gull->pose.position - gulls[0]->pose.position)));
    }
    EXPECT_NEAR(track.least, -22, 5);
    EXPECT_NEAR(track.most, 34, 5);
    // The gap between locomotive and wagon may not change by more than a hundredth of a unit, even
    // where the train turns back.
    EXPECT_NEAR(coupling.least, coupling.most, 0.01);
    EXPECT_NEAR(sweep.least, -45, 1);
    EXPECT_NEAR(sweep.most, 45, 1);
    EXPECT_LT(flockSpread.most, 25);
    EXPECT_NEAR(fixed_ToFloat(gulls[0]->pose.position.z), 64, 1);
    EXPECT_GE(swims, 2);
    EXPECT_GT(fishDepth.least, 0);
    EXPECT_LT(fishDepth.most, 1);
    for (const int vehicle : {kWingmanHelicopter, kRaiderAeroplane, kGunTruck, kPatrolBoat, kEscortBoat, kSupplyTrain})
        EXPECT_FALSE(exhibit(vehicle).has(ObjectFlag::Dead)) << vehicle;
    photograph(exhibit(kSupplyTrain), "railway");
    EXPECT_EQ(std::ranges::count_if(
                  msg_Lists.messageHistory,
                  [](const MessageLine& line) { return line.text.view() == "Two more minutes on the range."; }),
              2)
        << "the range's clock, at two minutes and at four";

    // Now and then the gulls cry, with one word from the range after the first cry, and they fall silent once shot.
    const auto linesSaying = [](std::string_view text) {
        return std::ranges::count_if(msg_Lists.messageHistory,
                                     [&](const MessageLine& line) { return line.text.view() == text; });
    };
    const auto cries = linesSaying("Gulls cry over the harbour.");
    EXPECT_GE(cries, 2) << "about one a half minute for four minutes";
    EXPECT_LE(cries, 20);
    EXPECT_EQ(linesSaying("The gulls are no targets."), 1);
    for (const WorldObject* gull : gulls)
        obj_KillById(gull->id);
    // Two minutes would bring about four more cries from living gulls, so an unchanged count means
    // silence.
    simulate(120);
    EXPECT_EQ(linesSaying("Gulls cry over the harbour."), cries);
}

TEST_F(ProvingGround, RangeControlHasAWordWhenTheLastGullIsShot)
{
    const auto said = [] {
        return std::ranges::count_if(msg_Lists.messageHistory, [](const MessageLine& line) {
            return line.text.view() == "Range control: that was the last of the gulls.";
        });
    };
    const std::vector<WorldObject*> gulls = all(kGull);
    // With a single gull there would be no moment at which some are shot and one still flies.
    ASSERT_GT(gulls.size(), 1u);
    simulate(3);
    EXPECT_EQ(said(), 0);

    // Leaves out the first gull, which is shot on its own further down.
    for (const WorldObject* gull : std::span(gulls).subspan(1))
        obj_KillById(gull->id);
    simulate(3);
    EXPECT_EQ(said(), 0) << "one gull still flies";

    obj_KillById(gulls.front()->id);
    simulate(3);
    EXPECT_EQ(said(), 1);
    // Waits once more to see that the line is not repeated while the gulls stay dead.
    simulate(3);
    EXPECT_EQ(said(), 1) << "once";
    photograph(*gulls.front(), "last_gull_shot");
}

} // namespace
