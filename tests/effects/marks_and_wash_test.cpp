/*
 * Scars, decals, broken glass, wind, wakes, rotor wash and debris are driven through their public
 * calls, and the tests read back what remains in the world. The Scars fixture builds post models
 * whose vertex count is known, so that limits on memory can be reached on purpose. RotorWash
 * places wind zones around a hovering owner. Much of this state is global, so fixtures and loops
 * reset it before they count anything. Many cases sit one fixed-point step to either side of a
 * limit.
 */
#include "core/settings/config.h"
#include "effects/debris.h"
#include "effects/glass.h"
#include "effects/scars.h"
#include "effects/scars/marks.h"
#include "effects/wakes.h"
#include "effects/weather.h"
#include "effects/wind_zones.h"
#include "render/terrain/terrain_marks.h"
#include "sample/kit/mesh.h"
#include "tests/support/world_fixture.h"
#include "world/camera.h"
#include "world/env_settings.h"
#include "world/play_state.h"
#include "world/segment_collision.h"

#include <algorithm>

namespace {

class Scars : public WorldTest {
protected:
    Scars() { scar_Init(); }
    ~Scars() override { scar_Reset(); }

    // Each of its posts is 24 vertices, and all stand within a big scar's reach of its position.
    WorldObject& placePosts(int count, FixedVec3 position, ItemCategory category = ItemCategory::Building)
    {
        // Posts stand in rows of ten, 0.6 apart: post 37 has column 7 and row 3, which puts it at
        // (1.2, -1.2).
        sample::Mesh mesh("posts");
        for (int i = 0; i < count; ++i)
            mesh.add(sample::boxAt({0.6f * float(i % 10) - 3, 0.6f * float(i / 10) - 3, 0}, {0.3f, 0.3f, 2}),
                     sample::Color{0xFF808080});
        WorldObject& object = placeBox(category, position, at(1, 1, 1));
        ModelObject& model = built.emplace_back();
        mesh.build(model);
        // The new model replaces the one that placeBox supplied, so the function for its node
        // matrices has to be carried over.
        model.nodeMatrixFunction = object.model->nodeMatrixFunction;
        object.model = &model;
        return object;
    }

    // A model whose glass breaks, with its pane one unit above the object.
    WorldObject& placeWindow(FixedVec3 position, ItemCategory category = ItemCategory::Building)
    {
        WorldObject& object = placePosts(1, position, category);
        // placePosts has just appended the model of this object, so back() is the right one to
        // turn into a window.
        built.back().name = "EURHR2.3DI";
        built.back().points.push_back({.position = at(0, 0, 1), .name = "glass"});
        return object;
    }

    static FixedVec3 paneOf(const WorldObject& object) { return object.pose.position + at(0, 0, 1); }

    static void shoot(WorldObject& object, const FixedVec3& point)
    {
        // The polygon merely completes the ray; the point passed to scar_ApplyHit decides where
        // the hit lies.
        const RayHit ray{.object = &object, .polygon = &object.model->collision.nodes[0].polygons[0]};
        scar_ApplyHit(&object, ray, point, 1);
    }

    // The rise is in raw fixed-point steps, so 1 is the smallest possible move upwards.
    static bool scar(WorldObject& object, Fixed rise)
    {
        return scar_Build(object, nullptr, object.pose.position + FixedVec3{0, 0, rise}, ScarGroupId::BigScar,
                          ScarReach::WholePicture);
    }

private:
    // Objects keep pointers to these models. A deque does not move its elements when one is added
    // at the end, whereas a vector could leave the earlier pointers dangling.
    std::deque<ModelObject> built;
};

TEST_F(Scars, NoneIsMadeTwiceAtOnePointOrAtTheWaterLine)
{
    WorldObject& posts = placePosts(1, at(0, 0, 10));
    // The water stands exactly at the object's height, so rise 0 is on the water line and rise 1
    // is just above it.
    env_Settings.waterHeight = units(10);
    EXPECT_FALSE(scar(posts, 0));
    EXPECT_TRUE(scar(posts, 1));
    EXPECT_FALSE(scar(posts, 1));
    EXPECT_NE(posts.scars, nullptr) << "a refusal keeps the others";
    EXPECT_TRUE(scar(posts, 2));
}

TEST_F(Scars, AreCappedToOneBatchAndAFullPoolGivesUpTheOldest)
{
    WorldObject& oldest = placePosts(100, at(0, 0, 10));
    WorldObject& newer = placePosts(100, at(20, 0, 10));
    WorldObject& battered = placePosts(100, at(40, 0, 10));
    ASSERT_TRUE(scar(oldest, 0));
    // The later frame makes the second scar younger than the first; otherwise both would have the
    // same age when the pool looks for its oldest.
    ++gameloop_State.frameCounter;
    ASSERT_TRUE(scar(newer, 0));

    // A thousand vertices take 44 KB of the megabyte; all 2400 would take over 100.
    int made = 0;
    // The growing rise gives a new point every time, since a repeated point would be refused. At
    // 44 KB a scar, about 23 fit into the megabyte and two are already there, so the oldest goes
    // after some 21 more. Without the cap fewer than ten would fit. The limit of 100 ends the loop
    // if nothing is ever given up.
    while (oldest.scars && made < 100)
        ASSERT_TRUE(scar(battered, ++made));
    EXPECT_GT(made, 17);
    EXPECT_LT(made, 25);
    EXPECT_NE(newer.scars, nullptr);
}

TEST_F(Scars, TheRingOfDecalsOverwritesItsOldest)
{
    WorldObject& first = placePosts(1, at(0, 0, 10));
    WorldObject& second = placePosts(1, at(20, 0, 10));
    const auto hit = [](WorldObject& object, int times) {
        const RayHit ray{.object = &object, .polygon = &object.model->collision.nodes[0].polygons[0]};
        for (int i = 0; i < times; ++i)
            scar_ApplyHit(&object, ray, object.pose.position, 1);
    };
    hit(first, 10);
    hit(second, 1020);
    // The ring holds 1024 decals. Of the 1030 made, the oldest 6 were overwritten, all of them on
    // the first object, which keeps 10 - 6 = 4.
    EXPECT_EQ(scar_RemoveObject(first), 4);
    EXPECT_EQ(scar_RemoveObject(first), 0);
    EXPECT_EQ(scar_RemoveObject(second), 1020);
}

TEST_F(Scars, AShotNearAPaneBreaksItAndOneJustBeyondLeavesADecal)
{
    WorldObject& building = placeWindow(at(0, 0, 10));
    // The reach is measured along each axis: this point is about 3.46 away in a straight line but
    // no more than 2 on any axis.
    shoot(building, paneOf(building) + at(2, -2, 2));
    EXPECT_TRUE(scar_HasScarAt(building, paneOf(building)));
    shoot(building, paneOf(building) + at(-2, 2, -2));
    // The removal also mends the pane, which is why the shot after it can be tested against whole
    // glass.
    EXPECT_EQ(scar_RemoveObject(building), 0) << "broken glass takes no decal, also when hit again";

    shoot(building, paneOf(building) + FixedVec3{units(2) + 1, 0, 0});
    EXPECT_FALSE(scar_HasScarAt(building, paneOf(building)));
    EXPECT_EQ(scar_RemoveObject(building), 1);
}

TEST_F(Scars, ABlastBreaksTheGlassOfBuildingsWithinItsRadius)
{
    const struct {
        const char* why;
        FixedVec3 offset;
        bool breaks;
    } cases[] = {
        {"less than a bit beyond the radius", {units(4), 600, 0}, true},
        {"a bit beyond it", {0, 0, units(4) + 1}, false},
    };
    double east = 0;
    // Every case gets a new building 50 further east, so glass broken by one case cannot count for
    // the next.
    for (const auto& [why, offset, breaks] : cases) {
        WorldObject& building = placeWindow(at(east += 50, 0, 10));
        scar_ApplyGlassBlast(building, paneOf(building) + offset, units(4), "GLASS1");
        EXPECT_EQ(scar_HasScarAt(building, paneOf(building)), breaks) << why;
    }

    WorldObject& shed = placeWindow(at(0, 50, 10), ItemCategory::Decoration);
    scar_ApplyGlassBlast(shed, paneOf(shed), units(4), "GLASS1");
    EXPECT_FALSE(scar_HasScarAt(shed, paneOf(shed))) << "only a building's glass breaks in a blast";
    shoot(shed, paneOf(shed));
    EXPECT_TRUE(scar_HasScarAt(shed, paneOf(shed)));
}

TEST(Wind, BlowsAwayFromItsDirectionAtItsSpeed)
{
    // Direction 90 is +x and 0 is +y, and the wind blows the opposite way. Speed 234 gives length
    // 1, so 117 gives one half.
    weather_SetWind(90, 234);
    EXPECT_TRUE(isNear(weather_State.wind, at(-1, 0, 0)));
    weather_SetWind(0, 117);
    EXPECT_TRUE(isNear(weather_State.wind, at(0, -0.5, 0)));
}

TEST(Wakes, SnapToTheirGridAndFadeInAndOut)
{
    wake_Add(units(3.9), units(-0.5), 1);
    const WakeMark& mark = wake_Marks().front();
    // The grid is 2 wide and positions are rounded down, also below zero: 3.9 becomes 2 and -0.5
    // becomes -2.
    EXPECT_EQ(FixedVec3(mark.x, mark.y, 0), at(2, -2, 0));
    for (int age = 1; age < 32; ++age) {
        wake_TickMarks();
        // The mark brightens by a twelfth a tick up to 1 at age 12, then loses 0.05 a tick: 0.95
        // at 13 and 0.05 at 31. The tick to 32 removes it.
        EXPECT_NEAR(mark.alpha, age < 12 ? age / 12.0 : (32 - age) * 0.05, 1e-5);
    }
    wake_TickMarks();
    EXPECT_TRUE(wake_Marks().empty());
}

class RotorWash : public WorldTest {
protected:
    RotorWash()
    {
        config_Values.video.rotorwash = 1;
        // Zones are kept globally, so those of an earlier test would be found by the queries here.
        windzone_Clear();
    }

    // Adding a zone gives it its radii; the update that follows gives it its place.
    WindZoneHandle hover(FixedVec3 position, double inner = 12, double outer = 15)
    {
        const WindZoneHandle zone = windzone_Add(owner, units(inner), units(outer), kFixedOne);
        windzone_Update(zone, owner, math_FixedTranslation(position), units(30), kFixedOne);
        return zone;
    }

    WorldObject owner;
};

TEST_F(RotorWash, FallsOffFromTheAxisAndDiesDownWhenLeftAlone)
{
    const WindZoneHandle zone = hover(at(0, 0, 20));
    const WashAtPoint wash = windzone_QueryBox(at(9, 0, 12));
    EXPECT_EQ(wash.zone, zone);
    // A straight fall from 1 on the axis to 0 at a distance of 45 gives 1 - 9 / 45 = 0.8. At 46
    // the query finds no zone.
    EXPECT_NEAR(fixed_ToFloat(wash.falloff), 0.8, 0.001);
    EXPECT_TRUE(isNear(wash.direction, at(1, 0, 0)));
    EXPECT_EQ(windzone_QueryBox(at(46, 0, 12)).zone, 0);

    // The frame counter moves on without an update from the owner, so the zone counts as left
    // alone. It is still found after three ticks and gone after the fourth.
    gameloop_State.frameCounter += 16;
    for (int tick = 1; tick <= 4; ++tick) {
        windzone_Tick();
        EXPECT_EQ(windzone_FindNearest(at(0, 0, 10)), tick < 4 ? zone : 0) << tick;
    }
}

TEST_F(RotorWash, PressesDownInsideAndCurlsBackOutside)
{
    const WindZoneHandle zone = hover(at(0, 0, 20));
    const auto blown = [&](FixedVec3 position) {
        FixedVec3 velocity;
        windzone_ApplyToParticle(zone, position, velocity);
        return velocity;
    };
    // With radii of 12 and 15, a particle 5 from the axis is pushed out and down, one at 13 is
    // drawn in and up, and one at 16 is beyond the zone.
    const FixedVec3 inside = blown(at(5, 0, 15)), outside = blown(at(13, 0, 15));
    EXPECT_TRUE(inside.x > 0 && inside.z < 0);
    EXPECT_TRUE(outside.x < 0 && outside.z > 0);
    EXPECT_EQ(blown(at(16, 0, 15)), FixedVec3{});
}

TEST_F(RotorWash, AZoneWithoutSizeIsHarmlessAndThe129thIsRefused)
{
    const WindZoneHandle point = hover(at(0, 0, 20), 0, 0);
    FixedVec3 position = at(0, 0, 20), push;
    EXPECT_EQ(windzone_QueryBox(position).zone, 0);
    EXPECT_EQ(windzone_ForceAtPoint(point, position, push), 0);
    // The zone without size takes a place as well, so 127 more fill all 128, and the next one gets
    // handle 0.
    for (int zone = 1; zone < 128; ++zone)
        ASSERT_NE(hover(at(0, 0, 20)), 0);
    // A point on the axis has no direction away from it, so the result must be zero and not the
    // outcome of a division by zero.
    EXPECT_EQ(windzone_QueryBox(position).direction, FixedVec3{}) << "on the axis";
    EXPECT_EQ(hover(at(0, 0, 20)), 0);
}

using Debris = WorldTest;

TEST_F(Debris, ALaunchedPieceScorchesLandButNotTheSeaBed)
{
    // With water at 5 the piece comes down on covered ground and leaves no mark; with water at 0
    // it leaves one. Pieces and marks are reset first, so each count belongs to its own height.
    for (const int water : {5, 0}) {
        debris_Reset();
        terrain_ResetMarks();
        env_Settings.waterHeight = units(water);
        debris_Spawn(newModel(), 0, at(0.1, 0, 0), {at(0, 0, 0.2)});
        // Enough ticks for the piece to land and give back its slot, which the null model shows.
        for (int pump = 0; pump < 100; ++pump)
            debris_TickAll();
        EXPECT_EQ(debris_Pieces()[0].model, nullptr);
        EXPECT_EQ(terrain_GetMarks().size(), water == 0 ? 1u : 0u);
    }
}

} // namespace
