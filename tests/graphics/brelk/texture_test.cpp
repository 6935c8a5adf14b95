/*
 * Checks how textures are created, reduced, stored, found by name and sampled, mostly by reading
 * their pixels back from the device. The fixture supplies a 32 x 32 graphics set-up for each test,
 * and pixelsOf fetches one level of a texture through Ghw. The tests of addressing and of volumes
 * draw a frame instead, because those effects show only in sampling or in the count kept per
 * frame. Textures are registered in Ghw under their names, so a test that wants a new one must
 * release the old or choose another name.
 */
#include "graphics/brelk/volume_texture.h"
#include "sample/formats/dds.h"
#include "sample/formats/tga.h"
#include "tests/graphics/brelk/drawing.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"

namespace {

class Texture : public testing::Test {
protected:
    static std::vector<std::uint32_t> pixelsOf(const GTexture* texture, int level = 0)
    {
        // A side shrinks to no less than 1: level 3 of an 8 x 2 texture is 1 x 1, not 1 x 0.
        std::vector<std::uint32_t> pixels(std::max(texture->width() >> level, 1) *
                                          std::max(texture->height() >> level, 1));
        EXPECT_EQ(Ghw.GetTexturePixels(texture, pixels, level), GhwResult::Ok);
        return pixels;
    }

    TestGraphics graphics{32, 32};
};

TEST_F(Texture, FlagsAndLimitsSetTheSizeAndTheLevels)
{
    using enum TextureFlag;
    // With no flags the cases stop at four levels, or earlier once the short side is 4: 64 x 16
    // has 64 x 16, 32 x 8 and 16 x 4. A short side that starts below 4 gets the chain down to 1 x
    // 1. NoMipmaps wins over ThreeMipmaps and QuarterSize over HalfSize, and a side over the limit
    // halves both, which keeps the proportions.
    const struct {
        GhwSize size;
        TextureFlags flags;
        GhwSize stored;
        int levels;
    } cases[] = {
        {{256, 256}, {}, {256, 256}, 4},
        {{64, 16}, {}, {64, 16}, 3},
        {{4, 4}, {}, {4, 4}, 1},
        {{8, 2}, {}, {8, 2}, 4},
        {{64, 64}, ThreeMipmaps, {64, 64}, 3},
        {{64, 64}, {NoMipmaps, ThreeMipmaps}, {64, 64}, 1},
        {{64, 64}, {HalfSize, QuarterSize}, {16, 16}, 3},
        {{8, 1}, QuarterSize, {2, 1}, 2},
        {{4096, 64}, {}, {2048, 32}, 4},
    };
    for (const auto& [size, flags, stored, levels] : cases) {
        SCOPED_TRACE(str_Format("%d x %d, flags %X", size.width, size.height, flags.bits));
        GTexture* texture =
            Ghw.CreateTexture("t", std::vector(size.width * size.height, kRed), size.width, size.height, flags);
        EXPECT_EQ(texture->GetSize(), stored);
        ASSERT_EQ(texture->deviceTexture()->levelCount(), levels);
        EXPECT_EQ(pixelsOf(texture, levels - 1).back(), kRed);
        // Only the largest level is counted, at four bytes a pixel, and the textures of earlier
        // cases must be gone from the sum.
        EXPECT_EQ(Ghw.GetTextureMemoryStats(TextureStat::BytesHeld), stored.width * stored.height * 4);
        // Without this the next case would get this texture back, since the name is the same.
        Ghw.ReleaseTexture(texture);
    }
}

TEST_F(Texture, AReducedTextureHoldsTheMeanOfItsPixels)
{
    // Every channel's mean is rounded down: red 510 / 4, blue 255 / 4, alpha 765 / 4.
    GTexture* texture = Ghw.CreateTexture("t", std::vector{kRed, kRed, kBlue, 0u}, 2, 2, TextureFlag::HalfSize);
    EXPECT_EQ(pixelsOf(texture)[0], 0xBF7F003Fu);
    // New pixels come in the size given at creation, 2 x 2, and are reduced again: green 510 / 4
    // is 127, or 0x7F.
    Ghw.LoadTexturePixels(texture, std::vector{kGreen, kGreen, kBlack, kBlack});
    EXPECT_EQ(pixelsOf(texture)[0], 0xFF007F00u);
}

TEST_F(Texture, NewPixelsReachTheSmallerLevels)
{
    // The top left 2 x 2 block is red, red, blue and clear. A smaller level rounds each channel's mean to the nearest:
    // red (510 + 2) / 4, blue (255 + 2) / 4, alpha (765 + 2) / 4. The rest stays green.
    constexpr int kSide = 16;
    GTexture* texture = Ghw.CreateTexture("t", std::vector(kSide * kSide, kBlack), kSide, kSide, {});
    ASSERT_GT(texture->deviceTexture()->levelCount(), 1);
    std::vector pixels(kSide * kSide, kGreen);
    pixels[0] = pixels[1] = kRed;
    pixels[kSide] = kBlue;
    pixels[kSide + 1] = 0;
    Ghw.LoadTexturePixels(texture, pixels);
    const std::vector<std::uint32_t> level = pixelsOf(texture, 1);
    EXPECT_EQ(level[0], 0xBF800040u);
    EXPECT_EQ(level[1], kGreen);
    EXPECT_EQ(level.back(), kGreen);
}

TEST_F(Texture, TheNameIsTheKey)
{
    GTexture* first = Ghw.CreateTexture("rock", {}, 4, 4, {});
    // An existing name returns the existing texture, and the new size is ignored.
    EXPECT_EQ(Ghw.CreateTexture("rock", {}, 8, 8, {}), first);
    EXPECT_EQ(Ghw.FindTexture("ROCK"), nullptr);
    EXPECT_EQ(Ghw.ReleaseTexture(first), GhwResult::Ok);
    EXPECT_EQ(Ghw.ReleaseTexture(first), GhwResult::UnknownObject);
    EXPECT_EQ(Ghw.FindTexture("rock"), nullptr);
}

TEST_F(Texture, IndicesGoThroughThePaletteOrAGreyRamp)
{
    const std::uint8_t indices[] = {1, 0x80};
    std::vector palette(256, kBlue);
    palette[1] = 0x40FF8000;
    EXPECT_EQ(pixelsOf(Ghw.CreateTextureFromIndexed("a", indices, palette, 2, 1, {})),
              (std::vector{0x40FF8000u, kBlue}));
    // With no palette the index fills all four channels, alpha included.
    EXPECT_EQ(pixelsOf(Ghw.CreateTextureFromIndexed("b", indices, {}, 2, 1, {})),
              (std::vector{0x01010101u, 0x80808080u}));
}

TEST_F(Texture, PictureFilesAreDecodedOrRefused)
{
    sample::Picture picture(16, 16, kBlue);
    picture.fill({0, 0, 16, 8}, kRed);
    writeFile("flag.tga", sample::writeTga(picture));
    const GTexture* loose = Ghw.CreateTextureFromFile("flag.tga", {});
    EXPECT_EQ(pixelsOf(loose).front(), kRed);
    EXPECT_EQ(pixelsOf(loose).back(), kBlue);

    const GTexture* reduced = Ghw.CreateTextureFromMemory("reduced", sample::writeDds(picture),
                                                          {TextureFlag::KeepFileFormat, TextureFlag::HalfSize});
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(reduced->GetSize(), (GhwSize{8, 8}));
    EXPECT_EQ(pixelsOf(reduced).front(), kRed);

    // Damaged data gives null and leaves no entry under the name, while a missing file still gives
    // a texture object, only without a device texture.
    EXPECT_EQ(Ghw.CreateTextureFromMemory("damaged", bytesOf("DDS junk"), {}), nullptr);
    EXPECT_EQ(Ghw.FindTexture("damaged"), nullptr);
    EXPECT_EQ(Ghw.CreateTextureFromFile("missing.tga", {})->deviceTexture(), nullptr);
}

TEST_F(Texture, ItsFlagsChooseAddressingAndFilter)
{
    const auto beyondTheRightEdge = [&](const char* name, TextureFlags flags) {
        const GMaterial* material =
            Ghw.CreateMaterial(Ghw.CreateTexture(name, std::vector{kRed, kBlue}, 2, 1, flags), COLOR_TEXTURE);
        const auto draw = [&] {
            Ghw.SetMaterial(material);
            // Both ends of u are 1.375, so the whole quad samples one point beyond the right edge.
            Ghw.DrawQuad({1.375f, 0, 1.375f, 0}, {0, 0, 8, 8});
        };
        return graphics.render(kBlack, draw).at(4, 4);
    };
    // Wrapping turns 1.375 into 0.375, which is 0.75 texels in, a quarter of the way from the red
    // centre at 0.5 to the blue one at 1.5. That mixes 191 red with 64 blue. Point sampling takes
    // the red texel there, and clamping stays on the last one, blue.
    EXPECT_TRUE(isColor(beyondTheRightEdge("wrapped", {}), 0xBF0040));
    EXPECT_TRUE(isColor(beyondTheRightEdge("point", TextureFlag::PointFilter), kRed));
    EXPECT_TRUE(isColor(beyondTheRightEdge("clamped", TextureFlag::Clamp), kBlue));
}

TEST_F(Texture, AVolumeServesAMaterialAndCountsOnceAFrame)
{
    GVolumeTexture volume;
    volume.Init(2, 2, 2, std::vector(8, kGreen));
    const GMaterial* material = Ghw.CreateMaterial(&volume, COLOR_TEXTURE);
    const Frame frame = graphics.render(kBlack, [&] {
        Ghw.SetMaterial(material);
        Ghw.SetMaterial(material);
        fillBox({0, 0, 8, 8}, kRed);
        // Eight pixels of four bytes make 32, although the material was set twice. The count has
        // to be read inside the frame, as it is 0 again afterwards.
        EXPECT_EQ(Ghw.GetTextureMemoryStats(TextureStat::BytesUsedThisFrame), 32);
    });
    EXPECT_TRUE(isColor(frame.at(4, 4), kGreen));
    EXPECT_EQ(Ghw.GetTextureMemoryStats(TextureStat::BytesUsedThisFrame), 0);
}

} // namespace
