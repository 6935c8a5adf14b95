#pragma once

#include "core/base/bytes.h"
#include "world/terrain/tile_data.h"

#include <cstdint>

namespace sample {

// A level-of-detail stream whose five shared cells suit any map. It carries the 1024 x 1024 heights, in 1/256 of a
// unit, unless there are none.
Bytes writeLodStream(std::span<const std::uint16_t> heights = {});

// A depth map: the same heights as one byte each, in units of 1/256 of the height scale, which the game takes as 128
// unless the terrain file says otherwise. Heights are rounded to the nearest step and kept below 256 steps.
Bytes writeDepthMap(std::span<const std::uint16_t> heights, int heightScale = 128);

Bytes writeTileFile(std::span<const TileRecord> tiles);

} // namespace sample
