/*
 * Passes a device reset on to the renderers: one function has them let go of their device objects,
 * the other has them made again. The restore runs in the reverse order of the release, except that
 * the dynamic lights move up to just before the models. A renderer added to one list needs its
 * counterpart in the other.
 */
#include "render/device_loss.h"

#include "effects/particles/particle_manager.h"
#include "effects/scars.h"
#include "effects/wakes.h"
#include "models/dynamic_lights.h"
#include "models/env_cube.h"
#include "models/material_setup.h"
#include "models/model_buffers.h"
#include "render/environment/sky_dome.h"
#include "render/environment/water_materials.h"
#include "render/scene.h"
#include "render/scope.h"
#include "render/shadows.h"
#include "render/terrain/terrain_marks.h"

void gsys_ReleaseDeviceObjects()
{
    dynlight_ReleaseDeviceObjects();
    skydome_Release();
    water_ReleaseDeviceObjects();
    shadow_ReleaseDeviceObjects();
    wake_ReleaseDeviceObjects();
    scar_ReleaseDeviceObjects();
    ptcl_ReleaseDeviceObjects();
    gpm_ReleaseDeviceObjects();
    terrain_ReleaseDeviceObjects();
    scope_ReleaseDeviceObjects();
}

void gsys_RestoreDeviceObjects()
{
    scope_RestoreDeviceObjects();
    terrain_RestoreDeviceObjects();
    dynlight_RestoreDeviceObjects(); // Before the models, whose materials use the lights' fall-off volume.
    gpm_RestoreDeviceObjects();
    ptcl_RestoreDeviceObjects();
    scar_RestoreDeviceObjects();
    wake_RestoreDeviceObjects();
    shadow_RestoreDeviceObjects();
    water_RestoreDeviceObjects();
    skydome_RestoreDeviceObjects();
    // These last three steps wait until the renderers above have their objects back.
    model_ResetRenderStates();
    scene_ResetEnvCubeCounter();
    gsys_RefillEnvCubes();
}
