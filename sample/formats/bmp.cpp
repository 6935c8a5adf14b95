#include "sample/formats/bmp.h"

#include "core/base/byte_writer.h"

#include <cassert>

namespace sample {

// "BM", u32 file size, u32 reserved, u32 pixel offset; then the information header: u32 its size, i32 width and
// height, u16 planes, u16 bits, u32 compression, u32 pixel bytes, i32 pixels per metre across and down, u32 colours
// used and important; then the colour table as blue, green, red and a spare byte; then the pixels.
Bytes writeBmp(const IndexedPicture& picture)
{
    constexpr std::uint32_t kFileHeaderSize = 14;
    constexpr std::uint32_t kInfoHeaderSize = 40;
    constexpr std::uint32_t kColorCount = 256;
    constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize + 4 * kColorCount;
    constexpr std::int32_t kPixelsPerMetre = 2835; // 72 a inch
    assert(picture.width % 4 == 0);
    const auto pixelBytes = std::uint32_t(picture.indices.size());

    ByteWriter out;
    out.chars("BM");
    out.u32(kPixelOffset + pixelBytes);
    out.u32(0);
    out.u32(kPixelOffset);
    out.u32(kInfoHeaderSize);
    out.i32(picture.width);
    out.i32(picture.height);
    out.u16(1);
    out.u16(8);
    out.u32(0); // Not compressed
    out.u32(pixelBytes);
    out.i32(kPixelsPerMetre);
    out.i32(kPixelsPerMetre);
    out.u32(kColorCount);
    out.u32(0);
    for (Color entry : picture.palette) {
        out.u8(std::uint8_t(blueOf(entry)));
        out.u8(std::uint8_t(greenOf(entry)));
        out.u8(std::uint8_t(redOf(entry)));
        out.u8(0);
    }
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x)
            out.u8(picture.at(x, y));
    return out.take();
}

} // namespace sample
