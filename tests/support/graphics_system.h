#pragma once

// The whole graphics system, open on an off-screen window as it is at the start of a mission:
//
//     GraphicsSystem graphics(640, 480);
//     const Frame frame = graphics.draw([] { hud2d_FillBox(hud2d_Screen, 10, 10, 20, 20, 0xFFFF0000); });

#include "core/base/function_ref.h"
#include "tests/support/test_graphics.h"

class GraphicsSystem {
public:
    // The viewport and the 2-D screen cover the window, and the computed textures exist. There is no camera yet.
    explicit GraphicsSystem(int width = 640, int height = 480);

    // One whole frame: cleared, drawn inside a scene, presented and read back.
    Frame draw(FunctionRef<void()> drawScene, std::uint32_t background = 0xFF000000);

private:
    TestGraphics library;
};
