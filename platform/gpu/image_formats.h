// The decoders behind decodeImageFile. Each gives nothing for a file that is not its own. Private to the device.
#pragma once

#include "platform/gpu/image.h"

namespace gpu {

using FileBytes = std::span<const uint8_t>;

constexpr bool isImageSize(uint32_t width, uint32_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// The caller has checked that the bytes are there.
inline uint64_t littleEndian(FileBytes bytes, size_t offset, size_t size)
{
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= uint64_t(bytes[offset + i]) << (8 * i);
    return value;
}

void flipRows(Image& image);

std::optional<ImageFile> decodeDds(FileBytes file);
std::optional<ImageFile> decodePng(FileBytes file);
std::optional<ImageFile> decodeJpeg(FileBytes file);
std::optional<ImageFile> decodeTga(FileBytes file);

} // namespace gpu
