/*
 * Checks images that are split into several textures, and the clipping of polygons on the
 * processor. The pictures have a pattern in which a shift of one pixel shows, and a drawn frame is
 * compared with its source pixel by pixel. GTexture::SetMaxSize sets the tile size and must be
 * called before the tiles are built. The clipping test draws nothing and works on plain arrays of
 * vertices and indices.
 */
#include "graphics/brelk/clip2d.h"
#include "tests/graphics/brelk/drawing.h"

namespace {

// No two neighbours are alike, so any shift or blur shows.
Frame pattern(int width, int height)
{
    Frame picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.at(x, y) = kBlack | (x * 70 & 0xFF) << 16 | (y * 90 & 0xFF) << 8 | (x + y) % 2 * 255;
    }
    return picture;
}

// A tile of one level is written straight from the picture's rows, one with smaller levels from a copy of the tile;
// either way the part of a tile beyond the picture is transparent black.
TEST(TiledImage, IsDrawnPixelForPixelAcrossItsTiles)
{
    TestGraphics graphics(300, 200);
    const Frame picture = pattern(300, 200);
    GTexture::SetMaxSize(128, 128);
    GImage image;
    for (const TextureFlags flags : {TextureFlags(TextureFlag::NoMipmaps), TextureFlags()}) {
        ASSERT_EQ(image.BuildTiles(picture.pixels, 300, 200, COLOR_TEXTURE, flags), GhwResult::Ok);
        // 300 x 200 in tiles of 128 makes 3 x 2. The count is the same on the second pass, so
        // building again releases the old tiles.
        EXPECT_EQ(GObject::LiveCount(GObjectType::Texture), 6);
        EXPECT_EQ(countDifferences(graphics.render(kBlack,
                                                   [&] {
                                                       image.DrawStretched({0, 0, 300, 200}, kWhite);
                                                   }),
                                   picture),
                  0);

        // Tile 5 is the last one and starts at (256, 128), so the picture's last pixel (299, 199)
        // lies at (43, 71) inside it.
        const GTexture* corner = GTexture::FindByName(str_Format("GIMG:%08X:%ld", image.serial(), std::size_t(5)));
        ASSERT_TRUE(corner);
        std::vector<std::uint32_t> texels(128 * 128);
        ASSERT_EQ(Ghw.GetTexturePixels(corner, texels), GhwResult::Ok);
        EXPECT_EQ(texels[71 * 128 + 43], picture.at(299, 199));
        EXPECT_EQ(texels[71 * 128 + 44], 0u) << "right of the picture";
        EXPECT_EQ(texels[72 * 128], 0u) << "below the picture";
    }

    GTexture::SetMaxSize(32, 32);
    // 10 x 7 tiles are too many. The refused build also drops the tiles from before, so nothing is
    // left to draw.
    EXPECT_EQ(image.BuildTiles(picture.pixels, 300, 200, COLOR_TEXTURE, {}), GhwResult::Failed) << "seventy tiles";
    EXPECT_EQ(GObject::LiveCount(GObjectType::Texture), 0);
    EXPECT_EQ(image.DrawStretched({0, 0, 1, 1}, kWhite), GhwResult::Failed);
}

// Bands of 48 rows meet the tiles' edges at 128 in the middle of a band.
TEST(TiledImage, TakesItsPictureABandOfRowsAtATime)
{
    TestGraphics graphics(300, 200);
    const Frame picture = pattern(300, 200);
    GTexture::SetMaxSize(128, 128);
    GImage image;
    ASSERT_EQ(image.BuildEmptyTiles(300, 200, COLOR_TEXTURE, TextureFlag::NoMipmaps), GhwResult::Ok);
    constexpr int kBand = 48;
    for (int top = 0; top < 200; top += kBand) {
        const auto band = std::span(picture.pixels).subspan(std::size_t(top) * 300);
        // The last band starts at row 192 and has only 200 - 192 = 8 rows.
        ASSERT_EQ(image.LoadRows(top, band.first(std::size_t(std::min(kBand, 200 - top)) * 300)), GhwResult::Ok);
    }
    EXPECT_EQ(countDifferences(graphics.render(kBlack,
                                               [&] {
                                                   image.DrawStretched({0, 0, 300, 200}, kWhite);
                                               }),
                               picture),
              0);
    // 190 + 20 rows would end at 210, beyond the 200 of the picture.
    EXPECT_EQ(image.LoadRows(190, std::span(picture.pixels).first(20 * 300)), GhwResult::Failed) << "past the bottom";

    ASSERT_EQ(image.BuildEmptyTiles(300, 200, COLOR_TEXTURE, {}), GhwResult::Ok);
    EXPECT_EQ(image.LoadRows(0, picture.pixels), GhwResult::Failed) << "tiles with smaller levels";
}

TEST(TiledImage, FramesAreDrawnWholeOrTurnedAndClipped)
{
    TestGraphics graphics(32, 32);
    const Frame strip = pattern(16, 48);
    GImage image;
    // 48 rows in frames of 16 make three frames, 0 to 2. NOCULL is needed because the turned quad
    // below has its corners in the opposite winding.
    image.InitFrames(strip.pixels, 16, 48, 16, COLOR_TEXTURE | NOCULL, TextureFlag::NoMipmaps);
    EXPECT_EQ(image.DrawFrame({}, kWhite, 3), GhwResult::BadArgument);
    EXPECT_EQ(image.DrawFrame({}, kWhite, -1), GhwResult::BadArgument);

    const Frame frame = graphics.render(kGreen, [&] {
        image.DrawFrame({0, 0, 16, 16}, kWhite, 2);
        brelk_SetClipRect({20, 18, 30, 28});
        // The corners go down the left side first, so the frame's columns run down the screen and
        // its rows run across. Pixel (21, 26) is 5 across and 10 down, which is column 10 of row 5
        // in frame 1, or row 16 + 5 = 21 of the strip.
        image.DrawClipped({{{16, 16}, {16, 32}, {32, 32}, {32, 16}}}, kWhite, 1);
    });
    EXPECT_TRUE(isColor(frame.at(5, 3), strip.at(5, 35)));
    EXPECT_TRUE(isColor(frame.at(21, 26), strip.at(10, 21)));
    EXPECT_TRUE(isColor(frame.at(28, 19), strip.at(3, 28)));
    // What is not green is the whole 16 x 16 frame and the 10 x 10 part of the turned one inside
    // the clip rectangle. The tolerance is 0, so only the untouched background counts.
    EXPECT_EQ(countColor(frame, kGreen, 0), 32 * 32 - 16 * 16 - 10 * 10);
}

TEST(TiledImage, OutlivesTheTexturesItWasMadeOf)
{
    TestGraphics graphics(8, 8);
    auto image = std::make_unique<GImage>();
    image->BuildTiles(std::vector(4, kRed), 2, 2, kTexturedOpaque, {});
    Ghw.DestroyAllObjects();
    EXPECT_FALSE(image->isBuilt());

    // This one may well get the address of the tile.
    const GTexture* bystander = plainTexture(kBlue);
    // The image may no longer release its tiles by address, or it would take the bystander with
    // it.
    image.reset();
    EXPECT_TRUE(GTexture::IsValid(bystander));
}

// The function appends new corners to the vertex array, raises the count and writes the resulting
// polygon as indices into fan. It returns the number of corners, with 0 for a triangle that lies
// wholly outside.
TEST(Clipping, TrianglesAreKeptDroppedOrCut)
{
    std::array<GhwScreenVertex, 16> vertices;
    std::array<std::uint16_t, kMaxClippedCorners> fan;
    int count = 0;
    const auto clip = [&](GhwScreenVertex a, GhwScreenVertex b, GhwScreenVertex c) {
        vertices = {a, b, c};
        count = 3;
        return brelk_ClipPolygon(vertices, count, {0, 1, 2}, fan);
    };
    brelk_SetClipRect({0, 0, 10, 10});
    // Corners on the rectangle's edge count as inside, so the triangle passes unchanged and no
    // vertex is added.
    EXPECT_EQ(clip({0, 0}, {10, 0}, {0, 10}), 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(clip({11, 0}, {20, 0}, {11, 10}), 0);
    EXPECT_EQ(clip({-10, -10}, {50, -10}, {-10, 50}), 4);
    // The triangle covers the whole rectangle, so the result is its four corners: 3 + 4 = 7.
    // Points from cuts in between do not stay in the array.
    EXPECT_EQ(count, 7);

    // The far end weighs a third of the near one, so half way across the screen is a quarter of the way along.
    ASSERT_EQ(clip({.x = 0, .rhw = 3}, {.x = 20, .u = 1}, {.y = 4, .rhw = 3}), 4);
    EXPECT_FLOAT_EQ(vertices[fan[1]].x, 10);
    // The far end adds 0.5 * 1 and the near end 0.5 * 3, so u is 0.5 / (0.5 + 1.5) = 0.25 and not
    // 0.5.
    EXPECT_FLOAT_EQ(vertices[fan[1]].u, 0.25f);
    EXPECT_EQ(brelk_ClipPolygon(vertices, count, {0, 1, 2}, fan), 4);
    // The count went in as 5 and stays there: the second call finds the two cuts on these edges
    // and adds none.
    EXPECT_EQ(count, 5) << "the same cuts are shared";
}

} // namespace
