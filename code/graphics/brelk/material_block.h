#pragma once

// The device's blend and texture-stage set-up that a material stands for. Most are built from a MaterialCode; a
// renderer with other needs fills one itself:
//
//     using enum gpu::TextureOp;
//     using enum gpu::TextureArg;
//     MaterialBlock{.stageCount = 1,
//                   .blend = {gpu::Blend::SourceAlpha, gpu::Blend::One, true},
//                   .stages = {{{.alpha = {SelectArg1, Texture}, .color = {Modulate2x, Texture, Diffuse}}}}};

#include "graphics/brelk/material_code.h"
#include "platform/gpu/types.h"

#include <array>

struct BlendSetup {
    gpu::Blend source = gpu::Blend::One;
    gpu::Blend dest = gpu::Blend::Zero;
    bool enabled = false;

    bool operator==(const BlendSetup&) const = default;
};

struct StageOperation {
    gpu::TextureOp op = gpu::TextureOp::Disable;
    gpu::TextureArg arg1 = gpu::TextureArg::Diffuse;
    gpu::TextureArg arg2 = gpu::TextureArg::Diffuse;
    gpu::TextureArg arg0 = gpu::TextureArg::Diffuse; // Reaches the device only for stage 1, and not as Diffuse.

    bool operator==(const StageOperation&) const = default;
};

struct MaterialStage {
    StageOperation alpha;
    StageOperation color;
    bool resultToTemp = false;

    bool operator==(const MaterialStage&) const = default;
};

struct MaterialBlock {
    int stageCount = 1;
    BlendSetup blend;
    std::array<MaterialStage, gpu::kTextureStages> stages;
    std::uint32_t permutation = 0; // The variant numbers it was built from, four bits each.

    bool operator==(const MaterialBlock&) const = default;
};
