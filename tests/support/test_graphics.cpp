/*
 * Brings up the global Ghw on a window of its own and wraps each frame from clearing to reading
 * back. As Ghw is shared, only one of these can be in use at a time.
 */
#include "tests/support/test_graphics.h"

#include <cstdlib>

TestGraphics::TestGraphics(int width, int height) : window(width, height)
{
    Ghw.Init();
    if (Ghw.OpenDevice(window.handle, {.width = width, .height = height}) != GhwResult::Ok)
        std::abort(); // The reason is on standard error.
    Ghw.SetClearDepth(1);
}

TestGraphics::~TestGraphics()
{
    // Removed before closing, so that the callbacks a test has set are not called for objects that
    // are already gone.
    Ghw.SetDeviceCallbacks(nullptr, nullptr);
    Ghw.CloseDevice();
    Ghw.Shutdown();
}

void TestGraphics::beginFrame(std::uint32_t background)
{
    EXPECT_EQ(Ghw.BeginScene(), GhwResult::Ok);
    Ghw.SetClearColor(background);
    Ghw.Clear(nullptr, kClearAll);
}

Frame TestGraphics::endFrame()
{
    Ghw.EndScene();
    Ghw.Present();
    return readFrame();
}

void TestGraphics::loseDevice()
{
    // The first check reports the loss, the second spends its frame on the reset, and the third
    // finds the device ready.
    Ghw.GetDevice()->forceLoss();
    EXPECT_EQ(Ghw.CheckDevice(), GhwResult::DeviceLost);
    EXPECT_EQ(Ghw.CheckDevice(), GhwResult::Failed) << "the frame of the reset is skipped too";
    EXPECT_EQ(Ghw.CheckDevice(), GhwResult::Ok);
}
