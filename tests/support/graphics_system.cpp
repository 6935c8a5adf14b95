/*
 * Sets up the graphics layers on a test window and draws single frames there. The library member
 * is constructed first, so the window exists before the 2-D screen and gsys are given its size.
 */
#include "tests/support/graphics_system.h"

#include "graphics/brelk/interface_table.h"
#include "graphics/gsys.h"
#include "graphics/hud2d.h"
#include "graphics/viewport.h"

GraphicsSystem::GraphicsSystem(int width, int height) : library(width, height)
{
    brelk_GetInterface(brelk_Interface, kBrelkVersion);
    Ghw.SetAlphaRef(128);
    hud2d_Screen = {width, height};
    hud2d_ResetClip(hud2d_Screen);
    gsys_SetCapsMask({});
    gsys_Init();
    gsys_SetViewport(0, 0, width, height);
    gsys_CreateProceduralTextures();
}

Frame GraphicsSystem::draw(FunctionRef<void()> drawScene, std::uint32_t background)
{
    library.beginFrame(background);
    drawScene();
    gsys_ResetStats();
    return library.endFrame();
}
