/*
 * Keeps the marks that impacts leave on the ground in a table of fixed size, and has the tiles
 * under each new mark invalidated. Marks stay until terrain_ResetMarks drops them all together.
 * The last two functions release and restore the device objects of the plants, the ground meshes
 * and the tiles.
 */
#include "render/terrain/terrain_marks.h"

#include "core/base/random.h"
#include "render/terrain/foliage.h"
#include "render/terrain/lod_cache.h"
#include "render/terrain/tile_textures.h"

#include <array>

namespace {

struct MarkTable {
    std::array<TerrainMark, kMaxTerrainMarks> marks;
    std::size_t count = 0;
};

MarkTable table;

struct ImpactMark {
    int impactKind;
    bool burn;
    Fixed halfWidth;
    Fixed halfHeight;
};

// Half sizes, so kind 8 covers 24 by 40 units. Impact kinds that are not listed leave no mark.
constexpr ImpactMark kImpactMarks[] = {
    {1, false, kFixedOne / 4, kFixedOne / 4},
    {2, false, fixed_FromUnits(4), fixed_FromUnits(4)},
    {7, false, fixed_FromUnits(4), fixed_FromUnits(4)},
    {8, true, fixed_FromUnits(12), fixed_FromUnits(20)},
};

const ImpactMark* findImpactMark(int impactKind)
{
    for (const ImpactMark& mark : kImpactMarks) {
        if (mark.impactKind == impactKind)
            return &mark;
    }
    return nullptr;
}

int chooseStamp(const ImpactMark& mark)
{
    return mark.burn ? kBurnStamp : rand_Next() % kScorchStampCount;
}

} // namespace

std::span<const TerrainMark> terrain_GetMarks()
{
    return std::span(table.marks).first(table.count);
}

void terrain_AddMark(int stamp, Fixed x, Fixed y, Fixed halfWidth, Fixed halfHeight)
{
    // A full table drops the new mark and leaves the tiles alone.
    if (table.count == table.marks.size())
        return;
    TerrainMark& mark = table.marks[table.count++];
    mark = {stamp, x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
    // Comes after the mark is stored, so that a tile redrawn from now on finds it.
    terrain_InvalidateTiles({mark.x0, mark.y0}, {mark.x1, mark.y1});
}

void terrain_AddMarkByImpact(Fixed x, Fixed y, int impactKind)
{
    if (const ImpactMark* mark = findImpactMark(impactKind))
        terrain_AddMark(chooseStamp(*mark), x, y, mark->halfWidth, mark->halfHeight);
}

// The kind only picks the stamp here; the caller's extent replaces both listed sizes.
void terrain_AddMarkSized(Fixed x, Fixed y, int impactKind, Fixed halfExtent)
{
    if (const ImpactMark* mark = findImpactMark(impactKind))
        terrain_AddMark(chooseStamp(*mark), x, y, halfExtent, halfExtent);
}

void terrain_InvalidateArea(const FixedVec3& low, const FixedVec3& high)
{
    terrain_InvalidateTiles(low, high);
}

void terrain_ResetMarks()
{
    table.count = 0;
    // The dropped marks may show in any tile, so every slot is emptied.
    terrain_EmptyTileSlots();
}

void terrain_ReleaseDeviceObjects()
{
    foliage_ReleaseLayers();
    lod_ReleaseGeometry();
}

void terrain_RestoreDeviceObjects()
{
    lod_RebuildGeometry();
    foliage_RestoreLayers();
    terrain_EmptyTileSlots();
}
