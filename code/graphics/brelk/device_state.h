#pragma once

// The render states that change from draw to draw. Materials and textures write what they want into one image, and
// GhwDevice::ApplyState sends the device what differs from last time.

#include "platform/gpu/types.h"

#include <array>
#include <optional>

class GTextureBase;

enum class StencilMode {
    Ignore = 0,
    Zero = 1,
    Raise = 2,
    Lower = 3,
    DrawWhereMarkedAndZero = 4,
    DrawWhereMarked = 5,
};

enum class MaterialOverride { Stencil = 1, Texture0 = 2, Texture1 = 3 };

struct StageSampling {
    bool filtered = false;
    bool clamped = false;
};

struct DrawState {
    bool depthWrite = false;
    bool depthTest = false;
    bool alphaTest = false;
    bool fog = false;
    bool specular = false;
    std::array<StageSampling, gpu::kTextureStages> stages;
    std::uint32_t textureFactor = 0;
    StencilMode stencil = StencilMode::Ignore;
    std::uint32_t fogColor = 0;
    gpu::Cull cull = gpu::Cull::None;
};

struct GhwStateImage {
    DrawState wanted;
    DrawState applied;
    bool reapply = false; // The device may have been changed from outside, so everything is written next time.

    // What a material takes when it is applied.
    bool cullClockwise = false;
    std::uint32_t textureFactor = 0;
    std::optional<StencilMode> stencilOverride;
    std::array<std::optional<GTextureBase*>, gpu::kTextureStages> textureOverrides;
};

extern GhwStateImage brelk_State;
