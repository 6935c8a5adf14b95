/*
 * Describes the two maps as data and writes out everything the game loads for them. Each landscape
 * is built when it is first asked for and then kept, so the files written here and the ground
 * heights that mission code asks for come from the same object. The island is written a second
 * time as a depth map. The shared pictures and models are added along with the maps.
 */
#include "sample/content/maps.h"

#include "sample/formats/pcx.h"
#include "sample/formats/terrain.h"
#include "sample/formats/tga.h"

namespace sample {
namespace {

// All five files start with the map's name and come from one Landscape, so heights, colours,
// surfaces, plants and tiles agree.
void addMap(DataSet& data, const Landscape& map)
{
    const std::string name(map.name());
    data.add(name + ".cpt", writeLodStream(map.heightMap()));
    data.add(name + "_c.tga", writeTga(map.colorMap()));
    data.add(name + "_s.pcx", writePcx(map.surfaceMap()));
    data.add(name + "_f.pcx", writePcx(map.foliageMap()));
    data.add(name + ".til", writeTileFile(map.tiles()));
}

// The heights as a depth map, and a stream of cells without heights of its own, which would replace the map's.
void addDepthMap(DataSet& data, const Landscape& map, std::string_view name)
{
    data.add(std::string(name) + ".raw", writeDepthMap(map.heightMap()));
    data.add(std::string(name) + ".cpt", writeLodStream());
}

} // namespace

const Landscape& island::map()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Designated initializers must follow the order in which the fields are declared.
    // Places don't carry their pavings along: the camp's helipad at x = 232 is its middle, 248,
    // less 16, so moving the camp means editing both. Roads and pavings sit on tile middles, 8
    // past a multiple of 16.
    static const Landscape landscape({
        .name = kName,
        .seed = 11,
        .waterHeight = kWaterHeight,
        .lowlandHeight = 17,
        .roughness = 4.5f,
        .islandRadius = 400,
        .dryness = 0.4f,
        .hills =
            {
                {408, -380, 150, 32},
                {540, -250, 190, 74},
                {280, -320, 130, 44},
                {700, -330, 150, 14},
                {810, -520, 110, 36},
                {372, -700, 95, 24},
                {610, -450, 80, 13},
                {660, -790, 170, -22},
                {160, -810, 130, -12},
            },
        .places = {kLanding, kCamp, kVillage, kHarbour, kOutpost, kLookout},
        .roads =
            {
                {{248, -712}, {248, -552}, {712, -552}, {712, -376}},
                {{488, -552}, {488, -680}, {584, -680}},
            },
        .pavings =
            {
                {{232, -616}, 1, 1, kHelipadTile},
                {{728, -360}, 1, 1, kHelipadTile},
                {{392, -568}, 2, 2, kFieldTile},
                {{520, -616}, 3, 2, kFieldTile},
            },
    });
    return landscape;
}

const Landscape& highland::map()
{
    // A paving starts at the middle of its first tile, and tiles are 16 units wide. The runway's
    // 11 tiles from x = 376 therefore cover 368 to 544, and the apron's five from 392 end just
    // before the helipad at 472. The short lane starts at (568, -520), on the road between the
    // bases, and the long branch crosses that road at x = 408.
    static const Landscape landscape({
        .name = kName,
        .seed = 29,
        .waterHeight = kWaterHeight,
        .lowlandHeight = 27,
        .roughness = 7,
        .dryness = 0.6f,
        .hills =
            {
                {512, -455, 85, 10},
                {130, -420, 190, 62},
                {900, -620, 180, 58},
                {760, -270, 160, 46},
                {190, -760, 140, 38},
                {560, -1010, 160, 44},
                {30, -60, 220, 70},
                {470, -800, 170, -26},
                {640, -800, 110, -18},
            },
        .places = {kBlueBase, kRedBase, kHill, kFarm, kLakeside, kAirfield},
        .roads =
            {
                {{328, -520}, {696, -520}},
                {{408, -232}, {408, -680}},
                {{568, -520}, {568, -600}},
            },
        .pavings =
            {
                {{312, -504}, 1, 1, kHelipadTile},
                {{712, -536}, 1, 1, kHelipadTile},
                {{376, -200}, 11, 1, kRunwayTile},
                {{392, -216}, 5, 2, kApronTile},
                {{472, -216}, 1, 1, kHelipadTile},
                {{600, -584}, 2, 3, kFieldTile},
            },
    });
    return landscape;
}

void addMaps(DataSet& data)
{
    addMap(data, island::map());
    // Uses a name of its own, so the island's regular height file isn't replaced.
    addDepthMap(data, island::map(), island::kDepthMapName);
    addMap(data, highland::map());
    addLandscapePictures(data);
    addLandscapeModels(data);
}

} // namespace sample
