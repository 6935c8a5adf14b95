/*
 * Writes a font as a 32-byte header, one 20-byte record per glyph (its page and four edges), then
 * the texels, page after page.
 */
#include "sample/formats/font.h"

#include "core/base/byte_writer.h"

namespace sample {

Bytes writeFont(const FontData& font)
{
    constexpr std::size_t kHeaderSize = 32;
    ByteWriter out;
    out.chars("FNT0");
    out.u32(font.design);
    out.u32(std::uint32_t(font.pages.size()));
    out.i32(font.spacing);
    out.padTo(kHeaderSize);
    // The header gives the page count but no glyph count.
    for (const FontGlyph& glyph : font.glyphs) {
        out.u32(glyph.page);
        for (const float coordinate : {glyph.left, glyph.top, glyph.right, glyph.bottom})
            out.f32(coordinate);
    }
    for (const FontPage& page : font.pages) {
        for (const std::uint32_t texel : page)
            out.u32(texel);
    }
    return out.take();
}

} // namespace sample
