#pragma once

// The ground's triangles, baked ahead of time for every cell of every level of detail and packed into one file. The
// file holds places on the sample grid only; heights are looked up when a cell is decoded.

#include "core/base/bytes.h"
#include "world/terrain/terrain_def.h"

constexpr int kMaxLodLevels = 8;
constexpr int kSmallestLodCell = 64;

// Each strip is a whole mesh of its cell, the finest first.
constexpr int kStripsPerCell = 8;

// Names a cell by its first sample: the row in bits 0-9 and the column in bits 16-25.
using CellKey = std::uint32_t;
constexpr CellKey kNoCell = 0xFFFFFFFF;

// The cell lies in a sector without ground, and is drawn level at height 0.
constexpr CellKey kFlatCell = 0x80000000;

constexpr CellKey cell_Key(int row, int column)
{
    return CellKey(column) << 16 | CellKey(row);
}

constexpr int cell_Row(CellKey key)
{
    return int(key) & (kTerrainMapSize - 1);
}

constexpr int cell_Column(CellKey key)
{
    return int(key >> 16) & (kTerrainMapSize - 1);
}

// In samples.
constexpr int cell_Size(int level)
{
    return kTerrainMapSize >> level;
}

// Placed within its quadrant.
struct TerrainVertex {
    float row;
    float height;
    float column;
    std::uint32_t diffuse;
    float cellU;
    float cellV;
    float detailU;
    float detailV;
};

struct LodStrip {
    int indexCount = 0;
    int vertexSpan = 0;
    bool isStrip = false; // Otherwise a list of triangles.
};

// The file may bring heights of its own, which replace those in the map.
void lod_Init(int mapSize, int smallestCell, std::span<std::uint16_t> heights, std::string_view fileName);
void lod_SetLocks(const QuadrantLocks& locks);
void lod_SetDetailDensity(int density);
void lod_Free();

// A missing or damaged file is logged and leaves every level empty.
void lod_ReadStorageStream(std::string_view fileName);

// The same for bytes in memory, which must stay there until lod_Free.
bool lod_AttachStream(ByteSpan stream);

bool lod_LevelPresent(int level);
int lod_GetMaxVertices(int level);
int lod_GetMaxIndices(int level);

// Every cell of the level is made from one record, and so has the same meshes.
bool lod_LevelShared(int level);

// The level must be present, and the outputs as large as its largest cell. Returns the number of vertices.
int lod_DecodeCellVertices(int level, CellKey key, std::span<TerrainVertex> vertices);

// Returns how many times lod_ReadStrip may be called now: at least once, at most kStripsPerCell times.
int lod_BeginCellStrips(int level, CellKey key);
LodStrip lod_ReadStrip(std::span<std::uint16_t> indices);
