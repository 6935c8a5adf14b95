#pragma once

// The tiles laid on the ground: roads, runways and fields. The host reads them from a file and sends them to every
// client that joins. Also the command map's icon picture.

#include "core/base/bytes.h"
#include "core/base/fixed.h"
#include "core/base/flags.h"

#include <cstdint>

constexpr Fixed kTileSize = fixed_FromUnits(16);

enum class TileFlag : std::uint8_t { MirrorX = 0x1, MirrorY = 0x2, Transpose = 0x4 };

// Covers x to x + 16 and y - 16 to y.
struct TileRecord {
    Fixed x = 0;
    Fixed y = 0;
    std::uint8_t tile = 0;
    Flags<TileFlag> flags;

    bool operator==(const TileRecord&) const = default;
};

std::span<const TileRecord> terrain_GetTiles();

// Replaces the level's tiles with those of a placement file. A bad file leaves none.
bool terrain_ReadTileFile(ByteSpan file);
void terrain_FreeTiles();

// Packs the next chunk for a joining client, whose cursor starts at 0. True when nothing remains to be sent; a chunk
// of size 0 is not sent.
bool terrain_WriteMpTileData(std::span<std::byte> payload, std::int16_t& cursor, std::size_t& size);

// False when the chunk is refused.
bool terrain_ReadMpTileData(ByteSpan payload);

void terrain_LoadMapIcon();
