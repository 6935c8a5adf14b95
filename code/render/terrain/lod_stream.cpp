/*
 * Reads the packed ground file in two stages. Opening it walks the records of the levels in use,
 * checks them and notes where their vertices and strips begin; decoding a cell later seeks
 * straight to those places. One bit reader serves both stages, so a cell's strips must be read
 * right after lod_BeginCellStrips, before anything else is decoded. A stream is taken whole or not
 * at all: damage found in a record leaves every level empty.
 */
#include "render/terrain/lod_stream.h"

#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/file.h"
#include "render/terrain/bit_reader.h"
#include "world/terrain/terrain_maps.h"

#include <algorithm>

// Header, 160 bytes: "CPT0" unless chunks follow, u16 unused, u16 level count.
// Chunks: a 4-byte tag each. "DPTH" is followed by 1024 x 1024 u16 heights, "POLY" ends the list, others have no body.
// Then each level's cells row by row, every record on a 4-byte boundary (widths in bits):
//
//   20 unused, 16 vertex count, 4 offset width, 7 strip count, 1 shared by the whole level, 8 run length
//   per vertex { column offset, row offset }, padded to 4 bytes
//   per strip, on a byte boundary { 16 index count, 15 vertex span, 1 is a strip,
//                                   per run { 4 width, 12 base, an offset from the base for each index } }

namespace {

constexpr std::size_t kHeaderSize = 160;
constexpr std::size_t kLevelCountOffset = 6;
constexpr std::uint32_t kStreamOwnerTag = 0xA101;
constexpr float kSamplesPerUnit = 256;

struct CellRecord {
    int vertexCount = 0;
    std::uint32_t offsetWidth = 0;
    int stripCount = 0;
    bool shared = false;
    int runLength = 0;
    BitPosition vertices;
    BitPosition strips;
};

struct LodLevel {
    std::vector<CellRecord> cells;
    int maxVertices = 0;
    int maxIndices = 0;
};

struct LodStorage {
    BitReader in;
    std::span<std::uint16_t> heights;
    int levelCount = 0;
    std::array<LodLevel, kMaxLodLevels> levels;
    QuadrantLocks locks{};
    float detailScale = 0;
    int runLength = 1;
};

LodStorage storage;

int readField(std::uint32_t width)
{
    return int(bitreader_Read(storage.in, width));
}

// Hands each index to `take(position, index)`.
template <typename Take>
LodStrip readStrip(int runLength, Take take)
{
    bitreader_AlignByte(storage.in);
    LodStrip strip;
    strip.indexCount = readField(16);
    strip.vertexSpan = readField(15);
    strip.isStrip = readField(1) != 0;
    // The count comes from the file, so the loop also ends when the reader fails. With 20 indices
    // and a run length of 8, the runs hold 8, 8 and 4, each with its own width and base. A run
    // length of 0 would never advance, which is why addCell refuses it.
    for (int next = 0; next < strip.indexCount && !storage.in.failed;) {
        const std::uint32_t width = bitreader_Read(storage.in, 4);
        const int base = readField(12);
        for (const int end = std::min(strip.indexCount, next + runLength); next < end; ++next)
            take(next, base + readField(width));
    }
    return strip;
}

CellRecord readCellHeader()
{
    bitreader_AlignWord(storage.in);
    readField(10);
    readField(10);
    CellRecord cell;
    cell.vertexCount = readField(16);
    cell.offsetWidth = bitreader_Read(storage.in, 4);
    cell.stripCount = readField(7);
    cell.shared = readField(1) != 0;
    cell.runLength = readField(8);
    cell.vertices = bitreader_Tell(storage.in);
    // Skips the vertices unread. The header fills 7 whole bytes, so 25 vertices with 5-bit offsets
    // take 250 bits, from byte 7 of the record to byte 38.25, and the strips begin at byte 40.
    bitreader_Seek(storage.in, {cell.vertices.byte, std::size_t(cell.vertexCount) * 2 * cell.offsetWidth});
    bitreader_AlignWord(storage.in);
    cell.strips = bitreader_Tell(storage.in);
    return cell;
}

// Walks the strips of one record to find the sizes that the level's buffers need, and to check
// that no index or vertex span reaches past the cell's vertices. A record that fails the check may
// already be in the list; indexOrDropStream then empties all levels.
bool addCell(LodLevel& level)
{
    const CellRecord cell = readCellHeader();
    if (cell.stripCount == 0 || cell.runLength == 0)
        return false;

    int indexCount = 0;
    int verticesUsed = 0;
    for (int i = 0; i < cell.stripCount; ++i) {
        const LodStrip strip =
            readStrip(cell.runLength, [&](int, int index) { verticesUsed = std::max(verticesUsed, index + 1); });
        verticesUsed = std::max(verticesUsed, strip.vertexSpan);
        // Every strip counts, though lod_BeginCellStrips offers no more than kStripsPerCell of
        // them, so the level's maximum is an upper bound.
        indexCount += strip.indexCount;
    }
    level.cells.push_back(cell);
    level.maxVertices = std::max(level.maxVertices, cell.vertexCount);
    level.maxIndices = std::max(level.maxIndices, indexCount);
    return !storage.in.failed && verticesUsed <= cell.vertexCount;
}

bool readLevel(int number)
{
    LodLevel& level = storage.levels[std::size_t(number)];
    // Level 3, for example, has 64 cells. A record marked as shared ends the level early.
    const std::size_t cellCount = std::size_t(1) << (2 * number);
    while (level.cells.size() < cellCount) {
        if (!addCell(level))
            return false;
        if (level.cells.back().shared)
            break;
    }
    return true;
}

// Returns the body of the height chunk, if there is one.
ByteSpan readChunks()
{
    ByteSpan heights;
    // A tag that is neither of the two is stepped over by its 4 bytes alone. Without a "POLY" tag
    // the loop ends only when the reader fails.
    while (!storage.in.failed) {
        const std::string_view tag = bytes_AsText(bitreader_ReadBytes(storage.in, 4));
        if (tag == "POLY")
            break;
        if (tag == "DPTH")
            heights = bitreader_ReadBytes(storage.in, kTerrainSampleCount * sizeof(std::uint16_t));
    }
    return heights;
}

bool indexStream()
{
    ByteReader header(bitreader_ReadBytes(storage.in, kHeaderSize));
    const bool hasChunks = !header.matches("CPT0");
    header.seek(kLevelCountOffset);
    const int levelCount = std::min(int(header.u16()), storage.levelCount);
    ByteReader heights(hasChunks ? readChunks() : ByteSpan());

    for (int level = 0; level < levelCount; ++level) {
        if (!readLevel(level))
            return false;
    }
    if (storage.in.failed)
        return false;
    // The heights are replaced only once all levels have been read, so a damaged stream leaves the
    // map's own heights as they were.
    if (!heights.atEnd()) {
        for (std::uint16_t& height : storage.heights)
            height = heights.u16();
    }
    return true;
}

void dropStream()
{
    bitreader_Attach(storage.in, {});
    storage.levels = {};
}

bool indexOrDropStream()
{
    storage.levels = {};
    const bool good = indexStream();
    if (!good)
        dropStream();
    return good;
}

// The level must be present, since back() on an empty vector is undefined.
const CellRecord& findCell(int number, CellKey key)
{
    const std::vector<CellRecord>& cells = storage.levels[std::size_t(number)].cells;
    if (cells.back().shared)
        return cells.front();
    // Level 3 has cells of 128 samples, 8 to a row, so the cell at row 256 and column 384 is
    // number 8 * 2 + 3 = 19.
    const int size = cell_Size(number);
    return cells[std::size_t(kTerrainMapSize / size * (cell_Row(key) / size) + cell_Column(key) / size)];
}

} // namespace

void lod_Init(int mapSize, int smallestCell, std::span<std::uint16_t> heights, std::string_view fileName)
{
    storage.heights = heights;
    storage.levelCount = 0;
    // Halving 1024 down to 64 gives five levels. The count must stand before the file is read,
    // because indexStream goes no further than this.
    for (int size = mapSize; size >= smallestCell && storage.levelCount < kMaxLodLevels; size /= 2)
        ++storage.levelCount;
    lod_ReadStorageStream(fileName);
}

void lod_SetLocks(const QuadrantLocks& locks)
{
    storage.locks = locks;
}

void lod_SetDetailDensity(int density)
{
    storage.detailScale = float(density) / kSectorSize;
}

void lod_Free()
{
    dropStream();
    storage.heights = {};
    storage.levelCount = 0;
}

void lod_ReadStorageStream(std::string_view fileName)
{
    // Dropped first, so that a file that cannot be opened leaves no levels of the one before.
    dropStream();
    const int size = file_FileSizeEx(fileName);
    if (size < 0) {
        errlog_Write(str_Format("lod_ReadStorageStream(): Cannot open %s", fileName));
        return;
    }
    file_RawLoaderEx(fileName, bitreader_Create(storage.in, std::size_t(size), "LodStorageStream", kStreamOwnerTag));
    if (!indexOrDropStream())
        errlog_Write(str_Format("lod_ReadStorageStream(): %s is damaged or too large", fileName));
}

bool lod_AttachStream(ByteSpan stream)
{
    bitreader_Attach(storage.in, stream);
    return indexOrDropStream();
}

bool lod_LevelPresent(int level)
{
    return level >= 0 && level < kMaxLodLevels && !storage.levels[std::size_t(level)].cells.empty();
}

int lod_GetMaxVertices(int level)
{
    return storage.levels[std::size_t(level)].maxVertices;
}

int lod_GetMaxIndices(int level)
{
    return storage.levels[std::size_t(level)].maxIndices;
}

bool lod_LevelShared(int level)
{
    return lod_LevelPresent(level) && storage.levels[std::size_t(level)].cells.back().shared;
}

int lod_DecodeCellVertices(int level, CellKey key, std::span<TerrainVertex> vertices)
{
    const CellRecord& cell = findCell(level, key);
    const int row = cell_Row(key);
    const int column = cell_Column(key);
    const QuadrantLock lock = terrain_LockAt(storage.locks, row, column);
    const bool flat = (key & kFlatCell) != 0;
    const float cellScale = flat ? 0 : 1 / float(cell_Size(level));

    bitreader_Seek(storage.in, cell.vertices);
    for (TerrainVertex& vertex : vertices.first(std::size_t(cell.vertexCount))) {
        const int across = readField(cell.offsetWidth);
        const int down = readField(cell.offsetWidth);
        const std::size_t sample =
            terrain_SampleIndex(terrain_StepSample(row, down, lock.y), terrain_StepSample(column, across, lock.x));
        // Row and column are masked before the offset is added, so that a vertex on the far edge
        // does not wrap round to the near one. The detail coordinates use the unmasked place on
        // the map. A stored height of 2560 becomes 10, and at level 3 an offset of 32 gives a cell
        // coordinate of 32 / 128 = 0.25.
        vertex = {
            .row = float((row & kSectorMask) + down),
            .height = flat ? 0 : float(storage.heights[sample]) / kSamplesPerUnit,
            .column = float((column & kSectorMask) + across),
            .diffuse = 0xFFFFFFFF,
            .cellU = float(across) * cellScale,
            .cellV = float(down) * cellScale,
            .detailU = float(column + across) * storage.detailScale,
            .detailV = float(row + down) * storage.detailScale,
        };
    }
    return cell.vertexCount;
}

int lod_BeginCellStrips(int level, CellKey key)
{
    const CellRecord& cell = findCell(level, key);
    storage.runLength = cell.runLength;
    bitreader_Seek(storage.in, cell.strips);
    return std::min(cell.stripCount, kStripsPerCell);
}

LodStrip lod_ReadStrip(std::span<std::uint16_t> indices)
{
    // Writes from the front of the span, which must have room for the strip's index count.
    // Narrowing to 16 bits loses nothing: addCell has checked that the indices lie below the
    // vertex count, itself a 16-bit field.
    return readStrip(storage.runLength,
                     [&](int position, int index) { indices[std::size_t(position)] = std::uint16_t(index); });
}
