/*
 * Turns font data into texture pages with a material each, and measures and draws text with them.
 * Both Init methods end in Adopt, which replaces the old pages and takes over the metrics, even
 * when loading failed. Measuring and drawing find glyphs through GlyphOf and move the pen by
 * AdvanceOf, so the two must skip the same characters or aligned text would shift. DrawText goes
 * through the whole text once for each page and hands that page's glyphs to a GlyphBatch.
 */
#include "graphics/brelk/font.h"

#include "core/base/fixed.h"
#include "core/base/format.h"
#include "graphics/brelk/ghw.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TextureFlags kPageFlags{TextureFlag::Clamp, TextureFlag::NoMipmaps, TextureFlag::NeedsAlpha};
constexpr std::size_t kMaxLineLength = 255;

// Collects the glyphs of one page and draws them a few dozen at a time.
class GlyphBatch {
public:
    GlyphBatch(GMaterial* material, MaterialCode flags, std::uint32_t color, float z)
        : material(material), flags(flags), color(color), z(z)
    {
    }

    void add(const FontGlyph& glyph, float x, float y, float width, float height)
    {
        // Pixel centres lie on whole numbers, so half a pixel back puts each texel on one.
        const GhwRectF box{x - 0.5f, y - 0.5f, x + width - 0.5f, y + height - 0.5f};
        const GhwScreenVertex topLeft = corner(box.x1, box.y1, glyph.left, glyph.top);
        const GhwScreenVertex topRight = corner(box.x2, box.y1, glyph.right, glyph.top);
        const GhwScreenVertex bottomLeft = corner(box.x1, box.y2, glyph.left, glyph.bottom);
        const GhwScreenVertex bottomRight = corner(box.x2, box.y2, glyph.right, glyph.bottom);
        // Two triangles with the same winding share the diagonal from top left to bottom right.
        for (const GhwScreenVertex& vertex : {bottomLeft, topLeft, bottomRight, topRight, bottomRight, topLeft})
            vertices[count++] = vertex;
        // The array holds 6 * 32 = 192 vertices and each glyph adds six, so the count meets the
        // size exactly and cannot step over it.
        if (count == vertices.size())
            flush();
    }

    // Must be called after the last add, as nothing else draws a batch that is partly filled.
    void flush()
    {
        if (count == 0)
            return;
        Ghw.SetMaterial(material, flags);
        Ghw.DrawPrimitives(gpu::Primitive::TriangleList, std::span(vertices).first(count));
        count = 0;
    }

private:
    GhwScreenVertex corner(float x, float y, float u, float v) const
    {
        return {.x = x, .y = y, .z = z, .diffuse = color, .specular = kUnfoggedSpecular, .u = u, .v = v};
    }

    static constexpr int kGlyphsPerDraw = 32;

    GMaterial* material;
    MaterialCode flags;
    std::uint32_t color;
    float z;
    std::array<GhwScreenVertex, 6 * kGlyphsPerDraw> vertices;
    std::size_t count = 0;
};

// Cuts the first line off the text: "ab\ncd" returns "ab" and leaves "cd". What a line has beyond
// kMaxLineLength is dropped, not carried over to the next line.
std::string_view takeLine(std::string_view& text)
{
    const std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return line.substr(0, kMaxLineLength);
}

// The share of a line's width that lies left of the given x.
float alignmentShare(TextFlags flags)
{
    // Centered wins when both flags are set.
    return flags.has(TextFlag::Centered) ? 0.5f : flags.has(TextFlag::RightAligned) ? 1.0f : 0.0f;
}

} // namespace

GhwResult GFont::InitFromMemory(ByteSpan file)
{
    std::optional<FontData> data = brelk_ReadFontFile(file);
    const GhwResult result = data ? GhwResult::Ok : GhwResult::Failed;
    // With spacing 1 an empty glyph advances by 0 + 1 - 1 = 0, so a font that failed to load
    // measures nothing.
    Adopt(std::move(data).value_or(FontData{.spacing = 1}), false);
    return result;
}

GhwResult GFont::InitFromWindowsFont(std::string_view faceName, int pointSize, FontStyleFlags style)
{
    std::optional<FontData> data = brelk_RasteriseFont(faceName, pointSize, style);
    const GhwResult result = data ? GhwResult::Ok : GhwResult::NoSuchFont;
    Adopt(std::move(data).value_or(FontData{.spacing = 1}), style.has(FontStyle::KeepPixels));
    return result;
}

void GFont::Adopt(FontData data, bool keepPixels)
{
    ReleasePages();
    glyphs = data.glyphs;
    spacing = data.spacing;
    // A design of 1600 gives 0.5, so two texels fall on one pixel.
    scale = float(kUnscaledFontDesign) / float(data.design);
    for (FontPage& pixels : data.pages) {
        // pageCount() grows with each page pushed below, which numbers the names 00, 01 and so on.
        const std::string name = str_Format("GFONT%8X:%02ld", serial(), pageCount());
        GTexture* texture = Ghw.CreateTexture(name, pixels, kFontPageSide, kFontPageSide, kPageFlags);
        GMaterial* material = Ghw.CreateMaterial(texture, kTexturedTranslucent);
        // The pixels may be moved away only now, after the texture has been made from them.
        pages.push_back({texture, material, keepPixels ? std::move(pixels) : FontPage()});
    }
}

void GFont::ReleasePages()
{
    for (const Page& page : pages) {
        Ghw.ReleaseMaterial(page.material);
        Ghw.ReleaseTexture(page.texture);
    }
    pages.clear();
}

const FontGlyph* GFont::GlyphOf(char character) const
{
    // Going through an unsigned byte keeps characters above 127 from turning negative: 0xE9 is 233
    // and finds entry 201. Codes below 32 other than the tab give null.
    const auto code = std::uint8_t(character == '\t' ? ' ' : character);
    return code >= kFirstFontCharacter ? &glyphs[code - kFirstFontCharacter] : nullptr;
}

GhwSize GFont::MeasureChar(char character) const
{
    const FontGlyph* glyph = GlyphOf(character);
    if (!glyph)
        return {};
    return {math_FloatToInt(std::floor(AdvanceOf(*glyph) * scale + 0.5f)), math_FloatToInt(LineHeight() * scale)};
}

// Gives the widest line and the summed line heights. Empty text still has the height of one line,
// and a line feed at the end adds another.
GhwSize GFont::MeasureText(std::string_view text) const
{
    float x = 0;
    float width = 0;
    float height = LineHeight();
    for (const char character : text) {
        if (character == '\n') {
            x = 0;
            height += LineHeight();
        } else if (character == '\t' || brelk_HasGlyph(character)) {
            x += AdvanceOf(*GlyphOf(character));
            width = std::max(width, x);
        }
    }
    return {math_FloatToInt(width * scale), math_FloatToInt(height * scale)};
}

GhwResult GFont::DrawText(float x, float y, std::uint32_t color, std::string_view text, float scaleX, float scaleY,
                          TextFlags flags, float z) const
{
    if (!Ghw.GetDevice())
        return GhwResult::Failed;
    const float texelWidth = scaleX * scale;
    const float texelHeight = scaleY * scale;
    const MaterialCode depthFlags = flags.has(TextFlag::DepthTested) ? NOWRITEDEPTH : kIgnoreDepth;

    // The text is laid out once for each page, so that each material is set once.
    for (std::uint32_t page = 0; page < pages.size(); ++page) {
        GlyphBatch batch(pages[page].material, depthFlags, color, z);
        float penY = y;
        for (std::string_view rest = text; !rest.empty(); penY += LineHeight() * texelHeight) {
            const std::string_view line = takeLine(rest);
            float penX = x - float(MeasureText(line).width) * scaleX * alignmentShare(flags);
            for (const char character : line) {
                if (character != '\t' && !brelk_HasGlyph(character))
                    continue;
                const FontGlyph& glyph = *GlyphOf(character);
                if (glyph.page == page)
                    batch.add(glyph, penX, penY, glyph.widthInTexels() * texelWidth,
                              glyph.heightInTexels() * texelHeight);
                // The pen moves for glyphs of other pages too, so each pass puts a character in
                // the same place. Rounding starts the next glyph on a whole pixel: from 10 an
                // advance of 7.3 leads to 17.
                penX = std::floor(penX + AdvanceOf(glyph) * texelWidth + 0.5f);
            }
        }
        batch.flush();
    }
    return GhwResult::Ok;
}
