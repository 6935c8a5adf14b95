/*
 * Checks how objects move through the world and how the view follows them. Movement exercises
 * obj_MoveAndCollide and what surrounds it: walls, support from below, volumes, doors, thrown
 * objects, turning and view bob. Camera sets a target and then calls cam_Update, whose result
 * depends on what earlier calls left in the global cam_State. Poses are often changed by hand
 * between steps, and the checks follow on from one another.
 */
#include "tests/support/world_fixture.h"

#include "mission/start_passes.h"
#include "world/camera.h"
#include "world/doors.h"
#include "world/env_settings.h"
#include "world/local_player.h"
#include "world/movement.h"
#include "world/object_update.h"
#include "world/session.h"

namespace {

struct Movement : WorldTest {
    // The hip sphere is 0.5 in radius and the chest sphere 0.4.
    static Fixed step(WorldObject& character)
    {
        // Tests place and shift objects directly, so the lists are made anew before each move;
        // otherwise an object just placed could be missed.
        obj_RebuildNeighbourLists();
        // The result is the height of the feet above their support, negative when they are below
        // it.
        return obj_MoveAndCollide(character, units(1), units(1.8));
    }

    WorldObject& placeVolume(VolumeKind kind, FixedVec3 position)
    {
        ItemDef& item = newItem(ItemCategory::Building);
        item.model = &newModel();
        addBox(*item.model, at(-2, -2, 0), at(2, 2, 3), kind);
        return place(item, position);
    }
};

TEST_F(Movement, AProbeIsPushedOutThroughTheNearestFace)
{
    WorldObject& wall = placeBox(ItemCategory::Building, at(10, 0, 0), at(1, 4, 4), kQuarterTurn);
    const auto pushAt = [&wall](FixedVec3 centre) {
        return obj_FindContact(std::array{Probe{centre, units(0.5)}}, wall);
    };
    // After the quarter turn the wall reaches 4 along x and 1 along y. The probe's edge is at 1.25
    // - 0.5 = 0.75, which is 0.25 inside the face at y = 1. The vector returned points into the
    // wall.
    EXPECT_TRUE(isNear(pushAt(at(12, 1.25, 0)).value(), at(0, -0.25, 0)));
    EXPECT_FALSE(pushAt(at(12, 1.5, 0))) << "just touching is outside";

    // Doubled, the wall has its face at y = 2 and reaches 8 along x, so a probe 6 from its centre
    // now meets it. The radius does not follow scale by itself and is doubled by hand.
    wall.scale = units(2);
    wall.radius *= 2;
    EXPECT_TRUE(isNear(pushAt(at(16, 2.25, 0)).value(), at(0, -0.25, 0)));
    wall.hiddenNodes = 1;
    EXPECT_FALSE(pushAt(at(10, 0, 0)));
}

TEST_F(Movement, AWallStopsWhoeverWalksIntoItUnlessHeSits)
{
    placeBox(ItemCategory::Building, at(5, 0, 2), at(1, 4, 2));
    WorldObject& player = placePlayer({});
    // The steps add up to (6, 1), but the face is at x = 4 and the hip's radius holds the player
    // at 3.5. Only the blocked part is lost, so y still gets its full 1.
    for (int i = 0; i < 100; ++i) {
        player.pose.position += at(0.06, 0.01, 0);
        EXPECT_EQ(step(player), 0);
    }
    EXPECT_TRUE(isNear(player.pose.position, at(3.5, 1, 0), 0.02));

    player.unit->flags.set(UnitFlag::Sitting);
    player.pose.position.x = units(3.8);
    step(player);
    EXPECT_EQ(player.pose.position.x, units(3.8));
}

TEST_F(Movement, ACharacterStandsOnWhatIsUnderIt)
{
    WorldObject& platform = placeBox(ItemCategory::Decoration, {}, at(3, 3, 0.3));
    WorldObject& player = placePlayer(at(0, 0, 0.8));
    EXPECT_NEAR(step(player), units(0.5), 4);
    EXPECT_EQ(player.supportObject, &platform);
    // The platform's top at 0.3 lies under the lowest point of the hip sphere, 1 - 0.5 = 0.5, so
    // the player is not pushed aside but found to be 0.3 too low.
    player.pose.position.z = 0;
    EXPECT_NEAR(step(player), units(-0.3), 4) << "a low step is not a wall";

    // The platform does not count as Landable, so the ground's 0 is the answer and the old support
    // is cleared.
    EXPECT_EQ(obj_GetSupportHeight(player, 0, 0, units(2), units(1), Supports::Landable), 0);
    EXPECT_EQ(player.supportObject, nullptr);
    player.pose.position.z = units(40);
    EXPECT_EQ(obj_GetSupportHeight(player, 0, 0, 0, units(1), Supports::All), 0) << "only 33 steps are felt";
}

TEST_F(Movement, AVehicleTiltsOnAStep)
{
    placeBox(ItemCategory::Decoration, at(5.5, 0, 0), at(2, 2, 0.5));
    WorldObject& car = place(newItem(ItemCategory::Vehicle), at(0, 0, 1));
    obj_RebuildNeighbourLists();
    const GroundPose rest = obj_GetGroundPose(car, Supports::All);
    // The step lies under the front alone. Its 0.5 counts for a quarter of the height, 0.125,
    // while the pitch comes from the whole difference between front and rear.
    EXPECT_EQ(rest.height, units(0.125));
    EXPECT_EQ(rest.pitch, units(0.5) << 10);
    EXPECT_EQ(rest.roll, 0);
}

TEST_F(Movement, ACeilingEndsAJumpWithoutPressingDown)
{
    placeBox(ItemCategory::Building, at(0, 0, 3), at(3, 3, 1));
    WorldObject& player = placePlayer(at(0, 0, 0.3));
    player.flags.set(ObjectFlag::Airborne);
    player.velocity.z = 5000;
    // The chest sphere reaches 0.3 + 1.8 + 0.4 = 2.5, past the ceiling at 2. The rise is
    // cancelled, and what remains is one step of gravity, -167.
    step(player);
    EXPECT_EQ(player.pose.position, at(0, 0, 0.3));
    EXPECT_EQ(player.velocity.z, -167);
}

TEST_F(Movement, VolumesHurtHoldAndShelter)
{
    placeVolume(VolumeKind::HeavyDamage, at(0, 0, 0));
    placeVolume(VolumeKind::StandingSurface, at(20, 0, 0));
    const WorldObject& house = placeVolume(VolumeKind::Indoor, at(40, 0, 0));
    // Indoor references are made from these zone numbers, so this comes after the buildings are
    // placed and before the first indoor check.
    gameloop_NumberZoneFaces();
    WorldObject& player = placePlayer({});

    step(player);
    // Damage is dealt while hosting, so the second step in the same volume takes nothing more.
    net_Session.hosting = false;
    step(player);
    EXPECT_EQ(player.health, 50);

    player.pose.position = at(20, 0, 1);
    EXPECT_EQ(step(player), 0);
    EXPECT_TRUE(player.has(ObjectFlag::Climbing));

    player.pose.position = at(40, 0, 0);
    step(player);
    EXPECT_EQ(player.flags & (ObjectFlags{ObjectFlag::Climbing, ObjectFlag::Indoors}),
              ObjectFlags(ObjectFlag::Indoors));
    // The object's index sits above bit 20 and the zone's number below it. The house is the third
    // building placed, so its index is 2 past the characters and items.
    EXPECT_EQ(player.indoorRefs, (IndoorRefs{ZoneRef{std::uint32_t(kMaxCharacters + kMaxItems + 2) << 20 | 1}}));
    EXPECT_EQ(obj_GetIndoorStateAt(at(41, 1, 1)).refs[0], house.building.zones[0]);
    player.pose.position = at(43, 0, 0);
    obj_UpdateIndoorState(player);
    EXPECT_FALSE(player.has(ObjectFlag::Indoors));
}

TEST_F(Movement, ATriggerVolumeOpensTheDoorOfItsNode)
{
    ItemDef& item = newItem(ItemCategory::Building);
    item.kind.set(KindByte::DoorCount, 2);
    item.kind.set(KindByte::FirstDoor, 1);
    item.periodicHook = objtype_DoorPeriodic;
    item.model = &newModel();
    // The volume belongs to node 2. The doors start at node 1, so this is door 2, and door 1 must
    // stay shut.
    addBox(*item.model, at(-1, -1, 0), at(1, 1, 2), VolumeKind::DoorTrigger, 2);
    WorldObject& barn = place(item, {});
    door_CreateSlots(barn);
    step(placePlayer({}));
    EXPECT_EQ(door_Get(barn, 1)->state, DoorState::Closed);
    EXPECT_EQ(door_Get(barn, 2)->state, DoorState::Opening);
}

TEST_F(Movement, SoldiersOnOneSpotStepApart)
{
    placePerson(at(0, 0, 1));
    WorldObject& soldier = placePerson({});
    // Seen from above, the two share one spot and give no direction to part in; the soldier then
    // moves along -x.
    step(soldier);
    EXPECT_EQ(soldier.pose.position, at(-0.5, 0, 0));
}

TEST_F(Movement, AThrownObjectFallsBouncesAndComesToRest)
{
    placeBox(ItemCategory::Building, at(0, 0, 1), at(5, 5, 1));
    WorldObject& crate = place(newItem(ItemCategory::Object), at(0.5, 1, 3));
    crate.think = obj_ThinkBallistic;
    crate.bounceCount = 2;
    crate.velocity = {6400, 0, 0};
    // One step takes 1/64 off the sideways speed, 6400 - 100, and adds gravity of 167 downwards.
    crate.think(crate);
    EXPECT_EQ(crate.velocity, (FixedVec3{6300, 0, -167}));

    crate.pose.position.z = units(2.25);
    // From 2.25 this speed would carry the crate to 1.75, below the box's top at 2, so this step
    // has to bounce.
    crate.velocity = at(0, 0, -0.5);
    crate.think(crate);
    EXPECT_TRUE(isNear(crate.velocity, at(0, 0, 0.5 * 0.37 * 0.9), 0.001));
    // Rest shows in think being replaced; the limit of 500 ends the loop if that does not happen.
    for (int i = 0; i < 500 && crate.think == obj_ThinkBallistic; ++i)
        crate.think(crate);
    EXPECT_EQ(crate.think, objctl_NoThink);
    EXPECT_NEAR(crate.pose.position.z, units(2), units(0.02));
    EXPECT_EQ(crate.matrix.translation, crate.pose.position);
}

TEST_F(Movement, KeysTurnThePlayerUpToStraightUp)
{
    WorldObject& player = placePlayer({});
    player.input = {InputBit::TurnRight, InputBit::LookUp, InputBit::SlowTurn};
    obj_UpdateLean();
    EXPECT_EQ(player.pose.heading, -0x00FFFFFF);
    for (int i = 0; i < 100; ++i)
        obj_UpdateLean();
    EXPECT_EQ(player.pose.pitch, kQuarterTurn);
}

TEST_F(Movement, TheViewEasesOverAStepAndDipsOnceAsThePlayerStops)
{
    WorldObject& player = placePlayer(at(0, 0, 1));
    obj_ViewBob = {};
    obj_UpdateViewBob();
    EXPECT_EQ(obj_ViewBob.offset, 0) << "nothing before a last height is known";

    // Up a step of 0.25 while walking: the speed builds by 32 a pump until the offset passes 512, then keeps 3/4.
    const Fixed offsets[] = {32, 96, 192, 320, 480, 672, 816};
    for (int i = 0; i < std::ssize(offsets); ++i) {
        player.pose.position = at(i + 1, 0, 1.25);
        obj_UpdateViewBob();
        EXPECT_EQ(obj_ViewBob.offset, offsets[i]) << "pump " << i;
    }
    EXPECT_EQ(obj_ViewBob.rate, 512);

    // The position is unchanged, so the player counts as stopped. The speed of 144 falls to 108
    // and is still added; then the dip sets a new rate and speed.
    obj_UpdateViewBob();
    EXPECT_EQ(obj_ViewBob.offset, 816 + 108);
    EXPECT_EQ(obj_ViewBob.rate, -128);
    EXPECT_EQ(obj_ViewBob.speed, -8);
    obj_UpdateViewBob();
    EXPECT_EQ(obj_ViewBob.speed, -8 - 32) << "the dip is started once";

    obj_ViewBob = {.lastPosition = at(0, 0, 1)};
    player.pose.position = at(1, 0, 1 - 1.0 / 16);
    obj_UpdateViewBob();
    EXPECT_EQ(obj_ViewBob.rate, -64) << "a small drop swings less";
    EXPECT_EQ(obj_ViewBob.offset, -32);
}

struct Camera : WorldTest {
    Camera()
    {
        // The player is declared below but is already built here, since members are initialised
        // before the constructor's body runs.
        cam_SetTarget(&player, CameraMode::Chase);
        cam_State.chasePitch = 0;
    }

    WorldObject& player = placePlayer(at(0, 0, 5));
};

TEST_F(Camera, InFirstPersonItSitsAtTheEyes)
{
    player_State.eyeHeight = units(0.7);
    player.pose = {at(1, 2, 3), 100, 200, 300};
    cam_SetTarget(&player, CameraMode::FirstPerson);
    cam_Update();
    // Heading and pitch are taken from the player, but his roll of 300 is dropped.
    EXPECT_EQ(cam_State.pose, (PosAngles{at(1, 2, 3.7), 100, 200, 0}));
}

TEST_F(Camera, TheChaseViewKeepsClearOfWallsAndWater)
{
    cam_Update();
    EXPECT_EQ(cam_State.pose.position, at(-3, 0, 5));

    WorldObject& wall = placeBox(ItemCategory::Building, at(-3, 0, 5), at(1, 5, 5));
    obj_RebuildNeighbourLists();
    cam_Update();
    // The wall's face at -2 cuts the 3 units the camera would like to keep, and it stops 1/16 in
    // front of that face.
    EXPECT_TRUE(isNear(cam_State.pose.position, at(-2 + 1 / 16.0, 0, 5)));

    wall.pose.position.x = units(-1.2);
    cam_Update();
    EXPECT_TRUE(isNear(cam_State.pose.position, at(-0.2 + 1 / 16.0, 0, 5)));
    EXPECT_EQ(cam_State.pose.heading, 0) << "it still looks forward";

    env_Settings.waterHeight = units(6);
    cam_Update();
    EXPECT_EQ(cam_State.pose.position.z, units(6.25));
}

TEST_F(Camera, ItClosesInOnADeadPlayer)
{
    // The constructor has already chosen Chase, so leaving it first makes the later call a real
    // change of mode, made with a dead player.
    cam_SetTarget(&player, CameraMode::FirstPerson);
    player.flags.set(ObjectFlag::Dead);
    cam_SetTarget(&player, CameraMode::Chase);
    // The distance shrinks by 1 down to 7, then by 0.5, and stops at 3.
    for (double distance : {9.0, 8.0, 7.0, 6.5}) {
        cam_Update();
        EXPECT_EQ(cam_State.chaseDistance, units(distance));
    }
    for (int i = 0; i < 100; ++i)
        cam_Update();
    EXPECT_EQ(cam_State.chaseDistance, units(3));
}

TEST_F(Camera, TheFlyBySpotMovesOnWhenLeftBehind)
{
    cam_SetTarget(&player, CameraMode::FlyBy);
    player.pose.position.x = units(20);
    // One call covers a quarter of the gap, from 0 to 5 of 20.
    cam_Smooth();
    cam_Update();
    EXPECT_TRUE(isNear(cam_State.smoothedPosition, at(5, 0, 5)));
    // The spot was picked with the player at 0: 6 units off, 10 degrees to the right of straight
    // ahead. It holds while he is at 20; at 30 it is picked again from there, 30 + 5.909.
    EXPECT_TRUE(isNear(cam_State.pose.position, at(5.909, -1.042, 5)));
    player.pose.position.x = units(30);
    cam_Update();
    EXPECT_TRUE(isNear(cam_State.pose.position, at(35.909, -1.042, 5)));
}

} // namespace
