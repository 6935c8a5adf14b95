#include "graphics/brelk/font_file.h"

#include "core/base/byte_reader.h"

#include <cmath>

namespace {

constexpr std::size_t kReservedBytes = 16;

// Records of unused characters can hold anything, so a glyph that is nowhere near its page is emptied, not refused.
FontGlyph readGlyph(ByteReader& in)
{
    constexpr float kFarOffPage = 16;
    const FontGlyph glyph{in.u32(), in.f32(), in.f32(), in.f32(), in.f32()};
    for (const float coordinate : {glyph.left, glyph.top, glyph.right, glyph.bottom}) {
        if (!(std::abs(coordinate) < kFarOffPage))
            return {};
    }
    return glyph;
}

} // namespace

// "FNT0", u32 design, u32 page count, i32 spacing, 16 reserved bytes,
// for each character from 32 to 255 { u32 page, f32 left, top, right, bottom },
// for each page { 256 rows of 256 u32 colours }.
std::optional<FontData> brelk_ReadFontFile(ByteSpan file)
{
    ByteReader in(file);
    if (!in.matches("FNT0"))
        return std::nullopt;

    FontData font;
    font.design = in.u32();
    const std::uint32_t pageCount = in.u32();
    font.spacing = in.i32();
    in.skip(kReservedBytes);
    for (FontGlyph& glyph : font.glyphs)
        glyph = readGlyph(in);
    if (!in.ok() || font.design == 0 || pageCount > kMaxFontPages ||
        !in.holds(pageCount, kFontPagePixels * sizeof(std::uint32_t)))
        return std::nullopt;

    // Each page is filled as it is read: a blank page made first would be cleared for nothing, even for a file that
    // has no pages.
    font.pages.resize(pageCount);
    for (FontPage& page : font.pages) {
        page.reserve(kFontPagePixels);
        for (int texel = 0; texel < kFontPagePixels; ++texel)
            page.push_back(in.u32());
    }
    return font;
}
