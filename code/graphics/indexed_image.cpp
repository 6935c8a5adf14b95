/*
 * Reads PCX and BMP files as palette indices. pcx_LoadImage picks a reader by the file's first
 * bytes; the reader fills in the size, checks that the file is long enough and only then calls
 * allocatePixels, which works from the record's fields. Pixels come out top row first, and the
 * palette as red, green and blue whatever the file's order. A damaged file is logged and gives no
 * image; an unknown format gives none without a log entry.
 */
#include "graphics/indexed_image.h"

#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/file.h"
#include "platform/window.h"

#include <algorithm>
#include <cstring>

namespace {

bool allocatePixels(IndexedImage& image)
{
    if (image.width <= 0 || image.height <= 0)
        return false;
    // The division comes before the height, as in readBmp's rowSize, so that the two agree: 10
    // pixels at 4 bits take 5 bytes a row. A row of less than a byte makes the size 0 and fails.
    const std::int64_t size = std::int64_t(image.width) * image.pixelBits / 8 * image.height;
    if (size > kMainHeapSize) {
        platform::messageBox("No Mem", "Pcx loadimage");
        return false;
    }
    image.pixels.resize(std::size_t(size));
    return size > 0;
}

// The layout is drawn in image_file.cpp. Here runs go on across line ends, and a run of 0 is one pixel.
bool readPcx(ByteSpan file, IndexedImage& image)
{
    constexpr std::size_t kTopOffset = 6;
    constexpr std::size_t kLineBytesOffset = 66;
    constexpr std::size_t kHeaderSize = 128;
    constexpr std::uint8_t kRunMark = 0xC0;
    constexpr std::int64_t kLongestRun = 63;
    if (file.size() < kHeaderSize + image.palette.size())
        return false;

    // The palette is kept out of the reader, so that pixel runs cannot eat into it.
    ByteReader in(file.first(file.size() - image.palette.size()));
    in.seek(kTopOffset);
    const int top = in.u16();
    in.skip(2);
    image.height = in.u16() - top + 1;
    in.seek(kLineBytesOffset);
    image.width = in.u16();
    in.seek(kHeaderSize);
    // A run yields at most 63 pixels, so 320 by 200 cannot come from fewer than 1015 bytes. This
    // is asked first, to avoid making room for a size the file cannot fill.
    if (!in.holds(std::int64_t(image.width) * image.height / kLongestRun, 1) || !allocatePixels(image))
        return false;

    for (std::span<std::uint8_t> rest = image.pixels; !rest.empty() && in.ok();) {
        std::uint8_t value = in.u8();
        std::size_t count = 1;
        if (value >= kRunMark) {
            count = std::clamp<std::size_t>(value - kRunMark, 1, rest.size());
            value = in.u8();
        }
        std::ranges::fill(rest.first(count), value);
        rest = rest.subspan(count);
    }
    std::memcpy(image.palette.data(), file.last(image.palette.size()).data(), image.palette.size());
    return in.ok();
}

// BMP: i32 width and height at 18, u16 bits at 28, u32 colour count at 46 (0 is 256), the colours at 54 (blue, green,
// red, unused) and straight after them the rows, bottom first. Rows are taken to have no padding.
bool readBmp(ByteSpan file, IndexedImage& image)
{
    constexpr std::size_t kWidthOffset = 18;
    constexpr std::size_t kColorCountOffset = 46;
    constexpr std::size_t kColorsOffset = 54;
    constexpr std::uint32_t kMostColors = 256;

    ByteReader in(file);
    in.seek(kWidthOffset);
    image.width = in.i32();
    image.height = in.i32();
    in.skip(2);
    image.sourceBits = in.u16();
    image.pixelBits = std::min(image.sourceBits, 8);
    in.seek(kColorCountOffset);
    const std::uint32_t colorCount = in.u32();
    // More than 256 entries would overrun the palette's 768 bytes.
    if (colorCount > kMostColors)
        return false;
    image.colorCount = int(colorCount ? colorCount : kMostColors);

    in.seek(kColorsOffset);
    for (std::size_t entry = 0; entry < std::size_t(image.colorCount); ++entry) {
        // Turns the file's order round: entry 1 puts its blue at 5, green at 4 and red at 3.
        for (std::size_t channel : {2, 1, 0})
            image.palette[3 * entry + channel] = in.u8();
        in.skip(1);
    }

    const std::int64_t rowSize = std::int64_t(image.width) * image.pixelBits / 8;
    // All rows are known to be there after this, so the loop need not ask the reader again.
    if (rowSize <= 0 || !in.holds(image.height, std::size_t(rowSize)) || !allocatePixels(image))
        return false;
    for (int y = image.height - 1; y >= 0; --y)
        std::memcpy(image.pixels.data() + y * rowSize, in.bytes(std::size_t(rowSize)).data(), std::size_t(rowSize));
    return true;
}

} // namespace

IndexedFormat pcx_DetectFormat(ByteSpan file)
{
    if (ByteReader(file).matches("\x0A\x05\x01\x08"))
        return IndexedFormat::Pcx;
    return ByteReader(file).matches("BM") ? IndexedFormat::Bmp : IndexedFormat::Unknown;
}

std::optional<IndexedImage> pcx_LoadImage(std::string_view fileName)
{
    const HeapBytes file = file_LoadFileEx(fileName);
    const IndexedFormat format = pcx_DetectFormat(file.bytes());
    if (format == IndexedFormat::Unknown)
        return std::nullopt;

    IndexedImage image;
    if (format == IndexedFormat::Pcx ? readPcx(file.bytes(), image) : readBmp(file.bytes(), image))
        return image;
    errlog_Write(str_Format("Picture file %s is damaged", fileName));
    return std::nullopt;
}
