/*
 * Holds the level's tile table, fills it from a placement file or from network chunks, and packs
 * those chunks for joining clients. Both readers check the header, make room through makeRoom and
 * then store records with readRecords. A client must get the chunk with the header first, since
 * that one allocates the table the later ones fill. Tile queries see just the filled part, through
 * terrain_GetTiles.
 */
#include "world/terrain/tile_data.h"

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "world/terrain/terrain_maps.h"

#include <algorithm>
#include <optional>

// Placement file: "0lit", u32 record count, u32 file size, u32 0, then per record
// { i32 x, i32 y (16.16), u8 tile, u8 flags, 2 bytes unused }.
//
// Network chunk: i16 first record, u16 the record after the last, then those records. The first chunk has -1 for its
// first record, and the file's header before its records.

namespace {

constexpr std::string_view kMagic = "0lit";
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kRecordSize = 12;
constexpr std::size_t kChunkPrefixSize = 4;
// Cannot be mistaken for a record number, since those start at 0.
constexpr std::int16_t kHeaderFollows = -1;

// What a chunk can number.
constexpr std::size_t kMaxSentRecords = INT16_MAX;

struct TileInfo {
    std::span<TileRecord> records;
    std::size_t count = 0; // Falls short of the records while a client is still receiving them.
};

TileInfo tiles;

// Reads the whole header before judging it, leaving the reader at the first record. The file size
// and the zero word are skipped unchecked. A wrong magic or a short input gives nothing.
std::optional<std::size_t> readHeader(ByteReader& in)
{
    const bool known = in.matches(kMagic);
    const std::size_t count = in.u32();
    in.skip(8);
    return known && in.ok() ? std::optional(count) : std::nullopt;
}

void writeHeader(ByteWriter& out, std::size_t count)
{
    out.chars(kMagic);
    out.u32(std::uint32_t(count));
    out.u32(std::uint32_t(kHeaderSize + count * kRecordSize));
    out.u32(0);
}

// The caller must have checked that the range fits the table and that the input holds it.
void readRecords(ByteReader& in, std::size_t first, std::size_t end)
{
    for (TileRecord& record : tiles.records.subspan(first, end - first)) {
        record.x = in.i32();
        record.y = in.i32();
        record.tile = in.u8();
        record.flags = Flags<TileFlag>(in.u8());
        in.skip(2);
    }
    // Taking the larger value keeps a repeated early chunk from hiding records that came after it.
    tiles.count = std::max(tiles.count, end);
}

void writeRecord(ByteWriter& out, const TileRecord& record)
{
    out.i32(record.x);
    out.i32(record.y);
    out.u8(record.tile);
    out.u8(record.flags.bits);
    out.zeros(2);
}

// The old table goes first, so a failed allocation leaves no tiles. The size comparison is what
// detects that failure.
bool makeRoom(std::size_t count, std::string_view blockName)
{
    terrain_FreeTiles();
    tiles.records = mem_NewArray<TileRecord>(count, blockName, kTerrainOwnerTag);
    return tiles.records.size() == count;
}

} // namespace

std::span<const TileRecord> terrain_GetTiles()
{
    return tiles.records.first(tiles.count);
}

bool terrain_ReadTileFile(ByteSpan file)
{
    terrain_FreeTiles();
    ByteReader in(file);
    const std::optional<std::size_t> count = readHeader(in);
    // The order matters: the count is checked against the bytes present before it is used to
    // allocate.
    if (!count || !in.holds(std::int64_t(*count), kRecordSize) || !makeRoom(*count, "PolyTrn TileInfo"))
        return false;
    readRecords(in, 0, *count);
    return true;
}

void terrain_FreeTiles()
{
    terrain_FreeBlock(tiles.records);
    tiles.count = 0;
}

// A chunk starts at the cursor and takes as many whole records as fit. With 5 tiles and 64 bytes,
// the first chunk spends 20 on prefix and header and carries records 0 to 2, moving the cursor to
// 3; the second carries 3 and 4 in 28 bytes and returns true. The payload must have room for a
// record after these, or the cursor stays put.
bool terrain_WriteMpTileData(std::span<std::byte> payload, std::int16_t& cursor, std::size_t& size)
{
    size = 0;
    const std::size_t count = std::min(tiles.count, kMaxSentRecords);
    if (count == 0 || cursor < 0 || payload.size() < kChunkPrefixSize)
        return true;

    ByteWriter out(payload);
    const bool withHeader = cursor == 0 && payload.size() >= kChunkPrefixSize + kHeaderSize;
    out.i16(withHeader ? kHeaderFollows : cursor);
    out.u16(0);
    if (withHeader)
        writeHeader(out, count);
    auto next = std::size_t(cursor);
    while (next < count && out.remaining() >= kRecordSize)
        writeRecord(out, tiles.records[next++]);
    // Fills in the end left as 0 above, at byte 2, now that the number of records is known.
    out.patchU16(2, std::uint16_t(next));
    size = out.size();

    if (next >= count)
        return true;
    cursor = std::int16_t(next);
    return false;
}

bool terrain_ReadMpTileData(ByteSpan payload)
{
    ByteReader in(payload);
    std::int16_t first = in.i16();
    const std::uint16_t end = in.u16();
    if (first == kHeaderFollows) {
        const std::optional<std::size_t> count = readHeader(in);
        // Chunks number their end in 16 bits, so a larger table could not be addressed.
        if (!count || *count > UINT16_MAX || !makeRoom(*count, "PolyTrn MP TileData"))
            return false;
        first = 0;
    } else if (tiles.records.empty()) {
        return false;
    }
    // The range is checked against both the table and the payload before a record is changed.
    if (!in.ok() || first < 0 || end > tiles.records.size() || !in.holds(end - first, kRecordSize))
        return false;
    readRecords(in, std::size_t(first), end);
    return true;
}
