#pragma once

// What the game asks of the ground: heights, slopes, surfaces, and whether a segment clears it. Every query only reads
// the loaded maps. Without a terrain the whole world counts as off the map: level ground at height 0.

#include "core/base/fixed.h"

#include <cstdint>

// What a patch of ground, a road tile or a model's face is made of.
enum class SurfaceType : std::uint8_t {
    Null,
    Dirt,
    Grass,
    Snow,
    Cement,
    Sand,
    PackedDirt,
    Underwater,
    Railroad,
    Mud,
    Ice,
    Quicksand,
    Stone,
    Wood,
    Metal,
    Glass,
    Cloth,
    Foliage,
    HeavyMetal,
    Flesh,
};
constexpr int kSurfaceTypeCount = 20;

// Interpolated between the four samples around the point.
Fixed terrain_GetHeight(Fixed x, Fixed y);

// The height of the sample that the point lies in.
Fixed terrain_GetSampleHeight(Fixed x, Fixed y);

// A smooth height that stays above the ground, for flight planning.
Fixed terrain_GetCoarseMaxHeight(Fixed x, Fixed y);

// Underwater off the map; Dirt when the level has no surface map.
SurfaceType terrain_GetSurfaceType(Fixed x, Fixed y);

// The ground's rise towards +x and towards -y, a quarter of the difference across two units. Off the map neither is
// written.
void terrain_GetSurfaceInfo(Fixed x, Fixed y, Fixed& slopeX, Fixed& slopeY);

// 0 in the sun, up to 1.0 eight units below the edge of a hill's shadow.
Fixed terrain_GetShadowFactor(Fixed x, Fixed y, Fixed height);

// These read the sample map itself, whatever the sector map says. A row is the negated world y.
Fixed terrain_GetHeightBilinear(Fixed column, Fixed row);
std::uint32_t terrain_GetColourSample(Fixed x, Fixed y);
std::uint32_t terrain_GetLitColourSample(Fixed x, Fixed y);
int terrain_GetFoliageValue(Fixed x, Fixed y);

// Whether a placed tile comes within the radius of the point.
bool terrain_TileOverlaps(Fixed x, Fixed row, Fixed radius);

// The three segment tests answer true when the segment is CLEAR of the ground. Otherwise they write where it is
// blocked. terrain_TestSegment is quick and lenient (steps of 4 units over the lowest ground nearby),
// terrain_IntersectSegment steps a unit at a time, and terrain_LineOfSight also moves that hit onto the surface.
bool terrain_TestSegment(const FixedVec3& from, const FixedVec3& to, FixedVec3* hit = nullptr);
bool terrain_IntersectSegment(const FixedVec3& from, const FixedVec3& to, FixedVec3* hit = nullptr);
bool terrain_LineOfSight(const FixedVec3& from, const FixedVec3& to, FixedVec3* hit = nullptr);

// A pixel of a map window.
struct MapPoint {
    float x = 0;
    float y = 0;
};

// Lays the world under a map window: the centre in its middle and the heading up, at `scale` units a pixel.
void terrain_SetMapView(const FixedVec3& centre, MapPoint topLeft, MapPoint bottomRight, float scale, Angle heading);

// Where a world position appears in that window.
MapPoint terrain_MapToWorld(const FixedVec3& position);

// In pixels of that window.
float terrain_WorldToMapDistance(Fixed distance);
