/*
 * Draws the characters of an installed typeface onto large sheets and shrinks each sheet to a font
 * page. brelk_RasteriseFont places one cell after another, left to right and top to bottom, and
 * passes a full sheet to FinishPage before it starts a blank one. FinishPage thickens or outlines
 * the coverage at sheet size and halves it twice, which smooths the edges. Cell sizes and
 * positions stay multiples of four sheet pixels, so that each glyph box begins and ends on a page
 * texel.
 */
#include "graphics/brelk/font_raster.h"

#include "platform/fonts.h"

#include <algorithm>

namespace {

// Glyphs are drawn on a sheet four times the size of a page and filtered down.
constexpr int kSheetSide = 4 * kFontPageSide;
constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;
constexpr int kLastDrawnCharacter = 254;
constexpr int kHeavyPasses = 2;
constexpr int kOutlinePasses = 4;
// Takes back the 12 sheet pixels, three texels, that cellFor adds to the glyph box for an outline,
// so the outline does not push letters apart.
constexpr int kOutlineSpacing = -3;
constexpr std::uint8_t kFull = 255;

// One channel of a square image.
struct Plane {
    explicit Plane(int side, std::uint8_t fill = 0) : side(side), values(side * side, fill) {}

    std::uint8_t& at(int x, int y) { return values[y * side + x]; }
    // Reads one pixel to the right and one below, so x and y must stay under side - 1.
    int blockSum(int x, int y) const
    {
        const std::uint8_t* corner = &values[y * side + x];
        return corner[0] + corner[1] + corner[side] + corner[side + 1];
    }

    int side;
    std::vector<std::uint8_t> values;
};

// Fills each block of two by two pixels whose sum reaches 255. Four pixels of 64 add up to 256 and
// become solid, while two of 100 in an empty block stay as they are.
void GrowCoverage(Plane& plane, int passes)
{
    for (int pass = 0; pass < passes; ++pass) {
        // Sums come from the copy, so that pixels filled in this pass do not spread further until
        // the next one.
        const Plane before = plane;
        for (int y = 0; y < plane.side - 1; ++y) {
            for (int x = 0; x < plane.side - 1; ++x) {
                if (before.blockSum(x, y) >= kFull)
                    plane.at(x, y) = plane.at(x + 1, y) = plane.at(x, y + 1) = plane.at(x + 1, y + 1) = kFull;
            }
        }
    }
}

Plane HalvePage(const Plane& plane)
{
    Plane half(plane.side / 2);
    for (int y = 0; y < half.side; ++y) {
        for (int x = 0; x < half.side; ++x)
            half.at(x, y) = std::uint8_t(plane.blockSum(2 * x, 2 * y) / 4);
    }
    return half;
}

// Solid under the glyphs and half transparent in a band around them.
Plane outlineAlpha(const Plane& coverage)
{
    Plane alpha = coverage;
    GrowCoverage(alpha, kOutlinePasses);
    for (std::size_t i = 0; i < alpha.values.size(); ++i) {
        const bool grownOver = alpha.values[i] == kFull;
        // A faint pixel that no block filled becomes 0 here, although it had some coverage.
        alpha.values[i] = !grownOver ? 0 : coverage.values[i] != 0 ? kFull : kFull / 2;
    }
    return alpha;
}

FontPage FinishPage(Plane coverage, FontStyleFlags style)
{
    if (style.has(FontStyle::Heavy))
        GrowCoverage(coverage, kHeavyPasses);
    const bool outlined = style.has(FontStyle::Outline);
    const Plane alpha = HalvePage(HalvePage(outlined ? outlineAlpha(coverage) : coverage));
    const Plane grey = outlined ? HalvePage(HalvePage(coverage)) : Plane(kFontPageSide, kFull);

    FontPage page(kFontPagePixels);
    for (int i = 0; i < kFontPagePixels; ++i) {
        const std::uint32_t a = alpha.values[i];
        // Dividing by alpha keeps blending from darkening the edge twice: grey 64 under alpha 127
        // gives 64 * 255 / 127 = 128. The cap holds where grey exceeds alpha.
        const std::uint32_t level = a > 0 ? std::min<std::uint32_t>(kFull, grey.values[i] * kFull / a) : grey.values[i];
        page[i] = a << 24 | level * 0x010101;
    }
    return page;
}

// The room for one character on the sheet. The glyph box is the part of it that is drawn later.
struct Cell {
    int glyphWidth;
    int glyphHeight;
    int width;
    int height;
    int pad = 4;

    void grow(int glyphAcross, int glyphDown, int cellAcross, int cellDown)
    {
        glyphWidth += glyphAcross;
        glyphHeight += glyphDown;
        width += cellAcross;
        height += cellDown;
    }
};

// Rounds down to a multiple of four, as four sheet pixels make one texel: 15 becomes 12.
constexpr int wholeTexels(int sheetPixels)
{
    return sheetPixels & ~3;
}

Cell cellFor(int advance, int lineHeight, int size, FontStyleFlags style)
{
    // This is the advance rounded up to whole texels plus one texel, which the - 1 in the pen's
    // advance takes off again. An advance of 20 gives 24, six texels wide, and moves the pen by
    // five.
    const int glyphWidth = wholeTexels(advance + 7);
    const int glyphHeight = wholeTexels(lineHeight - 1);
    Cell cell{glyphWidth, glyphHeight, glyphWidth + 12, glyphHeight + 8};
    if (style.has(FontStyle::Italic))
        cell.grow(wholeTexels(size >> 3), 0, wholeTexels(size >> 2), 0);
    if (style.has(FontStyle::Heavy))
        cell.grow(4, 4, 8, 8);
    if (style.has(FontStyle::Outline)) {
        cell.grow(12, 8, 16, 8);
        cell.pad = 12;
    }
    return cell;
}

void drawGlyph(Plane& sheet, const platform::Glyph& glyph, int left, int top)
{
    for (int row = 0; row < glyph.height; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            const int x = left + glyph.left + column;
            const int y = top + glyph.top + row;
            // Pixels beyond the sheet are dropped. Where neighbours overlap, the stronger coverage
            // stays.
            if (x >= 0 && x < sheet.side && y >= 0 && y < sheet.side)
                sheet.at(x, y) = std::max(sheet.at(x, y), glyph.coverage[row * glyph.width + column]);
        }
    }
}

// Sheet and page cover the same 0 to 1 range, so pixel 256 of the sheet is 0.25, which is texel 64
// of the page.
constexpr float sheetCoordinate(int pixels)
{
    return float(pixels) / kSheetSide;
}

} // namespace

std::optional<FontData> brelk_RasteriseFont(std::string_view faceName, int pointSize, FontStyleFlags style)
{
    if (pointSize <= 0 || pointSize > kFontPageSide)
        return std::nullopt;
    // For 12 points this is 24, which makes 32 sheet pixels to the em and so 8 texels on the page.
    const int size = pointSize * 2;
    const auto face = platform::Typeface::open({
        .family = faceName,
        .pixelsPerEm = (size * kPixelsPerInch + kPointsPerInch / 2) / kPointsPerInch,
        .bold = style.has(FontStyle::Bold),
        .italic = style.has(FontStyle::Italic),
    });
    if (!face)
        return std::nullopt;

    FontData font;
    // For italics size >> 5 is the number of texels by which cellFor widens the glyph box: at size
    // 64 it adds 8 sheet pixels, and 2 texels come off here.
    font.spacing =
        (style.has(FontStyle::Outline) ? kOutlineSpacing : 0) - (style.has(FontStyle::Italic) ? size >> 5 : 0);
    Plane sheet(kSheetSide);
    int x = 0;
    int y = 0;
    for (int character = kFirstFontCharacter; character <= kLastDrawnCharacter; ++character) {
        if (!brelk_HasGlyph(std::uint8_t(character)))
            continue;
        const platform::Glyph glyph = face->glyph(std::uint8_t(character));
        const Cell cell = cellFor(glyph.advance, face->lineHeight(), size, style);
        if (x + cell.width > kSheetSide) {
            x = 0;
            // The cell height depends on the line height and style alone, so all rows are equally
            // high.
            y += cell.height;
        }
        if (y + cell.height > kSheetSide) {
            font.pages.push_back(FinishPage(sheet, style));
            // The character at hand still needs a sheet, so a full last page means failure.
            if (font.pages.size() == kMaxFontPages)
                return std::nullopt;
            sheet = Plane(kSheetSide);
            x = y = 0;
        }
        drawGlyph(sheet, glyph, x + cell.pad, y);
        // The number of finished pages is the index this sheet will get when it is pushed.
        font.glyphs[character - kFirstFontCharacter] = {std::uint32_t(font.pages.size()), sheetCoordinate(x),
                                                        sheetCoordinate(y), sheetCoordinate(x + cell.glyphWidth),
                                                        sheetCoordinate(y + cell.glyphHeight)};
        x += cell.width;
    }
    font.pages.push_back(FinishPage(sheet, style));
    return font;
}
