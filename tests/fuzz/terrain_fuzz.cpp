#include "core/files/def_reader.h"
#include "render/terrain/lod_stream.h"
#include "render/terrain/terrain_loader.h"
#include "sample/formats/terrain.h"
#include "tests/fuzz/harness.h"
#include "world/env_settings.h"
#include "world/terrain/terrain_maps.h"

#include <algorithm>

namespace {

std::vector<Bytes> lodStreams()
{
    return {sample::writeLodStream()};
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
