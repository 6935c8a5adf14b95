#pragma once

// The graphics library, open on an off-screen window, for a test or a benchmark.

#include "graphics/brelk/ghw.h"
#include "tests/support/frame.h"
#include "tests/support/test_device.h"

class TestGraphics {
public:
    explicit TestGraphics(int width = 640, int height = 480);
    ~TestGraphics();

    // Clears the frame, draws in a scene, presents and returns the picture.
    template <typename Drawing>
    Frame render(std::uint32_t background, Drawing draw)
    {
        beginFrame(background);
        draw();
        return endFrame();
    }

    void beginFrame(std::uint32_t background);
    Frame endFrame();

    // Loses the device and skips frames, as the game does, until it is back.
    void loseDevice();

    TestWindow window;
};
