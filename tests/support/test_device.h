#pragma once

// A window and a bare 3-D device for a test or a benchmark.

#include "platform/gpu/device.h"
#include "platform/window.h"

// The program's window, off screen. When it goes, the test fails if OpenGL has reported any error.
class TestWindow {
public:
    explicit TestWindow(int width = 640, int height = 480);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    platform::Window* const handle;
};

// The device without the graphics library, in a window of the back buffer's size.
class TestDevice {
public:
    TestDevice(int width, int height, int samples = 0);

    gpu::Device& operator*() const { return *device; }
    gpu::Device* operator->() const { return device.get(); }

private:
    TestWindow window;
    std::unique_ptr<gpu::Device> device;
};
