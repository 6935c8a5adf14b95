#pragma once

// Loads the textures of the cached models and builds their materials and render passes.

#include "graphics/brelk/material_code.h"
#include "models/model_object.h"
#include "platform/gpu/types.h"

constexpr int kMaxModelPasses = 3;

// A texture that is bound to a stage over the pass's own.
enum class StageSource : std::uint8_t {
    None = 0,
    NormalisationCube = 1,
    TargetA = 4, // Nothing provides these two.
    TargetB = 5,
    PhongTable = 6,
};

// The low two bits of a pass kind.
enum class Reflection : std::uint8_t { None, SkyLight, Environment, BumpedEnvironment };

struct ModelPass {
    GMaterial* material = nullptr;
    gpu::VertexProgram program = gpu::VertexProgram::None;
    std::uint8_t kind = 0; // Not 0: the pass draws a reflection.
    bool perLight = false; // Drawn once for each selected dynamic light.
    std::array<StageSource, gpu::kTextureStages> sources{};

    bool empty() const { return !material && kind == 0; }
    bool hasProgram() const { return program != gpu::VertexProgram::None; }
};

struct ModelPassSet {
    std::array<ModelPass, kMaxModelPasses> passes;
};

// Builds the materials of every cached model, in place of any that they had.
void model_RestoreTextures();
void model_ReleaseTextures();

// Empties the pass table without releasing anything, for a new level.
void gpm_ClearPassTable();

MaterialCode gpm_MaterialCode(const ModelObject& model, const ModelMaterial& material);
