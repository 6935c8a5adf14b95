/*
 * Turns image files or palette indices into 32-bit pixels, and helps prepare such images as
 * textures by halving them, flipping their rows and counting mip levels.
 */
#include "platform/gpu/image_formats.h"

#include <algorithm>

namespace gpu {

std::optional<ImageFile> decodeImageFile(std::span<const std::byte> file)
{
    const FileBytes bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    // TGA has no signature, so it comes last.
    for (const auto decode : {decodeDds, decodePng, decodeJpeg, decodeTga}) {
        if (auto decoded = decode(bytes))
            return decoded;
    }
    return std::nullopt;
}

Image expandPalette(int width, int height, std::span<const uint8_t> indices, std::span<const uint32_t, 256> palette)
{
    Image image(width, height);
    // Pixels beyond the end of the indices take palette entry 0.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = palette[i < indices.size() ? indices[i] : 0];
    return image;
}

Image halve(const Image& image)
{
    constexpr uint32_t kAlternateBytes = 0x00FF00FF;
    constexpr uint32_t kRounding = 0x00020002;
    if (image.pixels.empty())
        return {};
    Image half(std::max(image.width / 2, 1), std::max(image.height / 2, 1));
    for (int y = 0; y < half.height; ++y) {
        // In an image one pixel high the clamp reads the same row twice.
        const int below = std::min(2 * y + 1, image.height - 1);
        for (int x = 0; x < half.width; ++x) {
            const int right = std::min(2 * x + 1, image.width - 1);
            // Two colour bytes share each word, 16 bits apart, so four pixels add up without one
            // spilling into the other: 4 * 255 + 2 is 1022. The 2 rounds to nearest: 1, 2, 2 and 2
            // give 9 >> 2 = 2.
            uint32_t redBlue = kRounding, alphaGreen = kRounding;
            for (const uint32_t pixel :
                 {image.at(2 * x, 2 * y), image.at(right, 2 * y), image.at(2 * x, below), image.at(right, below)}) {
                redBlue += pixel & kAlternateBytes;
                alphaGreen += pixel >> 8 & kAlternateBytes;
            }
            half.at(x, y) = (redBlue >> 2 & kAlternateBytes) | (alphaGreen >> 2 & kAlternateBytes) << 8;
        }
    }
    return half;
}

void flipRows(Image& image)
{
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(&image.at(0, y), &image.at(0, y) + image.width, &image.at(0, image.height - 1 - y));
}

int fullMipCount(int width, int height)
{
    // The count includes the 1 by 1 level: 300 by 20 gives 9, for 300, 150, 75, 37, 18, 9, 4, 2
    // and 1.
    return int(std::bit_width(unsigned(std::max({width, height, 1}))));
}

} // namespace gpu
