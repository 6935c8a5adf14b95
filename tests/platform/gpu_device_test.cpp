/*
 * Draws small pictures on a real device and reads the pixels back to pin down its rules for
 * rasterizing, texture stages, light, fog, blending, buffers and device loss. The GpuDevice
 * fixture makes a new 16 by 16 device for each of its tests, so states do not carry over from one
 * to the next. Draws may wait in a batch until a read or a present, and several tests change or
 * destroy what a waiting draw uses before they read. Some count OpenGL calls, after a first frame
 * has done the work that is needed once.
 */
#include "tests/support/frame.h"
#include "tests/support/gl_calls.h"
#include "tests/support/test_device.h"

#include <algorithm>
#include <cstdlib>
#include <epoxy/gl.h>
#include <numbers>

using namespace gpu;
using enum RenderState;
using enum StageState;

namespace {

constexpr int kSide = 16;
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

struct ScreenVertex {
    // Vertices reach the device as raw bytes with sizeof as the stride, so the members must stay
    // in the order and sizes that this format describes.
    static constexpr VertexFormat kFormat = 0x2C4;
    float x, y, z = 0.5f, rhw = 1;
    uint32_t diffuse = kWhite, specular = 0;
    float u = 0, v = 0, u1 = 0, v1 = 0;
};

struct ModelVertex {
    static constexpr VertexFormat kFormat = 0x252;
    Vec3 position, normal{0, 0, -1};
    uint32_t diffuse = kWhite;
    float u = 0, v = 0, u1 = 0, v1 = 0;
};

class GpuDevice : public testing::Test {
protected:
    // Lighting is on in a fresh device, as the test of a device loss shows, and would change the
    // colours of the model vertices.
    GpuDevice() { device->setRenderState(Lighting, false); }

    template <typename Vertex>
    void draw(Primitive type, std::initializer_list<Vertex> vertices)
    {
        device->setVertexFormat(Vertex::kFormat);
        EXPECT_TRUE(device->drawUser(type, primitiveCount(type, int(vertices.size())),
                                     std::as_bytes(std::span(vertices)), sizeof(Vertex)));
    }

    // Texel-aligned over the given pixels.
    void screenQuad(Rect area, uint32_t diffuse = kWhite, float z = 0.5f, uint32_t specular = 0)
    {
        // Pixel centres lie on whole numbers, so pixel n reaches from n - 0.5 to n + 0.5. An area
        // from 0 to 8 is drawn from -0.5 to 7.5 and covers pixels 0 to 7.
        const float left = float(area.left) - 0.5f, right = float(area.right) - 0.5f;
        const float top = float(area.top) - 0.5f, bottom = float(area.bottom) - 0.5f;
        draw<ScreenVertex>(Primitive::TriangleStrip, {{left, top, z, 1, diffuse, specular, 0, 0},
                                                      {right, top, z, 1, diffuse, specular, 1, 0},
                                                      {left, bottom, z, 1, diffuse, specular, 0, 1},
                                                      {right, bottom, z, 1, diffuse, specular, 1, 1}});
    }

    void fill(uint32_t diffuse = kWhite, float z = 0.5f, uint32_t specular = 0)
    {
        screenQuad({0, 0, kSide, kSide}, diffuse, z, specular);
    }

    // A clockwise square around the z axis that faces the camera.
    void modelQuad(float z, float half = 1, uint32_t diffuse = kWhite)
    {
        // With the transforms left at identity these positions are clip coordinates, so a half
        // size of 1 fills the whole target.
        const Vec3 normal{0, 0, -1};
        draw<ModelVertex>(Primitive::TriangleFan, {{{-half, half, z}, normal, diffuse, 0, 0},
                                                   {{half, half, z}, normal, diffuse, 1, 0},
                                                   {{half, -half, z}, normal, diffuse, 1, 1},
                                                   {{-half, -half, z}, normal, diffuse, 0, 1}});
    }

    // The height follows from the number of pixels, which must be a multiple of the width.
    std::unique_ptr<Texture> texture(int width, std::vector<uint32_t> pixels)
    {
        auto made = device->createTexture(width, int(pixels.size()) / width, 1, Format::A8R8G8B8);
        made->write(pixels);
        return made;
    }

    void clear(uint32_t color = kBlack) { device->clear(kClearTarget | kClearDepth | kClearStencil, color, 1); }
    // Reads back the whole target for one pixel, and so also brings out the draws that are still
    // waiting.
    uint32_t pixel(int x = kSide / 2, int y = kSide / 2) { return device->readRenderTarget().at(x, y); }

    TestDevice device{kSide, kSide};
};

TEST_F(GpuDevice, PixelCentresAreWholeNumbersAndRowZeroIsTheTop)
{
    draw<ScreenVertex>(Primitive::TriangleStrip, {{2, 1}, {5, 1}, {2, 3}, {5, 3}});
    const Frame frame = readFrame();
    // Centres on the left and top edges are inside, those on the right and bottom edges are not:
    // columns 2 to 4 times rows 1 and 2 make 6.
    EXPECT_EQ(countColor(frame, kWhite), 6);
    EXPECT_EQ(frame.at(2, 1), kWhite);
    EXPECT_EQ(frame.at(4, 2), kWhite);
}

TEST_F(GpuDevice, LinesCoverTheirFirstPixelButNotTheirLast)
{
    const struct {
        int x1, y1, x2, y2;
    } lines[] = {{2, 3, 8, 3}, {8, 3, 2, 3}, {0, 0, 0, 6},    {4, 9, 4, 3},    {1, 1, 7, 7}, {7, 7, 1, 1},
                 {1, 7, 7, 1}, {7, 1, 1, 7}, {15, 15, 9, 15}, {15, 15, 15, 9}, {9, 9, 3, 7}, {9, 9, 11, 3}};
    // The longer side of each line is 6 steps, which gives 6 pixels without the last one. The
    // lines run both ways and along both axes, since the end to leave out depends on the
    // direction.
    for (const auto& [x1, y1, x2, y2] : lines) {
        clear();
        draw<ScreenVertex>(Primitive::LineList, {{float(x1), float(y1)}, {float(x2), float(y2)}});
        const Frame frame = readFrame();
        EXPECT_EQ(countColor(frame, kWhite), 6) << x1 << "," << y1;
        EXPECT_EQ(frame.at(x1, y1), kWhite) << x1 << "," << y1;
        EXPECT_EQ(frame.at(x2, y2), kBlack) << x1 << "," << y1;
    }
}

// Boxes are filled a row or a column at a time. A software renderer works in tiles of 64 pixels, and every row and
// column must be covered across their edges too, with or without multisampling.
TEST(GpuDeviceLines, FillABoxWithoutGapsOnEitherSideOfTheRenderersTiles)
{
    // At 140 pixels the box crosses the tile edges at 64 and 128.
    constexpr int kBox = 140, kMiddle = kBox / 2;
    for (const int samples : {0, 2, 4}) {
        TestDevice device{kBox, kBox, samples};
        device->setRenderState(Lighting, false);
        device->setVertexFormat(ScreenVertex::kFormat);
        for (const bool level : {true, false}) {
            device->clear(kClearTarget, kBlack, 1);
            std::vector<ScreenVertex> lines;
            for (int row = 0; row < kBox; ++row) {
                // The lines end at 140, one past the last pixel, because a line leaves out its
                // end.
                const float across = float(row), end = float(kBox);
                lines.push_back(level ? ScreenVertex{0, across} : ScreenVertex{across, 0});
                lines.push_back(level ? ScreenVertex{end, across} : ScreenVertex{across, end});
            }
            EXPECT_TRUE(
                device->drawUser(Primitive::LineList, kBox, std::as_bytes(std::span(lines)), sizeof(ScreenVertex)));
            const Frame frame = readFrame();
            std::vector<int> gaps;
            for (int row = 0; row < kBox; ++row) {
                // One pixel from the middle of each line is enough to show that the line is there.
                // The numbers of the missing ones are gathered so that a failure names them.
                if (frame.at(level ? kMiddle : row, level ? row : kMiddle) != kWhite)
                    gaps.push_back(row);
            }
            EXPECT_EQ(gaps, std::vector<int>{}) << (level ? "rows, " : "columns, ") << samples << " samples";
        }
    }
}

TEST_F(GpuDevice, ClipDepthRunsFromZeroToOneThroughTheViewportsRange)
{
    // Both lie outside the depth range of 0 to 1, one before and one behind, and must be cut away.
    modelQuad(-0.1f);
    modelQuad(1.1f);
    EXPECT_EQ(pixel(), kBlack);

    // The model quad's 0.9 is scaled to 0.09. Screen vertices bring their final depth, so 0.095
    // lies behind it and 0.085 in front; if they were scaled too, the green fill would win.
    device->setViewport({0, 0, kSide, kSide, 0, 0.1f});
    modelQuad(0.9f, 1, kRed);
    fill(kGreen, 0.095f);
    EXPECT_EQ(pixel(), kRed);
    fill(kBlue, 0.085f);
    EXPECT_EQ(pixel(), kBlue);
}

TEST_F(GpuDevice, PicturesAreUprightAndWoundAlikeInEveryKindOfTarget)
{
    const auto corners = texture(2, {kRed, kGreen, kBlue, kWhite});
    const auto flat = device->createTargetTexture(kSide, kSide, Format::A8R8G8B8);
    const auto cube = device->createCubeTexture(kSide, Format::A8R8G8B8);
    device->setTexture(0, corners.get());
    for (const RenderTarget& target : {RenderTarget{}, RenderTarget{flat.get()}, RenderTarget{cube.get(), 4}}) {
        ASSERT_TRUE(device->setRenderTarget(target));
        clear(0x40000000);
        // The square is wound clockwise, so this mode drops it and the clear colour stays. The
        // mode after it draws it, in a texture or a cube face just as in the window's target.
        device->setRenderState(CullMode, Cull::Clockwise);
        modelQuad(0.5f);
        EXPECT_EQ(pixel(), 0x40000000u);
        device->setRenderState(CullMode, Cull::CounterClockwise);
        modelQuad(0.5f);
        EXPECT_EQ(pixel(2, 2), kRed);
        EXPECT_EQ(pixel(13, 2), kGreen);
        EXPECT_EQ(pixel(2, 13), kBlue);
    }

    // Face +z, looked up by camera-space position, shows the same picture.
    device->setRenderTarget({});
    device->setStageState(0, CoordIndex, kCoordCameraPosition);
    device->setTexture(0, cube.get());
    clear();
    // The depth is almost 1 so that the position points at face +z across the square. At 0.5, the
    // pixels near the corners would look at the side faces.
    modelQuad(0.99f);
    EXPECT_EQ(pixel(13, 2), kGreen);
    EXPECT_EQ(pixel(2, 13), kBlue);
}

TEST_F(GpuDevice, ScreenVerticesAreUnlitAndPerspectiveCorrect)
{
    // Screen vertices carry finished colours, so turning lighting on must not change them.
    device->setRenderState(Lighting, true);
    draw<ScreenVertex>(
        Primitive::TriangleStrip,
        {{0, 0, 0.5f, 1, kBlack}, {16, 0, 0.5f, 3, kRed}, {0, 16, 0.5f, 1, kBlack}, {16, 16, 0.5f, 3, kRed}});
    EXPECT_TRUE(isColor(pixel(8, 8), 0xBF0000)); // 3 / (1 + 3) of the way.
}

TEST_F(GpuDevice, StagesCombineAndClamp)
{
    using enum TextureOp;
    using enum TextureArg;
    const auto map = texture(1, {0x40FF8020});
    device->setTexture(0, map.get());
    device->setRenderState(TextureFactor, 0xFFFF8080);
    const struct {
        TextureOp op;
        TextureArg first, second;
        uint32_t expected;
    } cases[] = {
        {SelectArg2, Texture, Specular, 0x102030}, {Modulate, Texture, Diffuse, 0x804010},
        {Modulate2x, Texture, Diffuse, 0xFF8020},  {Modulate4x, Texture, Diffuse, 0xFFFF40},
        {Add, Texture, Current, 0xFFFFA0},         {Subtract, Diffuse, Texture, 0x000060},
        {DotProduct3, Texture, Factor, 0xFEFEFE},  {Modulate, alphaReplicate(Texture), Diffuse, 0x202020},
    };
    // Blue shows most of the rules. The texel's 0x20 times the diffuse 0x80 gives 0x10, doubled
    // 0x20 and fourfold 0x40; adding gives 0xA0, and 0x80 less 0x20 leaves 0x60. Results above
    // 0xFF or below 0 are cut off, as red shows in the sum and in the difference.
    for (const auto& [op, first, second, expected] : cases) {
        device->setStageState(0, ColorOp, op);
        device->setStageState(0, ColorArg1, first);
        device->setStageState(0, ColorArg2, second);
        fill(0xFF808080, 0.5f, 0x102030);
        EXPECT_TRUE(isColor(pixel(), expected)) << int(op);
        // The dot product writes its result to alpha too; the other operations leave alpha to its
        // own stage state, here the texel's 0x40.
        EXPECT_NEAR(pixel() >> 24, op == DotProduct3 ? 0xFE : 0x40, 1);
    }

    // 1.5 is cut to 1 before the second stage halves it; that stage has no texture and so passes its alpha on.
    device->setStageState(0, ColorOp, Add);
    // The second argument is still Diffuse from the last row of the table. The sum is FF, FF, A0,
    // and the second stage halves it to 80, 80, 50.
    device->setStageState(0, ColorArg1, Texture);
    device->setStageState(1, ColorOp, Modulate);
    device->setStageState(1, ColorArg1, Diffuse);
    device->setStageState(1, AlphaOp, SelectArg1);
    fill(0xFF808080);
    EXPECT_EQ(pixel(), 0x40808050u);
}

TEST_F(GpuDevice, CoordinatesAreTransformedWrappedAndClamped)
{
    const auto stripes = texture(2, {kRed, kGreen});
    device->setTexture(0, stripes.get());
    Mat4 scroll = Mat4::identity();
    scroll.m[2][0] = 0.5f; // Row 2, since (u, v) is padded with a 1.
    device->setTextureTransform(0, scroll);
    device->setStageState(0, StageState::CoordTransform, gpu::CoordTransform::Two);
    modelQuad(0.5f);
    // Near the left, u is about 0.15 and moves to 0.65, the green half. Near the right, about 0.8
    // becomes 1.3, which wraps to 0.3 and is red, or is clamped to 1 and stays green.
    EXPECT_EQ(pixel(2, 8), kGreen);
    EXPECT_EQ(pixel(13, 8), kRed);
    device->setStageState(0, AddressU, Address::Clamp);
    modelQuad(0.5f);
    EXPECT_EQ(pixel(13, 8), kGreen);
}

TEST_F(GpuDevice, LightsAddUpByRangeAttenuationAndSource)
{
    device->setRenderState(Lighting, true);
    device->setRenderState(DiffuseSource, MaterialSource::Material);
    device->setRenderState(EmissiveSource, MaterialSource::VertexDiffuse);
    device->setRenderState(Ambient, 0x808080);
    device->setMaterial({.diffuse = {1, 1, 1, 1}, .ambient = {0.5f, 0, 0, 0}});
    // A turn of 60 degrees leaves the square facing the light with a cosine of 0.5, which halves
    // both lights. The shift in the view keeps its depth between 0 and 1.
    device->setTransform(Transform::World, platform::rotationY(std::numbers::pi_v<float> / 3));
    device->setTransform(Transform::View, platform::translation({0, 0, 0.5f}));
    device->setLight(0, {.diffuse = {1, 0, -0.5f, 0}, .direction = {0, 0, 7}});
    Light lamp{.type = LightType::Point,
               .diffuse = {0, 1, 0, 0},
               .position = {0, 0, -100},
               .range = 101,
               .attenuation0 = 1,
               .attenuation2 = 0.0001f};
    device->setLight(4101, lamp);
    device->enableLight(0, true);
    device->enableLight(4101, true);
    modelQuad(0, 0.4f, 0xFF0000C0);
    // Red is 0.5 from the first light plus 0.25 ambient. The lamp is 100 away, so its attenuation
    // is 1 + 0.0001 * 10000 = 2, and green is 0.5 / 2. Blue is the emissive 0.75 less 0.25 from
    // the negative light. Lights stay in world space, so the view's shift does not add to the
    // distance.
    EXPECT_TRUE(isColor(pixel(), 0xC04080));

    lamp.range = 99;
    device->setLight(4101, lamp);
    device->enableLight(0, false);
    modelQuad(0, 0.4f, 0xFF0000C0);
    // The lamp's range of 99 ends short of the square and the first light is off, which leaves the
    // ambient red and the emissive blue.
    EXPECT_TRUE(isColor(pixel(), 0x4000C0));
}

TEST_F(GpuDevice, FogComesFromDistanceOrFromTheSpecularAlpha)
{
    device->setRenderState(FogEnable, true);
    device->setRenderState(FogColor, kBlue);
    device->setRenderState(FogVertexMode, FogMode::Linear);
    device->setRenderState(FogEnd, 2.0f);
    modelQuad(0.5f, 1, kRed);
    // The depth of 0.5 on a range of 0 to 2 keeps (2 - 0.5) / 2 = 0.75 of the red.
    EXPECT_TRUE(isColor(pixel(), 0xBF0040));
    device->setRenderState(RangeFog, true);
    modelQuad(0.5f, 1, kRed); // Its corners are 1.5 away.
    // Fog is worked out at the corners and spread between them: (2 - 1.5) / 2 keeps 0.25, although
    // the centre itself is only 0.5 away.
    EXPECT_TRUE(isColor(pixel(), 0x4000BF));
    device->setRenderState(FogVertexMode, FogMode::Exponential);
    modelQuad(0.5f, 1, kRed);
    // The distance of 1.5 at a density of 1 keeps e to the power -1.5, about 0.22 or 0x39.
    EXPECT_TRUE(isColor(pixel(), 0x3900C6));
    // A screen vertex takes its fog from the specular alpha, here one half, whatever the fog mode
    // says. It is drawn nearer than the squares to pass the depth test.
    fill(kRed, 0.4f, 0x80000000);
    EXPECT_TRUE(isColor(pixel(), 0x80007F));
}

TEST_F(GpuDevice, AlphaTestBlendStencilAndMasks)
{
    device->setRenderState(AlphaTest, true);
    device->setRenderState(AlphaFunc, Compare::Greater);
    device->setRenderState(AlphaRef, 0x80);
    device->setRenderState(StencilEnable, true);
    device->setRenderState(StencilPass, StencilOp::IncrementClamp);
    // An alpha of 0x80 is not greater than the reference and is dropped together with its stencil
    // write; 0x81 passes. Afterwards the stencil holds 1 in the right half and 0 in the left.
    screenQuad({0, 0, 8, 16}, 0x80FF0000);
    screenQuad({8, 0, 16, 16}, 0x81FF0000);

    // The reference is compared with the stored value: 0 is less than 1 on the right only, so the
    // fill leaves the left half black.
    device->setRenderState(StencilFunc, Compare::Less);
    device->setRenderState(AlphaBlend, true);
    device->setRenderState(SourceBlend, Blend::SourceAlpha);
    device->setRenderState(DestBlend, Blend::InverseSourceAlpha);
    device->setRenderState(ColorWriteMask, 0x3);
    fill(0xC000FFFF);
    EXPECT_EQ(pixel(2, 2), kBlack);
    // A quarter of the old red stays and green gets three quarters. Blue would get as much, but
    // the mask lets only red and green through.
    EXPECT_TRUE(isColor(pixel(12, 2), 0x3FC000));

    device->setViewport({4, 4, 4, 4});
    const Rect area{6, 0, 16, 16};
    device->clear(kClearTarget, kBlue, 1, 0, &area);
    // A clear is held to both the viewport and the area: columns 6 and 7, rows 4 to 7. It takes no
    // notice of the write mask, or no blue would appear.
    EXPECT_EQ(countColor(readFrame(), kBlue), 8);
}

// Into a target with alpha, so that the alpha each way leaves is seen, with and without writing alpha.
TEST_F(GpuDevice, MultiplyingThePictureUnderADrawGivesOneResultEitherWayRound)
{
    const auto target = device->createTargetTexture(kSide, kSide, Format::A8R8G8B8);
    ASSERT_TRUE(device->setRenderTarget({target.get()}));
    device->setRenderState(AlphaBlend, true);
    const struct {
        Blend source, dest;
        Rect area;
    } ways[] = {
        {Blend::DestColor, Blend::Zero, {0, 0, 8, 16}},
        {Blend::Zero, Blend::SourceColor, {8, 0, 16, 16}},
    };
    const struct {
        uint32_t mask, alpha;
    } masks[] = {{0xF, 0x20}, {0x7, 0x80}};
    for (const auto& [mask, alpha] : masks) {
        device->setRenderState(ColorWriteMask, 0xF);
        clear(0x8080FF40);
        device->setRenderState(ColorWriteMask, mask);
        // Both ways multiply the picture by the drawn colour: 0x80 by 0x80, 0xFF by 0x40 and 0x40
        // by 0xFF each give 0x40. Alpha goes from 0x80 to 0x20 where the mask writes it.
        for (const auto& [source, dest, area] : ways) {
            device->setRenderState(SourceBlend, source);
            device->setRenderState(DestBlend, dest);
            screenQuad(area, 0x408040FF);
            // Though the two ways give the same picture, the states must read back as the caller
            // set them.
            EXPECT_EQ(device->renderState(SourceBlend), uint32_t(source));
            EXPECT_EQ(device->renderState(DestBlend), uint32_t(dest));
        }
        EXPECT_TRUE(isColor(pixel(2, 2), 0x404040)) << mask;
        EXPECT_EQ(pixel(2, 2) >> 24, alpha) << mask;
        EXPECT_EQ(pixel(2, 2), pixel(12, 2)) << mask;
    }
}

TEST_F(GpuDevice, ShadersBuildAfterAPresentThatLetTheCompilerGo)
{
    fill(kBlue);
    EXPECT_TRUE(device->present());
    auto map = texture(1, {kRed});
    device->setTexture(0, map.get());
    screenQuad({0, 0, 8, 16});
    EXPECT_TRUE(device->present());
    device->setTexture(0, nullptr);
    // The alpha test calls for a shader that has not been used yet, so it must still be possible
    // to build one after the second present. The red half was drawn before that and has to outlive
    // it.
    device->setRenderState(AlphaTest, true);
    device->setRenderState(AlphaFunc, Compare::Greater);
    screenQuad({8, 0, 16, 16}, kGreen);
    EXPECT_EQ(pixel(2, 2), kRed);
    EXPECT_EQ(pixel(12, 2), kGreen);
    EXPECT_EQ(takeErrorCount(), 0);
}

TEST_F(GpuDevice, BuffersDrawWhatTheyHeldAtTheDraw)
{
    for (const Usage usage : {Usage::Static, Usage::Dynamic, Usage::WriteOnly}) {
        clear();
        const auto vertices = device->createVertexBuffer(8 * sizeof(ScreenVertex), usage);
        const auto indices = device->createIndexBuffer(7 * sizeof(uint16_t), usage);
        // Positions in a lock count elements, not bytes. The indices start at 1 and the vertices
        // at 4, so an offset that is ignored would draw the wrong corners.
        std::ranges::copy(std::array<uint16_t, 6>{0, 1, 2, 2, 1, 3}, indices->lockAs<uint16_t>(1).begin());
        indices->unlock();
        device->setVertexFormat(ScreenVertex::kFormat);
        device->setVertexBuffer(vertices.get(), sizeof(ScreenVertex));
        device->setIndexBuffer(indices.get(), 4);
        for (const float x : {0.0f, 8.0f}) {
            const ScreenVertex quad[] = {{x, 0}, {x + 2, 0}, {x, 2}, {x + 2, 2}};
            // The first quad may still be waiting when its vertices are overwritten for the
            // second; both must appear, 4 pixels each.
            std::ranges::copy(quad, vertices->lockAs<ScreenVertex>(4, 4, kLockDiscard).begin());
            vertices->unlock();
            EXPECT_TRUE(device->drawIndexed(Primitive::TriangleList, 1, 2));
        }
        // Six indices from 2 on would need 8, and there are 7. In the same way, a strip of two
        // triangles from vertex 5 needs four vertices, one more than the buffer has left.
        EXPECT_FALSE(device->drawIndexed(Primitive::TriangleList, 2, 2));
        EXPECT_FALSE(device->draw(Primitive::TriangleStrip, 5, 2));
        EXPECT_TRUE(vertices->lockAs<ScreenVertex>(5, 4).empty());
        EXPECT_EQ(countColor(readFrame(), kWhite), 8);
        EXPECT_EQ(vertices->contents().empty(), usage == Usage::WriteOnly); // It keeps no copy.
    }
}

// Drawn straight from its buffers, a quad in the first of so many triangles; the rest have no area.
constexpr int kUnmergedTriangles = 24;

bool rendersInSoftware()
{
    // The name is null when no context is current, and then counts as no software renderer.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    return renderer.find("llvmpipe") != renderer.npos || renderer.find("softpipe") != renderer.npos;
}

TEST_F(GpuDevice, RewrittenBuffersKeepTheirStorageOnASoftwareRenderer)
{
    if (!rendersInSoftware())
        GTEST_SKIP() << "a graphics card is given fresh storage";
    const auto vertices = device->createVertexBuffer(3 * kUnmergedTriangles * sizeof(ScreenVertex), Usage::Dynamic);
    const auto indices = device->createIndexBuffer(3 * kUnmergedTriangles * sizeof(uint16_t), Usage::Dynamic);
    device->setVertexFormat(ScreenVertex::kFormat);
    device->setVertexBuffer(vertices.get(), sizeof(ScreenVertex));
    device->setIndexBuffer(indices.get(), 0);
    // Enough small draws to go round the batch's ring between two frames.
    const std::vector<ScreenVertex> specks(30'000, ScreenVertex{0, 0});

    const auto drawFrame = [&](int frame) {
        clear();
        const float x = float(4 * frame);
        const std::span quad = vertices->lockAs<ScreenVertex>(0, 0, kLockDiscard);
        // The whole buffer is set to one point first, so the triangles after the quad's two have
        // no area and a frame shows exactly 4 white pixels.
        std::ranges::fill(quad, ScreenVertex{x, 0});
        std::ranges::copy(std::array<ScreenVertex, 4>{{{x, 0}, {x + 2, 0}, {x, 2}, {x + 2, 2}}}, quad.begin());
        vertices->unlock();
        const std::span order = indices->lockAs<uint16_t>(0, 0, kLockDiscard);
        std::ranges::fill(order, uint16_t(0));
        std::ranges::copy(std::array<uint16_t, 6>{0, 1, 2, 2, 1, 3}, order.begin());
        indices->unlock();
        EXPECT_TRUE(device->drawIndexed(Primitive::TriangleList, 0, kUnmergedTriangles));
        for (int draw = 0; draw < 4; ++draw) {
            EXPECT_TRUE(device->drawUser(Primitive::TriangleList, int(specks.size() / 3),
                                         std::as_bytes(std::span(specks)), sizeof(ScreenVertex)));
        }
        const Frame picture = readFrame();
        EXPECT_EQ(countColor(picture, kWhite), 4) << "frame " << frame;
        EXPECT_EQ(picture.at(4 * frame, 0), kWhite) << "frame " << frame;
    };

    // The first frame builds the program and sets up storage, so it is drawn before the calls are
    // counted.
    drawFrame(0);
    glcalls_Install();
    glcalls_Start();
    for (const int frame : {1, 2, 3})
        drawFrame(frame);
    glcalls_Stop();
    EXPECT_EQ(glcalls_Count("glBufferData"), 0);
    // Two buffers are rewritten in each of the three counted frames, so at least 6 writes into
    // existing storage are expected.
    EXPECT_GE(glcalls_Count("glBufferSubData"), 3 * 2);
}

TEST_F(GpuDevice, GoingFromOneProgramToAnotherTakesOneCall)
{
    const auto green = texture(1, {kGreen});
    const auto drawColumn = [&](int column) {
        device->setTexture(0, column % 2 == 0 ? green.get() : nullptr);
        screenQuad({column, 0, column + 1, kSide}, column % 2 == 0 ? kWhite : kRed);
    };
    clear();
    drawColumn(0);
    drawColumn(1);
    readFrame(); // Both programs are built and have drawn.
    glcalls_Install();
    glcalls_Start();
    for (int column = 2; column < kSide; ++column)
        drawColumn(column);
    const Frame picture = readFrame();
    glcalls_Stop();
    // Neighbouring columns differ in whether they have a texture, so each of the 14 columns after
    // the first two needs one change of program.
    EXPECT_EQ(glcalls_Count("glUseProgram") + glcalls_Count("glBindProgramPipeline"), kSide - 2);
    for (int column = 0; column < kSide; ++column)
        EXPECT_EQ(picture.at(column, kSide / 2), column % 2 == 0 ? kGreen : kRed) << "column " << column;
}

TEST_F(GpuDevice, WaitingDrawsKeepTheTextureTheyWereGiven)
{
    auto map = texture(1, {kRed});
    device->setTexture(0, map.get());
    screenQuad({0, 0, 4, 4});
    // The first quad is still waiting and must keep the red it was drawn with, though the texture
    // changes now.
    map->write(std::array{kGreen});
    screenQuad({4, 0, 8, 4});
    // The texture is destroyed while it is still set and a waiting draw uses it. The next quad
    // must come out in its plain diffuse blue, as if no texture were set.
    map.reset();
    screenQuad({8, 0, 12, 4}, kBlue);
    EXPECT_EQ(pixel(1, 1), kRed);
    EXPECT_EQ(pixel(5, 1), kGreen);
    EXPECT_EQ(pixel(9, 1), kBlue);
}

TEST_F(GpuDevice, DroppedProgramsAreBuiltAgainAndSpareTheWaitingDraws)
{
    auto map = texture(1, {kRed});
    device->setTexture(0, map.get());
    screenQuad({0, 0, 4, 4});
    // Nothing has been read yet, so the first quad may be waiting with a program that is dropped
    // here. Its texture and states have to be enough to finish it.
    device->dropPrograms();
    screenQuad({4, 0, 8, 4});
    device->setTexture(0, nullptr);
    screenQuad({8, 0, 12, 4}, kBlue);
    device->dropPrograms();
    // A second drop in a row finds no programs left and must do no harm.
    device->dropPrograms();
    screenQuad({12, 0, 16, 4}, kGreen);
    EXPECT_EQ(pixel(1, 1), kRed);
    EXPECT_EQ(pixel(5, 1), kRed);
    EXPECT_EQ(pixel(9, 1), kBlue);
    EXPECT_EQ(pixel(13, 1), kGreen);
}

TEST_F(GpuDevice, EachStateBuildsItsProgramOnceUntilTheProgramsAreDropped)
{
    auto map = texture(1, {kRed});
    const int before = device->builtProgramCount();
    device->setTexture(0, map.get());
    screenQuad({0, 0, 4, 4});
    device->setTexture(0, nullptr);
    screenQuad({4, 0, 8, 4}, kBlue);
    device->setTexture(0, map.get());
    screenQuad({8, 0, 12, 4});
    // Reading a pixel first makes sure that the waiting draws have built what they need before the
    // count is taken.
    EXPECT_EQ(pixel(9, 1), kRed);
    EXPECT_EQ(device->builtProgramCount() - before, 2);
    device->dropPrograms();
    screenQuad({12, 0, 16, 4});
    EXPECT_EQ(pixel(13, 1), kRed);
    // The count is a running total that a drop does not lower: two programs before it, and the
    // textured one built again after it.
    EXPECT_EQ(device->builtProgramCount() - before, 3);
}

TEST_F(GpuDevice, IndexedBlendingMixesTheNamedMatrices)
{
    struct Blended {
        Vec3 position;
        float weights[3] = {0.25f, 0, 0};
        uint8_t matrices[4] = {23, 0, 0, 5};
    };
    // The fourth weight is what the others leave, 1 - 0.25 = 0.75, and goes with matrix 5. The
    // corner moves by 0.25 * 2 to the right and 0.75 * 1 down, from (-1, 1) to (-0.5, 0.25), which
    // is pixel (4, 6).
    const Blended corner[] = {{{-1, 1, 0}}, {{-0.875f, 1, 0}}, {{-1, 0.875f, 0}}};
    device->setWorldMatrix(23, platform::translation({2, 0, 0.5f}));
    device->setWorldMatrix(5, platform::translation({0, -1, 0.5f}));
    device->setRenderState(RenderState::VertexBlend, gpu::VertexBlend::ThreeWeights);
    device->setRenderState(IndexedVertexBlend, true);
    device->setVertexFormat(kVertexPositionIndexedBlend);
    device->drawUser(Primitive::TriangleList, 1, std::as_bytes(std::span(corner)), sizeof(Blended));
    EXPECT_EQ(pixel(4, 6), kWhite);
}

TEST_F(GpuDevice, EveryProgramBuildsWithEitherKindOfPartner)
{
    const ModelVertex triangle[3] = {};
    const auto cube = device->createCubeTexture(4, Format::A8R8G8B8);
    const auto volume = device->createVolumeTexture(4, 4, 4);
    device->setTexture(1, cube.get());
    device->setTexture(2, volume.get());
    device->setRenderState(FogEnable, true);
    const auto build = [&](int vertex, int pixel) {
        // The three vertices are alike, so nothing shows; the draw is there to have the pair
        // built, and errors are taken after each pair to tell which one failed.
        device->setVertexFormat(ModelVertex::kFormat, VertexProgram(vertex));
        device->setPixelProgram(PixelProgram(pixel));
        device->drawUser(Primitive::TriangleList, 1, std::as_bytes(std::span(triangle)), sizeof(ModelVertex));
        EXPECT_EQ(takeErrorCount(), 0) << vertex << ", " << pixel;
    };
    // These loops end at the last program of each enumeration by name, so one added behind it is
    // tested only when the bound here is changed.
    for (int vertex = 1; vertex <= int(VertexProgram::SkinHalfVector); ++vertex)
        build(vertex, 0);
    // Program 0 is the fixed one. Pixel programs take turns between it and vertex program 1 as
    // their partner.
    for (int pixel = 1; pixel <= int(PixelProgram::WaterReflection); ++pixel)
        build(pixel % 2, pixel);
}

TEST_F(GpuDevice, ALossTakesTheDefaultPoolAndTheStates)
{
    const auto managed = texture(1, {kGreen});
    const auto target = device->createTargetTexture(4, 4, Format::A8R8G8B8);
    device->forceLoss();
    EXPECT_FALSE(device->present());
    // A reset is refused until status() has reported the loss. The first call gives Lost and the
    // next NeedsReset, after which the reset goes through.
    EXPECT_FALSE(device->reset(device->parameters()));
    EXPECT_EQ(device->status(), DeviceStatus::Lost);
    EXPECT_EQ(device->status(), DeviceStatus::NeedsReset);
    ASSERT_TRUE(device->reset({.width = kSide, .height = kSide, .samples = 4}));

    // Lighting is on again although the fixture turned it off, and the target texture is gone, but
    // the managed texture keeps its pixels.
    EXPECT_TRUE(device->renderState(Lighting));
    EXPECT_FALSE(device->setRenderTarget({target.get()}));
    device->setTexture(0, managed.get());
    screenQuad({0, 0, 4, 4});
    draw<ScreenVertex>(Primitive::TriangleList, {{8, 0}, {16, 0}, {8, 16}});
    EXPECT_EQ(pixel(1, 1), kGreen);
    // The triangle's left edge at x = 8 runs through the centres of column 8, so about two of the
    // four samples are green.
    EXPECT_TRUE(isColor(pixel(8, 4), 0x008000)) << "half of the samples are covered";
}

TEST_F(GpuDevice, PresentingKeepsTheAspectAndAppliesGamma)
{
    // The 8 by 4 picture is doubled to 16 by 8 in the square window, which leaves 4 black rows
    // above it and 4 below.
    ASSERT_TRUE(device->reset({.width = 8, .height = 4}));
    GammaRamp halved;
    for (size_t i = 0; i < halved.size(); ++i)
        halved[i] = uint16_t(i * 128);
    for (const uint32_t bright : {0xFFu, 0x7Fu}) {
        screenQuad({0, 0, 8, 2}, kRed);
        screenQuad({0, 2, 8, 4}, kBlue);
        EXPECT_TRUE(device->present());
        const Frame window = device->readWindow();
        EXPECT_TRUE(isColor(window.at(8, 3), 0));
        EXPECT_TRUE(isColor(window.at(8, 4), bright << 16));
        EXPECT_TRUE(isColor(window.at(8, 11), bright));
        device->setGammaRamp(halved);
    }
    fill(kGreen);
    // Gamma belongs to what the window shows; the render target keeps the full colour.
    EXPECT_EQ(pixel(1, 1), kGreen);
}

TEST_F(GpuDevice, TexturesTakeAFilesLevelsAndFilterTheRest)
{
    ImageFile file{Format::X8R8G8B8, {Image(8, 4), Image(4, 2)}};
    file.levels[1].pixels = {0x80, 0x80, 0, 0, 0, 0, 0, 0};
    const auto made = device->createTexture(file, 0, Format::Unknown, 1);
    // The last argument leaves out the file's largest level, so the texture starts at 4 by 2 and
    // goes on to 2 by 1 and 1 by 1.
    ASSERT_EQ(made->levelCount(), 3);
    // Each texel is the mean of the four above it: 0x80, 0x80, 0 and 0 give 0x40, and at the next
    // level 0x40 and 0 give 0x20.
    EXPECT_EQ(made->read(1).pixels, (std::vector<uint32_t>{0xFF000040, kBlack}));
    EXPECT_EQ(made->read(2).pixels, std::vector<uint32_t>{0xFF000020});
}

// Large and wide textures are cleared in several bands; every texel of every level must still start clear.
TEST_F(GpuDevice, NewTexturesAreTransparentBlackOnEveryLevel)
{
    const struct {
        int width, height, levels;
    } cases[] = {{4, 4, 1}, {512, 512, 3}, {2048, 40, 2}, {2, 1024, 1}};
    for (const auto& [width, height, levels] : cases) {
        const auto made = device->createTexture(width, height, levels, Format::A8R8G8B8);
        ASSERT_TRUE(made);
        for (int level = 0; level < levels; ++level) {
            const std::vector<uint32_t> texels = made->read(level).pixels;
            // Sides halve at each level but never fall below 1.
            EXPECT_EQ(texels.size(), size_t(std::max(width >> level, 1)) * size_t(std::max(height >> level, 1)));
            EXPECT_EQ(std::ranges::count(texels, 0u), std::ssize(texels)) << width << "x" << height << " " << level;
        }
    }
}

TEST_F(GpuDevice, AnAreaIsWrittenFromTheRowsOfALargerPicture)
{
    // Three rows of five, of which the area takes the middle three columns of the last two rows.
    const std::vector<uint32_t> picture = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Starts at the 7, the second column of the second row. The next row begins 5 values later at
    // the 12, so two rows of three use 8 of the 9 values left.
    const std::span<const uint32_t> corner = std::span(picture).subspan(6);
    const auto made = device->createTexture(4, 4, 2, Format::A8R8G8B8);
    ASSERT_TRUE(made->writeArea(corner, 5, {1, 2, 4, 4}));
    EXPECT_EQ(made->read().pixels, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9, 0, 12, 13, 14}));

    const struct {
        const char* why;
        int rowLength;
        Rect area;
        int level;
    } refused[] = {
        {"no columns", 5, {1, 1, 1, 2}, 0},
        {"beyond the right edge", 5, {2, 0, 5, 2}, 0},
        {"left of the left edge", 5, {-1, 0, 2, 1}, 0},
        {"above the top", 5, {0, -1, 3, 1}, 0},
        {"below the bottom", 5, {0, 3, 3, 5}, 0},
        {"beyond a smaller level", 5, {0, 0, 3, 2}, 1},
        {"no such level", 5, {0, 0, 1, 1}, 2},
        {"rows shorter than the area", 2, {0, 0, 3, 2}, 0},
        {"more rows than the pixels hold", 5, {0, 0, 3, 3}, 0},
    };
    for (const auto& [why, rowLength, area, level] : refused)
        EXPECT_FALSE(made->writeArea(corner, rowLength, area, level)) << why;
    // The 6 texels of the accepted write are still the only ones set, so a refused write changed
    // nothing.
    EXPECT_EQ(std::ranges::count(made->read().pixels, 0u), 10);
}

} // namespace

TEST(RendererThreads, TheWindowChoosesAFewUnlessTheUserHasChosen)
{
    // The renderer takes its number of threads from this variable, so one set outside the test
    // must go first. The choice is made in the process's environment and is still there once the
    // window is gone.
    unsetenv("LP_NUM_THREADS");
    {
        const TestWindow window;
    }
    const char* chosen = std::getenv("LP_NUM_THREADS");
    ASSERT_TRUE(chosen) << "no count chosen";
    EXPECT_GE(std::atoi(chosen), 1);
    EXPECT_LE(std::atoi(chosen), 4);

    // The last argument allows overwriting, which is needed because the first window has already
    // set a value.
    setenv("LP_NUM_THREADS", "7", 1);
    {
        const TestWindow window;
    }
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");
}
