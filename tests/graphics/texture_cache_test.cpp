/*
 * Writes small single-colour pictures to files, loads them through the different texture loaders
 * and compares one texel of the result with a value worked out by hand. Loaded textures are kept
 * under a name and a count, so the order of loads and the counts passed matter within a test. A
 * fresh count is how a test gets a new load where an older texture would otherwise come back.
 */
#include "core/files/file.h"
#include "graphics/brelk/ghw.h"
#include "graphics/texture_cache.h"
#include "sample/formats/dds.h"
#include "sample/formats/pcx.h"
#include "sample/formats/tga.h"
#include "tests/support/game_files.h"
#include "tests/support/graphics_system.h"

namespace {

using sample::Picture;

class TextureCache : public testing::Test {
protected:
    TextureCache()
    {
        writeFile("paint.tga", sample::writeTga(Picture(4, 4, 0x4090501E)));
        writeFile("paint.pcx", sample::writePcx(Picture(4, 4, 0xFF90501E)));
        writeFile("grey.pcx", sample::writePcx(sample::toIndexed(Picture(4, 4, 0xFF306090))));
    }

    static std::uint32_t texel(const GTexture* texture, int index = 0)
    {
        // A failed load reads as 0, which no expected texel here equals, so it shows up as a
        // mismatch and not as a crash.
        if (!texture)
            return 0;
        std::vector<std::uint32_t> pixels(std::size_t(texture->width() * texture->height()));
        Ghw.GetTexturePixels(texture, pixels);
        return pixels[std::size_t(index)];
    }

    // Members are built before the constructor's body runs, so the device exists by the time the
    // files are written.
    GraphicsSystem graphics{64, 64};
};

TEST_F(TextureCache, EachLoaderConvertsForItsPurpose)
{
    EXPECT_EQ(texel(gsys_LoadTexture("paint.tga", 0, {})), 0x4090501Eu);
    // The colours double and stop at 255 while the alpha stays: 0x90 becomes 0xFF, 0x50 becomes
    // 0xA0 and 0x1E becomes 0x3C.
    EXPECT_EQ(texel(gsys_LoadTextureBright("paint.tga", 1, {})), 0x40FFA03Cu);
    EXPECT_EQ(texel(gsys_LoadTextureModel("paint.pcx", 0, {})), 0xFF90501Eu);
    EXPECT_EQ(texel(gsys_LoadTextureModel("paint.PCX", 0, {})), 0x1EFFFFFFu);
    EXPECT_EQ(texel(gsys_LoadTextureCA("paint.tga", 0, {})), 0x1EFFFFFFu);
    EXPECT_EQ(texel(gsys_LoadTextureCA("paint.tga", 1, kTextureInvertAlpha)), 0xE1FFFFFFu);
    EXPECT_EQ(texel(gsys_LoadTextureWithAlpha("paint.pcx", "grey.pcx", 0, {})), 0x5F90501Eu);
    EXPECT_EQ(texel(gsys_LoadTextureWithAlpha("paint.pcx", "absent.pcx", 0, {})), 0xFF90501Eu);
    EXPECT_EQ(texel(gsys_LoadTextureAC("paint.tga", "", 0, {})), 0xFF404040u);
    EXPECT_EQ(texel(gsys_LoadTextureAC("paint.pcx", "grey.pcx", 0, {})), 0xFF5F5F5Fu);
    EXPECT_EQ(texel(gsys_LoadTextureBump("paint.tga:2", 0, {}, 1)), 0x407F7FFFu);
    EXPECT_EQ(texel(gsys_LoadTextureBumpAlpha("paint.tga", "", 0, {}, 1)), 0x1E7F7FFFu);
}

TEST_F(TextureCache, ANormalLeansAwayFromHigherGroundAcrossTheEdge)
{
    Picture heights(4, 4, 0xFF000000);
    // Texel 0 has this height of 3 as its left neighbour across the edge. The slope is 3 * 0.5 / 2
    // = 0.75, and (0.75, 0, 1) scaled to length 1 is (0.6, 0, 0.8); 0.6 * 127.5 + 127.5 is 204.
    heights.at(3, 0) = 0xFF000003;
    writeFile("hill.tga", sample::writeTga(heights));
    const GTexture* normals = gsys_LoadTextureBump("hill.tga", 0, {}, 0.5f);
    EXPECT_EQ(texel(normals, 0) >> 16 & 0xFF, 204u); // The normal (0.6, 0, 0.8)
    EXPECT_EQ(texel(normals, 2) >> 16 & 0xF8, 48u);
    EXPECT_EQ(texel(normals, 7) >> 8 & 0xF8, 48u);
}

TEST_F(TextureCache, ANameAndCountLoadOnceAndAFailureIsNotRemembered)
{
    GTexture* bright = gsys_LoadTextureBright("paint.tga", 2, {});
    // The stored name carries the count plus one. It does not tell these two loaders apart, so the
    // plain load below returns the brightened texture.
    EXPECT_EQ(Ghw.FindTexture("paint.tga:3"), bright);
    EXPECT_EQ(gsys_LoadTexture("paint.tga", 2, {}), bright);
    EXPECT_NE(gsys_LoadTexture("paint.tga", 0, {}), bright);

    EXPECT_FALSE(gsys_LoadTexture("late.tga", 0, {}));
    writeFile("late.tga", sample::writeTga(Picture(2, 2)));
    EXPECT_TRUE(gsys_LoadTexture("late.tga", 0, {}));
}

TEST_F(TextureCache, ADdsFileWinsUnlessLooseFilesComeFirst)
{
    writeFile("paint.dds", sample::writeDds(Picture(8, 8, 0x88FF00FF), sample::DdsFormat::Dxt3));
    EXPECT_EQ(texel(gsys_LoadTexture("paint.tga", 0, {})), 0x88FF00FFu);
    EXPECT_EQ(texel(gsys_LoadTextureBumpAlpha("paint.tga", "", 0, {}, 1)), 0xFF7F7FFFu);
    EXPECT_FALSE(Ghw.FindTexture("DXTTEMP"));

    const LooseFirstScope looseFirst;
    // Count 1 avoids the texture that the first load stored under count 0.
    EXPECT_EQ(texel(gsys_LoadTexture("paint.tga", 1, {})), 0x4090501Eu);
}

} // namespace
