/*
 * Computes a landscape from a plan of hills, places, roads and pavings, and exports it as maps.
 * The constructor samples the height formula into grids and derives slope, patchiness and wear;
 * the exports read those grids rather than the formula. Heights must exist before slopes, which
 * are differences between them. Map rows run south, toward negative y, so each conversion between
 * a row and y flips the sign. The same cover weights feed colours, surfaces and plants, which
 * keeps the three in agreement.
 */
#include "sample/kit/landscape.h"

#include "sample/kit/palette.h"
#include "world/terrain/terrain_def.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sample {
namespace {

// The middle of a place is trodden, and bare of plants, which would grow through its floors.
constexpr float kWidestYard = 45;

constexpr float kMapSize = kTerrainMapSize;
constexpr float kSeaFloor = 2;
// The height map counts 1/256 of a unit per step, from the ground at 0 up to this.
constexpr float kHighest = 127.5f;
constexpr float kTileUnits = 16;

// The values go into the noise seeds, so inserting or reordering layers changes the landscape that
// a given seed makes.
enum NoiseLayer : std::uint32_t { kLowland, kKnolls, kRidges, kWarpX, kWarpY, kPatches, kDryness, kPlants, kGrain };

float lerp(float from, float to, float amount)
{
    return from + (to - from) * amount;
}

float distance(float east, float north)
{
    return std::sqrt(east * east + north * north);
}

// The way to a point in the nearest repeat of the map.
float wrapped(float offset)
{
    // The result lies within half a map either way: on a map 1024 wide, an offset of 1000 becomes
    // -24.
    return offset - kMapSize * std::floor(offset / kMapSize + 0.5f);
}

// From `valueAt(x, y)` at the middle of each cell.
template <class Function>
IndexedPicture byteMap(int size, Function valueAt)
{
    IndexedPicture map(size, size);
    const float cell = kMapSize / float(size);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column)
            map.at(column, row) = std::uint8_t(valueAt((float(column) + 0.5f) * cell, -(float(row) + 0.5f) * cell));
    }
    return map;
}

// Compares by row, then by column. Road laying and the order of the exported tiles both rest on
// this.
struct TilePlace {
    int row;
    int column;

    auto operator<=>(const TilePlace&) const = default;
};

TilePlace tileUnder(Point point)
{
    // The conversion cuts toward zero, so the point must have x >= 0 and y <= 0. (40, -20) lies in
    // row 1, column 2.
    return {int(-point.y / kTileUnits), int(point.x / kTileUnits)};
}

void layRoad(std::map<TilePlace, std::uint8_t>& tiles, TilePlace from, TilePlace to)
{
    // The two tiles must share a row or a column. Putting them in order leaves only steps to the
    // east or the south.
    const auto [first, last] = std::minmax(from, to);
    const bool eastwards = first.row == last.row;
    for (TilePlace place = first; place < last;) {
        // Each step opens this tile toward the next and the next one back. From column 2 to 4,
        // tile 2 gets east, 3 gets west and east, and 4 gets west. Since the bits add up, roads
        // that meet form junctions.
        tiles[place] |= eastwards ? kRoadEast : kRoadSouth;
        ++(eastwards ? place.column : place.row);
        tiles[place] |= eastwards ? kRoadWest : kRoadNorth;
    }
}

} // namespace

float Field::operator()(float x, float y) const
{
    // Adding the size keeps the sum positive for points somewhat west or north of the map, so that
    // cutting to an integer still rounds down. Indices can thus pass the grid's end, and `at` has
    // to accept them.
    const float across = x / kSpacing + kSize;
    const float down = -y / kSpacing + kSize;
    const int column = int(across);
    const int row = int(down);
    const float right = across - float(column);
    // Blends the four surrounding samples, first along each row and then between the rows.
    return lerp(lerp(at(row, column), at(row, column + 1), right),
                lerp(at(row + 1, column), at(row + 1, column + 1), right), down - float(row));
}

Field Field::blurred(int passes) const
{
    Field result = *this;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass reads from a copy; otherwise cells already averaged would leak into their
        // neighbours.
        const Field source = result;
        const auto across = [&](int row, int column) {
            return source.at(row, column - 1) + source.at(row, column) + source.at(row, column + 1);
        };
        for (int row = 0; row < kSize; ++row) {
            for (int column = 0; column < kSize; ++column) {
                result.values[std::size_t(row * kSize + column)] =
                    (across(row - 1, column) + across(row, column) + across(row + 1, column)) / 9;
            }
        }
    }
    return result;
}

Landscape::Landscape(LandscapePlan landscapePlan) : plan(std::move(landscapePlan))
{
    // Places level the ground with a wide reach here, so that the blurred copy already leads
    // gently up to them.
    const Field wild = Field::generate([&](float x, float y) { return levelled(wildHeight(x, y), x, y, 70); });
    const Field graded = wild.blurred(24);
    heights = Field::generate([&](float x, float y) {
        // Within 8 units of a road the ground is the blurred one, from 34 on the raw one.
        // Levelling comes last and again, as blurring has shifted the places off their heights.
        return levelled(lerp(wild(x, y), graded(x, y), smoothStep(34, 8, roadDistance(x, y))), x, y, 22);
    });
    slopes = Field::generate([&](float x, float y) {
        // The differences span 8 units, so the result is rise per unit of distance.
        return distance(heights(x + 4, y) - heights(x - 4, y), heights(x, y + 4) - heights(x, y - 4)) / 8;
    });
    patches = Field::generate([&](float x, float y) { return noise(x, y, 24, 4, kPatches); });
    worn = Field::generate([&](float x, float y) { return wear(x, y); });
}

// About -1..1.
float Landscape::noise(float x, float y, int cells, int octaves, std::uint32_t layer) const
{
    // Stretches the noise about its middle: 0.5 becomes 0, and 0.7 becomes 0.6.
    return (fractalNoise(x / kMapSize, -y / kMapSize, cells, octaves, plan.seed + 100 * layer) - 0.5f) * 3;
}

float Landscape::wildHeight(float x, float y) const
{
    // Round shapes are measured in a warped plane, which gives them spurs and coves.
    const float warpedX = x + 34 * noise(x, y, 7, 3, kWarpX);
    const float warpedY = y + 34 * noise(x, y, 7, 3, kWarpY);
    const float ridges = noise(x, y, 11, 3, kRidges);
    // Greatest where the ridge noise crosses zero, which draws crest lines: about 1.09 there and
    // 0.70 where the noise is 1. The small addend rounds the crests off.
    const float ruggedness = 1.15f - 0.45f * std::sqrt(ridges * ridges + 0.02f);

    float height =
        plan.lowlandHeight + plan.roughness * noise(x, y, 8, 2, kLowland) + 1.5f * noise(x, y, 26, 2, kKnolls);
    for (const Hill& hill : plan.hills) {
        // The share is 1 at the hill's middle and 0 from its radius on. Wrapped offsets let a hill
        // near one edge carry on across the opposite one.
        const float share = smoothStep(hill.radius, 0, distance(wrapped(warpedX - hill.x), wrapped(warpedY - hill.y)));
        // Hollows have a negative height and are left smooth.
        height += hill.height * share * (hill.height > 0 ? ruggedness : 1);
    }
    if (plan.islandRadius > 0) {
        const float fromMiddle = distance(warpedX - kMapSize / 2, warpedY + kMapSize / 2);
        // The coast falls to the sea floor between 90 units inside the island's radius and 70
        // beyond it.
        height = lerp(height, kSeaFloor, smoothStep(plan.islandRadius - 90, plan.islandRadius + 70, fromMiddle));
    }
    return std::max(height, kSeaFloor);
}

// Each place pulls the ground to its own height, from up to `reach` beyond its rim.
float Landscape::levelled(float height, float x, float y, float reach) const
{
    for (const Place& place : plan.places) {
        // Negative within the place. Where places overlap, the later one has the last word.
        const float beyondRim = distance(x - place.x, y - place.y) - place.radius;
        // Full levelling reaches one and a half grid cells past the rim, so blending between
        // samples does not tilt the ground inside. Small places reach less far: a radius of 10
        // stops at 25.
        height = lerp(height, place.height,
                      smoothStep(std::min(reach, 2.5f * place.radius), 1.5f * Field::kSpacing, beyondRim));
    }
    return height;
}

// Feet and wheels thin the grass in the places and beside the roads.
float Landscape::wear(float x, float y) const
{
    float amount = 0.6f * smoothStep(11, 3, roadDistance(x, y));
    for (const Place& place : plan.places) {
        const float reach = std::min(place.radius, kWidestYard);
        // The strongest wear wins instead of adding up, so a road through a yard does not wear it
        // twice.
        amount = std::max(amount, 0.75f * smoothStep(reach, reach / 4, distance(x - place.x, y - place.y)));
    }
    return amount;
}

// 1 on level ground. The game does not shade the ground by its slope, so the colour map has to.
float Landscape::sunlight(float x, float y) const
{
    const float riseEast = (heights(x + 4, y) - heights(x - 4, y)) / 8;
    const float riseNorth = (heights(x, y + 4) - heights(x, y - 4)) / 8;
    // Ground that rises to the east faces west, toward the light, and goes above 1; ground turned
    // away falls no lower than 0.42 in the end.
    const float facing = (1 + 1.5f * riseEast + 0.3f * riseNorth) / std::sqrt(1 + 2 * slopes(x, y) * slopes(x, y));
    return 0.42f + 0.58f * std::max(facing, 0.0f);
}

Landscape::Cover Landscape::coverAt(float x, float y) const
{
    const float patch = patches(x, y);
    // The three weights are independent and need not add up to 1. Sand is full up to 1.1 above the
    // water and gone at 1.9, with the patches shifting that line; it also covers the bed below.
    return {.sand = smoothStep(1.9f, 1.1f, heights(x, y) - plan.waterHeight + 0.5f * patch),
            .rock = smoothStep(0.52f, 0.72f, slopes(x, y) + 0.16f * patch),
            .earth = smoothStep(0.3f, 0.9f, worn(x, y) + 0.33f * std::abs(patch))};
}

FixedVec3 Landscape::groundAt(float x, float y) const
{
    return {fixed_FromFloat(x), fixed_FromFloat(y), fixed_FromFloat(heightAt(x, y))};
}

float Landscape::roadDistance(float x, float y) const
{
    // Also the answer when there are no roads.
    float nearest = kMapSize;
    for (const std::vector<Point>& road : plan.roads) {
        for (std::size_t i = 1; i < road.size(); ++i) {
            const auto [west, east] = std::minmax(road[i - 1].x, road[i].x);
            const auto [south, north] = std::minmax(road[i - 1].y, road[i].y);
            // Clamping to the box around both ends gives the true distance only for segments that
            // run along an axis.
            nearest = std::min(nearest, distance(x - std::clamp(x, west, east), y - std::clamp(y, south, north)));
        }
    }
    return nearest;
}

bool Landscape::isWild(float x, float y) const
{
    const auto holdsPoint = [&](const Place& place) { return distance(x - place.x, y - place.y) < place.radius; };
    return heightAt(x, y) > plan.waterHeight + 1.5f && slopeAt(x, y) < 0.5f && roadDistance(x, y) > 9 &&
           std::ranges::none_of(plan.places, holdsPoint);
}

std::vector<std::uint16_t> Landscape::heightMap() const
{
    std::vector<std::uint16_t> samples;
    // Samples are stored row by row from the north. The cap of 127.5 becomes 32640, well within 16
    // bits, and a height of 10.5 becomes 2688.
    samples.reserve(kTerrainMapSize * kTerrainMapSize);
    for (int row = 0; row < kTerrainMapSize; ++row) {
        for (int column = 0; column < kTerrainMapSize; ++column)
            samples.push_back(
                std::uint16_t(std::lround(std::clamp(heightAt(float(column), float(-row)), 0.0f, kHighest) * 256)));
    }
    return samples;
}

Picture Landscape::colorMap() const
{
    using namespace palette;
    const Field surroundings = heights.blurred(12);
    const auto hollowness = [&](float x, float y) {
        // Positive where the ground lies below its surroundings. Hollows come out darker and less
        // dry, crests lighter and drier.
        return std::clamp(surroundings(x, y) - heights(x, y), -1.5f, 1.5f);
    };
    // Light and dryness are computed once per grid cell, leaving each pixel only a lookup.
    const Field light = Field::generate([&](float x, float y) { return sunlight(x, y) - 0.06f * hollowness(x, y); });
    const Field dryness = Field::generate([&](float x, float y) {
        const float altitude = (heights(x, y) - plan.lowlandHeight) / 90;
        return plan.dryness + 0.5f * noise(x, y, 9, 3, kDryness) + 0.3f * patches(x, y) + altitude -
               0.25f * hollowness(x, y);
    });

    return Picture::generate(kTerrainMapSize, kTerrainMapSize, [&](float u, float v) {
        const float x = u * kMapSize;
        const float y = -v * kMapSize;
        const float grain = whiteNoise(int(x), int(-y), plan.seed + kGrain) - 0.5f;
        const float dry = dryness(x, y) + 0.14f * grain;
        const Cover cover = coverAt(x, y);
        const float depth = plan.waterHeight - heights(x, y);

        // Both branches meet in plain grass at 0.2. Dryness of 0.9 and more gives dry grass alone,
        // as the mix clamps its amount.
        Color color = dry < 0.2f ? mix(kGrass, kLeaf, 0.2f - dry) : mix(kGrass, kDryGrass, (dry - 0.2f) / 0.7f);
        // Each layer covers the one before, so the order is a ranking: earth, rock, sand, then
        // water.
        color = mix(color, mix(kEarth, kKhaki, 0.6f), cover.earth * (0.85f + 0.4f * grain));
        color = mix(color, shade(mix(kRock, kDryGrass, 0.25f), 1.02f + 0.2f * (grain + patches(x, y))), cover.rock);
        // Sand darkens from half a unit above the water down to the waterline, as if wet.
        color = mix(color, shade(kSand, lerp(0.95f, 0.72f, smoothStep(-0.5f, 0, depth))), cover.sand);
        // On land the depth is negative and both amounts clamp to 0. Water hides the bed at a
        // depth of 2, and deep water takes over from there to 7.
        color = mix(mix(color, kWater, depth / 2), kDeepWater, (depth - 2) / 5);
        return shade(color, light(x, y) + 0.05f * grain);
    });
}

IndexedPicture Landscape::surfaceMap() const
{
    return byteMap(256, [&](float x, float y) {
        const Cover cover = coverAt(x, y);
        // The first match wins, in the ranking the colour map paints by, so what looks like sand
        // also counts as sand.
        if (heightAt(x, y) < plan.waterHeight)
            return SurfaceType::Underwater;
        if (cover.sand > 0.5f)
            return SurfaceType::Sand;
        if (cover.rock > 0.5f)
            return SurfaceType::Stone;
        return cover.earth > 0.5f ? SurfaceType::Dirt : SurfaceType::Grass;
    });
}

IndexedPicture Landscape::foliageMap() const
{
    return byteMap(256, [&](float x, float y) {
        const Cover cover = coverAt(x, y);
        const float luck = whiteNoise(int(x), int(-y), plan.seed + kPlants);
        const auto isBuiltOn = [&](const Place& place) {
            // Up to 4 units of chance make the edge of the yard ragged.
            return distance(x - place.x, y - place.y) < std::min(place.radius, kWidestYard) + 4 * luck;
        };
        // The limit varies with chance between 0.2 and 0.5, so plants thin out toward bare ground
        // instead of stopping at a line.
        if (std::max({cover.sand, cover.rock, cover.earth}) > 0.2f + 0.3f * luck ||
            std::ranges::any_of(plan.places, isBuiltOn))
            return kBareGround;
        // Wear is exactly 0 away from roads and yards, so the comparison holds there. Patches part
        // shrubs from flowers: at 0.4 shrubs grow below a luck of 0.1, while at -0.4 there are
        // none and flowers grow above 0.75.
        if (worn(x, y) == 0 && luck < 0.02f + 0.2f * patches(x, y))
            return kGrassAndShrubs;
        return luck > 0.95f + 0.5f * patches(x, y) ? kGrassAndFlowers : kGrassOnly;
    });
}

std::vector<TileRecord> Landscape::tiles() const
{
    // The map merges road pieces that fall on one tile and hands the tiles out row by row.
    std::map<TilePlace, std::uint8_t> laid;
    for (const std::vector<Point>& road : plan.roads) {
        for (std::size_t i = 1; i < road.size(); ++i)
            layRoad(laid, tileUnder(road[i - 1]), tileUnder(road[i]));
    }
    for (const Paving& paving : plan.pavings) {
        // Pavings come after the roads and replace the tiles beneath them instead of adding bits.
        const TilePlace corner = tileUnder(paving.corner);
        // Counts through the rectangle row by row: with 3 across, number 4 is one down and one to
        // the right.
        for (int i = 0; i < paving.across * paving.down; ++i)
            laid[{corner.row + i / paving.across, corner.column + i % paving.across}] = paving.tile;
    }
    std::vector<TileRecord> records;
    for (const auto& [place, tile] : laid)
        records.push_back({place.column * kTileSize, -place.row * kTileSize, tile, {}});
    return records;
}

} // namespace sample
