#pragma once

// Grows a map from a short plan: hills and hollows, level places, and roads between them.
//
// Positions are world units. A map covers x from 0 to 1024 and y from 0 down to -1024, and repeats beyond that.

#include "core/base/fixed.h"
#include "sample/kit/indexed_picture.h"
#include "world/terrain/tile_data.h"

#include <string_view>

namespace sample {

// A disc of exactly level ground.
struct Place {
    float x = 0;
    float y = 0;
    float radius = 0;
    float height = 0;

    // The point on the ground that far from the middle.
    constexpr FixedVec3 at(float east = 0, float north = 0) const
    {
        return {fixed_FromFloat(x + east), fixed_FromFloat(y + north), fixed_FromFloat(height)};
    }
};

// Rises above the lowland, or sinks below it when its height is negative.
struct Hill {
    float x = 0;
    float y = 0;
    float radius = 0;
    float height = 0;
};

// The first sixteen tiles of the strip are road, numbered by the sum of the sides on which it goes on.
enum RoadSide : std::uint8_t { kRoadNorth = 1, kRoadEast = 2, kRoadSouth = 4, kRoadWest = 8 };
enum GroundTile : std::uint8_t { kApronTile = 16, kHelipadTile, kRunwayTile, kFieldTile, kGroundTileCount };

// The values of the foliage map, which the terrain files match.
enum Plants : std::uint8_t { kBareGround, kGrassOnly, kGrassAndFlowers, kGrassAndShrubs };

// A block of equal tiles, from the one under the point towards the east and the south.
struct Paving {
    Point corner;
    int across = 1;
    int down = 1;
    GroundTile tile = kApronTile;
};

struct LandscapePlan {
    std::string_view name;
    std::uint32_t seed = 0;
    float waterHeight = 0;
    float lowlandHeight = 0;
    float roughness = 0;    // How far the lowland rises and falls.
    float islandRadius = 0; // 0 for land all the way.
    float dryness = 0;      // From 0 for green all over to 1 for straw.
    std::vector<Hill> hills;
    std::vector<Place> places;
    std::vector<std::vector<Point>> roads; // Each leg runs along x or along y.
    std::vector<Paving> pavings;
};

// Values on a grid of 4 units, which repeats with the map.
class Field {
public:
    static constexpr int kSpacing = 4;
    static constexpr int kSize = 256;

    // From `valueAt(x, y)`.
    template <class Function>
    static Field generate(Function valueAt)
    {
        Field field;
        field.values.reserve(kSize * kSize);
        for (int row = 0; row < kSize; ++row) {
            for (int column = 0; column < kSize; ++column)
                field.values.push_back(valueAt(float(column * kSpacing), float(-row * kSpacing)));
        }
        return field;
    }

    float operator()(float x, float y) const;
    Field blurred(int passes) const;

private:
    float at(int row, int column) const
    {
        return values[std::size_t((row & (kSize - 1)) * kSize + (column & (kSize - 1)))];
    }

    std::vector<float> values;
};

class Landscape {
public:
    explicit Landscape(LandscapePlan landscapePlan);

    std::string_view name() const { return plan.name; }
    float waterHeight() const { return plan.waterHeight; }

    float heightAt(float x, float y) const { return heights(x, y); }
    FixedVec3 groundAt(float x, float y) const;

    // The rise per unit in the steepest direction.
    float slopeAt(float x, float y) const { return slopes(x, y); }

    // From the middle of the nearest road, which is 9 units wide.
    float roadDistance(float x, float y) const;

    // Dry, gentle and off the roads and places: where a tree or a rock can stand.
    bool isWild(float x, float y) const;

    // The contents of the map's files.
    std::vector<std::uint16_t> heightMap() const;
    Picture colorMap() const;
    IndexedPicture surfaceMap() const;
    IndexedPicture foliageMap() const;
    std::vector<TileRecord> tiles() const;

private:
    // How much of each kind of ground shows at a point, 0..1; the rest is grass.
    struct Cover {
        float sand;
        float rock;
        float earth;
    };

    float noise(float x, float y, int cells, int octaves, std::uint32_t layer) const;
    float wildHeight(float x, float y) const;
    float levelled(float height, float x, float y, float reach) const;
    float wear(float x, float y) const;
    float sunlight(float x, float y) const;
    Cover coverAt(float x, float y) const;

    LandscapePlan plan;
    Field heights;
    Field slopes;
    Field patches;
    Field worn;
};

} // namespace sample
