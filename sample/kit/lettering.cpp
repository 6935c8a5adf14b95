/*
 * Draws single-byte text into pictures with an installed typeface, and packs the same letters into
 * the square pages of a bitmap font. Both paths meet in draw(), which stamps one glyph after
 * another and moves on by advance plus tracking. makeFont() has each character drawn into a cell
 * of its own, then lays the cells out in rows and notes where each one went. The typeface is
 * opened once by the constructor, and everything later depends on it.
 */
#include "sample/kit/lettering.h"

#include "platform/process.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

// Ink may reach this far beyond a letter's advance on either side.
constexpr int kOverhang = 1;
// Between the cells of a page, so that filtering never reads a neighbour.
constexpr int kGutter = 1;
constexpr Color kShadow = withAlpha(palette::kBlack, 0.75f);

void stamp(Picture& picture, const platform::Glyph& glyph, int x, int y, Color color)
{
    for (int row = 0; row < glyph.height; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            if (const std::uint8_t coverage = glyph.coverage[row * glyph.width + column])
                picture.blend(x + glyph.left + column, y + glyph.top + row, color, float(coverage) / 255);
        }
    }
}

// The cast comes before the division, so a part of a page stays a fraction: half the side gives
// 0.5.
float pageCoordinate(int texels)
{
    return float(texels) / kFontPageSide;
}

} // namespace

Lettering::Lettering(const LetterStyle& style)
    : style(style), face(platform::Typeface::open({style.family, style.size, style.bold, style.italic}))
{
    // The other methods use the face without a check, so construction must not finish without one.
    if (!face) {
        platform::printError("No font is installed; the game data needs the Liberation fonts.");
        platform::exitProcess(1);
    }
}

// Tracking goes between letters only, so the last one is taken off again: three letters of advance
// 10 with tracking 3 give 39 - 3 = 36. Empty text has no last letter and would otherwise come out
// as -3.
int Lettering::widthOf(std::string_view text) const
{
    int width = 0;
    for (const char character : text)
        width += face->glyph(std::uint8_t(character)).advance + style.tracking;
    return text.empty() ? 0 : width - style.tracking;
}

void Lettering::draw(Picture& picture, int x, int y, std::string_view text, Color color, Align align) const
{
    if (align != Align::Left)
        x -= align == Align::Centre ? widthOf(text) / 2 : widthOf(text);
    for (const char character : text) {
        const platform::Glyph glyph = face->glyph(std::uint8_t(character));
        // The shadow goes down first, so that the letter covers it where they overlap.
        if (style.shadow)
            stamp(picture, glyph, x + 1, y + 1, kShadow);
        stamp(picture, glyph, x, y, color);
        x += glyph.advance + style.tracking;
    }
}

// The pen starts one pixel in, so ink that reaches left of the origin still lands in the cell. An
// advance of 9 gives a cell 11 wide.
Picture Lettering::fontCell(std::uint8_t character) const
{
    const char letter = char(character);
    Picture cell(face->glyph(character).advance + 2 * kOverhang, lineHeight());
    draw(cell, kOverhang, 0, {&letter, 1}, palette::kWhite);
    return cell;
}

FontData Lettering::makeFont(std::uint32_t design) const
{
    // Filtering mixes in the colour of clear texels, so it is that of the letters' edge.
    const Color clear = withAlpha(style.shadow ? palette::kBlack : palette::kWhite, 0);
    // Cells are wider than their letters by both overhangs, and the spacing takes that back:
    // tracking 0 gives -1, tracking 3 gives 2.
    FontData font{.design = design, .spacing = 1 + style.tracking - 2 * kOverhang};
    font.pages.emplace_back(kFontPagePixels, clear);
    int x = 0;
    int y = 0;
    for (int index = 0; index < kFontGlyphCount; ++index) {
        const auto character = std::uint8_t(kFirstFontCharacter + index);
        // A skipped character leaves its entry at the default; the table is indexed by character,
        // not by cells placed.
        if (!brelk_HasGlyph(character))
            continue;
        const Picture cell = fontCell(character);
        if (x + cell.width() > kFontPageSide) {
            x = 0;
            y += cell.height() + kGutter;
        }
        // Only a new row moves y down, so x is already back at 0 when a page fills up.
        if (y + cell.height() > kFontPageSide) {
            font.pages.emplace_back(kFontPagePixels, clear);
            y = 0;
        }
        // Clear texels are not copied, so the page keeps its own clear colour around the letters.
        for (int row = 0; row < cell.height(); ++row) {
            for (int column = 0; column < cell.width(); ++column) {
                if (alphaOf(cell.at(column, row)) != 0)
                    font.pages.back()[(y + row) * kFontPageSide + x + column] = cell.at(column, row);
            }
        }
        font.glyphs[index] = {std::uint32_t(font.pages.size() - 1), pageCoordinate(x), pageCoordinate(y),
                              pageCoordinate(x + cell.width()), pageCoordinate(y + cell.height())};
        x += cell.width() + kGutter;
    }
    return font;
}

} // namespace sample
