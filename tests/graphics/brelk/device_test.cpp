/*
 * Drives the graphics layer against a real window and checks result codes, log text, ring
 * positions and pixels read back from rendered frames. Calls through the interface table and calls
 * on Ghw act on the same device, which must be initialised, opened, closed and shut down in that
 * order. The first test walks that order by hand, while the others let a TestGraphics object hold
 * the device for its scope. Drawing goes through graphics.render, which takes a background colour
 * and a callback and returns the finished frame.
 */
#include "graphics/brelk/device.h"
#include "graphics/brelk/interface_table.h"
#include "graphics/brelk/ring_buffers.h"
#include "graphics/brelk/target.h"
#include "tests/graphics/brelk/drawing.h"
#include "tests/support/game_files.h"

namespace {

using gpu::RenderState;

TEST(GraphicsDevice, RefusesCallsOutOfOrder)
{
    TestWindow window(64, 48);
    GhwInterface table{};
    // A version that does not match leaves the table unfilled, so OpenDevice is still null.
    brelk_GetInterface(table, kBrelkVersion + 1);
    EXPECT_EQ(table.OpenDevice, nullptr);
    brelk_GetInterface(table, kBrelkVersion);

    const GhwDisplayMode mode{.width = 64, .height = 48};
    EXPECT_EQ(table.CheckDevice(), GhwResult::NotOpen);
    // The table can be had before Init, but opening needs the driver that Init brings up.
    EXPECT_EQ(table.OpenDevice(window.handle, mode), GhwResult::NoDriver);
    EXPECT_EQ(Ghw.Init(), GhwResult::Ok);
    EXPECT_EQ(Ghw.Init(), GhwResult::AlreadyExists);
    // Adapters count from 0, so the count itself is the first index past the end.
    EXPECT_EQ(Ghw.GetAdapterName(Ghw.GetAdapterCount()), nullptr);
    EXPECT_EQ(table.OpenDevice(nullptr, mode), GhwResult::NotAWindow);
    EXPECT_EQ(table.OpenDevice(window.handle, {.adapter = 1}), GhwResult::BadArgument);
    ASSERT_EQ(table.OpenDevice(window.handle, mode), GhwResult::Ok);
    EXPECT_EQ(table.OpenDevice(window.handle, mode), GhwResult::AlreadyExists);
    EXPECT_EQ(table.GetViewport(), (GhwRect{0, 0, 64, 48}));
    EXPECT_EQ(table.BeginScene(), GhwResult::Ok);
    EXPECT_EQ(table.BeginScene(), GhwResult::AlreadyInScene);

    GMaterial* material = table.CreateMaterial(nullptr, kFlatBlended);
    // The second release passes a pointer that is already dead. It has to be looked up among the
    // live objects and refused, not followed.
    EXPECT_EQ(table.ReleaseMaterial(material), GhwResult::Ok);
    EXPECT_EQ(table.ReleaseMaterial(material), GhwResult::UnknownObject);

    table.CloseDevice();
    EXPECT_EQ(table.GetViewport(), GhwRect{});
    // The scene begun above was never ended. Were that state kept over CloseDevice, the BeginScene
    // below would answer AlreadyInScene.
    ASSERT_EQ(table.OpenDevice(window.handle, {.width = 32, .height = 24, .windowed = true}), GhwResult::Ok);
    EXPECT_EQ(table.BeginScene(), GhwResult::Ok) << "the open scene ended with its device";
    table.CloseDevice();
    EXPECT_EQ(Ghw.Shutdown(), GhwResult::Ok);
    EXPECT_EQ(Ghw.Shutdown(), GhwResult::NotOpen);
}

TEST(GraphicsDevice, TheLogTellsTheStoryOfARun)
{
    {
        // The inner scope ends the device before the log is read, since the last expected lines
        // are written while it is being destroyed.
        TestGraphics graphics(64, 48);
        plainTexture(kRed);
        plainTexture(kGreen);
        // Still in scope when DestroyAllObjects counts what is left, which gives the one GFont in
        // the log. Its destructor then runs after that call and has to cope with it.
        const GFont font;
        // The text is written as it stands and not used as a format, so the %d must come out
        // unchanged.
        Ghw.Log("100%d\n");
        Ghw.DestroyAllObjects();
    }
    const std::string log = readTextFile("ghw.txt");
    std::size_t position = 0;
    for (const char* text : {
             "PlatformID:",
             "CPU: ",
             "Physical Mem:  ",
             "CreateDevice:  device:0   64x48  Z  Fullscreen  32bpp  aa0\n",
             "Testing display format:   D3DFMT_X8R8G8B8  D3DFMT_A8R8G8B8  D3DFMT_D24S8\n",
             "Found valid display combination\nMST: 0\nApprox Tex Mem: 268435456\n",
             "GUID:       4B6F7276-6520-616E-20-55-50-47-01-00-00-00\n",
             "100%d\n",
             "2 GTexture objects remaining\n7 GMaterial objects remaining\n1 GFont objects remaining\n",
             "All objects have been deallocated\nDestroying device....\n",
         }) {
        // Each search starts where the last match began, so the texts must appear in this order
        // and not merely somewhere in the log.
        position = log.find(text, position);
        ASSERT_NE(position, std::string::npos) << text << " in\n" << log;
    }
}

TEST(GraphicsDevice, DisplayModesAreJudgedByTheCardsRules)
{
    // The rules depend on the card's ids as well as on the mode: this card takes 800 x 600 and
    // fails 1024 x 768, both at 16 bits. No device is open, as the check needs only the adapter's
    // description.
    const gpu::AdapterInfo listed{.vendorId = 0x121A, .deviceId = 2};
    EXPECT_EQ(GhwDevice::TestDisplayFormats(listed, 800, 600, 16), GhwResult::Ok);
    EXPECT_EQ(GhwDevice::TestDisplayFormats(listed, 1024, 768, 16), GhwResult::Failed);
    EXPECT_EQ(GhwDevice::TestDisplayFormats(gpu::kAdapterInfo, 1024, 768, 32), GhwResult::ModeNotListed);
}

TEST(GraphicsDevice, EverythingDrawsTheSameAfterALossOrAResize)
{
    // Static, because the callbacks below capture nothing and can still name it.
    static std::string calls;
    TestGraphics graphics(64, 64);
    Ghw.SetDeviceCallbacks([] { calls += "release "; }, [] { calls += "restore "; });
    // The alpha reference is set once, outside draw, so the later frames match only if the device
    // puts it back after a loss and a resize.
    Ghw.SetAlphaRef(100);
    Ghw.SetFogColor(kGreen);
    GTarget* target = Ghw.CreateTarget(16, 16);
    // The texture's alpha of 0x40 is 64, below the reference of 100, so the alpha test drops the
    // whole box and the blue background stays at (40, 8).
    const GMaterial* cutOut = Ghw.CreateMaterial(plainTexture(0x40FF0000), COLOR_TEXTURE | ASRC_TEXTURE | ALPHATEST);
    const GMaterial* textured = Ghw.CreateMaterial(plainTexture(0x80FFFF00), kTexturedBlended);
    GImage image;
    image.BuildTiles(std::vector(9, kRed), 3, 3, kTexturedOpaque, {});

    const auto draw = [&] {
        Ghw.SelectTarget(target, kGreen, 1);
        Ghw.DeselectTarget(target);
        Ghw.SetFogRange(10, 20, FogKind::Linear);
        Ghw.SetFogMode(GhwFogMode::Normal);
        Ghw.SetTexCoordMode(0, TexCoordMode::Set1);
        Ghw.SetMaterial(textured);
        fillBox({0, 0, 16, 16}, kNeutral);
        Ghw.SetTargetTexture(target, 0);
        fillBox({16, 0, 32, 16}, kNeutral);
        Ghw.SetMaterial(cutOut);
        fillBox({32, 0, 48, 16}, kNeutral);
        image.DrawStretched({0, 16, 16, 32}, kNeutral);
    };
    const Frame before = graphics.render(kBlue, draw);
    // Yellow at alpha 0x80 over blue: red and green get 255 * 128 / 255 = 0x80, and blue keeps 255
    // * 127 / 255 = 0x7F.
    EXPECT_TRUE(isColor(before.at(8, 8), 0x80807F));
    EXPECT_TRUE(isColor(before.at(24, 8), kGreen));
    EXPECT_TRUE(isColor(before.at(40, 8), kBlue));

    graphics.loseDevice();
    EXPECT_EQ(calls, "release restore ");
    EXPECT_EQ(countDifferences(graphics.render(kBlue, draw), before), 0);
    // These states leave no trace in the picture, so they are read from the device itself.
    EXPECT_EQ(Ghw.GetDevice()->renderState(RenderState::FogVertexMode), std::uint32_t(gpu::FogMode::Linear));
    EXPECT_EQ(Ghw.GetDevice()->stageState(0, gpu::StageState::CoordIndex), 1u);

    // Twice the width and one and a half times the height, yet the boxes are placed in pixels and
    // so stay at the same coordinates.
    ASSERT_EQ(Ghw.ResetDevice(graphics.window.handle, 128, 96), GhwResult::Ok);
    const Frame resized = graphics.render(kBlue, draw);
    EXPECT_EQ(resized.width, 128);
    EXPECT_TRUE(isColor(resized.at(24, 8), kGreen));
    Ghw.ReleaseTarget(target);
}

TEST(GraphicsDevice, GammaChangesTheWindowAndSurvivesALoss)
{
    // An off-screen window cannot grow, so it starts at the size of the desktop that it is going to cover.
    TestGraphics graphics(1024, 768);
    // Gamma acts on the way to the window, so the pixel is read from there and not from the
    // rendered frame.
    const auto shownGrey = [&] {
        graphics.render(0xFF404040, [] {});
        return Ghw.GetDevice()->readWindow();
    };
    const auto centreOf = [](const Frame& frame) { return frame.at(frame.width / 2, frame.height / 2); };
    Ghw.SetGamma(0.5f);
    // Grey 0x40 is 0.25 of full. Raised to 0.5 it is 0.5, or 0x80; raised to 2 it is 0.063, or
    // 0x10. A gamma of -1 leaves 0x40 as it was.
    EXPECT_TRUE(isColor(centreOf(shownGrey()), 0x808080));
    graphics.loseDevice();
    EXPECT_TRUE(isColor(centreOf(shownGrey()), 0x808080));
    Ghw.SetGamma(2);
    EXPECT_TRUE(isColor(centreOf(shownGrey()), 0x101010));
    Ghw.SetGamma(-1);
    EXPECT_TRUE(isColor(centreOf(shownGrey()), 0x404040));
}

// White vertices fade into black fog, so the grey that is left is the share of the colour that the
// fog lets through. The triangle lies at depth 100. Linear fog from 50 to 150 gives (150 - 100) /
// 100 = 0.5, or 0x80; Thin moves the end to 450 and gives 350 / 400 = 0.875, or 0xDF. Exponential
// fog falls to 1/64 at its end, so half way there it is 1/8, or 0x20.
TEST(GraphicsDevice, FogFollowsTheRangeAndTheMode)
{
    struct Vertex {
        platform::Vec3 position;
        std::uint32_t color = kWhite;
    };
    const struct {
        const char* why;
        float start, end;
        FogKind kind;
        GhwFogMode mode;
        std::uint32_t grey;
    } cases[] = {
        {"half way", 50, 150, FogKind::Linear, GhwFogMode::Normal, 0x80},
        {"an eighth of the way to 450", 50, 150, FogKind::Linear, GhwFogMode::Thin, 0xDF},
        {"the root of 1/64", 0, 200, FogKind::Exponential, GhwFogMode::Normal, 0x20},
        {"the sixth root of 1/64", 0, 200, FogKind::Exponential, GhwFogMode::Thin, 0x80},
        {"no range", 5, 5, FogKind::Linear, GhwFogMode::Normal, 0xFF},
        {"no end", 5, 0, FogKind::Exponential, GhwFogMode::Thin, 0xFF},
    };
    TestGraphics graphics(32, 32);
    gpu::Device& device = *Ghw.GetDevice();
    // At depth 100 this narrow view is about 2 units wide, so the triangle covers the centre pixel
    // that is tested.
    device.setTransform(gpu::Transform::Projection, platform::perspectiveFov(0.02f, 1, 1, 1000));
    Ghw.SetFogColor(kBlack);
    const Vertex triangle[] = {{{-3, -2, 100}}, {{0, 3, 100}}, {{3, -2, 100}}};
    for (const auto& [why, start, end, kind, mode, grey] : cases) {
        Ghw.SetFogRange(start, end, kind);
        Ghw.SetFogMode(mode);
        const Frame frame = graphics.render(kBlue, [&] {
            Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque), APPLYFOG);
            device.setVertexFormat(gpu::kVertexPosition | gpu::kVertexDiffuse);
            device.drawUser(gpu::Primitive::TriangleList, 1, std::as_bytes(std::span(triangle)), sizeof(Vertex));
        });
        EXPECT_TRUE(isColor(frame.at(16, 16), grey * 0x010101)) << why;
    }
}

TEST(GraphicsDevice, SnapshotsStayInsideTheFrameAndTheBuffer)
{
    TestGraphics graphics(8, 8);
    graphics.render(kBlue, [] {
        const GhwRect corner{7, 7, 8, 8};
        Ghw.SetClearColor(kRed);
        Ghw.Clear(&corner, ClearFlag::Target);
    });
    // Five pixels are one more than the clipped rectangle needs and far fewer than the whole frame
    // needs, so one buffer tests both limits.
    std::vector<std::uint32_t> pixels(5);
    const GhwRect overhanging{6, 6, 100, 100};
    EXPECT_EQ(Ghw.TakeSnapshot(&overhanging, pixels), GhwResult::Ok);
    // The rectangle is cut to 2 x 2 and packed row by row, with the red corner last. The fifth
    // element keeps its 0.
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{kBlue, kBlue, kBlue, kRed, 0}));
    EXPECT_EQ(Ghw.TakeSnapshot(nullptr, pixels), GhwResult::Ok);
    // Without a rectangle the whole frame is meant, but copying stops when the buffer is full,
    // after five pixels of the first row.
    EXPECT_EQ(pixels, std::vector(5, kBlue));
    // Its left edge equals the frame's width, so clipping leaves nothing to copy.
    const GhwRect outside{8, 0, 16, 8};
    EXPECT_EQ(Ghw.TakeSnapshot(&outside, pixels), GhwResult::Failed);
}

TEST(ImmediateDrawing, LinesContinueFromTheCurrentPoint)
{
    TestGraphics graphics(32, 32);
    const Frame frame = graphics.render(kBlack, [] {
        Ghw.SetDrawColor(kWhite);
        Ghw.MoveTo(4, 4);
        Ghw.LineTo(14, 4);
        Ghw.LineTo(14, 9);
    });
    // The first line covers x from 4 to 13, ten pixels, and the second y from 4 to 8, five more.
    // The corner at (14, 4) is counted once, because the first line leaves it to the second.
    EXPECT_EQ(countColor(frame, kWhite), 15);
    EXPECT_TRUE(isColor(frame.at(4, 4), kWhite));
    EXPECT_TRUE(isColor(frame.at(14, 8), kWhite));
    EXPECT_TRUE(isColor(frame.at(14, 9), kBlack)) << "a line stops short of its end";
}

TEST(ImmediateDrawing, NothingIsLostWhenTheRingWrapsOrOverflows)
{
    TestGraphics graphics(64, 64);
    const Frame frame = graphics.render(kBlack, [] {
        std::vector<GhwScreenVertex> triangles;
        for (int cell = 0; cell < 2048; ++cell) {
            // Pixel centres lie on whole coordinates, so starting half a pixel earlier puts one
            // centre in the middle of each cell.
            const auto x = float(cell % 64) - 0.5f;
            const auto y = float(cell / 64) - 0.5f;
            fillFlat({x, y, x + 1, y + 1}, kRed);
            // The centre is 0.5 + 0.5 = 1 from the corner along the two legs, inside 1.4, while
            // the next pixel is at 1.5 and outside. Each triangle thus colours exactly one pixel,
            // and a lost one lowers the count.
            for (const GhwPointF corner : {GhwPointF{x, y}, {x + 1.4f, y}, {x, y + 1.4f}})
                triangles.push_back({.x = corner.x, .y = corner.y + 32, .diffuse = kGreen});
        }
        // The boxes went in one by one and make the ring wrap; these 6144 vertices come in a
        // single call.
        Ghw.DrawPrimitives(gpu::Primitive::TriangleList, triangles);
    });
    EXPECT_EQ(countColor(frame, kRed), 2048);
    EXPECT_EQ(countColor(frame, kGreen), 2048);
}

TEST(RingBuffer, LocksFollowEachOtherAndWrap)
{
    TestGraphics graphics(8, 8);
    GDynIndexBuffer ring;
    EXPECT_FALSE(ring.Lock(1));
    ASSERT_TRUE(ring.Create(1600));
    // After 600 + 600 only 400 are left, so the third lock starts again at 0. The 900 then fit
    // behind it and end at 1500.
    for (const auto& [count, first] : {std::pair{600, 0}, {600, 600}, {600, 0}, {900, 600}}) {
        EXPECT_EQ(ring.Lock(count).first, first);
        EXPECT_FALSE(ring.Lock(1)) << "locks do not nest";
        EXPECT_TRUE(ring.Unlock());
    }
    EXPECT_FALSE(ring.Unlock());
    EXPECT_FALSE(ring.Lock(1601));

    EXPECT_EQ(ring.LockRemaining().elements.size(), 100u);
    // Only the part used moves the position: 1500 + 30 = 1530. Another 60 make 1590, and the ten
    // left over are skipped in favour of the whole ring.
    ring.UnlockUsed(30);
    EXPECT_EQ(ring.LockRemaining().first, 1530);
    ring.UnlockUsed(60);
    EXPECT_EQ(ring.LockRemaining().elements.size(), 1600u) << "ten are not worth handing out";
}

} // namespace
