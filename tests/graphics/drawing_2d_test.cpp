/*
 * Checks the 2D layer by drawing whole frames and measuring what was lit: shapes and clipping,
 * text and wrapping, skinned boxes, and a sheet that combines them. Most tests reduce a frame to
 * the extent of its non-black pixels or to a count of one colour, so expected values are exact
 * pixel positions. Fonts and skins are written as files first and then loaded through the game's
 * own loaders. Some calls take real pixels and others coordinates on a virtual 1024 x 768 screen,
 * which the expected numbers take into account.
 */
#include "core/base/format.h"
#include "graphics/box_skin.h"
#include "graphics/brelk/ghw.h"
#include "graphics/hud2d.h"
#include "graphics/image_file.h"
#include "sample/formats/font.h"
#include "sample/formats/tga.h"
#include "tests/support/game_files.h"
#include "tests/support/graphics_system.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;

// Every letter is a block of 8 x 10 pixels, and the space is as wide.
FontHandle blockFont()
{
    // The page is solid white, so a glyph is a full rectangle and its lit pixels can be counted:
    // 80 for a letter. The caller frees the font.
    FontData font{.spacing = 1, .pages = {FontPage(kFontPagePixels, 0xFFFFFFFF)}};
    font.glyphs.fill({0, 0, 0, 8.0f / kFontPageSide, 10.0f / kFontPageSide});
    writeFile("block.fnt", sample::writeFont(font));
    FontHandle handle;
    EXPECT_TRUE(text_LoadFont("block.fnt", handle));
    return handle;
}

// The smallest rectangle round everything that is not black, as "x1 y1 x2 y2" with both corners inside.
std::string extentOf(const Frame& frame)
{
    // The start values are inside out, so the first lit pixel sets all four, and x2 stays -1 when
    // the frame is black.
    int x1 = frame.width, y1 = frame.height, x2 = -1, y2 = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // Alpha is masked off, since an opaque black pixel is not zero.
            if (frame.at(x, y) & 0xFFFFFF) {
                x1 = std::min(x1, x), x2 = std::max(x2, x);
                y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
        }
    }
    return x2 < 0 ? "nothing" : str_Format("%d %d %d %d", x1, y1, x2, y2);
}

TEST(VirtualScreen, ConvertsBothWays)
{
    const Screen2D screen{800, 600};
    int x = 512, y = 384;
    hud2d_ToScreen(screen, x, y);
    // 512 * 800 / 1024 = 400 and 384 * 600 / 768 = 300. The way back truncates: 799 * 1024 / 800 =
    // 1022.72 gives 1022.
    EXPECT_EQ(std::pair(x, y), std::pair(400, 300));
    x = 799, y = 599;
    hud2d_FromScreen(screen, x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(1022, 766));
}

TEST(Hud2d, ShapesCoverTheirPixelsAndStopAtTheClipRectangle)
{
    GraphicsSystem graphics(640, 480);
    Screen2D& screen = hud2d_Screen;
    Frame frame = graphics.draw([&] { hud2d_DrawFilledBox(screen, 10, 20, 30, 25, kRed, kGreen); });
    EXPECT_EQ(extentOf(frame), "10 20 30 25");
    // Both corners belong to the box, so it is 21 x 6 pixels, and a border one pixel wide leaves
    // 19 x 4 for the filling.
    EXPECT_EQ(countColor(frame, kGreen), 19 * 4);
    EXPECT_EQ(countColor(frame, kRed), 21 * 6 - 19 * 4);

    EXPECT_EQ(extentOf(graphics.draw([&] { hud2d_DrawCircle(screen, {50, 50, 20, kRed, kGreen}); })), "30 30 70 70");
    // These are virtual coordinates: 800 * 640 / 1024 = 500 and 640 * 480 / 768 = 400. The end
    // lies far off the screen, and the last lit pixel is 638.
    EXPECT_EQ(extentOf(graphics.draw([&] { hud2d_DrawLinePrim(screen, 800, 640, 2000, 640, kRed); })),
              "500 400 638 400");
    // The separate alpha of 128 applies, not the 0xFF in kRed, so red over black comes to 0x80.
    EXPECT_TRUE(isColor(graphics.draw([&] { hud2d_DrawLineList(screen, 0, 5, 9, 5, kRed, 128); }).at(4, 5), 0x800000));

    hud2d_SetClip(screen, 100, 100, 200, 200);
    // On this line y is x + 50, so it enters at 100, 150 and leaves near 150, 200. With ends this
    // far away the products in a clipping formula do not fit in 32 bits.
    EXPECT_EQ(extentOf(graphics.draw([&] { hud2d_DrawLine(screen, 0, 50, 2000000, 2000050, kRed); })),
              "100 150 149 199");
    // The line's bounding box overlaps the clip rectangle, but x + y is 150 along it and at least
    // 200 inside, so it must be clipped away completely.
    EXPECT_EQ(extentOf(graphics.draw([&] { hud2d_DrawLine(screen, 0, 150, 150, 0, kRed); })), "nothing");
}

TEST(Text, IsAlignedToThePixelInItsFullColour)
{
    GraphicsSystem graphics(640, 480);
    FontHandle font = blockFont();
    // The colour's top byte is 0, yet the text must come out opaque. Three letters of 80 pixels in
    // the exact colour show that no edge was blended.
    const Frame frame = graphics.draw([&] { text_DrawLeft(font, 100, 50, "abc", 0x00FE8040); });
    EXPECT_EQ(extentOf(frame), "100 50 123 59");
    EXPECT_EQ(countColor(frame, 0xFE8040), 240);
    // 512, 384 is pixel 320, 240 here, and right alignment puts the 16 pixels of "ab" before it.
    EXPECT_EQ(
        extentOf(graphics.draw([&] { hud2d_DrawText(hud2d_Screen, 512, 384, "ab", font, kRed, Hud2dAlign::Right); })),
        "304 240 319 249");

    text_FreeFont(font);
    // A failed load leaves a handle that still can be measured and drawn with, giving width 0 and
    // no pixels.
    EXPECT_FALSE(text_LoadFont("absent.fnt", font));
    EXPECT_EQ(text_GetWidth("abc", font), 0);
    EXPECT_EQ(extentOf(graphics.draw([&] { text_DrawCentered(font, 9, 9, "abc", kRed); })), "nothing");
}

TEST(Text, WrapsAtSpacesAndPagesThroughABox)
{
    GraphicsSystem graphics(640, 480);
    FontHandle font = blockFont();
    std::string words = "four four four";
    EXPECT_EQ(text_CountWrappedLines(font, words, 95, 0), 2);
    // Two words take 72 pixels and three take 112, more than 95, so the second space is
    // overwritten with a zero. The length of 14 is needed for the string to reach past that zero.
    EXPECT_EQ(words, std::string("four four\0four", 14));
    words = "unbreakable";
    // With no space to break at, the word stays on one line although it is 88 pixels wide.
    EXPECT_EQ(text_CountWrappedLines(font, words, 20, 0), 1);

    int next = 0;
    const auto page = [&](int x, int firstLine) {
        return extentOf(graphics.draw([&] {
            // The box has room for two rows of 10. The text wraps to "aa bb", "ccc" and "d", so
            // the first page returns 2 as the line to go on with, and the second returns 0 because
            // nothing is left.
            next = text_DrawWrapped("aa bb ccc\r\nd", font, x, 10, x + 50, 30, TextWrapMode::Left, kRed, firstLine);
        }));
    };
    EXPECT_EQ(page(10, 0), "10 10 49 29");
    EXPECT_EQ(next, 2);
    EXPECT_EQ(page(10, 2), "10 10 17 19");
    EXPECT_EQ(next, 0);
    EXPECT_EQ(page(0, 0), "nothing");
    text_FreeFont(font);
}

TEST(BoxSkin, EachCellLandsInItsPlace)
{
    // The 4 x 4 cells of 32 pixels get a colour each, so a probed pixel tells which cell was drawn
    // there.
    const auto cellColor = [](int column, int row) { return sample::rgba(40 + 60 * column, 40 + 60 * row, 0); };
    writeFile("cells.tga", sample::writeTga(sample::Picture::generate(
                               128, 128, [&](float u, float v) { return cellColor(int(u * 4), int(v * 4)); })));
    writeFile("grey.tga", sample::writeTga(sample::Picture(8, 8, 0xFF808080)));
    GraphicsSystem graphics(640, 480);
    BoxStyle* style = stdbox_AddStyle("stdbox");
    const auto drawBox = [&] { stdbox_DrawBox(stdbox_FindStyle("STDBOX"), {100, 100, 400, 300}, 50, 1); };

    stdbox_BuildStyle(style, "cells.tga", "absent.tga", "grey.tga");
    // Without its tile picture a style draws nothing, while the build below does without the third
    // picture. The same style can be built again.
    EXPECT_EQ(extentOf(graphics.draw(drawBox)), "nothing");

    stdbox_BuildStyle(style, "cells.tga", "grey.tga", "absent.tga");
    const Frame frame = graphics.draw(drawBox);
    EXPECT_EQ(extentOf(frame), "100 100 399 299");
    // Corner cells are 32 pixels wide. Along the top, row 3 of the picture comes first: its left
    // cell up to 131, its middle over the 50 pixels passed to the draw, its right cell up to 213.
    // Row 0 fills the rest, with the right corner from 400 - 32 = 368.
    const struct {
        int x, y, column, row;
    } probes[] = {{131, 100, 0, 3}, {160, 131, 1, 3}, {213, 100, 2, 3}, {300, 131, 1, 0},
                  {368, 100, 2, 0}, {100, 200, 0, 1}, {132, 132, 1, 1}, {399, 200, 2, 1},
                  {100, 299, 0, 2}, {250, 268, 1, 2}, {399, 299, 2, 2}};
    for (const auto& [x, y, column, row] : probes)
        EXPECT_TRUE(isColor(frame.at(x, y), cellColor(column, row))) << x << ", " << y;

    // There is room for eight styles, and repeated names take a place each.
    for (int added = 1; added < 8; ++added)
        EXPECT_TRUE(stdbox_AddStyle("more"));
    EXPECT_FALSE(stdbox_AddStyle("ninth"));
    stdbox_FreeAll();
    EXPECT_FALSE(stdbox_FindStyle("stdbox"));
}

using SampleSheet = testing::TestWithParam<int>;
INSTANTIATE_TEST_SUITE_P(, SampleSheet, testing::Values(640, 1024));

// The saved frame is for looking at; the picture in it must match its file pixel for pixel, also after a device loss.
TEST_P(SampleSheet, IsSharpAndSurvivesADeviceLoss)
{
    useSampleData();
    const int width = GetParam();
    GraphicsSystem graphics(width, width * 3 / 4);
    FontHandle font;
    ImageData picture;
    ASSERT_TRUE(text_LoadFont("arial14b.fnt", font));
    ASSERT_EQ(image_LoadTGA(picture, "mn_cursor.tga"), ImageResult::Ok);
    GImage image;
    image.BuildTiles(picture.pixels, picture.width, picture.height, COLOR_TEXTURE | kIgnoreDepth,
                     TextureFlag::NoMipmaps);
    BoxStyle* style = stdbox_AddStyle("stdbox");
    stdbox_BuildStyle(style, "border.tga", "boxtile.tga", "monogram.tga");

    const auto drawSheet = [&] {
        const Screen2D& screen = hud2d_Screen;
        stdbox_DrawBox(style, {40, 40, width - 40, 300}, 0, float(width) / 2048);
        stdbox_DrawBox(style, {40, 320, 300, 440}, 80, float(width) / 2048);
        text_DrawWrapped(
            "Cross the river at the ford, silence the radar on the ridge and hold the landing zone until the gunship arrives.",
            font, 60, 60, 360, 200, TextWrapMode::Left, 0xFFFFFF, 0);
        image.DrawStretched({400, 60, 400 + picture.width, 60 + picture.height}, 0xFFFFFFFF);
        for (int x = 80; const auto marker :
                         {hud2d_DrawDiamond, hud2d_DrawOctagon, hud2d_DrawTriangle, hud2d_DrawPlus, hud2d_DrawCross}) {
            marker(screen, x, 220, 12, kGreen);
            x += 40;
        }
        hud2d_DrawCircle(screen, {320, 220, 24, 0xFFFFFFFF, 0xFF306090});
    };
    const Frame frame = graphics.draw(drawSheet, 0xFF6A8444);
    saveFrame(frame, str_Format("sheet_2d_%d", width));
    // The picture is drawn at its own size, so pixel i of the file lands at column i % width and
    // row i / width, and no tolerance is allowed.
    for (int i = 0; i < picture.width * picture.height; ++i)
        ASSERT_TRUE(
            isColor(frame.at(400 + i % picture.width, 60 + i / picture.width), picture.pixels[std::size_t(i)], 0));

    Ghw.GetDevice()->forceLoss();
    // Restoring may take several checks, so this polls until the device is back. The sheet is then
    // drawn with the same objects, none of them loaded again.
    while (Ghw.CheckDevice() != GhwResult::Ok) {
    }
    EXPECT_EQ(countDifferences(graphics.draw(drawSheet, 0xFF6A8444), frame), 0);
    stdbox_FreeAll();
    text_FreeFont(font);
}

} // namespace
