/*
 * Creates a level's graphics in stages and releases them again. Render targets come first, then
 * buffers, then the textures of the world and of the interface, with the loading bar moved on and
 * the network served in between. The release runs backwards through the same stages, so a module
 * added to one side needs its counterpart on the other.
 */
#include "mission/level_graphics.h"

#include "app/shell.h"
#include "core/base/errors.h"
#include "core/base/memory.h"
#include "effects/particles/particle_manager.h"
#include "effects/scars.h"
#include "effects/wakes.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/hud2d.h"
#include "graphics/ui_boxes.h"
#include "hud/hud_defs.h"
#include "mission/cinematic/cinematic.h"
#include "mission/game_fonts.h"
#include "mission/loading_screen.h"
#include "models/env_cube.h"
#include "models/model_buffers.h"
#include "models/model_materials.h"
#include "render/environment/water_materials.h"
#include "render/scene.h"
#include "render/scope.h"
#include "weapons/gunship/farp.h"

namespace {

constexpr std::uint32_t kLeastFreeHeap = 12 << 20;
constexpr int kSceneParts = 5;

void checkFreeHeap()
{
    // Measured before the level's graphics are made. With less than 12 MB free the error is only
    // recorded, and loading goes on.
    if (sys_Block.mainHeapSize - mem_GetStats().usedBytes < kLeastFreeHeap)
        err_AddCritical(CriticalError::TooMuchMemory, "Mission is too large", "Remove some object types and re-export");
}

void createTargets()
{
    gsys_CreateEnvCubes();
    scene_CreateRenderTargets();
    water_CreateReflectionTarget();
    hud_CreateTargets();
    cine_CreateRenderTarget();
    scope_Init();
}

void createBuffers()
{
    scene_CreateDeviceObjects();
    water_RestoreDeviceObjects();
    model_CreateVertexBuffers();
    ptcl_RestoreDeviceObjects();
    scar_RestoreDeviceObjects();
    wake_RestoreDeviceObjects();
}

void loadWorldTextures()
{
    wake_LoadTextures();
    gsys_CreateProceduralTextures();
    loading_Step(72);
    for (int part = 0; part < kSceneParts; ++part) {
        scene_LoadPart(part);
        // Parts 0 to 4 report steps 73 to 77; a sixth would run into the water's 78.
        loading_Step(73 + part);
    }
    water_Init();
    loading_Step(78);
    model_RestoreTextures();
    loading_Step(79);
    ptcl_PrepareLevel();
    loading_Step(80);
    scar_LoadTextures();
    loading_Step(82);
}

void loadInterfaceTextures()
{
    hud_LoadResources();
    loading_Step(84);
    farp_LoadIcons();
    loading_Step(85);
    scope_CreateShaders();
    // The fonts are scaled to the screen, so its width must be set by now.
    gameloop_LoadFonts(hud2d_Screen.width);
    loading_Step(90);
    ui_CreateBoxes();
}

} // namespace

void gameloop_CreateLevelGraphics()
{
    loading_Step(50);
    Ghw.Log("---------------------------------------\n");
    checkFreeHeap();

    // Targets and buffers get the card's memory before any texture, the loading picture included.
    loading_End();
    createTargets();
    loading_ServeNetwork();
    createBuffers();

    // The picture returns once the targets and buffers have their memory, and the bar jumps from
    // 50 to 70.
    loading_Begin();
    loading_Step(70);
    loading_ServeNetwork();
    loadWorldTextures();
    loadInterfaceTextures();
    loading_ServeNetwork();
}

// Buffers and targets go in the reverse of the order in which they were created. The environment
// cubes, fonts and boxes are not released here but by freeLevel in the game loop, which must run
// afterwards.
void gameloop_ReleaseLevelGraphics()
{
    scope_Free();
    wake_Free();
    hud_FreeModels();
    ptcl_ReleaseGraphics();
    model_ReleaseTextures();
    water_Free();
    scene_FreeLevelObjects();

    wake_ReleaseDeviceObjects();
    scar_ReleaseDeviceObjects();
    ptcl_ReleaseDeviceObjects();
    model_ReleaseVertexBuffers();
    water_ReleaseDeviceObjects();
    scene_ReleaseDeviceObjects();

    scope_ReleaseDeviceObjects();
    cine_ReleaseRenderTarget();
    hud_FreeTargets();
    water_FreeReflectionTarget();
    scene_ReleaseRenderTargets();
}
