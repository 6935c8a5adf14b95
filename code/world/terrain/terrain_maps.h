#pragma once

// The loaded ground, shared by the terrain's own modules; the rest of the game goes through terrain_query.h.
// Maps are indexed [row][column]. A column is the world x and a row the negated world y, one sample per unit.

#include "core/base/memory.h"
#include "world/terrain/terrain_def.h"

#include <span>

constexpr int kTerrainMapMask = kTerrainMapSize - 1;
constexpr int kSectorMask = kSectorSize - 1;
constexpr int kSectorShift = 9;
constexpr std::size_t kTerrainSampleCount = kTerrainMapSize * kTerrainMapSize;
constexpr int kPyramidLevelCount = 10;
constexpr std::uint32_t kTerrainOwnerTag = 0xA100;

// A height sample counts 1/256 of a unit.
constexpr int kSampleToFixedShift = 8;

// The lowest and the highest ground in a square, in half units.
struct HeightRange {
    std::uint8_t low;
    std::uint8_t high;
};
constexpr int kHalfUnitShift = 15;

// A square picture of bytes stretched over the sample map.
struct ByteMap {
    std::span<std::uint8_t> bytes;
    int log2Width = 0;

    std::uint8_t at(int row, int column) const
    {
        const int shift = 10 - log2Width;
        return bytes[std::size_t(((row >> shift) << log2Width) + (column >> shift))];
    }
};

struct TerrainMaps {
    TerrainDef definition;
    std::span<std::uint16_t> heights;
    std::span<std::uint16_t> shadowHeights; // Where the hills' shadows end; 0 where none falls.
    std::span<HeightRange> pyramid;         // Level k has 512 >> k cells a side; level 0 comes first.
    std::span<std::uint32_t> colours;       // Premultiplied by their alpha.
    ByteMap surfaces;
    ByteMap foliage;
    std::array<std::uint8_t, 256> tileSurfaces{};
};

extern TerrainMaps terrain_Maps;

constexpr std::size_t terrain_SampleIndex(int row, int column)
{
    return std::size_t((row & kTerrainMapMask) * kTerrainMapSize + (column & kTerrainMapMask));
}

// Rows and columns wrap.
constexpr std::size_t terrain_PyramidIndex(int level, int row, int column)
{
    const int side = kSectorSize >> level;
    const int finerCells = (kSectorSize * kSectorSize - side * side) / 3 * 4;
    return std::size_t(finerCells + (row & (side - 1)) * side + (column & (side - 1)));
}

// The first sample of a quadrant, 0..3.
constexpr int terrain_QuadrantRow(int quadrant)
{
    return quadrant & 1 ? kSectorSize : 0;
}

constexpr int terrain_QuadrantColumn(int quadrant)
{
    return quadrant & 2 ? kSectorSize : 0;
}

// The lock of the quadrant that holds a sample.
constexpr QuadrantLock terrain_LockAt(const QuadrantLocks& locks, int row, int column)
{
    return locks[std::size_t((row & kSectorSize ? 2 : 0) + (column & kSectorSize ? 1 : 0))];
}

// The row or column some steps away; a lock keeps it inside its quadrant.
constexpr int terrain_StepSample(int sample, int steps, bool locked)
{
    return locked ? ((sample + steps) & kSectorMask) + (sample & kSectorSize) : (sample + steps) & kTerrainMapMask;
}

// The quadrant that a sector of the world shows, or kNoGround.
constexpr int kNoGround = -1;
int terrain_GetQuadrant(int sectorRow, int sectorColumn);

template <typename T>
void terrain_FreeBlock(std::span<T>& block)
{
    mem_FreeMem(block.data());
    block = {};
}
