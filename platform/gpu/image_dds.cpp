// DDS: "DDS ", then a 124-byte header of u32 fields { size, flags, height, width, pitch, depth, mip count, 11 unused,
// pixel format { size, flags, four-character code, bits per pixel, red, green, blue and alpha masks }, 5 unused }, then
// the mip levels, the largest first. Compressed levels are rows of blocks of 4 x 4 pixels.
#include "platform/gpu/image_formats.h"

#include <algorithm>
#include <array>

namespace gpu {
namespace {

// The bytes "DDS " read as one little-endian number, so the first D is the lowest byte.
constexpr uint32_t kSignature = 0x20534444;
constexpr size_t kDataOffset = 128;
constexpr uint32_t kHasAlphaMask = 0x1;
constexpr uint32_t kHasCode = 0x4;
constexpr int kBlockSide = 4;
constexpr uint32_t kOpaque = 0xFF000000;

using Block = std::array<uint32_t, kBlockSide * kBlockSide>;

struct Header {
    uint32_t width, height, mipCount;
    Format format;
    uint32_t bytesPerPixel; // 0 when compressed.
    uint32_t redMask, greenMask, blueMask, alphaMask;
};

// Scales the masked field to 0..255, rounding to the nearest. Field and mask carry the same shift,
// which the division cancels: 0x8000 under 0xF800 is 16 of 31 and gives 132. The product needs 64
// bits, since a mask in the top byte times 255 overflows 32. A mask of 0 gives 0 instead of a
// division by zero.
uint32_t channel(uint32_t pixel, uint32_t mask)
{
    return mask ? uint32_t((uint64_t(pixel & mask) * 255 + mask / 2) / mask) : 0;
}

uint32_t from565(uint32_t pixel)
{
    return kOpaque | channel(pixel, 0xF800) << 16 | channel(pixel, 0x07E0) << 8 | channel(pixel, 0x001F);
}

// Averages each colour byte apart and rounds down, so no byte spills into the next: 255 and 0
// weighted 2 to 1 give 170.
uint32_t mixColors(uint32_t a, uint32_t weightA, uint32_t b, uint32_t weightB)
{
    uint32_t mixed = kOpaque;
    for (const int shift : {0, 8, 16})
        mixed |= ((a >> shift & 0xFF) * weightA + (b >> shift & 0xFF) * weightB) / (weightA + weightB) << shift;
    return mixed;
}

Block decodeColors(FileBytes bytes, bool allowTransparent)
{
    const auto first = uint32_t(littleEndian(bytes, 0, 2)), second = uint32_t(littleEndian(bytes, 2, 2));
    const uint32_t a = from565(first), b = from565(second);
    // The order of the two stored colours chooses the mode, so the raw 16-bit values are compared.
    // With three colours, selector 2 is the even mix and 3 is transparent black; with four, they
    // lie one and two thirds of the way to the second colour.
    const bool threeColors = allowTransparent && first <= second;
    const uint32_t colors[] = {a, b, mixColors(a, threeColors ? 1 : 2, b, 1), threeColors ? 0 : mixColors(a, 1, b, 2)};
    const uint64_t selectors = littleEndian(bytes, 4, 4);
    Block block;
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = colors[selectors >> (2 * i) & 3];
    return block;
}

// When first is the larger, selectors 2 to 7 go towards second in sevenths; otherwise 2 to 5 go in
// fifths, 6 is transparent and 7 opaque. With 200, 60 and selector 2 the result is (200 * 6 + 60 *
// 1) / 7 = 180.
uint32_t interpolatedAlpha(uint32_t first, uint32_t second, uint32_t selector)
{
    if (selector < 2)
        return selector == 0 ? first : second;
    const uint32_t steps = first > second ? 7 : 5;
    if (selector > steps)
        return selector == 6 ? 0 : 255;
    return (first * (steps + 1 - selector) + second * (selector - 1)) / steps;
}

Block decodeBlock(FileBytes bytes, Format format)
{
    if (format == Format::Dxt1)
        return decodeColors(bytes, true);
    Block block = decodeColors(bytes.subspan(8), false);
    const uint64_t alphas = littleEndian(bytes, 0, 8);
    for (size_t i = 0; i < block.size(); ++i) {
        // Four bits are spread over a byte by 0x11, so 0x8 becomes 0x88. In the other case the two
        // end values fill the low 16 bits, and sixteen 3-bit selectors fill the other 48.
        const uint32_t alpha = format == Format::Dxt3
                                   ? uint32_t(alphas >> (4 * i) & 0xF) * 0x11
                                   : interpolatedAlpha(bytes[0], bytes[1], alphas >> (16 + 3 * i) & 7);
        block[i] = (block[i] & ~kOpaque) | alpha << 24;
    }
    return block;
}

size_t blockBytes(Format format)
{
    return format == Format::Dxt1 ? 8 : 16;
}

// A block is stored whole even where the picture covers only part of it: a side of 5 takes 2
// blocks, and a 1 x 1 level takes one. Plain rows follow each other without padding.
size_t levelBytes(const Header& header, int width, int height)
{
    const auto blocks = [](int side) { return size_t((side + kBlockSide - 1) / kBlockSide); };
    return header.bytesPerPixel ? size_t(width) * size_t(height) * header.bytesPerPixel
                                : blocks(width) * blocks(height) * blockBytes(header.format);
}

void unpackBlocks(Image& image, FileBytes data, Format format)
{
    for (int top = 0; top < image.height; top += kBlockSide) {
        for (int left = 0; left < image.width; left += kBlockSide) {
            const Block block = decodeBlock(data, format);
            data = data.subspan(blockBytes(format));
            // Drops the pixels of a block beyond the right and bottom edges. Without these limits
            // a 2 x 2 level would be written past its end.
            for (int y = 0; y < std::min(kBlockSide, image.height - top); ++y)
                std::copy_n(&block[size_t(y * kBlockSide)], std::min(kBlockSide, image.width - left),
                            &image.at(left, top + y));
        }
    }
}

void unpackPixels(Image& image, FileBytes data, const Header& header)
{
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const auto pixel = uint32_t(littleEndian(data, i * header.bytesPerPixel, header.bytesPerPixel));
        image.pixels[i] = (header.alphaMask ? channel(pixel, header.alphaMask) << 24 : kOpaque) |
                          channel(pixel, header.redMask) << 16 | channel(pixel, header.greenMask) << 8 |
                          channel(pixel, header.blueMask);
    }
}

std::optional<Header> readHeader(FileBytes file)
{
    const auto field = [file](size_t offset) { return uint32_t(littleEndian(file, offset, 4)); };
    // The size is tested first, because littleEndian reads without a check.
    if (file.size() < kDataOffset || field(0) != kSignature)
        return std::nullopt;
    const uint32_t formatFlags = field(80), bits = field(88);
    Header header{.width = field(16),
                  .height = field(12),
                  .mipCount = field(28),
                  .format = Format(field(84)),
                  .bytesPerPixel = formatFlags & kHasCode ? 0 : bits / 8,
                  .redMask = field(92),
                  .greenMask = field(96),
                  .blueMask = field(100),
                  .alphaMask = formatFlags & kHasAlphaMask ? field(104) : 0};
    if (!isImageSize(header.width, header.height))
        return std::nullopt;
    if (formatFlags & kHasCode) {
        const bool known =
            header.format == Format::Dxt1 || header.format == Format::Dxt3 || header.format == Format::Dxt5;
        return known ? std::optional(header) : std::nullopt;
    }
    header.format = header.alphaMask ? Format::A8R8G8B8 : Format::X8R8G8B8;
    // Whole bytes only, so bytesPerPixel is 2, 3 or 4 here and never 0, the mark of compressed
    // data.
    return bits == 16 || bits == 24 || bits == 32 ? std::optional(header) : std::nullopt;
}

} // namespace

std::optional<ImageFile> decodeDds(FileBytes file)
{
    const std::optional<Header> header = readHeader(file);
    if (!header)
        return std::nullopt;
    ImageFile decoded{header->format, {}};
    FileBytes data = file.subspan(kDataOffset);
    int width = int(header->width), height = int(header->height);
    // A count of 0 still means one level, and a count that is too high stops at 1 x 1: 256 x 64
    // has at most 9 levels.
    const uint32_t levels = std::clamp(header->mipCount, 1u, uint32_t(fullMipCount(width, height)));
    for (uint32_t level = 0; level < levels; ++level) {
        const size_t size = levelBytes(*header, width, height);
        // The unpacking relies on this check. One short level discards the whole file, even when
        // larger levels were read.
        if (size > data.size())
            return std::nullopt;
        Image& image = decoded.levels.emplace_back(width, height);
        if (header->bytesPerPixel)
            unpackPixels(image, data, *header);
        else
            unpackBlocks(image, data, header->format);
        data = data.subspan(size);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return decoded;
}

} // namespace gpu
