#pragma once

// The steps that rigid, skinned and queued drawing share.

#include "models/model_materials.h"

struct DrawStateFrame;

// Hands the device a batch's vertices and indices: those of the shader path when there is a program.
// False when the model has no buffers.
bool model_BindBatch(const ModelBuffers& buffers, const PrimBatch& batch,
                     gpu::VertexProgram program = gpu::VertexProgram::None);

// Draws a batch that is bound, and counts it.
void model_DrawBatch(const ModelBuffers& buffers, const PrimBatch& batch,
                     gpu::VertexProgram program = gpu::VertexProgram::None);

// What a rigid vertex program needs for a node. Call it before the material is set up.
void model_SetupProgram(const Mat4& node);
void model_SetSunAsTextureFactor();

void model_BindStageSources(const ModelPass& pass);

// Null when the material has no passes.
const ModelPass* model_FindPass(const ModelMaterial& material, int pass);

// Pushes a frame under which batches set nothing up, and bind this material or, if it is null, none.
DrawStateFrame& model_PushOverride(GMaterial* material);

// A model under projected lights is drawn with the scene's light alone, then once for each projected light, and last
// with its textures multiplied over the sum. Each of these pushes a frame; the caller pops those of the first two.
void model_BeginUntexturedBase();
void model_BeginProjectedLight(const ModelLight& light, const Mat4& worldToTexture, Vec3 direction);
void model_BeginTexturesOverLight();
void model_EndTexturesOverLight(); // Also gives the scene its lights back.
