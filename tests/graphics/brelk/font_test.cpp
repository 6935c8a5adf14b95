/*
 * Checks the font file reader, the text measuring and drawing, and the rasteriser that makes fonts
 * from installed ones. A small font of solid blocks is built in memory, written out by the sample
 * writer and loaded into a GFont, so that widths and pixel counts can be worked out by hand. The
 * reader is also fed files assembled byte by byte, whole and damaged. The last test draws the
 * game's own font files and needs the sample data.
 */
#include "core/files/file.h"
#include "sample/formats/font.h"
#include "tests/graphics/brelk/drawing.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"

#include <algorithm>
#include <cmath>

namespace {

// The space is 4 x 8 and clear. 'A' is a solid 6 x 8 on page 0 and 'B' a solid 2 x 8 on page 1. A pixel lies between
// them.
FontData blockFont()
{
    // Glyph edges are fractions of a page's side, so positions in texels are scaled by this.
    constexpr float kTexel = 1.0f / kFontPageSide;
    FontData font{.spacing = 2};
    font.pages.assign(2, FontPage(kFontPagePixels));
    // Each entry holds the page, then the left, top, right and bottom edges. The table starts at
    // the space, hence the index of code - ' '. The space points at columns 16 to 20, which stay
    // clear.
    font.glyphs[0] = {0, 16 * kTexel, 0, 20 * kTexel, 8 * kTexel};
    font.glyphs['A' - ' '] = {0, 0, 0, 6 * kTexel, 8 * kTexel};
    font.glyphs['B' - ' '] = {1, 0, 0, 2 * kTexel, 8 * kTexel};
    for (int row = 0; row < 8; ++row) {
        std::fill_n(&font.pages[0][row * kFontPageSide], 6, kWhite);
        std::fill_n(&font.pages[1][row * kFontPageSide], 2, kRed);
    }
    return font;
}

Bytes fileByHand(std::string_view header, std::size_t size)
{
    // The header gives the design, the page count and the spacing, low byte first. The first glyph
    // follows 16 zero bytes; its right and bottom edges are 1/64 and 1/32, which is 4 and 8 texels
    // of a 256-texel page.
    Bytes file = bytesOf("FNT0") + hex(header) + Bytes(16) + hex("00000000 00000000 00000000 0000803C 0000003D");
    // Fills the rest with zeros up to the wanted size, so a case can end one byte short of a
    // boundary.
    file.resize(size);
    return file;
}

TEST(FontFile, IsReadAsLaidOut)
{
    // The pages start at byte 4512, and each takes 256 * 256 * 4 = 262144 bytes.
    Bytes file = fileByHand("90010000 01000000 FFFFFFFF", 4512 + 262144);
    // The third byte of the first pixel is its red, as the low byte comes first.
    file[4512 + 2] = std::byte{0xAB};
    const std::optional<FontData> font = brelk_ReadFontFile(file);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->design, 400u);
    EXPECT_EQ(font->spacing, -1);
    EXPECT_EQ(font->glyphs[0].widthInTexels(), 4);
    EXPECT_EQ(font->glyphs[0].heightInTexels(), 8);
    EXPECT_EQ(font->pages.at(0)[0], 0x00AB0000u);
}

TEST(FontFile, DamagedFilesLeaveTheFontEmpty)
{
    const struct {
        const char* why;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"another kind", bytesOf("FNT1") + Bytes(5000)},
        {"ends in the glyphs", fileByHand("20030000 00000000 00000000", 4511)},
        {"ends in a page", fileByHand("20030000 01000000 00000000", 4512 + 262143)},
        {"design 0", fileByHand("00000000 00000000 00000000", 4512)},
        {"17 pages", fileByHand("20030000 11000000 00000000", 4512 + 17 * 262144)},
    };
    for (const auto& [why, file] : cases) {
        GFont font;
        // A good font is loaded first, so a refused file has to clear the old pages and glyphs and
        // not just leave a new object empty.
        font.InitFromMemory(sample::writeFont(blockFont()));
        EXPECT_EQ(font.InitFromMemory(file), GhwResult::Failed) << why;
        EXPECT_EQ(font.pageCount(), 0) << why;
        EXPECT_EQ(font.MeasureText("AB"), GhwSize{}) << why;
    }
}

TEST(Font, MeasuresLinesAndScalesByItsDesign)
{
    FontData data = blockFont();
    GFont font;
    font.InitFromMemory(sample::writeFont(data));
    EXPECT_EQ(font.MeasureText(""), (GhwSize{0, 8}));
    // A glyph advances by its width plus one pixel: 7 for A, 5 for the tab, which counts as a
    // space, and 3 for B. The return and the code 0x7F add nothing, which makes 15.
    EXPECT_EQ(font.MeasureText("A\tB\r\x7F"), (GhwSize{15, 8}));
    // The widest line counts, here AA with 7 + 7 = 14, and each line adds 8 to the height.
    EXPECT_EQ(font.MeasureText("B\nAA"), (GhwSize{14, 16}));
    EXPECT_EQ(font.MeasureChar('\r'), GhwSize{});
    data.design = 400;
    font.InitFromMemory(sample::writeFont(data));
    // Design 400 doubles the 7 x 8 of the letter to 14 x 16.
    EXPECT_EQ(font.MeasureChar('A'), (GhwSize{14, 16}));
}

TEST(Font, DrawsEachTexelOnAPixel)
{
    TestGraphics graphics(512, 64);
    GFont font;
    font.InitFromMemory(sample::writeFont(blockFont()));
    const Frame frame = graphics.render(kBlack, [&] {
        font.DrawText(10, 0, kNeutral, "A B\r\nB");
        font.DrawText(100, 20, kNeutral, "AB", 1, 1, TextFlag::Centered);
        font.DrawText(100, 30, kNeutral, "A", 1, 1, TextFlag::RightAligned);
        font.DrawText(0, 40, kNeutral, std::string(70, 'A'));
    });
    // The strings hold 1 + 1 + 1 + 70 = 73 As of 6 x 8 texels and three Bs of 2 x 8. The black
    // count shows that no pixel was blended into some other colour.
    EXPECT_EQ(countColor(frame, kWhite), 73 * 48);
    EXPECT_EQ(countColor(frame, kRed), 3 * 16);
    EXPECT_EQ(countColor(frame, kBlack), 512 * 64 - 73 * 48 - 3 * 16);
    // Each point is a glyph's left edge, with black just before it. The centred AB is 10 wide and
    // starts at 100 - 5 = 95, the right-aligned A at 100 - 7 = 93, and the last of the 70 at 69 *
    // 7 = 483.
    for (const auto& [x, y] : {GhwPoint{10, 0}, {22, 0}, {10, 8}, {95, 20}, {102, 20}, {93, 30}, {483, 40}}) {
        EXPECT_FALSE(isColor(frame.at(x, y), kBlack)) << x << ", " << y;
        EXPECT_TRUE(isColor(frame.at(x - 1, y), kBlack)) << x << ", " << y;
    }
}

TEST(Font, ANewOneAtAnOldAddressHasItsOwnPages)
{
    TestGraphics graphics(32, 16);
    std::optional<GFont> font;
    for (const std::uint32_t ink : {kRed, kBlue}) {
        FontData data = blockFont();
        std::ranges::fill(data.pages[0], ink);
        // emplace destroys the old font and builds the new one in the same storage. Pages looked
        // up by the font's address would still show the first ink.
        font.emplace().InitFromMemory(sample::writeFont(data));
        EXPECT_EQ(countColor(graphics.render(kBlack, [&] { font->DrawText(2, 2, kNeutral, "A"); }), ink), 48);
    }
}

TEST(FontRaster, StylesChangeSpacingAndInk)
{
    const auto count = [](const FontData& font, std::uint32_t color) {
        return std::ranges::count(font.pages.at(0), color);
    };
    const FontData plain = brelk_RasteriseFont("Courier New", 20, {}).value();
    const FontData heavy = brelk_RasteriseFont("Courier New", 20, FontStyle::Heavy).value();
    const FontData outlined = brelk_RasteriseFont("Courier New", 20, {FontStyle::Outline, FontStyle::Italic}).value();
    EXPECT_EQ(plain.glyphs['i' - ' '].widthInTexels(), 9) << "0.6 of a 53-pixel em, padded and quartered";
    EXPECT_EQ(plain.glyphs['W' - ' '].widthInTexels(), 9);
    // A code without a glyph has no width.
    EXPECT_EQ(plain.glyphs[128 - ' '].widthInTexels(), 0);
    EXPECT_GT(count(heavy, kWhite), 2 * count(plain, kWhite));
    EXPECT_EQ(outlined.spacing, -4);
    EXPECT_GT(count(outlined, 0x7F000000), 100);

    // At this size the glyphs no longer fit on one page, so a late one must lie on a later page.
    EXPECT_GT(brelk_RasteriseFont("Arial", 48, {}).value().glyphs[254 - ' '].page, 0u);
    EXPECT_FALSE(brelk_RasteriseFont("Arial", 200, {})) << "more than sixteen pages";
}

TEST(Font, TheGamesFontsAreLegible)
{
    useSampleData();
    for (const GhwSize screen : {GhwSize{640, 480}, {1024, 768}}) {
        TestGraphics graphics(screen.width, screen.height);
        // The background's blue is 0x44 and the text is white, so an average above 0x48 means that
        // enough ink has reached the screen.
        graphics.beginFrame(0xFF6A8444);
        const auto width = float(screen.width);
        float y = 8;
        const auto show = [&](const GFont& font, float scale) {
            const std::string_view text = "Quick jump, Bravo 2: 1,470 m (W) \xC4\xE9\xDF_";
            font.DrawText(8, y, kNeutral, text, scale, scale);
            const int top = int(y);
            // The next line starts below this one's scaled height, so the averaged strip holds one
            // font only.
            y += std::ceil(float(font.MeasureText(text).height) * scale) + 6;
            return blueOf(averageColor(readFrame(), {8, top, 200, int(y)}));
        };
        for (const auto& [name, scale] : {std::pair{"arial12b.fnt", 1.0f},
                                          {"arial14b.fnt", 1},
                                          {"arial16b.fnt", 1},
                                          {"Serpen24.fnt", width / 800},
                                          {"Serpe36b.fnt", width / 800},
                                          {"couri20b.fnt", width / 640}}) {
            GFont font;
            ASSERT_EQ(font.InitFromMemory(file_LoadFileEx(name).bytes()), GhwResult::Ok) << name;
            EXPECT_GT(show(font, scale), 0x48) << name;
        }
        GFont installed;
        installed.InitFromWindowsFont("Courier New", 20, {FontStyle::Bold, FontStyle::Outline});
        // Drawn only for the saved picture; the returned average is not used.
        show(installed, width / 640);
        saveFrame(graphics.endFrame(), str_Format("fonts_%d", screen.width));
    }
}

} // namespace
