/*
 * Checks the terrain queries for height, slope, surface, line of sight, shadow and map view
 * against ground whose answers can be worked out by hand. Most tests first build a TestTerrain
 * from a constant or a height function of x and y, then compare query results with that formula.
 * The queries take no terrain argument, so they share global state: changes to terrain_Maps come
 * after the TestTerrain is built and before the queries they are meant to affect.
 */
#include "world/terrain/terrain_query.h"

#include "render/terrain/terrain_loader.h"
#include "sample/formats/terrain.h"
#include "tests/support/test_terrain.h"
#include "world/terrain/terrain_maps.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr Fixed units(double value)
{
    return fixed_FromFloat(value);
}

constexpr FixedVec3 point(double x, double y, double z)
{
    return {units(x), units(y), units(z)};
}

float wallEastOf100(float x, float)
{
    return x >= 100 && x < 120 ? 50.0f : 10.0f;
}

TEST(TerrainQuery, HeightsFollowASlopeAcrossSectors)
{
    const TestTerrain ground([](float x, float y) { return 60 + x / 8 - y / 16; });
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.5, -20.25}, {-0.5, 0.5}, {-200.75, 300.5}})
        EXPECT_NEAR(terrain_GetHeight(units(x), units(y)), units(60 + x / 8 - y / 16), 8) << x << " " << y;
    // The expected 62 is 60 + 8/8 + 16/16, the height at (8, -16), so the fractions play no part.
    EXPECT_EQ(terrain_GetSampleHeight(units(8.9), units(-16.9)), units(62));
    // This query counts y the other way: 16.5 here matches world y -16.5, giving 60 + 1.0625 +
    // 1.03125.
    EXPECT_NEAR(terrain_GetHeightBilinear(units(8.5), units(16.5)), units(62 + 0.5 / 8 + 0.5 / 16), 128);

    Fixed slopeX = 0;
    Fixed slopeY = 0;
    terrain_GetSurfaceInfo(0, 0, slopeX, slopeY);
    EXPECT_EQ(slopeX, units(2.0 / 8 / 4));
    // Positive although the ground falls as y grows, so the slope is taken towards smaller y.
    EXPECT_EQ(slopeY, units(2.0 / 16 / 4));
}

TEST(TerrainQuery, ALockedQuadrantIsItsOwnNeighbour)
{
    const TestTerrain ground([](float x, float) { return x == 0 ? 30.0f : x == -512 ? 70.0f : 10.0f; });
    // Halfway between 10 at x 511 and the next column: unlocked that is the 70 at -512, giving 40;
    // locked it is the quadrant's own first column, 30, giving 20.
    EXPECT_EQ(terrain_GetHeight(units(511.5), units(-5)), units(40));
    terrain_Maps.definition.locks[0].x = true;
    EXPECT_EQ(terrain_GetHeight(units(511.5), units(-5)), units(20));
}

TEST(TerrainQuery, OffTheMapThereIsOnlySeaLevel)
{
    const TestTerrain ground(20);
    ground.setSurface(SurfaceType::Snow);
    terrain_Maps.definition.wrapX = false;
    terrain_Maps.definition.sectors[0][15] = 0;
    const Fixed farEast = units(20000);

    EXPECT_EQ(terrain_GetHeight(-farEast, units(-5)), units(20)) << "the first column goes on";
    EXPECT_EQ(terrain_GetHeight(farEast, units(-5)), 0);
    EXPECT_EQ(terrain_GetSurfaceType(farEast, units(-5)), SurfaceType::Underwater);
    EXPECT_TRUE(terrain_IntersectSegment(point(20000, -5, 10), point(20100, -5, 1)));
    // Sea level is height 0, so ending at 1 stays clear while ending at -1 is blocked.
    EXPECT_FALSE(terrain_IntersectSegment(point(20000, -5, 10), point(20100, -5, -1)));
}

TEST(TerrainQuery, SegmentsStopAtAWall)
{
    const TestTerrain ground(wallEastOf100);
    for (const auto test : {terrain_TestSegment, terrain_IntersectSegment, terrain_LineOfSight}) {
        FixedVec3 hit;
        EXPECT_TRUE(test(point(0, 0, 51), point(200, 40, 51), &hit));
        EXPECT_TRUE(test(point(0, 0, 20), point(90, 40, 20), &hit));
        // The line meets the wall at x 100, halfway along, hence y 20. The wide x tolerance leaves
        // room for the search's step size.
        EXPECT_FALSE(test(point(0, 0, 20), point(200, 40, 20), &hit));
        EXPECT_NEAR(fixed_ToFloat(hit.x), 100, 4.5);
        EXPECT_NEAR(fixed_ToFloat(hit.y), 20, 1);
        EXPECT_FALSE(test(point(5, 5, 12), point(6, 5, 9), &hit)) << "a short one that ends underground";
        // When blocked this early, the hit is the start point itself.
        EXPECT_EQ(hit, point(5, 5, 12));
    }
}

TEST(TerrainQuery, ALineOfSightEndsOnTheSurface)
{
    const TestTerrain ground([](float x, float) { return 20 + x / 4; });
    FixedVec3 hit;
    ASSERT_FALSE(terrain_LineOfSight(point(-50, 3, 30.3), point(150, -60, 30.3), &hit));
    // The surface reaches 30.3 where 20 + x / 4 = 30.3, so x is 41.2; the tolerance is far tighter
    // than for the wall.
    EXPECT_NEAR(fixed_ToFloat(hit.x), 41.2, 0.02);
}

TEST(TerrainQuery, TheCoarseHeightStaysAboveTheGround)
{
    const TestTerrain ground([](float x, float y) { return 40 + 20 * std::sin(x / 37) * std::cos(y / 51); });
    for (int step = 0; step < 200; ++step) {
        const Fixed x = units(-300 + 3.1 * step);
        const Fixed y = units(250 - 2.3 * step);
        // Accepts a difference from -3 to 17 units along a path that crosses zero in both axes.
        EXPECT_NEAR(terrain_GetCoarseMaxHeight(x, y) - terrain_GetHeight(x, y), units(7), units(10));
    }
}

TEST(TerrainQuery, AWallShadesTheGroundToItsEast)
{
    const TestTerrain ground(wallEastOf100);
    EXPECT_EQ(terrain_GetShadowFactor(units(90), 0, units(11)), 0);
    EXPECT_EQ(terrain_GetShadowFactor(units(125), 0, units(11)), kFixedOne);
    EXPECT_EQ(terrain_GetShadowFactor(units(160), 0, units(11)), 0);
    // 14 units behind the wall the shadow has sunk by 20, to a height of 30.
    EXPECT_NEAR(terrain_GetShadowFactor(units(133), 0, units(26)), kFixedHalf, kFixedOne / 6);
}

TEST(TerrainQuery, ATileHasItsOwnSurface)
{
    const TestTerrain ground(5);
    ground.setSurface(SurfaceType::Grass);
    const TileRecord tile{units(100), units(-200), 12, {}};
    ASSERT_TRUE(terrain_ReadTileFile(sample::writeTileFile({&tile, 1})));
    // Index 12 matches the third field of the tile record, which ties the tile to this surface.
    terrain_Maps.tileSurfaces[12] = std::uint8_t(SurfaceType::Cement);

    EXPECT_EQ(terrain_GetSurfaceType(units(108), units(-210)), SurfaceType::Cement);
    EXPECT_EQ(terrain_GetSurfaceType(units(108), units(-199)), SurfaceType::Grass);
    // The y argument is negated world y. With radius 2, 118 and 218 just touch the tile's far
    // edges at 116 and 216, which counts; 118.1 misses.
    EXPECT_TRUE(terrain_TileOverlaps(units(118), units(218), units(2)));
    EXPECT_FALSE(terrain_TileOverlaps(units(118.1), units(210), units(2)));
}

TEST(TerrainQuery, TheMapWindowHasTheHeadingUp)
{
    for (const auto& [heading, ahead, left] :
         {std::tuple{0, point(30, 0, 0), point(0, 30, 0)}, {kQuarterTurn, point(0, 30, 0), point(-30, 0, 0)}}) {
        const FixedVec3 centre = point(500, -200, 0);
        terrain_SetMapView(centre, {100, 200}, {300, 400}, 3, heading);
        // The window's middle is (200, 300), and 30 world units at scale 3 become 10, so ahead
        // lands at y 290 and left at x 190.
        EXPECT_NEAR(terrain_MapToWorld(centre + ahead).y, 290, 0.01);
        EXPECT_NEAR(terrain_MapToWorld(centre + ahead).x, 200, 0.01);
        EXPECT_NEAR(terrain_MapToWorld(centre + left).x, 190, 0.01);
    }
}

} // namespace
