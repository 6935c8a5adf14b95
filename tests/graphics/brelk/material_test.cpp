/*
 * Checks how material codes turn into pixels, and how the search for a render set-up deals with
 * cards that refuse some of them. The Material tests draw a box with one material and compare a
 * pixel with a value worked out by hand from the texture, vertex, factor and frame colours. The
 * MaterialSearch tests need no device: they pass a predicate that plays the card and accepts or
 * refuses each block. Blocks are shared in a cache of limited size, which DestroyAllObjects
 * empties.
 */
#include "graphics/brelk/device.h"
#include "graphics/brelk/material_search.h"
#include "tests/graphics/brelk/drawing.h"

namespace {

constexpr GhwRectF kBox{0, 0, 16, 16};

// Holds a small device for each test. pixelOf clears the frame to one colour, draws a box with the
// material and returns a pixel well inside it; extra adds flags for that one draw.
class Material : public testing::Test {
protected:
    std::uint32_t pixelOf(const GMaterial* material, std::uint32_t vertex, std::uint32_t frame = kBlack,
                          MaterialCode extra = 0)
    {
        const auto draw = [&] {
            Ghw.SetMaterial(material, extra);
            fillBox(kBox, vertex);
        };
        return graphics.render(frame, draw).at(8, 8);
    }

    TestGraphics graphics{32, 32};
};

TEST_F(Material, BlendFunctionsMixSourceAndFrame)
{
    // The source is (0.2, 0.4, 0.6) with alpha 0.25, the frame (0.5, 0.25, 0.125).
    const struct {
        // In red, with source 0.2, alpha 0.25 and frame 0.5: AFUNC_BLEND gives 0.05 + 0.375 =
        // 0.425, AFUNC_ADD 0.2 + 0.5 = 0.7, AFUNC_GLOW 0.5 + 0.2 * 0.5 = 0.6, and
        // AFUNC_PREMULTIPLIED 0.2 + 0.375 = 0.575. AFUNC_ADDFADED weighs the frame by the alpha:
        // 0.2 + 0.125 = 0.325.
        MaterialCode blend;
        std::uint32_t expected;
    } cases[] = {
        {AFUNC_NONE, 0x336699},      {AFUNC_BLEND, 0x6D4A3E},         {AFUNC_ADD, 0xB3A6B9},
        {AFUNC_SHADE, 0x603018},     {AFUNC_GLOW, 0x9A5A33},          {AFUNC_ALPHALIGHT, 0x0D1A26},
        {AFUNC_MULTIPLY, 0x1A1A13},  {AFUNC_DEST, 0x804020},          {AFUNC_MULTIPLYDBL, 0x333326},
        {AFUNC_SQR, 0x0A295C},       {AFUNC_SQRADD, 0x8A697C},        {AFUNC_ADDFADED, 0x5376A1},
        {AFUNC_ALPHATINT, 0x27333A}, {AFUNC_PREMULTIPLIED, 0x9396B1},
    };
    for (const auto& [blend, expected] : cases) {
        const GMaterial* material = Ghw.CreateMaterial(nullptr, COLOR_ITERATED | ASRC_ITERATED | blend);
        EXPECT_TRUE(isColor(pixelOf(material, 0x40336699, 0xFF804020), expected)) << "blend " << blend;
    }
}

TEST_F(Material, AlphaSourcesTakeTextureVertexAndFactor)
{
    // The texture's alpha is 0.5, the vertex's 0.25 and the factor's 0.75; white over black shows it.
    const struct {
        // Products are plain here: 0.5 * 0.25 = 0.125, or 0x20. The sum is 0.5 + 0.25 = 0.75, or
        // 0xC0, and the difference 0.25 - 0.5 stops at 0.
        MaterialCode source;
        std::uint32_t alpha;
    } cases[] = {
        {ASRC_NONE, 0xC0},
        {ASRC_CONSTANT, 0xC0},
        {ASRC_ITERATED, 0x40},
        {ASRC_TEXTURE, 0x80},
        {ASRC_TEXTURExCONSTANT, 0x60},
        {ASRC_TEXTURExITERATED, 0x20},
        {ASRC_STAGETEXTURE, 0x80},
        {ASRC_ADDTEXTURE, 0xC0},
        {ASRC_SUBTRACTTEXTURE, 0x00},
        {ASRC_CURRENTxTEXTURE, 0x20},
    };
    Ghw.SetTextureFactor(0xC0000000);
    for (const auto& [source, alpha] : cases) {
        const GMaterial* material = Ghw.CreateMaterial(plainTexture(0x80000000), COLOR_ITERATED | source | AFUNC_BLEND);
        EXPECT_TRUE(isColor(pixelOf(material, 0x40FFFFFF), alpha * 0x010101)) << "alpha source " << source;
    }
}

TEST_F(Material, ColorSourcesCombineTextureVertexAndFactor)
{
    const struct {
        // The texture is A020C0, the vertex C04080 and the factor FF2060. Unlike the alphas,
        // colour products are doubled and stop at full: texture times factor in green is 2 * 32 *
        // 32 / 255 = 8, while red reaches 0xFF. The difference is vertex minus texture, so its
        // blue stops at 0. The dot products take each channel less 0.5 and are multiplied by four,
        // as in 4 * 0.127 * 0.5 = 0.255 for red.
        MaterialCode source;
        std::uint32_t expected;
    } cases[] = {
        {COLOR_NONE, 0xC04080},
        {COLOR_CONSTANT, 0xFF2060},
        {COLOR_ITERATED, 0xC04080},
        {COLOR_ITERATEDxCONSTANT, 0xFF1060},
        {COLOR_TEXTURE, 0xA020C0},
        {COLOR_TEXTURExCONSTANT, 0xFF0890},
        {COLOR_TEXTURExITERATED, 0xF110C1},
        {COLOR_TEXTURERAMP, 0x602040},
        {COLOR_TEXTUREdpCONSTANT, 0xB1B1B1}, // 0.255 + 0.561 - 0.125
        {COLOR_TEXTUREdpITERATED, 0x818181}, // 0.129 + 0.373 + 0.002
        {COLOR_ADDTEXTURE, 0xFF60FF},
        {COLOR_SUBTRACTTEXTURE, 0x202000},
        {COLOR_CURRENTxTEXTURE, 0xF110C1},
    };
    Ghw.SetTextureFactor(0xFFFF2060);
    for (const auto& [source, expected] : cases) {
        const GMaterial* material = Ghw.CreateMaterial(plainTexture(0x80A020C0), source);
        EXPECT_TRUE(isColor(pixelOf(material, 0xFFC04080), expected)) << "colour source " << source;
    }
}

TEST_F(Material, PairsJoinTwoTextures)
{
    // The first texture is 0.75 grey with alpha 0.5; the second 0.25 grey with alpha 0.25.
    constexpr MaterialCode kWeighted = COLOR_TEXTURE | ASRC_TEXTURE | AFUNC_ALPHALIGHT;
    const struct {
        const char* why;
        // The doubled product is 2 * 0.75 * 0.25 = 0.375, or 0x60. AFUNC_ALPHALIGHT then weighs it
        // by the alpha that the mode picks: 0.5 * 0.25 gives 0x0C, the first alone 0x30 and the
        // second alone 0x18.
        MaterialCode code;
        PairMode mode;
        std::uint32_t grey;
    } cases[] = {
        {"doubled product", kTexturedOpaque, PairMode::Multiply, 0x60},
        {"alphas multiply", kWeighted, PairMode::Multiply, 0x0C},
        {"first alpha", kWeighted, PairMode::FirstAlpha, 0x30},
        {"second alpha", kWeighted, PairMode::SecondAlpha, 0x18},
        {"vertex alpha passes", COLOR_TEXTURE | ASRC_ITERATED | AFUNC_ALPHALIGHT, PairMode::MultiplyDetail, 0x60},
        {"difference", COLOR_TEXTURE, PairMode::Subtract, 0x80},
        {"squared", COLOR_TEXTURE | COLOR2_SQRD, PairMode::Multiply, 0x90},
        {"weighted by its own alpha twice", ASRC_TEXTURE | COLOR2_SELFALPHA, PairMode::Multiply, 0x18},
    };
    for (const auto& [why, code, mode, grey] : cases) {
        const GMaterial* material =
            Ghw.CreateDualMaterial(plainTexture(0x80C0C0C0), plainTexture(0x40404040), code, mode);
        EXPECT_TRUE(isColor(pixelOf(material, kNeutral), grey * 0x010101)) << why;
    }
    // The second stage must not linger.
    EXPECT_TRUE(isColor(pixelOf(Ghw.CreateMaterial(plainTexture(kRed), COLOR_TEXTURE), kNeutral), kRed));
}

TEST_F(Material, FlagsSwitchDepthCullingAndTheAlphaTest)
{
    const GMaterial* flat = Ghw.CreateMaterial(nullptr, COLOR_ITERATED | ASRC_ITERATED);
    // Draws red at depth 0.2 and then green at 0.8 over the same box, so the result tells whether
    // the depth of the first was written and whether the second looked at it.
    const auto nearThenFar = [&](MaterialCode nearFlags, MaterialCode farFlags) {
        const auto draw = [&] {
            Ghw.SetMaterial(flat, nearFlags);
            Ghw.SetDrawDepth(0.2f);
            fillBox(kBox, kRed);
            Ghw.SetMaterial(flat, farFlags);
            Ghw.SetDrawDepth(0.8f);
            fillBox(kBox, kGreen);
        };
        return graphics.render(kBlack, draw).at(8, 8);
    };
    EXPECT_TRUE(isColor(nearThenFar(0, 0), kRed));
    // Without a written depth the far box finds nothing in front of it.
    EXPECT_TRUE(isColor(nearThenFar(NOWRITEDEPTH, 0), kGreen));
    EXPECT_TRUE(isColor(nearThenFar(0, NOCHECKDEPTH), kGreen));

    Ghw.SetAlphaRef(128);
    // The alpha must be greater than the reference: 0x80 is 128 and fails, 0x81 passes.
    EXPECT_TRUE(isColor(pixelOf(flat, 0x80FF0000, kBlack, ALPHATEST), kBlack));
    EXPECT_TRUE(isColor(pixelOf(flat, 0x81FF0000, kBlack, ALPHATEST), kRed));
    Ghw.SetAlphaRef(-128);
    EXPECT_TRUE(isColor(pixelOf(flat, 0x80FF0000, kBlack, ALPHATEST), kRed));

    // Culling removes the box as fillBox winds it, and the flag lets one material opt out. The
    // mode is switched off again at the end because it belongs to the device and not to the
    // material.
    Ghw.SetCullMode(true);
    EXPECT_TRUE(isColor(pixelOf(flat, kRed), kBlack));
    EXPECT_TRUE(isColor(pixelOf(flat, kRed, kBlack, NOCULL), kRed));
    Ghw.SetCullMode(false);
}

TEST_F(Material, AStencilMarkConfinesLaterDrawing)
{
    const Frame frame = graphics.render(kBlue, [] {
        // Marks the left half without touching its depth, so the mark cannot hide what is drawn
        // there later.
        Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::StencilMark), NOWRITEDEPTH);
        fillBox({0, 0, 16, 32}, kWhite);
        Ghw.SetMaterialOverride(StencilMode::DrawWhereMarked);
        // fillFlat sets its material after the override, which is how the stencil mode reaches
        // this box. Red covers the upper half but shows only where the mark is, on the left.
        fillFlat({0, 0, 32, 16}, kRed);
        Ghw.ClearMaterialOverride(MaterialOverride::Stencil);
        fillFlat({28, 28, 32, 32}, kGreen);
    });
    EXPECT_TRUE(isColor(frame.at(8, 8), kRed));
    EXPECT_TRUE(isColor(frame.at(24, 8), kBlue));
    EXPECT_TRUE(isColor(frame.at(8, 24), kBlue)) << "the mark itself is invisible";
    EXPECT_TRUE(isColor(frame.at(30, 30), kGreen));
}

TEST_F(Material, AnOverrideReplacesTheTextureAndAReleasedOneIsForgotten)
{
    const GMaterial* material = Ghw.CreateMaterial(plainTexture(kRed), COLOR_TEXTURE);
    Ghw.SetMaterialOverride(MaterialOverride::Texture0, plainTexture(kGreen));
    EXPECT_TRUE(isColor(pixelOf(material, kBlue), kGreen));
    Ghw.ClearMaterialOverride(MaterialOverride::Texture0);
    EXPECT_TRUE(isColor(pixelOf(material, kBlue), kRed));
    // Asking for the same name gives the texture that the material already uses, so this releases
    // it under the material. The material then draws in the plain vertex colour.
    Ghw.ReleaseTexture(plainTexture(kRed));
    EXPECT_TRUE(isColor(pixelOf(material, kBlue), kBlue));
}

TEST_F(Material, BlocksAreSharedUntilTheCacheIsFull)
{
    const auto blockOf = [](MaterialCode code) { return Ghw.CreateMaterial(nullptr, code)->block(); };
    const auto pairOf = [](PairMode mode) {
        return Ghw.CreateDualMaterial(nullptr, nullptr, kTexturedOpaque, mode)->block();
    };
    // Fog is not part of a block, so codes that differ only in APPLYFOG share one. Pairs are kept
    // apart from single materials, and from each other by their mode.
    EXPECT_EQ(blockOf(kTexturedOpaque), blockOf(kTexturedOpaque | APPLYFOG));
    EXPECT_NE(blockOf(kTexturedOpaque), pairOf(PairMode::Multiply));
    EXPECT_EQ(pairOf(PairMode::Multiply), pairOf(PairMode::Multiply));
    EXPECT_NE(pairOf(PairMode::Multiply), pairOf(PairMode::FirstAlpha));

    for (MaterialCode code = 0; code < 1024; ++code)
        blockOf(code);
    // 0x555 is 1365, beyond the codes just used, so it needs a new block and the full cache has
    // none. The material itself is still created, only its block is null.
    EXPECT_EQ(blockOf(0x555), nullptr);
    Ghw.DestroyAllObjects();
    EXPECT_NE(blockOf(0x555), nullptr);
}

TEST(MaterialSearch, AWeakCardGetsCruderVariants)
{
    // Stands for a card that takes only one kind of blend and only the vertex colour in the first
    // stage, so the search has to go past the variants that use the texture.
    const auto onlyBlends = [](const MaterialBlock& block) {
        return block.blend.dest == gpu::Blend::InverseSourceAlpha &&
               block.stages[0].color.arg1 == gpu::TextureArg::Diffuse;
    };
    EXPECT_EQ(brelk::BuildPermutation(kTexturedAdditive, {}, onlyBlends).permutation, 0x201u);

    const auto nothing = [](const MaterialBlock&) { return false; };
    // A single material always gets some block, even when the card refuses each one. A pair may
    // come back empty, so that the caller can tell, though PairMode::Subtract falls back to one
    // stage.
    EXPECT_EQ(brelk::BuildPermutation(kTexturedAdditive, {}, nothing).blend.source, gpu::Blend::One);
    EXPECT_FALSE(brelk::BuildDualPermutation(kTexturedOpaque, PairMode::Multiply, {}, nothing));
    EXPECT_EQ(brelk::BuildDualPermutation(kTexturedOpaque, PairMode::Subtract, {}, nothing)->stageCount, 1);

    // The self-weighted pair needs a third stage, whose second alpha variant is all this card takes; the block is
    // still known by its first two stages' variants.
    const auto secondPassAlpha = [](const MaterialBlock& block) {
        return block.stages[2].alpha.op == gpu::TextureOp::SelectArg2;
    };
    const auto selfWeighted =
        brelk::BuildDualPermutation(kTexturedTranslucent | COLOR2_SELFALPHA, PairMode::Multiply, {}, secondPassAlpha);
    ASSERT_TRUE(selfWeighted);
    EXPECT_EQ(selfWeighted->stageCount, 3);
    EXPECT_EQ(selfWeighted->permutation, 0u);
}

TEST(MaterialSearch, KnownCardsGetTheirOwnSetups)
{
    const auto anything = [](const MaterialBlock&) { return true; };
    const auto pairOn = [&](std::uint32_t vendor, std::uint32_t device) {
        // The ids alone pick the traits, so one request gives different set-ups although the
        // predicate accepts anything.
        const CardTraits card = GhwDevice::IdentifyVideoCard({.vendorId = vendor, .deviceId = device});
        return *brelk::BuildDualPermutation(kTexturedOpaque, PairMode::Multiply, card, anything);
    };
    EXPECT_EQ(pairOn(0, 0).permutation, 0u);
    EXPECT_EQ(pairOn(0x8086, 0x7121).permutation, 0x11u);
    // Cleared first, so that the flag can only have been raised by the search on the next line.
    brelk_State.reapply = false;
    EXPECT_EQ(pairOn(0x121A, 1).stageCount, 3);
    EXPECT_TRUE(brelk_State.reapply) << "trying three stages leaves the draw state unknown";

    // This card's set-up is fixed stage by stage, so the operations are compared and not the
    // variant number.
    const MaterialBlock forced = pairOn(0x1002, 0x4742);
    EXPECT_EQ(forced.stages[0].alpha,
              (StageOperation{gpu::TextureOp::SelectArg1, gpu::TextureArg::Texture, gpu::TextureArg::Diffuse}));
    EXPECT_EQ(forced.stages[1].color,
              (StageOperation{gpu::TextureOp::Modulate2x, gpu::TextureArg::Texture, gpu::TextureArg::Current}));
}

} // namespace
