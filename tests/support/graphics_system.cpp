#include "tests/support/graphics_system.h"

#include "graphics/brelk/interface_table.h"
#include "graphics/gsys.h"
#include "graphics/hud2d.h"
#include "graphics/viewport.h"

GraphicsSystem::GraphicsSystem(int width, int height) : window(width, height)
{
    brelk_GetInterface(brelk_Interface, kBrelkVersion);
    EXPECT_EQ(Ghw.Init(), GhwResult::Ok);
    EXPECT_EQ(Ghw.OpenDevice(window.handle, {.width = width, .height = height}), GhwResult::Ok);
    Ghw.SetAlphaRef(128);
    hud2d_Screen = {width, height};
    hud2d_ResetClip(hud2d_Screen);
    gsys_SetCapsMask({});
    gsys_Init();
    gsys_SetViewport(0, 0, width, height);
    gsys_CreateProceduralTextures();
}

GraphicsSystem::~GraphicsSystem()
{
    Ghw.SetDeviceCallbacks(nullptr, nullptr);
    Ghw.CloseDevice();
    Ghw.Shutdown();
}

Frame GraphicsSystem::draw(FunctionRef<void()> drawScene, std::uint32_t background)
{
    Ghw.SetClearColor(background);
    Ghw.Clear(nullptr, kClearAll);
    EXPECT_EQ(Ghw.BeginScene(), GhwResult::Ok);
    drawScene();
    gsys_ResetStats();
    Ghw.EndScene();
    Ghw.Present();
    return readFrame();
}
