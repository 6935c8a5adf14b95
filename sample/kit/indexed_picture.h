#pragma once

// Pictures of 256 colours, which also serve as maps of one byte per cell.

#include "sample/kit/picture.h"

#include <array>

namespace sample {

struct IndexedPicture {
    // All indices 0, and the palette a grey ramp.
    IndexedPicture(int width, int height);

    std::uint8_t& at(int x, int y) { return indices[std::size_t(y * width + x)]; }
    std::uint8_t at(int x, int y) const { return indices[std::size_t(y * width + x)]; }

    int width;
    int height;
    std::vector<std::uint8_t> indices;
    std::array<Color, 256> palette;
};

// Each index is the pixel's brightness.
IndexedPicture toGreys(const Picture& picture);

// The picture in 256 colours chosen to suit it; exact when it has no more than that. Alpha is dropped.
IndexedPicture toIndexed(const Picture& picture);

} // namespace sample
