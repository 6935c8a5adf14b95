// Pictures in memory and the utilities that make textures from them: palettes, the box filter, picture files.
#pragma once

#include "platform/gpu/types.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace gpu {

constexpr int kMaxImageSide = 8192;

// 0xAARRGGBB pixels, the top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Image() = default;
    Image(int columns, int rows) : width(columns), height(rows), pixels(size_t(columns) * size_t(rows)) {}

    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct ImageFile {
    Format format = Format::Unknown; // As stored; the levels are always unpacked.
    std::vector<Image> levels;       // At least one; more when the file has mip levels.
};

// DDS (plain or DXT1, 3, 5), PNG, JPEG or TGA. Nothing for a damaged file or a side above kMaxImageSide.
std::optional<ImageFile> decodeImageFile(std::span<const std::byte> file);

// Missing indices read as 0. The palette holds 0xAARRGGBB entries.
Image expandPalette(int width, int height, std::span<const uint8_t> indices, std::span<const uint32_t, 256> palette);

// The next mip level, by the box filter.
Image halve(const Image& image);

// The number of levels from the given size down to 1 x 1.
int fullMipCount(int width, int height);

} // namespace gpu
