// Everything that the device's setters store. Private to the device.
#pragma once

#include "platform/gpu/resources.h"
#include "platform/gpu/types.h"

#include <array>
#include <vector>

namespace gpu {

// The states are indexed by enumerator, so the highest one must be named here.
constexpr size_t kRenderStateCount = size_t(RenderState::ColorWriteMask) + 1;
constexpr size_t kStageStateCount = size_t(StageState::ResultArg) + 1;

// Enabled lights beyond these are left out.
constexpr int kMaxDirectionalLights = 8;
constexpr int kMaxPointLights = 24;

struct Stage {
    std::array<uint32_t, kStageStateCount> states{};
    Texture* texture = nullptr;
    Mat4 coordMatrix = Mat4::identity();

    template <typename Value = uint32_t>
    Value get(StageState state) const
    {
        return Value(states[size_t(state)]);
    }
};

struct LightSlot {
    Light light{.diffuse = {1, 1, 1, 0}, .direction = {0, 0, 1}};
    bool enabled = false;
};

struct PipelineState {
    PipelineState(); // The defaults of a new device.

    template <typename Value = uint32_t>
    Value get(RenderState state) const
    {
        // Floats are stored as their bits: 1.0 is kept as 0x3F800000, which a plain conversion
        // would turn into 1065353216.
        if constexpr (std::is_same_v<Value, float>)
            return std::bit_cast<float>(states[size_t(state)]);
        else
            return Value(states[size_t(state)]);
    }

    std::array<uint32_t, kRenderStateCount> states{};
    std::array<Stage, kTextureStages> stages;

    std::array<Mat4, kWorldMatrices> worlds;
    // Palette entries from this index on are loaded with the view matrix alone.
    int worldsInUse = 1;
    Mat4 view = Mat4::identity();
    Mat4 projection = Mat4::identity();

    Material material;
    std::vector<LightSlot> lights;
    // Indices into lights. Their order decides which lights are left out beyond the limits.
    std::vector<int> enabledLights;

    VertexFormat vertexFormat = 0;
    VertexProgram vertexProgram = VertexProgram::None;
    PixelProgram pixelProgram = PixelProgram::None;
    bool firstBoneOnly = false;
    std::array<Vec4, kVertexConstants> vertexConstants{};
    // Only this many constants, counted from the first, are copied to a program.
    int vertexConstantsInUse = 0;
    std::array<Vec4, kPixelConstants> pixelConstants{};

    // A plain pointer, like those below and in Stage: nothing here frees the resource when the
    // state goes.
    VertexBuffer* vertexBuffer = nullptr;
    int stride = 0;
    IndexBuffer* indexBuffer = nullptr;
    int baseVertex = 0;

    RenderTarget target;
    Viewport viewport;
};

constexpr VertexFormat positionKind(VertexFormat format)
{
    return format & (kVertexPositionIndexedBlend | kVertexPositionOneWeight);
}

// Bits 8 to 11 hold the number, so 0x200 gives 2.
constexpr int coordSetCount(VertexFormat format)
{
    return int(format >> 8 & 0xF);
}

} // namespace gpu
