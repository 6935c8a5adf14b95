/*
 * Checks the ray and sight queries and the sensors built on them, in a small world set up anew for
 * each test. Segments covers building a ray, what it strikes among triangles, volumes, people and
 * terrain, and the answers the sight functions give. Sensors follows a SensorRecord from the test
 * of one candidate through scoring to the sorted scan. Objects are moved by writing to their pose,
 * and several tests carry on from the state the previous check left, so the order of checks within
 * a test matters. Heading 0 looks along +x.
 */
#include "tests/support/world_fixture.h"

#include "characters/soldier.h"
#include "tests/support/test_terrain.h"
#include "world/env_settings.h"
#include "world/explosions.h"
#include "world/line_of_sight.h"
#include "world/movement.h"
#include "world/object_update.h"
#include "world/play_state.h"
#include "world/segment_collision.h"

namespace {

// A wall at x has its near face at x - 1 and spans y from -2 to 2 and z from 3 to 7. The rays
// start at x = 0 and run level at y 0.5, z 5, so they meet that face squarely.
struct Segments : WorldTest {
    WorldObject& wallAt(double x) { return placeBox(ItemCategory::Decoration, at(x, 0, 5), at(1, 2, 2)); }
    static SegmentRay rayTo(double x) { return los_BuildRay(at(0, 0.5, 5), at(x, 0.5, 5)); }
    static std::span<WorldObject> decorations() { return obj_Store.decorations.counted(); }

    // Level, but for a ridge 20 high to the far west.
    const TestTerrain ground{[](float x, float) { return x > -320 && x < -300 ? 20.0f : 0.0f; }};
};

TEST_F(Segments, ARayKnowsItsLengthAndDirection)
{
    // The difference is (0, -3, 4), so the length is 5 and the direction is that divided by 5. The
    // box takes the lesser coordinate on each axis, hence y from the end and z from the start. A
    // ray of 0.99, under one unit, gives an empty result.
    const SegmentRay ray = los_MakeRay(at(1, 1, 1), at(1, -2, 5)).value();
    EXPECT_EQ(ray.length, units(5));
    EXPECT_TRUE(isNear(ray.direction, at(0, -0.6, 0.8), 0.0001));
    EXPECT_EQ(ray.box.min, at(1, -2, 1));
    EXPECT_FALSE(los_MakeRay({}, at(0.99, 0, 0)));
}

TEST_F(Segments, APointIsInATriangleWhicheverWayItWinds)
{
    CollisionNode node;
    // Vertices count 256 to a unit, so 1024 is 4 units and the long side runs where x + z = 4. The
    // point (2, 0, 2) lies on that side and still counts as inside. The XZ projection drops y, so
    // the 99 plays no part.
    node.vertices = {{0, 99, 0}, {1024, 99, 0}, {0, 99, 1024}};
    node.normals = {{.projection = ProjectionPlane::XZ}};
    for (const CollisionPolygon& triangle : {CollisionPolygon{{0, 1, 2}}, CollisionPolygon{{2, 1, 0}}}) {
        EXPECT_TRUE(collide_PointInPoly(at(1, 0, 1), triangle, node));
        EXPECT_TRUE(collide_PointInPoly(at(2, 0, 2), triangle, node));
        for (FixedVec3 outside : {at(2.1, 0, 2), at(-0.1, 0, 1), at(1, 0, -0.1), at(0, 0, 4.1)})
            EXPECT_FALSE(collide_PointInPoly(outside, triangle, node));
    }
}

TEST_F(Segments, TrianglesStopARayThatReachesThem)
{
    WorldObject& wall = wallAt(10);
    SegmentRay ray = rayTo(9);
    ASSERT_TRUE(collide_RayModel(decorations(), ray)) << "ending on the face counts";
    EXPECT_EQ(ray.hit.object, &wall);
    EXPECT_EQ(ray.hit.distance, units(9));
    ray = rayTo(8.99);
    EXPECT_FALSE(collide_RayModel(decorations(), ray));

    // Cloth lets a ray through while nothing is ignored, but stops one that carries an object in
    // ignored[1]. NotSolid lets even that ray through.
    ray = rayTo(10);
    auto& polygons = wall.model->collision.nodes[0].polygons;
    for (CollisionPolygon& polygon : polygons)
        polygon.surfaceKind = std::uint8_t(SurfaceType::Cloth);
    EXPECT_FALSE(collide_RayModel(decorations(), ray));
    ray.ignored[1] = &placePerson({});
    EXPECT_TRUE(collide_RayModel(decorations(), ray));
    for (CollisionPolygon& polygon : polygons)
        polygon.flags = PolygonFlag::NotSolid;
    EXPECT_FALSE(collide_RayModel(decorations(), ray));
}

TEST_F(Segments, VolumesCutARayAtTheNearestEntry)
{
    const WorldObject& middle = wallAt(20);
    WorldObject& near = wallAt(10);
    wallAt(30);
    SegmentRay ray = rayTo(40);
    // Tracing settles for the first object in list order, here the wall at 20 because it was
    // placed first, and gives the distance to its centre, not to its face at 19.
    ASSERT_TRUE(los_TraceObjects(decorations(), ray));
    EXPECT_EQ(ray.hit.object, &middle);
    EXPECT_EQ(ray.hit.distance, units(20));

    // Here the nearest volume wins whatever its place in the list, and the ray is shortened to the
    // entry point, from 40 to 9.
    ASSERT_TRUE(los_SegmentVsList(decorations(), ray));
    EXPECT_EQ(ray.hit.object, &near);
    EXPECT_TRUE(isNear(ray.end, at(9, 0.5, 5)));
    EXPECT_NEAR(ray.hit.distance, units(9), 8);

    // The call still returns true, yet the hit stays empty. True therefore does not promise that
    // hit.object is set.
    near.flags.set(ObjectFlag::NotTarget);
    ray = rayTo(40);
    EXPECT_TRUE(los_SegmentVsList(decorations(), ray));
    EXPECT_FALSE(ray.hit);
}

TEST_F(Segments, FriendsBlockOnlyBeyondThreeUnits)
{
    const WorldObject& shooter = placePerson(at(0, 0, 5));
    WorldObject& other = placePerson({});
    const struct {
        int team;
        double x;
        bool hit;
    } cases[] = {{1, 2.9, false}, {1, 3.1, true}, {2, 2.0, true}};
    for (const auto& [team, x, hit] : cases) {
        other.team = std::uint8_t(team);
        other.pose.position = at(x, 0, 5);
        // The call overwrites end with the place of the hit, the x of the person struck, so it has
        // to be set afresh for each case. A friend passed over at 2.9 leaves it at 10.
        FixedVec3 end = at(10, 0, 5);
        EXPECT_EQ(los_SegmentVsWorld(&shooter, at(0, 0, 5), end), hit ? &other : nullptr) << x;
        EXPECT_TRUE(isNear(end, at(hit ? x : 10, 0, 5))) << x;
    }
}

TEST_F(Segments, SightBetweenObjectsTellsWhatIsInTheWay)
{
    WorldObject& a = placePerson({});
    const WorldObject& b = placePerson({});
    // Both people stay at the origin; the ends passed in set the line that is tested.
    const auto sight = [&](FixedVec3 end) { return collide_SegmentObject(a, at(0, 0.5, 5), b, end); };
    EXPECT_EQ(sight(at(10, 0.5, 5)), kSightClear);
    EXPECT_EQ(sight(at(1001, 0, 5)), kSightTooFar);
    EXPECT_EQ(collide_SegmentModel(a, {}, &b, at(800, 0, 0)), kSightTooFar);
    // With the surface at 3, the line down to z = 2 goes under it. The later lines run at z 5 and
    // stay above, so the height need not be put back.
    env_Settings.waterHeight = units(3);
    EXPECT_EQ(sight(at(10, 0.5, 2)), kSightThroughWater);

    WorldObject& wall = wallAt(10);
    // An obstacle is reported as minus the distance to it, here the near face at 9.
    EXPECT_EQ(sight(at(10, 0.5, 5)), -units(9));
    EXPECT_FALSE(los_CanSee(&a, &b, at(0, 0, 5), at(20, 0, 5)));
    // The object looked at does not block the view of itself, so the line that fails for b
    // succeeds for the wall. At y = 2.1 the line passes beside the wall, whose side is at 2.
    EXPECT_TRUE(los_CanSee(&a, &wall, at(0, 0, 5), at(20, 0, 5)));
    EXPECT_TRUE(los_CanSee(&a, &b, at(0, 2.1, 5), at(20, 2.1, 5)));
}

TEST_F(Segments, HillsHideAllButWhatIsIndoors)
{
    WorldObject& a = placePerson(at(-290, 0, 5));
    WorldObject& b = placePerson(at(-330, 0, 5));
    EXPECT_FALSE(los_ObjectToObject(a, b));
    EXPECT_EQ(collide_SegmentObject(a, a.pose.position, b, b.pose.position), kSightBlockedByTerrain);
    // This query leaves the terrain out, so the line that the ridge has just blocked comes back
    // clear.
    EXPECT_EQ(collide_SegmentModel(a, a.pose.position, &b, b.pose.position), kSightClear);
    EXPECT_TRUE(los_CanSee(nullptr, &b, at(-310, 0, 5), b.pose.position)) << "from under the ground";

    // The terrain is disregarded once both ends are indoors; the flag on one of them is not
    // enough.
    a.flags.set(ObjectFlag::Indoors);
    EXPECT_FALSE(los_ObjectToObject(a, b));
    b.flags.set(ObjectFlag::Indoors);
    EXPECT_TRUE(los_ObjectToObject(a, b));
}

TEST_F(Segments, AWideObjectNeedsAWideWay)
{
    wallAt(3);
    WorldObject& walker = placePerson(at(0, 2.2, 5));
    obj_RebuildNeighbourLists();
    // The line at y = 2.2 clears the side of the wall by 0.2. With a radius of 1 the walker
    // reaches down to 1.2 and would strike it.
    EXPECT_TRUE(los_SegmentClearForObject(walker, walker.pose.position, at(8, 2.2, 5)));
    walker.radius = units(1);
    EXPECT_FALSE(los_SegmentClearForObject(walker, walker.pose.position, at(8, 2.2, 5)));
}

TEST_F(Segments, AMineIsTrippedFromTheFrontOnly)
{
    WorldObject& mine = place(newItem(ItemCategory::Object), at(0, 0, 1));
    WorldObject& person = placePerson({});
    // The reach ends between 15.5 and 16.1. At 5 ahead, 3 to the side is about 31 degrees off and
    // trips the mine, while 4 to the side is about 39 degrees and does not.
    for (const auto& [position, trips] : {std::pair{at(15.5, 0, 1), true},
                                          {at(16.1, 0, 1), false},
                                          {at(5, 3, 1), true},
                                          {at(5, -4, 1), false},
                                          {at(-3, 0, 1), false}}) {
        person.pose.position = position;
        EXPECT_EQ(obj_Cly2Detect(mine), trips) << fixed_ToFloat(position.x) << " " << fixed_ToFloat(position.y);
    }
}

struct Sensors : WorldTest {
    const TestTerrain ground;
    // Must stay above sensor, whose initialiser copies this pose and takes this address; members
    // are built in the order of their declaration.
    WorldObject& watcher = placePerson(at(0, 0, 5), 1);
    SensorRecord sensor{.pose = watcher.pose,
                        .owner = &watcher,
                        .flags = {SensorFlag::Visual, SensorFlag::Characters},
                        .ranking = SensorRanking::Nearest,
                        .heatRange = units(100),
                        .visualRange = units(200),
                        .visualHalfAngle = std::uint32_t(angle_FromDegrees(30)),
                        .heatHalfAngle = std::uint32_t(angle_FromDegrees(10)),
                        .team = 1};
};

TEST_F(Sensors, EachKindHasItsRangeAndItsCone)
{
    WorldObject& enemy = placePerson({}, 2);
    enemy.heatSignature = 50;
    const Flags<SensorFlag> cone{SensorFlag::Visual, SensorFlag::VisualCone};
    // Sight includes its limit of 200. The cone cases lie about 29 and 31 degrees off, on either
    // side of the 30 allowed. Heat is held to the target's signature of 50 although heatRange is
    // 100, and (20, 5) is 14 degrees off where 10 are allowed.
    const struct {
        const char* why;
        Flags<SensorFlag> flags;
        FixedVec3 position;
        bool sensed;
    } cases[] = {
        {"close by, any sensor will do", {}, at(-4, 0, 5), true},
        {"five units is not close", {}, at(-5, 0, 5), false},
        {"sight goes all round", SensorFlag::Visual, at(-200, 0, 5), true},
        {"beyond sight", SensorFlag::Visual, at(201, 0, 5), false},
        {"inside the cone", cone, at(100, 55, 5), true},
        {"outside the cone", cone, at(100, -60, 5), false},
        {"inside the signature", SensorFlag::Heat, at(49, 0, 5), true},
        {"at the signature", SensorFlag::Heat, at(50, 0, 5), false},
        {"hot but aside", SensorFlag::Heat, at(20, 5, 5), false},
    };
    for (const auto& [why, flags, position, sensed] : cases) {
        sensor.flags = flags;
        enemy.pose.position = position;
        EXPECT_EQ(sensor_TestObject(sensor, enemy), sensed) << why;
    }
}

TEST_F(Sensors, AScanListsTheVisibleEnemiesBestFirst)
{
    // The farther one is placed first, so the order of the list has to come from the ranking.
    WorldObject& far = placePerson(at(0, 60, 5), 2);
    WorldObject& near = placePerson(at(0, -30, 5), 2);
    // The nearest enemy, but hidden behind the box at 10, so the scan leaves it out.
    placePerson(at(20, 0, 5), 2);
    placeBox(ItemCategory::Decoration, at(10, 0, 5), at(1, 2, 2));
    // Team 1 is the sensor's own, and team 0 is not taken for an enemy either.
    placePerson(at(0, 10, 5), 1);
    placePerson(at(0, 11, 5), 0);

    std::array<WorldObject*, 3> list;
    EXPECT_EQ(sensor_Scan(sensor, list), &near);
    EXPECT_EQ(list, (std::array<WorldObject*, 3>{&near, &far, nullptr}));
    EXPECT_EQ(sensor.foundCount, 2);

    std::array<WorldObject*, 2> used{&near};
    // Gives the best hit that is not yet in used. Once both are there it begins again with the
    // best and clears the second entry.
    EXPECT_EQ(los_FirstNewHit(std::span(list).first(2), used), &far);
    used[1] = &far;
    EXPECT_EQ(los_FirstNewHit(std::span(list).first(2), used), &near);
    EXPECT_EQ(used[1], nullptr);

    near.flags.set(ObjectFlag::Dead);
    near.destructionTime = 100;
    // Dead since frame 100, the enemy is still found 128 frames later, at 228, and dropped at 229.
    gameloop_State.frameCounter = 228;
    EXPECT_EQ(sensor_Scan(sensor), &near);
    ++gameloop_State.frameCounter;
    EXPECT_EQ(sensor_Scan(sensor), &far);
}

TEST_F(Sensors, ACrowdIsCutToTheBest127)
{
    // Placed from the far end inwards, x = 150 down to 11. The best 127 are x = 11 to 137, so the
    // 13 farthest are cut.
    for (int i = 0; i < 140; ++i)
        placePerson(at(150 - i, 0, 5), 2);
    std::array<WorldObject*, kMaxSensorHits> list;
    sensor_Scan(sensor, list);
    ASSERT_EQ(sensor.foundCount, 127);
    EXPECT_EQ(list[0]->pose.position.x, units(11));
    EXPECT_EQ(list[126]->pose.position.x, units(137));
}

TEST_F(Sensors, RankingsWeighDistanceAngleAndKind)
{
    WorldObject& soldier = placePerson({}, 2);
    soldier.think = org_ControlOrg1;
    soldier.heatSignature = 5000;
    const WorldObject& missile = place(newItem(ItemCategory::Vehicle, ItemAttribute::Missile), {});
    // A quarter turn, so the candidate stands square to the side.
    const auto behind = std::uint32_t(kQuarterTurn);
    // Higher scores are better, so distance counts as negative. At 8 units the soldier scores -4
    // under SoldiersFirst but -32 under VehiclesFirst. HeatSeeker takes the angle off the
    // signature: 0x100000 / 4096 = 256, and 5000 - 256 = 4744.
    const struct {
        SensorRanking ranking;
        const WorldObject& candidate;
        std::uint32_t angleOff;
        int score;
    } cases[] = {
        {SensorRanking::NearestLock, missile, 0, units(-0.5)},
        {SensorRanking::Conspicuous, soldier, 0, 24},
        {SensorRanking::Conspicuous, soldier, behind, 0},
        {SensorRanking::NearestToAxis, soldier, 77, -77},
        {SensorRanking::SoldiersFirst, soldier, behind, units(-4)},
        {SensorRanking::VehiclesFirst, soldier, behind, units(-32)},
        {SensorRanking::VehiclesFirst, missile, 0, units(-2)},
        {SensorRanking::MissilesOnly, soldier, 0, kSensorRejected},
        {SensorRanking::HeatSeeker, soldier, 0x100000, 4744},
    };
    for (const auto& [ranking, candidate, angleOff, score] : cases) {
        sensor.ranking = ranking;
        EXPECT_EQ(sensor_Score(sensor, candidate, units(8), angleOff), score) << int(ranking);
    }
    soldier.flags.set(ObjectFlag::InWater);
    // The ranking is still HeatSeeker from the last case, yet a signature of 5000 does not help a
    // soldier who is in the water.
    EXPECT_EQ(sensor_Score(sensor, soldier, units(8), 0), kSensorRejected);
}

TEST_F(Sensors, ASoldierSeesFartherAheadThanBehind)
{
    WorldObject& enemy = placePlayer(at(70, 0, 5), 2);
    enemy.radarSignature = 300;
    EXPECT_EQ(obj_ScanForward(watcher, units(100)), &enemy);
    watcher.pose.heading = kHalfTurn;
    // Turned away, the watcher misses the enemy at 70 and finds him again at 50, so the reach to
    // the rear is shorter than the 100 passed in.
    EXPECT_EQ(obj_ScanForward(watcher, units(100)), nullptr);
    enemy.pose.position.x = units(50);
    EXPECT_EQ(obj_ScanForward(watcher, units(100)), &enemy);
    gameloop_State.flags.set(GameFlag::PlayerIgnored);
    EXPECT_EQ(obj_ScanForward(watcher, units(100)), nullptr);
}

} // namespace
