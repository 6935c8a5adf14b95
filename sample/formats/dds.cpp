/*
 * Writes a 128-byte header and then each mip level, from the full picture down to a single pixel.
 * Uncompressed levels are plain 32-bit pixels, while the others are cut into blocks of four by
 * four. Such a block keeps two end colours and a two-bit choice per pixel, and DXT3 puts the alpha
 * in front.
 */
#include "sample/formats/dds.h"

#include "core/base/byte_writer.h"

#include <array>

namespace sample {
namespace {

constexpr int kBlockSide = 4;

void writePixelFormat(ByteWriter& out, DdsFormat format)
{
    constexpr std::uint32_t kRecordSize = 32;
    constexpr std::uint32_t kRgbWithAlpha = 0x41;
    constexpr std::uint32_t kHasFourCharacterCode = 0x4;
    const std::size_t end = out.size() + kRecordSize;
    out.u32(kRecordSize);
    if (format == DdsFormat::Uncompressed) {
        // Flags, no character code, 32 bits, then the masks of red, green, blue and alpha. They
        // must match the way writeLevel puts out a colour as one word.
        for (std::uint32_t word : {kRgbWithAlpha, 0u, 32u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
            out.u32(word);
    } else {
        out.u32(kHasFourCharacterCode);
        out.chars(format == DdsFormat::Dxt1 ? "DXT1" : "DXT3");
    }
    out.padTo(end);
}

void writeHeader(ByteWriter& out, const Picture& picture, DdsFormat format, int levels)
{
    constexpr std::uint32_t kHeaderSize = 124;
    constexpr std::uint32_t kValidFields = 0x21007; // Caps, height, width, pixel format, level count
    constexpr std::uint32_t kTextureWithMips = 0x401008;
    // Counted from the start of the file, so the four letters of the magic are included.
    constexpr std::size_t kPixelFormatOffset = 76;
    out.chars("DDS ");
    out.u32(kHeaderSize);
    out.u32(kValidFields);
    out.i32(picture.height());
    out.i32(picture.width());
    out.u32(0); // Pitch
    out.u32(0); // Depth
    out.i32(levels);
    out.padTo(kPixelFormatOffset);
    writePixelFormat(out, format);
    out.u32(kTextureWithMips);
    out.padTo(4 + kHeaderSize);
}

std::uint16_t pack565(Color color)
{
    return std::uint16_t((redOf(color) >> 3) << 11 | (greenOf(color) >> 2) << 5 | blueOf(color) >> 3);
}

int squaredDistance(Color a, Color b)
{
    int sum = 0;
    for (auto channel : {redOf, greenOf, blueOf})
        sum += (channel(a) - channel(b)) * (channel(a) - channel(b));
    return sum;
}

// The block's darkest and brightest colours are its end points.
void writeColorBlock(ByteWriter& out, std::span<const Color> block)
{
    // The distance to 0, which is black, serves as brightness; alpha plays no part.
    auto [second, first] = std::ranges::minmax(block, {}, [](Color color) { return squaredDistance(color, 0); });
    // The greater end point goes first, or the block would have a transparent entry.
    if (pack565(first) < pack565(second))
        std::swap(first, second);
    out.u16(pack565(first));
    out.u16(pack565(second));

    // The order is the format's own numbering, as the position in this list becomes the selector.
    const std::array choices{first, second, mix(first, second, 1.0f / 3), mix(first, second, 2.0f / 3)};
    std::uint32_t selectors = 0;
    // With equal end points a decoder would take the mode with a transparent entry. The selectors
    // then stay 0, and all pixels take the first colour.
    for (std::size_t i = 0; i < block.size() && pack565(first) != pack565(second); ++i) {
        const auto best = std::ranges::min_element(choices, {}, [&](Color c) { return squaredDistance(c, block[i]); });
        // The first pixel has the lowest bits: choice 3 for pixel 5 is 3 << 10.
        selectors |= std::uint32_t(best - choices.begin()) << (2 * i);
    }
    out.u32(selectors);
}

void writeAlphaBlock(ByteWriter& out, std::span<const Color> block)
{
    // Two pixels share a byte, the first in the low half: alphas 0x80 and 0xFF give 0xF8.
    for (std::size_t i = 0; i < block.size(); i += 2)
        out.u8(std::uint8_t(alphaOf(block[i]) >> 4 | (alphaOf(block[i + 1]) & 0xF0)));
}

void writeLevel(ByteWriter& out, const Picture& level, DdsFormat format)
{
    if (format == DdsFormat::Uncompressed) {
        for (Color color : level.pixels())
            out.u32(color);
        return;
    }
    for (int y = 0; y < level.height(); y += kBlockSide) {
        for (int x = 0; x < level.width(); x += kBlockSide) {
            // Small levels still need a full block, so this relies on cropped() giving 16 pixels
            // past the edge too.
            const Picture block = level.cropped({x, y, kBlockSide, kBlockSide});
            if (format == DdsFormat::Dxt3)
                writeAlphaBlock(out, block.pixels());
            writeColorBlock(out, block.pixels());
        }
    }
}

} // namespace

Bytes writeDds(const Picture& picture, DdsFormat format)
{
    // The longer side decides: 64 by 32 gives 7 levels, 64, 32, 16, 8, 4, 2 and 1.
    const int levels = int(std::bit_width(unsigned(std::max(picture.width(), picture.height()))));
    ByteWriter out;
    writeHeader(out, picture, format, levels);
    Picture level = picture;
    for (int i = 0; i < levels; ++i, level = level.halved())
        writeLevel(out, level, format);
    return out.take();
}

} // namespace sample
