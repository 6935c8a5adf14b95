#pragma once

// Sets the device up for one pass of a model's material: what is bound, its fog, and its animated colours and texture
// coordinates.

#include "models/model_materials.h"
#include "models/render_model.h"
#include "platform/gpu/types.h"

struct ModelLightingBlock {
    gpu::Material material;
    gpu::MaterialSource emissiveSource = gpu::MaterialSource::Material;
    gpu::MaterialSource ambientSource = gpu::MaterialSource::Material;
    std::uint32_t ambientLight = 0xFFFFFF;
};

// Whether the current frame draws a pass that has a vertex program with a material other than the pass's own: an
// override, the part's own material, or whatever the device holds. Those are fixed-function materials, so such a
// batch is drawn from the base vertices, and only once, in pass 0.
bool model_DrawsStandIn(const ModelPass& pass);

// False when the batch is not to be drawn in this pass under the current frame.
bool model_SetupMaterial(const ModelMaterial& material, int pass);

// Binds the reflection that a pass kind asks for.
void model_BindMaterial(const ModelMaterial& material, int kind, const GMaterial* passMaterial);

// Whether the current frame's masks let the material through.
bool model_PassesMasks(const ModelMaterial& material);

// The frame of a flip-book that the part-variant selectors choose, when the current frame uses them.
const ModelMaterial& model_SelectVariant(const ModelMaterial& material);

ModelLightingBlock model_AnimateMaterial(const ModelMaterial& material);
void model_ApplyLighting(const ModelLightingBlock& lighting);

// The texture matrix for two-component coordinates.
Mat4 model_EvalAnimatedValue(const WaveParam& channelU, const WaveParam& channelV);

// Takes 0x00RRGGBB with 64 as full brightness.
void model_SetFadeColor(std::uint32_t packed);

// Gives the model programs the scene's lights, the eye and the fog.
void model_SetupLights();

// Puts back the lighting states and texture coordinates that model drawing changes.
void model_ResetRenderStates();
void model_ResetStageCoords(int stage);
