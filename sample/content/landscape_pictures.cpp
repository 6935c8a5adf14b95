/*
 * Computes the pictures that cover the ground, the sky and the overview map, and stores each in
 * its file format. Ground tiles are drawn one by one, chosen by number, and packed into a single
 * strip. Sky layers keep their noise as palette indices and get their colours purely from the
 * palette, so one noise routine serves both day and dusk. Stamps and upper cloud layers are built
 * around mid grey, which is neutral when they are multiplied in. Seeds are fixed, so the same
 * pictures come out every time.
 */
#include "sample/content/maps.h"

#include "sample/formats/bmp.h"
#include "sample/formats/dds.h"
#include "sample/formats/pcx.h"
#include "sample/formats/tga.h"
#include "sample/kit/palette.h"

#include <cmath>

namespace sample {
namespace {

using namespace palette;

// The helipad and the runway have their measures written out for 64 pixels, so they don't follow a
// change here.
constexpr int kTilePixels = 64;
// Eight by four leaves room for 32 tiles. tileStrip writes past the picture if kGroundTileCount
// goes above that.
constexpr int kTilesAcross = 8;
constexpr int kTilesDown = 4;

// Mid grey leaves the ground as the colour map has it.
Picture groundDetail()
{
    return Picture::generate(256, 256, [](float u, float v) {
        // Three sizes of noise, each centred on zero so that the average stays mid grey. Together
        // they move the brightness by at most 0.185 either way.
        const float clumps = fractalNoise(u, v, 16, 2, 41) - 0.5f;
        const float tufts = fractalNoise(u, v, 64, 2, 42) - 0.5f;
        // One value for each pixel, so the 256 here has to match the picture's size.
        const float grit = whiteNoise(int(u * 256), int(v * 256), 43) - 0.5f;
        return grey(0.5f + 0.09f * clumps + 0.15f * tufts + 0.13f * grit);
    });
}

// From the middle of the road, in tiles. The tile's middle is (0, 0), and south is +v.
float distanceFromRoad(int sides, float u, float v)
{
    const bool north = sides & kRoadNorth;
    const bool east = sides & kRoadEast;
    const bool south = sides & kRoadSouth;
    const bool west = sides & kRoadWest;
    // True for one of north and south together with one of east and west: a bend. The road is then
    // a quarter circle of radius 0.5 around the corner between the two sides. For north and east
    // that corner is (0.5, -0.5), and the arc meets the edges at (0, -0.5) and (0.5, 0), where
    // straight tiles meet them too.
    if (north != south && east != west)
        return std::abs(std::hypot(u - (east ? 0.5f : -0.5f), v - (south ? 0.5f : -0.5f)) - 0.5f);
    // Otherwise the road is made of straight arms from the middle. They reach to 1, beyond the
    // tile's edge at 0.5, so no rounded end shows at the joint. An arm without its opposite ends
    // round in the middle, and with no sides set this is simply the distance from the middle.
    const float pastU = u - std::clamp(u, west ? -1.0f : 0.0f, east ? 1.0f : 0.0f);
    const float pastV = v - std::clamp(v, north ? -1.0f : 0.0f, south ? 1.0f : 0.0f);
    return std::min(std::hypot(pastU, v), std::hypot(u, pastV));
}

Picture roadTile(int sides)
{
    return Picture::generate(kTilePixels, kTilePixels, [sides](float u, float v) {
        const float grain = fractalNoise(u, v, 8, 3, 51) - 0.5f;
        const float offCentre = distanceFromRoad(sides, u - 0.5f, v - 0.5f);
        // The distance has no sign, so one rut at 0.085, about 5 pixels out, appears on both sides
        // of the road.
        const float rut = smoothStep(0.05f, 0.01f, std::abs(offCentre - 0.085f));
        const Color dust = shade(mix(kKhaki, kSand, 0.2f), 0.95f + 0.14f * grain - 0.13f * rut);
        // Solid up to 0.19 of a tile from the middle and gone by 0.3. The grain shifts that limit
        // by up to 0.05, which makes the verge uneven.
        return withAlpha(dust, smoothStep(0.3f, 0.19f, offCentre + 0.1f * grain));
    });
}

Picture apronTile()
{
    Picture tile(kTilePixels, kTilePixels, shade(kConcrete, 0.86f));
    // Joints lie at 0 and 32 but not at the far edge, where the next tile's own joint closes the
    // slab. Drawing it here as well would double the line.
    for (int joint : {0, kTilePixels / 2}) {
        tile.fill({joint, 0, 1, kTilePixels}, shade(kConcrete, 0.68f));
        tile.fill({0, joint, kTilePixels, 1}, shade(kConcrete, 0.68f));
    }
    tile.roughen(0.07f, 6, 52);
    return tile;
}

Picture helipadTile()
{
    Picture tile(kTilePixels, kTilePixels);
    tile.roundedBox({2, 2, 60, 60}, 6, shade(kConcrete, 0.72f));
    tile.ring({32, 32}, 24, 3, kAccent);
    // An H from two uprights and a crossbar, given as left, top, width and height. It spans 22 to
    // 42 across and 20 to 44 down, centred in the ring.
    for (Area stroke : {Area{22, 20, 4, 24}, Area{38, 20, 4, 24}, Area{26, 30, 12, 4}})
        tile.fill(stroke, kCloud);
    tile.roughen(0.08f, 6, 53);
    return tile;
}

Picture runwayTile()
{
    Picture tile(kTilePixels, kTilePixels, mix(kGunmetal, kConcrete, 0.35f));
    // The edge lines run the full width and so join up from tile to tile. The centre dash covers
    // 16 to 48, which leaves a gap of 32 before the next one, as long as the dash itself.
    for (Area stripe : {Area{0, 2, 64, 2}, Area{0, 60, 64, 2}, Area{16, 30, 32, 4}})
        tile.fill(stripe, shade(kCloud, 0.85f));
    tile.roughen(0.08f, 6, 54);
    return tile;
}

Picture fieldTile()
{
    return Picture::generate(kTilePixels, kTilePixels, [](float u, float v) {
        const float grain = fractalNoise(u, v, 8, 2, 55) - 0.5f;
        // Eight whole furrows, so the pattern carries on in the tile below. The value is 1 at v =
        // 0, falls to 0 at v = 1/16 and is back at 1 at v = 1/8.
        const float furrow = std::abs(std::fmod(v * 8, 1.0f) - 0.5f) * 2;
        const float edge = std::min({u, v, 1 - u, 1 - v});
        const Color soil = mix(mix(kMud, kEarth, 0.6f), mix(kLeaf, kDryGrass, 0.5f), furrow + grain);
        // Every tile fades out at its own edges, over about 4 pixels, so a field of several tiles
        // looks like separate plots.
        return withAlpha(soil, smoothStep(0, 0.06f, edge + 0.04f * grain));
    });
}

Picture groundTile(int number)
{
    switch (number) {
    case kApronTile: return apronTile();
    case kHelipadTile: return helipadTile();
    case kRunwayTile: return runwayTile();
    case kFieldTile: return fieldTile();
    // Any other number is taken as the set of sides that the road leaves by, so the named tiles
    // must keep clear of the combinations that roads use.
    default: return roadTile(number);
    }
}

Picture tileStrip()
{
    Picture strip(kTilesAcross * kTilePixels, kTilesDown * kTilePixels, withAlpha(kSand, 0));
    for (int number = 0; number < kGroundTileCount; ++number) {
        const Picture tile = groundTile(number);
        // Tiles fill the strip row by row: number 10 is in column 2 of row 1, so it starts at
        // (128, 64).
        const int left = number % kTilesAcross * kTilePixels;
        const int top = number / kTilesAcross * kTilePixels;
        for (int y = 0; y < kTilePixels; ++y) {
            for (int x = 0; x < kTilePixels; ++x)
                strip.at(left + x, top + y) = tile.at(x, y);
        }
    }
    return strip;
}

// Stamps darken the ground by multiplying with it, and mid grey leaves it alone.
Picture scorch(std::uint32_t seed, float raggedness)
{
    return Picture::generate(64, 64, [=](float u, float v) {
        const float reach = 2 * std::hypot(u - 0.5f, v - 0.5f);
        const float grain = fractalNoise(u, v, 6, 3, seed) - 0.5f;
        // The first step is the ragged burn, and the second forces it to nothing at a reach of 1.
        // With a raggedness of 1.5 the grain can pull a reach of 1 down to 0.25, which would leave
        // a dark, cut-off edge without the second.
        const float burnt = smoothStep(0.85f, 0.2f, reach + raggedness * grain) * smoothStep(1, 0.85f, reach);
        return mix(grey(0.5f), kSoot, burnt);
    });
}

// Noise for its indices, and `colorAt(0..1)` for its palette.
template <class Ramp>
IndexedPicture skyLayer(int size, int cells, int octaves, std::uint32_t seed, Ramp colorAt)
{
    IndexedPicture layer = toGreys(Picture::generate(
        size, size, [&](float u, float v) { return grey(fractalNoise(u, v, cells, octaves, seed)); }));
    // Replaces the greys once the noise has become indices, so an index now stands for a density:
    // 128 is about 0.5. The pixels aren't touched.
    for (std::size_t index = 0; index < layer.palette.size(); ++index)
        layer.palette[index] = colorAt(float(index) / 255);
    return layer;
}

IndexedPicture clouds()
{
    return skyLayer(512, 5, 6, 61, [](float density) {
        // Thick parts turn towards haze, by up to 80% at a density of 0.82. Below 0.5 the next
        // line leaves plain sky.
        const Color cloud = mix(kCloud, shade(kHaze, 0.92f), 0.8f * smoothStep(0.6f, 0.82f, density));
        return mix(kSky, cloud, smoothStep(0.5f, 0.66f, density));
    });
}

// The upper layer multiplies the lower one, around mid grey.
IndexedPicture highHaze()
{
    return skyLayer(256, 4, 5, 62, [](float density) {
        // Against a mid grey of 128, the thick end multiplies red by about 1.17 and blue by 1.05,
        // a slight warm brightening.
        return mix(grey(0.485f), rgba(150, 143, 135), smoothStep(0.4f, 0.8f, density));
    });
}

// Cloud lit from low in the west: warm where it is thick, against a sky that darkens to violet.
IndexedPicture duskClouds()
{
    return skyLayer(512, 5, 6, 63, [](float density) {
        const Color cloud = mix(shade(kDusk, 0.9f), shade(kCloud, 0.8f), 0.35f * smoothStep(0.7f, 0.9f, density));
        return mix(rgba(92, 80, 112), cloud, smoothStep(0.48f, 0.7f, density));
    });
}

IndexedPicture duskHaze()
{
    return skyLayer(256, 3, 5, 64, [](float density) {
        // Stronger than by day: about 1.31 for red and 0.86 for blue.
        return mix(grey(0.485f), rgba(168, 128, 110), smoothStep(0.45f, 0.85f, density));
    });
}

// Looks up each index in the palette as it stands, so the palette has to be recoloured first.
Picture inColor(const IndexedPicture& indexed)
{
    Picture picture(indexed.width, indexed.height);
    for (int y = 0; y < indexed.height; ++y)
        for (int x = 0; x < indexed.width; ++x)
            picture.at(x, y) = indexed.palette[indexed.at(x, y)];
    return picture;
}

// Frames of 12 x 12 pixels: a unit, a building, a waypoint and an aircraft.
Picture mapIcons()
{
    // Every shape stays inside its own 12 rows: 0 to 11, 12 to 23, 24 to 35 and 36 to 47.
    Picture icons(12, 48, kBlack);
    icons.disc({6, 6}, 4, kWhite);
    icons.frame({2, 14, 8, 8}, kWhite, 2);
    icons.polygon({{6, 25}, {11, 30}, {6, 35}, {1, 30}}, kWhite);
    icons.polygon({{6, 37}, {11, 47}, {6, 44}, {1, 47}}, kWhite);
    return icons;
}

} // namespace

void addLandscapePictures(DataSet& data)
{
    data.add("ground.tga", writeTga(groundDetail()));
    data.add("roads.tga", writeTga(tileStrip()));
    data.add("trscrch1.tga", writeTga(scorch(71, 0.7f)));
    data.add("trscrch2.tga", writeTga(scorch(72, 0.9f)));
    data.add("trscrch3.tga", writeTga(scorch(73, 1.1f)));
    data.add("qburn01.tga", writeTga(scorch(74, 1.5f)));
    data.add("cld_day1.pcx", writePcx(clouds()));
    data.add("cld_day1b.pcx", writePcx(highHaze()));
    // The water reads the dusk's clouds as palette indices from the BMP, and the dome takes the DDS beside it.
    const IndexedPicture dusk = duskClouds();
    data.add("cld_dusk.pcx", writeBmp(dusk));
    data.add("cld_dusk.dds", writeDds(inColor(dusk), DdsFormat::Dxt1));
    data.add("cld_duskb.pcx", writePcx(duskHaze()));
    data.add("p7mapicn.pcx", writePcx(toGreys(mapIcons())));
}

} // namespace sample
