#include "core/files/def_reader.h"
#include "render/terrain/lod_stream.h"
#include "render/terrain/terrain_loader.h"
#include "sample/formats/terrain.h"
#include "tests/fuzz/harness.h"
#include "world/env_settings.h"
#include "world/terrain/terrain_maps.h"

#include <algorithm>
#include <numeric>

namespace {

// The written stream, and its first levels alone: the header's count of levels cut down, and the levels behind them
// left out. Every input indexes all of its levels, and a level is indexed as any other is.
std::vector<Bytes> lodStreams()
{
    constexpr std::size_t kLevelCountAt = 6;
    constexpr int kFirstLevels[] = {1, 2};
    const Bytes whole = sample::writeLodStream();
    std::vector<Bytes> seeds{whole};
    std::vector<std::uint16_t> heights(kTerrainSampleCount);
    lod_Init(kTerrainMapSize, kSmallestLodCell, heights, fuzzFile("input.cpt", whole));
    for (const int levels : kFirstLevels) {
        Bytes stream = whole;
        stream[kLevelCountAt] = std::byte(levels);
        stream[kLevelCountAt + 1] = std::byte(0);
        // A prefix that holds all the levels indexes, and a shorter one does not.
        std::size_t tooShort = 0;
        std::size_t enough = stream.size();
        while (enough - tooShort > 1) {
            const std::size_t middle = std::midpoint(tooShort, enough);
            (lod_AttachStream(std::span(stream).first(middle)) ? enough : tooShort) = middle;
        }
        stream.resize(enough);
        seeds.push_back(std::move(stream));
    }
    lod_Free();
    return seeds;
}

// A first chunk, with a later one behind it.
std::vector<Bytes> tileChunks()
{
    terrain_ReadTileFile(fuzzSampleFiles("*.til").front());
    Bytes chunks(400);
    std::int16_t cursor = 0;
    std::size_t size = 0;
    terrain_WriteMpTileData(std::span(chunks).first(200), cursor, size);
    terrain_WriteMpTileData(std::span(chunks).subspan(200), cursor, size);
    terrain_FreeTiles();
    return {chunks};
}

} // namespace

FUZZ_TARGET(terrain_texts, "*.trn *.env *.tsd")
{
    terrain_ClearDefinition();
    env_Settings.lineHook = terrain_DefinitionKey;
    def_ReadText(bytes_AsText(input), [](const DefTokens* tokens, int) {
        return tokens ? env_ParseKeyword(*tokens) + terrain_TileSurfaceKey(*tokens) : 0;
    });
    terrain_CheckSectorMap();
}

FUZZ_TARGET(terrain_lod_stream, lodStreams)
{
    static std::vector<std::uint16_t> heights(kTerrainSampleCount);
    lod_Init(kTerrainMapSize, kSmallestLodCell, heights, fuzzFile("input.cpt", input));
    for (int level = 0; lod_LevelPresent(level); ++level) {
        std::vector<TerrainVertex> vertices(lod_GetMaxVertices(level));
        std::vector<std::uint16_t> indices(lod_GetMaxIndices(level));
        const CellKey lastCell = cell_Key(kTerrainMapSize - cell_Size(level), kTerrainMapSize - cell_Size(level));
        lod_DecodeCellVertices(level, lastCell, vertices);
        std::span room(indices);
        for (int left = lod_BeginCellStrips(level, lastCell); left > 0; --left)
            room = room.subspan(lod_ReadStrip(room).indexCount);
    }
    lod_Free();
}

FUZZ_TARGET(terrain_tiles, "*.til")
{
    terrain_ReadTileFile(input);
    terrain_FreeTiles();
}

FUZZ_TARGET(terrain_tile_chunks, tileChunks)
{
    const std::size_t split = std::min<std::size_t>(input.size(), 200);
    terrain_ReadMpTileData(input.first(split));
    terrain_ReadMpTileData(input.subspan(split));
    terrain_FreeTiles();
}
