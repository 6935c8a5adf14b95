/*
 * Captures the viewport and encodes it as a run-length coded 24-bit PCX or TGA picture. A public
 * writer hands its encoder to save, which fills a Snapshot, lets the encoder build the whole file
 * in memory and only then writes it out. Both encoders work row by row and measure runs with the
 * same helper, so no run goes on from one row into the next.
 */
#include "mission/screenshot.h"

#include "core/base/byte_writer.h"
#include "core/base/format.h"
#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "core/input/command_switches.h"
#include "graphics/brelk/ghw.h"

#include <algorithm>

namespace {

constexpr int kLastNumber = 99998;
// Leaves the alpha byte out of comparisons, so pixels that differ only there still form one run. A
// plane byte lies wholly inside the mask.
constexpr std::uint32_t kColorBits = 0xFFFFFF;

constexpr std::size_t kPcxHeaderSize = 128;
// The low six bits beside the mark hold the count, hence the limit of 63.
constexpr std::uint8_t kPcxRunMark = 0xC0;
constexpr std::size_t kPcxLongestRun = 63;

constexpr std::uint8_t kTgaRunMark = 0x80;
constexpr std::size_t kTgaLongestPacket = 128;

using Row = std::span<const std::uint32_t>;

Row rowOf(const Snapshot& picture, int y)
{
    return Row(picture.pixels).subspan(std::size_t(y) * picture.width, picture.width);
}

// How many values at the start equal the first in their colour bits.
template <typename T>
std::size_t runLength(std::span<const T> values, std::size_t longest)
{
    // There must be at least one value, since the first is the measure for the rest.
    std::size_t length = 1;
    while (length < std::min(values.size(), longest) && ((values[length] ^ values[0]) & kColorBits) == 0)
        ++length;
    return length;
}

void writePcxHeader(ByteWriter& out, const Snapshot& picture, int bytesPerLine)
{
    constexpr std::uint8_t kMaker = 10, kVersion = 5, kRunLengthCoded = 1, kBitsPerPlane = 8, kPlanes = 3;
    constexpr std::uint16_t kDotsPerInch = 75, kColorPalette = 1;
    for (std::uint8_t field : {kMaker, kVersion, kRunLengthCoded, kBitsPerPlane})
        out.u8(field);
    // The edges are inclusive: a picture of 640 by 480 gives 0, 0, 639, 479.
    for (int edge : {0, 0, picture.width - 1, picture.height - 1})
        out.u16(edge);
    out.u16(kDotsPerInch);
    out.u16(kDotsPerInch);
    for (int grey = 15; grey >= 0; --grey)
        for (int channel = 0; channel < 3; ++channel)
            out.u8(grey);
    out.zeros(1);
    out.u8(kPlanes);
    out.u16(bytesPerLine);
    out.u16(kColorPalette);
    out.padTo(kPcxHeaderSize);
}

void writePcxRuns(ByteWriter& out, std::span<const std::uint8_t> planes)
{
    while (!planes.empty()) {
        const std::size_t run = runLength(planes, kPcxLongestRun);
        // A byte of 0xC0 or more would read as a count, so even a single one gets a count before
        // it: 0xC5 alone becomes 0xC1 0xC5, while a single 0x20 stays one byte.
        if (run > 1 || planes[0] >= kPcxRunMark)
            out.u8(kPcxRunMark | run);
        out.u8(planes[0]);
        planes = planes.subspan(run);
    }
}

void writeTgaHeader(ByteWriter& out, const Snapshot& picture)
{
    constexpr std::uint8_t kRunLengthTrueColor = 10, kBitsPerPixel = 24;
    out.zeros(2);
    out.u8(kRunLengthTrueColor);
    out.zeros(9); // No colour map, and the origin at (0, 0).
    out.u16(picture.width);
    out.u16(picture.height);
    out.u8(kBitsPerPixel);
    out.zeros(1);
}

// Up to where the next run starts.
std::size_t rawLength(Row row)
{
    // The caller has ruled out a run at the start. Each further pixel joins unless it equals its
    // successor: A B C C gives 2.
    std::size_t length = 1;
    while (length < std::min(row.size(), kTgaLongestPacket) && runLength(row.subspan(length), 2) == 1)
        ++length;
    return length;
}

void writeTgaPackets(ByteWriter& out, Row row)
{
    while (!row.empty()) {
        const std::size_t run = runLength(row, kTgaLongestPacket);
        const std::size_t length = run > 1 ? run : rawLength(row);
        // A A A B C becomes 0x82 and A once, then 0x01 and B, C.
        out.u8((run > 1 ? kTgaRunMark : 0) | (length - 1));
        for (std::uint32_t pixel : row.first(run > 1 ? 1 : length))
            for (int shift : {0, 8, 16})
                out.u8(pixel >> shift);
        row = row.subspan(length);
    }
}

bool save(std::string_view fileName, Bytes (*encode)(const Snapshot&))
{
    const GhwRect viewport = Ghw.GetViewport();
    Snapshot picture{viewport.width(), viewport.height()};
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    // The && keeps a failed capture from touching the file.
    return Ghw.TakeSnapshot(&viewport, picture.pixels) == GhwResult::Ok && file_Save(fileName, encode(picture));
}

} // namespace

void screenshot_Take()
{
    const bool tga = cmd_Switches.captureQuality;
    // The search ends at the first free name whether or not the write succeeds. With all names
    // taken, nothing is written.
    for (int number = 0; number <= kLastNumber; ++number) {
        const std::string name = str_Format(tga ? "SS%0.5d.tga" : "SS%0.5d.pcx", number);
        if (!file_LooseExists(name)) {
            (tga ? screenshot_WriteTGA : screenshot_WritePCX)(name);
            return;
        }
    }
}

bool screenshot_WritePCX(std::string_view fileName)
{
    return save(fileName, screenshot_EncodePCX);
}

bool screenshot_WriteTGA(std::string_view fileName)
{
    return save(str_SetExtension(fileName, "tga"), screenshot_EncodeTGA);
}

// Each row is a red, a green and a blue plane of an even length, coded as one.
Bytes screenshot_EncodePCX(const Snapshot& picture)
{
    const int bytesPerLine = picture.width + picture.width % 2;
    ByteWriter out;
    writePcxHeader(out, picture, bytesPerLine);
    // The planes start as zeros and the loop skips the pad byte, so with a width of 5 the sixth
    // byte of each plane stays 0.
    std::vector<std::uint8_t> planes(3 * bytesPerLine);
    for (int y = 0; y < picture.height; ++y) {
        const Row row = rowOf(picture, y);
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < picture.width; ++x)
                planes[plane * bytesPerLine + x] = std::uint8_t(row[x] >> (16 - 8 * plane));
        writePcxRuns(out, planes);
    }
    return out.take();
}

Bytes screenshot_EncodeTGA(const Snapshot& picture)
{
    ByteWriter out;
    writeTgaHeader(out, picture);
    // An origin of (0, 0) with a zero descriptor means bottom left, so the bottom row goes first.
    for (int y = picture.height - 1; y >= 0; --y)
        writeTgaPackets(out, rowOf(picture, y));
    return out.take();
}
