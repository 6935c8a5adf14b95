/*
 * Opens the window, then the device in it; a missing window fails the test, but a missing device
 * ends the program, since the access operators do not check for one.
 */
#include "tests/support/test_device.h"

#include <cstdlib>
#include <gtest/gtest.h>

TestWindow::TestWindow(int width, int height) : handle(platform::createWindow("Test", width, height))
{
    EXPECT_TRUE(handle) << "no window";
}

TestWindow::~TestWindow()
{
    // In a TestDevice the device is destroyed before its window, so errors from its release are
    // counted here too.
    EXPECT_EQ(gpu::takeErrorCount(), 0) << "OpenGL errors";
    platform::destroyWindow();
}

TestDevice::TestDevice(int width, int height, int samples)
    : window(width, height), device(gpu::Device::create({.width = width, .height = height, .samples = samples}))
{
    if (!device)
        std::abort(); // The reason is on standard error.
}
