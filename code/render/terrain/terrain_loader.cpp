/*
 * Builds the maps that a level's ground is queried and drawn from, all of them kept in
 * terrain_Maps. terrain_Init applies the settings and hands the definition to terrain_Setup, which
 * frees the old level and then works in a fixed order. Heights come first, because the height
 * pyramid and the shadow map are computed from them, and the quadtree follows the pyramid it
 * needs. If the heights or the pyramid cannot be allocated, setup stops there and the later maps
 * stay unbuilt.
 */
#include "render/terrain/terrain_loader.h"

#include "core/settings/config.h"
#include "graphics/gsys.h"
#include "render/scene.h"
#include "render/shadows.h"
#include "render/terrain/foliage.h"
#include "world/env_settings.h"
#include "world/game_settings.h"
#include "world/terrain/terrain_def.h"

#include "core/base/error_log.h"
#include "core/base/errors.h"
#include "core/base/format.h"
#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "graphics/image_file.h"
#include "render/terrain/lod_stream.h"
#include "render/terrain/quadtree.h"
#include "render/terrain/terrain_textures.h"
#include "world/session.h"
#include "world/terrain/terrain_maps.h"
#include "world/terrain/terrain_query.h"
#include "world/terrain/tile_data.h"

#include <algorithm>
#include <bit>

namespace {

// The top two bits of each channel. A colour passes as daylight only when red, green and blue are
// all at least 0xC0: 0xFFC0C0 does, 0xFFBFC0 does not.
constexpr std::uint32_t kDaylightBits = 0xC0C0C0;
constexpr Fixed kFarthestFog = fixed_FromUnits(1024);
constexpr Fixed kFarthestFogWithoutHardware = fixed_FromUnits(768);

// The position of a name is the surface number that gets stored, so the order has to stay in step
// with SurfaceType. TSD_SAND, for example, stands at 5.
constexpr std::string_view kSurfaceNames[kSurfaceTypeCount] = {
    "TSD_NULL",       "TSD_DIRT",     "TSD_GRASS", "TSD_SNOW",    "TSD_CEMENT",    "TSD_SAND",  "TSD_PACKEDDIRT",
    "TSD_UNDERWATER", "TSD_RAILROAD", "TSD_MUD",   "TSD_ICE",     "TSD_QUICKSAND", "TSD_STONE", "TSD_WOOD",
    "TSD_METAL",      "TSD_GLASS",    "TSD_CLOTH", "TSD_FOLIAGE", "TSD_HMETAL",    "TSD_FLESH",
};

// Leaves a critical error behind when the heap has no room.
template <typename T>
bool allocateOnce(std::span<T>& map, std::size_t count, std::string_view name, std::string_view shortName)
{
    // A block that is already there is kept and overwritten by the caller, so building a map twice
    // does not allocate twice.
    if (map.empty())
        map = mem_NewArray<T>(count, name, kTerrainOwnerTag);
    if (map.empty())
        err_AddCritical(CriticalError::OutOfMemory, "Polytrn", shortName);
    return !map.empty();
}

// Existing maps are drawn for this lopsided range: a sector's first two and last twelve samples stay sharp.
constexpr int kSharpLeadingSamples = 2;
constexpr int kSharpTrailingSamples = 12;

bool isSmoothed(int sample)
{
    const int inSector = sample & kSectorMask;
    return inSector >= kSharpLeadingSamples && inSector < kSectorSize - kSharpTrailingSamples;
}

// Sixteen times the weighted mean of the depths around a sample.
int sumAround(ByteSpan depths, int row, int column)
{
    // Weights of 1, 2, 1 both across and down add up to 16, so even ground of depth 100 gives
    // 1600. The side neighbours are read without wrapping, which holds because isSmoothed keeps
    // the sample at least two columns from a sector's left edge and twelve from its right.
    const auto sumAcross = [&](int line) {
        const std::byte* middle = &depths[terrain_SampleIndex(line, column)];
        return int(middle[-1]) + 2 * int(middle[0]) + int(middle[1]);
    };
    return sumAcross(row - 1) + 2 * sumAcross(row) + sumAcross(row + 1);
}

// A cell spans two steps each way and so takes in three by three samples. The border samples are
// shared with the next cells, so that the range also bounds the surface along the edges.
HeightRange measureCell(int cellRow, int cellColumn)
{
    int low = UINT16_MAX;
    int high = 0;
    for (int row = 2 * cellRow; row <= 2 * cellRow + 2; ++row) {
        for (int column = 2 * cellColumn; column <= 2 * cellColumn + 2; ++column) {
            const int height = terrain_Maps.heights[terrain_SampleIndex(row, column)];
            low = std::min(low, height);
            high = std::max(high, height);
        }
    }
    // Low is rounded down and high up, so the rounded range still encloses the real one: a flat
    // cell at 300 becomes 2 to 3 half units. Both are capped to fit a byte.
    constexpr int kSamplesPerHalfUnit = 128;
    return {std::uint8_t(std::min(low / kSamplesPerHalfUnit, 255)),
            std::uint8_t(std::min((high + kSamplesPerHalfUnit - 1) / kSamplesPerHalfUnit, 255))};
}

// Needs a level of at least 1, with the level below it already filled. Cell (3, 5) of level 1
// joins rows 6 and 7, columns 10 and 11 of level 0. The range starts inverted, so the first part
// replaces it.
HeightRange mergeFinerCells(int level, int cellRow, int cellColumn)
{
    HeightRange merged{255, 0};
    for (int part = 0; part < 4; ++part) {
        const HeightRange finer =
            terrain_Maps.pyramid[terrain_PyramidIndex(level - 1, 2 * cellRow + part / 2, 2 * cellColumn + part % 2)];
        merged = {std::min(merged.low, finer.low), std::max(merged.high, finer.high)};
    }
    return merged;
}

// One ray of sunlight falls towards each column, along +x and one unit down for every 0.7 across. Once a ray has met
// the ground, everything it passes is in shadow. All the rays of a row advance together, from the first step at which
// any of them could meet it.
void castRowShadows(std::span<const std::uint16_t> heights, std::span<std::uint16_t> shadows)
{
    // 256 height steps make one unit, and 0xB333 is 0.7 in 16.16 fixed point. The start offset
    // lies 256 such runs back, so the rays close in on their own columns as they come down.
    constexpr int kStartLevel = 65280;
    constexpr int kFallPerStep = 256;
    constexpr Fixed kStartOffset = -0xB33300;
    constexpr Fixed kRunPerStep = 0xB333;

    // Laid out twice, so that a ray never has to wrap.
    std::array<std::uint16_t, 2 * kTerrainMapSize> ground;
    // For each column, the height up to which it lies in shadow; 0 where no blocked ray passes
    // over it.
    std::array<std::uint16_t, 2 * kTerrainMapSize> shadow{};
    std::ranges::copy(heights, std::ranges::copy(heights, ground.begin()).out);
    std::array<std::uint16_t, kTerrainMapSize> blocked{};

    // Skips the steps at which the rays are still above the whole row. With a highest sample of
    // 40000 this gives 98, where the rays are at 40192; at step 99 they are at 39936 and can hit.
    // It is at least 1 even for ground above the start level.
    const int firstStep = std::max(1, (kStartLevel - std::ranges::max(heights)) / kFallPerStep);
    for (int step = firstStep; step < kStartLevel / kFallPerStep; ++step) {
        const auto level = std::uint16_t(kStartLevel - step * kFallPerStep);
        const int offset = fixed_ToUnits(kStartOffset + step * kRunPerStep) & kTerrainMapMask;
        for (int ray = 0; ray < kTerrainMapSize; ++ray) {
            // The mask goes from 0 to 0xFFFF at the first hit and never back. Anded with the
            // level, it gives 0 for a free ray and the ray's height for a blocked one, and the
            // maximum keeps the highest such height over each column.
            blocked[ray] |= ground[ray + offset] >= level ? 0xFFFF : 0;
            shadow[ray + offset] = std::max<std::uint16_t>(shadow[ray + offset], level & blocked[ray]);
        }
    }
    // Both halves stand for the same columns, and a ray may have left its shadow in either.
    for (int column = 0; column < kTerrainMapSize; ++column)
        shadows[column] = std::max(shadow[column], shadow[column + kTerrainMapSize]);
}

// Takes the top square of a picture whose width is a power of two: one of 256 by 300 gives 65536
// bytes and a log2Width of 8. A picture that cannot be read, or has the wrong size, leaves the map
// as it was.
void loadByteMap(ByteMap& map, std::string_view fileName, std::string_view blockName)
{
    ImageData8 picture;
    if (image_LoadPCX8(picture, fileName) != ImageResult::Ok)
        return;
    const auto width = unsigned(picture.width);
    if (!std::has_single_bit(width) || width > kTerrainMapSize || picture.height < picture.width) {
        errlog_Write(str_Format("terrain_Setup(): %s has the wrong size", fileName));
        return;
    }
    map.bytes = mem_NewArray<std::uint8_t>(width * width, blockName, kTerrainOwnerTag);
    map.log2Width = std::countr_zero(width);
    // Counts by the block rather than the picture, so nothing is copied when the allocation came
    // back empty.
    std::copy_n(picture.pixels.begin(), map.bytes.size(), map.bytes.begin());
}

// Callers index their tables by surface type.
void clearUnknownSurfaces()
{
    for (std::uint8_t& surface : terrain_Maps.surfaces.bytes) {
        if (surface >= kSurfaceTypeCount)
            surface = std::uint8_t(SurfaceType::Null);
    }
}

// The mission's own file comes before the level's, and the first that reads well ends the search.
// A file that exists but fails to load ends it too; only one of the wrong format lets the next be
// tried.
void loadTileInfo(const TerrainDef& definition)
{
    const LooseFirstScope looseFirst;
    for (std::string_view name : {definition.missionTileInfo.view(), definition.tileInfo.view()}) {
        if (!file_Exists(name))
            continue;
        const HeapBytes file = file_LoadFileEx(name);
        if (!file || terrain_ReadTileFile(file.bytes()))
            return;
        errlog_Write(str_Format("terrain_Setup(): %s is not a tile placement file", name));
    }
}

} // namespace

void terrain_Setup(const TerrainDef& definition)
{
    // Has to come first: allocateOnce keeps any block it finds, and the surface and foliage maps
    // would otherwise keep the last level's bytes when their pictures fail to load.
    terrain_Free();
    terrain_Maps.definition = definition;
    terrain_ChooseDrawPath();

    terrain_LoadDepthMap();
    // Only a failed allocation stops the setup here. When the depth file is missing, the block
    // exists and the steps below still run.
    if (terrain_Maps.heights.empty())
        return;
    lod_Init(kTerrainMapSize, kSmallestLodCell, terrain_Maps.heights, definition.polyData);
    lod_SetLocks(definition.locks);
    lod_SetDetailDensity(definition.detailDensity);

    terrain_BuildDepthMips();
    if (terrain_Maps.pyramid.empty())
        return;
    loadByteMap(terrain_Maps.surfaces, definition.surfaceMap, "PolyTrn Charmap");
    clearUnknownSurfaces();
    loadByteMap(terrain_Maps.foliage, definition.foliageMap, "PolyTrn Foliagemap");
    terrain_BuildQuadtree();
    terrain_BuildShadowMap();
    if (net_Session.hosting)
        loadTileInfo(definition);
}

// The depth map is 1024 rows of 1024 bytes, without a header.
void terrain_LoadDepthMap()
{
    const TerrainDef& definition = terrain_Maps.definition;
    if (!allocateOnce(terrain_Maps.heights, kTerrainSampleCount, "PolyTrn Depth", "depthmap") ||
        !file_Exists(definition.depthMap))
        return;
    Bytes depths(kTerrainSampleCount);
    file_RawLoadBlockEx(definition.depthMap, depths, 0);

    for (int row = 0; row < kTerrainMapSize; ++row) {
        for (int column = 0; column < kTerrainMapSize; ++column) {
            const std::size_t sample = terrain_SampleIndex(row, column);
            // The sum is scaled before it is divided by 16, which keeps the fraction of the mean.
            // A sum of 1608 at a scale of 100 gives 10050, where dividing first would give 10000.
            terrain_Maps.heights[sample] = std::uint16_t(
                isSmoothed(row) && isSmoothed(column) ? sumAround(depths, row, column) * definition.heightScale >> 4
                                                      : int(depths[sample]) * definition.heightScale);
        }
    }
}

void terrain_BuildDepthMips()
{
    // The last level is taken to be a single cell, so its index plus one is the size of all levels
    // together.
    const std::size_t cellCount = terrain_PyramidIndex(kPyramidLevelCount - 1, 0, 0) + 1;
    if (!allocateOnce(terrain_Maps.pyramid, cellCount, "PolyTrn mips", "depthmapm"))
        return;
    // Levels must go upwards, as each one above 0 is merged from the one before.
    for (int level = 0; level < kPyramidLevelCount; ++level) {
        const int side = kSectorSize >> level;
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                terrain_Maps.pyramid[terrain_PyramidIndex(level, row, column)] =
                    level == 0 ? measureCell(row, column) : mergeFinerCells(level, row, column);
            }
        }
    }
}

void terrain_BuildShadowMap()
{
    if (!allocateOnce(terrain_Maps.shadowHeights, kTerrainSampleCount, "PolyTrn Shd", "shadowmap"))
        return;
    // The sun shines along the rows, so no row can shade another and each is cast by itself.
    for (int row = 0; row < kTerrainMapSize; ++row) {
        const std::size_t first = terrain_SampleIndex(row, 0);
        castRowShadows(terrain_Maps.heights.subspan(first, kTerrainMapSize),
                       terrain_Maps.shadowHeights.subspan(first, kTerrainMapSize));
    }
}

void terrain_LoadTileSurfaces()
{
    // Cleared first, so that tiles the file does not name end up as surface 0.
    terrain_Maps.tileSurfaces = {};
    def_ReadFile(
        terrain_Maps.definition.tileSurfaces,
        [](const DefTokens* tokens, int) { return tokens ? terrain_TileSurfaceKey(*tokens) : 0; }, kPlainTextKey);
}

// A line reads: INDEX_12 TSD_SAND
int terrain_TileSurfaceKey(const DefTokens& tokens)
{
    constexpr std::string_view kPrefix = "INDEX_";
    if (!str_StartsWithNoCase(tokens[0], kPrefix))
        return 0;
    // A negative number turns into a huge unsigned one, so the one test below rejects both ends of
    // the range.
    const auto tile = std::size_t(str_ToInt(tokens[0].substr(kPrefix.size())));
    if (tile >= terrain_Maps.tileSurfaces.size())
        return 0;
    const auto* name = std::ranges::find_if(kSurfaceNames, [&](std::string_view word) { return tokens.is(1, word); });
    // The distance from the start of the table is the surface number; a name that is not in it
    // gives 0.
    terrain_Maps.tileSurfaces[tile] = name == std::end(kSurfaceNames) ? 0 : std::uint8_t(name - kSurfaceNames);
    return 0;
}

void terrain_Free()
{
    terrain_FreeTiles();
    terrain_FreeBlock(terrain_Maps.heights);
    terrain_FreeBlock(terrain_Maps.shadowHeights);
    terrain_FreeBlock(terrain_Maps.surfaces.bytes);
    terrain_FreeBlock(terrain_Maps.foliage.bytes);
    terrain_FreeBlock(terrain_Maps.colours);
    terrain_FreeBlock(terrain_Maps.pyramid);
    terrain_FreeQuadtree();
    lod_Free();
}

void terrain_Init(std::uint32_t waterOverride, bool dark)
{
    const VideoSettings& video = config_Values.video;
    terrain_SetDetail(video.terrainDetail, video.foliage, video.shadowQuality);
    terrain_SetColour(env_Settings.terrainColour);
    // Either the caller or a terrain colour below daylight makes the level dark.
    terrain_Settings.dark = dark || (env_Settings.terrainColour & kDaylightBits) != kDaylightBits;

    env_Settings.maxFogDistance = gsys_Caps.hardwareTransformAndLighting ? kFarthestFog : kFarthestFogWithoutHardware;
    // The flag takes the sign bit, so a replacement height cannot be negative: 0x80140000 puts the
    // water at 20 units.
    if (waterOverride & kWaterHeightOverride)
        env_Settings.waterHeight = Fixed(waterOverride & ~kWaterHeightOverride);
    if (terrain_Settings.shadows)
        shadow_Reset();

    // Both names must be set before terrain_Setup, which works from its own copy of the
    // definition.
    terrain_Definition.missionTileInfo = str_SetExtension(game_Settings.missionFile, "TIL");
    terrain_Definition.tileInfo = str_SetExtension(terrain_Definition.tileInfo, "TIL");
    foliage_SetDefinitions(terrain_Definition.foliage);
    terrain_Setup(terrain_Definition);
    scene_ResetEnvCubeCounter();
}
