#pragma once

// A plain loader of PCX and BMP files as palette indices, which the water uses for its sky reflections.

#include "core/base/bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

enum class IndexedFormat { Unknown = -1, Pcx = 0, Bmp = 1 };

struct IndexedImage {
    int width = 0; // For a PCX file this includes the padding of its lines
    int height = 0;
    int colorCount = 256;
    int sourceBits = 8;
    int pixelBits = 8;                       // Fewer for a BMP file of fewer bits, whose pixels stay packed
    std::vector<std::uint8_t> pixels;        // Top row first
    std::array<std::uint8_t, 768> palette{}; // Red, green and blue of each entry
};

IndexedFormat pcx_DetectFormat(ByteSpan file);
std::optional<IndexedImage> pcx_LoadImage(std::string_view fileName);
