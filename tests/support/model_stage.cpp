/*
 * Sets up the global model, light and environment cube state for a test, draws models through the
 * queue and finds their pixels in the frame. Pictures and meshes are written as files first,
 * prepare then builds buffers and textures from what the cache holds, and draw sets the scene
 * before it runs the caller's function. That function calls drawModel, which depends on the lights
 * draw has just handed to the device.
 */
#include "tests/support/model_stage.h"

#include "graphics/gsys.h"
#include "graphics/render_state.h"
#include "graphics/scene_lights.h"
#include "graphics/viewport.h"
#include "models/dynamic_lights.h"
#include "models/env_cube.h"
#include "models/model_buffers.h"
#include "models/model_draw.h"
#include "models/model_materials.h"
#include "sample/formats/tga.h"
#include "tests/support/game_files.h"

#include <cmath>

using sample::toDeviceAxes;

ModelStage::ModelStage(Flags<ModelFeature> switchedOff)
{
    // The same bits are read as GraphicsOption here and as ModelFeature in the next call, so a
    // flag must have the same value in both.
    gsys_SetCapsMask(Flags<GraphicsOption>(switchedOff.bits));
    model_ResetLevel(switchedOff);
    dynlight_Init();
    gsys_CreateEnvCubes();
    // The first function lets go of what lives on the device, the second builds it again after a
    // reset; loseDevice depends on both.
    Ghw.SetDeviceCallbacks(
        [] {
            dynlight_ReleaseDeviceObjects();
            gpm_ReleaseDeviceObjects();
        },
        [] {
            dynlight_RestoreDeviceObjects();
            gpm_RestoreDeviceObjects();
            gsys_RefillEnvCubes();
            gsys_RenderEnvCube();
        });
}

ModelStage::~ModelStage()
{
    // The callbacks go first, so that no device reset can call into modules that are being shut
    // down. The device itself is still open here, because the graphics member is destroyed after
    // this body.
    Ghw.SetDeviceCallbacks(nullptr, nullptr);
    gsys_SetModelDrawParams(nullptr, nullptr, 0);
    gsys_ClearPartVariants();
    model_ClearLights();
    dynlight_Shutdown();
    gsys_ReleaseEnvCubes();
    model_ReleaseTextures();
    model_FreeAll();
}

void ModelStage::addPicture(std::string_view name, const sample::Picture& picture)
{
    writeFile(name, sample::writeTga(picture));
}

ModelObject& ModelStage::load(const sample::Mesh& mesh)
{
    // The cache's size makes the name: with two models cached, the next file is "staged2.3di".
    const std::string name = "staged" + std::to_string(model_CachedModels().size()) + ".3di";
    writeFile(name, mesh.write());
    ModelObject* model = model_LoadCached(name);
    if (!model)
        std::abort();
    return *model;
}

void ModelStage::prepare()
{
    model_CreateVertexBuffers();
    model_RestoreTextures();
}

void ModelStage::loseDevice()
{
    Ghw.GetDevice()->forceLoss();
    EXPECT_EQ(Ghw.CheckDevice(), GhwResult::DeviceLost);
    // The result of this second check is left open; only the third has to find the device usable
    // again.
    Ghw.CheckDevice();
    EXPECT_EQ(Ghw.CheckDevice(), GhwResult::Ok);
}

Frame ModelStage::draw(FunctionRef<void()> drawModels)
{
    const auto scene = [&] {
        const Vec3 white{1, 1, 1};
        gsys_SetViewport(0, 0, kWidth, kHeight);
        gsys_SetSunLight(
            {.sunOn = true, .sunColor = white * kSun, .upperColor = white * kAmbient, .lowerColor = white * kAmbient});
        gsys_SetCamera(math_MatrixTranslation(-toDeviceAxes(eye)), 60);
        gsys_SetFogColor(fogColor);
        gsys_SetFog(0, fogEnd, SceneFog::Linear);
        gsys_RefreshFog();
        // All lights go to the device and are then switched off, so that drawModel can switch on
        // just those near its model.
        dynlight_SetDeviceLights();
        dynlight_DisableAll();
        drawModels();
        gsys_DrawQueuedModels();
    };
    return graphics.draw(scene, kBackground);
}

void ModelStage::drawModel(const ModelObject& model, Vec3 position)
{
    // The radius taken both ways along each axis gives a box round the model, and lights are
    // selected by that box.
    const FixedVec3 centre = math_D3DToFixedVector(toDeviceAxes(position));
    const FixedVec3 reach{model.radius, model.radius, model.radius};
    dynlight_SelectForObject(centre - reach, centre + reach);
    // Each node gets the same translation, so no part is turned or moved against another.
    model_Draw(model.renderModels[0],
               std::vector(std::size_t(model.nodeCount()), math_MatrixTranslation(toDeviceAxes(position))));
    dynlight_DisableSelected();
}

std::uint32_t ModelStage::pixelAt(const Frame& frame, Vec3 position)
{
    // The viewport and matrices are those the last draw left behind, so ask before the camera
    // changes. A place outside the frame is moved to its edge: x 412 reads column 399.
    const Vec3 place =
        project(toDeviceAxes(position), gsys_Viewport, gsys_ProjMatrix, gsys_ViewMatrix, Mat4::identity());
    return frame.at(std::clamp(int(std::lround(place.x)), 0, kWidth - 1),
                    std::clamp(int(std::lround(place.y)), 0, kHeight - 1));
}
