/*
 * Keeps one cache of decoded ground cells for each level of detail and fills it on demand from the
 * packed stream. The stream must be indexed before the caches are built, because each cache takes
 * its slot size from its level's largest cell. A new stream or detail fraction needs a rebuild,
 * which starts again with empty caches.
 */
#include "render/terrain/lod_cache.h"

#include "render/terrain/foliage.h"

#include <algorithm>

namespace {

struct LodGeometry {
    std::array<CellCache, kMaxLodLevels> levels;
    float detailFraction = 0;
};

LodGeometry geometry;

bool isLevel(int level)
{
    return level >= 0 && level < kMaxLodLevels;
}

void lod_InitGeometry(CellCache& cache, int level)
{
    // The budget runs from 12 to 44 slots. At a fraction of 0.5 it is 28, so level 0 gets 3 slots,
    // level 1 gets 12 and the finer levels get 28 each.
    const int budget = 12 + int(32 * geometry.detailFraction);
    const int threeOfEveryCell = 3 << (2 * level);
    cache.create(std::min(threeOfEveryCell, budget), lod_GetMaxVertices(level), sizeof(TerrainVertex),
                 lod_GetMaxIndices(level), lod_LevelShared(level) ? CellLayout::SharedIndices : CellLayout::Slots);
}

int lod_LoadCells(int level, std::span<const CellKey> keys, int most)
{
    return geometry.levels[level].load(keys, most, [level](CellKey key, const CellCache::Contents& slot) {
        lod_DecodeCellVertices(level, key, slot.vertices<TerrainVertex>());
        if (slot.sharedMeshesMade)
            return;
        std::span<std::uint16_t> room = slot.indices;
        // lod_BeginCellStrips places the stream's reader and each lod_ReadStrip carries on from
        // there, so nothing else may be decoded within this loop. The strips lie end to end in the
        // slot's indices.
        for (int left = lod_BeginCellStrips(level, key); left > 0; --left) {
            slot.meshes.push_back(lod_ReadStrip(room));
            room = room.subspan(std::size_t(slot.meshes.back().indexCount));
        }
    });
}

} // namespace

void terrain_CreateGeometry()
{
    lod_BuildLevels(terrain_Settings.detailFraction);
    foliage_LoadModels();
}

void terrain_ReleaseGeometry()
{
    lod_ReleaseGeometry();
    foliage_ReleaseLayers();
    foliage_ForgetModels();
}

void lod_BuildLevels(float detailFraction)
{
    geometry.detailFraction = std::clamp(detailFraction, 0.0f, 1.0f);
    lod_RebuildGeometry();
}

void lod_RebuildGeometry()
{
    lod_ReleaseGeometry();
    for (int level = 0; level < kMaxLodLevels; ++level) {
        if (lod_LevelPresent(level))
            lod_InitGeometry(geometry.levels[level], level);
    }
}

void lod_ReleaseGeometry()
{
    geometry.levels = {};
}

int lod_PrepareCells(int level, std::span<const CellKey> keys, int most)
{
    return lod_LevelPresent(level) ? lod_LoadCells(level, keys, most) : 0;
}

std::optional<CellDraw> lod_GetCellDraw(int level, CellKey key, int fraction)
{
    return isLevel(level) ? geometry.levels[level].find(key, fraction) : std::nullopt;
}

int lod_SlotCount(int level)
{
    return isLevel(level) ? geometry.levels[std::size_t(level)].slotCount() : 0;
}
