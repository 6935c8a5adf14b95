/*
 * Checks off-screen drawing by reading pixels back, first for flat render targets and then for a
 * cube of six faces. The target tests select a target, clear or draw, and then look at its
 * texture, at the viewport, or at a frame textured with it. The cube tests fill the faces by
 * computing or by rendering them, and lookUp then samples one direction at a time, compared with a
 * colour worked out from that direction. The global Ghw carries the selected target, viewport and
 * material from call to call, so the order of calls inside a test matters.
 */
#include "graphics/brelk/cube_target.h"
#include "graphics/brelk/target.h"
#include "tests/graphics/brelk/drawing.h"

namespace {

using platform::Vec3;

TEST(RenderTarget, ItsPictureIsUprightAndTheScreenComesBack)
{
    TestGraphics graphics(64, 64);
    GTarget* target = Ghw.CreateTarget(16, 16);
    const GMaterial* material = Ghw.CreateMaterial(nullptr, COLOR_TEXTURE | ASRC_TEXTURE | AFUNC_BLEND);
    const Frame frame = graphics.render(kBlue, [&] {
        // The clear colour has zero alpha, so blending later lets the blue frame through wherever
        // no red was drawn.
        Ghw.SelectTarget(target, 0x0000FF00, 1);
        EXPECT_EQ(Ghw.GetViewport(), (GhwRect{0, 0, 16, 16}));
        Ghw.SetTextureFactor(kWhite);
        fillFlat({0, 0, 8, 4}, kRed);
        Ghw.DeselectTarget(target);
        // Selecting again with kKeepTargetColor must not clear, or the red box would be lost here.
        Ghw.SelectTarget(target, kKeepTargetColor, 1);
        Ghw.DeselectTarget(target);
        EXPECT_EQ(Ghw.GetViewport(), (GhwRect{0, 0, 64, 64}));

        Ghw.SetMaterial(material);
        Ghw.SetTargetTexture(target, 0);
        fillBox({0, 0, 64, 64}, kWhite);
    });
    // The 16 x 16 picture is stretched by 4, so the 8 x 4 red box covers 32 x 16 pixels at the top
    // left. An upside-down picture would show red at 16, 56.
    EXPECT_TRUE(isColor(frame.at(16, 8), kRed));
    EXPECT_TRUE(isColor(frame.at(48, 8), kBlue)) << "the cleared part is transparent";
    EXPECT_TRUE(isColor(frame.at(16, 56), kBlue));
    EXPECT_EQ(Ghw.ReleaseTarget(target), GhwResult::Ok);
    EXPECT_EQ(Ghw.ReleaseTarget(nullptr), GhwResult::Failed);
}

TEST(RenderTarget, ASavedPassGoesBackOnlyAtItsEnd)
{
    TestGraphics graphics(64, 64);
    GTarget first(16, 16, true);
    GTarget second(8, 8, false);
    EXPECT_EQ(first.Select(kRed, 1), GhwResult::Failed) << "not made yet";
    first.Init();
    second.Init();

    Ghw.SaveRenderTarget();
    first.Select(kRed, 1);
    second.Select(kGreen, 1);
    second.Deselect();
    // Inside a saved pass Deselect leaves the target's state standing: the viewport is still 8
    // wide and depth is off until RestoreRenderTarget.
    EXPECT_EQ(Ghw.GetViewport().width(), 8);
    EXPECT_FALSE(Ghw.GetDevice()->renderState(gpu::RenderState::DepthEnable));
    Ghw.RestoreRenderTarget();
    EXPECT_EQ(Ghw.GetViewport().width(), 64);
    EXPECT_TRUE(Ghw.GetDevice()->renderState(gpu::RenderState::DepthEnable));
    EXPECT_EQ(first.deviceTexture()->read().at(15, 15), kRed);
}

TEST(RenderTarget, HoldsMemoryOnlyOnceItIsUsed)
{
    TestGraphics graphics(64, 64);
    GTarget* selected = Ghw.CreateTarget(16, 16);
    GTarget* drawnWith = Ghw.CreateTargetEx(8, 8, false);
    GTarget* unused = Ghw.CreateTarget(32, 32);
    EXPECT_FALSE(selected->holdsPicture() || drawnWith->holdsPicture() || unused->holdsPicture());

    graphics.render(kBlue, [&] {
        Ghw.SelectTarget(selected, kRed, 1);
        Ghw.DeselectTarget(selected);
        // Being set as a texture counts as use just as selecting does, so the picture is made
        // here.
        Ghw.SetTargetTexture(drawnWith, 0);
    });
    EXPECT_TRUE(selected->holdsPicture());
    EXPECT_EQ(selected->deviceTexture()->read().at(15, 15), kRed);
    EXPECT_EQ(drawnWith->deviceTexture()->read().at(7, 7), 0u) << "a new target is transparent black";
    EXPECT_FALSE(unused->holdsPicture());

    GTarget::ReleaseAll();
    GTarget::RecreateAll();
    EXPECT_FALSE(selected->holdsPicture()) << "made again only when used again";
    EXPECT_EQ(Ghw.SelectTarget(selected, kGreen, 1), GhwResult::Ok);
    Ghw.DeselectTarget(selected);
    EXPECT_EQ(selected->deviceTexture()->read().at(0, 0), kGreen);
}

TEST(RenderTarget, OneTheDeviceCannotMakeIsRefusedAtOnce)
{
    TestGraphics graphics(64, 64);
    GTarget tooWide(gpu::kAdapterCaps.maxTextureWidth + 1, 16, true);
    EXPECT_EQ(tooWide.Init(), GhwResult::NoTargetTexture);
    EXPECT_EQ(tooWide.Select(kRed, 1), GhwResult::Failed);
    EXPECT_EQ(tooWide.Deselect(), GhwResult::Failed);
    EXPECT_EQ(tooWide.deviceTexture(), nullptr);
}

// The colour that drawing finds in the cube in a direction.
std::uint32_t lookUp(TestGraphics& graphics, GEnvCube& cube, Vec3 direction)
{
    // The corners share one direction, so the whole triangle samples a single point of the cube,
    // and pixel 2, 2 lies well inside it.
    const struct {
        platform::Vec4 position;
        Vec3 coordinates;
    } corners[] = {{{0, 0, 0, 1}, direction}, {{16, 0, 0, 1}, direction}, {{0, 16, 0, 1}, direction}};
    const auto draw = [&] {
        Ghw.SetMaterial(Ghw.CreateMaterial(&cube, COLOR_TEXTURE));
        Ghw.GetDevice()->setVertexFormat(gpu::kVertexScreenPosition | gpu::vertexCoordSets(1) |
                                         gpu::vertexCoordSetOf3(0));
        Ghw.GetDevice()->drawUser(gpu::Primitive::TriangleList, 1, std::as_bytes(std::span(corners)),
                                  sizeof(corners[0]));
    };
    return graphics.render(kBlack, draw).at(2, 2);
}

std::uint32_t asColor(Vec3 direction)
{
    // Maps -1..1 to 0..255 by truncation: 1 gives 255.5 and so 255, 0 gives 128. For {4, 1, 2} the
    // result is 0xFFEF9BB7.
    const Vec3 level = normalize(direction) * 127.5f + Vec3{128, 128, 128};
    return kBlack | std::uint32_t(level.x) << 16 | std::uint32_t(level.y) << 8 | std::uint32_t(level.z);
}

// One on each face, off its centre by different amounts both ways, so that a flip or a turn shows.
constexpr Vec3 kDirections[] = {{4, 1, 2}, {-4, 1, 2}, {1, 4, 2}, {1, -4, 2}, {1, 2, 4}, {1, 2, -4}};

TEST(CubeTarget, ComputedFacesLieWhereDrawingLooksForThem)
{
    TestGraphics graphics(16, 16);
    GEnvCube cube(64);
    EXPECT_EQ(Ghw.GetTextureMemoryStats(TextureStat::BytesHeld), 106496);
    ASSERT_EQ(cube.Init(), GhwResult::Ok);
    cube.FillNormalisation();
    // The corner direction has three equal parts of 0.577, and 0.577 * 127.5 + 128 = 201.6, which
    // is cut to 0xC9.
    EXPECT_EQ(cube.deviceTexture()->read().at(0, 0), 0xFFC9C9C9);
    for (const Vec3 direction : kDirections)
        EXPECT_TRUE(isColor(lookUp(graphics, cube, direction), asColor(direction), 4));

    graphics.loseDevice();
    // A direction is the way the light travels, so the first light falls on what faces up. Its two
    // 2s are a factor and an exponent; the second light uses the defaults.
    const CubeLight lights[] = {{{0, -1, 0}, 0xC86400, 2, 2}, {{0, 1, 0}, 0x000040}};
    cube.FillLighting(lights);
    // Twice 200, 100, 0 is 400, 200, 0, and red stops at 255.
    EXPECT_TRUE(isColor(lookUp(graphics, cube, {0, 1, 0}), 0xFFC800));
    // The cosine to straight up is 1 / sqrt(5), squared 0.2: 400 * 0.2 = 80 = 0x50 and 200 * 0.2 =
    // 40 = 0x28.
    EXPECT_TRUE(isColor(lookUp(graphics, cube, {2, 1, 0}), 0x502800));
    EXPECT_TRUE(isColor(lookUp(graphics, cube, {0, -1, 0}), 0x000040));
}

TEST(CubeTarget, RenderedFacesShowTheWorldWhereItIs)
{
    struct Vertex {
        Vec3 position;
        std::uint32_t color;
    };
    // Away from the origin, so that a view that ignored the eye's position would miss the markers.
    constexpr Vec3 kEye{100, 20, -30};
    TestGraphics graphics(16, 16);
    gpu::Device& device = *Ghw.GetDevice();
    GEnvCube cube(64);
    cube.Init();

    // A small triangle faces the eye in each direction, wound so that a mirrored face would cull it.
    std::vector<Vertex> markers;
    for (const Vec3 direction : kDirections) {
        // This cross product would vanish for a vertical direction; none of kDirections is one.
        const Vec3 right = normalize(cross({0, 1, 0}, direction));
        const Vec3 up = normalize(cross(direction, right));
        for (const Vec3 offset : {-right - up, up, right - up})
            markers.push_back({kEye + direction + offset * 0.7f, asColor(direction)});
    }
    std::vector<int> faces;
    graphics.render(kBlack, [&] {
        // One call renders one face, and the seventh starts again at face 0.
        for (int call = 0; call < 7; ++call) {
            cube.RenderNextFace(kEye, [&](const platform::Mat4&, int face) {
                faces.push_back(face);
                Ghw.Clear(nullptr, kClearAll);
                Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque));
                device.setVertexFormat(gpu::kVertexPosition | gpu::kVertexDiffuse);
                device.drawUser(gpu::Primitive::TriangleList, 6, std::as_bytes(std::span(markers)), sizeof(Vertex));
            });
        }
    });
    EXPECT_EQ(faces, (std::vector{0, 1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(Ghw.GetViewport().width(), 16);
    EXPECT_EQ(device.transform(gpu::Transform::View), platform::Mat4::identity());
    for (const Vec3 direction : kDirections)
        EXPECT_TRUE(isColor(lookUp(graphics, cube, direction), asColor(direction)));
}

} // namespace
