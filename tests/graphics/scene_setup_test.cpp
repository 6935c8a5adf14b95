/*
 * Checks the graphics layer through its global gsys_ calls, then reads back the globals, texels,
 * matrices or pixels they leave. Tests that need a device construct a GraphicsSystem first,
 * because the later calls work on what it sets up. Where a picture is judged, the drawing goes
 * through its draw(), which returns the finished frame.
 */
#include "core/base/maths.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/render_state.h"
#include "graphics/scene_lights.h"
#include "graphics/viewport.h"
#include "tests/support/graphics_system.h"

namespace {

TEST(RenderState, PopsRestoreExactlyEvenPastBothEndsOfTheStack)
{
    gsys_ResetStateStack();
    gsys_PopState();
    gsys_PushStateMarked();
    for (int depth = 0; depth < 300; ++depth)
        gsys_PushState();
    EXPECT_EQ(gsys_CurrentFrame().excludeMask, 0x30000u);
    EXPECT_FALSE(gsys_CurrentFrame().bindPassMaterial);

    // As many pops as pushes must lead back to the marked frame, and one more to the frame below
    // it. If pushes beyond the end went uncounted, the marked frame would be popped too early.
    for (int depth = 0; depth < 300; ++depth)
        gsys_PopState();
    EXPECT_TRUE(gsys_CurrentFrame().baseVertices);
    EXPECT_EQ(gsys_CurrentFrame().excludeMask, 0x10000u);
    gsys_PopState();
    EXPECT_FALSE(gsys_CurrentFrame().baseVertices);
}

TEST(GraphicsLayer, OptionsMaskTheCapabilitiesAcrossAStart)
{
    GraphicsSystem graphics(64, 64);
    gsys_SetCapsMask(kNoShaders);
    gsys_Init(-5);
    EXPECT_FALSE(gsys_Caps.vertexShaders || gsys_Caps.pixelShaders);
    EXPECT_TRUE(gsys_Caps.hardwareTransformAndLighting);
    EXPECT_EQ(gsys_FarPlane, 1);
}

TEST(GraphicsLayer, ThePhongTableHoldsThreeFallOffs)
{
    GraphicsSystem graphics(64, 64);
    std::vector<std::uint32_t> texels(256 * 256);
    Ghw.GetTexturePixels(gsys_Procedural.phong, texels);
    // The column gives the alpha, here 10 or 0. The row gives the colour, whose red, green and
    // blue fall off at different rates: 251, 239, 198 at row 254, but 96, 5, 0 at row 200.
    EXPECT_EQ(texels[255 * 256 + 10], 0x0AFFFFFFu);
    EXPECT_EQ(texels[254 * 256], 251u << 16 | 239 << 8 | 198);
    EXPECT_EQ(texels[200 * 256], 96u << 16 | 5 << 8);
}

TEST(GraphicsLayer, TheTintKeepsThreeEighthsOfItsArea)
{
    GraphicsSystem graphics(64, 64);
    const Frame frame = graphics.draw([] { gsys_DrawScreenTint(32, 32); }, 0xFFFF8000);
    // 255 * 3 / 8 is about 96 (0x60) and 128 * 3 / 8 is 48 (0x30). Column 32 is the first one past
    // the tinted area.
    EXPECT_TRUE(isColor(frame.at(31, 31), 0x603000));
    EXPECT_TRUE(isColor(frame.at(32, 31), 0xFF8000));
}

TEST(Cameras, ProjectAsTheirFieldOfViewOrSizeSays)
{
    GraphicsSystem graphics(640, 480);
    gsys_SetCamera(platform::translation({0, 0, 10}), 90);
    // At 90 degrees half the visible width equals the distance, 10, and 480 / 640 of that is 7.5,
    // so this point is the corner (1, 1).
    const Vec3 corner = platform::transformCoord({10, 7.5f, 0}, gsys_ViewProjMatrix);
    EXPECT_NEAR(corner.x, 1, 1e-4);
    EXPECT_NEAR(corner.y, 1, 1e-4);
    EXPECT_NEAR(gsys_CameraMatrix.row(3).z, -10, 1e-4);

    gsys_SetCameraEx(Mat4::identity(), 90, 1, 2);
    EXPECT_NEAR(platform::transformCoord({0, 15, 10}, gsys_ViewProjMatrix).y, 1, 1e-4);

    gsys_SetOrthoCamera({0, 0, 3}, 100);
    const Vec3 side = platform::transformCoord({50, 0, 0}, gsys_ViewProjMatrix);
    EXPECT_NEAR(side.x, 0.5, 1e-5);
    EXPECT_NEAR(side.z, 0.03996, 1e-6);
}

// White vertices that face up and down, under a white sky and black ground, fill the two halves of the picture.
TEST(SceneLights, TheHemisphereLightsFixedFunctionDrawingAsItsConstantsSay)
{
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        std::uint32_t emissive = 0;
    };
    const Vec3 up{0, 1, 0};
    const Vertex vertices[] = {{{-9, 0, 1}, up},  {{0, 9, 1}, up},  {{9, 0, 1}, up},
                               {{-9, 0, 1}, -up}, {{9, 0, 1}, -up}, {{0, -9, 1}, -up}};

    GraphicsSystem graphics(64, 64);
    const Frame frame = graphics.draw([&] {
        gsys_SetSunLight({.sunColor = {1, 1, 1}, .upperColor = {1, 1, 1}, .hemisphereStrength = 0.5f});
        gsys_SetCamera(Mat4::identity(), 90);
        gsys_SetWorldMatrix(Mat4::identity());
        Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque), NOCULL);
        Ghw.GetDevice()->setVertexFormat(gpu::kVertexPosition | gpu::kVertexNormal | gpu::kVertexDiffuse);
        Ghw.GetDevice()->drawUser(gpu::Primitive::TriangleList, 2, std::as_bytes(std::span(vertices)), sizeof(Vertex));
    });
    // Half strength turns the white sky into 0.75 from above and 0.25 from below: 0.75 * 255 is
    // about 191 (0xBF), 0.25 * 255 about 64 (0x40).
    EXPECT_TRUE(isColor(frame.at(32, 10), 0xBFBFBF));
    EXPECT_TRUE(isColor(frame.at(32, 54), 0x404040));
    EXPECT_EQ(gsys_HemiUpper.x, 0.75f);
    EXPECT_EQ(gsys_HemiLower.x, 0.25f);
    EXPECT_EQ(gsys_SunColor, Vec3{});

    const FixedVec3 sun = gsys_GetSunDirection();
    EXPECT_NEAR(sun.x, -46341, 8);
    EXPECT_NEAR(sun.z, 46341, 8);
}

} // namespace
