/*
 * Encodes a picture as a TGA file in plain true colour, run-length true colour or 8-bit palette
 * form. Both writers fill the header strictly by rising offset, share the routine for its last
 * fields, and then put out the pixels from the bottom row up. Run-length packing sees one row at a
 * time, so no packet crosses into the next row. The palette form gives empty bytes when the
 * picture does not fit it.
 */
#include "sample/formats/tga.h"

#include "core/base/byte_writer.h"

#include <algorithm>
#include <vector>

namespace sample {
namespace {

constexpr std::uint8_t kColourMapped = 1, kTrueColour = 2, kRunLength = 10;
constexpr std::size_t kMapOffset = 3;
constexpr std::size_t kSizeOffset = 12;
constexpr int kLongestPacket = 128;
constexpr std::uint8_t kRepeat = 0x80;
constexpr std::size_t kMostColours = 256;

void writeColour(ByteWriter& out, Color color, bool withAlpha)
{
    // The low 16 bits hold green above blue, so a little-endian word puts blue first. With red and
    // alpha after it, the order is the B, G, R, A that TGA expects.
    out.u16(std::uint16_t(color));
    out.u8(std::uint8_t(redOf(color)));
    if (withAlpha)
        out.u8(std::uint8_t(alphaOf(color)));
}

void writeSize(ByteWriter& out, const Picture& picture, int bits, int alphaBits)
{
    // Passes over the header fields the caller left out. Everything with a lower offset has to be
    // written by now.
    out.padTo(kSizeOffset);
    out.u16(std::uint16_t(picture.width()));
    out.u16(std::uint16_t(picture.height()));
    out.u8(std::uint8_t(bits));
    // The low four bits of this byte count the alpha bits. The bit for top row first stays clear,
    // so the rows must come bottom first.
    out.u8(std::uint8_t(alphaBits));
}

// A run of one colour becomes a repeat packet as soon as it is two long.
void writeRow(ByteWriter& out, const std::vector<Color>& row, bool withAlpha)
{
    std::size_t x = 0;
    while (x < row.size()) {
        std::size_t run = 1;
        while (x + run < row.size() && run < kLongestPacket && row[x + run] == row[x])
            ++run;
        if (run > 1) {
            // The low seven bits hold the length less one: a run of 128 gives 0x80 | 127 = 0xFF,
            // which is why no packet is longer.
            out.u8(std::uint8_t(kRepeat | (run - 1)));
            writeColour(out, row[x], withAlpha);
            x += run;
            continue;
        }
        // A literal stretch stops before a pixel that equals its successor, leaving that pair to a
        // repeat packet. A B B C becomes a literal A, a repeat of two B and a literal C. The row's
        // last pixel has no successor and is simply taken.
        std::size_t stretch = 1;
        while (x + stretch < row.size() && stretch < kLongestPacket &&
               (x + stretch + 1 == row.size() || row[x + stretch] != row[x + stretch + 1]))
            ++stretch;
        out.u8(std::uint8_t(stretch - 1));
        for (std::size_t i = 0; i < stretch; ++i)
            writeColour(out, row[x + i], withAlpha);
        x += stretch;
    }
}

std::vector<Color> rowOf(const Picture& picture, int y)
{
    std::vector<Color> row;
    for (int x = 0; x < picture.width(); ++x)
        row.push_back(picture.at(x, y));
    return row;
}

Bytes writeTrueColour(const Picture& picture, bool runLength)
{
    const bool withAlpha = !picture.opaque();
    ByteWriter out;
    out.u8(0); // No identifier
    out.u8(0); // No colour map
    out.u8(runLength ? kRunLength : kTrueColour);
    writeSize(out, picture, withAlpha ? 32 : 24, withAlpha ? 8 : 0);
    for (int y = picture.height() - 1; y >= 0; --y) {
        if (runLength) {
            writeRow(out, rowOf(picture, y), withAlpha);
            continue;
        }
        for (int x = 0; x < picture.width(); ++x)
            writeColour(out, picture.at(x, y), withAlpha);
    }
    return out.take();
}

Bytes writePalette(const Picture& picture)
{
    // Colours get their index in the order in which they first appear, from the top row down.
    std::vector<Color> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (std::ranges::find(colours, picture.at(x, y)) == colours.end())
                colours.push_back(picture.at(x, y));
    // The colour map has no alpha and an index is one byte, so see-through pixels or a 257th
    // colour rule this layout out.
    if (!picture.opaque() || colours.size() > kMostColours)
        return {};

    ByteWriter out;
    out.u8(0); // No identifier
    out.u8(1); // A colour map
    out.u8(kColourMapped);
    out.padTo(kMapOffset);
    out.u16(0); // From its first entry
    out.u16(std::uint16_t(colours.size()));
    out.u8(24);
    writeSize(out, picture, 8, 0);
    for (const Color colour : colours)
        writeColour(out, colour, false);
    // The scan above met each of these pixels, so the search succeeds and the index is at most
    // 255.
    for (int y = picture.height() - 1; y >= 0; --y)
        for (int x = 0; x < picture.width(); ++x)
            out.u8(std::uint8_t(std::ranges::find(colours, picture.at(x, y)) - colours.begin()));
    return out.take();
}

} // namespace

Bytes writeTga(const Picture& picture, TgaLayout layout)
{
    switch (layout) {
    case TgaLayout::RunLength: return writeTrueColour(picture, true);
    case TgaLayout::Palette: return writePalette(picture);
    default: return writeTrueColour(picture, false);
    }
}

} // namespace sample
