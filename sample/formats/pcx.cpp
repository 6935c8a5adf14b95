/*
 * Writes pictures as run-length encoded PCX files. Both writers send a 128-byte header, then
 * encode row by row, so no run crosses a row or a plane. A true-colour row is three lines, all its
 * reds, then greens, then blues; an indexed row is one line, and the palette follows the last.
 */
#include "sample/formats/pcx.h"

#include "core/base/byte_writer.h"

namespace sample {
namespace {

constexpr std::size_t kPlanesOffset = 65;
constexpr std::size_t kHeaderSize = 128;
constexpr std::uint8_t kRunMark = 0xC0;
// The length takes the six bits below the mark, so 63 is the most that fits.
constexpr int kLongestRun = 63;
constexpr std::uint8_t kPaletteMark = 0x0C;

// Lines are padded to an even length.
int lineBytes(int width)
{
    return width + width % 2;
}

void writeHeader(ByteWriter& out, int width, int height, std::uint8_t planes)
{
    out.chars("\x0A\x05\x01\x08"); // Version 5, run-length encoded, 8 bits a plane
    out.u16(0);
    out.u16(0);
    out.u16(std::uint16_t(width - 1));
    out.u16(std::uint16_t(height - 1));
    out.padTo(kPlanesOffset);
    out.u8(planes);
    out.u16(std::uint16_t(lineBytes(width)));
    out.padTo(kHeaderSize);
}

template <class ValueAt>
void writeLine(ByteWriter& out, int width, ValueAt valueAt)
{
    const auto padded = [&](int x) { return std::uint8_t(x < width ? valueAt(x) : 0); };
    for (int x = 0; x < lineBytes(width);) {
        const std::uint8_t value = padded(x);
        int run = 1;
        while (run < kLongestRun && x + run < lineBytes(width) && padded(x + run) == value)
            ++run;
        // A byte with its top two bits set reads as a run length, so a lone 200 is written as C1
        // C8, while 5 5 5 becomes C3 05.
        if (run > 1 || value >= kRunMark)
            out.u8(std::uint8_t(kRunMark + run));
        out.u8(value);
        x += run;
    }
}

} // namespace

Bytes writePcx(const Picture& picture)
{
    ByteWriter out;
    writeHeader(out, picture.width(), picture.height(), 3);
    for (int y = 0; y < picture.height(); ++y)
        for (auto plane : {redOf, greenOf, blueOf})
            writeLine(out, picture.width(), [&](int x) { return plane(picture.at(x, y)); });
    return out.take();
}

Bytes writePcx(const IndexedPicture& picture)
{
    ByteWriter out;
    writeHeader(out, picture.width, picture.height, 1);
    for (int y = 0; y < picture.height; ++y)
        writeLine(out, picture.width, [&](int x) { return picture.at(x, y); });
    // Readers look for this mark 769 bytes before the end, which takes a palette of 256 entries
    // and nothing after it.
    out.u8(kPaletteMark);
    for (Color entry : picture.palette)
        for (auto channel : {redOf, greenOf, blueOf})
            out.u8(std::uint8_t(channel(entry)));
    return out.take();
}

} // namespace sample
